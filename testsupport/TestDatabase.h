#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zqx::test {

// A fresh embedded Firebird database for one test, in its own temporary
// folder, with the tables the test names created by `ddl` (run in order).
// The file is a copy of an empty database made once per test process. The
// connection and the folder go away with the object, so create it before the
// datasets that use it.
class TestDatabase
{
public:
    explicit TestDatabase(const QStringList &ddl = {});
    // A database with the installer's schema (schema/base.sql) instead of an
    // empty one; `ddl` runs afterwards.
    struct BaseSchema {};
    explicit TestDatabase(BaseSchema, const QStringList &ddl = {});
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString lastError() const { return m_error; }
    QString filePath() const { return m_file; }
    QString connectionName() const { return m_connection; }
    QSqlDatabase database() const;

    // Another connection to the same file (its name), closed with this object.
    QString openConnection();
    // Runs one statement on the test's connection, committed at once; false
    // with lastError() set on failure.
    bool exec(const QString &sql);
    // The first column of the first row of `sql` on `connection` (default: the
    // test's own), or an invalid QVariant.
    QVariant scalar(const QString &sql, const QString &connection = {});

    static QString userName();
    static QString password();
    // Sets up the embedded engine for this process (once) and returns its root.
    static QString engineRoot();
    // Opens `file` as connection `name` with the test login and UTF-8.
    static QSqlDatabase open(const QString &name, const QString &file);

private:
    void start(const QString &source, const QStringList &ddl);
    QTemporaryDir m_dir;
    QString m_file;
    QString m_connection;
    QStringList m_extraConnections;
    QString m_error;
};

} // namespace zqx::test
