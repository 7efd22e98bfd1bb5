/*
 * Checks ProcessTable against the running test and a child ArgEcho program. The test itself must
 * appear in the list with its image path, file name and effective uid. A started child must be
 * found by pid, with a start time that stays the same between calls and is no earlier than the
 * test's own, and it must vanish from every lookup once it has been killed and reaped. Pids that
 * cannot exist give no result, and user names must match what the `id -un` tool prints.
 */
#include "ArgEcho.h"
#include "TestRegistry.h"
#include "platform/ProcessTable.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using zqx::platform::ProcessTable;
using zqx::test::ArgEcho;

class TestProcessTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsThisProcess()
    {
        const QList<zqx::platform::ProcessInfo> all = ProcessTable::list();
        const qint64 me = QCoreApplication::applicationPid();
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto &p) { return p.pid == me; });
        QVERIFY(it != all.end());
        QCOMPARE(it->imagePath, QCoreApplication::applicationFilePath());
        QCOMPARE(it->fileName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(it->uid, uint(::geteuid()));
    }

    void findsAStartedProgramUntilItEnds()
    {
        QTemporaryDir dir;
        ArgEcho echo(dir.filePath("rec.json"));
        // The child must still be running when it is looked up; the test ends it itself with
        // kill() below.
        echo.sleepMs(-1);
        QProcess process;
        process.start(ArgEcho::program(), {});
        QVERIFY(process.waitForStarted());
        // Waits for the child's record, so the lookups below run after the child has reached its
        // own code and not just after it was spawned.
        QVERIFY(echo.waitForRecord().contains("pid"));
        const qint64 pid = process.processId();

        const auto found = ProcessTable::find(pid);
        QVERIFY(found.has_value());
        QCOMPARE(found->fileName, QString("zqx_argecho"));
        QCOMPARE(found->imagePath, ArgEcho::program());
        const auto start = ProcessTable::startTime(pid);
        QVERIFY(start.has_value());
        QCOMPARE(ProcessTable::startTime(pid), start); // stable for one process
        // The child was started by this test, so its start time cannot come before the test's own.
        QVERIFY(*start >= *ProcessTable::startTime(QCoreApplication::applicationPid()));

        process.kill();
        QVERIFY(process.waitForFinished());
        // waitForFinished() has reaped the child, so its pid must now be missing from both find()
        // and startTime().
        QVERIFY(!ProcessTable::find(pid).has_value());
        QVERIFY(!ProcessTable::startTime(pid).has_value());
    }

    void missingProcessHasNoOwner()
    {
        QVERIFY(!ProcessTable::find(0).has_value());
        QVERIFY(!ProcessTable::ownerUid(-5).has_value());
        // Above the kernel's largest possible pid.
        QVERIFY(!ProcessTable::ownerUid(5000000).has_value());
        QVERIFY(!ProcessTable::startTime(5000000).has_value());
    }

    void userNameMatchesTheSystem()
    {
        QProcess id;
        id.start("id", {"-un"});
        QVERIFY(id.waitForFinished());
        const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
        QCOMPARE(ProcessTable::userName(::geteuid()), expected);
        QCOMPARE(ProcessTable::ownerUid(QCoreApplication::applicationPid()), std::optional<uint>(::geteuid()));
        // Uid 0 is expected to resolve to the name "root".
        QCOMPARE(ProcessTable::userName(0), QString("root"));
    }
};

ZQX_TEST_CLASS(TestProcessTable)
#include "tst_processtable.moc"
