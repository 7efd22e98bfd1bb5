/*
 * Tests backup and restore end to end against a scratch agency. The cases are a backup and restore
 * round trip, the rotation of numbered archive generations, refusals, and failures in the middle
 * of a run: a killed gbak, a vanished or full destination, a missing database, and the whole
 * backup program killed. After each failure the previous archive must be unchanged and still
 * sound. Helpers hash files, list archives and read single entries back through ArchiveReader.
 */
#include "BackupFixture.h"
#include "TestRegistry.h"
#include "backup/BackupArchive.h"
#include "backup/FirebirdTools.h"
#include "backup/RestoreRun.h"

#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/mount.h>

using namespace zqx;
using zqx::test::ScratchAgency;

namespace {

QByteArray fileHash(const QString &path)
{
    // SHA-256 of the whole file's contents, compared before and after a run.
    return QCryptographicHash::hash(ScratchAgency::readFile(path), QCryptographicHash::Sha256);
}

QStringList archivesIn(const QString &folder)
{
    // Hidden files are listed too, so a leftover .partial name would show; the list is sorted by
    // name.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The content of one entry of an archive.
QByteArray entryData(const QString &archivePath, const QString &suffix)
{
    // Returns the first entry whose name ends with the suffix. The result is empty when the
    // archive does not open, extraction fails or nothing matches, and callers cannot tell those
    // cases from an empty entry.
    ArchiveReader reader;
    if (!reader.open(archivePath).isEmpty())
        return {};
    for (const ArchiveEntry &e : reader.entries()) {
        if (!e.name.endsWith(suffix))
            continue;
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("x"));
        if (!reader.extract(e.index, out).isEmpty())
            return {};
        return ScratchAgency::readFile(out);
    }
    return {};
}

// Sets an environment variable for the life of the object.
struct EnvironmentOverride
{
    // `had` tells an unset variable from one set to an empty value, so the destructor restores
    // exactly the earlier state.
    EnvironmentOverride(const char *name, const QString &value)
        : name(name)
        , had(qEnvironmentVariableIsSet(name))
        , previous(qgetenv(name))
    {
        qputenv(name, QFile::encodeName(value));
    }
    ~EnvironmentOverride()
    {
        if (had)
            qputenv(name, previous);
        else
            qunsetenv(name);
    }
    const char *name;
    bool had;
    QByteArray previous;
};

int noticeCount(ScratchAgency &a)
{
    // Counts the BUCKSLIPS rows from 'Data Backup'; the tests expect one more after each run that
    // got going, whether it succeeded or failed.
    return a.db.scalar(QStringLiteral("SELECT COUNT(*) FROM BUCKSLIPS WHERE FROMCOL = 'Data Backup'")).toInt();
}

} // namespace

class TestBackupRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<bool>("documents");
        QTest::newRow("with documents") << true;
        QTest::newRow("documents off") << false;
    }
    void roundTrip()
    {
        QFETCH(bool, documents);
        ScratchAgency a;
        QVERIFY(a.db.isOpen());
        const QString rowsBefore = a.tableChecksum();
        const auto docsBefore = a.documentHashes();
        BackupSettings s = a.settings(a.destination.path());
        s.includeDocuments = documents;
        const BackupOutcome out = BackupRun(a.target(), s, false).run();
        QVERIFY2(out.success, qPrintable(out.log));
        QCOMPARE(out.archive, a.destination.filePath(QStringLiteral("ZQX3BAK.ZIP")));
        QVERIFY(s.done != QLatin1String(BackupNeverDone));
        // One notice for this one successful run.
        QCOMPARE(noticeCount(a), 1);

        // Entries are relative to the folder that holds the database folder.
        ArchiveReader reader;
        QVERIFY(reader.open(out.archive).isEmpty());
        // Stored names start with the database folder's own name, since entries are relative to
        // its parent.
        const QString folder = QDir(a.dataFolder()).dirName();
        QStringList names;
        for (const ArchiveEntry &e : reader.entries())
            names << e.storedName;
        QVERIFY(names.contains(folder + QStringLiteral("/ZQXBackup.FBK")));
        QCOMPARE(names.contains(folder + QStringLiteral("/DocMan/1154/scan.png")), documents);
        reader.close();

        // The data changes after the backup.
        QVERIFY(a.db.exec(QStringLiteral("DELETE FROM SAMPLE WHERE ID > 250")));
        QVERIFY(a.db.exec(QStringLiteral("UPDATE SAMPLE SET TXT = 'changed' WHERE ID < 10")));
        ScratchAgency::writeFile(a.docs + QStringLiteral("/1154/letter.txt"), "overwritten");
        QFile::remove(a.docs + QStringLiteral("/notes.pdf"));
        QVERIFY(a.tableChecksum() != rowsBefore);

        // The restore refuses while any other connection to the database is open, so the test's
        // own connection is closed first.
        a.closeConnections();
        RestoreRequest r;
        r.archive = out.archive;
        // Restoring into the parent folder puts each entry back where it came from.
        r.destination = a.parentFolder();
        r.databaseFile = a.db.filePath();
        r.admin = a.login();
        const RestoreOutcome restored = RestoreRun(r).run();
        QVERIFY2(restored.databaseReplaced, qPrintable(restored.log + restored.message));
        QVERIFY2(restored.message.isEmpty(), qPrintable(restored.message));
        // The database that was replaced is kept beside it as .bak.
        QVERIFY(QFileInfo::exists(a.db.filePath() + QStringLiteral(".bak")));
        QVERIFY(a.reopen());
        QCOMPARE(a.tableChecksum(), rowsBefore);
        // With documents off, notes.pdf was deleted after the backup and the archive holds no
        // documents, so it stays gone.
        if (documents)
            QCOMPARE(a.documentHashes(), docsBefore);
        else
            QVERIFY(!a.documentHashes().contains(QStringLiteral("notes.pdf")));
        // No staging folder is left behind.
        QCOMPARE(QDir(a.parentFolder()).entryList({QStringLiteral(".zqx-restore-*")}, QDir::Dirs | QDir::Hidden).size(), 0);
    }

    void generationsWrapAtTheLimit()
    {
        ScratchAgency a;
        BackupSettings s = a.settings(a.destination.path());
        s.multiple = true;
        s.limit = 3;
        s.includeDocuments = true;
        // With a limit of 3, runs 1 to 3 write generations 1 to 3, run 4 wraps to 1 and run 5 to
        // 2. Generation 3 therefore still holds run 3, and the saved number is 2.
        for (int run = 1; run <= 5; ++run) {
            ScratchAgency::writeFile(a.docs + QStringLiteral("/marker.txt"), "run " + QByteArray::number(run));
            const BackupOutcome out = BackupRun(a.target(), s, true).run();
            QVERIFY2(out.success, qPrintable(out.log));
        }
        QCOMPARE(archivesIn(a.destination.path()),
                 QStringList({"ZQX3BAK1.ZIP", "ZQX3BAK2.ZIP", "ZQX3BAK3.ZIP"}));
        QCOMPARE(entryData(a.destination.filePath("ZQX3BAK1.ZIP"), "/marker.txt"), QByteArray("run 4"));
        QCOMPARE(entryData(a.destination.filePath("ZQX3BAK2.ZIP"), "/marker.txt"), QByteArray("run 5"));
        QCOMPARE(entryData(a.destination.filePath("ZQX3BAK3.ZIP"), "/marker.txt"), QByteArray("run 3"));
        QCOMPARE(s.number, 2);
    }

    void savedNumberAtTheLimitStartsAgainAtOne()
    {
        BackupSettings s;
        s.limit = 3;
        s.number = 3;
        // The saved number is the last generation written: at the limit the next one is 1, below
        // it the next is number + 1.
        QCOMPARE(s.nextGeneration(), 1);
        s.number = 2;
        QCOMPARE(s.nextGeneration(), 3);
    }

    void rootDestinationIsRefusedBeforeAnything()
    {
        ScratchAgency a;
        // The root folder is refused before the database is even backed up, so no FBK file and no
        // notice appear.
        BackupSettings s = a.settings(QStringLiteral("/"));
        const BackupOutcome out = BackupRun(a.target(), s, false).run();
        QVERIFY(!out.ran);
        QVERIFY(!out.success);
        QVERIFY(!QFileInfo::exists(a.dataFolder() + QStringLiteral("/ZQXBackup.FBK")));
        QCOMPARE(noticeCount(a), 0);
    }

    // A failed run: the previous generation is still there, byte for byte,
    // and still a sound archive; the run says it failed and "Backup Done" and
    // the generation number stay as they were.
    void interruptions_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("database backup killed") << "kill gbak";
        QTest::newRow("destination disappears") << "destination gone";
        QTest::newRow("database file missing") << "no database";
    }
    void interruptions()
    {
        QFETCH(QString, how);
        ScratchAgency a;
        QTemporaryDir holder;
        const QString destination = holder.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(destination));
        BackupSettings s = a.settings(destination);
        s.multiple = true;
        s.limit = 1; // every run replaces the one generation
        s.includeDocuments = true;
        QVERIFY(BackupRun(a.target(), s, false).run().success);
        // With multiple on and a limit of 1, every run writes ZQX3BAK1.ZIP.
        const QString previous = destination + QStringLiteral("/ZQX3BAK1.ZIP");
        const QByteArray before = fileHash(previous);
        const QString doneBefore = s.done;
        const int numberBefore = s.number;
        const int notices = noticeCount(a);

        BackupObserver observer;
        BackupTarget target = a.target();
        QTemporaryDir toolFolder;
        std::optional<EnvironmentOverride> tools;
        if (how == QLatin1String("kill gbak")) {
            // The backup tool dies by SIGKILL, after the real copy has run to
            // its end: an engine process killed outright in the middle of its
            // work can die holding the database's shared lock table, and every
            // later connection to the file (this test's own) waits for ever.
            const QString gbak = FirebirdTools::program(QStringLiteral("gbak"));
            const QString wrapper = toolFolder.filePath(QStringLiteral("gbak"));
            // The wrapper runs the real gbak with the same arguments and then kills its own shell
            // ($$) with SIGKILL, so the run sees a tool ended by a signal.
            ScratchAgency::writeFile(wrapper, "#!/bin/sh\n\"" + QFile::encodeName(gbak) + "\" \"$@\"\nkill -KILL $$\n");
            QVERIFY(QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            // ZQX_FIREBIRD_BIN makes FirebirdTools::program find the wrapper instead of the real
            // gbak; the override ends with the test.
            tools.emplace("ZQX_FIREBIRD_BIN", toolFolder.path());
        } else if (how == QLatin1String("destination gone")) {
            // The destination folder is moved away as soon as the run reports that zipping starts.
            observer.status = [&](const QString &status) {
                if (status == QLatin1String("Zipping:"))
                    QDir(destination).rename(destination, holder.filePath(QStringLiteral("moved")));
            };
        } else {
            // The database path names a file that does not exist.
            target.dataPath = a.dataFolder() + QStringLiteral("/missing.fdb");
        }
        const BackupOutcome out = BackupRun(target, s, false, observer).run();
        if (how == QLatin1String("kill gbak"))
            QVERIFY2(out.error.contains(QLatin1String("ended before it finished")), qPrintable(out.error));
        QVERIFY(out.ran);
        QVERIFY(!out.success);
        QVERIFY(!out.error.isEmpty());
        QCOMPARE(s.done, doneBefore);
        QCOMPARE(s.number, numberBefore);
        // A failed run still adds one notice.
        QCOMPARE(noticeCount(a), notices + 1); // the failure is told
        // When the folder was moved, the earlier archive is checked at its new place.
        const QString kept = how == QLatin1String("destination gone") ? holder.filePath(QStringLiteral("moved/ZQX3BAK1.ZIP")) : previous;
        QCOMPARE(fileHash(kept), before);
        // archive::verify, given the expected entry names, must report nothing.
        QVERIFY(archive::verify(kept, {QDir(a.dataFolder()).dirName() + "/ZQXBackup.FBK",
                                       QDir(a.dataFolder()).dirName() + "/DocMan/1154/letter.txt",
                                       QDir(a.dataFolder()).dirName() + "/DocMan/1154/scan.png",
                                       QDir(a.dataFolder()).dirName() + "/DocMan/notes.pdf"})
                    .isEmpty());
        // No temporary .partial archive may be left beside the kept one.
        for (const QString &name : archivesIn(QFileInfo(kept).absolutePath()))
            QVERIFY2(!name.contains(QLatin1String(".partial")), qPrintable(name));
    }

    // A destination that fills up: a small file system of its own.
    void fullDestination()
    {
        ScratchAgency a;
        QTemporaryDir mountPoint;
        // A 2 MB tmpfs serves as the destination; mounting it needs administrator rights, so
        // without them the test is skipped.
        if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=2m") != 0)
            QSKIP("mounting a small file system needs administrator rights");
        struct Unmount
        {
            QString path;
            // MNT_DETACH unmounts the file system even while something still holds it open.
            ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
        } unmount{mountPoint.path()};
        BackupSettings s = a.settings(mountPoint.path());
        s.includeDocuments = true;
        const BackupOutcome first = BackupRun(a.target(), s, true).run();
        QVERIFY2(first.success, qPrintable(first.log));
        const QByteArray before = fileHash(first.archive);
        const QString doneBefore = s.done;
        // Incompressible documents bigger than the room left.
        ScratchAgency::writeFile(a.docs + QStringLiteral("/big.png"), ScratchAgency::randomBytes(1800 * 1024));
        // The second run must fail with "Copy Failed" in its log, leaving the first archive
        // unchanged byte for byte and alone in the folder.
        const BackupOutcome second = BackupRun(a.target(), s, true).run();
        QVERIFY(!second.success);
        QVERIFY2(second.log.contains(QLatin1String("Copy Failed")), qPrintable(second.log));
        QCOMPARE(s.done, doneBefore);
        QCOMPARE(fileHash(first.archive), before);
        QCOMPARE(archivesIn(mountPoint.path()), QStringList{"ZQX3BAK.ZIP"});
    }

    // The whole program killed while it writes the archive.
    void killedWhileZipping()
    {
        ScratchAgency a;
        BackupSettings s = a.settings(a.destination.path());
        s.includeDocuments = true;
        QVERIFY(BackupRun(a.target(), s, true).run().success);
        const QString previous = a.destination.filePath(QStringLiteral("ZQX3BAK.ZIP"));
        const QByteArray before = fileHash(previous);
        // Enough documents that the archive takes a while to write.
        for (int i = 0; i < 12; ++i)
            ScratchAgency::writeFile(a.docs + QStringLiteral("/bulk/%1.bin").arg(i), ScratchAgency::randomBytes(4 << 20));

        // The program finds the database and its choices in the user's settings.
        s.save();
        // The program is started with AUTO and finds its database through these saved settings and
        // registry values.
        QVERIFY(SetRegistryValues(a));
        QProcess p;
        p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/ZQX3Backup"));
        p.setArguments({QStringLiteral("AUTO")});
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
        QVERIFY(p.waitForStarted());
        bool killed = false;
        // Polls every 5 ms, up to 12000 times, for a .partial archive, and kills the program with
        // SIGKILL as soon as one appears, that is, while it writes the new archive.
        for (int i = 0; i < 12000 && p.state() == QProcess::Running && !killed; ++i) {
            for (const QString &name : archivesIn(a.destination.path()))
                if (name.contains(QLatin1String(".partial"))) {
                    killed = ::kill(pid_t(p.processId()), SIGKILL) == 0;
                    break;
                }
            QThread::msleep(5);
        }
        p.waitForFinished(60000);
        QVERIFY2(killed, qPrintable(QString::fromLocal8Bit(p.readAll())));
        // CrashExit confirms that the program died by the signal rather than by finishing.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QCOMPARE(fileHash(previous), before);
        // The next run is not troubled by what the killed one left.
        QProcess again;
        again.setProcessChannelMode(QProcess::MergedChannels);
        // A second run in AUTO mode must succeed, replace the archive and include the bulk
        // documents.
        again.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ZQX3Backup"), {QStringLiteral("AUTO")});
        QVERIFY(again.waitForFinished(300000));
        QVERIFY2(again.exitCode() == 0, qPrintable(QString::fromLocal8Bit(again.readAll())));
        QVERIFY(fileHash(previous) != before);
        QVERIFY(!entryData(previous, "/bulk/3.bin").isEmpty());
    }

private:
    static bool SetRegistryValues(ScratchAgency &a);
};

#include "core/app/Registry.h"
#include "TestEnvironment.h"

bool TestBackupRun::SetRegistryValues(ScratchAgency &a)
{
    // Install settings come first. The user's Data Connection values then point at the test
    // database, with Host EMBEDDED so that it is opened by the embedded engine, as FirebirdLogin
    // reads that host.
    if (!zqx::test::writeInstallSettings(QStringLiteral("test"), QStringLiteral("test")))
        return false;
    SetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Alias"), a.db.filePath(), rdString);
    SetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Host"), QStringLiteral("EMBEDDED"), rdString);
    SetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Port"), QStringLiteral("3050"), rdString);
    return true;
}

ZQX_TEST_CLASS(TestBackupRun)
#include "tst_backuprun.moc"
