/*
 * Tests the task reminder flow against a fixture database seeded with four pending tasks. It
 * covers saving a reminder with stop or continue choices, the pop-up's caption, colour and go-to
 * text, snoozing, and recording a description change in history and audit. It also covers blocking
 * account switching while named programs run or the account is being edited, the once-a-day
 * outstanding-task and X-date notices, and the account tasks tab's client filter, deferred
 * completion and select-all key blocking. Each test builds its own TaskFixture, inserts rows
 * through addTasks, positions the reminder query with onTask and reads columns back through
 * stored. Modal dialogs are answered by ModalDriver callbacks, and info-bar text and activity-log
 * requests are captured through replaceable hooks that each test resets before it returns.
 */
#include "ModalDriver.h"
#include "accounts/tests/TaskFixture.h"
#include "TestRegistry.h"
#include "accounts/ui/AccountTasksTab.h"
#include "accounts/TaskReminders.h"
#include "accounts/ui/TaskReminderPopup.h"
#include "core/app/Registry.h"
#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::ModalDriver;
using zqx::test::TaskFixture;

namespace {

// Tasks: key, account, assignee, due time.
QStringList reminderRows()
{
    // Builds one INSERT: %1 is the key and is reused in the description, %2 is the account and is
    // reused in the client name, and %3 is the assignee with its spacing kept. For example, row(3,
    // 2, "") gives PK_ID 3, FK_ID 2, CLIENT 'Client 2', an empty PNAME and DESCRIPTION 'Task 3'.
    // Every row is open, due 2030-06-14 at 09:30, and has its alarm and reminder-given flags at
    // 'N'.
    const auto row = [](int key, int account, const char *owner) {
        return QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, CLIENT, PNAME, DUE_DATE, DUE_TIME, ITEM_SATISFIED, "
                              "ACTION_REQUIRED, DESCRIPTION, ALARM, REMINDERGIVEN, NOTIFY, NOTIFY_RECIPIENT, "
                              "NOTIFY_DUE_DATE, NOTICE_SENT) VALUES (%1, %2, 'Client %2', '%3', '2030-06-14', "
                              "'09:30:00', 'N', 'Call', 'Task %1', 'N', 'N', 'N', 'ABC', '2030-06-14', 'N')")
            .arg(key)
            .arg(account)
            .arg(QLatin1String(owner));
    };
    // Keys 1 and 2 belong to account 1, and keys 3 and 4 to account 2. Key 1's assignee is a
    // padded lower-case spelling of key 4's, key 2 belongs to a colleague and key 3 is unassigned;
    // the tests below depend on this layout.
    return {row(1, 1, " ann baker "), row(2, 1, "Carl Dean"), row(3, 2, ""), row(4, 2, "Ann Baker")};
}

// Stops at the first failing insert and returns false, so the caller's QVERIFY2 reports
// db.lastError for that row; later rows are not tried.
bool addTasks(TaskFixture &f)
{
    for (const QString &row : reminderRows())
        if (!f.db.exec(row))
            return false;
    return true;
}

// Opens the reminder query and moves it to the given key. It returns false when no row has that
// key, so tests check it before relying on the current record.
bool onTask(TaskFixture &f, qint64 key)
{
    f.dm->qPendRemind->open();
    return f.dm->qPendRemind->locate(QStringLiteral("PK_ID"), key);
}

// TRIM strips padding so comparisons ignore it. A NULL column comes back as an empty string, which
// the HISTORY checks rely on.
QString stored(TaskFixture &f, const char *column, qint64 key)
{
    return f.db.scalar(QStringLiteral("SELECT TRIM(%1) FROM PENDING WHERE PK_ID = %2").arg(QLatin1String(column)).arg(key))
        .toString();
}

// Records every activity-log request and reports it as Done, so a test can check whether the log
// was opened, when, and with what account and notes.
class RecordingHooks : public TaskHelperHooks
{
public:
    ServiceResult openActivityLog(const ActivityLogRequest &request) override
    {
        requests.append(request);
        return ServiceResult::Done;
    }
    QList<ActivityLogRequest> requests;
};

