/*
 * Tests the SMS text-messaging window, its vendor credentials dialog and the commands that open
 * them. SmsWindowFixture provides a database with the SMS tables, a temporary user data directory
 * and a recording message service, and sets up a producer with SMS rights. setUpCredentials and
 * pointAt must run before prepare() and a send for requests to reach the FakeHttpsServer. The
 * tests read back each request's query string and the recipient grid's columns. Server replies
 * decide each row's status and whether an activity-log row is written.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "correspondence/tests/FakeHttpsServer.h"
#include "correspondence/tests/SmsFixture.h"
#include "correspondence/CredentialCipher.h"
#include "correspondence/SmsCredentials.h"
#include "correspondence/SmsSendList.h"
#include "correspondence/WebServices.h"
#include "correspondence/ui/SmsCredentialsDialog.h"
#include "correspondence/ui/TextMessageCommands.h"
#include "correspondence/ui/TextMessageWindow.h"

#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::FakeHttpsServer;
using zqx::test::ModalDriver;

namespace {

struct SmsWindowFixture
{
    // Members are built in declaration order, so messages exists before scoped takes its address.
    // They are destroyed in reverse, so scoped is torn down before messages goes away.
    test::TestDatabase db{test::TestDatabase::BaseSchema{}, test::smsTablesDdl()};
    test::ScopedUserDataDir dataDir;
    test::RecordingMessageService messages;
    test::ScopedMessageService scoped{&messages};

    // Session state is reset before grUser is filled, so earlier tests leave nothing behind.
    // trustTestAuthority runs in every fixture, after initTestCase has checked that the test
    // certificates loaded.
    SmsWindowFixture()
    {
        ResetSessionState();
        grUser.ProducerCode = QStringLiteral("PAT");
        grUser.ProducerName = QStringLiteral("Pat Agent");
        grUser.bSMStext = true;
        test::trustTestAuthority();
    }
    // The password contains & and +, so a later check that it arrives decoded intact proves it was
    // encoded in the query string. SMSVendor must also be set on grUser for the window to treat
    // the vendor as configured.
    void setUpCredentials()
    {
        SaveMessageMediaCredentials(db.connectionName(), QStringLiteral("PAT"), QStringLiteral("agency one"),
                                    QStringLiteral("p&w+d"), QStringLiteral("Reply STOP to end."));
        grUser.SMSVendor = QString::fromLatin1(SmsVendorName);
    }
    // Stores the fake server's host and port under the SMS Service Host value in the user
    // registry, where the sender looks for its address.
    void pointAt(const FakeHttpsServer &server)
    {
        SetRegistryData(rrUser, QLatin1String(WebServicesSection), QStringLiteral("SMS Service Host"),
                        server.hostAndPort(), rdString);
    }
    // The Logged column is read as "1" or "0" from its check state, and other columns by their
    // text.
    QStringList column(TextMessageWindow &w, int column)
    {
        QStringList values;
        for (int row = 0; row < w.dxmdt_Recipients->rowCount(); ++row)
            values << (column == TextMessageWindow::Logged
                           ? QString::number(w.dxmdt_Recipients->item(row, column)->checkState() == Qt::Checked)
                           : w.dxmdt_Recipients->item(row, column)->text());
        return values;
    }
};

} // namespace

class TestTextMessageWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(test::testCertificates().error.isEmpty(), qPrintable(test::testCertificates().error));
    }

    void sendsEachRowAndLogsMembersOnly()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        FakeHttpsServer server;
        // Replies are used in order. The second row's body "NOT OK" must mark that row NOT SENT
        // even though the HTTP status is 200.
        server.replies << FakeHttpsServer::respond(200, "OK", "OK") << FakeHttpsServer::respond(200, "OK", "NOT OK")
                       << FakeHttpsServer::respond(200, "OK", "OK");
        f.pointAt(server);
        // A list as the query grid writes it: the opted-out member 13 is dropped.
        writeSendList({{QStringLiteral("Ann Lee"), QStringLiteral("(918) 555-0101"), QStringLiteral("11")},
                       {QStringLiteral("Oz Lee"), QStringLiteral("9185550103"), QStringLiteral("13")},
                       {QStringLiteral("Jo, Jr. Lee"), QStringLiteral("19185550107"), QStringLiteral("17")},
                       {QStringLiteral("Pat Agent"), QStringLiteral("918 555 0199"), QStringLiteral("Employee")}});

        TextMessageWindow w(f.db.connectionName(), false);
        // Only three rows must load. Pat Agent has "Employee" instead of a member id, so Pat is
        // sent to but never logged.
        QVERIFY(w.prepare());
        QCOMPARE(w.windowTitle(), QStringLiteral("ZQX Text Messaging via Message Media"));
        QCOMPARE(f.column(w, TextMessageWindow::RecpName),
                 (QStringList{"Ann Lee", "Jo, Jr. Lee", "Pat Agent"}));
        QCOMPARE(f.column(w, TextMessageWindow::RecpSent), (QStringList{"Pending", "Pending", "Pending"}));
        // The leading and trailing blanks must be trimmed, while &, #, + and % reach the server
        // unchanged after decoding.
        w.mmoMsgOut->setPlainText(QStringLiteral("  a&b #5 +1%  "));
        // A screenshot is saved only when the environment variable names a directory.
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.grab().save(shots + QStringLiteral("/dlgSMS.png"));
        }
        w.btnSendMessage->click();

        QCOMPARE(f.column(w, TextMessageWindow::RecpSent), (QStringList{"Sent", "NOT SENT", "Sent"}));
        QCOMPARE(f.column(w, TextMessageWindow::Logged), (QStringList{"1", "0", "0"}));
        QCOMPARE(server.requests.size(), 3);
        // An 11-digit number starting with 1 must be sent with a leading +.
        QCOMPARE(FakeHttpsServer::queryValue(server.requests.at(1).target, "phone"), QStringLiteral("+19185550107"));
        QCOMPARE(FakeHttpsServer::queryValue(server.requests.at(0).target, "message"), QStringLiteral("a&b #5 +1%"));
        QCOMPARE(FakeHttpsServer::queryValue(server.requests.at(0).target, "password"), QStringLiteral("p&w+d"));
        // Exactly one log row is expected: the member whose send succeeded, with the trimmed text
        // and the producer's name.
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACTIVITYLOG").toInt(), 1);
        QCOMPARE(f.db.scalar("SELECT FK_MEMBER_ID || '|' || CAST(NOTES AS VARCHAR(50)) || '|' || PNAME FROM ACTIVITYLOG")
                     .toString(),
                 QStringLiteral("11|a&b #5 +1%|Pat Agent"));
        // The summary reports both the unlogged employee message and the failed send, and the
        // window ends Accepted.
        QCOMPARE(w.lastSummary.text,
                 QStringLiteral("\nMessages were sent but one message was not logged in the Activity Log.\nOne message "
                                "was not sent."));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // Every connection is dropped, so each row must end in ERROR and no log row is written.
    // configureSender is set before prepare so that the sender's pause is a recorder, not a real
    // wait. One 500 ms pause is expected per row.
    void droppedConnectionsEndInErrorAndLaterRowsDoNotWait()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::drop();
        f.pointAt(server);
        writeSendList({{QStringLiteral("Ann Lee"), QStringLiteral("9185550101"), QStringLiteral("11")},
                       {QStringLiteral("Jo Lee"), QStringLiteral("9185550107"), QStringLiteral("17")}});
        TextMessageWindow w(f.db.connectionName(), false);
        QList<int> pauses;
        w.configureSender = [&](SmsSender &sender) { sender.pause = [&](int ms) { pauses << ms; }; };
        QVERIFY(w.prepare());
        w.mmoMsgOut->setPlainText(QStringLiteral("hello"));
        w.btnSendMessageClick();
        QCOMPARE(f.column(w, TextMessageWindow::RecpSent), (QStringList{"ERROR", "ERROR"}));
        QCOMPARE(pauses, (QList<int>{500, 500}));
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM ACTIVITYLOG").toInt(), 0);
    }

    void invalidTypedPhoneIsNotSent()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        FakeHttpsServer server;
        server.defaultReply = FakeHttpsServer::respond(200, "OK", "OK");
        f.pointAt(server);
        // An empty list file lets prepare succeed with no rows, so the test can add its own
        // recipient.
        writeSendList({});
        TextMessageWindow w(f.db.connectionName(), false);
        QVERIFY(w.prepare());
        // A seven-digit number with no name or member must be marked INVALID, and the server must
        // never be contacted.
        w.addRecipient({QString(), QStringLiteral("555-0101"), QString()});
        w.mmoMsgOut->setPlainText(QStringLiteral("hello"));
        w.btnSendMessageClick();
        QCOMPARE(f.column(w, TextMessageWindow::RecpSent), QStringList{"INVALID"});
        QCOMPARE(server.connections, 0);
    }

    // 150 characters keeps the normal text color, and 151 turns it red.
    void countTurnsRedAboveOneHundredFifty_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("red");
        QTest::newRow("150") << 150 << false;
        QTest::newRow("151") << 151 << true;
    }
    void countTurnsRedAboveOneHundredFifty()
    {
        QFETCH(int, length);
        QFETCH(bool, red);
        SmsWindowFixture f;
        TextMessageWindow w(f.db.connectionName(), false);
        // The character count label must show the exact length. prepare is not needed for this.
        w.mmoMsgOut->setPlainText(QString(length, QLatin1Char('x')));
        QCOMPARE(w.lblCharCount->text(), QString::number(length));
        QCOMPARE(w.mmoMsgOut->palette().color(QPalette::Text) == QColor(Qt::red), red);
    }

    // Checking Add On appends a newline and the saved add-on text, and unchecking removes them. If
    // the message already ends with that text, checking must not add it again.
    void addOnTextComesAndGoes()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        writeSendList({});
        TextMessageWindow w(f.db.connectionName(), false);
        QVERIFY(w.prepare());
        w.mmoMsgOut->setPlainText(QStringLiteral("Call us"));
        w.chkAddOnText->click();
        QCOMPARE(w.mmoMsgOut->toPlainText(), QStringLiteral("Call us\nReply STOP to end."));
        w.chkAddOnText->click();
        QCOMPARE(w.mmoMsgOut->toPlainText(), QStringLiteral("Call us"));
        // Already there: not added twice.
        w.mmoMsgOut->setPlainText(QStringLiteral("Hi\nReply STOP to end."));
        w.chkAddOnText->click();
        QCOMPARE(w.mmoMsgOut->toPlainText(), QStringLiteral("Hi\nReply STOP to end."));
    }

    // Clicking the bottom panel fills the message with each recipient's number in +1 form, one per
    // line. An empty message is filled without a question. Typed text leads to one question: Yes
    // replaces the text, No keeps it.
    void bottomPanelPutsThePhonesInAfterAsking_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("questions");
        QTest::newRow("empty message") << "" << int(mrNo) << "+19185550101\n+19185550107" << 0;
        QTest::newRow("typed, replaced") << "Hello" << int(mrYes) << "+19185550101\n+19185550107" << 1;
        QTest::newRow("typed, kept") << "Hello" << int(mrNo) << "Hello" << 1;
    }
    void bottomPanelPutsThePhonesInAfterAsking()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(QString, after);
        QFETCH(int, questions);
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        writeSendList({{QStringLiteral("Ann Lee"), QStringLiteral("9185550101"), QStringLiteral("11")},
                       {QStringLiteral("Jo Lee"), QStringLiteral("9185550107"), QStringLiteral("17")}});
        TextMessageWindow w(f.db.connectionName(), false);
        QVERIFY(w.prepare());
        w.mmoMsgOut->setPlainText(typed);
        f.messages.setDefaultAnswer(answer);
        w.pnlBottom->click();
        QCOMPARE(w.mmoMsgOut->toPlainText(), after);
        QCOMPARE(f.messages.requests().size(), questions);
    }

    // With no saved credentials, prepare must open the credentials dialog. After Cancel, prepare
    // returns false.
    void withoutCredentialsTheSetupOpens()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        QString caption;
        ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            ModalDriver::findButton(modal, QStringLiteral("Cancel"))->click();
        });
        TextMessageWindow w(f.db.connectionName(), false);
        QVERIFY(!w.prepare());
        QVERIFY(driver.acted());
        QCOMPARE(caption, QStringLiteral("Please Enter Message Vendor Credentials"));
    }

    // With an empty service address, the send must stop with one message that does not show the
    // password, and the row stays Pending.
    void sendWithoutServiceAddressSaysSo()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        SetRegistryData(rrUser, QLatin1String(WebServicesSection), QStringLiteral("SMS Service Host"), QString(),
                        rdString);
        writeSendList({{QStringLiteral("Ann Lee"), QStringLiteral("9185550101"), QStringLiteral("11")}});
        TextMessageWindow w(f.db.connectionName(), false);
        QVERIFY(w.prepare());
        w.btnSendMessageClick();
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith(QLatin1String("Unable to send.")));
        QVERIFY(!f.messages.requests().first().text.contains(QLatin1String("p&w+d")));
        QCOMPARE(f.column(w, TextMessageWindow::RecpSent), QStringList{"Pending"});
    }
};

class TestSmsCredentialsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Save stays disabled until something is typed, and the image toggles the password echo. A
    // user name alone is rejected with a message and nothing stored. Complete credentials are
    // accepted, set the vendor on grUser and store the password in protected form. A new dialog
    // must show the saved values in readable form.
    void savesOnlyCompleteCredentials()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        SmsCredentialsDialog dialog(f.db.connectionName(), QStringLiteral("PAT"));
        QVERIFY(!dialog.btnSave->isEnabled());
        QCOMPARE(dialog.edtMMPW->echoMode(), QLineEdit::Password);
        dialog.imgMM->click();
        QCOMPARE(dialog.edtMMPW->echoMode(), QLineEdit::Normal);
        QTest::keyClicks(dialog.edtMMUserName, QStringLiteral("agency one"));
        QVERIFY(dialog.btnSave->isEnabled());
        dialog.btnSave->click();
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Please complete all vendor credentials."));
        QVERIFY(f.db.scalar("SELECT SMSVENDOR FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").isNull());

        QTest::keyClicks(dialog.edtMMPW, QStringLiteral("s3cret"));
        QTest::keyClicks(dialog.edtAddOnText, QStringLiteral("Thanks"));
        dialog.btnSave->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(grUser.SMSVendor, QStringLiteral("Message Media"));
        const QString stored = f.db.scalar("SELECT SMSPASSWORD FROM PRODUCERS WHERE PK_PRODUCERS = 'PAT'").toString();
        QVERIFY(CredentialCipher::isProtected(stored));

        // Shown again, it holds what was saved.
        SmsCredentialsDialog again(f.db.connectionName(), QStringLiteral("PAT"));
        QCOMPARE(again.edtMMUserName->text(), QStringLiteral("agency one"));
        QCOMPARE(again.edtMMPW->text(), QStringLiteral("s3cret"));
        QCOMPARE(again.edtAddOnText->text(), QStringLiteral("Thanks"));
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            again.grab().save(shots + QStringLiteral("/dlgSMScredentials.png"));
        }
    }
};

class TestTextMessageCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Account 1 must open the window listing its members that have cell numbers. Account 2 has
    // none, so it gets a Cannot send message and no window.
    void clientCommandListsTextableMembersOrSaysWhyNot_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("members with cells") << qint64(1) << "" << QStringList{"Ann Lee", "Jo, Jr. Lee"};
        QTest::newRow("no cell phones") << qint64(2) << "Cell phone numbers are blank" << QStringList{};
    }
    void clientCommandListsTextableMembersOrSaysWhyNot()
    {
        QFETCH(qint64, account);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        f.setUpCredentials();
        DataModule dm(f.db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), account));
        QStringList shown;
        ModalDriver driver([&](QWidget *modal) {
            if (auto *window = qobject_cast<TextMessageWindow *>(modal)) {
                for (int row = 0; row < window->dxmdt_Recipients->rowCount(); ++row)
                    shown << window->dxmdt_Recipients->item(row, TextMessageWindow::RecpName)->text();
                window->reject();
            }
        });
        SendTextMessageToClient(dm, nullptr);
        QCOMPARE(shown, names);
        if (message.isEmpty()) {
            QVERIFY(driver.acted());
            QVERIFY(f.messages.requests().isEmpty());
        } else {
            QCOMPARE(f.messages.requests().size(), 1);
            QVERIFY(f.messages.requests().first().text.startsWith(message));
            QCOMPARE(f.messages.requests().first().title, QStringLiteral("Cannot send message..."));
        }
    }

    // EveryModal makes the driver see every modal, so the captions list proves that only the setup
    // dialog appeared. Rejecting it must leave no send list file behind.
    void withoutVendorTheSetupComesFirst()
    {
        SmsWindowFixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        DataModule dm(f.db.connectionName());
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 1));
        QStringList captions;
        ModalDriver driver(ModalDriver::EveryModal, [&](QWidget *modal) {
            captions << modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        SendTextMessageToEmployee(dm, nullptr);
        QCOMPARE(captions, QStringList{"ZQX Text Messaging Setup"});
        QVERIFY(!QFile::exists(sendListPath()));
    }
};

// Registers all three test classes. The single .moc include covers every Q_OBJECT class in this
// file.
ZQX_TEST_CLASS(TestTextMessageWindow)
ZQX_TEST_CLASS(TestTextMessageCommands)
ZQX_TEST_CLASS(TestSmsCredentialsDialog)
#include "tst_textmessagewindow.moc"
