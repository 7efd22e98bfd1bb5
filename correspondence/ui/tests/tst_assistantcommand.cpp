/*
 * Tests the main window's AI assistant command from start to finish without a network or a word
 * processor. A local HTTPS server gives a fixed answer, and the proxy host in the user's
 * WebServices registry section is pointed at it. The agency id goes into CONFIG and the household
 * record is selected. The hand-off's start function is swapped for a lambda that records the
 * launch instead of running a program. A ModalDriver works the assistant window while
 * showAIAssistant runs: it types, asks and picks the one offered resource. The test then checks
 * the single request, the Body.Txt written to the hand-off folder, and the history row.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/WebServices.h"
#include "correspondence/tests/CorrespondenceFixture.h"
#include "correspondence/tests/FakeHttpsServer.h"
#include "correspondence/ui/AiAssistantWindow.h"
#include "correspondence/ui/CorrespondenceWindows.h"

#include "accounts/TaskHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::CorrespondenceFixture;
using zqx::test::FakeHttpsServer;
using zqx::test::ModalDriver;

// The main window's AI assistant command, from the registered services to the
// letter hand-off, with the proxy found through its settings.
class TestAssistantCommand : public QObject
{
    Q_OBJECT
private slots:
    void draftedLetterReachesTheWordProcessor()
    {
        // The test certificates must load before the server can serve HTTPS, and their error text
        // becomes the failure message.
        QVERIFY2(test::testCertificates().error.isEmpty(), qPrintable(test::testCertificates().error));
        CorrespondenceFixture f;
        test::trustTestAuthority();
        FakeHttpsServer server;
        // Every request gets this reply. It has one CUSTOM_LETTER option at index 0, so the window
        // should show exactly one resource button. The answer carries a "Body: " prefix and a
        // closing question, neither of which may reach Body.Txt.
        server.defaultReply = FakeHttpsServer::respond(
            200, "OK",
            "{\"transaction_ok\":true,\"tokens_used\":10,\"tokens_remaining\":90,\"weekly_tokens_used\":10,"
            "\"option_count\":1,\"options\":[{\"answer\":\"Body: Dear Ann,\\nWelcome aboard.\\nIs this what you had "
            "in mind?\",\"resource_type\":\"CUSTOM_LETTER\",\"resource_index\":0}]}",
            "application/json");
        // The proxy host is taken from this registry value, so pointing it at the server's host
        // and port sends the request to the fake server.
        SetRegistryData(rrUser, QLatin1String(WebServicesSection), QStringLiteral("AI Proxy Host"),
                        server.hostAndPort(), rdString);
        // The request body shows this id as the number 42 in "agency_id".
        QVERIFY(f.db.exec(QStringLiteral("INSERT INTO CONFIG (ITEM_NAME, ITEM_VALUE) VALUES ('AI_AGENCY_ID', '42')")));

        DataModule dm(f.db.connectionName());
        dm.qHousehold->open();
        // Household 1 is the account the history row is checked against (FK_ID = 1).
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 1));
        grUser.ProducerCode = QStringLiteral("PAT");
        grUser.bLetters = true;
        // This agency name must appear as "agency_name" in the request body.
        grAgent.Agency = QStringLiteral("Agent Insurance");
        Session.CurrentAccountID = 1;

        QStringList started;
        CorrespondenceWindows windows(dm, nullptr);
        windows.install();
        // Replaced after install() so the recorded launch is the one the assistant causes. The
        // folder is appended after the launch arguments, which makes index 6 the hand-off folder.
        windows.handOff.start = [&](const QString &, const QStringList &arguments, const QProcessEnvironment &env) {
            started = arguments;
            started << env.value(QLatin1String(HandOffFolderVariable));
            return QString();
        };
        bool offered = false;
        // The callback ignores any modal that is not the assistant window.
        ModalDriver driver([&](QWidget *modal) {
            auto *window = qobject_cast<AiAssistantWindow *>(modal);
            if (!window)
                return;
            window->EditInput->setText(QStringLiteral("Draft a welcome letter"));
            window->btnAsk->click();
            const QList<QPushButton *> buttons = window->findChildren<QPushButton *>(QStringLiteral("btnResource"));
            // Only one matching button is clicked, so a second offered option fails the test
            // through offered.
            offered = buttons.size() == 1;
            if (offered)
                buttons.first()->click();
        });
        QCOMPARE(correspondenceServices().showAIAssistant(), ServiceResult::Done);
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
        QVERIFY(offered);

        // A second request would mean the assistant asked the proxy more than once.
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(server.requests.first().body.startsWith("{\"agency_id\":42,\"agency_name\":\"Agent Insurance\""));
        // Seven entries: the six launch arguments plus the appended folder.
        QCOMPARE(started.size(), 7);
        QCOMPARE(started.at(5), QStringLiteral("AI custom drafted letter"));
        // The draft, without the model's question, one line a line.
        QCOMPARE(f.fileBytes(started.at(6) + QStringLiteral("Body.Txt")), QByteArray("Dear Ann,\r\nWelcome aboard.\r\n"));
        // Group and description are joined with '|' so a single scalar checks both columns.
        QCOMPARE(f.db.scalar("SELECT EVENT_GROUP || '|' || EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY WHERE FK_ID = 1")
                     .toString(),
                 QStringLiteral("Letter|Opened AI custom drafted letter"));
    }
};

ZQX_TEST_CLASS(TestAssistantCommand)
#include "tst_assistantcommand.moc"