// A real program of that name: a copy of sleep, running until the end of the test.
class NamedProcess
{
public:
    // Copies the system sleep binary under the requested name into the temporary directory, makes
    // it owner-executable and runs it for 60 seconds. A process with that name therefore exists
    // while the test checks for it; waitForStarted blocks until it has launched.
    explicit NamedProcess(const QString &name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        QFile(path).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner);
        m_process.start(path, {QStringLiteral("60")});
        m_process.waitForStarted();
    }
    // Kills the process and waits for it to end, so it is reaped before the temporary directory
    // holding its binary is removed.
    ~NamedProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    // Declared before m_process, so the directory exists when the constructor body runs and is
    // destroyed only after the process object.
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace

class TestTaskReminders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void stoppingAndContinuing_data();
    void stoppingAndContinuing();
    void popupLook_data();
    void popupLook();
    void snoozeThenContinue();
    void descriptionChangeIsRecorded();
    void goToBlockedByRunningPrograms_data();
    void goToBlockedByRunningPrograms();
    void openTaskCountOncePerDay_data();
    void openTaskCountOncePerDay();
    void xDateNote_data();
    void xDateNote();
    void tabClientSelector();
    void tabCompletionIsDeferred();
    void tabBlocksSelectAll();
};

// Stopping your own task (key 1) sets REMINDERGIVEN to Y, and ALARM to Y as well unless the
// own-reminders-only filter is on. Stopping a colleague's or an unassigned task leaves
// REMINDERGIVEN at N but sets ALARM to Y. Continuing leaves both flags at N.
void TestTaskReminders::stoppingAndContinuing_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("ownOnly");
    QTest::addColumn<QString>("reminderGiven");
    QTest::addColumn<QString>("alarm");

    QTest::newRow("own, everybody's reminders") << qint64(1) << true << false << "Y" << "Y";
    QTest::newRow("own, own reminders only") << qint64(1) << true << true << "Y" << "N";
    QTest::newRow("colleague's") << qint64(2) << true << false << "N" << "Y";
    QTest::newRow("unassigned") << qint64(3) << true << false << "N" << "Y";
    QTest::newRow("continue") << qint64(1) << false << false << "N" << "N";
}

void TestTaskReminders::stoppingAndContinuing()
{
    QFETCH(qint64, key);
    QFETCH(bool, stop);
    QFETCH(bool, ownOnly);
    QFETCH(QString, reminderGiven);
    QFETCH(QString, alarm);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    // TaskOwnerFilter is a global, so every row sets it, clearing it when ownOnly is false, so
    // that a previous row's value does not carry over.
    TaskGlobals.TaskOwnerFilter = ownOnly ? QString::fromLatin1(TaskOwnerCondition) : QString();
    QVERIFY(onTask(f, key));
    // The edits repeat the stored due date, time, action and description, so nothing counts as
    // edited; only the stop and done flags vary between rows.
    ReminderEdits edits;
    edits.dueDate = QDate(2030, 6, 14);
    edits.dueTime = QTime(9, 30);
    edits.action = QStringLiteral("Call");
    edits.description = QStringLiteral("Task %1").arg(key);
    edits.stopReminding = stop;
    edits.taskDone = stop;
    // Expected to equal the saved task's account: keys 1 and 2 give 1, and key 3 gives 2.
    QCOMPARE(SaveReminder(*f.dm, edits), key <= 2 ? qint64(1) : qint64(2));
    QCOMPARE(stored(f, "REMINDERGIVEN", key), reminderGiven);
    QCOMPARE(stored(f, "ALARM", key), alarm);
    QCOMPARE(stored(f, "ITEM_SATISFIED", key), stop ? QStringLiteral("Y") : QStringLiteral("N"));
    // Nothing was edited: no history, no audit row.
    QCOMPARE(stored(f, "HISTORY", key), QString());
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt(), 0);
}

