/*
 * Drives the main window's account list through its menu actions and window methods against a
 * small seeded database, then checks the data, messages and session state each command leaves
 * behind. Nearly every test builds a World, which seeds nine accounts, resets the shell and
 * session globals, grants add and delete rights, opens the data module with Baker current and
 * swaps the window's display hooks for recorders. Asserts read the database through a second
 * connection, so they see what was committed, while messages raised by commands are collected by a
 * recording service. init clears the user settings file and points machine settings at a fresh
 * file in a temporary directory, so options written by one test do not reach the next. Modal
 * dialogs are answered by a ModalDriver callback, and URL opening and report printing are replaced
 * by lambdas that capture what would have been opened.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/AccountNavigation.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetUse.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/ui/ListLookupDialog.h"
#include "platform/SettingsStore.h"
#include "shell/ui/MainWindow.h"
#include "shell/ShellGlobals.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Nine accounts in name order Adams .. Irwin; Evans (5) is hidden, Clark (3)
// inactive, the rest active. Baker has a member, two activity-log entries and
// a boat policy; Evans has a hidden member and a hidden policy.
const QStringList AgencyRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, ADDRESS1, CITY, STATE, ZIP, PHONE, "
                   "OTHERPHONE) VALUES (1, 'A', 'Adams', 'Amy', '12 Main St #4', 'Springfield', 'IL', '62701', "
                   "'5551110001', '5551110002')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, MIDDLENAME, ENTITYNAME, ADDRESS1, CITY, "
                   "STATE, ZIP) VALUES (2, 'A', 'Baker', 'Bob', 'Q', 'B&B Roofing', '1 A&B Rd', 'Oak Park', 'IL', "
                   "'60301')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (3, 'I', 'Clark', 'Cy')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (4, 'A', 'Dunn', 'Di')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE) "
                   "VALUES (5, 'D', 'Evans', 'Ed', '5559990000')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (6, 'A', 'Fox', 'Fay')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (7, 'A', 'Gray', 'Gus')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (8, 'A', 'Hill', 'Hal')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (9, 'A', 'Irwin', 'Ivy')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, WORKPHONE) "
                   "VALUES (21, 2, 'Bob', 'Baker', '5552220001', '5552220002')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE) "
                   "VALUES (22, 5, 'Ed', 'Evans', '5559990001')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, DATESTAMP, LOGTYPE, NOTES, PNAME) "
                   "VALUES (31, 2, '2024-01-02 10:00:00', 'Call', 'older', 'Hal Shaw')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, DATESTAMP, LOGTYPE, NOTES, PNAME) "
                   "VALUES (32, 2, '2024-03-04 09:00:00', 'Visit', 'newer', 'Hal Shaw')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, DATESTAMP, LOGTYPE, NOTES) "
                   "VALUES (33, 1, '2024-02-02 08:00:00', 'Mail', 'other account')"),
    QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (41, 2, 'A', 'B-1')"),
    QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (42, 5, 'D', '\u00BBB-5')"),
    QStringLiteral("ALTER SEQUENCE GEN_HOUSEHOLD_ID RESTART WITH 100"),
    QStringLiteral("ALTER SEQUENCE GEN_DATABASE_EVENT_HISTORY_ID RESTART WITH 100"),
};

// The main window (not shown, no login) over a small agency, with the account
// list and its details open on Baker.
struct World
{
    // Seeds the database from rows (the agency by default; a test may pass a trimmed copy) and
    // leaves Baker, key 2, current. Field declaration order matters here: messages is declared
    // before scope, so it already exists when scope is built on its address.
    explicit World(const QStringList &rows = AgencyRows)
        : db(TestDatabase::BaseSchema{}, rows)
        , scope(&messages)
    {
        // Session and shell globals outlive a World, so they are cleared first; otherwise flags
        // such as ShowingDeletedAccounts set by one test would carry into the next.
        ResetSessionState();
        ResetShellGlobals();
        // The producer code is what the delete audit row records as USERID; both rights are
        // granted so add and delete run unless a test clears them after construction.
        grUser.ProducerCode = QStringLiteral("HSH");
        grUser.bNew = true;
        grUser.bDelete = true;
        dm = std::make_unique<DataModule>(db.connectionName());
        // DM is a global pointer to the module; it is set before the window is built and cleared
        // in the destructor.
        DM = dm.get();
        form = std::make_unique<MainWindow>(*dm);
        // The household list is opened before the remaining tables, and only then is Baker
        // located, so the details follow the account the tests start from.
        dm->qHousehold->open();
        form->OpenRemainingTables();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 2);
        // A second connection to the same database: scalar and exec use it, so checks see only
        // what was committed and inserts stand for edits made on another workstation.
        other = db.openConnection();
        // Each display hook is replaced by a lambda that appends what it receives, so a test can
        // count the calls and compare the values in order.
        form->setAccountScreenCaption = [this](const QString &c) { captions << c; };
        form->setAccountPanelColour = [this](const QColor &c) { panelColours << c; };
        form->setDeletedStatusEntries = [this](bool shown) { statusEntries << shown; };
        form->setAccountStatusBoxLook = [this](const MainWindow::StatusBoxLook &l) { looks << l; };
        form->repaintStatusCountLabels = [this] { ++labelRepaints; };
    }
    ~World()
    {
        // The window is built on *dm, so it is destroyed first; DM is then cleared so the global
        // does not outlive the module.
        form.reset();
        dm.reset();
        DM = nullptr;
    }

    // Key of the current household row, read from its PK_ID field.
    qint64 current() const { return dm->qHousehold->field(QStringLiteral("PK_ID")).asInteger(); }
    // Returns the keys in the household dataset's order by walking it from first to eof, then
    // locates the starting key again so the walk does not move the current account. Example: in
    // the live view this yields 1, 2, 3, 4, 6, 7, 8, 9, and current() is still 2 afterwards.
    QList<qint64> listed() const
    {
        QList<qint64> keys;
        Dataset &a = *dm->qHousehold;
        const qint64 here = current();
        for (a.first(); !a.eof(); a.next())
            keys << a.field(QStringLiteral("PK_ID")).asInteger();
        a.locate(QStringLiteral("PK_ID"), here);
        return keys;
    }
    // Runs a single-value query on the second connection.
    QVariant scalar(const QString &sql) { return db.scalar(sql, other); }
    // Runs a statement on the second connection and returns whether it succeeded, so tests can
    // wrap it in QVERIFY.
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(other));
        return q.exec(sql);
    }
    // Titles of all recorded message requests in the order raised; an empty list means no message
    // was raised.
    QStringList titles() const
    {
        QStringList t;
        for (const MessageRequest &m : messages.requests())
            t << m.title;
        return t;
    }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scope;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> form;
    QString other;
    QStringList captions;
    QList<QColor> panelColours;
    QList<bool> statusEntries;
    QList<MainWindow::StatusBoxLook> looks;
    int labelRepaints = 0;
};

// Writes a value under the run-time options key of the user registry root, the same place the
// window reads its preferences from.
void writeOption(const QString &name, const QVariant &value, RegistryValueKind kind)
{
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), name, value, kind);
}

// Reads a value back from the same user run-time options key.
QVariant readOption(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), name, value);
    return value;
}

// Captions of the six recent-account menu items MRU1 to MRU6. A hidden item contributes an empty
// string, so the list always has six entries and empty slots can be compared by position.
QStringList mruCaptions(MainWindow &form)
{
    QStringList captions;
    for (int n = 1; n <= 6; ++n) {
        QAction *item = form.menuItem(QStringLiteral("MRU%1").arg(n));
        captions << (item->isVisible() ? item->text() : QString());
    }
    return captions;
}

} // namespace

// Tests build their own World, so they share no dataset state; only the temporary machine-settings
// directory lives for the whole object.
class TestAccountNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The user settings file is removed so options written by a previous test, such as
        // Geolocator or the recent accounts, are not read again.
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        QVERIFY(m_machine.isValid());
        // Machine settings are redirected through this environment variable to a file in the
        // temporary directory, and that file is removed so each test starts without machine
        // settings.
        qputenv("ZQX_MACHINE_SETTINGS", QFile::encodeName(m_machine.filePath(QStringLiteral("machine.ini"))));
        QFile::remove(m_machine.filePath(QStringLiteral("machine.ini")));
    }
    // Unsets the redirection so it does not reach code run after the tests.
    void cleanup() { qunsetenv("ZQX_MACHINE_SETTINGS"); }

    void theListFormsAgreeWithTheDataModule()
    {
        World w;
        DataModule fresh(w.db.connectionName());
        // A data module built fresh on the same connection must start with exactly the SQL text
        // AccountNavigation builds for the live account list and for the policy summary without
        // the deleted flag.
        QCOMPARE(fresh.qHousehold->sql(), AccountNavigation::HouseholdSql(AccountListForm::Live));
        QCOMPARE(fresh.qPolSum->sql(), AccountNavigation::PolicySummarySql(false));
    }

    // Every case starts on Baker (2). Prior from 2 lands on Adams (1) and next on Clark (3), an
    // inactive account that stays in the list; last lands on Irwin (9), where the live list ends.
    void theNavigatorMovesTheAccount_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("first") << "Action_Nav_First" << qint64(1);
        QTest::newRow("prior") << "Action_Nav_Prior" << qint64(1);
        QTest::newRow("next skips the hidden and goes on") << "Action_Nav_Next" << qint64(3);
        QTest::newRow("last") << "Action_Nav_Last" << qint64(9);
    }
    void theNavigatorMovesTheAccount()
    {
        QFETCH(QString, action);
        QFETCH(qint64, expected);
        World w;
        w.form->action(action)->trigger();
        QCOMPARE(w.current(), expected);
        // A move raises no message.
        QCOMPARE(w.messages.requests().size(), 0);
    }

    // A move reads what something shows and nothing else: with no policy
    // screen shown, the policy lines and everything under them run no
    // statement, nor does the calendar's task list (it depends on the user).
    // Statements are counted at the dataset layer's open.
    void nextAccountReadsOnlyWhatIsShown()
    {
        // Declared before the World, so the handlers, which capture it by reference, never outlive
        // it.
        QHash<QString, int> opens;
        World w;
        for (Dataset *ds : w.dm->datasets()) {
            // The existing handler is kept and called first, so wrapping only adds counting and
            // each dataset still runs its own open logic.
            DatasetEvents::Handler previous = ds->events.beforeOpen;
            ds->events.beforeOpen = [&opens, previous](Dataset &d) {
                if (previous)
                    previous(d);
                ++opens[d.objectName()];
            };
        }
        // The pending-schedule dataset is already open before the move; the move must not read it
        // again, so its count stays 0.
        QVERIFY(w.dm->qSchedPending->isActive());
        QVERIFY(w.dm->qVeh->openWhileUsed()); // a detail of a policy line is read on demand too

        w.form->action(QStringLiteral("Action_Nav_Next"))->trigger();
        QCOMPARE(w.current(), qint64(3));
        // Moving from Baker to Clark reads the members once, for the new account.
        QCOMPARE(opens.value(QStringLiteral("qMembers")), 1); // the account's own details follow
        QCOMPARE(opens.value(QStringLiteral("qSchedPending")), 0);
        // Every dataset that opens only while used must be closed and must not have opened at all;
        // the lower bound of 12 keeps the loop from passing with no such datasets.
        int onDemand = 0;
        for (Dataset *ds : w.dm->datasets()) {
            if (!ds->openWhileUsed())
                continue;
            ++onDemand;
            QVERIFY2(!ds->isActive(), qPrintable(ds->objectName()));
            QVERIFY2(opens.value(ds->objectName()) == 0, qPrintable(ds->objectName()));
        }
        QVERIFY(onDemand >= 12);

        // The boat screen shown: its dataset opens on the current account and
        // follows the moves while shown, and stops when no longer shown.
        {
            // Holding a DatasetUse stands for a shown boat screen: it opens qBoat at once on
            // Clark, who has no boat policy, hence empty. That is the first open; moving back to
            // Baker reopens it as the second and finds policy B-1, while its fee detail qBFee
            // stays unread.
            DatasetUse boat(w.dm->qBoat);
            QVERIFY(w.dm->qBoat->isActive());
            QVERIFY(w.dm->qBoat->isEmpty());
            w.form->action(QStringLiteral("Action_Nav_Prior"))->trigger();
            QCOMPARE(w.current(), qint64(2));
            QCOMPARE(w.dm->qBoat->field(QStringLiteral("POLNUM")).asString(), QStringLiteral("B-1"));
            QCOMPARE(opens.value(QStringLiteral("qBoat")), 2);
            QCOMPARE(opens.value(QStringLiteral("qBFee")), 0);
        }
        // Once the use has ended, the next move closes qBoat instead of reopening it, so the count
        // stays at 2.
        w.form->action(QStringLiteral("Action_Nav_Next"))->trigger();
        QVERIFY(!w.dm->qBoat->isActive());
        QCOMPARE(opens.value(QStringLiteral("qBoat")), 2);
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void aMissingRightShowsThePermissionMessage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add without bNew") << "Action_Nav_New";
        QTest::newRow("delete without bDelete") << "Action_Nav_Delete";
    }
    void aMissingRightShowsThePermissionMessage()
    {
        QFETCH(QString, action);
        World w;
        // Rights are cleared after World grants them, so the command runs without bNew or bDelete.
        grUser.bNew = false;
        grUser.bDelete = false;
        w.form->action(action)->trigger();
        // Exactly one message, titled Permission Denied; the dataset stays in Browse and the
        // database is untouched, with Baker still 'A' and all nine accounts present.
        QCOMPARE(w.titles(), QStringList{QStringLiteral("Permission Denied")});
        QCOMPARE(w.dm->qHousehold->state(), Dataset::State::Browse);
        QCOMPARE(w.scalar("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 2").toString(), QStringLiteral("A"));
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM HOUSEHOLD").toInt(), 9);
    }

    void addThenSaveStoresANewAccount()
    {
        World w;
        w.form->action(QStringLiteral("Action_Nav_New"))->trigger();
        // New inserts a prospect row and leaves it current; AddingAccount must be back to false
        // once the command returns.
        QVERIFY(!Session.AddingAccount);
        QCOMPARE(w.dm->qHousehold->field(QStringLiteral("LASTNAME")).asString(), QStringLiteral("A-Prospect"));
        const qint64 added = w.current();
        // The key comes from GEN_HOUSEHOLD_ID, which the seed rows restart at 100, so the new key
        // cannot collide with the seeded keys 1 to 9.
        QVERIFY(added >= 100);
        w.dm->qHousehold->edit();
        w.dm->qHousehold->field(QStringLiteral("FIRSTNAME")).setAsString(QStringLiteral("Nora"));
        w.form->action(QStringLiteral("Action_Nav_Post"))->trigger();
        QCOMPARE(w.dm->qHousehold->state(), Dataset::State::Browse);
        // Read through the second connection, the name proves Post committed; a count of one
        // A-Prospect row shows New stored the row only once.
        QCOMPARE(w.scalar(QStringLiteral("SELECT FIRSTNAME FROM HOUSEHOLD WHERE PK_ID = %1").arg(added)).toString(),
                 QStringLiteral("Nora"));
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE LASTNAME = 'A-Prospect'").toInt(), 1);
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void deletingInTheLiveViewHidesTheAccount_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("currentAfter");
        QTest::addColumn<int>("auditRows");
        // Yes hides Baker with status D, moves to the next listed account Clark (3) and writes one
        // audit row; No leaves Baker active and current, with no audit row.
        QTest::newRow("yes") << int(mrYes) << "D" << qint64(3) << 1;
        QTest::newRow("no") << int(mrNo) << "A" << qint64(2) << 0;
    }
    void deletingInTheLiveViewHidesTheAccount()
    {
        QFETCH(int, answer);
        QFETCH(QString, status);
        QFETCH(qint64, currentAfter);
        QFETCH(int, auditRows);
        World w;
        // The queued answer is returned for the confirmation the delete raises.
        w.messages.queueAnswer(answer);
        w.form->action(QStringLiteral("Action_Nav_Delete"))->trigger();

        QCOMPARE(w.messages.requests().size(), 1);
        const MessageRequest question = w.messages.requests().first();
        QCOMPARE(question.title, QStringLiteral("Answer carefully..."));
        QCOMPARE(question.kind, int(mtConfirmation));
        // The counts come from Baker's rows: activity-log entries 31 and 32 (33 belongs to Adams),
        // policy 41 and member 21.
        QCOMPARE(question.text, QStringLiteral("REALLY DELETE THIS ACCOUNT?\n\n\tIt will also delete:\n\t\t2 Activity "
                                               "Logs\n\t\t1 Policies\n\t\t1 Members\n\tAnd anything else associated "
                                               "with this account."));
        QCOMPARE(w.scalar("SELECT STATUS FROM HOUSEHOLD WHERE PK_ID = 2").toString(), status);
        QCOMPARE(w.current(), currentAfter);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), auditRows);
        if (auditRows) {
            // The row names the deleted account, not the one shown now.
            QCOMPARE(w.scalar("SELECT FK_ID FROM DATABASE_EVENT_HISTORY").toLongLong(), qint64(2));
            QCOMPARE(w.scalar("SELECT EVENT_GROUP FROM DATABASE_EVENT_HISTORY").toString(),
                     QStringLiteral("Account Deleted"));
            // The description joins LASTNAME, FIRSTNAME and MIDDLENAME as Baker, Bob Q, and USERID
            // is the producer code set in World.
            QCOMPARE(w.scalar("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY").toString(),
                     QStringLiteral("Baker, Bob Q (may be undeleted.)"));
            QCOMPARE(w.scalar("SELECT USERID FROM DATABASE_EVENT_HISTORY").toString(), QStringLiteral("HSH"));
            // Hiding Baker also sets Baker's policy to D.
            QCOMPARE(w.scalar("SELECT STATUS FROM DETB WHERE PK_ID = 41").toString(), QStringLiteral("D"));
        }
    }

    void deletingInTheDeletedViewPurgesAndRefreshes()
    {
        World w;
        // In the deleted view, delete purges: the rows leave the database instead of changing
        // status.
        w.form->mnuUndeleteClick();
        QCOMPARE(w.listed(), (QList<qint64>{5}));
        // Hidden on another workstation meanwhile: only a refresh shows it.
        QVERIFY(w.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (10, 'E', 'Zane', 'Zed')"));
        // Cleared so the first request is the purge question.
        w.messages.clear();
        w.messages.queueAnswer(mrYes);
        w.form->action(QStringLiteral("Action_Nav_Delete"))->trigger();

        // Evans has no log entries, one policy (42) and one member (22).
        QVERIFY(w.messages.requests().first().text.startsWith(
            QStringLiteral("PURGE THIS ACCOUNT (PERMENENTLY DELETE)?\n\n\tIt will also delete:\n\t\t0 Activity Logs\n"
                           "\t\t1 Policies\n\t\t1 Members\n")));
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE PK_ID = 5").toInt(), 0);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE FK_ID = 5").toInt(), 0);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM DETB WHERE FK_ID = 5").toInt(), 0);
        // Only the account inserted elsewhere remains; the status-count labels are repainted once,
        // QA checks are armed, and a purge writes no audit row.
        QCOMPARE(w.listed(), (QList<qint64>{10}));
        QCOMPARE(w.labelRepaints, 1);
        QVERIFY(Session.QAChecksArmed);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), 0);
    }

    void theDeletedViewSwitchesOnAndOff()
    {
        World w;
        // Switching on sets both session flags, lists only Evans and makes the policy summary read
        // Evans's hidden policy; each display hook is called exactly once.
        w.form->mnuUndeleteClick();
        QVERIFY(Session.ShowingDeletedAccounts);
        QVERIFY(Session.DeletedAccountsShown);
        QCOMPARE(w.listed(), (QList<qint64>{5}));
        QCOMPARE(w.dm->qPolSum->field(QStringLiteral("POLNUM")).asString(), QStringLiteral("\u00BBB-5"));
        QCOMPARE(w.form->menuItem(QStringLiteral("mnuUndelete"))->text(),
                 QStringLiteral("View Active Accounts (normal view)"));
        QCOMPARE(w.captions, QStringList{QStringLiteral("DELETED ACCOUNT")});
        QCOMPARE(w.panelColours, (QList<QColor>{QColor(255, 9, 9)}));
        // statusEntries records true when the deleted-status entries are shown and false when they
        // go, so the history after both switches is true, then false.
        QCOMPARE(w.statusEntries, (QList<bool>{true}));

        // Switching off reverses every change and leaves the dataset controls enabled.
        w.form->mnuUndeleteClick();
        QVERIFY(!Session.ShowingDeletedAccounts);
        QVERIFY(!Session.DeletedAccountsShown);
        QCOMPARE(w.listed(), (QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9}));
        QCOMPARE(w.form->menuItem(QStringLiteral("mnuUndelete"))->text(),
                 QStringLiteral("View Deleted Accounts (Allows undeleting)"));
        QCOMPARE(w.captions.last(), QStringLiteral("ACCOUNT"));
        QCOMPARE(w.panelColours.last(), QColor(255, 255, 191));
        QCOMPARE(w.statusEntries, (QList<bool>{true, false}));
        QVERIFY(!w.dm->qHousehold->controlsDisabled());
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void theDeletedViewWithoutDeletedAccountsStaysNormal()
    {
        QStringList rows = AgencyRows;
        // Index 4 of AgencyRows is Evans's household insert; the member and policy rows keyed to 5
        // stay in the seed.
        rows.removeAt(4); // Evans, the only hidden account
        World w(rows);
        w.form->mnuUndeleteClick();
        // With no hidden account the switch is refused with an information message, leaving the
        // flags off, the live list shown, the dataset active and enabled, and none of the
        // deleted-view colours or status entries applied.
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().text, QStringLiteral("No deleted accounts found."));
        QCOMPARE(w.messages.requests().first().kind, int(mtInformation));
        QVERIFY(!Session.ShowingDeletedAccounts);
        QVERIFY(!Session.DeletedAccountsShown);
        QCOMPARE(w.listed(), (QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9}));
        QVERIFY(w.dm->qHousehold->isActive());
        QVERIFY(!w.dm->qHousehold->controlsDisabled());
        QCOMPARE(w.form->menuItem(QStringLiteral("mnuUndelete"))->text(),
                 QStringLiteral("View Deleted Accounts (Allows undeleting)"));
        QVERIFY(!w.panelColours.contains(QColor(255, 9, 9)));
        QVERIFY(!w.statusEntries.contains(true));
    }

    void theFilterShowsOneStatus_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("box");
        QTest::newRow("all") << 1 << QList<qint64>{1, 2, 3, 4, 6, 7, 8, 9}
                             << "Account Screen: Showing \"A\", \"I\", and \"P\" STATUS"
                             << QPalette().color(QPalette::Base);
        QTest::newRow("active") << 2 << QList<qint64>{1, 2, 4, 6, 7, 8, 9}
                                << "Account Screen: Showing ACTIVE Accounts Only" << QColor(0, 0, 128);
        QTest::newRow("inactive") << 3 << QList<qint64>{3} << "Account Screen: Showing INACTIVE Accounts Only"
                                  << QColor(Qt::black);
    }
    void theFilterShowsOneStatus()
    {
        QFETCH(int, tag);
        QFETCH(QList<qint64>, keys);
        QFETCH(QString, caption);
        QFETCH(QColor, box);
        World w;
        // Each menu item runs the filter for its tag; the item must end up checked and the tag
        // stored, with exactly one caption and one status-box look.
        w.form->menuItem(QStringLiteral("mnuAccountFilter%1").arg(tag))->trigger();
        QCOMPARE(w.listed(), keys);
        QCOMPARE(w.form->accountFilterTag(), tag);
        QVERIFY(w.form->menuItem(QStringLiteral("mnuAccountFilter%1").arg(tag))->isChecked());
        QCOMPARE(w.captions, QStringList{caption});
        QCOMPARE(w.looks.size(), 1);
        QCOMPARE(w.looks.first().background, box);
        QCOMPARE(w.looks.first().bold, tag != 1);
        QVERIFY(!w.dm->qHousehold->controlsDisabled());
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void aFilterWithoutAccountsKeepsTheData()
    {
        World w;
        // The active filter is set first, so the test can check that a refused filter keeps that
        // state.
        w.form->mnuAccountFilter1Click(2);
        const QList<qint64> active = w.listed();
        w.captions.clear();
        // No account has status P, so the filter is refused with a message, and neither the list,
        // the tag nor the caption changes.
        w.form->menuItem(QStringLiteral("mnuAccountFilter4"))->trigger(); // no prospects at all
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().text, QStringLiteral("There are no accounts with that status."));
        QVERIFY(w.form->menuItem(QStringLiteral("mnuAccountFilter1"))->isChecked());
        QCOMPARE(w.listed(), active);
        QCOMPARE(w.form->accountFilterTag(), 2);
        QVERIFY(w.captions.isEmpty());
    }

    // A count that cannot be read is an error, not "no accounts".
    void aFailedCountIsReportedAsAnError()
    {
        World w;
        w.form->mnuAccountFilter1Click(2);
        // Closing the window's own connection, without reopening it, makes the count behind the
        // inactive filter fail.
        QSqlDatabase::database(w.db.connectionName(), false).close();
        w.form->mnuAccountFilter1Click(3);
        QCOMPARE(w.messages.requests().size(), 1);
        // The failure message must differ from the one used for a zero count and must not be
        // empty; the active filter and its tag stay as they were.
        QVERIFY(w.messages.requests().first().text != QStringLiteral("There are no accounts with that status."));
        QVERIFY(!w.messages.requests().first().text.isEmpty());
        QVERIFY(w.form->menuItem(QStringLiteral("mnuAccountFilter2"))->isChecked());
        QCOMPARE(w.form->accountFilterTag(), 2);
    }

    void aFilterEndsTheDeletedView()
    {
        World w;
        // Choosing a filter while the deleted view is on clears both session flags, lists the
        // filtered live accounts and restores the menu text.
        w.form->mnuUndeleteClick();
        w.form->mnuAccountFilter1Click(3);
        QVERIFY(!Session.ShowingDeletedAccounts);
        QVERIFY(!Session.DeletedAccountsShown);
        QCOMPARE(w.listed(), (QList<qint64>{3}));
        QCOMPARE(w.form->menuItem(QStringLiteral("mnuUndelete"))->text(),
                 QStringLiteral("View Deleted Accounts (Allows undeleting)"));
    }

    void countByStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("count");
        QTest::newRow("A") << "A" << 7;
        QTest::newRow("I") << "I" << 1;
        QTest::newRow("D") << "D" << 1;
        QTest::newRow("P") << "P" << 0;
        QTest::newRow("quote") << "'" << 0;
    }
    void countByStatus()
    {
        QFETCH(QString, status);
        QFETCH(int, count);
        World w;
        QCOMPARE(w.form->CountByStatus(status), count);
    }

    void recentAccountsFollowTheVisits_data()
    {
        QTest::addColumn<QList<qint64>>("visits");
        QTest::addColumn<QStringList>("captions");
        // Newest visit first. An account with an entity name shows as entity (first last), others
        // as first last; the ampersand is doubled because a single & in a Qt action's text marks a
        // shortcut key. Revisiting Adams leaves the order unchanged, and a seventh distinct visit
        // pushes out the oldest, Adams, since there are six slots.
        QTest::newRow("one") << QList<qint64>{2}
                             << QStringList{"B&&B Roofing (Bob Baker)", "", "", "", "", ""};
        QTest::newRow("a visit already listed keeps the order")
            << QList<qint64>{1, 3, 1} << QStringList{"Cy Clark", "Amy Adams", "", "", "", ""};
        QTest::newRow("the seventh drops the oldest")
            << QList<qint64>{1, 3, 4, 6, 7, 8, 9}
            << QStringList{"Ivy Irwin", "Hal Hill", "Gus Gray", "Fay Fox", "Di Dunn", "Cy Clark"};
    }
    void recentAccountsFollowTheVisits()
    {
        QFETCH(QList<qint64>, visits);
        QFETCH(QStringList, captions);
        World w;
        // Each visit moves to the account and refreshes the recent list, as the window does after
        // a move.
        for (qint64 key : visits) {
            QVERIFY(w.dm->qHousehold->locate(QStringLiteral("PK_ID"), key));
            w.form->RefreshMRUs();
        }
        QCOMPARE(mruCaptions(*w.form), captions);
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void recentAccountsComeBackFromTheSettings()
    {
        {
            // The first World stores its recent accounts when the window closes; the second World,
            // reading the same settings, restores them in the same order.
            World w;
            for (qint64 key : {1, 2, 3}) {
                w.dm->qHousehold->locate(QStringLiteral("PK_ID"), key);
                w.form->RefreshMRUs();
            }
            w.form->FormClose();
        }
        World w;
        w.form->RestoreMRUs();
        QCOMPARE(mruCaptions(*w.form), (QStringList{"Cy Clark", "B&&B Roofing (Bob Baker)", "Amy Adams", "", "", ""}));
        // Unused slots keep key 0.
        QCOMPARE(w.form->RecentAccountKeys, (std::array<qint64, 6>{3, 2, 1, 0, 0, 0}));
        // MRU3 holds Adams, the oldest of the three visits.
        w.form->menuItem(QStringLiteral("MRU3"))->trigger();
        QCOMPARE(w.current(), qint64(1));
        // A click does not reorder the list.
        QCOMPARE(mruCaptions(*w.form).first(), QStringLiteral("Cy Clark"));
    }

    void anEmptyRecentEntryStaysHidden()
    {
        // Written before the World is built: slot 1 points at key 77, which no account has, and
        // slot 2 carries the caption empty, which the restore treats as an unused slot, so only
        // slot 1 is shown.
        writeOption(QStringLiteral("MRU1caption"), QStringLiteral("Gone Account"), rdString);
        writeOption(QStringLiteral("MRU1IDX"), 77, rdInteger);
        writeOption(QStringLiteral("MRU2caption"), QStringLiteral("empty"), rdString);
        writeOption(QStringLiteral("MRU2IDX"), 4, rdInteger);
        World w;
        w.form->RestoreMRUs();
        QCOMPARE(mruCaptions(*w.form), (QStringList{"Gone Account", "", "", "", "", ""}));
        // An account that is no longer there leaves the current one.
        w.form->MRUClick(1);
        // Clicking the entry for key 77 leaves Baker current, raises no message and keeps the
        // dataset controls enabled.
        QCOMPARE(w.current(), qint64(2));
        QCOMPARE(w.messages.requests().size(), 0);
        QVERIFY(!w.dm->qHousehold->controlsDisabled());
    }

    void browseStartsOnTheStoredColumnAndKeepsTheChoice_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("chosen");
        // The stored Browse Default picks the dialog's first search column. Six columns give
        // indices 0 to 5, so 9 falls back to 0, as do a missing value and a non-number, while 2 is
        // used as stored. The column chosen in the dialog is written back whatever was stored.
        QTest::newRow("out of range") << QVariant(9) << 0 << 3;
        QTest::newRow("within range") << QVariant(2) << 2 << 5;
        QTest::newRow("missing") << QVariant() << 0 << 1;
        QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << 0 << 4;
    }
    void browseStartsOnTheStoredColumnAndKeepsTheChoice()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, initial);
        QFETCH(int, chosen);
        // Integers are written as integer values and anything else as a string, so the
        // not-a-number case stores a string.
        if (stored.isValid())
            writeOption(QStringLiteral("Browse Default"), stored,
                        stored.typeId() == QMetaType::Int ? rdInteger : rdString);
        World w;
        int seen = -1;
        QString title;
        QStringList columns;
        bool keyHidden = false;
        // The callback receives each modal widget and ignores anything but the lookup dialog. It
        // records what the dialog opened with, then picks the test's column and presses Button1.
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ListLookupDialog *>(modal);
            if (!dialog)
                return;
            seen = dialog->cboSearchFields->currentIndex();
            title = dialog->windowTitle();
            for (int i = 0; i < dialog->cboSearchFields->count(); ++i)
                columns << dialog->cboSearchFields->itemText(i);
            // Column 0 of the grid must be hidden.
            keyHidden = dialog->DBGrid1->isColumnHidden(0);
            dialog->cboSearchFields->setCurrentIndex(chosen);
            dialog->Button1->click();
        });
        w.form->action(QStringLiteral("Action_Browse"))->trigger();
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
        QCOMPARE(seen, initial);
        QCOMPARE(title, QStringLiteral("Browse Accounts"));
        QCOMPARE(columns, (QStringList{"LASTNAME", "FIRSTNAME", "ENTITYNAME", "ADDRESS1", "ADDRESS2", "CSZ"}));
        QVERIFY(keyHidden);
        QCOMPARE(readOption(QStringLiteral("Browse Default")).toInt(), chosen);
        // After Button1 Baker is still current; only the column choice is saved.
        QCOMPARE(w.current(), qint64(2));
    }

    void browsingToAnAccount_data()
    {
        QTest::addColumn<qint64>("pick");
        QTest::addColumn<qint64>("currentAfter");
        QTest::addColumn<QString>("messageTitle");
        QTest::addColumn<QString>("firstRecent");
        // Picking Dunn moves there and makes Dunn the first recent account. Key 11 is in the
        // dialog's lookup but not in the account list, so the move ends with Account not found,
        // Baker stays current and nothing enters the recent list.
        QTest::newRow("listed") << qint64(4) << qint64(4) << "" << "Di Dunn";
        // Entered elsewhere after the account list was read.
        QTest::newRow("not in the account list") << qint64(11) << qint64(2) << "Account not found." << "";
    }
    void browsingToAnAccount()
    {
        QFETCH(qint64, pick);
        QFETCH(qint64, currentAfter);
        QFETCH(QString, messageTitle);
        QFETCH(QString, firstRecent);
        World w;
        // Inserted through the second connection after the account list was read.
        QVERIFY(w.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (11, 'A', 'Kent', 'Kay')"));
        bool located = false;
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ListLookupDialog *>(modal);
            if (!dialog)
                return;
            // located is true in both cases, which shows the dialog's lookup is read separately
            // from the account list.
            located = dialog->qListLookup->locate(QStringLiteral("PK_ID"), pick);
            dialog->btnOK->click();
        });
        w.form->Action_BrowseExecute();
        QVERIFY(driver.acted());
        QVERIFY(located);
        QCOMPARE(w.current(), currentAfter);
        QCOMPARE(w.titles(), messageTitle.isEmpty() ? QStringList() : QStringList{messageTitle});
        QCOMPARE(mruCaptions(*w.form).first(), firstRecent);
    }

    void browseInTheDeletedViewListsTheDeleted()
    {
        World w;
        // In the deleted view the browse dialog is titled for deleted accounts and lists Evans
        // only; OK then moves to Evans (5).
        w.form->mnuUndeleteClick();
        QString title;
        int rows = 0;
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ListLookupDialog *>(modal);
            if (!dialog)
                return;
            title = dialog->windowTitle();
            rows = dialog->qListLookup->recordCount();
            dialog->btnOK->click();
        });
        w.form->Action_BrowseExecute();
        QVERIFY(driver.acted());
        QCOMPARE(title, QStringLiteral("Browse Deleted Accounts"));
        QCOMPARE(rows, 1);
        QCOMPARE(w.current(), qint64(5));
    }

    void aFailingRefreshStepIsNamedAndTheRestRuns_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("shown");
        // Closing tblScheduler makes the calendar step of the refresh fail, and the message ends
        // with that step's label. qBoat and qWC open only while used: closed and not shown, there
        // is nothing to read again and no message; shown, the refresh opens qBoat again.
        QTest::newRow("calendar") << "tblScheduler" << "Refresh Calendar" << false;
        // Read on demand: when shown nowhere there is nothing to read again
        // (no failure); when shown it is read again with the account.
        QTest::newRow("boats not shown") << "qBoat" << "" << false;
        QTest::newRow("work comp not shown") << "qWC" << "" << false;
        QTest::newRow("boats shown") << "qBoat" << "" << true;
    }
    void aFailingRefreshStepIsNamedAndTheRestRuns()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, label);
        QFETCH(bool, shown);
        World w;
        // Only the shown case holds a use on the dataset; the others pass nullptr.
        DatasetUse screen(shown ? w.dm->dataset(dataset) : nullptr);
        // Closed directly, after any use was taken, so the refresh finds it inactive.
        w.dm->dataset(dataset)->close();
        // Changes made through the second connection, which the refresh must pick up even when one
        // step fails.
        QVERIFY(w.exec("UPDATE HOUSEHOLD SET FIRSTNAME = 'Robert' WHERE PK_ID = 2"));
        QVERIFY(w.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (23, 2, 'Kim', 'Baker')"));
        w.form->action(QStringLiteral("Action_NavRefresh"))->trigger();
        QCOMPARE(w.messages.requests().size(), label.isEmpty() ? 0 : 1);
        if (!label.isEmpty())
            QVERIFY(w.messages.requests().first().text.endsWith(QStringLiteral("\n\n") + label));
        // Active state is checked only for datasets that open while used; for them it must match
        // whether the screen is shown.
        if (w.dm->dataset(dataset)->openWhileUsed())
            QCOMPARE(w.dm->dataset(dataset)->isActive(), shown);
        // The remaining steps still ran: Baker's new name and second member are read, the labels
        // repainted once, QA checks armed, and no override cursor left set.
        QCOMPARE(w.dm->qHousehold->field(QStringLiteral("FIRSTNAME")).asString(), QStringLiteral("Robert"));
        QCOMPARE(w.dm->qMembers->recordCount(), 2);
        QCOMPARE(w.labelRepaints, 1);
        QVERIFY(Session.QAChecksArmed);
        QVERIFY(!QApplication::overrideCursor());
    }

    void theLightRefreshReadsTheAccountAgain_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QStringList>("titles");
        // The light refresh reads the account again even when closing qPending makes one of its
        // steps report Refresh error.
        QTest::newRow("all open") << "" << QStringList();
        QTest::newRow("tasks closed") << "qPending" << QStringList{"Refresh error."};
    }
    void theLightRefreshReadsTheAccountAgain()
    {
        QFETCH(QString, closed);
        QFETCH(QStringList, titles);
        World w;
        if (!closed.isEmpty())
            w.dm->dataset(closed)->close();
        QVERIFY(w.exec("UPDATE HOUSEHOLD SET FIRSTNAME = 'Robert' WHERE PK_ID = 2"));
        w.form->menuItem(QStringLiteral("RefreshData1"))->trigger();
        QCOMPARE(w.dm->qHousehold->field(QStringLiteral("FIRSTNAME")).asString(), QStringLiteral("Robert"));
        QCOMPARE(w.titles(), titles);
        QVERIFY(Session.QAChecksArmed);
    }

    void theMapStreet_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("street");
        // Surrounding spaces are trimmed, everything from # on is dropped, and the remaining
        // spaces become +. Example: '  12 Main St #4 ' becomes '12 Main St', then 12+Main+St; an
        // address that is only a unit gives an empty street.
        QTest::newRow("unit cut off") << "  12 Main St #4 " << "12+Main+St";
        QTest::newRow("no unit") << "1 Elm Rd" << "1+Elm+Rd";
        QTest::newRow("only a unit") << "#5" << "";
    }
    void theMapStreet()
    {
        QFETCH(QString, address);
        QFETCH(QString, street);
        QCOMPARE(AccountNavigation::MapStreet(address), street);
    }

    void theMapOpensTheUsersService_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QVariant>("geolocator"); // invalid: the section is missing
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("titles");
        // Geolocator picks the map service. 0, and -1 as 0, use the first prefix with street,
        // city, state and zip joined by +; 1 uses a comma-separated query of street, city and
        // state; 2 uses the third prefix. With no setting at all the second form is used; a value
        // that is not a number raises a message and falls back to service 0; an unknown number
        // raises a message and opens nothing.
        QTest::newRow("service 0") << qint64(1) << QVariant(0) << "https://www.google.com/maps?q=" << "q"
                                   << "12+Main+St+Springfield+IL+62701" << QStringList();
        QTest::newRow("-1 counts as 0") << qint64(1) << QVariant(-1) << "https://www.google.com/maps?q=" << "q"
                                        << "12+Main+St+Springfield+IL+62701" << QStringList();
        QTest::newRow("service 1") << qint64(1) << QVariant(1) << "https://www.mapquest.com/search/result?query="
                                   << "query" << "12 Main St, Springfield, IL" << QStringList();
        QTest::newRow("service 2") << qint64(1) << QVariant(2) << "https://www.bing.com/maps/?q=" << "q"
                                   << "12+Main+St+Springfield+IL+62701" << QStringList();
        QTest::newRow("no settings at all") << qint64(1) << QVariant() << "https://www.mapquest.com/search/result?query="
                                            << "query" << "12 Main St, Springfield, IL" << QStringList();
        QTest::newRow("unreadable value") << qint64(1) << QVariant(QStringLiteral("x"))
                                          << "https://www.google.com/maps?q=" << "q"
                                          << "12+Main+St+Springfield+IL+62701"
                                          << QStringList{"Personal preferrences not set."};
        QTest::newRow("unknown service") << qint64(1) << QVariant(7) << "" << "" << ""
                                         << QStringList{"Map provider not found."};
        // An ampersand in the address stays in its part of the query.
        QTest::newRow("ampersand") << qint64(2) << QVariant(0) << "https://www.google.com/maps?q=" << "q"
                                   << "1+A&B+Rd+Oak+Park+IL+60301" << QStringList();
    }
    void theMapOpensTheUsersService()
    {
        QFETCH(qint64, account);
        QFETCH(QVariant, geolocator);
        QFETCH(QString, prefix);
        QFETCH(QString, item);
        QFETCH(QString, value);
        QFETCH(QStringList, titles);
        if (geolocator.isValid())
            writeOption(QStringLiteral("Geolocator"), geolocator,
                        geolocator.typeId() == QMetaType::Int ? rdInteger : rdString);
        World w;
        // Adams (1), or Baker (2), whose address holds an ampersand.
        w.dm->qHousehold->locate(QStringLiteral("PK_ID"), account);
        QStringList opened;
        // Replaces opening a browser: the URL is recorded and reported as opened.
        w.form->browseUrl = [&](const QString &url) {
            opened << url;
            return true;
        };
        w.form->menuItem(QStringLiteral("Map1"))->trigger();
        QCOMPARE(w.titles(), titles);
        if (prefix.isEmpty()) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened.first().startsWith(prefix), qPrintable(opened.first()));
        const QUrl url(opened.first());
        QVERIFY(url.isValid());
        // FullyDecoded undoes percent-encoding, but QUrlQuery leaves + as it is, so the expected
        // value keeps its + signs; an ampersand left unencoded would have split the item in two.
        QCOMPARE(QUrlQuery(url).queryItemValue(item, QUrl::FullyDecoded), value);
    }

    void theMapServiceAddressIsASetting()
    {
        // The third service's base comes from the machine setting Map Service 3 Address, written
        // to the file init redirected to; Geolocator 2 selects it, and the path and query are
        // appended to that base.
        platform::SettingsStore machine(platform::SettingsRoot::Machine);
        QVERIFY(machine.write(QStringLiteral("Map Services"), QStringLiteral("Map Service 3 Address"),
                              {platform::ValueKind::String, QStringLiteral("http://127.0.0.1:8080/")}));
        writeOption(QStringLiteral("Geolocator"), 2, rdInteger);
        World w;
        w.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        QString opened;
        w.form->browseUrl = [&](const QString &url) {
            opened = url;
            return true;
        };
        w.form->Map1Click();
        // Base, then maps/?q=, then Adams's street, city, state and zip joined by +.
        QCOMPARE(opened, QStringLiteral("http://127.0.0.1:8080/maps/?q=12+Main+St+Springfield+IL+62701"));
    }

    // Nothing is read at start; the first search reads the live numbers.
    void thePhoneLookupHoldsLiveNumbers()
    {
        World w;
        // The lookup list is read lazily: empty after start, filled by the first search.
        QVERIFY(w.dm->PhoneLookupList.isEmpty());
        QCOMPARE(w.dm->FindPhoneMatches(QStringLiteral("5551110001")).size(), 1);
        // A stale entry that the rebuild must drop.
        w.dm->PhoneLookupList << PhoneLookupEntry{99, 0, QStringLiteral("000"), QStringLiteral("Old"), {}, {}};
        w.form->LoadPhoneLogLookup();
        QStringList entries;
        // Each entry is formatted as account/member, number, last and first name, and phone type.
        // Adams's household PHONE and OTHERPHONE appear as Main and Other with member 0, and
        // Baker's member 21 gives Cell and Work. Evans's numbers, on a hidden account and member,
        // are left out, as is the stale entry.
        for (const PhoneLookupEntry &e : w.dm->PhoneLookupList)
            entries << QStringLiteral("%1/%2 %3 %4 %5 %6")
                           .arg(e.PK_ID)
                           .arg(e.MEM_ID)
                           .arg(e.PhoneNumber, e.LastName, e.FirstName, e.PhoneType);
        entries.sort(); // within one name the order is the database's
        QCOMPARE(entries, (QStringList{"1/0 5551110001 Adams Amy Main", "1/0 5551110002 Adams Amy Other",
                                       "2/21 5552220001 Baker Bob Cell", "2/21 5552220002 Baker Bob Work"}));
        // The list itself is ordered by last name, so Adams comes first.
        QCOMPARE(w.dm->PhoneLookupList.first().LastName, QStringLiteral("Adams"));
        QCOMPARE(w.dm->FindPhoneMatches(QStringLiteral("5552220002")).size(), 1);
    }

    void theActivityLogReportHoldsTheAccountsEntries()
    {
        World w;
        QStringList rows;
        // Receives the report dataset instead of printing it; each row is recorded as account, log
        // type and notes.
        w.form->printActivityLog = [&](Dataset &report) {
            for (report.first(); !report.eof(); report.next())
                rows << report.field(QStringLiteral("ACCOUNT")).asString() + QLatin1Char('|')
                        + report.field(QStringLiteral("LOGTYPE")).asString() + QLatin1Char('|')
                        + report.field(QStringLiteral("NOTES")).asString();
        };
        w.form->action(QStringLiteral("Action_Log_View"))->trigger();
        // Only Baker's entries 31 and 32 appear, newest first; entry 33 belongs to Adams.
        QCOMPARE(rows, (QStringList{QStringLiteral("Baker, Bob  \u2014  Account 2|Visit|newer"),
                                    QStringLiteral("Baker, Bob  \u2014  Account 2|Call|older")}));
        QCOMPARE(w.messages.requests().size(), 0);
    }

    void notYetBuiltWindowsSaySo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        // The World here leaves printActivityLog and showCallLog unset, and each command raises
        // exactly one message with the text below.
        QTest::newRow("activity log report") << "Action_Log_View"
                                             << "The printed activity log is not available in this version yet.";
        QTest::newRow("call log") << "mnu_LogPhoneCall" << "The phone call log is not available in this version yet.";
    }
    void notYetBuiltWindowsSaySo()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        World w;
        // Action_Log_View is found as an action and mnu_LogPhoneCall only as a menu item, so the
        // lookup falls back from one to the other.
        QAction *a = w.form->action(command) ? w.form->action(command) : w.form->menuItem(command);
        a->trigger();
        QCOMPARE(w.messages.requests().size(), 1);
        QCOMPARE(w.messages.requests().first().text, text);
    }

    void theCallLogCommandsReachTheWindow()
    {
        World w;
        int opened = 0;
        // With the hook set, both the menu item and the action open the call log, one call each.
        w.form->showCallLog = [&] { ++opened; };
        w.form->menuItem(QStringLiteral("mnu_LogPhoneCall"))->trigger();
        w.form->action(QStringLiteral("Action_CallLog"))->trigger();
        QCOMPARE(opened, 2);
        QCOMPARE(w.form->menuItem(QStringLiteral("mnu_LogPhoneCall"))->shortcut(), QKeySequence("Ctrl+Shift+P"));
    }

    void theCarrierCommandPopsUpTheLinks()
    {
        World w;
        // Found by object name and given one entry, so the popup has something to show.
        auto *urls = w.form->findChild<QMenu *>(QStringLiteral("mnuURLs"));
        QVERIFY(urls);
        urls->addAction(QStringLiteral("Carrier site"));
        w.form->action(QStringLiteral("Action_CarrierURL"))->trigger();
        // The command pops the menu up; it is hidden again so it does not stay open for the rest
        // of the run.
        QVERIFY(urls->isVisible());
        urls->hide();
        QCOMPARE(w.messages.requests().size(), 0);
    }

private:
    // Holds the redirected machine settings file for every test of this object.
    QTemporaryDir m_machine;
};

ZQX_TEST_CLASS(TestAccountNavigation)
#include "tst_accountnavigation.moc"
