/*
 * Wraps the starting, finding and ending of programs, argument quoting, browser and mail hand-off,
 * and system queries. Two function-local statics hold the replaceable other-browser route and the
 * browser-setting source; the setters overwrite them and BrowseURL reads them on each call.
 * SafeParam and BuildParamList both go through safeValue, so a quoted command line and an argument
 * list carry the same text. Process work goes through platform::ProcessLauncher and ProcessTable,
 * and failures come back as errno values, MAPI codes or false.
 */
#include "ProcessHelpers.h"

#include "core/app/AppPaths.h"
#include "platform/DesktopLauncher.h"
#include "platform/InputIdleTracker.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProcessTable.h"

#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace zqx {

using platform::ProcessLauncher;
using platform::ProcessTable;

namespace {

const QString kChromium = QStringLiteral("Chromium");

// Case-insensitive: "ZQXIMG.EXE" and "ZQXIMG.exe" both give "ZQXIMG".
QString withoutExe(const QString &name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.chopped(4);
    return name;
}

OtherBrowserRoute &otherBrowserRoute()
{
    // A function-local static is built on first use, so the route exists before any setter or
    // BrowseURL touches it, whatever order globals are initialized in.
    static OtherBrowserRoute route;
    return route;
}

std::function<QString()> &browserSettingSource()
{
    static std::function<QString()> source;
    return source;
}

bool openInDesktopBrowser(const QString &url)
{
    return platform::DesktopLauncher::openUrl(url) == 0;
}

// The value as SafeParam makes it, without the enclosing quotes.
QString safeValue(const QString &value)
{
    // Trimmed as the original trimmed: every character up to the blank counts,
    // not only what Unicode calls white space.
    qsizetype first = 0;
    qsizetype last = value.size();
    // Every code unit at or below 0x20 is trimmed, so leading or trailing control characters
    // vanish here; only inner ones become blanks below.
    while (first < last && value.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && value.at(last - 1).unicode() <= 0x20)
        --last;
    QString result = value.mid(first, last - first);

    bool left = true;
    for (QChar &c : result) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char(' ');
        } else if (c == QLatin1Char('"')) {
            // Alternates, starting with the left quote: two quotes around b become U+201C b
            // U+201D, and a third quote would be U+201C again.
            c = left ? QChar(0x201C) : QChar(0x201D);
            left = !left;
        }
    }
    // This also catches a value made only of blanks or control characters, which the trim above
    // has emptied.
    if (result.isEmpty())
        result = QStringLiteral(" ");
    return result;
}

int mapiResultOf(const platform::WaitResult &result)
{
    // The checks run in order: a start failure, a client still running (taken as success), a
    // crash, then the exit code.
    if (result.error != 0)
        return MAPI_NO_MAIL_SYSTEM;
    if (result.stillRunning)
        return SUCCESS_SUCCESS; // the mail client has the message
    if (result.crashed)
        return MAPI_E_FAILURE;
    // xdg-email's exit codes.
    switch (result.exitCode) {
    case 0:
        return SUCCESS_SUCCESS;
    case 2: // the attachment does not exist
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    case 3: // no mail client found
        return MAPI_NO_MAIL_SYSTEM;
    case 5: // the attachment cannot be read
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    default: // 1 syntax, 4 the mail client failed
        return MAPI_E_FAILURE;
    }
}

QString unitText(qint64 n, const char *singular, const char *plural)
{
    // Example: 1 gives "1 day", 3 gives "3 days", and 0 gives "0 minutes".
    return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(singular))
                  : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(plural));
}

} // namespace

