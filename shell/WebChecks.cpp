/*
 * Answers two questions from the maker's web site with blocking GETs: is a newer release
 * published, and does the blog show an article not yet announced on this workstation. MakerSiteUrl
 * builds addresses from the configured site. FetchURLText does every request for both checks,
 * running a local event loop until the reply finishes or a guard timer ends it. The update path
 * reads a JSON "version" member and compares four-part versions as numbers. The blog path cuts the
 * first article card out of the page HTML by plain string search and keeps the last announced
 * article and a daily check date in the user registry.
 */
#include "shell/WebChecks.h"

#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "shell/MakerContact.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace zqx::shell {

namespace {
// Registry section that every read and write of blog state uses: the remembered article and the
// daily "Last Checked" date.
const QString BlogSection = QStringLiteral("Blog Info");
} // namespace

QUrl MakerSiteUrl(const QString &path)
{
    // An empty web-site setting yields an empty, invalid QUrl, which FetchURLText turns into its
    // "No web address" error.
    QString base = ReadMakerContact().webSite;
    if (base.isEmpty())
        return {};
    if (!base.contains(QLatin1String("://")))
        base.prepend(QStringLiteral("https://"));
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString relative = path;
    // Leading slashes are stripped so the path stays relative; an absolute path would make
    // resolved() drop any folder part of the base.
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return QUrl(base).resolved(QUrl(relative));
}

FetchResult FetchURLText(const QUrl &url, int timeoutMs)
{
    FetchResult result;
    if (!url.isValid() || url.isEmpty()) {
        result.error = QStringLiteral("No web address is configured.");
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("ZQX-App/1.0"));
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt aborts a transfer that stalls for timeoutMs. The guard timer, 500 ms later, is a backstop
    // that aborts the reply and leaves the loop if the request is still unfinished.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, [reply, &loop] {
        reply->abort();
        loop.quit();
    });
    guard.start(timeoutMs + 500);
    // A reply that is already finished would never signal again, so the loop is skipped for it.
    // User input events are not processed during the wait; other events such as painting are.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Makes sure an unfinished reply is aborted, so error() is set and the result is a failure
    // rather than a partial body.
    if (!reply->isFinished())
        reply->abort();
    // Qt reports HTTP error statuses such as 404 as reply errors, so only a successful status
    // reaches the body branch.
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else {
        result.ok = true;
        // Each byte becomes one character as Latin-1, so a later toLatin1 gets back the exact
        // bytes. A UTF-8 page shows several characters for each non-ASCII letter.
        result.body = QString::fromLatin1(reply->readAll());
    }
    // The reply is deleted here, before the stack-owned manager leaves scope at return.
    delete reply;
    return result;
}

// ---- update check

std::array<QString, 4> ParseVersion(const QString &text)
{
    // Default for malformed text: the first part is "0" and the rest are empty. In
    // IsWebVersionNewer, toLongLong fails on the empty parts.
    std::array<QString, 4> parts{QStringLiteral("0"), QString(), QString(), QString()};
    // Exactly three dots are required, so split always yields four pieces and at(i) stays in
    // range. "1.2.3" and "1.2.3.4.5" both take the default.
    if (text.count(QLatin1Char('.')) != 3)
        return parts;
    const QStringList pieces = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        QString p = pieces.at(i);
        if (i == 3)
            p = p.left(99);
        p = p.trimmed();
        // Each piece is trimmed and a blank one becomes "0": " 1. 2..4" gives "1", "2", "0", "4".
        parts[i] = p.isEmpty() ? QStringLiteral("0") : p;
    }
    return parts;
}

bool IsWebVersionNewer(const QString &web, const QString &running)
{
    const auto w = ParseVersion(web);
    const auto r = ParseVersion(running);
    for (int i = 0; i < 4; ++i) {
        bool okW = false;
        bool okR = false;
        const qlonglong a = w[i].toLongLong(&okW);
        const qlonglong b = r[i].toLongLong(&okR);
        // A part that is not a whole number ends the comparison as not newer, whatever the later
        // parts hold.
        if (!okW || !okR)
            return false;
        if (a != b)
            return a > b;
    }
    return false;
}

VersionCheck GetNewestZQXVersion(const QUrl &url, int timeoutMs)
{
    VersionCheck check;
    const FetchResult reply = FetchURLText(url, timeoutMs);
    if (!reply.ok) {
        check.errorText = reply.error;
        return check;
    }
    // fetched is set once a body has arrived, even if it then proves not to be JSON; the caller
    // then sees fetched with an empty version.
    check.fetched = true;
    QJsonParseError error;
    // toLatin1 undoes FetchURLText's fromLatin1, so the parser gets the original bytes.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body.toLatin1(), &error);
    if (error.error != QJsonParseError::NoError) {
        WriteLog(QStringLiteral("Error parsing JSON newest Version information."));
        return check;
    }
    if (!doc.isObject())
        return check;
    const QJsonValue version = doc.object().value(QStringLiteral("version"));
    // A missing member passes this test and toString gives an empty version. A member of any other
    // non-string type is logged and also leaves the version empty.
    if (!version.isString() && !version.isUndefined()) {
        WriteLog(QStringLiteral("Error extracting values from JSON object. "));
        return check;
    }
    check.version = version.toString();
    WriteLog(QStringLiteral("Newest ZQX Version acquired: ") + check.version);
    return check;
}

