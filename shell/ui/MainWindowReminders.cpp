// The reminder timer: the nightly close, arriving buck slips, the rotating
// notices on the info bar and the overdue-task pop-up.
#include "shell/ui/MainWindow.h"

#include "accounts/TaskHelpers.h"
#include "accounts/TaskReminders.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/SessionState.h"
#include "core/app/Startup.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/ShutdownWarningDialog.h"
#include "shell/ReminderRules.h"
#include "shell/ShellGlobals.h"
#include "shell/WebChecks.h"
#include "shell/ui/InfoBar.h"
#include "shell/ui/MainStatusBar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>

namespace zqx {

namespace {

// Keeps the reminder timer off while a pop-up of its own is open, and puts
// back whatever state it had before (a notice must not start a timer the
// account screen has not started yet).
class ReminderPause
{
public:
    // Records whether the timer was running before stopping it. A null timer is accepted and
    // nothing happens.
    explicit ReminderPause(QTimer *timer)
        : m_timer(timer)
        , m_wasActive(timer && timer->isActive())
    {
        if (m_timer)
            m_timer->stop();
    }
    // Restarts only a timer that was running when the pause began.
    ~ReminderPause()
    {
        if (m_timer && m_wasActive)
            m_timer->start();
    }

private:
    QTimer *m_timer;
    bool m_wasActive;
};

int zoomOf(MainStatusBar *status)
{
    const int tag = status->Tag();
    // Only 125 and 150 pass through. Any other tag, such as 110, gives 100.
    return tag == 125 || tag == 150 ? tag : 100;
}

} // namespace

// Every reminder reads the time through clock, so replacing that one hook changes the time seen by
// all of them.
void MainWindow::buildReminders()
{
    clock = [] { return QDateTime::currentDateTime(); };
    idleSeconds = [] { return GetIdleTimeInSeconds(); };
    showShutdownWarning = [this] {
        ShutdownWarningDialog dialog([this] { return clock(); }, this);
        dialog.exec();
    };
    // Shows the tasks only when an MDI subwindow whose widget is named frmAccnt is open, and stops
    // at the first such window.
    showOutstandingTasks = [this] {
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmAccnt")) {
                accounts::ShowOutstandingTasks(clock());
                return;
            }
    };
    remindBirthdays = [this] { accounts::ReminderBirthdays_InfoBar(clock().date()); };
    remindXDates = [this] { accounts::ReminderXdates_InfoBar(clock().date()); };
    notifyBlog = [this] {
        const shell::BlogOutcome outcome =
            shell::NotifyOfNewBlogArticle(shell::MakerSiteUrl(QStringLiteral("/blog_index.html")), false, clock().date());
        if (!outcome.notice.isEmpty())
            ShowInfoBarSimple(outcome.notice, false, outcome.noticeMs);
    };
    // The account key is passed to CanLogPending as text. When that refuses, nothing is logged.
    logCompletedTask = [](const TaskPopupOutcome &task, qint64 accountKey) {
        if (!CanLogPending(QString::number(accountKey)))
            return;
        LogPendingCompletion(task.client, grUser.ProducerName, task.description, accountKey);
    };
    // The view, layout and label are children of the dialog and are freed with it. The model reads
    // rows, which the caller keeps open until exec returns.
    showReportGrid = [this](Dataset &rows, const QString &caption) {
        QDialog grid(this);
        grid.setObjectName(QStringLiteral("dlgQueryViewGrid"));
        grid.setWindowTitle(caption);
        auto *column = new QVBoxLayout(&grid);
        auto *view = new QTableView(&grid);
        view->setModel(new DatasetModel(rows, view));
        view->horizontalHeader()->setStretchLastSection(true);
        column->addWidget(view);
        auto *note = new QLabel(QStringLiteral("Ctrl-Q returns here."), &grid);
        column->addWidget(note);
        grid.resize(900, 500);
        grid.exec();
    };
    // The notices of the task reminders appear on this window's bar.
    accounts::setInfoBarShower([this](const QString &text, int ms) { ShowInfoBarSimple(text, false, ms); });
    // Route the task reminders' birthday count to CheckBirthdayReminder on this window.
    accounts::setBirthdayCountShower([this] { CheckBirthdayReminder(); });
    if (QAction *item = menuItem(QStringLiteral("mnuPendingBirthdays")))
        connect(item, &QAction::triggered, this, &MainWindow::GenerateBirthdayReport);
}

