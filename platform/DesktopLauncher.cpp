#include "DesktopLauncher.h"

#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace zqx::platform {

namespace {
QString programFromEnvironment(const char *variable, const char *fallback)
{
    const QString program = qEnvironmentVariable(variable);
    return program.isEmpty() ? QString::fromLatin1(fallback) : program;
}
} // namespace

QString DesktopLauncher::openProgram()
{
    return programFromEnvironment("ZQX_XDG_OPEN", "xdg-open");
}

QString DesktopLauncher::mailProgram()
{
    return programFromEnvironment("ZQX_XDG_EMAIL", "xdg-email");
}

int DesktopLauncher::openUrl(const QString &url)
{
    if (url.isEmpty() || url.startsWith(QLatin1Char('-')))
        return EINVAL;
    return ProcessLauncher::startDetached(openProgram(), {url}).error;
}

QString DesktopLauncher::webAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char('-')))
        return QString();
    // A scheme is letters, digits, '+', '-' and '.' before the first ':';
    // "host:port" reads as one, so only "scheme://" or a known scheme counts.
    const int colon = text.indexOf(QLatin1Char(':'));
    const bool hasScheme = colon > 0 && (text.mid(colon, 3) == QLatin1String("://")
                                         || !text.left(colon).contains(QLatin1Char('.')));
    const QUrl url(hasScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QString();
    return hasScheme ? text : url.toString();
}

int DesktopLauncher::openWebAddress(const QString &address)
{
    const QString url = webAddress(address);
    return url.isEmpty() ? EPERM : openUrl(url);
}

int DesktopLauncher::openFile(const QString &path)
{
    if (path.isEmpty())
        return EINVAL;
    // An absolute path never starts with '-', so it cannot read as an option.
    return ProcessLauncher::startDetached(openProgram(), {QFileInfo(path).absoluteFilePath()}).error;
}

QStringList DesktopLauncher::mailArguments(const MailMessage &message)
{
    // Everything after --utf8 is taken as UTF-8, whatever the locale says.
    QStringList args{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    if (!message.attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(message.attachment).absoluteFilePath();
    if (!message.recipientAddress.isEmpty()) {
        // A lone address that begins with '-' would read as an option.
        if (message.recipientAddress.startsWith(QLatin1Char('-')))
            args << QStringLiteral("--to");
        args << message.recipientAddress;
    }
    return args;
}

WaitResult DesktopLauncher::composeMail(const MailMessage &message, int timeLimitMs)
{
    return ProcessLauncher::startAndWait(mailProgram(), mailArguments(message), {}, timeLimitMs);
}

} // namespace zqx::platform
