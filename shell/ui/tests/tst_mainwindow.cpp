/*
 * Tests the main window over an upgraded database with one scripted user. It covers start-up after
 * the login, permission checks on commands and admin menu items, shortcuts, the calendar wiring,
 * the session heartbeat, outage reporting, a failing table open, zoom, hidden side-bar items,
 * closing with companion programs still running, the remote-disconnect countdown, error reports
 * and opening screens. World builds the shared state in the order the window needs it, and its
 * create() runs FormCreate and marks how many messages start-up produced. init checks that no
 * companion program from an earlier test is still running.
 */
#include "LoginFixture.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "ScriptedLogin.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/Registry.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "platform/ProcessLauncher.h"
#include "shell/ui/MainWindow.h"
#include "core/app/FeatureNotAvailable.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Ribbon.h"
#include "accounting/AccountingServices.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/SideBar.h"

#include <QAction>
#include <QDialog>
#include "shell/ui/ShellWiring.h"
#include "shell/ui/ScreenOpener.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;
using zqx::test::addScriptedUser;
using zqx::test::scriptedLogin;

namespace {

// A main window over an upgraded database with one user, not yet created.
struct World
{
    TestDatabase db{TestDatabase::BaseSchema{}};
    RecordingMessageService messages;
    ScopedMessageService scope{&messages};
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> form;
    // Test queries use this separate connection, so they keep working while the login reconnects
    // or closes the shared one.
    QString other; // a connection of the test's own: the login reconnects the shared one

    World()
    {
        // Clears session and shell globals so nothing from an earlier World carries into this one.
        ResetSessionState();
        ResetShellGlobals();
        QSqlDatabase conn = db.database();
        // Upgrades the base schema before the user is added and the module is built on it.
        ModifyDatabaseIfNeeded(conn);
        addScriptedUser(db);
        EnsureValFolder();
        dm = std::make_unique<DataModule>(db.connectionName());
        // Makes this module the global DM for the window; the destructor clears it again.
        DM = dm.get();
        zqx::test::connectAgainToTestDatabase(*dm, db);
        form = std::make_unique<MainWindow>(*dm);
        // The scripted login stands in for the interactive one during FormCreate.
        form->setLoginRunner(scriptedLogin);
        other = db.openConnection();
    }
    ~World()
    {
        // The window is destroyed first; the session tracker is deleted and DM cleared only after
        // it.
        form.reset();
        delete CurrentSessionTracker;
        DM = nullptr;
    }

    bool create()
    {
        const bool ok = form->FormCreate();
        // Remembers how many messages start-up produced, so newMessages() returns only those shown
        // later.
        messagesAtStart = messages.requests().size();
        return ok;
    }
    int messagesAtStart = 0;