// Row 1 expects the task to count as the user's own even though its stored assignee is padded and
// lower-case, while the caption shows the name trimmed. Tasks with an assignee name account 1's
// client in the go-to text, and the unassigned task gets generic caption and go-to wording.
void TestTaskReminders::popupLook_data()
{
    QTest::addColumn<qint64>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("goTo");
    QTest::addColumn<bool>("own");

    QTest::newRow("own, other spelling") << qint64(1) << "Reminder For: ann baker"
                                         << "Go to the Client 1 account when done." << true;
    QTest::newRow("colleague's") << qint64(2) << "Reminder For: Carl Dean" << "Go to the Client 1 account when done."
                                 << false;
    QTest::newRow("unassigned") << qint64(3) << "Unassigned Reminder" << "Go to this task's account when done."
                                << false;
}

void TestTaskReminders::popupLook()
{
    QFETCH(qint64, key);
    QFETCH(QString, caption);
    QFETCH(QString, goTo);
    QFETCH(bool, own);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    QVERIFY(onTask(f, key));
    // Set beforehand, so the final check proves that building the pop-up clears the change flag.
    Session.TaskChangeFlags.AnyChange = true;
    TaskReminderPopup popup(*f.dm);
    QCOMPARE(popup.windowTitle(), caption);
    QCOMPARE(popup.chkSwitchAccounts->text(), goTo);
    QCOMPARE(popup.ownReminder(), own);
    // Own reminders and other reminders are expected to use two different background colours,
    // compared as exact RGB values.
    QCOMPARE(popup.backgroundColour(), own ? QColor(0xCA, 0xE9, 0xFF) : QColor(0xFE, 0xAA, 0xB4));
    QCOMPARE(popup.cboDueTime->time(), QTime(9, 30));
    QCOMPARE(popup.mmoDescription->toPlainText(), QStringLiteral("Task %1").arg(key));
    QVERIFY(!Session.TaskChangeFlags.AnyChange);
}

void TestTaskReminders::snoozeThenContinue()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    QVERIFY(onTask(f, 2));
    bool stopEnabled = true;
    bool doneEnabled = true;
    // Adds 15 minutes, records whether Stop Reminders and Task Done are still enabled after
    // snoozing, then clicks Continue to close the dialog as accepted.
    ModalDriver driver([&](QWidget *modal) {
        auto *popup = qobject_cast<TaskReminderPopup *>(modal);
        if (!popup)
            return;
        popup->btnAdd15Minutes->click();
        stopEnabled = popup->btnStopReminders->isEnabled();
        doneEnabled = popup->chkTaskDone->isEnabled();
        popup->btnContinueReminders->click();
    });
    const auto outcome = TaskReminderPopup::ShowTaskReminder(*f.dm, nullptr, false, QString());
    QVERIFY(driver.acted());
    QVERIFY(outcome.shown);
    QCOMPARE(outcome.result, int(QDialog::Accepted));
    QVERIFY(!stopEnabled);
    QVERIFY(!doneEnabled);
    // The snooze moves task 2's stored due time from 09:30 to 09:45, while both reminder flags
    // stay at N.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT DUE_TIME FROM PENDING WHERE PK_ID = 2")).toTime(), QTime(9, 45));
    QCOMPARE(stored(f, "REMINDERGIVEN", 2), QStringLiteral("N"));
    QCOMPARE(stored(f, "ALARM", 2), QStringLiteral("N"));
    // ShowTaskReminder is expected to leave the reminder query closed, so later use has to reopen
    // it as onTask does.
    QVERIFY(!f.dm->qPendRemind->isActive());
}

void TestTaskReminders::descriptionChangeIsRecorded()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    QVERIFY(f.db.exec(QStringLiteral("UPDATE PENDING SET HISTORY = 'older line' WHERE PK_ID = 4")));
    QVERIFY(onTask(f, 4));
    TaskReminderPopup popup(*f.dm);
    popup.Tag = 100;
    popup.show();
    // Continue starts disabled and is expected to become enabled once the description text
    // changes.
    QVERIFY(!popup.btnContinueReminders->isEnabled());
    popup.mmoDescription->setPlainText(QStringLiteral("Call back after lunch"));
    QVERIFY(popup.btnContinueReminders->isEnabled());
    QVERIFY(popup.SaveAndExit(false));

    // HISTORY lines are joined by CR LF with the newest first. The new line ends with the user's
    // name and "altered (Description from reminder)", and the pre-existing line follows it.
    const QStringList history = stored(f, "HISTORY", 4).split(QStringLiteral("\r\n"));
    QCOMPARE(history.size(), 2);
    QVERIFY2(history.first().endsWith(QStringLiteral(": Ann Baker altered (Description from reminder)")),
             qPrintable(history.first()));
    QCOMPARE(history.last(), QStringLiteral("older line"));
    QCOMPARE(stored(f, "DESCRIPTION", 4), QStringLiteral("Call back after lunch"));
    // Exactly one audit row is expected, in the Edited Pending group for the Description field. It
    // carries FK_ID 2, which is task 4's account.
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                                        "'Edited Pending' AND EVENT_DESCRIPTION = 'Description' AND FK_ID = 2"))
                 .toInt(),
             1);
}

