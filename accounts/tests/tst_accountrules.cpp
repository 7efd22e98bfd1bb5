/*
 * Tests the account rules on a Firebird test database with the installer's schema, with the data
 * module wired as in the application. A recording message service answers the questions, and a
 * RecordingAccountView takes the place of the windows. Each test builds a Fixture with its own
 * rows, then drives qHousehold through open, append, edit, post or navigation. It then checks the
 * database, the view's record, the recorded messages and the session globals. init and cleanup
 * reset session state around every test, so globals set by one test don't reach the next.
 */
#include "accounts/AccountDataRules.h"
#include "RecordingAccountView.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/AccountRules.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/Registry.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/data/SilentAbort.h"

#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingAccountView;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// A real database with the installer's schema, the data module over it, a
// recording message service and a recording main window / account screen.
struct Fixture
{
    // When the database does not open or a statement fails, the constructor returns early and dm
    // stays null. Tests check that with QVERIFY2(f.dm, ...) and print db.lastError. upgraded runs
    // the schema upgrade steps before the test's rows go in.
    explicit Fixture(const QStringList &ddl = {}, bool upgraded = false)
        : db(TestDatabase::BaseSchema{})
        , scoped(&messages)
    {
        if (!db.isOpen())
            return;
        if (upgraded) {
            QSqlDatabase connection = db.database();
            ModifyDatabaseIfNeeded(connection);
        }
        // Keys of the rows below come from the test, new ones from the generator.
        for (const QString &statement : QStringList{QStringLiteral("SET GENERATOR GEN_HOUSEHOLD_ID TO 1000")} + ddl)
            if (!db.exec(statement))
                return;
        // The data module is built only after every row exists. From the setAccountView call on,
        // everything the rules show goes to this fixture's view.
        dm = std::make_unique<DataModule>(db.connectionName());
        setAccountView(*dm, &view);
    }
    // Returns the first value of the query as text, for short comparisons against a single column
    // or a concatenation.
    QString scalarText(const QString &sql) { return db.scalar(sql).toString(); }

    // Declaration order is construction order: messages exists before scoped takes its address,
    // and dm, declared last, is destroyed first, while view and the message service still exist.
    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    RecordingAccountView view;
    std::unique_ptr<DataModule> dm;
};

// Reads a value from the user registry section as text, as the rules stored it.
QString registryText(const QString &section, const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, section, name, value);
    return value.toString();
}

} // namespace

