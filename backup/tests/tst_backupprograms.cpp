/*
 * Checks that the backup and restore commands start their companion programs, under the names
 * BackupPrograms gives, from the folder set with paths::setProgramDir, with no arguments and no
 * message shown. A missing program must instead produce one message and the result Cancelled.
 */
#include "ArgEcho.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "backup/BackupServices.h"
#include "core/app/AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

// The main program's backup and restore commands start the companion
// programs from the program folder, with no arguments.
class TestBackupPrograms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsTheProgram_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup") << true;
        QTest::newRow("restore") << false;
    }
    void startsTheProgram()
    {
        QFETCH(bool, backup);
        QTemporaryDir dir;
        const QString name = QLatin1String(backup ? BackupPrograms::BackupProgram : BackupPrograms::RestoreProgram);
        // A program that echoes its arguments is copied under the companion's name and stands in
        // for it, writing what it was started with to record.json.
        QVERIFY(QFile::copy(zqx::test::ArgEcho::program(), dir.filePath(name)));
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        paths::setProgramDir(dir.path() + QLatin1Char('/'));
        zqx::test::ArgEcho echo(dir.filePath(QStringLiteral("record.json")));
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scoped(&messages);
        BackupPrograms programs;
        setBackupServices(&programs);
        const ServiceResult r = backup ? backupServices().startBackup() : backupServices().startRestore();
        setBackupServices(nullptr);
        // The services and the program folder are reset before the checks, so a failing QCOMPARE
        // leaves no state behind for later tests.
        paths::setProgramDir(QString());
        QCOMPARE(r, ServiceResult::Done);
        // An empty list means the program got no arguments.
        QCOMPARE(echo.waitForArgs(), QStringList());
        QCOMPARE(QFileInfo(echo.waitForRecord().value(QStringLiteral("program")).toString()).fileName(), name);
        // A successful start asks the message service for nothing.
        QCOMPARE(messages.requests().size(), 0);
    }

    void aMissingProgramIsReported()
    {
        // The folder stays empty, so the backup program cannot be found in it.
        QTemporaryDir dir;
        paths::setProgramDir(dir.path() + QLatin1Char('/'));
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scoped(&messages);
        BackupPrograms programs;
        const ServiceResult r = programs.startBackup();
        paths::setProgramDir(QString());
        QCOMPARE(r, ServiceResult::Cancelled);
        QCOMPARE(messages.requests().size(), 1);
        QVERIFY(messages.requests().first().text.startsWith(QLatin1String("ZQX3Backup could not be started")));
    }
};

ZQX_TEST_CLASS(TestBackupPrograms)
#include "tst_backupprograms.moc"
