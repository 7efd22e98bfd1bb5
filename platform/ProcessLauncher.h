#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zqx::platform {

// Starts other programs with an argument list: each argument reaches the
// program exactly as given (blanks, quotes and all), since no shell ever
// parses a command line built from text.
//
// Errors are errno values: ENOENT when the program (or the working folder) does
// not exist, EACCES when it is not executable, ENOEXEC when the system could
// not run it for another reason.

struct StartResult
{
    int error = 0;  // 0 when started
    qint64 pid = 0; // the started process, when started
};

struct WaitResult
{
    int error = 0;          // 0 when the program was started
    int exitCode = 0;       // the program's exit code, when it ended normally
    bool crashed = false;   // it ended on a signal
    bool stillRunning = false; // the wait was given up (time limit, or the
                               // application quit); the program runs on
};

// A program this instance started and may end again.
struct Companion
{
    qint64 pid = 0;
    QString program; // file name of the started executable
    QDateTime startedAt;
};

class ProcessLauncher
{
public:
    // Starts the program and returns at once; the program is not tracked.
    static StartResult startDetached(const QString &program, const QStringList &arguments,
                                     const QString &workingDir = {});

    // Starts the program as one of this instance's companions: it is
    // remembered, so that runningCompanions() names it and endCompanions()
    // can end it. Only programs started this way are ever ended.
    static StartResult startCompanion(const QString &program, const QStringList &arguments,
                                      const QString &workingDir = {});

    // Starts the program with no standard input or output and runs the event
    // loop until it ends, so timers and repaints go on (callers must expect
    // re-entrant events). A time limit below 0 waits without limit. When the
    // limit passes, or the application is asked to quit meanwhile, the wait
    // is given up and the program keeps running; the application's own
    // event loop then ends as asked.
    static WaitResult startAndWait(const QString &program, const QStringList &arguments,
                                   const QString &workingDir = {}, int timeLimitMs = -1);

    // The companions started by this instance that still run; with a program
    // name, only those whose file name equals it (ignoring case).
    static QList<Companion> runningCompanions(const QString &programName = {});

    // Asks the companions that still run to end (SIGTERM) and kills those that
    // have not ended after the grace period (SIGKILL). With a program name,
    // only those whose file name equals it (ignoring case). A process that
    // ended and whose pid the system gave to another process is never touched.
    // Returns how many were running and were ended.
    static int endCompanions(const QString &programName = {}, int graceMs = 3000);
};

} // namespace zqx::platform
