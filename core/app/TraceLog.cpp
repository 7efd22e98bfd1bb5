/*
 * Keeps one trace state for the run: InitTrace decides once whether tracing is on and where the
 * log lives. Every WriteLog reads that state and either appends a line or does nothing.
 */
#include "TraceLog.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace zqx {

namespace {

struct TraceState
{
    bool on = false;
    QString logPath;
};

TraceState &state()
{
    static TraceState s;
    return s;
}

} // namespace

QString TraceSwitchFilePath()
{
    return paths::userDataDir() + QStringLiteral("ZQX_Debug.txt");
}

QString TraceLogFilePath()
{
    return paths::userDataDir() + QStringLiteral("ZQX_Main_App.log");
}

void InitTrace(const QString &programName, const TraceNotifier &notifier)
{
    TraceState &s = state();
    // Off first, so a second InitTrace without the switch file turns the trace off.
    s.on = false;
    QString switchPath;
    try {
        switchPath = TraceSwitchFilePath();
        s.logPath = TraceLogFilePath();
        // A folder entry with the switch file's name that is not a regular file does not count.
        s.on = QFileInfo(switchPath).isFile();
    } catch (...) {
        s.on = false;
    }
    if (!s.on)
        return;

    if (notifier) {
        try {
            notifier(QStringLiteral("Diagnostic Logging On"),
                     QStringLiteral("To turn off Diagnostic Logging, Delete this file:") + QStringLiteral("\n\n")
                         + switchPath);
        } catch (...) {
            // A notice that cannot be shown does not stop the trace.
        }
    }
    // The old log is removed before the banner, so each traced run starts a fresh file.
    QFile::remove(s.logPath);
    WriteLog(QStringLiteral("=============== ") + programName + QStringLiteral(" ==============="));
    WriteLog(QStringLiteral("Logging started"));
}

void WriteLog(const QString &message)
{
    try {
        const TraceState &s = state();
        if (!s.on)
            return;
        // Opened per line in append mode; a file that will not open costs only this line.
        QFile file(s.logPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QString line = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"))
            + QStringLiteral(" - ") + message + QLatin1Char('\n');
        file.write(line.toUtf8());
    } catch (...) {
        // The trace must never disturb the program it watches.
    }
}

} // namespace zqx
