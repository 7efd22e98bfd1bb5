#pragma once
#include <QString>

#include <functional>

// The trace log: a diagnostic text file for the help desk, written only when
// the switch file "ZQX_Debug.txt" exists in the per-user data folder
// (zqx::paths::userDataDir()) at program start. The log is
// "ZQX_Main_App.log" in the same folder; each line reads
// "mm/dd/yyyy hh:nn:ss.zzz - message" in local time.
namespace zqx {

// Shows the "trace is on" notice: caption and text. The program supplies it
// (a top-most warning box); the core itself shows nothing.
using TraceNotifier = std::function<void(const QString &caption, const QString &text)>;

// Runs once at program start, before any window exists, and fixes the trace
// state for the whole run: the trace is on exactly when the switch file exists
// now (any failure while checking leaves it off). When it is on, the notifier
// (if any) is told where the switch file is, the previous log is deleted and
// the log begins with the banner "=============== <programName> ==============="
// and "Logging started". The main program passes "ZQX3.EXE".
void InitTrace(const QString &programName, const TraceNotifier &notifier = {});

// Appends one line while the trace is on; otherwise does nothing. The file is
// opened and closed for every line so others can read it meanwhile. Never
// raises: a line that cannot be written is lost.
void WriteLog(const QString &message);

// The switch file and the log of the current per-user data folder.
QString TraceSwitchFilePath();
QString TraceLogFilePath();

} // namespace zqx