DownloadVersionMessage CurrentDownloadVersionMessage(const QString &running, const QString &web)
{
    if (web.trimmed().isEmpty()) {
        // A failed fetch is not "up to date": say that nothing could be checked.
        return {QStringLiteral("This release:  ") + running + QStringLiteral("\r")
                    + QStringLiteral("The web site could not be reached, so ZQX could not check for updates."),
                QStringLiteral("Not checked"), QStringLiteral("Could not check for updates")};
    }
    // Each return lists text, caption suffix and title in the struct's order, with lines separated
    // by a bare \r.
    if (IsWebVersionNewer(web, running))
        return {QStringLiteral("This release:  ") + running + QStringLiteral("\r") + QStringLiteral("New release: ")
                    + web + QStringLiteral("\r\r") + QStringLiteral("Make sure to upgrade ")
                    + QStringLiteral("all the computers in your office."),
                QStringLiteral("Free Upgrade Available"), QStringLiteral("New update available!")};
    // Reached for an equal or older web version, and also when the versions cannot be compared as
    // numbers.
    return {QStringLiteral("This release:  ") + running + QStringLiteral("\r") + QStringLiteral("Web release: ") + web,
            QStringLiteral("Up to date"), QStringLiteral("Nothing newer available!")};
}

// ---- blog

QString CollapseWhitespace(const QString &text)
{
    // Built once. Any run of spaces, tabs, CR or LF becomes one space and the ends are trimmed: "
    // Big\r\n  news " gives "Big news".
    static const QRegularExpression runs(QStringLiteral("[ \\t\\r\\n]+"));
    return QString(text).replace(runs, QStringLiteral(" ")).trimmed();
}

QString ExtractBetween(const QString &text, const QString &startMark, const QString &endMark, int from)
{
    // The end mark is searched only after the start mark, and either mark missing gives an empty
    // string. ("<b>x</b>", "<b>", "</b>") gives "x".
    const int s = text.indexOf(startMark, from);
    if (s < 0)
        return {};
    const int begin = s + startMark.size();
    const int e = text.indexOf(endMark, begin);
    if (e < 0)
        return {};
    return text.mid(begin, e - begin);
}

QString GetFirstArticleCardBlock(const QString &html)
{
    const QString mark = QStringLiteral("article-card");
    const int first = html.indexOf(mark);
    if (first < 0)
        return {};
    // Searching from first + 1 skips the match just found. The block runs up to the next card, or
    // to the end of the page when there is only one card.
    const int second = html.indexOf(mark, first + 1);
    return second < 0 ? html.mid(first) : html.mid(first, second - first);
}

bool ParseFirstArticleCard(const QString &html, BlogItem &item)
{
    // The item is reset first, so a failed parse leaves only the fields filled before the failing
    // step.
    item = BlogItem();
    const QString block = GetFirstArticleCardBlock(html);
    if (block.isEmpty())
        return false;
    // Meta text is optional: a missing marker leaves it empty without failing the parse.
    item.MetaText = ExtractBetween(block, QStringLiteral("article-meta\">"), QStringLiteral("</div>")).trimmed();
    const QString hrefMark = QStringLiteral("href=\"");
    const int href = block.indexOf(hrefMark);
    if (href < 0)
        return false;
    const int idStart = href + hrefMark.size();
    const int closeQuote = block.indexOf(QLatin1Char('"'), idStart);
    if (closeQuote < 0)
        return false;
    item.ID = block.mid(idStart, closeQuote - idStart);
    // The title is the text from the end of the tag holding the first href up to the next </a>,
    // with whitespace collapsed.
    const int gt = block.indexOf(QLatin1Char('>'), closeQuote);
    if (gt < 0)
        return false;
    const int endA = block.indexOf(QStringLiteral("</a>"), gt + 1);
    if (endA < 0)
        return false;
    item.Title = CollapseWhitespace(block.mid(gt + 1, endA - gt - 1));
    // The summary is the first paragraph after the title's </a>; the +3 skips the <p> tag.
    const int p = block.indexOf(QStringLiteral("<p>"), endA);
    if (p < 0)
        return false;
    const int endP = block.indexOf(QStringLiteral("</p>"), p + 3);
    if (endP < 0)
        return false;
    item.Summary = CollapseWhitespace(block.mid(p + 3, endP - p - 3));
    // A card with an empty link or title counts as not found even when every marker was present;
    // an empty summary does not.
    return !item.ID.isEmpty() && !item.Title.isEmpty();
}

