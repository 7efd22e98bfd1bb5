/*
 * Tests ProcessLauncher's start functions and its companion bookkeeping with the ArgEcho test
 * program, which records its pid, working folder and arguments and can be told to sleep, exit with
 * a code, wait for a file or ignore SIGTERM. Whether a process still runs is judged by its start
 * time in ProcessTable. Start failures are reported as errno values. Companions are the programs
 * started with startCompanion; runningCompanions lists them and endCompanions ends them, and
 * cleanup ends any left after each test.
 */
#include "ArgEcho.h"
#include "TestRegistry.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProcessTable.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

using zqx::platform::ProcessLauncher;
using zqx::platform::ProcessTable;
using zqx::test::ArgEcho;

namespace {
bool isRunning(qint64 pid)
{
    // A zombie waiting to be reaped has no start time, so it counts as ended here.
    return ProcessTable::startTime(pid).has_value();
}
} // namespace

class TestProcessLauncher : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void cleanup()
    {
        // No test leaves a started program behind.
        ProcessLauncher::endCompanions({}, 500);
    }

    void argumentsArriveExactly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row holds arguments that a shell would split, expand or unquote; they must arrive
        // exactly as given, one for one.
        QTest::newRow("blanks and quotes") << QStringList{"two words", "say \"hi\"", "'single'", "a\\b"};
        QTest::newRow("empty ones") << QStringList{"", "x", "", ""};
        QTest::newRow("shell characters") << QStringList{"$HOME", "`id`", "a;b|c&d", "*", "> out"};
        QTest::newRow("option-like and unicode") << QStringList{"--help", "-", "Zoë “quoted” ✓"};
        QTest::newRow("line breaks") << QStringList{"line1\nline2", "\ttab"};
    }

    void argumentsArriveExactly()
    {
        QFETCH(QStringList, arguments);
        ArgEcho echo(file("args.json"));
        const auto started = ProcessLauncher::startDetached(ArgEcho::program(), arguments);
        QCOMPARE(started.error, 0);
        QVERIFY(started.pid > 0);
        const QJsonObject record = echo.waitForRecord();
        // The pid the program records of itself equals the pid startDetached returned, so that pid
        // belongs to the started program itself.
        QCOMPARE(record.value("pid").toInteger(), started.pid);
        QCOMPARE(echo.waitForArgs(), arguments);
    }

    void workingFolderIsSet()
    {
        ArgEcho echo(file("cwd.json"));
        QVERIFY(ProcessLauncher::startDetached(ArgEcho::program(), {}, m_dir.path()).error == 0);
        QCOMPARE(echo.waitForRecord().value("cwd").toString(), m_dir.path());
    }

    void startFailuresGiveErrno_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workingDir");
        QTest::addColumn<int>("error");
        // The data function makes a file with a script line but no execute permission; starting it
        // gives EACCES, as starting a folder does.
        QFile plain(file("not-executable"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\n");
        plain.close();
        QTest::newRow("missing path") << file("no-such-program") << QString() << ENOENT;
        QTest::newRow("missing on PATH") << "zqx-no-such-program" << QString() << ENOENT;
        QTest::newRow("not executable") << plain.fileName() << QString() << EACCES;
        QTest::newRow("a folder") << m_dir.path() << QString() << EACCES;
        // A missing working folder gives ENOENT too, even though the program itself exists.
        QTest::newRow("missing working folder") << ArgEcho::program() << file("nowhere") << ENOENT;
    }

    void startFailuresGiveErrno()
    {
        QFETCH(QString, program);
        QFETCH(QString, workingDir);
        QFETCH(int, error);
        // All three start functions must give the same errno for the same failure, and a failed
        // startAndWait never reports stillRunning.
        QCOMPARE(ProcessLauncher::startDetached(program, {}, workingDir).error, error);
        QCOMPARE(ProcessLauncher::startCompanion(program, {}, workingDir).error, error);
        const auto waited = ProcessLauncher::startAndWait(program, {}, workingDir);
        QCOMPARE(waited.error, error);
        QVERIFY(!waited.stillRunning);
    }

    void startAndWaitGivesExitCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
        QTest::newRow("200") << 200;
    }

    void startAndWaitGivesExitCode()
    {
        QFETCH(int, code);
        ArgEcho echo(file("wait.json"));
        // The row with 200 shows that codes above 127 come through unchanged.
        echo.exitCode(code);
        const auto result = ProcessLauncher::startAndWait(ArgEcho::program(), {"a b"});
        QCOMPARE(result.error, 0);
        QVERIFY(!result.stillRunning);
        QVERIFY(!result.crashed);
        QCOMPARE(result.exitCode, code);
        // Waited for the end: the record is already there.
        QVERIFY(QFile::exists(file("wait.json")));
    }

    void eventLoopRunsWhileWaiting()
    {
        // The program ends only once a timer of ours has run; when the event
        // loop stood still it would give up waiting and exit with 99.
        ArgEcho echo(file("loop.json"));
        const QString signal = file("go");
        QFile::remove(signal);
        // The 0 ms timer can only run inside startAndWait, because the test hands control to no
        // other loop before the call.
        echo.waitForFile(signal).exitCode(4);
        QTimer::singleShot(0, [&] {
            QFile go(signal);
            QVERIFY(go.open(QIODevice::WriteOnly));
        });
        const auto result = ProcessLauncher::startAndWait(ArgEcho::program(), {});
        QCOMPARE(result.error, 0);
        QCOMPARE(result.exitCode, 4);
    }

    void timeLimitLeavesProgramRunning()
    {
        ArgEcho echo(file("limit.json"));
        // sleepMs(-1) keeps the program running until it is killed below. A time limit of 0 makes
        // startAndWait return at once with stillRunning set and leaves the program alive.
        echo.sleepMs(-1);
        const auto result = ProcessLauncher::startAndWait(ArgEcho::program(), {}, {}, 0);
        QCOMPARE(result.error, 0);
        QVERIFY(result.stillRunning);
        const qint64 pid = echo.waitForRecord().value("pid").toInteger();
        QVERIFY(pid > 0);
        QVERIFY(isRunning(pid));
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        QTRY_VERIFY(!isRunning(pid));
    }

    void quitRequestEndsTheWait()
    {
        // A quit request during the wait lets the application's own loop end
        // with its exit code; the waited-for program is not ended with it.
        ArgEcho echo(file("quit.json"));
        echo.sleepMs(-1);
        zqx::platform::WaitResult result;
        bool returned = false;
        // The outer timer starts the wait from inside the application's loop. The inner timer,
        // queued before the wait begins, asks that loop to exit with 7 while startAndWait is still
        // waiting, so the wait must return and let exec end with 7.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
            result = ProcessLauncher::startAndWait(ArgEcho::program(), {});
            returned = true;
        });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(returned);
        QCOMPARE(result.error, 0);
        QVERIFY(result.stillRunning);
        const qint64 pid = echo.waitForRecord().value("pid").toInteger();
        QVERIFY(isRunning(pid));
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        QTRY_VERIFY(!isRunning(pid));
    }

    void endCompanionsEndsOnlyOwnPrograms()
    {
        // Two companions are started here, and then a third ArgEcho through QProcess: it is the
        // same program, but only the first two may be listed or ended.
        ArgEcho first(file("c1.json"));
        first.sleepMs(-1);
        const auto a = ProcessLauncher::startCompanion(ArgEcho::program(), {"one"});
        QCOMPARE(a.error, 0);
        QVERIFY(first.waitForRecord().contains("pid"));
        ArgEcho second(file("c2.json"));
        second.sleepMs(-1);
        const auto b = ProcessLauncher::startCompanion(ArgEcho::program(), {"two"});
        QCOMPARE(b.error, 0);
        QVERIFY(second.waitForRecord().contains("pid"));

        // The same program, started by someone else.
        ArgEcho third(file("c3.json"));
        third.sleepMs(-1);
        QProcess other;
        other.start(ArgEcho::program(), {"three"});
        QVERIFY(other.waitForStarted());
        QVERIFY(third.waitForRecord().contains("pid"));

        const auto running = ProcessLauncher::runningCompanions();
        QCOMPARE(running.size(), 2);
        // Companions are listed in the order they were started, each with the program's file name
        // and a valid start time.
        QCOMPARE(running.at(0).pid, a.pid);
        QCOMPARE(running.at(0).program, QString("zqx_argecho"));
        QVERIFY(running.at(0).startedAt.isValid());
        QCOMPARE(running.at(1).pid, b.pid);

        QCOMPARE(ProcessLauncher::endCompanions(), 2);
        QVERIFY(!isRunning(a.pid));
        QVERIFY(!isRunning(b.pid));
        // The QProcess child still runs after endCompanions, and a second call finds nothing left
        // to end.
        QCOMPARE(other.state(), QProcess::Running);
        QVERIFY(isRunning(other.processId()));
        QVERIFY(ProcessLauncher::runningCompanions().isEmpty());
        QCOMPARE(ProcessLauncher::endCompanions(), 0);

        other.kill();
        QVERIFY(other.waitForFinished());
    }

    void endCompanionsByNameIgnoresCase()
    {
        ArgEcho echo(file("named.json"));
        echo.sleepMs(-1);
        const auto started = ProcessLauncher::startCompanion(ArgEcho::program(), {});
        QVERIFY(echo.waitForRecord().contains("pid"));
        // A name that matches no companion ends nothing, while the file name written in another
        // case still matches.
        QCOMPARE(ProcessLauncher::runningCompanions("other_program").size(), 0);
        QCOMPARE(ProcessLauncher::endCompanions("other_program"), 0);
        QVERIFY(isRunning(started.pid));
        QCOMPARE(ProcessLauncher::runningCompanions("ZQX_ArgEcho").size(), 1);
        QCOMPARE(ProcessLauncher::endCompanions("ZQX_ArgEcho"), 1);
        QVERIFY(!isRunning(started.pid));
    }

    void companionThatIgnoresTermIsKilled()
    {
        ArgEcho echo(file("stubborn.json"));
        // The program ignores SIGTERM, so endCompanions must go on to kill it once its 100 ms
        // limit has passed; it still counts as one program ended.
        echo.sleepMs(-1).ignoreTerm();
        const auto started = ProcessLauncher::startCompanion(ArgEcho::program(), {});
        // Recorded only after it has set SIGTERM aside.
        QVERIFY(echo.waitForRecord().contains("pid"));
        QCOMPARE(ProcessLauncher::endCompanions({}, 100), 1);
        QVERIFY(!isRunning(started.pid));
    }

    void endedCompanionsAreNotListed()
    {
        ArgEcho echo(file("short.json"));
        // Without a sleep, ArgEcho ends by itself; once it is gone, it is neither listed nor
        // counted as ended.
        const auto started = ProcessLauncher::startCompanion(ArgEcho::program(), {});
        QCOMPARE(started.error, 0);
        QVERIFY(echo.waitForRecord().contains("pid"));
        QTRY_VERIFY(!isRunning(started.pid));
        QVERIFY(ProcessLauncher::runningCompanions().isEmpty());
        QCOMPARE(ProcessLauncher::endCompanions(), 0);
    }
};

ZQX_TEST_CLASS(TestProcessLauncher)
#include "tst_processlauncher.moc"