// The rules of the account dataset, on a real database with the data module's
// own wiring.
class TestAccountRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the whole run early when no database engine root is found. It also adds and at once
    // removes a named connection, exercising the driver before the first fixture.
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("acctrules_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("acctrules_engine_setup"));
    }
    void init()
    {
        ResetSessionState();
        // A producer name of "Jo Smith" matters in arrivingSetsPanelsCaptionsAndActiveRecord,
        // where a pending item with that PNAME lights the "Check Pends" panel.
        grUser.ProducerCode = QStringLiteral("JS");
        grUser.ProducerName = QStringLiteral("Jo Smith");
    }
    void cleanup() { ResetSessionState(); }

    // Opening qHousehold on an empty table inserts one prospect account named "A-Prospect", with
    // status P, the agent's state and six flags set to N, and makes it the current account.
    // grAgent.State must therefore be set before open.
    void emptyDatabaseGetsOneProspectAccount()
    {
        Fixture f;
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        grAgent.State = QStringLiteral("OR");
        f.dm->qHousehold->open();
        QCOMPARE(f.db.scalar("select count(*) from HOUSEHOLD").toInt(), 1);
        QCOMPARE(f.scalarText("select LASTNAME from HOUSEHOLD"), QStringLiteral("A-Prospect"));
        QCOMPARE(f.scalarText("select STATUS from HOUSEHOLD"), QStringLiteral("P"));
        QCOMPARE(f.scalarText("select STATE from HOUSEHOLD"), QStringLiteral("OR"));
        QCOMPARE(f.scalarText("select MAILING_LIST || NONPROFIT || RENTER || DATAVERIFIED || BUSERDEFINED0 || "
                              "BUSERDEFINED4 from HOUSEHOLD"),
                 QStringLiteral("NNNNNN"));
        QCOMPARE(Session.CurrentAccountKey, f.scalarText("select PK_ID from HOUSEHOLD"));

        // Opening again finds the account: no second prospect.
        f.dm->qHousehold->close();
        f.dm->qHousehold->open();
        QCOMPARE(f.db.scalar("select count(*) from HOUSEHOLD").toInt(), 1);
    }

    // While deleted accounts are shown, opening an empty table creates no prospect.
    void deletedAccountsViewStaysEmpty()
    {
        Fixture f;
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Session.ShowingDeletedAccounts = true;
        f.dm->qHousehold->open();
        QCOMPARE(f.db.scalar("select count(*) from HOUSEHOLD").toInt(), 0);
    }

    // Account 1 exists already, so the test sees how append behaves on a table that is not empty.
    void newAccountGetsDefaults()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Baker')")}, true);
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        grAgent.State = QStringLiteral("WA");
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        // Arriving at the new row saves it with its defaults.
        hh.append();
        // The new row is already posted: the dataset is back in Browse right after append.
        QCOMPARE(hh.state(), Dataset::State::Browse);
        QCOMPARE(hh.field("LASTNAME").asString(), QStringLiteral("A-Prospect"));
        QCOMPARE(hh.field("PHONECAPTION_MAIN").asString(), QStringLiteral("Main Phone"));
        QCOMPARE(hh.field("PHONECAPTION_OTHER").asString(), QStringLiteral("Other Phone"));
        // In Browse the post button reads "Data Saved" and is disabled. Edit switches it to "Save
        // Data    " (with the trailing blanks) and enables it, and cancel switches it back.
        QCOMPARE(f.view.postButtonCaption, QStringLiteral("Data Saved"));
        QVERIFY(!f.view.postButtonEnabled);
        hh.edit();
        QCOMPARE(f.view.postButtonCaption, QStringLiteral("Save Data    "));
        QVERIFY(f.view.postButtonEnabled);
        hh.cancel();
        QCOMPARE(f.view.postButtonCaption, QStringLiteral("Data Saved"));
        const QString key = hh.field("PK_ID").asString();
        // STATUS, STATE and RENTER concatenate to "P" + "WA" + "N" = "PWAN".
        QCOMPARE(f.scalarText("select STATUS || STATE || RENTER from HOUSEHOLD where PK_ID = " + key),
                 QStringLiteral("PWAN"));
        QVERIFY(!f.scalarText("select USER_FOR_LOGGING from HOUSEHOLD where PK_ID = " + key).isEmpty());
    }

    // Ten digits give their first three as the area code. Seven digits clear the area code;
    // COALESCE lets a null pass as empty. "555-1234" is eight characters and leaves the old 212.
    // Surrounding blanks are trimmed before counting.
    void areaCodeFollowsThePhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("areaCode");
        QTest::newRow("ten digits") << "8005551234" << "800";
        QTest::newRow("seven digits") << "5551234" << "";
        QTest::newRow("eight characters") << "555-1234" << "212";
        QTest::newRow("ten with blanks around") << "  8005551234 " << "800";
    }
    void areaCodeFollowsThePhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, areaCode);
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, AREACODE) "
                                  "VALUES (1, 'A', 'Baker', '212')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        hh.edit();
        hh.field("PHONE").setValue(phone);
        hh.post();
        QCOMPARE(f.scalarText("select COALESCE(AREACODE, '') from HOUSEHOLD where PK_ID = 1"), areaCode);
    }

    // Moving to the next account posts the unsaved first name of account 1 before the move.
    void leavingAnAccountPostsItsEdit()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Adams')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'P', 'Baker')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        hh.edit();
        hh.field("FIRSTNAME").setValue(QStringLiteral("Ann"));
        hh.next();
        QCOMPARE(hh.field("PK_ID").asInteger(), 2);
        QCOMPARE(f.scalarText("select FIRSTNAME from HOUSEHOLD where PK_ID = 1"), QStringLiteral("Ann"));
    }

    // The check constraint makes the server reject the post that next starts.
    void failingPostKeepsTheUserOnTheAccount()
    {
        Fixture f({QStringLiteral("ALTER TABLE HOUSEHOLD ADD CONSTRAINT CHK_NO_FORBIDDEN CHECK "
                                  "(FIRSTNAME IS NULL OR FIRSTNAME <> 'Forbidden')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Adams')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'P', 'Baker')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        hh.edit();
        hh.field("FIRSTNAME").setValue(QStringLiteral("Forbidden"));
        // Clearing first means only messages raised by the move are counted.
        f.messages.clear();
        bool failed = false;
        try {
            hh.next();
        } catch (const std::exception &) {
            failed = true;
        }
        // After the failed post, the dataset stays on account 1 in Edit with the rejected value
        // kept, and exactly one "Can't post." message quotes the server error with the constraint
        // name.
        QVERIFY(failed);
        QCOMPARE(hh.field("PK_ID").asInteger(), 1);
        QCOMPARE(hh.state(), Dataset::State::Edit);
        QCOMPARE(hh.field("FIRSTNAME").asString(), QStringLiteral("Forbidden"));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Can't post."));
        QVERIFY(f.messages.requests().first().text.contains(QStringLiteral("CHK_NO_FORBIDDEN")));
    }

    // Leaving an account while the Receipt Manager is open asks a question. Yes closes the manager
    // and moves; No and Cancel stay put through a SilentAbort.
    void receiptManagerQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("moved");
        QTest::newRow("yes closes it and moves") << int(mrYes) << true;
        QTest::newRow("no stays") << int(mrNo) << false;
        QTest::newRow("refused stays") << int(mrCancel) << false;
    }
    void receiptManagerQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, moved);
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'P', 'Adams')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'P', 'Baker')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        // Quality-assurance warnings are switched off, so the queued answer goes to the Receipt
        // Manager question rather than to a QA question.
        Settings.QAWarningsOn = false;
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        f.view.receiptManager = true;
        f.messages.clear();
        f.messages.queueAnswer(answer);
        bool aborted = false;
        try {
            hh.next();
        } catch (const SilentAbort &) {
            aborted = true;
        }
        QCOMPARE(aborted, !moved);
        QCOMPARE(hh.field("PK_ID").asInteger(), moved ? 2 : 1);
        QCOMPARE(f.view.receiptManager, !moved);
        QVERIFY(f.messages.requests().first().text.startsWith(QStringLiteral("Receipt Manager is open.")));
    }

    // Each row gives the account status, extra policy rows and the exact QA lines expected for
    // account 1.
    void qualityAssuranceLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("ddl");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("active account without active policy")
            << "A" << QStringList()
            << QStringList{"ACCOUNT: This is an Active account, with no Active policies.\n"};
        // A prospect holding an active policy gets the reverse complaint of an active account
        // without one.
        QTest::newRow("prospect with an active policy")
            << "P"
            << QStringList{"INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (1, 1, 'A', 'B1', 100)"}
            << QStringList{"ACCOUNT: Active policy in a non-active account. \n"};
        QTest::newRow("active auto policy without vehicles")
            << "A" << QStringList{"INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'A1')"}
            << QStringList{"AUTO: There is one active policy with no active vehicles.\n"};
        // The active DETB policy keeps the account line away, so the only line is for the two
        // active vehicles under an inactive auto policy, and they are reported once.
        QTest::newRow("active vehicle on inactive policy")
            << "A"
            << QStringList{"INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (1, 1, 'A', 'B1', 100)",
                           "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'I', 'A1')",
                           "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR) VALUES (1, 1, 'A', 2019)",
                           "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR) VALUES (2, 1, 'A', 2021)"}
            << QStringList{"AUTO: Active vehicles in a Prospect or Inactive policy \n"
                           "           (Red background in the policy summary).\n"};
        // A missing premium and a zero premium both count, so two fire policies give "twice".
        QTest::newRow("two fire policies without premium")
            << "A"
            << QStringList{"INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'F1')",
                           "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (2, 1, 'A', 'F2', 0)"}
            << QStringList{"FIRE:  Missing or zero dollar premium found twice.\n"};
        // Only the first health policy is reported. The second, which has no premium but has an
        // APTCREMAINDER, gives no line, so the count reads "one time".
        QTest::newRow("health without premium and remainder")
            << "A"
            << QStringList{"INSERT INTO DETHLTH (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'H1')",
                           "INSERT INTO DETHLTH (PK_ID, FK_ID, STATUS, POLNUM, APTCREMAINDER) "
                           "VALUES (2, 1, 'A', 'H2', 5)"}
            << QStringList{"HEALTH:  Missing or invalid premium, one time.\n"};
        // A life policy with no premium still produces no line.
        QTest::newRow("life is not reported")
            << "A" << QStringList{"INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'L1')"}
            << QStringList();
    }
    void qualityAssuranceLines()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, ddl);
        QFETCH(QStringList, lines);
        // The household goes in first with the row's status, so every row of ddl can point at
        // FK_ID 1.
        ddl.prepend(QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, '%1', 'Adams')")
                        .arg(status));
        Fixture f(ddl);
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        // QualityAssuranceLines is called directly with the key and status, with no navigation.
        QCOMPARE(accountRules(*f.dm).QualityAssuranceLines(1, status), lines);
    }

    // Adams is active with no policies, so leaving asks the QA question; Baker is a prospect.
    void stayAndFixKeepsTheAccount()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Adams')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'P', 'Baker')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        f.view.navigatorEnabled = false;
        f.messages.clear();
        f.messages.queueAnswer(mrYes);
        // Answering "Stay & fix" throws a SilentAbort, keeps account 1 and enables the navigator
        // again.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, hh.next());
        QCOMPARE(hh.field("PK_ID").asInteger(), 1);
        QVERIFY(f.view.navigatorEnabled);

        const MessageRequest request = f.messages.requests().first();
        QCOMPARE(request.title, QStringLiteral("Quality Assurance Message."));
        QCOMPARE(request.caption, QStringLiteral("ZQX: Correction Confirmation"));
        QCOMPARE(request.text, QStringLiteral("ACCOUNT: This is an Active account, with no Active policies.\n\n"
                                              "Stay here so you can fix this?"));
        QCOMPARE(request.verificationText, QStringLiteral("Suspend QA messages?"));
        QCOMPARE(request.footer, QStringLiteral("Note:  QA suspension lasts 14 days, then resumes."));
        QCOMPARE(request.icon, MessageIcon::Shield);
        QCOMPARE(request.customButtons.size(), 2);
        // The doubled ampersand shows as a single & in a Qt button caption.
        QCOMPARE(request.customButtons[0].caption, QStringLiteral("Stay && fix"));
        QCOMPARE(request.customButtons[0].result, int(mrYes));
        QCOMPARE(request.customButtons[1].caption, QStringLiteral("No. Fix later"));
        QCOMPARE(request.customButtons[1].result, int(mrNo));
        // Staying to fix does not suspend the warnings.
        QVERIFY(Settings.QAWarningsOn);
    }

    void suspendingQualityAssuranceStopsTheChecks()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Adams')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'A', 'Baker')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        f.messages.clear();
        // The responder ticks the "Suspend QA messages?" box and answers No to the QA question,
        // and answers Ok to any message without that box.
        f.messages.setResponder([](const MessageRequest &request) {
            if (request.onVerificationClicked) {
                request.onVerificationClicked(true);
                return int(mrNo);
            }
            return int(mrOk);
        });
        hh.next();
        QCOMPARE(hh.field("PK_ID").asInteger(), 2);
        // Suspending switches the warnings off in the settings, unchecks the view's menu item (0
        // rather than -1) and stores "NO" and today's day number in the registry.
        QVERIFY(!Settings.QAWarningsOn);
        QCOMPARE(f.view.qaCheck, 0);
        QCOMPARE(registryText(RunTimeOptions, "QA Warnings"), QStringLiteral("NO"));
        // The day number counts from 30 Dec 1899, so 1 Jan 1900 would be stored as 2.
        QCOMPARE(registryText(RunTimeOptions, "QA Warnings Off").toInt(),
                 int(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
        // The QA question comes first, and the second message confirms the suspension.
        QCOMPARE(f.messages.requests().size(), 2);
        QCOMPARE(f.messages.requests()[1].title, QStringLiteral("QA Warnings have been suspended."));

        // Leaving the second active account without policies asks nothing now.
        hh.prior();
        QCOMPARE(hh.field("PK_ID").asInteger(), 1);
        // The count stays at two: going back to account 1 asked nothing more.
        QCOMPARE(f.messages.requests().size(), 2);
    }

    // Account 1 has a plain memo, account 2 a memo with "CAUTION", an unsatisfied pending item for
    // Jo Smith and a family member. Account 3 is a business with only an entity name. The family
    // member's date of birth is thirty years before the day three days from now, so she turns 30
    // in three days.
    void arrivingSetsPanelsCaptionsAndActiveRecord()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, HH_MEMO) "
                                  "VALUES (1, 'P', 'Adams', 'Al', 'pays late')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, HH_MEMO) "
                                  "VALUES (2, 'P', 'Baker', 'Ann', 'Use CAUTION here')"),
                   QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, ENTITYNAME) VALUES (3, 'P', 'Acme Ltd')"),
                   QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) "
                                  "VALUES (1, 2, 'N', 'Jo Smith')"),
                   QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB) "
                                  "VALUES (1, 2, 'Ann', 'Baker', '%1')")
                       .arg(QDate::currentDate().addDays(3).addYears(-30).toString(Qt::ISODate))});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        // With zoom at 125 percent, the account fonts are expected at 12 points.
        f.view.zoom = 125;
        // The members dataset is opened before the household, so arriving at account 2 already has
        // its birthdays to show.
        f.dm->qMembers->open();
        f.view.policyScreens = {QStringLiteral("frmAuto"), QStringLiteral("frmWC")};
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        QVERIFY(hh.locate("PK_ID", 1));
        // A memo without "CAUTION" shows the plain "SEE COMMENTS", and no pending item leaves
        // panel 4 empty.
        QCOMPARE(f.view.panels[3].text, QStringLiteral("SEE COMMENTS"));
        QCOMPARE(f.view.panels[4].text, QString());

        QVERIFY(hh.locate("PK_ID", 2));
        const int recNo = hh.recNo();
        // Panel 0 reads as the position among the three accounts, taken from recNo rather than the
        // key.
        QCOMPARE(f.view.panels[0].text, QStringLiteral("%1 of 3").arg(recNo));
        // The CAUTION memo turns panel 3 into bold red "HOT COMMENTS" and opens the comments.
        QCOMPARE(f.view.panels[3].text, QStringLiteral("HOT COMMENTS"));
        QVERIFY(f.view.panels[3].bold);
        QCOMPARE(f.view.panels[3].colour, AccountView::PanelColour::Red);
        QVERIFY(f.view.calls.contains(QStringLiteral("showComments")));
        QCOMPARE(f.view.panels[4].text, QStringLiteral("Check Pends"));
        QCOMPARE(f.view.fontSize, 12);
        // Only screens the view reports as open get a caption; each has its line label followed by
        // the account label.
        QCOMPARE(f.view.captions.value("frmAuto"), QStringLiteral("AUTO:  Baker, Ann"));
        QCOMPARE(f.view.captions.value("frmWC"), QStringLiteral("WORKER\u2019S COMP:  Baker, Ann"));
        QVERIFY(!f.view.captions.contains("frmFire"));
        // Arriving stores the key under ActiveRecords and sets the session's current account and
        // its status on entry.
        QCOMPARE(registryText("ActiveRecords", "AccountKey"), QStringLiteral("2"));
        QCOMPARE(Session.CurrentAccountID, 2);
        QCOMPARE(Session.AccountStatusOnEntry, QStringLiteral("P"));
        QVERIFY(f.view.calls.contains(QStringLiteral("paintAccountStatus")));
        QCOMPARE(f.view.birthdays.size(), 1);
        QVERIFY2(f.view.birthdays.first().startsWith(QStringLiteral(" Ann Baker turns 30 in ")),
                 qPrintable(f.view.birthdays.first()));

        // With no memo, panel 3 clears; with no names, the entity name labels the screens.
        QVERIFY(hh.locate("PK_ID", 3));
        QCOMPARE(f.view.captions.value("frmAuto"), QStringLiteral("AUTO:  Acme Ltd"));
        QCOMPARE(f.view.panels[3].text, QString());
        QCOMPARE(registryText("ActiveRecords", "AccountKey"), QStringLiteral("3"));
    }

    void accountLabelAndProducerHistory()
    {
        // A non-blank entity name wins and the last name is put in parentheses; a blank one gives
        // "Last, First".
        QCOMPARE(AccountRules::AccountLabel("Acme", "Baker", "Ann"), QStringLiteral("Acme (Baker)"));
        QCOMPARE(AccountRules::AccountLabel("  ", "Baker", "Ann"), QStringLiteral("Baker, Ann"));

        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, MIDDLENAME) "
                                  "VALUES (1, 'P', 'Baker', 'Ann', 'Lee')")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        // Posting with AccountProducerChanged set writes one history row and clears the flag. The
        // description pairs the label with the full name including the middle name, and FK_ID
        // holds the account key.
        hh.edit();
        hh.field("PRODUCER").setValue(QStringLiteral("BB"));
        Session.AccountProducerChanged = true;
        hh.post();
        QVERIFY(!Session.AccountProducerChanged);
        QCOMPARE(f.scalarText("select EVENT_GROUP || '|' || EVENT_DESCRIPTION || '|' || FK_ID from DATABASE_EVENT_HISTORY"),
                 QStringLiteral("Account CSR Changed|Baker, Ann: Baker, Ann Lee - CSR changed to BB|1"));
    }

    // A new row in an account detail such as qClaims takes the current household's key, 7, as
    // FK_ID.
    void newRowsOfAccountDetailsGetTheAccountKey()
    {
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (7, 'P', 'Baker')"),
                   QStringLiteral("CREATE TABLE MODELLIST (PK_ID INTEGER NOT NULL PRIMARY KEY, FK_ID INTEGER)"),
                   QStringLiteral("CREATE GENERATOR GEN_MODELLIST_ID")});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        f.dm->qHousehold->open();
        Dataset &claims = *f.dm->qClaims;
        claims.open();
        claims.append();
        QCOMPARE(claims.field("FK_ID").asInteger(), 7);
        claims.cancel();

        // A list of makes and models is no detail of the account.
        Dataset models(f.db.connectionName());
        models.setObjectName(QStringLiteral("qModels"));
        models.setSql(QStringLiteral("SELECT * FROM MODELLIST"));
        models.setUpdatingTable(QStringLiteral("MODELLIST"));
        models.events.onNewRecord = [&f](Dataset &d) { qHHChildNewRecord(*f.dm, &d); };
        models.open();
        models.append();
        QVERIFY(models.field("FK_ID").isNull());
        QVERIFY(!f.dm->qMakes->events.onNewRecord);
        QVERIFY(!f.dm->qModels->events.onNewRecord);
    }

    // For each of the 13 policy tables, account 1 gets one row per status A, I, P and X plus an
    // already hidden D row marked "»old", and account 2 gets one active row. That makes six keys
    // per table, so table t holds keys 6t+1 to 6t+6.
    void hidingMapsStatusesAcrossEveryPolicyTable()
    {
        int n = 0;
        const AccountRules::PolicyTable *tables = AccountRules::policyTables(&n);
        QCOMPARE(n, 13);
        QStringList ddl{QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Adams')"),
                        QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'A', 'Baker')")};
        int key = 0;
        for (int t = 0; t < n; ++t) {
            const QString table = QString::fromLatin1(tables[t].table);
            const QString number = QString::fromLatin1(tables[t].numberColumn);
            for (const char *status : {"A", "I", "P", "X"}) {
                ++key;
                ddl << QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (PK_ID, FK_ID, STATUS, ") + number
                           + QStringLiteral(") VALUES (") + QString::number(key) + QStringLiteral(", 1, '")
                           + QLatin1String(status) + QStringLiteral("', '") + QLatin1String(status)
                           + QString::number(key) + QStringLiteral("')");
            }
            ++key;
            ddl << QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, %2) VALUES (%3, 1, 'D', '\u00BBold%3')")
                       .arg(table, number)
                       .arg(key);
            ++key;
            ddl << QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, %2) VALUES (%3, 2, 'A', 'other%3')")
                       .arg(table, number)
                       .arg(key);
        }
        // Vehicles of the first auto policy (key 1, active) and of the other account's.
        ddl << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (1, 1, 'A')")
            << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (2, 1, 'I')")
            << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (3, 1, 'P')")
            << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (4, 1, 'X')")
            << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (5, 6, 'A')");
        Fixture f(ddl);
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        QVERIFY(hh.locate("PK_ID", 1));
        f.dm->HideRecord(&hh);
        QCOMPARE(f.scalarText("select STATUS from HOUSEHOLD where PK_ID = 1"), QStringLiteral("D"));

        for (int t = 0; t < n; ++t) {
            const QString table = QString::fromLatin1(tables[t].table);
            const QString number = QString::fromLatin1(tables[t].numberColumn);
            const QString got = f.scalarText(
                QStringLiteral("select LIST(STATUS || ':' || %1, ',') from (select STATUS, %1 from %2 "
                               "where FK_ID = 1 order by PK_ID)")
                    .arg(number, table));
            // Worked for t = 2: base is 12, account 1's rows are keys 13 to 17, and account 2's
            // row is key 18.
            const int base = t * 6;
            const QString expected = QStringLiteral("D:\u00BBA%1,E:\u00BBI%2,F:\u00BBP%3,X:X%4,D:\u00BBold%5")
                                         .arg(base + 1)
                                         .arg(base + 2)
                                         .arg(base + 3)
                                         .arg(base + 4)
                                         .arg(base + 5);
            QCOMPARE(got, expected);
            // Account 2's rows keep their status and number.
            QCOMPARE(f.scalarText(QStringLiteral("select STATUS || %1 from %2 where FK_ID = 2").arg(number, table)),
                     QStringLiteral("Aother%1").arg(base + 6));
        }
        // The four vehicles of policy 1 map the same way, A, I, P, X to D, E, F, X. Vehicle 5
        // belongs to key 6, account 2's auto policy, and stays A.
        QCOMPARE(f.scalarText("select LIST(STATUS, '') from (select STATUS from DETA_AUTOS order by PK_ID)"),
                 QStringLiteral("DEFXA"));
    }

    void hidingRollsBackWhenANumberHasNoRoom()
    {
        // A policy number of 26 nines, which per the test's name leaves no room for the hide
        // marker.
        const QString longNumber = QString(26, QLatin1Char('9'));
        Fixture f({QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Adams')"),
                   QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'A123')"),
                   QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (1, 1, 'A')"),
                   QStringLiteral("INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', '%1')")
                       .arg(longNumber)});
        QVERIFY2(f.dm, qPrintable(f.db.lastError()));
        Dataset &hh = *f.dm->qHousehold;
        hh.open();
        QString error;
        try {
            f.dm->HideRecord(&hh);
        } catch (const Error &e) {
            error = QString::fromUtf8(e.what());
        }
        // The error names the number that did not fit.
        QVERIFY2(error.contains(longNumber), qPrintable(error));
        // None of the changes made before the failure remain: household, auto policy, vehicle and
        // the long-numbered policy keep their status and numbers. The dataset's own field also
        // still reads A.
        QCOMPARE(f.scalarText("select STATUS from HOUSEHOLD where PK_ID = 1"), QStringLiteral("A"));
        QCOMPARE(f.scalarText("select STATUS || POLNUM from DETA where PK_ID = 1"), QStringLiteral("AA123"));
        QCOMPARE(f.scalarText("select STATUS from DETA_AUTOS where PK_ID = 1"), QStringLiteral("A"));
        QCOMPARE(f.scalarText("select STATUS || POLNUM from DETW where PK_ID = 1"), QStringLiteral("A") + longNumber);
        QCOMPARE(hh.field("STATUS").asString(), QStringLiteral("A"));
    }
};

ZQX_TEST_CLASS(TestAccountRules)
#include "tst_accountrules.moc"
