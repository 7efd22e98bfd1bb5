#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Starting, finding and ending other programs, quoting their arguments,
// opening web addresses, handing e-mails on, and what the system says about
// the user, the uptime and the idle time.
//
// No routine here shows a message: failures come back as errno values or
// false, and callers decide what to show.
//
// Programs are named as on this system: "ZQXIMG", not "ZQXIMG.exe". Where a
// routine takes an executable's name to look for, a trailing ".exe" is ignored,
// so the names of the original system still find their programs.
namespace zqx {

// How a started program should show its window. A request only: on this
// platform the desktop decides, and most programs ignore it.
enum class ShowState { Hidden = 0, Normal = 1, Minimized = 2, Maximized = 3 };

// Whether a program of this user runs whose executable has that name, compared
// ignoring case with the file name and with the full path. Other users'
// programs do not count: in cloud mode they share this computer, and their
// carrier browser or word processor is not this user's.
bool processExists(const QString &exeName);

// Ends the programs of that file name (ignoring case) that this instance
// started; asks them first and kills them after a grace period. Programs
// started by anyone else, also of the same name, are left alone: in cloud
// mode they belong to other users on the same computer. True when at least
// one was ended.
bool CloseApplication(const QString &exeName);

// Starts a program with its arguments (each reaches the program as given, no
// shell involved) and returns at once; the program is remembered as one of
// this instance's companions (see CloseApplication). 0 and the process id, or
// an errno value: ENOENT when the program is missing, EACCES when it is not
// executable.
int Shell32(const QString &program, const QStringList &arguments, ShowState showState,
            qint64 *pid = nullptr);

// Starts a program like Shell32, without standard input and output, and waits
// until it ends while the event loop runs (timers and repaints go on: callers
// must expect re-entrant events). 0 when it ran, whatever its exit code (which
// lands in *exitCode), or the errno value why it could not start. When the
// application is asked to quit meanwhile, the wait ends at once and the
// application's own shut-down follows; the program runs on.
int WaitShell32(const QString &program, const QStringList &arguments, ShowState showState,
                int *exitCode = nullptr);

// One value made safe as an argument of a companion program: trimmed, control
// characters turned into blanks, double quotes turned in turn into the
// typographic left and right quotes (U+201C, U+201D), an empty value into one
// blank, and the whole enclosed in double quotes.
QString SafeParam(const QString &value);

// The values after SafeParam, joined by one blank each: the command line as
// one text, for what records or shows it (trace log lines, messages).
QString BuildParamString(const QStringList &values);

// The same values as an argument list for Shell32 and WaitShell32: each value
// made safe as by SafeParam, without the enclosing quotes. A program receives
// exactly what it would have read from the quoted command line, so the
// document manager and the forms program get their arguments this way.
QStringList BuildParamList(const QStringList &values);

// Opens a web address. With the browser setting "Chromium" (or blank) the
// carrier web browser ZQX_Chromium starts from the program folder with the
// address and seven empty arguments; otherwise the other-browser route opens
// it. False when starting the browser failed or the route failed or threw.
bool BrowseURL(const QString &url, const QString &browserSetting);

// The same with the browser setting from the setting source.
bool BrowseURL(const QString &url);

// The account screen's route for browsers other than the carrier browser.
// By default the desktop's browser opens the address. An empty route returns
// to the default.
using OtherBrowserRoute = std::function<bool(const QString &url)>;
void setOtherBrowserRoute(OtherBrowserRoute route);

// Where BrowseURL(url) reads the browser setting from; "Chromium" until the
// session's settings are wired in. An empty source returns to that.
void setBrowserSettingSource(std::function<QString()> source);

// Simple-MAPI error codes that SendMailMAPI passes on.
enum MapiResult {
    MAPI_NO_MAIL_SYSTEM = -1, // no desktop mail program, or none set up
    SUCCESS_SUCCESS = 0,
    MAPI_E_FAILURE = 2,
    MAPI_E_ATTACHMENT_NOT_FOUND = 11,
    MAPI_E_ATTACHMENT_OPEN_FAILURE = 12,
};

// Hands a new message to the desktop's mail client, where the user checks and
// sends it. Subject, body, attachment and recipient are passed when given.
// The recipient's name and the sender are not passed on: the desktop's mail
// hand-off has no place for them, and the mail client sends from its own
// account. Returns SUCCESS_SUCCESS, MAPI_NO_MAIL_SYSTEM when there is no mail
// program, or a MAPI error code for what the mail program reported.
int SendMailMAPI(const QString &subject, const QString &body, const QString &attachmentPath,
                 const QString &recipientAddress, const QString &recipientName,
                 const QString &senderAddress, const QString &senderName);

// Hands a message to the outside e-mail program ZQX_eMail: the body goes to
// "Body.Txt" in the per-user data folder (overwritten each time), and the
// program starts from the program folder with three arguments: recipient,
// subject and attachment (an empty subject or attachment as one blank).
// 0, or an errno value when the body could not be written or the program not
// started.
int SendZQX_eMail(const QString &recipient, const QString &subject, const QString &attachment,
                  const QString &body);

// Whether a development environment runs this program: never, here.
bool RunningInTheIDE();

// Whether the system is Windows Server 2012 (R2): never, on this platform.
bool IsWindowsServer2012();
bool IsWindowsServer2012R2();

// Time since the computer started, as "1 day 2 hours 1 minute": days and hours
// only when above 0, minutes always ("0 minutes"). Returns the whole days;
// "unknown" and 0 when the time cannot be read.
int WindowsUpTime(QString &text);
// The same for a given number of milliseconds.
int WindowsUpTime(qint64 milliseconds, QString &text);

// Whole seconds since the user's last input to this application (see
// platform::InputIdleTracker); 0 when the tracker is not installed.
int GetIdleTimeInSeconds();

// The login name of this process's user. Throws std::system_error when the
// user has no account entry.
void WUserName(QString &name);

// The login name of a process's owner, and as domain the computer's host
// name. False when the process does not exist or its owner has no account.
bool GetUserAndDomainFromPID(qint64 pid, QString &user, QString &domain);

} // namespace zqx
