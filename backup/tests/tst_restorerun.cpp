/*
 * Tests for `RestoreRun` against a scratch agency that has been backed up once. `BackedUp` takes
 * that backup with documents and records the table checksum, document hashes and FBK bytes, which
 * are what a good restore must bring back. Each test builds a request from it or by hand, runs the
 * restore and checks the outcome flags and message. It also checks the database contents, and
 * through `treeOf` that no file appeared or vanished. The cases cover damaged archives, entry
 * names that reach outside the destination, a machine with no database folder yet, old backslash
 * names, connected users (embedded and on a Firebird server) and a run stopped at the exchange
 * step.
 */
#include "BackupFixture.h"
#include "TestRegistry.h"
#include "backup/BackupArchive.h"
#include "backup/RestoreRun.h"

#include "core/db/DatabaseConnection.h"
#include "core/db/FirebirdDatabaseFile.h"

#include <QSqlError>
#include <QtTest>

#include <unistd.h>

using namespace zqx;
using zqx::test::ScratchAgency;

namespace {

// The agency with one good backup taken and its state remembered.
struct BackedUp
{
    // The scratch agency the backup and restores work on.
    ScratchAgency a;
    // Path of the archive the good backup produced.
    QString archive;
    // Table checksum taken right after the backup; a successful restore must reproduce it.
    QString rows;
    // Document hashes taken right after the backup.
    QMap<QString, QByteArray> docs;
    QByteArray backupFile; // the FBK written by the good backup

