#include "ProcessLauncher.h"

#include "ProcessTable.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace zqx::platform {

namespace {

// QProcess only says that a start failed, not why; the common reasons are
// found out beforehand so callers get the error they can act on.
int checkStartable(const QString &program, const QString &workingDir)
{
    QString path = program;
    if (!program.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return ENOENT;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || ::access(QFile::encodeName(path).constData(), X_OK) != 0)
        return EACCES;
    if (!workingDir.isEmpty() && !QFileInfo(workingDir).isDir())
        return ENOENT;
    return 0;
}

struct Tracked
{
    Companion companion;
    quint64 startTime = 0; // with the pid, names the one process we started
};

struct Tracker
{
    QMutex mutex;
    QList<Tracked> started;
};

Tracker &tracker()
{
    static Tracker instance;
    return instance;
}

bool stillOurs(const Tracked &entry)
{
    const std::optional<quint64> start = ProcessTable::startTime(entry.companion.pid);
    return start && *start == entry.startTime;
}

bool sameProgram(const QString &fileName, const QString &programName)
{
    return programName.isEmpty() || fileName.compare(programName, Qt::CaseInsensitive) == 0;
}

// Drops the entries of processes that ended and returns those still running.
QList<Tracked> liveEntries(const QString &programName)
{
    Tracker &t = tracker();
    QMutexLocker lock(&t.mutex);
    t.started.removeIf([](const Tracked &entry) { return !stillOurs(entry); });
    QList<Tracked> result;
    for (const Tracked &entry : std::as_const(t.started))
        if (sameProgram(entry.companion.program, programName))
            result.append(entry);
    return result;
}

// Sends a signal to the tracked process only. Through a pidfd the check and
// the signal concern the same process even if it ends in between and its pid
// is handed out again; where pidfds are missing, the check comes right before
// the signal.
void signalIfStillOurs(const Tracked &entry, int signal)
{
    const auto pid = static_cast<pid_t>(entry.companion.pid);
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        if (stillOurs(entry))
            ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
        ::close(pidfd);
        return;
    }
    if (errno == ESRCH)
        return; // the process is gone
    // Kernels without pidfds, or sandboxes that refuse the call.
#endif
    if (stillOurs(entry))
        ::kill(pid, signal);
}

void waitUntilEnded(const QList<Tracked> &entries, int ms)
{
    const QDeadlineTimer deadline(ms);
    auto anyRunning = [&] {
        return std::any_of(entries.begin(), entries.end(), stillOurs);
    };
    while (anyRunning() && !deadline.hasExpired())
        QThread::msleep(20);
}

} // namespace

StartResult ProcessLauncher::startDetached(const QString &program, const QStringList &arguments,
                                           const QString &workingDir)
{
    StartResult result;
    result.error = checkStartable(program, workingDir);
    if (result.error != 0)
        return result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached(&result.pid))
        result.error = ENOEXEC;
    return result;
}

StartResult ProcessLauncher::startCompanion(const QString &program, const QStringList &arguments,
                                            const QString &workingDir)
{
    const StartResult result = startDetached(program, arguments, workingDir);
    if (result.error != 0)
        return result;
    // A program that already ended has nothing left to end.
    if (const std::optional<quint64> start = ProcessTable::startTime(result.pid)) {
        Tracked entry;
        entry.companion.pid = result.pid;
        entry.companion.program = QFileInfo(program).fileName();
        entry.companion.startedAt = QDateTime::currentDateTime();
        entry.startTime = *start;
        Tracker &t = tracker();
        QMutexLocker lock(&t.mutex);
        t.started.append(entry);
    }
    return result;
}

WaitResult ProcessLauncher::startAndWait(const QString &program, const QStringList &arguments,
                                         const QString &workingDir, int timeLimitMs)
{
    WaitResult result;
    result.error = checkStartable(program, workingDir);
    if (result.error != 0)
        return result;

    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(workingDir);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);

    process->start();
    if (!process->waitForStarted(-1)) {
        result.error = ENOEXEC;
        return result;
    }
    if (timeLimitMs >= 0)
        limit.start(timeLimitMs);
    // exec() returns at once when the application is already quitting.
    if (process->state() != QProcess::NotRunning)
        loop.exec();

    if (process->state() != QProcess::NotRunning) {
        // Giving up the wait must not end the program: the QProcess would
        // kill it when destroyed, so it lives on until the program ends.
        result.stillRunning = true;
        QProcess *running = process.release();
        QObject::disconnect(running, nullptr, &loop, nullptr);
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return result;
    }
    result.crashed = process->exitStatus() == QProcess::CrashExit;
    result.exitCode = process->exitCode();
    return result;
}

QList<Companion> ProcessLauncher::runningCompanions(const QString &programName)
{
    QList<Companion> result;
    for (const Tracked &entry : liveEntries(programName))
        result.append(entry.companion);
    return result;
}

int ProcessLauncher::endCompanions(const QString &programName, int graceMs)
{
    const QList<Tracked> targets = liveEntries(programName);
    for (const Tracked &entry : targets)
        signalIfStillOurs(entry, SIGTERM);
    waitUntilEnded(targets, graceMs);
    for (const Tracked &entry : targets)
        signalIfStillOurs(entry, SIGKILL);
    // A killed process is gone within moments; callers count on that.
    waitUntilEnded(targets, 1000);
    liveEntries({});
    return static_cast<int>(targets.size());
}

} // namespace zqx::platform
