#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

// What the task reminders decide without a window: the pop-up's checks and
// its save, the daily count of open tasks, the daily birthday and X-date
// notes, the account task tab's statement and its deferred completion.
// Every statement takes its values as parameters. GUI thread only; where a
// rule depends on the clock, tests pass their own `today`/`now`.
namespace zqx {
class Dataset;
class DataModule;
}

namespace zqx::accounts {

// ---- the reminder pop-up

// Whether a task assigned to `assignee` is the user's own: both trimmed and
// compared in upper case. An unassigned task is nobody's own.
bool IsOwnReminder(const QString &assignee, const QString &userName);

// Why the pop-up may not move to the task's account afterwards (lines joined
// by "\r"); empty when it may. `running` tells whether a program of that name
// runs (processExists by default).
QString CanSwitchAccounts(const DataModule &dm, const std::function<bool(const QString &)> &running = {});

// What the user left in the pop-up.
struct ReminderEdits
{
    QDate dueDate;
    QTime dueTime;
    QString action;
    QString description;
    QString regarding;
    bool taskDone = false;
    bool stopReminding = false; // "&Stop This Reminder" (else "&Continue Reminding")
};

// Writes the edits into qPendRemind's current row and posts it: for a stop,
// the own reminder is marked given (and alarmed when the user takes
// everybody's reminders), a colleague's or an unassigned one alarmed; the
// changes noted in Session.TaskChangeFlags head the task's History and make
// one "Edited Pending" audit row. The task grid is refreshed afterwards.
// Returns the task's account key. Throws when the row cannot be saved (it is
// left in edit state for another try).
qint64 SaveReminder(DataModule &dm, const ReminderEdits &edits, const QDateTime &now = QDateTime::currentDateTime());

// "Description & Due Date from reminder" history line for the flags.
QString ReminderHistoryLine(const QDateTime &when, const QString &userName);

// ---- notices on the info bar

// Shows a notice on the main window's info bar for `hideAfterMs`. The main
// window registers its bar here; until then the default says the info bar is
// not available.
using InfoBarShower = std::function<void(const QString &text, int hideAfterMs)>;
void setInfoBarShower(InfoBarShower shower);
void ShowInfoBarNotice(const QString &text, int hideAfterMs);

// The open-task notice's text.
QString OutstandingTasksText(const QString &userName, int ownCount, int officeCount);
// Once a day: the counts of the user's and the office's open tasks on the
// info bar, and "TaskReminderDate" := now. Nothing is shown or stored when
// both are zero or it already ran today; errors are ignored.
void ShowOutstandingTasks(const QDateTime &now = QDateTime::currentDateTime());

// Whether the stored day ("Birthday Last Reminder", "X_Date Last Reminder")
// is today.
bool BirthdayReminderGivenToday(const QDate &today = QDate::currentDate());
bool XDateReminderGivenToday(const QDate &today = QDate::currentDate());

// Shows the main window's birthday count. Registered by the reminder timer;
// until then the default says it is not available.
void setBirthdayCountShower(std::function<void()> shower);
// With birthday reminders on and none given today: the birthday count, then
// the day stored.
void ReminderBirthdays_InfoBar(const QDate &today = QDate::currentDate());

// The X-date note of next month's renewals of prospects and inactive
// policies, per line of business.
QString XDateNoteText(const QDate &today = QDate::currentDate());
// Once a day: the X-date note on the info bar (and as a message with
// "InfoBarWithPopup"), then the day stored.
void ReminderXdates_InfoBar(const QDate &today = QDate::currentDate());

// ---- the account's task tab

// The tab's statement: the task list's, done tasks first, latest due first.
QString AccountTaskSql(int owner);
// Rebuilds qPendGrid for the horizon and owner choice as the task list does,
// with the tab's order. Throws what the database raises.
void ReviseAccountTask_SQL(DataModule &dm, int horizon, int owner, const QDate &today = QDate::currentDate());

// "TasksClientFilter": 0 "This Client", 1 "All Clients".
enum ClientSelector { ThisClient = 0, AllClients = 1 };
int StoredClientSelector();
void SaveClientSelector(int selector); // a failure only beeps

// One task's values, copied when it is ticked done in the tab, for the
// completion flow that runs once the grid has finished its edit.
struct PendingTaskData
{
    QString Client;
    QString ProducerName;
    QString Description;
    qint64 FK_ID = 0;
    QString Notify;
    QString PName;
    QString NotifyRecipient;
    qint64 PK_ID = 0;
    QString DueDate;       // yyyy-MM-dd, empty for none
    QString NotifyDueDate; // yyyy-MM-dd, empty for none
    QString ItemSatisfied;
};
PendingTaskData PendingTaskDataFromRow(const Dataset &row);
// The completion flow for a task ticked done: the activity log for it and,
// when it asks for one, the completion notice (whose errors are ignored).
// Nothing when the record says the task is not done.
void RunPendingCompletion(const PendingTaskData &data);

} // namespace zqx::accounts
