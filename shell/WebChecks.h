#pragma once
#include <QDate>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>

// The two questions the main program asks the makers' web site: is there a
// newer release (version_info.json) and is there a new blog article (the
// blog index page). The site's base address is the installation's "Web
// Site" setting (section "Maker Contact"); nothing here names a host.
namespace zqx::shell {

// The maker's site address joined with `path` ("version_info.json"); empty
// when no web site is configured.
QUrl MakerSiteUrl(const QString &path);

struct FetchResult
{
    bool ok = false;
    QString body;  // the reply's bytes taken as 8-bit text
    QString error; // why it failed
};
// A GET of `url` with the user agent "ZQX-App/1.0", waiting at most
// `timeoutMs` for the whole reply (the window's events go on meanwhile).
// HTTP errors, refused connections and time-outs give ok false.
FetchResult FetchURLText(const QUrl &url, int timeoutMs = 6000);

// ---- update check

// The four parts of "a.b.c.d" (each trimmed, empty -> "0"); any other number
// of dots gives "0" and three empty parts.
std::array<QString, 4> ParseVersion(const QString &text);
// True when `web` is newer than `running`, comparing the four parts as
// numbers; false when any part is not a number.
bool IsWebVersionNewer(const QString &web, const QString &running);

struct VersionCheck
{
    bool fetched = false;   // the document was read
    QString version;        // its "version" member; empty when missing
    QString errorText;      // for the "INTERNET ERROR" message when not fetched
};
// GET version_info.json at `url` and read its "version" member.
VersionCheck GetNewestZQXVersion(const QUrl &url, int timeoutMs = 6000);

// The text and titles of Help > "Current Web Download Version".
struct DownloadVersionMessage
{
    QString text;
    QString captionSuffix;
    QString title;
};
DownloadVersionMessage CurrentDownloadVersionMessage(const QString &running, const QString &web);

// ---- blog notifier

struct BlogItem
{
    QString ID; // the article's link, its identity
    QString Title;
    QString MetaText;
    QString Summary;
};

QString CollapseWhitespace(const QString &text);
QString ExtractBetween(const QString &text, const QString &startMark, const QString &endMark, int from = 0);
QString GetFirstArticleCardBlock(const QString &html);
bool ParseFirstArticleCard(const QString &html, BlogItem &item);

// The article last announced on this workstation ("Blog Info").
bool ReadRegBlogInfo(QString &id, QString &title, QString &meta);
void WriteRegBlogInfo(const QString &id, const QString &title, const QString &meta);

// The five lines announcing `item`.
QString NewArticleText(const BlogItem &item);

struct BlogOutcome
{
    enum Kind { Skipped, FetchFailed, NoArticle, NewArticle, SameArticle } kind = Skipped;
    QString notice;     // the info-bar text to show (may be empty)
    int noticeMs = 0;
    QString message;    // a plain message to show (report mode only)
};
// The blog check: fetches `url`, announces a first article not announced
// before and remembers it. Network failures are traced, never shown, and
// only `report` adds the report-only notices. Unless `report`, it runs at
// most once a day ("Blog Info"\"Last Checked"), so an offline computer does
// not wait for the time-out every few minutes.
BlogOutcome NotifyOfNewBlogArticle(const QUrl &url, bool report, const QDate &today = QDate::currentDate(),
                                   int timeoutMs = 6000);

} // namespace zqx::shell