bool processExists(const QString &exeName)
{
    const QString bare = withoutExe(exeName);
    if (bare.isEmpty())
        return false;
    // Compared with the effective user id, so programs of other users never match.
    const uint me = ::geteuid();
    for (const platform::ProcessInfo &process : ProcessTable::list()) {
        if (process.uid != me)
            continue;
        // Both the name as given and the name without ".exe" are tried, each against the file name
        // and the full image path.
        for (const QString &name : {exeName, bare})
            if (process.fileName.compare(name, Qt::CaseInsensitive) == 0
                || process.imagePath.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

bool CloseApplication(const QString &exeName)
{
    const QString bare = withoutExe(exeName);
    if (bare.isEmpty())
        return false;
    // endCompanions receives the bare name and returns how many programs it ended; any count above
    // zero is success.
    return ProcessLauncher::endCompanions(bare) > 0;
}

int Shell32(const QString &program, const QStringList &arguments, ShowState showState, qint64 *pid)
{
    const platform::StartResult result = ProcessLauncher::startCompanion(program, arguments);
    if (pid)
        *pid = result.error == 0 ? result.pid : 0;
    return result.error;
}

int WaitShell32(const QString &program, const QStringList &arguments, ShowState showState, int *exitCode)
{
    const platform::WaitResult result = ProcessLauncher::startAndWait(program, arguments);
    if (exitCode)
        *exitCode = result.exitCode;
    return result.error;
}

QString SafeParam(const QString &value)
{
    return QLatin1Char('"') + safeValue(value) + QLatin1Char('"');
}

QString BuildParamString(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &value : values)
        quoted << SafeParam(value);
    return quoted.join(QLatin1Char(' '));
}

QStringList BuildParamList(const QStringList &values)
{
    QStringList result;
    result.reserve(values.size());
    for (const QString &value : values)
        result << safeValue(value);
    return result;
}

bool BrowseURL(const QString &url, const QString &browserSetting)
{
    // Only a blank setting or exactly "Chromium", with case and surrounding blanks as given, takes
    // the carrier browser. Any other text goes to the route, or to the desktop browser when no
    // route is set.
    if (!browserSetting.trimmed().isEmpty() && browserSetting != kChromium) {
        const OtherBrowserRoute &route = otherBrowserRoute();
        // Exceptions from the caller-supplied route become false, so none leaves BrowseURL.
        try {
            return route ? route(url) : openInDesktopBrowser(url);
        } catch (...) {
            return false;
        }
    }
    // The address goes unchanged; the seven positions after it stay empty.
    QStringList arguments{url};
    // Seven empty strings follow the address, giving the carrier browser eight arguments.
    for (int i = 0; i < 7; ++i)
        arguments << QString();
    const QString dir = paths::programDir();
    return ProcessLauncher::startCompanion(dir + QStringLiteral("ZQX_Chromium"), arguments, dir).error == 0;
}

bool BrowseURL(const QString &url)
{
    const auto &source = browserSettingSource();
    // With no source installed the setting is "Chromium", so the carrier browser opens.
    return BrowseURL(url, source ? source() : kChromium);
}

void setOtherBrowserRoute(OtherBrowserRoute route)
{
    otherBrowserRoute() = std::move(route);
}

void setBrowserSettingSource(std::function<QString()> source)
{
    browserSettingSource() = std::move(source);
}

int SendMailMAPI(const QString &subject, const QString &body, const QString &attachmentPath,
                 const QString &recipientAddress, const QString &recipientName,
                 const QString &senderAddress, const QString &senderName)
{
    platform::MailMessage message;
    message.subject = subject;
    message.body = body;
    message.attachment = attachmentPath;
    message.recipientAddress = recipientAddress;
    return mapiResultOf(platform::DesktopLauncher::composeMail(message));
}

int SendZQX_eMail(const QString &recipient, const QString &subject, const QString &attachment,
                  const QString &body)
{
    QString text = body;
    // CRLF is replaced before a lone CR; otherwise each CRLF would become two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A non-empty body always ends with exactly one added line break when it lacks one; an empty
    // body stays empty.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Saved whole or not at all: the e-mail program never reads half a body.
    QSaveFile file(paths::userDataDir() + QStringLiteral("Body.Txt"));
    // QSaveFile writes to a temporary file, and commit replaces Body.Txt only when every step
    // succeeded; any failure returns EIO.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return EIO;

    const QString blank = QStringLiteral(" ");
    return ProcessLauncher::startCompanion(paths::programDir() + QStringLiteral("ZQX_eMail"),
                                           {recipient, subject.isEmpty() ? blank : subject,
                                            attachment.isEmpty() ? blank : attachment})
        .error;
}

bool RunningInTheIDE()
{
    return false;
}

bool IsWindowsServer2012()
{
    return false;
}

bool IsWindowsServer2012R2()
{
    return false;
}

int WindowsUpTime(QString &text)
{
    QFile file(QStringLiteral("/proc/uptime"));
    bool ok = false;
    double seconds = 0;
    if (file.open(QIODevice::ReadOnly))
        seconds = file.readAll().split(' ').value(0).trimmed().toDouble(&ok);
    if (!ok) {
        text = QStringLiteral("unknown");
        return 0;
    }
    return WindowsUpTime(static_cast<qint64>(seconds * 1000), text);
}

int WindowsUpTime(qint64 milliseconds, QString &text)
{
    if (milliseconds < 0) {
        text = QStringLiteral("unknown");
        return 0;
    }
    // Example: 93,720,000 ms gives 1 day with 7,320,000 ms left, then 2 hours with 120,000 ms
    // left, then 2 minutes. The text is "1 day 2 hours 2 minutes" and the return is 1; leftover
    // seconds are dropped.
    const qint64 days = milliseconds / 86400000;
    const qint64 hours = milliseconds % 86400000 / 3600000;
    const qint64 minutes = milliseconds % 86400000 % 3600000 / 60000;
    QStringList parts;
    if (days > 0)
        parts << unitText(days, "day", "days");
    if (hours > 0)
        parts << unitText(hours, "hour", "hours");
    parts << unitText(minutes, "minute", "minutes");
    text = parts.join(QLatin1Char(' '));
    return static_cast<int>(days);
}

int GetIdleTimeInSeconds()
{
    return platform::InputIdleTracker::secondsSinceLastInput();
}

void WUserName(QString &name)
{
    const QString found = ProcessTable::userName(::geteuid());
    // Throws rather than returning an empty name, so callers never receive a blank login.
    if (found.isEmpty())
        throw std::system_error(ENOENT, std::generic_category(), "no account entry for this process's user");
    name = found;
}

bool GetUserAndDomainFromPID(qint64 pid, QString &user, QString &domain)
{
    const std::optional<uint> uid = ProcessTable::ownerUid(pid);
    if (!uid)
        return false;
    const QString name = ProcessTable::userName(*uid);
    if (name.isEmpty())
        return false;
    user = name;
    // The domain is always the host name, whoever the owner is.
    domain = QSysInfo::machineHostName();
    return true;
}

} // namespace zqx
