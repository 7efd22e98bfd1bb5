/*
 * Tests the AI proxy client against a local HTTPS server that answers with scripted replies, and
 * tests the assistant's helper rules, which need no network. TestAiProxyClient covers the address
 * built from the host setting, the JSON body the client posts, how token counts and options are
 * read, the exact error text for each failure, timeouts, certificate trust, redirects and sending
 * with nothing to send. TestAiAssistantRules covers courtesy detection, canned trust answers,
 * option picking, answer shaping, failure wording, bold option lines, the weekday start index, the
 * usage log and a session that counts tokens across several questions.
 */
#include "FakeHttpsServer.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "correspondence/AiAssistantRules.h"
#include "correspondence/AiProxyClient.h"
#include "correspondence/WebServices.h"
#include "core/app/Registry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace zqx::correspondence;
using zqx::test::FakeHttpsServer;

namespace {

// Builds the body of a successful proxy reply: each answer becomes one option object and
// option_count equals the number of answers. The defaults 120, 9880 and 1500 are the counts
// requestCarriesTheConversationAsATranscript expects to read back.
QByteArray answerReply(const QStringList &answers, int tokens = 120, int remaining = 9880, int weekly = 1500)
{
    QByteArray options;
    for (const QString &a : answers) {
        if (!options.isEmpty())
            options += ',';
        // JSON-escapes the answer by serialising a one-element array and trimming its brackets:
        // the answer a gives ["a"], then "a" with its quotes.
        options += "{\"answer\":" + QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
                   + ",\"resource_type\":\"QUERY\",\"resource_index\":501,\"resource_name\":\"Birthdays\"}";
    }
    return "{\"transaction_ok\":true,\"tokens_used\":" + QByteArray::number(tokens) + ",\"tokens_remaining\":"
           + QByteArray::number(remaining) + ",\"weekly_tokens_used\":" + QByteArray::number(weekly)
           + ",\"option_count\":" + QByteArray::number(answers.size()) + ",\"options\":[" + options + "]}";
}

std::unique_ptr<AiProxyClient> clientFor(const FakeHttpsServer &server)
{
    return std::make_unique<AiProxyClient>(QUrl(QStringLiteral("https://%1/ai/query").arg(server.hostAndPort())),
                                           QStringLiteral("Agent Insurance"), 7, webServiceTls());
}

} // namespace

class TestAiProxyClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the whole class at once, printing the reason, when the certificates could not be made,
    // because every server test below depends on them.
    void initTestCase()
    {
        QVERIFY2(zqx::test::testCertificates().error.isEmpty(), qPrintable(zqx::test::testCertificates().error));
        zqx::test::trustTestAuthority();
    }

    void proxyAddressFromItsHostSetting_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("host") << "ai.example.net" << "https://ai.example.net:9443/ai/query";
        QTest::newRow("host and port") << "127.0.0.1:4443" << "https://127.0.0.1:4443/ai/query";
        QTest::newRow("not set") << "" << "";
    }
    // The setting alone decides the address: a bare host gets port 9443 and the /ai/query path, a
    // given port is kept, and an empty setting gives an empty URL.
    void proxyAddressFromItsHostSetting()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        zqx::SetRegistryData(zqx::rrUser, QLatin1String(WebServicesSection), QStringLiteral("AI Proxy Host"), host,
                             zqx::rdString);
        QCOMPARE(aiProxyAddress().toString(), url);
    }

    void requestCarriesTheConversationAsATranscript()
    {
        FakeHttpsServer server;
        // Two queued replies, so the first send receives b and the second d.
        server.replies << FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("b")}), "application/json")
                       << FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("d")}), "application/json");
        auto client = clientFor(server);
        client->AddUserMessage(QStringLiteral("a"));
        QCOMPARE(client->SendWithHistory(), QStringLiteral("b"));
        QCOMPARE(client->lastError(), QString());
        client->AddUserMessage(QStringLiteral("c"));
        QCOMPARE(client->SendWithHistory(), QStringLiteral("d"));

        QCOMPARE(server.requests.size(), 2);
        // The first question goes alone, the second with the transcript.
        const QJsonObject first = QJsonDocument::fromJson(server.requests.at(0).body).object();
        QCOMPARE(first.value(QLatin1String("user_question")).toString(), QStringLiteral("a"));
        QFile golden(zqx::test::sourceDir() + QStringLiteral("/correspondence/tests/golden/ai_request_history.json"));
        QVERIFY(golden.open(QIODevice::ReadOnly));
        // The second body is compared byte for byte with a stored file, so any change in field
        // order, spacing or transcript shape makes this fail.
        QCOMPARE(server.requests.at(1).body, golden.readAll());
        QCOMPARE(server.requests.at(1).method, QByteArray("POST"));
        QCOMPARE(server.requests.at(1).target, QByteArray("/ai/query"));
        QCOMPARE(server.requests.at(1).headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(server.requests.at(1).headers.value("accept"), QByteArray("application/json"));
        // The counts match answerReply's defaults, which both replies carry.
        QCOMPARE(client->tokensUsed(), 120);
        QCOMPARE(client->tokensRemaining(), 9880);
        QCOMPARE(client->weeklyTokensUsed(), 1500);
    }

    void severalOptionsLeaveTheHistory_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("historyAfter");
        QTest::newRow("one option") << 1 << 2;
        QTest::newRow("three options") << 3 << 1;
    }
    // With one option the history holds the question and the answer, two entries; with three it
    // holds only the question, while the send still returns the first option and options() holds
    // all of them.
    void severalOptionsLeaveTheHistory()
    {
        QFETCH(int, options);
        QFETCH(int, historyAfter);
        FakeHttpsServer server;
        QStringList answers;
        for (int i = 1; i <= options; ++i)
            answers << QStringLiteral("**OPTION %1:** answer %1").arg(i);
        server.defaultReply = FakeHttpsServer::respond(200, "OK", answerReply(answers), "application/json");
        auto client = clientFor(server);
        client->AddUserMessage(QStringLiteral("which report?"));
        QCOMPARE(client->SendWithHistory(), answers.first());
        QCOMPARE(client->optionCount(), options);
        QCOMPARE(client->options().size(), options);
        QCOMPARE(client->history().size(), historyAfter);
    }

    // Each row pairs a reply with the exact error text. A refused transaction reports its first
    // option's answer, or a fixed text when there is none; a body that is not a JSON object is
    // quoted up to 200 bytes; a token count past 32 bits is a parse error; 502 gets a
    // service-unavailable text whatever its body; other statuses show code and reason.
    void failuresInWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reason");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        const QByteArray html = "<html><head><title>Maintenance</title></head><body>" + QByteArray(300, 'x')
                                + "</body></html>";
        QTest::newRow("refusal") << 200 << QByteArray("OK")
                                 << QByteArray("{\"transaction_ok\":false,\"options\":[{\"answer\":\"Weekly allowance "
                                               "used up.\"}]}")
                                 << "Weekly allowance used up.";
        QTest::newRow("refusal without options") << 200 << QByteArray("OK")
                                                 << QByteArray("{\"transaction_ok\":false,\"options\":[]}")
                                                 << "Unknown server error";
        QTest::newRow("HTML page") << 200 << QByteArray("OK") << html
                                   << "Invalid response from server (not JSON): " + QString::fromLatin1(html.left(200));
        QTest::newRow("JSON not an object") << 200 << QByteArray("OK") << QByteArray("[1,2]")
                                            << "Invalid response from server (not JSON): [1,2]";
        QTest::newRow("count too large") << 200 << QByteArray("OK")
                                         << QByteArray("{\"transaction_ok\":true,\"tokens_used\":3000000000}")
                                         << "Error parsing response: \"tokens_used\" is not a 32-bit whole number";
        QTest::newRow("502") << 502 << QByteArray("Bad Gateway") << QByteArray("OK")
                             << "The AI Assistant service is temporarily unavailable. Please try again in a few minutes "
                                "or contact ZQX Tech Support.";
        QTest::newRow("404") << 404 << QByteArray("Not Found") << QByteArray("nothing here")
                             << "HTTP Error 404: Not Found";
    }
    // Every failure returns an empty answer, leaves only the question in the history and leaves
    // tokensUsed at zero.
    void failuresInWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reason);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(status, reason, body, "text/html");
        auto client = clientFor(server);
        client->AddUserMessage(QStringLiteral("hello"));
        QCOMPARE(client->SendWithHistory(), QString());
        QCOMPARE(client->lastError(), error);
        QCOMPARE(client->history().size(), 1);
        QCOMPARE(client->tokensUsed(), 0);
    }

    void stalledServerTimesOut()
    {
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::stall();
        auto client = clientFor(server);
        // The default limits are checked first; the read limit is then cut to 200 ms so the test
        // ends quickly. The server does receive the request, so the timeout falls in the read
        // phase.
        QCOMPARE(client->limits.connectMs, 30000);
        QCOMPARE(client->limits.readMs, 60000);
        client->limits.readMs = 200;
        client->AddUserMessage(QStringLiteral("hello"));
        QCOMPARE(client->SendWithHistory(), QString());
        QCOMPARE(client->lastError(), QStringLiteral("Network error: Read timed out."));
        QCOMPARE(server.requests.size(), 1);
    }

    void serverThatNeverAnswersTheHandshakeTimesOut()
    {
        FakeHttpsServer server;
        // The server accepts the connection but never starts TLS, so the 200 ms connect limit is
        // what ends the attempt: one connection is counted and no request is seen.
        server.silent = true;
        auto client = clientFor(server);
        client->limits.connectMs = 200;
        client->AddUserMessage(QStringLiteral("hello"));
        QCOMPARE(client->SendWithHistory(), QString());
        QCOMPARE(client->lastError(), QStringLiteral("Network error: Connection timed out."));
        QCOMPARE(server.connections, 1);
        QVERIFY(server.requests.isEmpty());
        // The assistant's words for it.
        QVERIFY(failureMessage(client->lastError()).startsWith(QLatin1String("Request timed out.")));
    }

    void untrustedCertificateGetsNoRequestBody()
    {
        // The server presents the certificate from the authority nobody trusts; the client fails
        // with a network error and the server records no request, so the question text is never
        // sent.
        FakeHttpsServer server(true);
        server.defaultReply = FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("b")}));
        auto client = clientFor(server);
        client->AddUserMessage(QStringLiteral("the agency's secret question"));
        QCOMPARE(client->SendWithHistory(), QString());
        QVERIFY2(client->lastError().startsWith(QLatin1String("Network error: ")), qPrintable(client->lastError()));
        QVERIFY(server.connections >= 1);
        QVERIFY(server.requests.isEmpty());
    }

    void redirectsStayOnTheSameSite_data()
    {
        QTest::addColumn<bool>("sameSite");
        QTest::newRow("same site") << true;
        QTest::newRow("other site") << false;
    }
    // The first reply is a 307 whose Location is either a path on the same server or the full
    // address of the second server. The same-site case follows it with an identical body to
    // /ai/query2; the other-site case is refused, and the second server never gets a request.
    void redirectsStayOnTheSameSite()
    {
        QFETCH(bool, sameSite);
        FakeHttpsServer server;
        FakeHttpsServer other;
        other.defaultReply = FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("elsewhere")}));
        FakeHttpsServer::Reply redirect = FakeHttpsServer::respond(307, "Temporary Redirect", "");
        redirect.location = sameSite ? QByteArray("/ai/query2")
                                     : QStringLiteral("https://%1/ai/query").arg(other.hostAndPort()).toLatin1();
        server.replies << redirect;
        server.defaultReply = FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("here")}));
        auto client = clientFor(server);
        client->AddUserMessage(QStringLiteral("hello"));
        const QString answer = client->SendWithHistory();
        QVERIFY(other.requests.isEmpty());
        if (sameSite) {
            QCOMPARE(answer, QStringLiteral("here"));
            QCOMPARE(server.requests.size(), 2);
            QCOMPARE(server.requests.at(1).target, QByteArray("/ai/query2"));
            QCOMPARE(server.requests.at(1).body, server.requests.at(0).body);
        } else {
            QCOMPARE(answer, QString());
            QCOMPARE(client->lastError(), QStringLiteral("Network error: Redirect to another site refused."));
        }
    }

    void nothingToSend_data()
    {
        QTest::addColumn<bool>("withAnswer");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty history") << false << "No message to send. Call AddUserMessage first.";
        QTest::newRow("last from the assistant") << true << "Last message was not from user";
    }
    // Sending with an empty history or after an assistant answer fails with its own text and sends
    // nothing: the server's request count stays as it was.
    void nothingToSend()
    {
        QFETCH(bool, withAnswer);
        QFETCH(QString, error);
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("b")}));
        auto client = clientFor(server);
        if (withAnswer) {
            client->AddUserMessage(QStringLiteral("a"));
            QCOMPARE(client->SendWithHistory(), QStringLiteral("b"));
        }
        const qsizetype before = server.requests.size();
        QCOMPARE(client->SendWithHistory(), QString());
        QCOMPARE(client->lastError(), error);
        QCOMPARE(server.requests.size(), before);
    }
};

class TestAiAssistantRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void courtesies_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("courtesy");
        QTest::newRow("thanks!!") << "  Thanks!!  " << true;
        QTest::newRow("OK.") << " OK. " << true;
        QTest::newRow("got it?!") << "Got it?!" << true;
        QTest::newRow("thanks a lot") << "thanks a lot" << false;
        QTest::newRow("ok then") << "ok then" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The rows show surrounding spaces, letter case and trailing punctuation are ignored, while
    // any extra word or an empty input means it is not a courtesy.
    void courtesies()
    {
        QFETCH(QString, input);
        QFETCH(bool, courtesy);
        QCOMPARE(IsPleasantry(input), courtesy);
    }

    void trustQuestions_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("start");
        QTest::newRow("trust the ai") << "Can I trust the AI?" << "You can trust ZQX AI as a helper";
        QTest::newRow("trust zqx") << "do you TRUST zqx" << "You can trust ZQX AI as a helper";
        QTest::newRow("accurate") << "Is this accurate" << "ZQX AI is generally reliable";
        QTest::newRow("advice") << "give me advice" << "ZQX AI does not provide legal";
        QTest::newRow("data") << "who sees my data" << "ZQX AI does not share your agency";
        QTest::newRow("none") << "List birthdays next month" << "";
    }
    void trustQuestions()
    {
        QFETCH(QString, input);
        QFETCH(QString, start);
        const QString answer = TryHandleTrustQuestion(input);
        // An empty expected start means no canned answer at all; otherwise the answer only has to
        // begin with it.
        QVERIFY2(start.isEmpty() ? answer.isEmpty() : answer.startsWith(start), qPrintable(answer));
    }

    void pickingAnOption_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("option");
        QTest::newRow("2 please") << "2 please" << 2;
        QTest::newRow("option 3") << "option 3" << 3;
        QTest::newRow("first run of digits") << "1 or 2" << 1;
        QTest::newRow("out of range") << "4" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("no digits") << "the second one" << 0;
    }
    void pickingAnOption()
    {
        QFETCH(QString, input);
        QFETCH(int, option);
        // With three options offered, the first run of digits counts and only 1 to 3 are accepted;
        // anything else, or no digits, gives 0.
        QCOMPARE(pickedOption(input, 3), option);
    }

    // The rows show a Body: prefix and a single option mark being removed, the draft leaving out a
    // trailing question paragraph, the service-error prefix being stripped from an error, and
    // several options kept unchanged as plain text.
    void shapingAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("draft");
        QTest::newRow("draft with question")
            << "Body: Dear Ann,\nThank you.\n\nIs this what you had in mind?" << 1 << int(ShapedAnswer::Kind::Draft)
            << "Dear Ann,\nThank you.\n\nIs this what you had in mind?" << "Dear Ann,\nThank you.";
        QTest::newRow("draft after option mark") << "**option 1:** Body: Hello" << 1 << int(ShapedAnswer::Kind::Draft)
                                                 << "Hello" << "Hello";
        QTest::newRow("service error") << "Error: AI service error: quota: none left" << 1
                                       << int(ShapedAnswer::Kind::Error) << "quota: none left" << "";
        QTest::newRow("other error") << "Error: HTTP Error 404: Not Found" << 0 << int(ShapedAnswer::Kind::Error)
                                     << "HTTP Error 404: Not Found" << "";
        QTest::newRow("options kept") << "**OPTION 1:** a\n**OPTION 2:** b" << 2 << int(ShapedAnswer::Kind::Plain)
                                      << "**OPTION 1:** a\n**OPTION 2:** b" << "";
    }
    void shapingAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, options);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(QString, draft);
        const ShapedAnswer shaped = shapeAnswer(answer, options);
        QCOMPARE(int(shaped.kind), kind);
        QCOMPARE(shaped.shown, shown);
        QCOMPARE(shaped.draft, draft);
    }

    void failureWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::newRow("429") << "HTTP 429" << "Rate limit reached.";
        QTest::newRow("401") << "status 401" << "Authentication error.";
        QTest::newRow("403") << "403 Forbidden" << "Access denied.";
        QTest::newRow("503") << "got 503" << "The AI service is temporarily unavailable.";
        QTest::newRow("timed out") << "Read Timed Out" << "Request timed out.";
        QTest::newRow("host") << "Host unreachable" << "Cannot connect to AI service.";
        QTest::newRow("other") << "bad things" << "An error occurred while contacting the AI service: bad things\r\n\r\n";
    }
    // Status numbers and phrases are matched without regard to case, as Read Timed Out shows;
    // unrecognised text is quoted and followed by two CRLF line breaks.
    void failureWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QVERIFY2(failureMessage(text).startsWith(start), qPrintable(failureMessage(text)));
    }

    void optionHeadersAreBoldLines()
    {
        // An option mark splits its line: the mark becomes a bold line and the text after it a
        // plain one; a mark without a colon is bold too, giving four lines.
        const QList<BubbleLine> lines = bubbleLines(QStringLiteral("Pick one:\n**OPTION 1:** Birthdays\n**OPTION 2** x"));
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0).text, QStringLiteral("Pick one:"));
        QVERIFY(!lines.at(0).bold);
        QCOMPARE(lines.at(1).text, QStringLiteral("**OPTION 1:**"));
        QVERIFY(lines.at(1).bold);
        QCOMPARE(lines.at(2).text, QStringLiteral("Birthdays"));
        QVERIFY(!lines.at(2).bold);
        QVERIFY(lines.at(3).bold);
    }

    void thanksStartByWeekday_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("index");
        QTest::newRow("Sunday") << QDate(2026, 12, 13) << 4;
        QTest::newRow("Monday") << QDate(2026, 12, 14) << 0;
        QTest::newRow("Thursday") << QDate(2026, 12, 17) << 3;
        QTest::newRow("Friday") << QDate(2026, 12, 18) << 4;
        QTest::newRow("Saturday") << QDate(2026, 12, 19) << 0;
    }
    void thanksStartByWeekday()
    {
        QFETCH(QDate, day);
        QFETCH(int, index);
        // By the rows, Monday gives 0, Thursday 3, Friday and Sunday 4, and Saturday 0.
        QCOMPARE(thanksStartIndex(day), index);
    }

    void usageLogKeepsCountsNotQuestions()
    {
        zqx::test::ScopedUserDataDir dir;
        const QString path = usageLogPath();
        // The log file lives in the user data directory, so the scoped directory keeps each run's
        // log apart.
        QCOMPARE(path, dir.path() + QStringLiteral("AI_Token_Usage.log"));
        appendUsageLog(QDateTime(QDate(2026, 12, 17), QTime(9, 5, 1)), QStringLiteral("PAT"),
                       QStringLiteral("Agent Insurance"), QStringLiteral("Ann Lee's SSN?"), 2000);
        appendUsageLog(QDateTime(QDate(2026, 12, 17), QTime(9, 6, 0)), QStringLiteral("PAT"),
                       QStringLiteral("Agent Insurance"), QStringLiteral("again"), 10);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 4), (QStringList{"=== ZQX AI Assistant Token Usage Log ===", "Model: Gemini 2.5 Flash Lite",
                                               "Pricing: Input $0.075/1M tokens, Output $0.300/1M tokens", ""}));
        QVERIFY2(lines.at(4).startsWith("2026-12-17 09:05:01 | User: PAT | Agency: Agent Insurance | Question: #"),
                 qPrintable(lines.at(4)));
        // Input tokens are priced at 0.075 per million: 2000 × 0.075 / 1,000,000 = 0.00015,
        // written with six decimals as $0.000150; no output tokens are counted.
        QVERIFY(lines.at(4).endsWith(" | Input: 2000 | Output: 0 | Total: 2000 | Cost: $0.000150"));
        // The question itself is never written; each entry's question field starts with # instead.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("SSN")));
        QCOMPARE(lines.size(), 7); // two entries and the final line break
    }

    void sessionCountsTokensAndTurnsErrorsIntoAnswers()
    {
        // This class has no initTestCase, so the one test that uses the server sets up certificate
        // trust itself.
        QVERIFY2(zqx::test::testCertificates().error.isEmpty(), qPrintable(zqx::test::testCertificates().error));
        zqx::test::trustTestAuthority();
        zqx::test::ScopedUserDataDir dir;
        FakeHttpsServer server;
        server.replies << FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("one")}, 1200, 500, 7000))
                       << FakeHttpsServer::respond(200, "OK", answerReply({QStringLiteral("two")}, 30, 470, 0))
                       << FakeHttpsServer::respond(200, "OK", "{\"transaction_ok\":true,\"options\":[]}")
                       << FakeHttpsServer::respond(404, "Not Found", "");
        // The replies give 1200 then 30 tokens, then an empty option list, then a 404.
        AiAssistantSession session(clientFor(server), QStringLiteral("PAT"), QStringLiteral("Agent Insurance"));
        QCOMPARE(session.weeklyText(), QStringLiteral("Weekly Used: 0"));
        QCOMPARE(session.ask(QStringLiteral("q1")), QStringLiteral("one"));
        QCOMPARE(session.ask(QStringLiteral("q2")), QStringLiteral("two"));
        // The weekly text still shows 7,000 after a reply reporting 0, the session total is 1200 +
        // 30 = 1,230, and the remaining count comes from the latest reply.
        QCOMPARE(session.weeklyText(), QStringLiteral("Weekly Used: 7,000"));
        QCOMPARE(session.remainingText(), QStringLiteral("Remaining: 470"));
        QCOMPARE(session.sessionText(), QStringLiteral("This Chat: 1,230"));
        QCOMPARE(session.ask(QStringLiteral("q3")), QStringLiteral("No response received from AI server."));
        QCOMPARE(session.ask(QStringLiteral("q4")), QStringLiteral("Error: HTTP Error 404: Not Found"));
        QFile log(usageLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the two answered questions are logged; the empty reply and the 404 add no entries.
        QCOMPARE(QString::fromUtf8(log.readAll()).count(QLatin1String(" | User: PAT")), 2);
    }
};

ZQX_TEST_CLASS(TestAiProxyClient)
ZQX_TEST_CLASS(TestAiAssistantRules)
#include "tst_aiproxy.moc"