bool ReadRegBlogInfo(QString &id, QString &title, QString &meta)
{
    QVariant v1, v2, v3;
    // Only a missing article ID counts as nothing remembered; a missing title or meta reads as an
    // empty string.
    if (!GetRegistryData(rrUser, BlogSection, QStringLiteral("Article ID"), v1))
        return false;
    GetRegistryData(rrUser, BlogSection, QStringLiteral("Article Title"), v2);
    GetRegistryData(rrUser, BlogSection, QStringLiteral("Article Meta"), v3);
    id = v1.toString();
    title = v2.toString();
    meta = v3.toString();
    return true;
}

void WriteRegBlogInfo(const QString &id, const QString &title, const QString &meta)
{
    // Write failures are logged, not passed on; values written before the failing one stay
    // written.
    try {
        SetRegistryData(rrUser, BlogSection, QStringLiteral("Article ID"), id, rdString);
        SetRegistryData(rrUser, BlogSection, QStringLiteral("Article Title"), title, rdString);
        SetRegistryData(rrUser, BlogSection, QStringLiteral("Article Meta"), meta, rdString);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Blog article not remembered: ") + QString::fromUtf8(e.what()));
    }
}

QString NewArticleText(const BlogItem &item)
{
    const QString six(6, QLatin1Char(' '));
    return QStringList{QStringLiteral("NEW ARTICLE FROM ZQX:"),
                       six + QStringLiteral("Title: \"") + item.Title + QLatin1Char('"'),
                       QStringLiteral("      Published: ") + item.MetaText + QLatin1Char('.'),
                       six + QStringLiteral("Summary: \"") + item.Summary + QLatin1Char('"'),
                       QStringLiteral("Click \"Blog\" at the very top of this screen to read this fascinating article.")}
        .join(QStringLiteral("\r\n"));
}

BlogOutcome NotifyOfNewBlogArticle(const QUrl &url, bool report, const QDate &today, int timeoutMs)
{
    BlogOutcome outcome;
    WriteLog(QStringLiteral("NotifyOfNewBlogArticle started"));
    // Only the automatic check is limited to once a day; a report run neither reads nor updates
    // the date.
    if (!report) {
        QVariant last;
        GetRegistryData(rrUser, BlogSection, QStringLiteral("Last Checked"), last);
        // The date is stored in ISO form. A value that does not parse gives an invalid QDate, and
        // the check goes ahead.
        if (last.isValid() && QDate::fromString(last.toString(), Qt::ISODate) == today)
            return outcome;
        // Today is recorded before the fetch, so a failed or slow fetch still counts as today's
        // check. A failure to save the date is ignored.
        try {
            SetRegistryData(rrUser, BlogSection, QStringLiteral("Last Checked"), today.toString(Qt::ISODate),
                            rdString);
        } catch (const std::exception &) {
        }
    }
    const FetchResult page = FetchURLText(url, timeoutMs);
    // A blank page is treated like a failed fetch, but only a real failure is traced.
    if (!page.ok || page.body.trimmed().isEmpty()) {
        if (!page.ok)
            WriteLog(QStringLiteral("Blog fetch failed: ") + page.error);
        outcome.kind = BlogOutcome::FetchFailed;
        if (report) {
            outcome.notice = QStringLiteral("Blog Fetch failed or empty response when checking for new Blog "
                                            "articles. Please notify ZQX so this can be corrected.");
            outcome.noticeMs = 10000;
        }
        return outcome;
    }
    BlogItem item;
    if (!ParseFirstArticleCard(page.body, item)) {
        outcome.kind = BlogOutcome::NoArticle;
        if (report) {
            outcome.notice = QStringLiteral(
                "Could not find any article card on the blog page. Please notify ZQX so this can be corrected.");
            outcome.noticeMs = 10000;
        }
        return outcome;
    }
    QString id, title, meta;
    const bool known = ReadRegBlogInfo(id, title, meta);
    // The IDs are compared ignoring case. A missing record or an empty stored ID makes any found
    // article new, so a first run always announces the newest article.
    if (!known || id.isEmpty() || id.compare(item.ID, Qt::CaseInsensitive) != 0) {
        outcome.kind = BlogOutcome::NewArticle;
        // A new article is announced in both modes, for 15 seconds, and remembered so the next
        // check finds it the same.
        outcome.notice = NewArticleText(item);
        outcome.noticeMs = 15000;
        WriteRegBlogInfo(item.ID, item.Title, item.MetaText);
    } else {
        outcome.kind = BlogOutcome::SameArticle;
        if (report)
            outcome.message = QStringLiteral("No new article. Latest href matches registry.");
    }
    return outcome;
}

} // namespace zqx::shell
