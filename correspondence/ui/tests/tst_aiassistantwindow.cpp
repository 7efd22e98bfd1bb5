/*
 * Tests the AI assistant window against a local fake HTTPS server and a set of recorded resource
 * actions. Each test builds an AssistantFixture: it resets session globals, routes message boxes
 * into a recorder, points an AiProxyClient at the fake server and shows the window, while ask()
 * types text and clicks Ask. reply() and option() assemble proxy replies from JSON. Recorded
 * captures every query, letter, body, hand-off and audit the window triggers, so a test can check
 * what a choice did.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "correspondence/tests/FakeHttpsServer.h"
#include "correspondence/AiAssistantRules.h"
#include "correspondence/WebServices.h"
#include "correspondence/ui/AiAssistantWindow.h"
#include "correspondence/ui/ChatBubble.h"

#include "accounts/TaskHelpers.h"
#include "core/app/SessionState.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::FakeHttpsServer;

namespace {

// Builds a successful proxy reply. The token figures are fixed so tests can check the formatted
// labels (5000 shows as "Weekly Used: 5,000"), and option_count always equals the number of
// options given.
QByteArray reply(const QJsonArray &options)
{
    QJsonObject o;
    o.insert(QStringLiteral("transaction_ok"), true);
    o.insert(QStringLiteral("tokens_used"), 1234);
    o.insert(QStringLiteral("tokens_remaining"), 98766);
    o.insert(QStringLiteral("weekly_tokens_used"), 5000);
    o.insert(QStringLiteral("option_count"), int(options.size()));
    o.insert(QStringLiteral("options"), options);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject option(const QString &answer, const QString &type, int index, const QString &name,
                   const QString &description = {})
{
    QJsonObject o;
    o.insert(QStringLiteral("answer"), answer);
    o.insert(QStringLiteral("resource_type"), type);
    o.insert(QStringLiteral("resource_index"), index);
    o.insert(QStringLiteral("resource_name"), name);
    o.insert(QStringLiteral("description"), description);
    return o;
}

// Answer text with three bold option headers. Only the first option carries it, and it is the text
// the window shows for the whole reply.
const QString kThreeOptions = QStringLiteral(
    "I found three ways to do that:\n**OPTION 1:** Run the query \"Birthdays Next Month\".\n**OPTION 2:** Print the "
    "birthday letter from the letter library.\n**OPTION 3:** Read the help topic on birthday reminders.\nType the "
    "number of the option you want.");

// Three options of different resource types: query 501, letter 10004, and an FAQ whose description
// is what the chat shows when that option is picked.
QByteArray threeOptions()
{
    return reply({option(kThreeOptions, QStringLiteral("QUERY"), 501, QStringLiteral("Birthdays Next Month")),
                  option(QStringLiteral("letter"), QStringLiteral("LETTER"), 10004, QStringLiteral("Birthday letter")),
                  option(QStringLiteral("faq"), QStringLiteral("FAQ"), 7, QStringLiteral("Reminders"),
                         QStringLiteral("Birthday reminders appear every two minutes."))});
}

// Each action appends its arguments and reports success; handOff returns handOffResult, so a test
// can simulate a refused hand-off. The lambdas capture this, so a Recorded must outlive any window
// that uses its actions.
struct Recorded
{
    QList<std::pair<int, QString>> queries;
    QList<int> cannedLetters;
    QStringList bodies;
    QList<int> handOffs;
    QStringList audits;
    ServiceResult handOffResult = ServiceResult::Done;

    AssistantResourceActions actions()
    {
        AssistantResourceActions a;
        a.openQuery = [this](int id, const QString &caption) {
            queries << std::pair{id, caption};
            return ServiceResult::Done;
        };
        a.buildCannedLetter = [this](int code) {
            cannedLetters << code;
            return true;
        };
        a.writeBody = [this](const QString &text) {
            bodies << text;
            return true;
        };
        a.handOff = [this](int kind) {
            handOffs << kind;
            return handOffResult;
        };
        a.audit = [this](const QString &group, const QString &text) { audits << group + QLatin1Char('|') + text; };
        return a;
    }
};

// Member order matters: the message recorder and its scope, the server and the Recorded are built
// before the window and destroyed after it.
struct AssistantFixture
{
    test::ScopedUserDataDir dataDir;
    test::RecordingMessageService messages;
    test::ScopedMessageService scoped{&messages};
    FakeHttpsServer server;
    Recorded recorded;
    std::unique_ptr<AiAssistantWindow> window;

    AssistantFixture()
    {
        ResetSessionState();
        ResetTaskGlobals();
        // bQueries grants the right to open query results; queryAnswerOffersItsResults turns it
        // off and on to check this.
        grUser.ProducerCode = QStringLiteral("PAT");
        grUser.bQueries = true;
        grAgent.Agency = QStringLiteral("Agent Insurance");
        // The test authority is trusted so the client's TLS accepts the fake server's certificate.
        test::trustTestAuthority();
        auto client = std::make_unique<AiProxyClient>(
            QUrl(QStringLiteral("https://%1/ai/query").arg(server.hostAndPort())), grAgent.Agency, 7, webServiceTls());
        window = std::make_unique<AiAssistantWindow>(std::move(client), recorded.actions());
        window->resize(760, 640);
        window->show();
    }
    void ask(const QString &text)
    {
        window->EditInput->setText(text);
        window->btnAsk->click();
    }
    // Text of the newest chat message, whether from the user or from the assistant.
    QString lastText() const { return window->messages().last().MessageText; }
    QList<QPushButton *> resourceButtons() const
    {
        return window->findChildren<QPushButton *>(QStringLiteral("btnResource"));
    }
};

} // namespace

class TestAiAssistantWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Stops the run early when the test certificates could not be made, since every proxy test
        // depends on them.
        QVERIFY2(test::testCertificates().error.isEmpty(), qPrintable(test::testCertificates().error));
    }

    void courtesyAndTrustAreAnsweredWithoutTheProxy_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("answerStart");
        QTest::newRow("thanks") << " Thanks!! " << "";
        QTest::newRow("ok") << "OK." << "";
        QTest::newRow("trust") << "Can the AI be trusted? I mean trust" << "You can trust ZQX AI as a helper";
        QTest::newRow("accuracy") << "how accurate is it" << "ZQX AI is generally reliable";
    }
    // Courtesy and trust questions never reach the server. The chat holds the greeting, the
    // trimmed user text and one answer, and the input box is cleared. An empty answerStart accepts
    // any reply from the thanks rotation.
    void courtesyAndTrustAreAnsweredWithoutTheProxy()
    {
        QFETCH(QString, input);
        QFETCH(QString, answerStart);
        AssistantFixture f;
        f.ask(input);
        QCOMPARE(f.server.connections, 0);
        QCOMPARE(f.window->messages().size(), 3);
        QCOMPARE(f.window->messages().at(1).MessageText, input.trimmed());
        QVERIFY(f.window->messages().at(1).IsUser);
        if (answerStart.isEmpty())
            QVERIFY(assistantThanks().contains(f.lastText()));
        else
            QVERIFY2(f.lastText().startsWith(answerStart), qPrintable(f.lastText()));
        QVERIFY(f.window->EditInput->text().isEmpty());
    }

    // The first thanks uses today's start index and the next one the following index modulo 5, so
    // start 4 moves on to 0.
    void thanksRotate()
    {
        AssistantFixture f;
        const int start = thanksStartIndex(QDate::currentDate());
        f.ask(QStringLiteral("thanks"));
        QCOMPARE(f.lastText(), assistantThanks().at(start));
        f.ask(QStringLiteral("cool"));
        QCOMPARE(f.lastText(), assistantThanks().at((start + 1) % 5));
    }

    // "2 please" is resolved against the stored options with no second request. Option 2 is letter
    // 10004, so the window builds the canned letter, hands off once with kind 1, writes one audit,
    // sets the activity note and is accepted.
    void threeOptionsThenPickingOneByNumber()
    {
        AssistantFixture f;
        f.server.defaultReply = FakeHttpsServer::respond(200, "OK", threeOptions(), "application/json");
        f.ask(QStringLiteral("Who has a birthday next month?"));
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(f.lastText(), kThreeOptions);
        QVERIFY(f.resourceButtons().isEmpty());
        QCOMPARE(f.window->rzspTokensUsed->text(), QStringLiteral("Weekly Used: 5,000"));
        QCOMPARE(f.window->rzspTokensRemaining->text(), QStringLiteral("Remaining: 98,766"));
        QCOMPARE(f.window->rzspSessionTokens->text(), QStringLiteral("This Chat: 1,234"));
        QCOMPARE(f.window->RzStatusPane1->text(), QStringLiteral("Ready"));

        // The option headers are bold, the rest plain.
        auto bubbles = f.window->findChildren<ChatBubble *>();
        QTextDocument *doc = bubbles.last()->textBox()->document();
        QStringList boldLines;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.begin().fragment().charFormat().fontWeight() == QFont::Bold)
                boldLines << b.text();
        QCOMPARE(boldLines, (QStringList{"**OPTION 1:**", "**OPTION 2:**", "**OPTION 3:**"}));

        // A screenshot is saved only when ZQX_SCREENSHOT_DIR is set; otherwise this step is
        // skipped.
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
            f.window->grab().save(shots + QStringLiteral("/AIAssistantForm.png"));
        }

        f.ask(QStringLiteral("2 please"));
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(f.window->selectedResource().index, 10004);
        QCOMPARE(f.recorded.cannedLetters, QList<int>{10004});
        QCOMPARE(f.recorded.handOffs, QList<int>{1});
        QCOMPARE(f.recorded.audits, QStringList{"Letter|Opened letter"});
        QCOMPARE(TaskGlobals.ActivityLogNote, QStringLiteral("Opened catalog letter via AI Assistant"));
        QCOMPARE(f.window->result(), int(QDialog::Accepted));
    }

    void pickingQueryAndFaqOptions_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QString>("lastText");
        // "1" opens query 501 with its resource name as caption, and the last chat line is then
        // the user's own "1". "option 3" shows the FAQ description and opens no query.
        QTest::newRow("query") << "1" << 1 << "1";
        QTest::newRow("faq") << "option 3" << 0 << "Birthday reminders appear every two minutes.";
    }
    void pickingQueryAndFaqOptions()
    {
        QFETCH(QString, input);
        QFETCH(int, queries);
        QFETCH(QString, lastText);
        AssistantFixture f;
        f.server.defaultReply = FakeHttpsServer::respond(200, "OK", threeOptions(), "application/json");
        f.ask(QStringLiteral("birthdays?"));
        f.ask(input);
        QCOMPARE(f.server.requests.size(), 1);
        QCOMPARE(f.recorded.queries.size(), queries);
        if (queries)
            QCOMPARE(f.recorded.queries.first(), (std::pair<int, QString>{501, QStringLiteral("Birthdays Next Month")}));
        QCOMPARE(f.lastText(), lastText);
    }

    // With only three options, "4" is not a choice and goes to the proxy as a second request. Its
    // question carries both user lines joined by CRLF.
    void outOfRangeChoiceIsANewQuestion()
    {
        AssistantFixture f;
        f.server.defaultReply = FakeHttpsServer::respond(200, "OK", threeOptions(), "application/json");
        f.ask(QStringLiteral("birthdays?"));
        f.ask(QStringLiteral("4"));
        QCOMPARE(f.server.requests.size(), 2);
        // Several options left the history alone: the new question goes alone.
        QCOMPARE(QJsonDocument::fromJson(f.server.requests.at(1).body).object().value(QLatin1String("user_question")),
                 QJsonValue(QStringLiteral("User: birthdays?\r\nUser: 4")));
    }

    void draftedLetterOpensThroughTheHandOff_data()
    {
        QTest::addColumn<int>("handOffResult");
        QTest::addColumn<QStringList>("audits");
        QTest::newRow("handed over") << int(ServiceResult::Done) << QStringList{"Letter|Opened AI custom drafted letter"};
        QTest::newRow("refused") << int(ServiceResult::Cancelled) << QStringList{};
    }
    // The shown answer drops the option header and the "Body:" label, while the letter body ends
    // before the blank line and the closing question. Open Letter writes the body and hands off;
    // the activity note is set either way, but the audit and the Accepted result follow only a
    // Done hand-off.
    void draftedLetterOpensThroughTheHandOff()
    {
        QFETCH(int, handOffResult);
        QFETCH(QStringList, audits);
        AssistantFixture f;
        f.recorded.handOffResult = ServiceResult(handOffResult);
        f.server.defaultReply = FakeHttpsServer::respond(
            200, "OK",
            reply({option(QStringLiteral("**OPTION 1:** Body: Dear Ann,\nYour policy renews soon.\n\nIs this what you "
                                         "had in mind?"),
                          QStringLiteral("CUSTOM_LETTER"), 0, QString())}),
            "application/json");
        f.ask(QStringLiteral("Draft a renewal letter to Ann"));
        QCOMPARE(f.lastText(), QStringLiteral("Dear Ann,\nYour policy renews soon.\n\nIs this what you had in mind?"));
        QCOMPARE(f.window->draftLetterBody(), QStringLiteral("Dear Ann,\nYour policy renews soon."));
        QCOMPARE(f.resourceButtons().size(), 1);
        QCOMPARE(f.resourceButtons().first()->text(), QStringLiteral("Open Letter"));
        f.resourceButtons().first()->click();
        QCOMPARE(f.recorded.bodies, QStringList{"Dear Ann,\nYour policy renews soon."});
        QCOMPARE(f.recorded.handOffs, QList<int>{1});
        QCOMPARE(TaskGlobals.ActivityLogNote, QStringLiteral("AI custom drafted letter"));
        QCOMPARE(f.recorded.audits, audits);
        QCOMPARE(f.window->result() == QDialog::Accepted, !audits.isEmpty());
    }

    // With bQueries false the Open Results button opens nothing; once it is true again the same
    // button opens query 501, so the right is checked at click time.
    void queryAnswerOffersItsResults()
    {
        AssistantFixture f;
        f.server.defaultReply = FakeHttpsServer::respond(
            200, "OK",
            reply({option(QStringLiteral("**OPTION 1:** Run \"Birthdays Next Month\"."), QStringLiteral("QUERY"), 501,
                          QStringLiteral("Birthdays Next Month"))}),
            "application/json");
        f.ask(QStringLiteral("birthdays"));
        QCOMPARE(f.lastText(), QStringLiteral("Run \"Birthdays Next Month\"."));
        QCOMPARE(f.resourceButtons().size(), 1);
        QCOMPARE(f.resourceButtons().first()->text(), QStringLiteral("Open Results"));
        grUser.bQueries = false;
        f.resourceButtons().first()->click();
        QVERIFY(f.recorded.queries.isEmpty());
        grUser.bQueries = true;
        f.resourceButtons().first()->click();
        QCOMPARE(f.recorded.queries.size(), 1);
        QCOMPARE(f.recorded.queries.first().first, 501);
    }

    // Tags, an image and a link in the model text must appear literally: the plain text matches
    // and the HTML holds no image or link element.
    void modelTextIsNeverMarkup()
    {
        AssistantFixture f;
        const QString text = QStringLiteral("<b>bold?</b> <img src=\"x\"> & <a href=\"http://x\">link</a>");
        f.server.defaultReply
            = FakeHttpsServer::respond(200, "OK", reply({option(text, QStringLiteral("FAQ"), 1, QString())}));
        f.ask(QStringLiteral("markup please"));
        QTextEdit *box = f.window->findChildren<ChatBubble *>().last()->textBox();
        QCOMPARE(box->toPlainText(), text);
        QVERIFY(!box->toHtml().contains(QLatin1String("<img")));
        QVERIFY(!box->toHtml().contains(QLatin1String("<a href")));
    }

    void failuresAreShownAsAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // Covers a refusal the proxy sends itself, a body that is not JSON, a 502 with its
        // friendly notice, and a 404 shown as a plain HTTP error.
        QTest::newRow("refusal") << 200 << QByteArray("{\"transaction_ok\":false,\"options\":[{\"answer\":\"No tokens "
                                                      "left.\"}]}")
                                 << "No tokens left.";
        QTest::newRow("html") << 200 << QByteArray("<html>down</html>")
                              << "Invalid response from server (not JSON): <html>down</html>";
        QTest::newRow("502") << 502 << QByteArray() << "The AI Assistant service is temporarily unavailable. Please try "
                                                       "again in a few minutes or contact ZQX Tech Support.";
        QTest::newRow("404") << 404 << QByteArray() << "HTTP Error 404: Not Found";
    }
    // Each failure becomes the assistant's reply, offers no resource buttons, and leaves Ask
    // enabled and the status at Ready.
    void failuresAreShownAsAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        AssistantFixture f;
        f.server.defaultReply
            = FakeHttpsServer::respond(status, status == 502 ? "Bad Gateway" : status == 404 ? "Not Found" : "OK", body);
        f.ask(QStringLiteral("hello"));
        QCOMPARE(f.lastText(), shown);
        QVERIFY(f.resourceButtons().isEmpty());
        QVERIFY(f.window->btnAsk->isEnabled());
        QCOMPARE(f.window->RzStatusPane1->text(), QStringLiteral("Ready"));
    }

    // The first greeting is the fixed opening text. Each New Chat clears the chat to one greeting
    // and moves both rotations on by two, to index 1 and then 3.
    void newChatAdvancesTheRotationsByTwo()
    {
        AssistantFixture f;
        QCOMPARE(f.lastText(), QString::fromLatin1(OpeningGreeting));
        f.window->btnNewChat->click();
        QCOMPARE(f.window->messages().size(), 1);
        QCOMPARE(f.lastText(), assistantGreetings().at(1));
        QCOMPARE(f.window->lblQuestion->text(), assistantPrompts().at(1));
        f.window->btnNewChat->click();
        QCOMPARE(f.lastText(), assistantGreetings().at(3));
        QCOMPARE(f.window->lblQuestion->text(), assistantPrompts().at(3));
    }

    // Blank input and a window built without a client each raise a message box instead of a chat
    // reply, and neither contacts the server.
    void emptyInputAndMissingProxySaySo()
    {
        AssistantFixture f;
        f.ask(QStringLiteral("   "));
        QCOMPARE(f.messages.requests().last().text, QStringLiteral("Please enter a request."));
        Recorded recorded;
        AiAssistantWindow offline(nullptr, recorded.actions());
        offline.EditInput->setText(QStringLiteral("hello"));
        offline.btnAsk->click();
        QCOMPARE(f.messages.requests().last().text,
                 QStringLiteral("AI Assistant is not available. Please close and reopen this window."));
        QCOMPARE(f.server.connections, 0);
    }
};

// Registers the test class with the suite's test registry.
ZQX_TEST_CLASS(TestAiAssistantWindow)
#include "tst_aiassistantwindow.moc"