void MainWindow::ShowInfoBarSimple(const QString &text, bool showOk, int displayMs, int tag)
{
    // Set on every call, so a changed chime setting applies to the next notice.
    m_infoBar->setChimeFile(Shell.InfoBarChimeFile);
    m_infoBar->ShowInfoBarSimple(text, showOk, displayMs, tag);
}

void MainWindow::ReminderTimerTimer()
{
    if (idleSeconds && idleSeconds() < 8)
        return; // the user is at work: no pop-up interrupts the typing
    // Steps run in order. The one with an empty title is the database check: when DBConnected is
    // false, the steps after it are skipped. The first step that throws shows its title and ends
    // this tick.
    struct Step
    {
        const char *title;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"Line 8270: Error at ShowShutdownReminder", [this] { ShowShutdownReminder(); }},
        {"", [] {}}, // the database check
        {"Line 8146: Error NotifyPendingTaskStatus", [this] { NotifyPendingTaskStatus(clock().date()); }},
        {"Line 8149: Error ShowBuckSlips", [this] { ShowBuckSlips(); }},
        {"Line 8163: Error Round Robin reminders",
         [this] {
             const std::function<void()> notices[] = {
                 [this] {
                     if (!Settings.HidePendingReminderOn && showOutstandingTasks)
                         showOutstandingTasks();
                 },
                 remindBirthdays, remindXDates, notifyBlog};
             // Index 0 shows the outstanding tasks, 1 birthdays, 2 X-dates and 3 the blog. For
             // example, a rotation of 5 runs the birthday notice and then moves on to 2.
             if (notices[ReminderRotation % 4])
                 notices[ReminderRotation % 4]();
             // A notice that failed comes again next time.
             ReminderRotation = (ReminderRotation + 1) % 4;
         }},
        {"Line 8165: Error GetTaskReminder", [this] { GetTaskReminder(); }},
    };
    try {
        for (const Step &step : steps) {
            // Only the database check has an empty title. It runs nothing and only decides whether
            // the rest run.
            if (!*step.title) {
                if (!DBConnected)
                    break;
                continue;
            }
            try {
                step.run();
            } catch (const std::exception &e) {
                ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QString::fromLatin1(step.title));
                break;
            }
        }
    } catch (...) {
    }
    // Pops every override-cursor layer, including any left by a step that threw.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Shows the warning only after the configured shutdown time and while ShutdownWarningShown is
// false. The timer is paused for as long as the dialog is open.
void MainWindow::ShowShutdownReminder()
{
    if (clock().time() > Settings.ShutdownTime && !Session.ShutdownWarningShown && showShutdownWarning) {
        ReminderPause pause(m_reminder);
        showShutdownWarning();
    }
}

void MainWindow::ShowBuckSlips()
{
    // m_buckSlipOpen stops a second tick from opening another slip while one is on screen.
    if (m_buckSlipOpen || !showArrivingBuckSlip)
        return;
    m_buckSlipOpen = true;
    ReminderPause pause(m_reminder);
    Dataset &slip = *m_dm.qbuckPopup;
    try {
        if (shell::OpenNextBuckSlip(m_dm, grUser.ProducerCode)) {
            const qint64 key = slip.field(QStringLiteral("PK_ID")).asInteger();
            QApplication::beep();
            showArrivingBuckSlip(zoomOf(m_status));
            // The key was read before the slip was shown. A failure to mark it read gives a
            // message but does not end the tick.
            try {
                shell::MarkBuckSlipRead(m_dm.IBCConnection1, key);
            } catch (const std::exception &) {
                ZQXShowMessage(QStringLiteral("Could not mark messages as being read."), mtError);
            }
        }
    } catch (...) {
        // Closes the slip and clears the flag before rethrowing, so the next tick can try again.
        slip.close();
        m_buckSlipOpen = false;
        throw;
    }
    slip.close();
    m_buckSlipOpen = false;
}

