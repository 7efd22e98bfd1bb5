/*
 * Gives each test its own embedded Firebird file, copied from a template made once per process.
 * The template is either an empty database or one built from schema/base.sql by isql or taken
 * prebuilt. The template paths and any failure are kept in function statics, so a failed build is
 * reported to every later test without being tried again. Each TestDatabase copies a template into
 * its own folder and opens it under a connection name kept unique by a process-wide counter. It
 * then runs its DDL, and on destruction closes and removes that connection and every one
 * openConnection added.
 */
#include "TestDatabase.h"

#include "core/db/FirebirdDatabaseFile.h"
#include "platform/FirebirdRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace zqx::test {

namespace {

// Numbers the connection names zqx_test_1, zqx_test_2 and so on. It is atomic, so two objects made
// on different threads do not draw the same number.
std::atomic<int> connectionCounter{0};

// The empty database every test starts from, made on first use.
QString templateFile(QString *error)
{
    // These statics live for the whole process: the folder deletes the template at exit. Once file
    // or failure is set, no further attempt is made.
    static QTemporaryDir dir;
    static QString file;
    static QString failure;
    if (file.isEmpty() && failure.isEmpty()) {
        // Sets up the embedded engine before the first database is created.
        TestDatabase::engineRoot();
        const QString path = dir.path() + QStringLiteral("/template.fdb");
        // Test databases are thrown away after each test: no need to wait for
        // the disk at every commit.
        if (zqx::FirebirdDatabaseFile::create(path, TestDatabase::userName(), TestDatabase::password(), &failure)
            && zqx::FirebirdDatabaseFile::setForcedWrites(path, TestDatabase::userName(), TestDatabase::password(),
                                                          false, &failure))
            file = path;
        else if (failure.isEmpty())
            failure = QStringLiteral("the template database could not be created");
    }
    // After a success, failure is empty, so *error comes back cleared.
    if (error)
        *error = failure;
    return file;
}

// The installer's schema, made once per test process from schema/base.sql by
// the isql tool (the statements hold SET TERM blocks).
QString baseSchemaTemplateFile(QString *error)
{
    static QTemporaryDir dir;
    static QString file;
    static QString failure;
    if (file.isEmpty() && failure.isEmpty()) {
        TestDatabase::engineRoot();
        // The build makes it once (scripts/make-schema-db); made here only
        // when a test runs outside CTest.
        const QString prebuilt = qEnvironmentVariable("ZQX_TEST_BASE_SCHEMA_DB");
        // A prebuilt file is handed out as it is; start works on a copy, so tests do not write to
        // it.
        if (!prebuilt.isEmpty() && QFile::exists(prebuilt)) {
            file = prebuilt;
            if (error)
                error->clear();
            return file;
        }
        const QString path = dir.path() + QStringLiteral("/base.fdb");
        const QString script = qEnvironmentVariable("ZQX_TEST_SOURCE_DIR") + QStringLiteral("/schema/base.sql");
        if (!QFile::exists(script)) {
            failure = QStringLiteral("schema/base.sql not found (ZQX_TEST_SOURCE_DIR)");
        } else if (zqx::FirebirdDatabaseFile::create(path, TestDatabase::userName(), TestDatabase::password(),
                                                     &failure)) {
            QProcess isql;
            isql.setProcessChannelMode(QProcess::MergedChannels);
            // Runs isql as SYSDBA: -bail stops it at the first failing statement and -q keeps it
            // quiet. stdout and stderr are merged into one output to read back.
            isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
                                                   TestDatabase::userName(), path});
            // The commands go in on standard input: INPUT reads the whole script, then COMMIT
            // keeps its work.
            isql.write(QStringLiteral("INPUT '%1';\nCOMMIT;\n").arg(script).toUtf8());
            isql.closeWriteChannel();
            // Allows up to 300000 ms (five minutes) for the whole schema to run.
            isql.waitForFinished(300000);
            const QString output = QString::fromUtf8(isql.readAll());
            // Any one of three signs counts as failure: an abnormal exit, a nonzero exit code, or
            // "Statement failed" anywhere in the merged output.
            if (isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0 || output.contains("Statement failed"))
                failure = QStringLiteral("schema/base.sql failed: ") + output;
            else
                file = path;
        } else if (failure.isEmpty()) {
            failure = QStringLiteral("the template database could not be created");
        }
    }
    if (error)
        *error = failure;
    return file;
}

} // namespace

