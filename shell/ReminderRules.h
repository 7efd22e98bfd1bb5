#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

// What the reminder timer decides without a window: the overdue text and the
// escalation of the task pop-up, the statements that find the next overdue
// task and the next unread buck slip, and the birthday window with its count,
// notice and report. Every statement takes its values as parameters; where a
// rule depends on the clock the caller passes `now`/`today`.
namespace zqx {
class Dataset;
class DataModule;
}

namespace zqx::shell {

// ---- the overdue-task pop-up

// "n YEARS overdue. Due date: ...", "n Months overdue. ...", "n days overdue.
// ..." for a task due at `due` (the date counts from its start).
QString OverdueText(const QDate &due, const QDateTime &now);
// Days overdue as a fraction (now - due date at midnight).
double DaysOverdue(const QDate &due, const QDateTime &now);

// How the pop-up of a task reminded `count` times before looks.
struct ReminderEscalation
{
    bool cancelForGood = false; // ten or more: ReminderGiven := 'Y', Tag 100
    int tag = 0;
    bool labelVisible = false;
    enum Look { Plain, Navy, Red, WhiteOnRed } look = Plain;
    QString text; // the warning label's text; empty: bottom panel hidden
};
ReminderEscalation EscalationFor(int count, double daysOverdue, const QString &overdueText);

// The task reminder's statement: open tasks with a time of day that are due
// before :NOW, optionally only the user's own (:TASK_OWNER) and with the
// extra condition; oldest first, so the task whose owner is tested is the one
// shown.
QString TaskReminderSql(bool ownOnly, const QString &extraCondition = QString());

// Positions dm.qPendRemind on the first task to remind the user of, as the
// reminder tick does: own tasks only unless "Alarms" is "All" (ownOnly
// false); the stopped reminders are left out as the owner test says. Returns
// false when there is none (qPendRemind is then closed).
bool OpenTaskReminder(DataModule &dm, const QString &userName, bool ownOnly, const QDateTime &now);

// ReminderGiven := 'Y' / ReminderCount := count, by task key.
void MarkReminderCancelled(const QString &connectionName, qint64 taskKey);
void SetReminderCount(const QString &connectionName, qint64 taskKey, int count);

// ---- buck slips

// Positions dm.qbuckPopup on the user's next unread slip (null urgency
// first, then not urgent, then urgent; oldest first). False when none.
bool OpenNextBuckSlip(DataModule &dm, const QString &userCode);
// MSGREAD := 'Y' of that slip.
void MarkBuckSlipRead(const QString &connectionName, qint64 slipKey);

// ---- birthdays

struct BirthdayWindow
{
    QDate start;
    QDate end;
};
// One week (start + 6 days) or, with a non-zero frequency, one month less a day.
BirthdayWindow BirthdayWindowFor(const QDate &start, int frequency);
// The stored "Birthday Reminder Batch Begins": ISO yyyy-MM-dd, or a date
// written in an older format (read once, then stored as ISO). Invalid when
// the value is missing or no format reads it.
QDate StoredBirthdayBatchStart();
int StoredBirthdayFrequency();
// The members of live accounts, alive, with a birthday inside the window
// (year ignored).
int CountBirthdays(const QString &connectionName, const BirthdayWindow &window);
QString BirthdayNoticeText(int count, const BirthdayWindow &window);
// The birthday condition on FamilyMembers.DOB with :M1, :D1, :M2, :D2.
QString BirthdayCondition(const BirthdayWindow &window);
void BindBirthdayWindow(Dataset &query, const BirthdayWindow &window);
// The "Pending Birthdays" report's statement (bind with BindBirthdayWindow).
QString BirthdayReportSql(const BirthdayWindow &window);
// "(123) 456 7890" for exactly ten digits; anything else unchanged.
QString FormatReportPhone(const QString &value);

// The start of the next birthday window as the preferences compute it:
// frequency 0 weekly (weekday 1-7, 1 Sunday), 1 monthly, any other: a month
// from today. `lead` days before it the reminder begins.
QDate GetNextBirthdayBatchStartDate(int frequency, int weekday, int lead, const QDate &today);

} // namespace zqx::shell
