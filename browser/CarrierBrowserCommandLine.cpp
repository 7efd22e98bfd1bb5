/*
 * Turns the carrier browser's start into plain values and back. ReadArguments and LaunchArguments
 * are the two ends of one eight-position list, and PasswordLine and ReadPasswordLine are the two
 * ends of the standard-input line that carries the password instead. The rest decides what the
 * window shows and where: the first page, a typed address reduced to an http or https one, and the
 * saved placement fitted to the screen.
 */
#include "browser/CarrierBrowserCommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zqx::browser {

CarrierBrowserRequest ReadArguments(const QStringList &arguments)
{
    // Positions count from 1. A position past the list's end gives an empty string, so three
    // arguments leave positions 4 to 8 empty, and a ninth is never asked for.
    auto at = [&arguments](int position) {
        return position <= arguments.size() ? arguments.at(position - 1).trimmed() : QString();
    };
    CarrierBrowserRequest r;
    r.url = at(1);
    r.entityName = at(2);
    r.lastName = at(3);
    r.firstName = at(4);
    r.policyNumber = at(5);
    r.agencyAccountNumber = at(6);
    r.carrierLoginId = at(7);
    r.carrierPassword = at(8);
    return r;
}

QStringList LaunchArguments(const CarrierBrowserRequest &r)
{
    // The eighth slot is an empty string, so the list keeps all eight positions while the password
    // stays off it.
    return {r.url, r.entityName, r.lastName, r.firstName, r.policyNumber, r.agencyAccountNumber, r.carrierLoginId,
            QString()};
}

QByteArray PasswordLine(const QString &password)
{
    QByteArray line = password.toUtf8();
    // One line: a line break inside would end it early.
    line.replace('\n', ' ').replace('\r', ' ');
    return line + '\n';
}

QString ReadPasswordLine(QIODevice &input)
{
    // Reading stops at the first line end, so anything written after the password line stays
    // unread. The loop strips a CR LF pair as well as a lone LF.
    QByteArray line = input.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

DefaultPage DefaultPageFor(const QString &programDir, const QString &makerSite)
{
    const QString local = QDir(programDir).filePath(QStringLiteral("bMissingURL.html"));
    if (QFileInfo::exists(local))
        return {QUrl::fromLocalFile(local).toString(), true};
    return {makerSite.trimmed(), false};
}

QString WebAddressFor(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return {};
    return url.toString();
}

QRect ClampPlacement(const QRect &stored, const QRect &workArea, const QSize &screenSize)
{
    int left = stored.x();
    int top = stored.y();
    const int width = stored.width();
    const int height = stored.height();
    // Left and top first move onto the work area, then back from its right and bottom edges by the
    // stored size. With a work area of 0,30 1920x1050, a stored 1500,100 1000x700 moves to left
    // 920, which is 1920 - 1000.
    left = qMax(left, workArea.left());
    top = qMax(top, workArea.top());
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    if (left + width > right)
        left = right - width;
    if (top + height > bottom)
        top = bottom - height;
    const int w = qMax(width, MinimumWidth);
    const int h = qMax(height, MinimumHeight);
    if (left > screenSize.width() || left < 0)
        left = 20;
    if (top > screenSize.height() || top < 0)
        top = 20;
    return {left, top, w, h};
}

QString BottomHelpText()
{
    return QStringLiteral("The carrier's web address & login credentials are shown here.If they are missing they "
                          "should be added to the carrier's data in the Carrier List.To enter that information, click "
                          "Admin \u00bb Carrier List.");
}

QString TopHelpText()
{
    return QStringLiteral(
        "This is the embedded browser for your carriers' web sites.\r\r"
        "To get the most from it:\r"
        "   1. Add the carrier's web address, login ID and password to the Carrier List (Admin \u00bb Carrier List).\r"
        "   2. Add the carrier's client ID to the \"Agency ID\" field of the account screen.\r"
        "   3. Double-click the policy number on a policy screen to open the carrier's site here.\r"
        "   4. Drag the data shown at the bottom of this window into the carrier's fields, or copy it with its "
        "clipboard button.");
}

} // namespace zqx::browser
