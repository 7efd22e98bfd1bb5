/*
 * Qt Test cases for the main window's reminder timer and the shell features around it, run against
 * a throwaway database. Most tests build a World: a test database with its schema upgraded, a
 * scripted user and one household row, a DataModule published through DM, and a MainWindow whose
 * clock and idle time are lambdas the test controls. Tests swap the window's hook members
 * (showShutdownWarning, showTaskReminder, the rotation notices) for recorders and call
 * ReminderTimerTimer directly instead of waiting for the timer. Results are then checked through a
 * second connection, the recorded messages or the info bar's state. MachineSettings points
 * machine-wide settings at a temporary file so web-site lookups reach a LocalHttpServer.
 */
#include "../../tests/LocalHttpServer.h"
#include "LoginFixture.h"
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "ScriptedLogin.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/app/Startup.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/db/SchemaUpgrader.h"
#include "core/ui/ShutdownWarningDialog.h"
#include "platform/SettingsStore.h"
#include "shell/MakerContact.h"
#include "shell/MenuSwitches.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/InfoBar.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QAbstractButton>
#include <QToolButton>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;
using zqx::test::addScriptedUser;
using zqx::test::scriptedLogin;

namespace {

// A logged-in main window over one account, with a clock the test moves and
// the user away from the keyboard.
struct World
{
    // Declared first so it is destroyed last, after the window and data module that use its
    // connection.
    TestDatabase db{TestDatabase::BaseSchema{}};
    // Declared before scope so the recorder outlives the scope that routes message requests to it.
    RecordingMessageService messages;
    ScopedMessageService scope{&messages};
    // The DataModule must outlive the window built on it; the destructor also resets form
    // explicitly before dm goes.
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<MainWindow> form;
    // Name of a second connection opened by the constructor; scalar and exec use it so reads see
    // what reached the database, not the dataset's cached row.
    QString other;
    // Starting time the window's clock lambda returns; tests move it forward to cross the close
    // time or tick a countdown.
    QDateTime now{QDate(2026, 12, 17), QTime(14, 0)};
    // Seconds since the last input as the window sees it; 60 counts as away, while the nightly
    // test uses 3 to stand for typing.
    int idle = 60;

    World()
    {
        // Global session, shell and termination state is reset so nothing from an earlier test
        // carries into this one.
        ResetSessionState();
        ResetShellGlobals();
        ResetApplicationTerminated();
        QSqlDatabase conn = db.database();
        // The schema is brought up to date before any rows are inserted into it.
        ModifyDatabaseIfNeeded(conn);
        addScriptedUser(db);
        // Household row 1 is the account qHousehold opens and the FK_ID that pending tasks in the
        // tests refer to.
        db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1, 'A', 'Ames', 'Al')");
        EnsureValFolder();
        dm = std::make_unique<DataModule>(db.connectionName());
        // DM is a global; the destructor clears it so no later code reaches a deleted module.
        DM = dm.get();
        zqx::test::connectAgainToTestDatabase(*dm, db);
        form = std::make_unique<MainWindow>(*dm);
        form->setLoginRunner(scriptedLogin);
        // Both lambdas capture this, so the World must outlive the window; the destructor resets
        // form first for that reason.
        form->clock = [this] { return now; };
        form->idleSeconds = [this] { return idle; };
        other = db.openConnection();
    }
    ~World()
    {
        // The window goes first, while dm, DM and the session tracker it may use are still valid.
        form.reset();
        // The global session tracker is deleted so the next World starts without one.
        delete CurrentSessionTracker;
        DM = nullptr;
        ResetApplicationTerminated();
    }
    bool create()
    {
        const bool ok = form->FormCreate();
        // Set after FormCreate; buck-slip checks in the reminder tick are skipped while it is
        // false, as one test shows.
        DBConnected = true;
        return ok;
    }
    // Reads through the second connection, so the value is what another client would see.
    QVariant scalar(const QString &sql) { return db.scalar(sql, other); }
    bool exec(const QString &sql)
    {
        // Writes as a second client would, outside the DataModule's datasets.
        QSqlQuery q(QSqlDatabase::database(other));
        return q.exec(sql);
    }
};