    QVariant scalar(const QString &sql) { return db.scalar(sql, other); }
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(other));
        return q.exec(sql);
    }
    // Counts this session's rows in USER_SESSIONS: 1 while the window runs, 0 after it has closed.
    int ownRows() { return scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE SESSION_ID = '" + Session.SessionID + "'").toInt(); }
    QList<MessageRequest> newMessages() const { return messages.requests().mid(messagesAtStart); }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A companion program still running from a previous test fails here.
        QVERIFY(platform::ProcessLauncher::runningCompanions().isEmpty());
    }

    void theStartShowsTheFrameAfterTheLogin_data()
    {
        QTest::addColumn<bool>("closedBeforeLogin");
        QTest::newRow("connection open") << false;
        // As the program starts: the users were read and the connection closed.
        QTest::newRow("connection closed until the login") << true;
    }
    void theStartShowsTheFrameAfterTheLogin()
    {
        QFETCH(bool, closedBeforeLogin);
        World w;
        // Fetches the shared connection without opening it and closes it, so the login must open
        // it again.
        if (closedBeforeLogin)
            QSqlDatabase::database(w.dm->IBCConnection1, false).close();
        QVERIFY(w.create());
        // Prints any message so a failing count shows what was said.
        for (const MessageRequest &m : w.messages.requests())
            qWarning() << m.title << m.text;
        QCOMPARE(w.messages.requests().size(), 0);
        QVERIFY(w.form->isVisible());
        QCOMPARE(w.form->windowTitle(), QStringLiteral("ZQX Orvello 3"));
        // The account's own details open; the policies wait for a policy screen.
        QVERIFY(!w.dm->qAuto->isActive());
        QVERIFY(w.dm->qMembers->isActive());
        QVERIFY(w.dm->qActLogShortList->isActive());
        QCOMPARE(w.ownRows(), 1);
        QVERIFY(w.form->tmrHeartbeat()->isActive());
        // The heartbeat fires every 60000 ms, which is once a minute.
        QCOMPARE(w.form->tmrHeartbeat()->interval(), 60000);
        // Panels 7, 5 and 6 hold the version, the screen shown and the zoom.
        QCOMPARE(w.form->statusBarPanels()->panelText(7), QStringLiteral("Ver. 3.12.0.0"));
        QCOMPARE(w.form->statusBarPanels()->panelText(5), QStringLiteral("Showing Main Screen"));
        QCOMPARE(w.form->statusBarPanels()->panelText(6), QStringLiteral("Zoom: 100%"));
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM Z_LISTS WHERE TOPIC_NAME = 'BBoatType'").toInt(), 8);

        QStringList groups;
        // Collects the caption label of each group on ribbon tab 0, in order.
        for (QWidget *g : w.form->ribbon()->groups(0))
            groups << g->findChild<QLabel *>("groupCaption")->text();
        QCOMPARE(groups, (QStringList{"Account Navigator", "Find Account", "Activity Log", "To Do", "Buck Slips",
                                      "Miscellenous", "Doc. Man."}));
        QVERIFY(!w.form->ribbon()->tabHeaderVisible());
        QCOMPARE(w.form->sideBar()->visibleCaptions().size(), 13);
        QCOMPARE(w.form->sideBar()->visibleCaptions().first(), QStringLiteral("Account"));
    }

    void aCommandWithoutItsRightShowsOnlyThePermissionMessage_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("without the right") << false;
        QTest::newRow("with the right") << true;
    }
    void aCommandWithoutItsRightShowsOnlyThePermissionMessage()
    {
        QFETCH(bool, granted);
        World w;
        QVERIFY(w.create());
        grUser.bDocman = granted;
        QMdiArea *mdi = w.form->mdiArea();
        // The member pointer names the UserRecord right checked when the action fires: with
        // bDocman the handler opens a window, and without it only a Permission Denied message
        // appears.
        w.form->setActionHandler(QStringLiteral("Action_DocMan"), [mdi] {
            mdi->addSubWindow(new QWidget)->show();
        }, &UserRecord::bDocman);
        w.form->action(QStringLiteral("Action_DocMan"))->trigger();
        QCOMPARE(mdi->subWindowList().size(), granted ? 1 : 0);
        const QList<MessageRequest> shown = w.newMessages();
        QCOMPARE(shown.size(), granted ? 0 : 1);
        if (!granted) {
            QCOMPARE(shown.first().title, QStringLiteral("Permission Denied"));
            QVERIFY(shown.first().text.startsWith("This permission is granted by management personnel"));
        }
    }

    void theAdminMenuOpensTheAccountingWindowsForTheirRights_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("global");
        QTest::addColumn<bool>("commission");
        QTest::addColumn<QString>("opened");
        QTest::newRow("wizard, global admin") << "mnuPolicyCommission" << true << false << "wizard";
        QTest::newRow("wizard, commission admin only") << "mnuPolicyCommission" << false << true << "";
        QTest::newRow("pay periods, commission admin") << "mnuCreatePayPeriods" << false << true << "pay periods";
        QTest::newRow("pay periods, global admin only") << "mnuCreatePayPeriods" << true << false << "";
        QTest::newRow("receivables, commission admin") << "mnuARReconciliation" << false << true << "receivables";
        QTest::newRow("receivables, no right") << "mnuARReconciliation" << false << false << "";
    }
    void theAdminMenuOpensTheAccountingWindowsForTheirRights()
    {
        QFETCH(QString, item);
        QFETCH(bool, global);
        QFETCH(bool, commission);
        QFETCH(QString, opened);
        // Records which accounting window was asked for. It is installed before World so the
        // window uses it, and removed right after the trigger because it lives on this test's
        // stack.
        struct Recording : AccountingServices
        {
            QStringList calls;
            ServiceResult showPayPeriodWizard() override { calls << "pay periods"; return ServiceResult::Done; }
            ServiceResult showPolicyCommissionWizard() override { calls << "wizard"; return ServiceResult::Done; }
            ServiceResult showARReconciliation() override { calls << "receivables"; return ServiceResult::Done; }
        } services;
        setAccountingServices(&services);
        World w;
        QVERIFY(w.create());
        // The rows show the wizard needing global admin, and pay periods and receivables needing
        // commission admin; neither right stands in for the other.
        grUser.bGlobalAdmin = global;
        grUser.bCommissionAdmin = commission;
        w.form->menuItem(item)->trigger();
        setAccountingServices(nullptr);
        QCOMPARE(services.calls, opened.isEmpty() ? QStringList() : QStringList{opened});
        const QList<MessageRequest> shown = w.newMessages();
        QCOMPARE(shown.size(), opened.isEmpty() ? 1 : 0);
        if (opened.isEmpty())
            QCOMPARE(shown.first().title, QStringLiteral("Permission Denied"));
    }

    // Two actions of one window on one key make Qt run neither ("Ambiguous
    // shortcut overload"): every key belongs to one action, which the menu
    // and the ribbon share, and pressing it runs its command.
    void everyShortcutRunsItsCommand()
    {
        World w;
        QVERIFY(w.create());
        QHash<QString, QStringList> owners;
        // Maps each shortcut to the names of the actions that carry it; a key with more than one
        // owner fails and is listed with them.
        for (QAction *a : w.form->findChildren<QAction *>())
            for (const QKeySequence &key : a->shortcuts())
                owners[key.toString()] << a->objectName();
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key() + QStringLiteral(": ") + it.value().join(u',')));

        int logEntries = 0;
        // Replaces the command with a counter so F9 and the menu item can be told apart from doing
        // nothing.
        w.form->setActionHandler(QStringLiteral("Action_Log_New_Execute"), [&logEntries] { ++logEntries; });
        w.form->show();
        w.form->activateWindow();
        // Key clicks reach shortcuts only in the active window, so the test waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTest::keyClick(w.form.get(), Qt::Key_F9);
        QCOMPARE(logEntries, 1);
        w.form->menuItem(QStringLiteral("NewActivityLogEntry1"))->trigger();
        QCOMPARE(logEntries, 2);
        // The menu item shares F9's action, so its text ends with the tab and key.
        QVERIFY(w.form->menuItem(QStringLiteral("NewActivityLogEntry1"))->text().endsWith(QStringLiteral("\tF9")));
    }

    // Through the program's own wiring: a user who never chose a calendar
    // gets the built-in one, or is told it is not there, never nothing.
    void theCalendarOpensForAUserWhoNeverChoseOne()
    {
        World w;
        QVERIFY(w.create());
        // Connects the program's own wiring to the window.
        shell::attachShell(*w.form);
        // No calendar choice is stored for this user.
        QVERIFY(!RegistryValueExists(RunTimeOptions, "ZQX Calendar"));
        QAction *calendar = w.form->action("Action_Calendar");
        calendar->trigger();
        QVERIFY(w.form->mdiArea()->subWindowList().isEmpty());
        QList<MessageRequest> shown = w.newMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, NotAvailableText(QStringLiteral("The calendar")));

        // Installs a calendar screen factory; it is reset to empty right after the trigger so
        // other tests do not see it.
        shell::setScreenFactory(shell::fmCalendar, [] {
            auto *screen = new QWidget;
            screen->setWindowTitle(QStringLiteral("Calendar"));
            return screen;
        });
        calendar->trigger();
        shell::setScreenFactory(shell::fmCalendar, {});
        const QList<QMdiSubWindow *> open = w.form->mdiArea()->subWindowList();
        QCOMPARE(open.size(), 1);
        // The opened window's widget is named "frmScheduler", whatever title the factory gave it.
        QCOMPARE(open.first()->widget()->objectName(), QStringLiteral("frmScheduler"));
        // Nothing said this time: still the one message of the first try.
        QCOMPARE(w.newMessages().size(), 1);
    }

    void theHeartbeatKeepsOwnRowAndSweepsStaleOnes()
    {
        World w;
        QVERIFY(w.create());
        // Ages this session's row to 50 seconds and adds rows 130 and 100 seconds old. One
        // heartbeat must refresh this session's row, remove the 130-second row and keep the
        // 100-second row, so the stale limit lies between those two ages.
        QVERIFY(w.exec("UPDATE USER_SESSIONS SET LAST_SEEN = DATEADD(-50 SECOND TO CURRENT_TIMESTAMP)"));
        QVERIFY(w.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                       "VALUES ('{old}', 'a', 'b', 'Y', DATEADD(-130 SECOND TO CURRENT_TIMESTAMP))"));
        QVERIFY(w.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                       "VALUES ('{young}', 'a', 'c', 'Y', DATEADD(-100 SECOND TO CURRENT_TIMESTAMP))"));
        w.form->tmrHeartbeatTimer();
        QVERIFY(w.scalar("SELECT DATEDIFF(SECOND FROM LAST_SEEN TO CURRENT_TIMESTAMP) FROM USER_SESSIONS WHERE "
                         "SESSION_ID = '" + Session.SessionID + "'").toInt() < 50);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE SESSION_ID = '{old}'").toInt(), 0);
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE SESSION_ID = '{young}'").toInt(), 1);

        // Another workstation removed this one's row while this computer slept.
        QVERIFY(w.exec("DELETE FROM USER_SESSIONS WHERE SESSION_ID = '" + Session.SessionID + "'"));
        w.form->tmrHeartbeatTimer();
        QCOMPARE(w.ownRows(), 1);
        QCOMPARE(w.newMessages().size(), 0);
    }

    void aDatabaseOutageIsReportedOncePerOutage()
    {
        World w;
        QVERIFY(w.create());
        // With the shared connection closed, every heartbeat fails, yet three failures give only
        // one message. A successful beat after reopening ends the outage, so the next failure is
        // reported again.
        QSqlDatabase conn = QSqlDatabase::database(w.dm->IBCConnection1, false);
        conn.close();
        w.form->tmrHeartbeatTimer();
        w.form->tmrHeartbeatTimer();
        w.form->tmrHeartbeatTimer();
        QCOMPARE(w.newMessages().size(), 1);
        QCOMPARE(w.newMessages().first().text, QStringLiteral("Session recording error. Please report this to ZQX."));
        QVERIFY(conn.open());
        w.form->tmrHeartbeatTimer();
        QCOMPARE(w.newMessages().size(), 1);
        conn.close();
        w.form->tmrHeartbeatTimer();
        QCOMPARE(w.newMessages().size(), 2); // a new outage is told again
        QVERIFY(conn.open());
    }

    void aFailingTableOpenNamesTheTable()
    {
        World w;
        // A table that does not exist makes FormCreate fail, stop the program from running and
        // name the dataset in its one message.
        w.dm->qZips->setSql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
        QVERIFY(!w.create());
        QVERIFY(!Session.AppCanRun);
        const QList<MessageRequest> shown = w.messages.requests();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains("qZips"), qPrintable(shown.first().text));
    }

    void zoomFactorAtStart_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("zoom");
        // A missing or zero zoom starts at 100%; 125 is kept.
        QTest::newRow("missing") << QVariant() << 100;
        QTest::newRow("0 counts as 100") << QVariant(0) << 100;
        QTest::newRow("125") << QVariant(125) << 125;
    }
    void zoomFactorAtStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, zoom);
        World w;
        if (stored.isValid())
            SetRegistryData(rrUser, RunTimeOptions, "ZoomFactor", stored, rdInteger);
        QVERIFY(w.create());
        // The status bar's Tag holds the zoom percentage that panel 6 shows.
        QCOMPARE(w.form->statusBarPanels()->Tag(), zoom);
        QCOMPARE(w.form->statusBarPanels()->panelText(6), QStringLiteral("Zoom: %1%").arg(zoom));
    }

    void aHiddenSideBarItemIsGone()
    {
        // Written before World so creation reads them: only the exact "Hide" hides, which takes
        // the default 13 items down to 12.
        SetRegistryData(rrUser, "Sidebar Items", "Fire", QStringLiteral("Hide"), rdString);
        SetRegistryData(rrUser, "Sidebar Items", "Flood", QStringLiteral("hide"), rdString);
        World w;
        QVERIFY(w.create());
        const QStringList shown = w.form->sideBar()->visibleCaptions();
        QVERIFY(!shown.contains("Fire"));
        QVERIFY(shown.contains("Flood")); // only exactly "Hide" hides
        QCOMPARE(shown.size(), 12);
        // Puts Fire back to "Show" so later Worlds show every item again.
        SetRegistryData(rrUser, "Sidebar Items", "Fire", QStringLiteral("Show"), rdString);
    }

    void closingNamesTheCompanions_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Exit") << int(mrOk);
        QTest::newRow("Cancel") << int(mrCancel);
    }
    void closingNamesTheCompanions()
    {
        QFETCH(int, answer);
        World w;
        QVERIFY(w.create());
        // A zoom of 150 must be stored on exit.
        w.form->statusBarPanels()->setTag(150);
        // Starts a companion program; an error of 0 means it started.
        QVERIFY(platform::ProcessLauncher::startCompanion("/bin/sleep", {"60"}).error == 0);
        // Queues the answer the close confirmation will receive.
        w.messages.queueAnswer(answer);
        w.form->close();
        const QList<MessageRequest> shown = w.newMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.startsWith(QStringLiteral("Programs still open: \n\n   \u2022  sleep. \r\n\nUnsaved work will be lost if you exit.")));
        QCOMPARE(shown.first().buttonCaptions, (QStringList{"Exit", "Cancel"}));
        // On Exit the window hides, companions end, the session row goes, the heartbeat stops and
        // the zoom and placement are stored.
        if (answer == mrOk) {
            QVERIFY(!w.form->isVisible());
            QVERIFY(platform::ProcessLauncher::runningCompanions().isEmpty());
            QCOMPARE(w.ownRows(), 0);
            QVERIFY(!w.form->tmrHeartbeat()->isActive());
            QVariant zoom;
            GetRegistryData(rrUser, RunTimeOptions, "ZoomFactor", zoom);
            QCOMPARE(zoom.toInt(), 150);
            QVERIFY(RegistryValueExists(RunTimeOptions, "Maximized")); // the placement
        } else {
            QVERIFY(w.form->isVisible());
            QCOMPARE(platform::ProcessLauncher::runningCompanions().size(), 1);
            QCOMPARE(w.ownRows(), 1);
            // On Cancel everything stays, and the test ends the companion itself so the next init
            // finds none.
            platform::ProcessLauncher::endCompanions();
        }
    }

    void aRemoteDisconnectCountsDown_data()
    {
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("reconnected in time") << true;
        QTest::newRow("not reconnected") << false;
    }
    void aRemoteDisconnectCountsDown()
    {
        QFETCH(bool, reconnect);
        World w;
        QVERIFY(w.create());
        // Three seconds: one tick shows 2 seconds left, and two more reach 0 and close the window.
        w.form->FReconnectSeconds = 3;
        w.form->WMWTSSessionChange(MainWindow::RemoteDisconnect);
        QVERIFY(w.form->FRDPCloseTimer()->isActive());
        QVERIFY(w.form->reconnectDialog() && w.form->reconnectDialog()->isVisible());
        w.form->RDPCloseTimerFired();
        QCOMPARE(w.form->reconnectDialog()->findChild<QLabel *>("lblClosingMessage")->text(),
                 QStringLiteral("Closing in 2 seconds if not restored."));
        if (reconnect) {
            // Reconnecting stops the countdown and removes the dialog while the session row stays.
            w.form->WMWTSSessionChange(MainWindow::RemoteConnect);
            QVERIFY(!w.form->FRDPCloseTimer()->isActive());
            QVERIFY(!w.form->reconnectDialog());
            QVERIFY(w.form->isVisible());
            QCOMPARE(w.ownRows(), 1);
        } else {
            w.form->RDPCloseTimerFired();
            w.form->RDPCloseTimerFired();
            QVERIFY(!w.form->FRDPCloseTimer()->isActive());
            QVERIFY(!w.form->reconnectDialog());
            QVERIFY(!w.form->isVisible());
            QCOMPARE(w.ownRows(), 0);
        }
    }

    void anUnexpectedErrorIsReportedAndShown()
    {
        World w;
        QVERIFY(w.create());
        const QDir reports(paths::userDataDir() + "/ERRORLOG");
        // The report folder may not exist yet, in which case the count starts at 0.
        const int before = reports.exists() ? int(reports.entryList(QDir::Files).size()) : 0;
        // One unexpected exception must write one report file and show one message that starts
        // with what() followed by a separator line.
        w.form->AppException(std::runtime_error("boom"));
        QCOMPARE(int(reports.entryList(QDir::Files).size()), before + 1);
        const QList<MessageRequest> shown = w.newMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Unexpected Error."));
        QVERIFY(shown.first().text.startsWith("boom\n----"));
        QVERIFY(shown.first().text.endsWith("Tell them what you were doing just before you got this message."));
    }

    // The window's commands open the screens: one instance each, a second
    // trigger brings it forward, and a missing right gives one message and
    // no screen.
    void theWindowsCommandsOpenTheScreens()
    {
        World w;
        QVERIFY(w.create());
        shell::attachShell(*w.form);
        QAction *life = w.form->action(QStringLiteral("ActionOpenLifeForm"));
        QVERIFY(life);
        life->trigger();
        // A second trigger must not open a second Life window.
        life->trigger();
        const QList<QMdiSubWindow *> open = w.form->mdiArea()->subWindowList();
        QCOMPARE(open.size(), 1);
        QVERIFY(open.first()->windowTitle().contains(QStringLiteral("Life")));

        w.form->action(QStringLiteral("ActionOpenBoatForm"))->trigger();
        QCOMPARE(w.form->mdiArea()->subWindowList().size(), 2);
        // Triggering Life again brings its existing window forward instead of opening another.
        life->trigger();
        QCOMPARE(w.form->mdiArea()->activeSubWindow(), open.first());

        // Without the receipts right, the File menu's receipt item gives one Permission Denied
        // message and opens no window.
        grUser.bReceipts = false;
        const int before = int(w.messages.requests().size());
        QAction *receipts = w.form->findChild<QAction *>(QStringLiteral("mnuReceipt"));
        QVERIFY(receipts);
        QVERIFY(w.form->menu(QStringLiteral("File1"))->actions().contains(receipts));
        receipts->trigger();
        const QList<MessageRequest> shown = w.messages.requests().mid(before);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, QStringLiteral("Permission Denied"));
        QCOMPARE(w.form->mdiArea()->subWindowList().size(), 2);
    }
};

ZQX_TEST_CLASS(TestMainWindow)
#include "tst_mainwindow.moc"
