#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The helpers around tasks (PENDING), the activity log, task notices (as
// buck slips), the calendar and the X-date reminder, shared by the main
// window, the account screen, the task list, the activity-log dialog and the
// calendar. They work on the data module DM and its connection, ask through
// the message service, and reach the windows they open through
// TaskHelperHooks. Every statement takes its values as parameters. GUI
// thread only. Where a helper depends on the date, `today`/`now` default to
// the computer's clock and tests pass their own.
namespace zqx {

// The session globals these helpers and the activity-log and task dialogs
// hand to each other.
struct TaskState
{
    // The task reminders' owner condition: empty for every user's tasks,
    // else TaskOwnerCondition, whose :TASK_OWNER the applying statement binds
    // to the current user's producer name.
    QString TaskOwnerFilter;
    bool TaskFollowupNotices = false; // "ShowTaskFollowup"
    QString ActivityLogNote;
    QString ActivityLogContext;
    QString ActivityLogAccountKey;
    int LastQueryID = -1;
    QString QuerySQL; // the statement of the report grid while it is open
};
extern TaskState TaskGlobals;
void ResetTaskGlobals();

inline constexpr char TaskOwnerCondition[] = "UPPER(TRIM(PNAME)) = UPPER(TRIM(:TASK_OWNER))";

// ---- users and settings

// PRODUCERNAME of the user with that code; "Unknown" when there is none.
QString GetProducerName(const QString &producerCode);
// Stamps LASTUSED of qProducers' current row (the logged-in user's).
void SaveLastUsedDate(const QDateTime &now = QDateTime::currentDateTime());
// "Alarms" = exactly "All" lifts the owner filter; anything else sets it.
void GetAlarmSettings();
// The key under which the scheduler keeps its layout.
inline constexpr char SchedulerLayoutKey[] = "Software\\Morvane, Inc.\\Orvello Version 3\\Grid Settings";
// While the calendar is showing: its task grid's and scheduler's layouts and
// "ZQX Calendar TODO Height". Every error is swallowed.
void SaveCalendarToDoSettings();
// The horizon of the task lists for the "How far in the future" choice
// (0 "Due Today" ... 11 "Due anytime"); today for any other index.
QDate GetPendingThresholdDate(int choice, const QDate &today = QDate::currentDate());
// The choice the task lists use when none is stored.
inline constexpr int DefaultPendingThresholdChoice = 3;

// ---- tasks and the activity log

// Opens the task dialog for the follow-up of an activity-log entry.
void CreateFollowupFromLog(const QString &description, const QString &client, const QString &producer,
                           const QStringList &clientNames, const QDate &today = QDate::currentDate());
// Opens the activity log for a task just completed, with the account's
// members and the "Pending" events.
void LogPendingCompletion(const QString &member, const QString &assignedUser, const QString &description,
                          qint64 accountKey);
// Whether the account has members to log against (tells the user when not).
// Sets ActivityLogAccountKey either way.
bool CanLogPending(const QString &accountKey);
// Opens the activity log with ActivityLogNote for an event of the policy
// screens ("Condo Certificate(s) Printed" ...).
void DoLog(const QString &eventText);
// The task notice as a buck slip to the notify recipient, and NOTICE_SENT of
// the task; both or neither are saved. Nothing while TaskFollowupNotices is
// off. Throws what the database raises.
void SendTaskConfirmation(const QString &client, const QString &assignedTo, const QString &description,
                          const QString &notifyRecipient, const QString &completedBy, qint64 taskKey,
                          const QDate &dueDate, const QDate &notifyRequestDate, bool done,
                          const QDate &today = QDate::currentDate());
// Sends the oldest due notice of the current user's tasks, one per call. A
// notice that cannot be sent is marked so (its request is withdrawn and the
// failure written to the account's event history) and the next call goes on
// with the next one. False only when the tasks cannot be read.
bool NotifyPendingTaskStatus(const QDate &today = QDate::currentDate());

// ---- calendar, queries and X-dates

// Deletes the calendar events older than CalendarRetentionDays: of every
// user for the scope "All Users" (any case), else of the current user.
void DeleteCalendarEvents(const QString &scope, const QDateTime &now = QDateTime::currentDateTime());
// The redo-last-query command.
void ReplayLastQuery();

// The X-date list of a month (1-12, any year) and its grid columns' widths.
QString XDateReportSql(int month);
int XDateReportColumnWidth(const QString &fieldName); // 0: the grid's own
void ShowXDateReport(int month);
// One line of the reminder: ten blanks, LOB, ": ", blanks by the first
// letter, count, " Xdates".
QString XDateReminderLine(const QString &lob, int count);
void ShowXDateReminder(const QDate &today = QDate::currentDate());

} // namespace zqx