// Each running program adds one sentence, and sentences are joined with a bare CR. With no
// programs the reason text is empty. When the account is being edited, only the editing sentence
// is expected even though a program is running.
void TestTaskReminders::goToBlockedByRunningPrograms_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("reasons");

    QTest::newRow("nothing") << QStringList() << false << QString();
    QTest::newRow("document manager") << QStringList{QStringLiteral("ZQXIMG")} << false
                                      << "Document Manager is open. Can't auto-navigate.";
    QTest::newRow("forms and document manager")
        << QStringList{QStringLiteral("ZQXAcord"), QStringLiteral("ZQXIMG")} << false
        << "ACORD Forms are open. Can't auto-navigate. \rDocument Manager is open. Can't auto-navigate.";
    QTest::newRow("word processor and forms")
        << QStringList{QStringLiteral("ZQX_WP"), QStringLiteral("ZQXAcord")} << false
        << "Word Processing is open. Can't auto-navigate. \rACORD Forms are open. Can't auto-navigate ";
    QTest::newRow("account being edited") << QStringList{QStringLiteral("ZQXIMG")} << true
                                          << "Account or policy is being edited. Can't auto-navigate.";
}

void TestTaskReminders::goToBlockedByRunningPrograms()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, editing);
    QFETCH(QString, reasons);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    // The vector keeps every NamedProcess alive until the function ends; their destructors kill
    // the processes even when a check returns early.
    std::vector<std::unique_ptr<NamedProcess>> running;
    for (const QString &name : programs) {
        running.push_back(std::make_unique<NamedProcess>(name));
        QVERIFY(running.back()->running());
    }
    // Puts the household query into edit mode for the editing row; it is cancelled at the end of
    // the test.
    if (editing)
        f.dm->qHousehold->edit();
    QVERIFY(onTask(f, 1));
    // An empty string means switching is allowed; otherwise it holds the joined reasons.
    QCOMPARE(CanSwitchAccounts(*f.dm), reasons);

    TaskReminderPopup popup(*f.dm);
    popup.show();
    // The pop-up disables the go-to check box exactly when reasons exist, and shows them with each
    // CR turned into a newline.
    QCOMPARE(popup.chkSwitchAccounts->isEnabled(), reasons.isEmpty());
    QCOMPARE(popup.lblCanSwitchMsg->text(), QString(reasons).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    if (editing)
        f.dm->qHousehold->cancel();
}

// lastShown is stored as the TaskReminderDate user setting. A missing or unparseable value, or a
// date from the previous day, lets the notice show. A time earlier on the same day (09:00 against
// a 14:00 run) suppresses it.
void TestTaskReminders::openTaskCountOncePerDay_data()
{
    QTest::addColumn<QVariant>("lastShown");
    QTest::addColumn<bool>("shown");

    QTest::newRow("never") << QVariant() << true;
    QTest::newRow("not a date") << QVariant(QStringLiteral("soon")) << true;
    QTest::newRow("today at nine") << QVariant(QStringLiteral("2030-06-15T09:00:00")) << false;
    QTest::newRow("yesterday") << QVariant(QStringLiteral("2030-06-14T09:00:00")) << true;
}