    // Runs a backup with documents included into the agency's destination folder, then records the
    // archive path, checksum, hashes and the FBK left in the data folder. It returns true only if
    // the run succeeded and that FBK is not empty.
    bool make()
    {
        BackupSettings s = a.settings(a.destination.path());
        s.includeDocuments = true;
        const BackupOutcome out = BackupRun(a.target(), s, false).run();
        archive = out.archive;
        rows = a.tableChecksum();
        docs = a.documentHashes();
        backupFile = ScratchAgency::readFile(a.dataFolder() + QStringLiteral("/ZQXBackup.FBK"));
        return out.success && !backupFile.isEmpty();
    }
    // Last path component of the data folder. Archive entry names begin with it, as the entry
    // names built in `damagedArchives` show.
    QString folder() const { return QDir(a.dataFolder()).dirName(); }
    // A request that restores into the data folder's parent, replacing the agency's own database
    // file, using the agency's login.
    RestoreRequest request(const QString &archivePath) const
    {
        RestoreRequest r;
        r.archive = archivePath;
        r.destination = a.parentFolder();
        r.databaseFile = a.db.filePath();
        r.admin = a.login();
        return r;
    }
};

// Every entry under the folder, including hidden and system ones, as sorted relative paths. Two
// calls compare equal only if nothing was created, removed or renamed in between.
QStringList treeOf(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

} // namespace

class TestRestoreRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Damaged or wrong archives: the live database and documents stay as
    // they are, and the user is told.
    void damagedArchives_data()
    {
        // Each kind selects one way of building a bad archive in `damagedArchives`.
        QTest::addColumn<QString>("kind");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("flipped byte in the backup entry") << "flipped";
        QTest::newRow("backup entry that is not a backup") << "not a backup";
        QTest::newRow("backup entry cut short") << "half backup";
        QTest::newRow("no backup entry") << "no backup";
    }
    void damagedArchives()
    {
        QFETCH(QString, kind);
        BackedUp b;
        QVERIFY(b.make());
        // Changes after the backup that a failed restore must not undo.
        QVERIFY(b.a.db.exec(QStringLiteral("DELETE FROM SAMPLE WHERE ID > 200")));
        ScratchAgency::writeFile(b.a.docs + QStringLiteral("/1154/letter.txt"), "newer work");
        const QString rows = b.a.tableChecksum();
        const auto docs = b.a.documentHashes();
        const QStringList tree = treeOf(b.a.parentFolder());

        QString path = b.a.destination.filePath(QStringLiteral("ZQX3BAK-bad.ZIP"));
        // The entry names a real archive uses: the data folder's name, then the FBK or the
        // document path.
        const QByteArray fbk = (b.folder() + QStringLiteral("/ZQXBackup.FBK")).toUtf8();
        const QByteArray letter = (b.folder() + QStringLiteral("/DocMan/1154/letter.txt")).toUtf8();
        if (kind == QLatin1String("truncated")) {
            const QByteArray whole = ScratchAgency::readFile(b.archive);
            // Keeps the first two thirds of the good archive, e.g. 900 bytes become 600.
            ScratchAgency::writeFile(path, whole.left(whole.size() * 2 / 3));
        } else if (kind == QLatin1String("flipped")) {
            // Stored, so the byte flipped is the backup's own data.
            QVERIFY(zqx::test::writeRawZip(path, {{letter, "older work"}, {fbk, b.backupFile}}));
            QByteArray whole = ScratchAgency::readFile(path);
            // Finds 64 bytes taken from offset 4000 of the backup inside the raw zip. Flipping bit
            // 0x40 of the byte 10 further on changes the backup data itself. `at` must be above 0
            // because the entry's header comes first.
            const int at = whole.indexOf(b.backupFile.mid(4000, 64));
            QVERIFY(at > 0);
            whole[at + 10] = char(whole[at + 10] ^ 0x40);
            ScratchAgency::writeFile(path, whole);
        } else if (kind == QLatin1String("not a backup")) {
            // A correctly named FBK entry whose content is plain text.
            QVERIFY(zqx::test::writeRawZip(path, {{letter, "older work"}, {fbk, "this is not a database backup"}}));
        } else if (kind == QLatin1String("half backup")) {
            // The first half of the real FBK, e.g. 80000 bytes become 40000.
            QVERIFY(zqx::test::writeRawZip(path, {{letter, "older work"}, {fbk, b.backupFile.left(b.backupFile.size() / 2)}}));
        } else {
            // Only the document entry; the archive has no database backup at all.
            QVERIFY(zqx::test::writeRawZip(path, {{letter, "older work"}}));
        }
        const QStringList treeWithArchive = treeOf(b.a.parentFolder());

        // The agency's own connections are closed first, so the restore is not refused for
        // connected users and the failure comes from the archive.
        b.a.closeConnections();
        const RestoreOutcome out = RestoreRun(b.request(path)).run();
        QVERIFY(!out.databaseReplaced);
        // Zero restored files means even the valid "older work" letter was not written over the
        // newer one.
        QCOMPARE(out.filesRestored, 0);
        QVERIFY(!out.message.isEmpty());
        QVERIFY(b.a.reopen());
        QCOMPARE(b.a.tableChecksum(), rows);
        QCOMPARE(b.a.documentHashes(), docs);
        QCOMPARE(treeOf(b.a.parentFolder()), treeWithArchive);
        Q_UNUSED(tree);
        // No ".restoring" file may be left beside the database after the failed run.
        QVERIFY(!QFileInfo::exists(b.a.db.filePath() + QStringLiteral(".restoring")));
    }

