#pragma once
#include "TestDatabase.h"
#include "backup/BackupRun.h"
#include "backup/BackupSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <zip.h>

namespace zqx::test {

// A scratch agency: a database with the installer's schema and a table of
// sample rows, a document folder beside it, and a backup destination.
// Points the temporary folder into a folder of one agency's own while its
// database is made, so the folder that holds the database folder (where a
// restore puts things) belongs to the test alone.
struct PrivateTempRoot
{
    PrivateTempRoot()
        : previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
    }
    void done()
    {
        if (previous.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previous);
    }
    QTemporaryDir dir;
    QByteArray previous;
};

class ScratchAgency
{
public:
    ScratchAgency()
        : db(TestDatabase::BaseSchema{},
             {QStringLiteral("CREATE TABLE SAMPLE (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(200))")})
    {
        root.done();
        for (int i = 1; i <= 300; ++i)
            db.exec(QStringLiteral("INSERT INTO SAMPLE VALUES (%1, 'row %1 of the sample')").arg(i));
        docs = dataFolder() + QStringLiteral("/DocMan");
        QDir().mkpath(docs + QStringLiteral("/1154"));
        writeFile(docs + QStringLiteral("/1154/letter.txt"), QByteArray(5000, 'a'));
        writeFile(docs + QStringLiteral("/1154/scan.png"), randomBytes(20000));
        writeFile(docs + QStringLiteral("/notes.pdf"), randomBytes(3000));
    }

    QString dataFolder() const { return QFileInfo(db.filePath()).absolutePath(); }
    QString parentFolder() const { return QFileInfo(dataFolder()).absolutePath(); }

    FirebirdLogin login() const { return FirebirdLogin{QString(), QString(), TestDatabase::userName(), TestDatabase::password()}; }
    BackupTarget target() const { return BackupTarget{login(), db.filePath(), db.connectionName()}; }

    // Every row of SAMPLE in key order, hashed, with the count in front.
    QString tableChecksum(const QString &connection = {})
    {
        QSqlQuery q(connection.isEmpty() ? db.database() : QSqlDatabase::database(connection));
        if (!q.exec(QStringLiteral("SELECT ID, TXT FROM SAMPLE ORDER BY ID")))
            return QStringLiteral("error");
        QCryptographicHash h(QCryptographicHash::Sha256);
        int n = 0;
        while (q.next()) {
            h.addData(q.value(0).toString().toUtf8() + '|' + q.value(1).toString().toUtf8() + '\n');
            ++n;
        }
        return QString::number(n) + QLatin1Char(':') + QString::fromLatin1(h.result().toHex());
    }

    // Relative path -> SHA-256 of every document.
    QMap<QString, QByteArray> documentHashes() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(docs, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile file(f);
            file.open(QIODevice::ReadOnly);
            out.insert(QDir(docs).relativeFilePath(f), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return out;
    }

    static void writeFile(const QString &path, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static QByteArray randomBytes(int n)
    {
        QByteArray b(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            b[i] = char(QRandomGenerator::global()->bounded(256));
        return b;
    }

    // Closes every connection of the test to the database (the restore
    // refuses while any is open) and opens the main one again afterwards.
    void closeConnections() { db.database().close(); }
    bool reopen() { return db.database().open(); }

    BackupSettings settings(const QString &destination) const
    {
        BackupSettings s;
        s.destination = destination;
        s.manager = QStringLiteral("JS");
        return s;
    }

    PrivateTempRoot root;
    TestDatabase db;
    QString docs;
    QTemporaryDir destination;
};

// Writes a ZIP with the given (name, data) entries as they are, for
// archives the backup would never write.
inline bool writeRawZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries,
                        const QByteArray &symlinkName = {})
{
    QFile::remove(path);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    QList<QByteArray> keep = {};
    for (const auto &e : entries) {
        keep << e.second;
        zip_source_t *src = zip_source_buffer(zip, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t index = zip_file_add(zip, e.first.constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (e.first == symlinkName)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    }
    return zip_close(zip) == 0;
}

} // namespace zqx::test