void TestTaskReminders::openTaskCountOncePerDay()
{
    QFETCH(QVariant, lastShown);
    QFETCH(bool, shown);

    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    // Completing task 2 leaves keys 1, 3 and 4 open, which is three for the office.
    QVERIFY(f.db.exec(QStringLiteral("UPDATE PENDING SET ITEM_SATISFIED = 'Y' WHERE PK_ID = 2")));
    if (lastShown.isValid())
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("TaskReminderDate"), lastShown,
                        rdString);
    QStringList notices;
    // Captures notices instead of showing them; every notice is expected to last 18000 ms.
    setInfoBarShower([&](const QString &text, int ms) {
        QCOMPARE(ms, 18000);
        notices << text;
    });
    const QDateTime now(QDate(2030, 6, 15), QTime(14, 0));
    ShowOutstandingTasks(now);
    ShowOutstandingTasks(now.addSecs(60)); // a second time that day shows nothing
    // Cleared before notices goes out of scope, so no later code writes through this lambda's
    // dangling reference.
    setInfoBarShower({});

    // Ann Baker's own open task is only key 4 (" ann baker " is not her
    // name as stored); the office has three.
    const QStringList expected = shown ? QStringList{OutstandingTasksText(QStringLiteral("Ann Baker"), 1, 3)}
                                       : QStringList();
    QCOMPARE(notices, expected);
    // Checks the exact wording: counts are written as words, and the sentences are followed by two
    // CRs.
    if (shown)
        QVERIFY(notices.first().startsWith(QStringLiteral("Ann Baker has one task not completed. There are three "
                                                          "for the entire office.\r\r")));
}

// The single policy renews on 2031-01-20. On 2030-12-03 the note names January as next month and
// has one line-of-business line. On 2030-06-03 it names July and lists no lines. The popup column
// sets InfoBarWithPopup.
void TestTaskReminders::xDateNote_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("lobLines");

    QTest::newRow("december names january") << QDate(2030, 12, 3) << true
                                            << "X-Dates coming up for January (next month). " << 1;
    QTest::newRow("no renewals, no pop-up") << QDate(2030, 6, 3) << false
                                            << "X-Dates coming up for July (next month). " << 0;
}

void TestTaskReminders::xDateNote()
{
    QFETCH(QDate, today);
    QFETCH(bool, popup);
    QFETCH(QString, firstLine);
    QFETCH(int, lobLines);

    TaskFixture f;
    QVERIFY2(f.ready, qPrintable(f.db.lastError()));
    QVERIFY(f.db.exec(QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) "
                                     "VALUES (900, 1, 'P', 'Q-1', '2031-01-20')")));
    // Decides whether a message box is requested alongside the info-bar notice.
    Settings.InfoBarWithPopup = popup;
    QStringList notices;
    setInfoBarShower([&](const QString &text, int) { notices << text; });
    ReminderXdates_InfoBar(today);
    ReminderXdates_InfoBar(today); // once a day
    setInfoBarShower({});

    QCOMPARE(notices.size(), 1);
    const QStringList lines = notices.first().split(QLatin1Char('\r'));
    QCOMPARE(lines.first(), firstLine);
    // The notice is a heading, then one line per line of business, then two closing lines ending
    // with the report hint. For the December row that is 1 + 1 + 2 = 4 lines.
    QCOMPARE(lines.size(), 1 + lobLines + 2);
    QCOMPARE(lines.last(), QStringLiteral("Generate the XDate Report from the Reports Menu (Reports > X-Dates)."));
    // Expected true after the first call; the second call on the same day adds no notice.
    QVERIFY(XDateReminderGivenToday(today));
    // The fixture records message requests. With the pop-up setting on, exactly one is expected,
    // carrying the same text as the notice.
    QCOMPARE(f.messages.requests().size(), popup ? 1 : 0);
    if (popup) {
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("X-Date Reminder"));
        QCOMPARE(f.messages.requests().first().text, notices.first());
    }
}

