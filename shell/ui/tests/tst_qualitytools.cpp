/*
 * Tests the quality-assurance and maintenance menu handlers against a small seeded book of
 * households, policies, vehicles and completed tasks. Message boxes and prompts are swapped for
 * recording services with queued answers, so each handler runs without user input and the test
 * checks both what was asked and what changed in the database. User installs a chosen producer and
 * set of rights for one test and restores the previous record afterwards. Menu tests build the
 * main window, wire the list-editor and quality-tool menus, and look actions up by object name.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "RecordingPromptService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "correspondence/CorrespondenceServices.h"
#include "shell/ui/CarrierTools.h"
#include "shell/ui/ListEditorMenu.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/QualityTools.h"

#include <QAction>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::RecordingMessageService;
using zqx::test::RecordingPromptService;
using zqx::test::ScopedMessageService;
using zqx::test::ScopedPromptService;
using zqx::test::TestDatabase;

namespace {

// Household 1 is active and 2 inactive. Policy 10's premium of 100 differs from its vehicle's 130.
// Policy 20 is inactive but its vehicle is active. DETF 21 is active under the inactive household.
// Both tasks are satisfied, one under the test user's name.
const QStringList Book = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Active')",
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'I', 'Gone')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (10, 1, 'A', 'A-10', 100)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (101, 10, 'A', 130)",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (20, 2, 'I', 'A-20', 80)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (201, 20, 'A', 80)",
    "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (21, 2, 'A', 'F-21', 50)",
    "INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) VALUES (1, 1, 'Y', 'Ann Agent')",
    "INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, PNAME) VALUES (2, 1, 'Y', 'Bob Broker')",
};

// Overwrites grUser for one test and puts back the saved copy on destruction.
struct User
{
    User(bool admin, bool commission)
        : saved(grUser)
    {
        grUser.ProducerCode = QStringLiteral("ANN");
        grUser.ProducerName = QStringLiteral("Ann Agent");
        grUser.bGlobalAdmin = admin;
        grUser.bCommissionAdmin = commission;
        grUser.bDelete = true;
    }
    ~User() { grUser = saved; }
    UserRecord saved;
};

// Records each query-grid request instead of showing it, and reports it as done.
struct GridRecorder : CorrespondenceServices
{
    QList<QueryGridRequest> shown;
    ServiceResult showQueryResult(const QueryGridRequest &request) override
    {
        shown << request;
        return ServiceResult::Done;
    }
};

} // namespace

class TestQualityTools : public QObject
{
    Q_OBJECT
private slots:
    void autoPremiumFix_data();
    void autoPremiumFix();
    void deleteCompletedTasks_data();
    void deleteCompletedTasks();
    void manualCorrectionNoteCanBeHidden();
    void reconcileFailureChangesNothing();
    void menusCarryTheTools_data();
    void menusCarryTheTools();
    void globalCarrierChangeNeedsTheRight();
};

void TestQualityTools::autoPremiumFix_data()
{
    // right becomes the commission-admin flag; answers are queued in order for the handler's
    // questions.
    QTest::addColumn<bool>("right");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<double>("premium");
    QTest::addColumn<QString>("lastText");
    // Without the right only the permission message appears, and policy 10 keeps its 100 premium.
    QTest::newRow("no right") << false << QList<int>{} << 100.0
                              << "ZQX Administration permission required. Permission is granted by Management in your "
                                 "office. ";
    QTest::newRow("no to the first question") << true << QList<int>{int(mrNo)} << 100.0 << "";
    QTest::newRow("no to the backup question") << true << QList<int>{int(mrYes), int(mrNo)} << 100.0
                                               << "Did you backup your data prior to trying this?";
    // With both answers yes, policy 10 takes its vehicle's 130.
    QTest::newRow("both yes") << true << QList<int>{int(mrYes), int(mrYes)} << 130.0
                              << "Finished. Nothing to fix.  Nice going.";
}

void TestQualityTools::autoPremiumFix()
{
    QFETCH(bool, right);
    QFETCH(QList<int>, answers);
    QFETCH(double, premium);
    QFETCH(QString, lastText);
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    for (int a : answers)
        messages.queueAnswer(a);
    User user(false, right);
    DataModule dm(db.connectionName());
    shell::mnuFixAutoPolicyVehiclePremiumdifference1Click(dm);
    QCOMPARE(db.scalar("SELECT PREMIUM FROM DETA WHERE PK_ID = 10").toDouble(), premium);
    if (!lastText.isEmpty())
        QCOMPARE(messages.requests().constLast().text, lastText);
    // An event-history row is written only when the premium actually changed.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), premium == 130.0 ? 1 : 0);
}

void TestQualityTools::deleteCompletedTasks_data()
{
    // number 1 asks to delete everyone's completed tasks and number 2 only the current user's.
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("admin");
    QTest::addColumn<int>("left");
    QTest::newRow("everyone's, administrator") << 1 << true << 0;
    // A non-administrator asking for everyone's tasks deletes nothing, so both remain.
    QTest::newRow("everyone's, without the right") << 1 << false << 2;
    // Deleting one's own tasks removes the test user's task and leaves the other.
    QTest::newRow("one's own") << 2 << false << 1;
}

void TestQualityTools::deleteCompletedTasks()
{
    QFETCH(int, number);
    QFETCH(bool, admin);
    QFETCH(int, left);
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    // One yes is queued for the handler's confirmation question.
    messages.queueAnswer(mrYes);
    User user(admin, false);
    DataModule dm(db.connectionName());
    shell::mnuMainFileDeletecompletedPendingTasks1Click(dm, number);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM PENDING").toInt(), left);
    if (number == 2)
        QCOMPARE(db.scalar("SELECT PNAME FROM PENDING").toString(), QStringLiteral("Bob Broker"));
}

void TestQualityTools::manualCorrectionNoteCanBeHidden()
{
    TestDatabase db(TestDatabase::BaseSchema{}, Book);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    // An empty value for the hide flag means the note starts out not hidden.
    SetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("HideQA-AutoI-VehA"), QString(), rdString);
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    RecordingPromptService prompts;
    ScopedPromptService promptScope(&prompts);
    GridRecorder grids;
    setCorrespondenceServices(&grids);
    User user(false, false);
    DataModule dm(db.connectionName());
    // Left unticked, the note comes again; ticked, never more.
    shell::mnuInactiveAutoPolicieswithActiveVehicles1Click(dm);
    shell::mnuInactiveAutoPolicieswithActiveVehicles1Click(dm);
    // Ticking the checkbox on the third run stores the hide flag, so the fourth run shows the grid
    // without the note: four grids, three notes.
    prompts.checkedMessageAnswer.dontShowAgain = true;
    shell::mnuInactiveAutoPolicieswithActiveVehicles1Click(dm);
    shell::mnuInactiveAutoPolicieswithActiveVehicles1Click(dm);
    // Cleared before grids goes out of scope, so the services pointer is not left dangling.
    setCorrespondenceServices(nullptr);
    QCOMPARE(grids.shown.size(), 4);
    QCOMPARE(grids.shown.constFirst().caption, QStringLiteral("QA: Vehicles Active but not Policies"));
    QCOMPARE(prompts.checkedMessages.size(), 3);
    QCOMPARE(prompts.checkedMessages.constFirst().title, QStringLiteral("Manual correction required"));
    QVariant hidden;
    GetRegistryData(rrUser, QStringLiteral("Run-Time Options"), QStringLiteral("HideQA-AutoI-VehA"), hidden);
    QCOMPARE(hidden.toString(), QStringLiteral("YES"));
}

void TestQualityTools::reconcileFailureChangesNothing()
{
    // The trigger makes any DETF update raise an error, so the reconcile fails partway.
    TestDatabase db(TestDatabase::BaseSchema{},
                    Book + QStringList{"CREATE EXCEPTION E_REFUSED 'refused'",
                                       "CREATE TRIGGER T_REFUSE FOR DETF BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END"});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    // Two yes answers are queued for the handler's confirmations.
    messages.queueAnswer(mrYes);
    messages.queueAnswer(mrYes);
    User user(false, true);
    DataModule dm(db.connectionName());
    shell::mnuReconcilePolicyStatustoAccountStatusClick(dm, nullptr);
    // Vehicle 201 also stays active, so a failure undoes all of the reconcile's changes, not just
    // the failing update.
    QCOMPARE(db.scalar("SELECT STATUS FROM DETA_AUTOS WHERE PK_ID = 201").toString(), QStringLiteral("A"));
    QCOMPARE(db.scalar("SELECT STATUS FROM DETF WHERE PK_ID = 21").toString(), QStringLiteral("A"));
    QVERIFY(messages.requests().constLast().text.contains(QStringLiteral("Nothing was changed.")));
}

void TestQualityTools::menusCarryTheTools_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    // Each row is named after its object name; "&&" is a literal ampersand in menu text, while a
    // single "&" marks a shortcut letter.
    for (const auto &[item, caption] : QList<QPair<QString, QString>>{
             {"mnuQualityAssuranceCheck1", "Show common Quality Assurance issues (start here)"},
             {"mnuFixAutoPolicyVehiclePremiumdifference1", "Fix Auto premium && Vehicle Premium don't match..."},
             {"mnuMainFileDeletecompletedPendingTasks1", "Delete All Completed Tasks..."},
             {"mnuDeleteYourCompletedTasks1", "Delete Your Completed Tasks..."},
             {"RemoveInactiveClients1", "Remove Inactive Clients"},
             {"mnuList116", "Gurarantee Benefits"},
             {"mnuList6", "&Languages List"},
             {"mnuEndorsementList1", "Endorsement Lists"},
             {"mnuCreatePayPeriods", "Create Pay Periods"},
         })
        QTest::newRow(qPrintable(item)) << item << caption;
}

void TestQualityTools::menusCarryTheTools()
{
    QFETCH(QString, item);
    QFETCH(QString, caption);
    TestDatabase db(TestDatabase::BaseSchema{});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    DataModule dm(db.connectionName());
    MainWindow form(dm);
    shell::wireListEditors(dm, form);
    shell::wireQualityTools(dm, form);
    // A null action means the wiring did not create an item with that object name; the failure
    // message names it.
    QAction *action = form.menuItem(item);
    QVERIFY2(action, qPrintable(item));
    QCOMPARE(action->text(), caption);
}

// It rewrites every policy's carrier: without the administrator right the
// permission message comes and no dialog opens.
void TestQualityTools::globalCarrierChangeNeedsTheRight()
{
    TestDatabase db(TestDatabase::BaseSchema{});
    QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
    RecordingMessageService messages;
    ScopedMessageService scope(&messages);
    User user(false, true);
    DataModule dm(db.connectionName());
    MainWindow form(dm);
    // The driver closes any modal window that appears, and acted stays false if none was seen.
    ModalDriver driver([](QWidget *modal) { modal->close(); }, 3000);
    shell::GlobalCarrierChange1Click(dm, form);
    QVERIFY(!driver.acted());
    // The permission message is the only message shown.
    QCOMPARE(messages.requests().size(), 1);
}

ZQX_TEST_CLASS(TestQualityTools)
#include "tst_qualitytools.moc"