    // Entries that would reach outside the destination: the whole archive
    // is refused and nothing at all is written.
    void hostileArchives_data()
    {
        // The entry name to add beside a good document, and whether that entry is a symbolic link.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("symlink");
        QTest::newRow("../../x") << QByteArray("../../x") << false;
        // The absolute-path row uses a path under /tmp. The test removes it before the run and
        // checks afterwards that it was not created.
        QTest::newRow("/etc/x") << QByteArray("/tmp/zqx-hostile-absolute-x") << false;
        QTest::newRow("Data/../../x") << QByteArray("Data/../../x") << false;
        QTest::newRow("backslash ..") << QByteArray("Data\\..\\..\\x") << false;
        QTest::newRow("drive letter") << QByteArray("C:\\x") << false;
        QTest::newRow("symlink") << QByteArray("Data/link") << true;
        // The backslash form of the good entry's name. Backslashes are read as separators (see
        // `oldArchivesWithBackslashesAreRead`), so both entries name the same file.
        QTest::newRow("duplicate name") << QByteArray("Data\\DocMan\\a.txt") << false;
    }
    void hostileArchives()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, symlink);
        QTemporaryDir root;
        const QString destination = root.filePath(QStringLiteral("inner/dest"));
        QVERIFY(QDir().mkpath(destination));
        QFile::remove(QStringLiteral("/tmp/zqx-hostile-absolute-x"));
        const QString path = root.filePath(QStringLiteral("ZQX3BAK.ZIP"));
        // The third argument names the entry to mark as a symbolic link; here it points at /etc.
        QVERIFY(zqx::test::writeRawZip(path,
                                       {{"Data/DocMan/a.txt", "good"}, {name, symlink ? QByteArray("/etc") : QByteArray("evil")}},
                                       symlink ? name : QByteArray()));
        RestoreRequest r;
        r.archive = path;
        r.destination = destination;
        r.databaseFile = destination + QStringLiteral("/Data/ZQX3DATA.FDB");
        r.admin = FirebirdLogin{QString(), QString(), QStringLiteral("SYSDBA"), QStringLiteral("x")};
        const RestoreOutcome out = RestoreRun(r).run();
        QVERIFY(out.refused);
        QVERIFY2(out.message.contains(QLatin1String("may not be restored")), qPrintable(out.message));
        QCOMPARE(out.filesRestored, 0);
        // Only the archive and the two empty folders may exist, so even the harmless "a.txt" was
        // not extracted: the whole archive is refused.
        QCOMPARE(treeOf(root.path()), QStringList({"ZQX3BAK.ZIP", "inner", "inner/dest"}));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/zqx-hostile-absolute-x")));
    }

    // A computer that has no database folder yet (a new server): the
    // database is restored into a folder made for it.
    void restoreWhereNoDatabaseIsYet()
    {
        BackedUp b;
        QVERIFY(b.make());
        QTemporaryDir fresh;
        RestoreRequest r = b.request(b.archive);
        r.destination = fresh.path();
        // The database goes under a data folder that does not yet exist inside the fresh
        // directory.
        r.databaseFile = fresh.filePath(b.folder() + QStringLiteral("/ZQX3DATA.FDB"));
        const RestoreOutcome out = RestoreRun(r).run();
        QVERIFY2(out.databaseReplaced, qPrintable(out.log + out.message));
        // Opens the restored file as connection "fresh" and compares its checksum with the one
        // taken at backup time.
        QCOMPARE(b.a.tableChecksum(zqx::test::TestDatabase::open(QStringLiteral("fresh"), r.databaseFile).connectionName()),
                 b.rows);
        // The named connection is closed and removed before the fresh directory is deleted.
        QSqlDatabase::database(QStringLiteral("fresh"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("fresh"));
        // The documents were extracted beside the new database as well.
        QVERIFY(QFileInfo::exists(fresh.filePath(b.folder() + QStringLiteral("/DocMan/1154/scan.png"))));
    }

    void oldArchivesWithBackslashesAreRead()
    {
        QTemporaryDir root;
        const QString path = root.filePath(QStringLiteral("ZQX3BAK.ZIP"));
        // Entry names with backslashes, as older archives wrote them.
        QVERIFY(zqx::test::writeRawZip(path, {{"Data\\DocMan\\1154\\a.txt", "one"}, {"Data\\DocMan\\b.txt", "two"}}));
        RestoreRequest r;
        r.archive = path;
        // Selects entries by index, here both. With no FBK in the archive, only files are restored
        // and the database stays untouched.
        r.entries = {0, 1};
        r.destination = root.filePath(QStringLiteral("dest"));
        r.databaseFile = r.destination + QStringLiteral("/Data/ZQX3DATA.FDB");
        const RestoreOutcome out = RestoreRun(r).run();
        QCOMPARE(out.filesRestored, 2);
        QCOMPARE(ScratchAgency::readFile(r.destination + QStringLiteral("/Data/DocMan/1154/a.txt")), QByteArray("one"));
        QCOMPARE(ScratchAgency::readFile(r.destination + QStringLiteral("/Data/DocMan/b.txt")), QByteArray("two"));
        QVERIFY(!out.databaseReplaced);
    }

    // Someone still works in the database: refused before anything is
    // extracted, and their connection goes on working; once they leave the
    // restore goes ahead.
    void userStillConnected()
    {
        BackedUp b;
        QVERIFY(b.make());
        QVERIFY(b.a.db.exec(QStringLiteral("DELETE FROM SAMPLE WHERE ID > 100")));
        const QString other = b.a.db.openConnection(); // another program
        QVERIFY(QSqlDatabase::database(other).isOpen());
        b.a.closeConnections();
        const QStringList tree = treeOf(b.a.parentFolder());
        const RestoreOutcome refused = RestoreRun(b.request(b.archive)).run();
        QVERIFY(refused.refused);
        // The refusal text is built for a count of one connected user.
        QCOMPARE(refused.message, RestoreRun::usersConnectedText(1));
        // The unchanged tree shows nothing was extracted before the refusal.
        QCOMPARE(treeOf(b.a.parentFolder()), tree);
        {
            QSqlQuery q(QSqlDatabase::database(other));
            QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")) && q.next(), qPrintable(q.lastError().text()));
            // The other connection still works and sees the state after the delete: 100 rows.
            QCOMPARE(q.value(0).toInt(), 100);
        }
        QSqlDatabase::database(other, false).close(); // the other program ends

        // With the other connection closed, the same request now replaces the database and the
        // backup's checksum returns.
        const RestoreOutcome done = RestoreRun(b.request(b.archive)).run();
        QVERIFY2(done.databaseReplaced, qPrintable(done.log + done.message));
        QVERIFY(b.a.reopen());
        QCOMPARE(b.a.tableChecksum(), b.rows);
    }

    // The same on the Firebird server with three programs attached (the main
    // program, the document manager, the forms program).
    void usersStillConnectedToTheServer()
    {
        // These environment variables describe a Firebird test server; without a host the test is
        // skipped.
        const QString host = qEnvironmentVariable("ZQX_TEST_FB_HOST");
        if (host.isEmpty())
            QSKIP("no test server (scripts/test starts one)");
        QFile pw(qEnvironmentVariable("ZQX_TEST_FB_PASSWORD_FILE"));
        QVERIFY(pw.open(QIODevice::ReadOnly));
        const FirebirdLogin admin{host, qEnvironmentVariable("ZQX_TEST_FB_PORT"), QStringLiteral("SYSDBA"),
                                  QString::fromUtf8(pw.readAll()).trimmed()};
        // The folder "restore-<pid>/Data" is unique to this process, and its parent is removed
        // first to clear anything left by an earlier run.
        const QString folder = qEnvironmentVariable("ZQX_TEST_FB_DATA") + QStringLiteral("/restore-%1/Data").arg(::getpid());
        QDir(QFileInfo(folder).absolutePath()).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/ZQX3DATA.FDB");
        QString error;
        // Creates an empty database on the server with the admin login; any error text is printed
        // if this fails.
        QVERIFY2(FirebirdDatabaseFile::create(firebirdLocation(admin, file), admin.user, admin.password, &error),
                 qPrintable(error));
        // Adds a Firebird connection under the given name and opens the file through the server
        // with the admin login.
        auto open = [&](const QString &name) {
            QSqlDatabase db = addFirebirdConnection(name);
            return openFirebird(db, file, admin.host, admin.port, admin.user, admin.password);
        };
        QVERIFY(open(QStringLiteral("setup")));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("setup")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE SAMPLE (ID INTEGER)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO SAMPLE SELECT FIRST 50 1 FROM RDB$FIELDS")));
        }
        QSqlDatabase::database(QStringLiteral("setup"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));

        BackupSettings settings;
        QTemporaryDir destination;
        settings.destination = destination.path();
        const BackupOutcome backup = BackupRun(BackupTarget{admin, file, QString()}, settings, true).run();
        QVERIFY2(backup.success, qPrintable(backup.log));

        // Three named connections stand for the three programs, so the refusal must count 3.
        const QStringList programs{QStringLiteral("ZQX3"), QStringLiteral("ZQXIMG"), QStringLiteral("ZQXAcord")};
        for (const QString &p : programs)
            QVERIFY(open(p));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("ZQX3")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM SAMPLE")));
        }
        RestoreRequest request;
        request.archive = backup.archive;
        // The destination is the parent of the Data folder, matching the request `BackedUp`
        // builds.
        request.destination = QFileInfo(folder).absolutePath();
        request.databaseFile = file;
        request.admin = admin;
        const RestoreOutcome refused = RestoreRun(request).run();
        QVERIFY(refused.refused);
        QCOMPARE(refused.message, RestoreRun::usersConnectedText(3));
        // No restoring copy of the backup may exist after the refusal.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/ZQXBackup.FBK.restoring")));
        for (const QString &p : programs) {
            QSqlQuery q(QSqlDatabase::database(p));
            QVERIFY2(q.exec(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")) && q.next(), qPrintable(p));
            QCOMPARE(q.value(0).toInt(), 0);
        }
        for (const QString &p : programs) {
            QSqlDatabase::database(p, false).close();
            QSqlDatabase::removeDatabase(p);
        }
        // After all three connections are closed and removed, the restore goes ahead and the 50
        // backed-up rows return.
        const RestoreOutcome done = RestoreRun(request).run();
        QVERIFY2(done.databaseReplaced, qPrintable(done.log + done.message));
        QVERIFY(open(QStringLiteral("after")));
        {
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("after")));
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM SAMPLE")) && q.next());
            QCOMPARE(q.value(0).toInt(), 50);
        }
        QSqlDatabase::database(QStringLiteral("after"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("after"));
        // Removes the per-process folder from the server's data area.
        QDir(QFileInfo(folder).absolutePath()).removeRecursively();
    }

    // The restore ends before the exchange: the old database is there and opens.
    void endedBeforeTheExchange()
    {
        BackedUp b;
        QVERIFY(b.make());
        QVERIFY(b.a.db.exec(QStringLiteral("DELETE FROM SAMPLE WHERE ID > 100")));
        const QString rows = b.a.tableChecksum();
        b.a.closeConnections();
        RestoreObserver observer;
        // The observer is called with step names; throwing at "exchange" stops the run there. The
        // exception reaches this test through `run()`, which `ended` confirms.
        observer.step = [](const QString &step) {
            if (step == QLatin1String("exchange"))
                throw std::runtime_error("ended");
        };
        bool ended = false;
        try {
            RestoreRun(b.request(b.archive), observer).run();
        } catch (const std::runtime_error &) {
            ended = true;
        }
        QVERIFY(ended);
        QVERIFY(b.a.reopen());
        // The checksum taken after the delete is unchanged, so the old database was left in place
        // and opens.
        QCOMPARE(b.a.tableChecksum(), rows);
        // A later restore is not troubled by the leftover new file.
        b.a.closeConnections();
        // A second full restore must still succeed with whatever the stopped run left behind, and
        // must bring back the backup's rows.
        const RestoreOutcome done = RestoreRun(b.request(b.archive)).run();
        QVERIFY2(done.databaseReplaced, qPrintable(done.log + done.message));
        QVERIFY(b.a.reopen());
        QCOMPARE(b.a.tableChecksum(), b.rows);
    }
};

ZQX_TEST_CLASS(TestRestoreRun)
#include "tst_restorerun.moc"