void TestTaskReminders::tabClientSelector()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("TasksFor"), 1, rdInteger);
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("FutureTasks"), 11, rdInteger);
    AccountTasksTab tab(*f.dm);
    // The filter is built from the current household record. The grid query holds all four tasks,
    // but only those matching the filter are visible, which is 2 for account 1.
    tab.setClientFilter(PendingGridClientFilter(false, *f.dm->qHousehold));
    tab.show();
    QCOMPARE(tab.rgClientFilter->itemIndex(), int(ThisClient));
    QCOMPARE(f.dm->qPendGrid->recordCount(), 4);
    QCOMPARE(tab.visibleRowCount(), 2); // account 1's tasks

    tab.setClientSelector(AllClients);
    QCOMPARE(tab.visibleRowCount(), 4);
    // Changing the selector also stores the choice, which StoredClientSelector reads back.
    QCOMPARE(StoredClientSelector(), int(AllClients));

    tab.setClientSelector(ThisClient);
    // After moving to account 2 and rebuilding the filter, the visible rows are keys 3 and 4.
    QVERIFY(f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2));
    tab.setClientFilter(PendingGridClientFilter(false, *f.dm->qHousehold));
    QCOMPARE(tab.visibleRowCount(), 2);
    QCOMPARE(StoredClientSelector(), int(ThisClient));
}

void TestTaskReminders::tabCompletionIsDeferred()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("TasksFor"), 1, rdInteger);
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("FutureTasks"), 11, rdInteger);
    RecordingHooks hooks;
    setTaskHelperHooks(&hooks);
    AccountTasksTab tab(*f.dm);
    tab.show();
    QVERIFY(f.dm->qPendGrid->locate(QStringLiteral("PK_ID"), 2));
    // recNo counts from 1, while model rows count from 0.
    const int row = f.dm->qPendGrid->recNo() - 1;
    QAbstractItemModel *model = tab.grdTasks->model();
    // Ticking the completion cell writes Y at once, but opening the activity log is deferred to a
    // posted PendingCompleteEvent.
    QVERIFY(model->setData(model->index(row, tab.columnOf(QStringLiteral("ITEM_SATISFIED"))), Qt::Checked,
                           Qt::CheckStateRole));
    QCOMPARE(stored(f, "ITEM_SATISFIED", 2), QStringLiteral("Y"));
    QVERIFY(hooks.requests.isEmpty()); // not while the grid is still in its edit
    // Delivers only that event type for the tab, which runs the deferred completion and its single
    // activity-log request.
    QCoreApplication::sendPostedEvents(&tab, AccountTasksTab::PendingCompleteEvent);
    // Hooks are detached before the local RecordingHooks goes out of scope.
    setTaskHelperHooks(nullptr);
    QCOMPARE(hooks.requests.size(), 1);
    // The request carries task 2's account (1), and its notes end with the task's description.
    QCOMPARE(hooks.requests.first().accountKey, qint64(1));
    QVERIFY(hooks.requests.first().notes.endsWith(QStringLiteral("Task 2")));
}

void TestTaskReminders::tabBlocksSelectAll()
{
    TaskFixture f;
    QVERIFY2(f.ready && addTasks(f), qPrintable(f.db.lastError()));
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("TasksFor"), 1, rdInteger);
    SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("FutureTasks"), 11, rdInteger);
    AccountTasksTab tab(*f.dm);
    tab.setClientFilter(PendingGridClientFilter(false, *f.dm->qHousehold));
    QString status;
    tab.statusText = [&](const QString &text) { status = text; };
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    // Edits the first visible row, so at least one row has to be shown.
    const int row = tab.visibleRowCount() > 0 ? 0 : -1;
    QVERIFY(row == 0);
    tab.grdTasks->edit(tab.grdTasks->model()->index(0, tab.columnOf(QStringLiteral("DESCRIPTION"))));
    auto *editor = tab.grdTasks->findChild<QLineEdit *>(QStringLiteral("edDescriptionCell"));
    QVERIFY(editor);
    editor->setCursorPosition(0);
    // Both Ctrl+A and Ctrl+Shift+End are expected to be swallowed: no text ends up selected, the
    // tab counts 2 blocked keys and the status callback reports that count.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(tab.blockedKeys(), 2);
    QCOMPARE(status, QStringLiteral("Select-All keystrokes blocked (2)"));
}

ZQX_TEST_CLASS(TestTaskReminders)
#include "tst_taskreminders.moc"
