/*
 * Checks the web-facing shell logic against a local HTTP server and pure functions. The pure parts
 * compare version strings numerically and build the update messages. The server-backed parts fetch
 * the newest version, resolve the maker site URL from machine settings, and parse and announce the
 * newest blog article card. Blog state persists in the user "Blog Info" settings section, which
 * init clears before every slot, so each test starts with no article on record and no check made.
 */
#include "LocalHttpServer.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "shell/MakerContact.h"
#include "shell/WebChecks.h"

#include "platform/SettingsStore.h"
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;

namespace {

// Builds one minimal article card in the shape the parser reads: a meta div, an h2 link carrying
// the href and title, and a summary paragraph.
QByteArray card(const QByteArray &href, const QByteArray &title, const QByteArray &meta, const QByteArray &summary)
{
    return "<div class=\"article-card\"><div class=\"article-meta\">" + meta + "</div><h2><a href=\"" + href
        + "\" class=\"t\">" + title + "</a></h2><p>" + summary + "</p></div>";
}

void forgetBlog()
{
    platform::SettingsStore(platform::SettingsRoot::User).removeSection(QStringLiteral("Blog Info"));
}

} // namespace

class TestWebChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt runs init before every test slot, so stored blog state never leaks from one test into the
    // next.
    void init() { forgetBlog(); }

    // Parts are compared as numbers: 9 is less than 10 in the third part, although it would sort
    // higher as text. A web string with only one dot is never newer, an empty part counts as 0,
    // and a non-numeric or empty string is never newer.
    void versionNewer_data()
    {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("running");
        QTest::addColumn<bool>("newer");
        QTest::newRow("numbers, not text") << "3.2.9.9" << "3.2.10.5" << false;
        QTest::newRow("last part higher") << "3.2.10.6" << "3.2.10.5" << true;
        QTest::newRow("same") << "3.2.10.5" << "3.2.10.5" << false;
        QTest::newRow("one dot is never newer") << "9.2" << "3.2.10.5" << false;
        QTest::newRow("empty part counts 0") << "3.3..0" << "3.2.10.5" << true;
        QTest::newRow("not a number") << "3.x.1.1" << "3.2.10.5" << false;
        QTest::newRow("empty web") << "" << "3.2.10.5" << false;
    }
    void versionNewer()
    {
        QFETCH(QString, web);
        QFETCH(QString, running);
        QFETCH(bool, newer);
        QCOMPARE(IsWebVersionNewer(web, running), newer);
    }

    // The version comes from the JSON "version" member, and the request must carry the fixed user
    // agent shown.
    void versionFromLocalServer()
    {
        LocalHttpServer server;
        server.setPage(QStringLiteral("version_info.json"),
                       R"({"version":"3.13.0.1","releaseDate":"2026-12-01","updateType":"minor","description":"x"})");
        const VersionCheck check = GetNewestZQXVersion(server.url(QStringLiteral("version_info.json")));
        QVERIFY(check.fetched);
        QCOMPARE(check.version, QStringLiteral("3.13.0.1"));
        QCOMPARE(server.lastUserAgent(), QByteArray("ZQX-App/1.0"));
    }

    // A fetch that succeeds but lacks "version" still reports fetched, with an empty version;
    // success of the request and content are judged apart.
    void versionMissingMemberStaysEmpty()
    {
        LocalHttpServer server;
        server.setPage(QStringLiteral("version_info.json"), R"({"releaseDate":"2026-12-01"})");
        const VersionCheck check = GetNewestZQXVersion(server.url(QStringLiteral("version_info.json")));
        QVERIFY(check.fetched);
        QVERIFY(check.version.isEmpty());
    }

    // Both an unreachable host (with a 3000 ms timeout) and an HTTP 500 count as not fetched; the
    // unreachable case also fills errorText.
    void versionUnreachableOrHttpError()
    {
        VersionCheck check = GetNewestZQXVersion(LocalHttpServer::unreachable(QStringLiteral("version_info.json")), 3000);
        QVERIFY(!check.fetched);
        QVERIFY(!check.errorText.isEmpty());
        LocalHttpServer server;
        server.setPage(QStringLiteral("version_info.json"), "gone", 500);
        check = GetNewestZQXVersion(server.url(QStringLiteral("version_info.json")));
        QVERIFY(!check.fetched);
    }

    // Arguments are the running version, then the web version. "3.2" has one dot, so it is not
    // newer, and the message ends with the web release.
    void downloadVersionMessages()
    {
        DownloadVersionMessage m = CurrentDownloadVersionMessage(QStringLiteral("3.2.10.5"), QStringLiteral("3.2.10.6"));
        QCOMPARE(m.title, QStringLiteral("New update available!"));
        QVERIFY(m.text.contains(QStringLiteral("New release: 3.2.10.6")));
        m = CurrentDownloadVersionMessage(QStringLiteral("3.2.10.5"), QStringLiteral("3.2"));
        QCOMPARE(m.title, QStringLiteral("Nothing newer available!"));
        QVERIFY(m.text.endsWith(QStringLiteral("Web release: 3.2")));
        // A failed fetch is never reported as "up to date".
        m = CurrentDownloadVersionMessage(QStringLiteral("3.2.10.5"), QString());
        QVERIFY(m.title != QStringLiteral("Nothing newer available!"));
        QVERIFY(m.text.contains(QStringLiteral("could not check for updates")));
    }

    // Points machine settings at a file in a temporary directory through the environment. The
    // scope guard restores the old value even when a check fails and returns early.
    void makerSiteUrlFromSetting()
    {
        QTemporaryDir dir;
        const QByteArray before = qgetenv("ZQX_MACHINE_SETTINGS");
        qputenv("ZQX_MACHINE_SETTINGS", dir.filePath(QStringLiteral("machine.ini")).toLocal8Bit());
        auto restore = qScopeGuard([&] {
            if (before.isEmpty())
                qunsetenv("ZQX_MACHINE_SETTINGS");
            else
                qputenv("ZQX_MACHINE_SETTINGS", before);
        });
        SetRegistryData(rrMachine, QString::fromLatin1(MakerContactSection), QStringLiteral("Web Site"),
                        QStringLiteral("http://127.0.0.1:9/site"), rdString);
        // The given path is appended to the stored Web Site value.
        QCOMPARE(MakerSiteUrl(QStringLiteral("/blog_index.html")).toString(),
                 QStringLiteral("http://127.0.0.1:9/site/blog_index.html"));
    }

    // Whitespace and line breaks inside the title collapse to single spaces. A card without a
    // summary paragraph, or a page without the article-card class, is not parsed, and only the
    // first card counts.
    void parseCard_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << card("/a1.html", "First", "Dec 1, 2026", "Sum") << true << "First";
        QTest::newRow("title over lines")
            << card("/a1.html", "\n    A long\n\t  title  ", "m", "s") << true << "A long title";
        QTest::newRow("no paragraph")
            << QByteArray("<div class=\"article-card\"><a href=\"/x\">T</a></div>") << false << "T";
        QTest::newRow("no card") << QByteArray("<html><a href=\"/x\">T</a><p>s</p></html>") << false << "";
        QTest::newRow("only the first card")
            << card("/new.html", "New", "m", "s") + card("/old.html", "Old", "m", "s") << true << "New";
    }
    void parseCard()
    {
        QFETCH(QByteArray, html);
        QFETCH(bool, parsed);
        QFETCH(QString, title);
        BlogItem item;
        QCOMPARE(ParseFirstArticleCard(QString::fromLatin1(html), item), parsed);
        if (parsed)
            QCOMPARE(item.Title, title);
    }

    // Articles are identified by their href, stored as the id. The first sighting is announced
    // with a 15-second notice.
    void blogAnnouncesOnceByLink()
    {
        LocalHttpServer server;
        server.setPage(QStringLiteral("blog_index.html"), card("/Posts/A1.html", "Hail season", "Dec 1, 2026", "Roofs."));
        BlogOutcome o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), false, QDate(2026, 12, 1));
        QCOMPARE(o.kind, BlogOutcome::NewArticle);
        QCOMPARE(o.noticeMs, 15000);
        QVERIFY(o.notice.startsWith(QStringLiteral("NEW ARTICLE FROM ZQX:\r\n      Title: \"Hail season\"")));
        QString id, title, meta;
        QVERIFY(ReadRegBlogInfo(id, title, meta));
        QCOMPARE(id, QStringLiteral("/Posts/A1.html"));

        // Same link in other case, new title: not announced, title not stored.
        server.setPage(QStringLiteral("blog_index.html"), card("/posts/a1.html", "Hail season (2)", "Dec 2", "Roofs."));
        // Report mode is on, and the same link in other case counts as seen; the stored title
        // stays the first one.
        o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), true, QDate(2026, 12, 2));
        QCOMPARE(o.kind, BlogOutcome::SameArticle);
        QCOMPARE(o.message, QStringLiteral("No new article. Latest href matches registry."));
        QVERIFY(ReadRegBlogInfo(id, title, meta));
        QCOMPARE(title, QStringLiteral("Hail season"));

        // After the key is deleted the article is announced again.
        forgetBlog();
        // Clearing the stored section makes the same article new again.
        o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), false, QDate(2026, 12, 3));
        QCOMPARE(o.kind, BlogOutcome::NewArticle);
    }

    // Outside report mode, a failed fetch stays silent, with no notice and no message.
    void blogQuietWhenUnreachableAndOncePerDay()
    {
        const QUrl dead = LocalHttpServer::unreachable(QStringLiteral("blog_index.html"));
        BlogOutcome o = NotifyOfNewBlogArticle(dead, false, QDate(2026, 12, 1), 3000);
        QCOMPARE(o.kind, BlogOutcome::FetchFailed);
        QVERIFY(o.notice.isEmpty());
        QVERIFY(o.message.isEmpty());

        LocalHttpServer server;
        server.setPage(QStringLiteral("blog_index.html"), card("/a.html", "T", "m", "s"));
        // Already checked today: the site is not asked again.
        o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), false, QDate(2026, 12, 1));
        QCOMPARE(o.kind, BlogOutcome::Skipped);
        QCOMPARE(server.requests(), 0);
        o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), false, QDate(2026, 12, 2));
        QCOMPARE(o.kind, BlogOutcome::NewArticle);
        QCOMPARE(server.requests(), 1);
    }

    // Report mode with no date given. A page without a card gives NoArticle with a notice, and a
    // whitespace-only page counts as a failed fetch with a 10-second notice.
    void blogReportModeNotices()
    {
        LocalHttpServer server;
        server.setPage(QStringLiteral("blog_index.html"), "<html>nothing here</html>");
        BlogOutcome o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), true);
        QCOMPARE(o.kind, BlogOutcome::NoArticle);
        QVERIFY(o.notice.startsWith(QStringLiteral("Could not find any article card")));
        server.setPage(QStringLiteral("blog_index.html"), "   ");
        o = NotifyOfNewBlogArticle(server.url(QStringLiteral("blog_index.html")), true);
        QCOMPARE(o.kind, BlogOutcome::FetchFailed);
        QCOMPARE(o.noticeMs, 10000);
    }
};

ZQX_TEST_CLASS(TestWebChecks)
#include "tst_webchecks.moc"