QString TestDatabase::userName()
{
    return QStringLiteral("SYSDBA");
}

QString TestDatabase::password()
{
    // The embedded engine does not check it.
    return QStringLiteral("test");
}

QString TestDatabase::engineRoot()
{
    // Initialised once, on the first call; later calls return the same root without touching the
    // disk.
    static const QString root = [] {
        // Uses XDG_DATA_HOME, which isolateUserFolders points into the process's own temporary
        // folder when the test mains run. When that variable is unset, it falls back to the system
        // temp folder.
        const QString base = qEnvironmentVariable("XDG_DATA_HOME", QDir::tempPath()) + QStringLiteral("/zqx-test-engine");
        QDir().mkpath(base);
        return zqx::platform::prepareFirebirdRoot(base);
    }();
    return root;
}

QSqlDatabase TestDatabase::open(const QString &name, const QString &file)
{
    // Returns the handle even when opening fails; callers check isOpen() and read lastError()
    // themselves.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
    db.setDatabaseName(file);
    db.setUserName(userName());
    db.setPassword(password());
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    db.open();
    return db;
}

TestDatabase::TestDatabase(const QStringList &ddl)
{
    // templateFile writes its failure into m_error, so an empty source leaves the object with
    // isOpen() false.
    start(templateFile(&m_error), ddl);
}

TestDatabase::TestDatabase(BaseSchema, const QStringList &ddl)
{
    start(baseSchemaTemplateFile(&m_error), ddl);
}

void TestDatabase::start(const QString &source, const QStringList &ddl)
{
    // When the source is empty, m_error already holds the template's failure.
    if (source.isEmpty())
        return;
    m_file = m_dir.path() + QStringLiteral("/test.fdb");
    if (!QFile::copy(source, m_file)) {
        m_error = QStringLiteral("could not copy the template database");
        return;
    }
    // Makes the copy owner read-write, whatever permissions the template file had.
    QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    m_connection = QStringLiteral("zqx_test_%1").arg(++connectionCounter);
    QSqlDatabase db = open(m_connection, m_file);
    if (!db.isOpen()) {
        m_error = db.lastError().text();
        return;
    }
    // Stops at the first failing statement; exec has already put the statement and its error in
    // m_error.
    for (const QString &statement : ddl)
        if (!exec(statement))
            return;
}

TestDatabase::~TestDatabase()
{
    // Closes the extra connections first, then the test's own one, if start got far enough to make
    // it.
    QStringList names = m_extraConnections;
    if (!m_connection.isEmpty())
        names << m_connection;
    for (const QString &name : std::as_const(names)) {
        {
            // The handle lives in its own block so it is destroyed before removeDatabase. That
            // lets Qt drop the connection without warning that it is still in use.
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase TestDatabase::database() const
{
    // Passing false looks the connection up without opening it again.
    return QSqlDatabase::database(m_connection, false);
}

QString TestDatabase::openConnection()
{
    const QString name = QStringLiteral("zqx_test_%1").arg(++connectionCounter);
    m_extraConnections << name;
    QSqlDatabase db = open(name, m_file);
    // The name is returned even when opening fails; isOpen() then turns false through m_error.
    if (!db.isOpen())
        m_error = db.lastError().text();
    return name;
}

bool TestDatabase::exec(const QString &sql)
{
    QSqlQuery q(database());
    if (!q.exec(sql)) {
        m_error = sql + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    return true;
}

QVariant TestDatabase::scalar(const QString &sql, const QString &connection)
{
    // An empty connection name means the test's own connection.
    QSqlQuery q(QSqlDatabase::database(connection.isEmpty() ? m_connection : connection, false));
    q.setForwardOnly(true);
    // A query that runs but yields no row also counts as a failure. m_error then holds the SQL
    // followed by whatever error text the query has, which may be none.
    if (!q.exec(sql) || !q.next()) {
        m_error = sql + QStringLiteral(": ") + q.lastError().text();
        return {};
    }
    return q.value(0);
}

} // namespace zqx::test