// The computer-wide settings in a folder of the test's own.
struct MachineSettings
{
    QTemporaryDir dir;
    // Previous value of the variable, restored by the destructor; an empty value restores to
    // unset.
    QByteArray before = qgetenv("ZQX_MACHINE_SETTINGS");
    // Only the path is set; the settings code creates the file in the temporary folder when it
    // writes.
    MachineSettings() { qputenv("ZQX_MACHINE_SETTINGS", dir.filePath(QStringLiteral("machine.ini")).toLocal8Bit()); }
    ~MachineSettings()
    {
        if (before.isEmpty())
            qunsetenv("ZQX_MACHINE_SETTINGS");
        else
            qputenv("ZQX_MACHINE_SETTINGS", before);
    }
    void webSite(const QString &address)
    {
        // Must be called before the World is built, since FormCreate reads this address to fetch
        // the version and blog pages.
        SetRegistryData(rrMachine, QString::fromLatin1(shell::MakerContactSection), QStringLiteral("Web Site"), address,
                        rdString);
    }
};

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function; clears the user's runtime options and blog section so
    // stored switches, the birthday batch and blog state do not leak between tests.
    void init()
    {
        platform::SettingsStore(platform::SettingsRoot::User).removeSection(QString::fromLatin1(RunTimeOptions));
        platform::SettingsStore(platform::SettingsRoot::User).removeSection(QStringLiteral("Blog Info"));
    }

    // At the nightly close time with the user away, one warning shows, its countdown posts the
    // unsaved edit and ends the run, and later ticks show nothing more.
    void nightlyCloseSavesTheEditThenEnds()
    {
        World w;
        QVERIFY(w.create());
        // Ending the session then removes this session's USER_SESSIONS row, which the last checks
        // look for.
        InstallSessionRowRemoval(*w.dm);
        int shown = 0;
        // The original is kept and called, so the real countdown dialog still opens while the
        // wrapper counts calls.
        auto original = w.form->showShutdownWarning;
        w.form->showShutdownWarning = [&] {
            ++shown;
            original();
        };
        // Before the close time, and while the user types: nothing.
        w.now = QDateTime(w.now.date(), QTime(23, 29));
        w.form->ReminderTimerTimer();
        w.now = QDateTime(w.now.date(), QTime(23, 31));
        // Past the close time but with only 3 idle seconds, the user counts as busy and no warning
        // shows.
        w.idle = 3;
        w.form->ReminderTimerTimer();
        QCOMPARE(shown, 0);

        // An edit nobody saved.
        Dataset &account = *w.dm->qHousehold;
        QVERIFY(account.isActive() && !account.isEmpty());
        account.edit();
        account.field(QStringLiteral("LASTNAME")).setValue(QStringLiteral("Ames-Night"));

        w.idle = 60;
        // Acts on the next modal dialog: stops its real timer and calls its tick 300 times, moving
        // the clock one second each, which is five minutes of countdown.
        test::ModalDriver driver([&](QWidget *modal) {
            auto *countdown = qobject_cast<ShutdownWarningDialog *>(modal);
            QVERIFY(countdown);
            countdown->ShutDownTimer->stop();
            for (int tick = 0; tick < 300; ++tick) {
                w.now = w.now.addSecs(1);
                countdown->ShutDownTimerTimer();
            }
        });
        // The countdown runs modally inside this call, so the driver's work finishes before it
        // returns.
        w.form->ReminderTimerTimer();
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
        QCOMPARE(shown, 1);
        QVERIFY(ApplicationTerminated());
        // The new last name read through the second connection shows the edit was posted before
        // the run ended.
        QCOMPARE(w.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 1").toString(), QStringLiteral("Ames-Night"));
        QCOMPARE(w.scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE SESSION_ID = '" + Session.SessionID + "'").toInt(), 0);
        // Once per run.
        w.form->ReminderTimerTimer();
        QCOMPARE(shown, 1);
    }

    // An unread slip written by another connection pops up on the next tick at zoom 100, is marked
    // read, and is not shown again.
    void aBuckSlipFromAnotherConnectionPopsUp()
    {
        World w;
        QVERIFY(w.create());
        QList<qint64> popped;
        w.form->showArrivingBuckSlip = [&](int zoom) {
            QCOMPARE(zoom, 100);
            popped << w.dm->qbuckPopup->field(QStringLiteral("PK_ID")).asInteger();
        };
        // With no slips in the table yet, the tick pops nothing.
        w.form->ReminderTimerTimer();
        QVERIFY(popped.isEmpty());
        QVERIFY(w.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, MSGREAD, MSGDATE, SUBJECT) "
                       "VALUES (77, 'HSH', 'Jo Park', 'N', '2026-12-17 13:00', 'Call back')"));
        w.form->ReminderTimerTimer();
        QCOMPARE(popped, QList<qint64>{77});
        // MSGREAD becomes Y after the pop-up, which is why the following tick finds nothing new.
        QCOMPARE(w.scalar("SELECT MSGREAD FROM BUCKSLIPS WHERE PK_ID = 77").toString().trimmed(), QStringLiteral("Y"));
        w.form->ReminderTimerTimer();
        QCOMPARE(popped.size(), 1);
        // With the link down no slip is looked for.
        QVERIFY(w.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, MSGREAD) VALUES (78, 'HSH', 'N')"));
        // Slip 78 is unread, but with DBConnected false the tick does not look, so the count stays
        // at one.
        DBConnected = false;
        w.form->ReminderTimerTimer();
        QCOMPARE(popped.size(), 1);
    }

    // count is REMINDERCOUNT before the tick, due the task's date, final whether the cancelled
    // pop-up is expected, warning its text.
    void aTaskDueNowPopsUpAndEscalates_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("due");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("warning");
        QTest::newRow("first, an hour ago") << 0 << "2026-12-17" << false << "";
        QTest::newRow("fifth") << 4 << "2026-12-17" << false << "This reminder has popped up 4 Times.";
        // Count 7 and a due date 47 days before the clock's day give the overdue warning; count 10
        // in the next row gives cancellation instead.
        QTest::newRow("eighth, long overdue") << 7 << "2026-11-01" << false
                                              << "Over 7 reminders given. Is 47 days overdue. Due date: November 1, "
                                                 "2026. Cancellation pending.";
        QTest::newRow("eleventh") << 10 << "2026-12-17" << true << "REMINDER CANCELLED. IGNORED TEN OR MORE TIMES.";
    }
    // One tick on a task due an hour earlier raises its count by one and sets REMINDERGIVEN to Y
    // only on the cancelling pop-up.
    void aTaskDueNowPopsUpAndEscalates()
    {
        QFETCH(int, count);
        QFETCH(QString, due);
        QFETCH(bool, final);
        QFETCH(QString, warning);
        World w;
        QVERIFY(w.create());
        QVERIFY(w.exec(QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, DUE_DATE, DUE_TIME, PNAME, CLIENT, "
                                      "REMINDERCOUNT) VALUES (5, 1, '%1', '13:00:00', 'Hal Shaw', 'Al Ames', %2)")
                           .arg(due)
                           .arg(count)));
        QList<QPair<bool, QString>> shown;
        w.form->showTaskReminder = [&](bool cancelled, const QString &text) {
            shown.append({cancelled, text});
            // The pop-up shows the task the owner test was made on.
            [&] { QCOMPARE(w.dm->qPendRemind->field(QStringLiteral("PK_ID")).asInteger(), 5); }();
            MainWindow::TaskPopupOutcome o;
            o.shown = true;
            return o;
        };
        w.form->ReminderTimerTimer();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().first, final);
        QCOMPARE(shown.first().second, warning);
        QCOMPARE(w.scalar("SELECT REMINDERCOUNT FROM PENDING WHERE PK_ID = 5").toInt(), count + 1);
        QCOMPARE(w.scalar("SELECT COALESCE(REMINDERGIVEN, 'N') FROM PENDING WHERE PK_ID = 5").toString().trimmed(),
                 final ? QStringLiteral("Y") : QStringLiteral("N"));
        // The test never starts the timer, so it must still be stopped after the pop-up closes.
        QVERIFY(!w.form->ReminderTimer()->isActive()); // the pop-up did not start a stopped timer
    }

    // Each tick gives the next of four notices, wrapping back to tasks; a notice that throws is
    // reported and keeps its turn.
    void theRotationGivesFourNoticesInTurn()
    {
        World w;
        QVERIFY(w.create());
        QStringList order;
        // With the pending reminder not hidden, the tasks notice takes part in the rotation.
        Settings.HidePendingReminderOn = false;
        w.form->showOutstandingTasks = [&] { order << "tasks"; };
        w.form->remindBirthdays = [&] { order << "birthdays"; };
        w.form->remindXDates = [&] { order << "xdates"; };
        w.form->notifyBlog = [&] { order << "blog"; };
        for (int i = 0; i < 5; ++i)
            w.form->ReminderTimerTimer();
        // Five ticks run 0, 1, 2, 3 and back to 0, leaving the rotation on birthdays at 1.
        QCOMPARE(order, (QStringList{"tasks", "birthdays", "xdates", "blog", "tasks"}));
        // A notice that fails comes again next time, after its error message.
        w.form->remindBirthdays = [&] { throw std::runtime_error("no birthdays today"); };
        w.form->ReminderTimerTimer();
        w.form->ReminderTimerTimer();
        // Both failing ticks stay on birthdays, so the rotation is still 1 rather than moving on
        // to 2.
        QCOMPARE(w.form->ReminderRotation, 1);
        QCOMPARE(w.messages.requests().last().title, QStringLiteral("Line 8163: Error Round Robin reminders"));
    }

    // With a batch start stored a couple of days before a member's birthday, the check shows the
    // count on the info bar for 18 seconds.
    void theBirthdayCountShowsOnTheInfoBar()
    {
        World w;
        QVERIFY(w.create());
        QVERIFY(w.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB) VALUES (1, 1, 'Al', 'Ames', '1970-12-30')"));
        // With the pop-up setting off, the notice goes to the info bar rather than a message box.
        Settings.InfoBarWithPopup = false;
        w.form->CheckBirthdayReminder(); // no window stored: nothing
        QCOMPARE(w.form->infoBar()->state(), shell::InfoBar::Idle);
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Birthday Reminder Batch Begins"),
                        QStringLiteral("2026-12-28"), rdString);
        w.form->CheckBirthdayReminder();
        QCOMPARE(w.form->infoBar()->state(), shell::InfoBar::Expanding);
        QVERIFY(w.form->infoBar()->text().startsWith(QStringLiteral("There are at least one person with birthdays")));
        QCOMPARE(w.form->infoBar()->displayMs(), 18000);
    }

    // FormCreate fetches the newest version from the machine's web site, served here locally, and
    // the blog notice reads the article card from the same site.
    void updateAndBlogNoticesFromALocalServer()
    {
        MachineSettings machine;
        LocalHttpServer server;
        server.setPage(QStringLiteral("version_info.json"), R"({"version":"3.12.0.7"})");
        server.setPage(QStringLiteral("blog_index.html"),
                       "<div class=\"article-card\"><div class=\"article-meta\">Dec 9, 2026</div>"
                       "<a href=\"/p/flood.html\">Flood cover</a><p>What it pays.</p></div>");
        // Set before the World exists, since the version is fetched while the window is created.
        machine.webSite(server.base());
        World w;
        QVERIFY(w.create());
        QCOMPARE(w.form->NewestWebVersion, QStringLiteral("3.12.0.7"));
        w.form->CurrentDownloadVersion1Click();
        QCOMPARE(w.messages.requests().last().title, QStringLiteral("New update available!"));

        // The blog is the fourth notice in the rotation, so setting 3 makes the next tick show it.
        w.form->ReminderRotation = 3;
        w.form->ReminderTimerTimer();
        QVERIFY(w.form->infoBar()->text().startsWith(QStringLiteral("NEW ARTICLE FROM ZQX:")));
        QVERIFY(w.form->infoBar()->text().contains(QStringLiteral("Flood cover")));
    }

    // An unreachable site leaves the version empty, and the blog tick neither opens the info bar
    // nor adds a message.
    void updateAndBlogStayQuietWhenUnreachable()
    {
        MachineSettings machine;
        const QUrl dead = LocalHttpServer::unreachable();
        machine.webSite(dead.toString());
        World w;
        QVERIFY(w.create());
        QVERIFY(w.form->NewestWebVersion.isEmpty());
        const int before = w.messages.requests().size();
        w.form->ReminderRotation = 3;
        w.form->ReminderTimerTimer();
        QCOMPARE(w.form->infoBar()->state(), shell::InfoBar::Idle);
        QCOMPARE(w.messages.requests().size(), before);
        // Help says the check could not be made, not that all is up to date.
        w.form->CurrentDownloadVersion1Click();
        QVERIFY(w.messages.requests().last().title != QStringLiteral("Nothing newer available!"));
    }

    void switchesAreStoredAndReadBack_data()
    {
        // One row per menu switch, named by the value it is stored under.
        QTest::addColumn<int>("id");
        for (const shell::SwitchDesign &d : shell::MenuSwitches())
            QTest::newRow(d.value) << int(d.id);
    }
    // Flips one switch through its menu item, checks the stored text, then checks that a new
    // window starts with the same check state.
    void switchesAreStoredAndReadBack()
    {
        QFETCH(int, id);
        const auto sid = shell::SwitchId(id);
        const shell::SwitchDesign &design = shell::MenuSwitch(sid);
        bool flipped = false;
        {
            // This World is destroyed at the end of the block, so values written on close are
            // stored before they are read below.
            World w;
            QVERIFY(w.create());
            // Switches guarded by this right can then be flipped like the rest.
            grUser.bCommissionAdmin = true;
            QAction *item = w.form->menuItem(QString::fromLatin1(design.menuItem));
            QVERIFY(item);
            QCOMPARE(item->text(), QString::fromLatin1(design.caption));
            const bool before = item->isChecked();
            if (sid == shell::SwitchId::TipOfTheDay) {
                // Its own handler shows the tip when switched on: stored as it does.
                item->setChecked(!before);
                shell::ApplySwitchGlobal(sid, !before);
                shell::StoreSwitch(design, !before);
            } else {
                item->trigger();
            }
            flipped = item->isChecked();
            QCOMPARE(flipped, !before);
            // This switch's global is not compared; its value is written when the window closes
            // instead.
            if (sid != shell::SwitchId::ShowMemberPhoto)
                QCOMPARE(shell::SwitchGlobal(sid), flipped);
            else
                w.form->close(); // also written when the window closes
        }
        QVariant value;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QString::fromLatin1(design.value), value);
        // Stored as the design's on or off text, not as a boolean.
        QCOMPARE(value.toString(), QString::fromLatin1(flipped ? design.onText : design.offText));
        // A new start reads it back.
        World again;
        // A real start reads the switches into Settings before the window is created, so the test
        // does the same.
        ReadStartupSwitches(Settings);
        ReadUserSettings(Settings, again.now.date());
        QVERIFY(again.create());
        QCOMPARE(again.form->menuItem(QString::fromLatin1(design.menuItem))->isChecked(), flipped);
    }

    // Without the commission admin right, the quality assurance switch neither changes nor enables
    // the utilities, and the user sees one denial.
    void qualityControlNeedsItsRight()
    {
        World w;
        QVERIFY(w.create());
        grUser.bCommissionAdmin = false;
        QAction *item = w.form->menuItem(QStringLiteral("mnuQualityAssuranceFunctions"));
        const bool before = item->isChecked();
        const bool enabled = w.form->menuItem(QStringLiteral("mnuQualityControlUtilities"))->isEnabled();
        item->trigger();
        QCOMPARE(item->isChecked(), before);
        QCOMPARE(w.form->menuItem(QStringLiteral("mnuQualityControlUtilities"))->isEnabled(), enabled);
        QCOMPARE(w.messages.requests().last().title, QStringLiteral("Permission Denied"));
    }

    // The admin menu opens the session manager, and the Help menu item brings the same window
    // forward instead of a second one.
    void userSessionsOpensTheSessionManager()
    {
        World w;
        QVERIFY(w.create());
        w.form->menuItem(QStringLiteral("mnuAdminUserSessions"))->trigger();
        QWidget *manager = w.form->findChild<QWidget *>(QStringLiteral("frmActiveSessions"));
        QVERIFY(manager);
        QVERIFY(manager->isVisible());
        // Once per run: the Help item brings the same window forward.
        w.form->menuItem(QStringLiteral("mnuUserSessions"))->trigger();
        QCOMPARE(w.form->findChildren<QWidget *>(QStringLiteral("frmActiveSessions")).size(), 1);
        manager->close();
    }

    void infoBarHeightsAndDisplayTime_data()
    {
        // text is the notice, height the bar height expected once fully shown.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::newRow("one line: the button height and padding") << "Three birthdays this week." << 45;
        // Long enough to wrap far beyond the limit, so the bar's height is capped at 150.
        QTest::newRow("very long: at most 150") << QString(40, QLatin1Char('x')).append(QString(" word").repeated(200)) << 150;
    }
    // Checks the target height, the chime played on showing, and that a display time of zero
    // leaves the bar up until its close button is clicked.
    void infoBarHeightsAndDisplayTime()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        World w;
        QVERIFY(w.create());
        // The width is fixed so the wrapped text, and with it the height, is the same on every
        // run.
        w.form->resize(1000, 700);
        shell::InfoBar *bar = w.form->infoBar();
        QStringList chimes;
        // The chime player is replaced so the file that would play is recorded instead of
        // sounding.
        bar->setChimePlayer([&](const QString &file) { chimes << file; });
        Shell.InfoBarChimeFile = QStringLiteral("ZQX-Notice03.wav");
        w.form->ShowInfoBarSimple(text, false, 0);
        QCOMPARE(bar->targetHeight(), height);
        QCOMPARE(chimes, QStringList{"ZQX-Notice03.wav"});
        bar->finishAnimation();
        QCOMPARE(bar->state(), shell::InfoBar::Shown);
        QCOMPARE(bar->height(), height);
        // Display time 0: it stays until closed.
        QVERIFY(!bar->hideTimer()->isActive());
        QTest::mouseClick(bar->btnInfoClose, Qt::LeftButton);
        QCOMPARE(bar->state(), shell::InfoBar::Collapsing);
        bar->finishAnimation();
        QCOMPARE(bar->state(), shell::InfoBar::Idle);
        QVERIFY(!bar->isVisible());
    }

    // A timed notice starts its hide timer and sits just above the bottom of the MDI area; a newer
    // notice grows the bar from its current height.
    void infoBarHidesAfterItsTimeAndSitsAboveTheStatusBar()
    {
        World w;
        QVERIFY(w.create());
        w.form->resize(1000, 700);
        // A short wait lets the resize take effect before geometries are compared.
        QTest::qWait(10);
        shell::InfoBar *bar = w.form->infoBar();
        bar->setChimePlayer([](const QString &) {});
        w.form->ShowInfoBarSimple(QStringLiteral("There are at least two people with birthdays between Dec-28-2026 and "
                                                 "Jan-3-2027. \rGenerate the report from the Reports menu (Reports > "
                                                 "Pending Birthdays)."),
                                  false, 18000);
        bar->finishAnimation();
        QCOMPARE(bar->hideTimer()->interval(), 18000);
        QVERIFY(bar->hideTimer()->isActive());
        const QRect area = w.form->mdiArea()->geometry();
        // The bar's bottom ends one pixel above the area's, and its left edge lies inside the
        // area.
        QCOMPARE(bar->geometry().bottom(), area.bottom() - 1);
        QVERIFY(bar->geometry().left() > area.left());
        // A second notice grows from the height reached, without collapsing first.
        w.form->ShowInfoBarSimple(QStringLiteral("One more."), false, 5000);
        QCOMPARE(bar->state(), shell::InfoBar::Expanding);
        QVERIFY(bar->isVisible());
        w.form->ShowInfoBarSimple(QStringLiteral("NEW ARTICLE FROM ZQX:\r\n      Title: \"Flood cover\"\r\n      "
                                                 "Published: Dec 9, 2026.\r\n      Summary: \"What it pays.\"\r\n"
                                                 "Click \"Blog\" at the very top of this screen to read this fascinating article."),
                                  false, 15000);
        bar->finishAnimation();
        // When the variable is set, a picture of the window is saved to that folder for
        // inspection.
        if (!qEnvironmentVariableIsEmpty("ZQX_SCREENSHOT_DIR"))
            w.form->grab().save(qEnvironmentVariable("ZQX_SCREENSHOT_DIR") + QStringLiteral("/infobar.png"));
        // Calling the hide timer's slot directly stands in for the 15 seconds passing.
        bar->tmrInfoHideTimer();
        QCOMPARE(bar->state(), shell::InfoBar::Collapsing);
    }

    // An ampersand in a Qt caption marks a mnemonic, so the caption doubles it to show it
    // literally; with neither name a generic caption is used.
    void adminCaptionNamesTheAccount()
    {
        QCOMPARE(shell::AccountActionsCaption(QString(), QStringLiteral("Ames & Sons")),
                 QStringLiteral("Event History for Ames && Sons"));
        QCOMPARE(shell::AccountActionsCaption(QStringLiteral("Al Ames"), QString()),
                 QStringLiteral("Event History for the Al Ames Account"));
        QCOMPARE(shell::AccountActionsCaption(QString(), QString()), QStringLiteral("Event History (This Account)"));
    }

    // An entry stored as hidden comes up unchecked in the sidebar dialog, and OK keeps it hidden
    // while the others stay shown.
    void sidebarDialogKeepsEarlierChoices()
    {
        World w;
        QVERIFY(w.create());
        shell::StoreSidebarEntry(QStringLiteral("Fire"), false);
        QStringList checked;
        test::ModalDriver driver([&](QWidget *modal) {
            auto *list = modal->findChild<QListWidget *>();
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked)
                    checked << list->item(i)->text();
            // OK keeps the choices as they are, so the stored state is checked unchanged.
            test::ModalDriver::findButton(modal, QStringLiteral("OK"))->click();
        });
        w.form->ShoworHideSideBarbuttons1Click();
        QVERIFY(driver.acted());
        QVERIFY(!checked.contains(QStringLiteral("Fire")));
        QCOMPARE(checked.size(), 11);
        QVERIFY(!shell::SidebarEntryShown(QStringLiteral("Fire")));
        QVERIFY(shell::SidebarEntryShown(QStringLiteral("Boat")));
    }
};

ZQX_TEST_CLASS(TestReminders)
#include "tst_reminders.moc"