void MainWindow::GetTaskReminder()
{
    // Runs before the reentry check, so the settings are read again on every tick.
    GetAlarmSettings();
    if (m_taskPopupOpen || !showTaskReminder)
        return;
    try {
        const QDateTime now = clock();
        // Returns quietly when no reminder is due.
        if (!shell::OpenTaskReminder(m_dm, grUser.ProducerName, !TaskGlobals.TaskOwnerFilter.isEmpty(), now))
            return;
        Dataset &task = *m_dm.qPendRemind;
        const int n = int(task.field(QStringLiteral("REMINDERCOUNT")).asInteger());
        const QDate due = task.field(QStringLiteral("DUE_DATE")).asDate();
        const qint64 taskKey = task.field(QStringLiteral("PK_ID")).asInteger();
        const qint64 accountKey = task.field(QStringLiteral("FK_ID")).asInteger();
        const double d = shell::DaysOverdue(due, now);
        const shell::ReminderEscalation look = shell::EscalationFor(n, d, shell::OverdueText(due, now));
        // A reminder escalated to a final cancel is marked cancelled before it is shown.
        if (look.cancelForGood)
            shell::MarkReminderCancelled(m_dm.IBCConnection1, taskKey);

        m_taskPopupOpen = true;
        TaskPopupOutcome outcome;
        {
            ReminderPause pause(m_reminder);
            try {
                outcome = showTaskReminder(look.cancelForGood, look.text);
            } catch (...) {
                m_taskPopupOpen = false;
                throw;
            }
        }
        m_taskPopupOpen = false;
        if (!outcome.shown)
            return;
        // The count is raised only when the pop-up was actually shown.
        shell::SetReminderCount(m_dm.IBCConnection1, taskKey, n + 1);
        if (outcome.taskDone && logCompletedTask)
            logCompletedTask(outcome, accountKey);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("GetTaskReminder: ") + QString::fromUtf8(e.what()));
        ZQXTaskDlg(QStringLiteral("Error while checking for pending task reminders.\r\r"
                                  "Reminders have been temporarily suspended, including Buck Slips and Pending Tasks."),
                   mtError, tcbOk, {}, QStringLiteral("Get Task Reminder Error"));
        // Clearing DBConnected makes the database check in ReminderTimerTimer skip every later
        // step until something sets it again.
        DBConnected = false;
    }
}

void MainWindow::CheckBirthdayReminder()
{
    try {
        const QDate start = shell::StoredBirthdayBatchStart();
        // No stored batch start means no reminder settings, so nothing is counted.
        if (!start.isValid())
            return;
        const shell::BirthdayWindow window = shell::BirthdayWindowFor(start, shell::StoredBirthdayFrequency());
        const int count = shell::CountBirthdays(m_dm.IBCConnection1, window);
        if (count <= 0)
            return;
        const QString text = shell::BirthdayNoticeText(count, window);
        // The count stays on the info bar for 18000 ms, which is 18 seconds.
        ShowInfoBarSimple(text, false, 18000);
        if (Settings.InfoBarWithPopup)
            ZQXTaskDlg(text, mtInformation, tcbOk, QStringLiteral("Reminder"), QStringLiteral("Birthdays"));
    } catch (...) {
        // The birthday count is a courtesy: it never interrupts the work.
    }
}

void MainWindow::GenerateBirthdayReport()
{
    const QDate start = shell::StoredBirthdayBatchStart();
    if (!start.isValid()) {
        ZQXShowMessage(QStringLiteral("Birthday reminder settings not found. Please check configuration."), mtCustom);
        return;
    }
    try {
        const shell::BirthdayWindow window = shell::BirthdayWindowFor(start, shell::StoredBirthdayFrequency());
        // A local dataset on the shared connection, read only for this report.
        Dataset rows(m_dm.IBCConnection1);
        rows.setSql(shell::BirthdayReportSql(window));
        shell::BindBirthdayWindow(rows, window);
        rows.open();
        if (showReportGrid)
            showReportGrid(rows, QStringLiteral("Birthday Reminders"));
        rows.close();
        // Logged only when the grid ran without an exception.
        LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Birthday Reminder"),
                       QStringLiteral("From Reports menu"), 0);
    } catch (const std::exception &e) {
        ZQXShowMessage(QStringLiteral("Error generating birthday report: ") + QString::fromUtf8(e.what()), mtCustom);
    }
}

} // namespace zqx
