/*
 * Reminder and notice helpers for the account and task screens. They decide when a reminder pop-up
 * may jump to an account and save the reminder's edits into qPendRemind together with a history
 * line. They show once-a-day info-bar notices for open tasks, birthdays and X-dates by comparing a
 * day stored in the user's "Run-Time Options" settings with the given day. The info bar and the
 * birthday count run through functions registered by setInfoBarShower and setBirthdayCountShower,
 * and otherwise report that they are not available. For the account's task tab, a row's completion
 * data is copied into PendingTaskData with dates as ISO text, and RunPendingCompletion parses them
 * back.
 */
#include "TaskReminders.h"

#include "accounts/TaskList.h"
#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/PluralU.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "accounts/TaskRules.h"
#include "core/app/Utils.h"
#include "core/app/FeatureNotAvailable.h"

#include <QLocale>
#include <QStringList>

#include <memory>

namespace zqx::accounts {

namespace {

const QString Options = QString::fromLatin1(RunTimeOptions);
// Notice lines are joined with a bare carriage return.
const QString CR = QStringLiteral("\r");

InfoBarShower &infoBar()
{
    static InfoBarShower shower;
    return shower;
}

std::function<void()> &birthdayCount()
{
    static std::function<void()> shower;
    return shower;
}

// The stored day or date-time of a setting; invalid when missing or no date.
QDateTime storedMoment(const QString &name)
{
    QVariant value;
    if (!GetRegistryData(rrUser, Options, name, value))
        return {};
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // A stored text that ReCodeStringDate rejects counts as missing, so the notice it guards is
    // treated as not yet given.
    try {
        return ReCodeStringDate(text);
    } catch (const std::exception &) {
        return {};
    }
}

// Only the date part is compared, so a moment stored at any time of the given day counts as given.
bool givenToday(const QString &name, const QDate &today)
{
    const QDateTime stored = storedMoment(name);
    return stored.isValid() && stored.date() == today;
}

void storeDay(const QString &name, const QDate &day)
{
    // Written as ISO date text without a time. Unlike storeInteger, a failing write is not caught
    // here.
    SetRegistryData(rrUser, Options, name, day.toString(Qt::ISODate), rdString);
}

// :OWNER is bound only for a non-null owner, so the default null string leaves the statement
// without that parameter. The statement must return a column named N.
int countOf(const QString &sql, const QString &owner = QString())
{
    Dataset q(DM->IBCConnection1);
    q.setSql(sql);
    if (!owner.isNull())
        q.setParam(QStringLiteral("OWNER"), owner);
    q.open();
    const int n = int(q.field(QStringLiteral("N")).asInteger());
    q.close();
    return n;
}

QString dateText(const QDate &date)
{
    // An invalid date becomes an empty string, which QDate::fromString in RunPendingCompletion
    // turns back into an invalid date.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

} // namespace

// ---- the reminder pop-up

bool IsOwnReminder(const QString &assignee, const QString &userName)
{
    // Both names are trimmed and upper-cased before comparing. An empty assignee is never the
    // user's own, even when the user name is empty too.
    const QString a = assignee.trimmed().toUpper();
    return !a.isEmpty() && a == userName.trimmed().toUpper();
}

QString CanSwitchAccounts(const DataModule &dm, const std::function<bool(const QString &)> &running)
{
    // Any open dataset in a state other than Browse stops the check at once with the editing
    // message; the programs are then not checked.
    for (const Dataset *ds : dm.datasets())
        if (ds->isActive() && ds->state() != Dataset::State::Browse)
            return QStringLiteral("Account or policy is being edited. Can't auto-navigate.");
    // An empty `running` falls back to processExists, so callers such as tests can substitute
    // their own process check.
    const auto runs = [&](const char *name) {
        const QString program = QString::fromLatin1(name);
        return running ? running(program) : processExists(program);
    };
    // Navigation is allowed only when the result is empty. Each reason after the first follows a
    // CR. For example, with word processing and the document manager running, the result is the
    // word-processing message, then CR, then the Document Manager message.
    QString reasons;
    if (runs("ZQX_WP.exe"))
        reasons = QStringLiteral("Word Processing is open. Can't auto-navigate. ");
    if (runs("ZQXAcord.exe"))
        reasons += reasons.isEmpty() ? QStringLiteral("ACORD Forms are open. Can't auto-navigate. ")
                                     : CR + QStringLiteral("ACORD Forms are open. Can't auto-navigate ");
    if (runs("ZQXIMG.exe"))
        reasons += (reasons.isEmpty() ? QString() : CR)
                   + QStringLiteral("Document Manager is open. Can't auto-navigate.");
    return reasons;
}

// Reads Session.TaskChangeFlags, so it must run before SaveReminder resets them.
QString ReminderHistoryLine(const QDateTime &when, const QString &userName)
{
    QString line = TaskRules::HistoryLine(when, userName, Session.TaskChangeFlags);
    line.chop(1); // the closing bracket, which follows the source
    return line + QStringLiteral(" from reminder)");
}

qint64 SaveReminder(DataModule &dm, const ReminderEdits &edits, const QDateTime &now)
{
    // Works on qPendRemind's current row. Its FK_ID is read before any edit and is the value
    // returned.
    Dataset &task = *dm.qPendRemind;
    const qint64 account = task.field(QStringLiteral("FK_ID")).asInteger();
    if (task.state() == Dataset::State::Browse)
        task.edit();
    // For the user's own task, REMINDERGIVEN is set, and ALARM is set only while the owner filter
    // is empty. For anyone else's task, only ALARM is set and REMINDERGIVEN stays as it was.
    if (edits.stopReminding) {
        if (IsOwnReminder(task.field(QStringLiteral("PNAME")).asString(), grUser.ProducerName)) {
            task.field(QStringLiteral("REMINDERGIVEN")).setAsString(QStringLiteral("Y"));
            if (TaskGlobals.TaskOwnerFilter.isEmpty())
                task.field(QStringLiteral("ALARM")).setAsString(QStringLiteral("Y"));
        } else {
            task.field(QStringLiteral("ALARM")).setAsString(QStringLiteral("Y"));
        }
    }
    task.field(QStringLiteral("ITEM_SATISFIED")).setAsString(edits.taskDone ? QStringLiteral("Y") : QStringLiteral("N"));
    DatasetField &client = task.field(QStringLiteral("CLIENT"));
    // CLIENT is filled from the "regarding" text only when it is blank; an existing client is
    // never overwritten.
    if (client.asString().trimmed().isEmpty())
        client.setAsString(edits.regarding);
    DatasetField &dueDate = task.field(QStringLiteral("DUE_DATE"));
    // An invalid date or time clears the field instead of storing it.
    if (edits.dueDate.isValid())
        dueDate.setAsDate(edits.dueDate);
    else
        dueDate.clear();
    DatasetField &dueTime = task.field(QStringLiteral("DUE_TIME"));
    if (edits.dueTime.isValid())
        dueTime.setAsTime(edits.dueTime);
    else
        dueTime.clear();
    task.field(QStringLiteral("ACTION_REQUIRED")).setAsString(edits.action);
    task.field(QStringLiteral("DESCRIPTION")).setAsString(edits.description);

    const TaskChanges &flags = Session.TaskChangeFlags;
    const QString changed = TaskRules::ChangedItems(flags);
    // The new line goes in front of the old HISTORY with CRLF, newest first, and only when some
    // change was flagged.
    if (!changed.isEmpty()) {
        DatasetField &history = task.field(QStringLiteral("HISTORY"));
        history.setAsString(ReminderHistoryLine(now, grUser.ProducerName) + QStringLiteral("\r\n")
                            + history.asString());
    }
    task.post();
    // The user history is logged only after a successful post. If post throws, nothing is logged
    // and the flags are not reset.
    if (!changed.isEmpty())
        LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Edited Pending"), changed, account);
    Session.TaskChangeFlags = TaskChanges();
    try {
        if (dm.qPendGrid->isActive())
            dm.qPendGrid->refresh();
    } catch (const std::exception &) {
        // The grid catches up with its next refresh; the task is saved.
    }
    return account;
}

// ---- notices on the info bar

void setInfoBarShower(InfoBarShower shower)
{
    infoBar() = std::move(shower);
}

void ShowInfoBarNotice(const QString &text, int hideAfterMs)
{
    if (infoBar())
        infoBar()(text, hideAfterMs);
    else
        ShowNotAvailable(QStringLiteral("The info bar"));
}

// Counts are spelled out by IntToWords, and only "task" is pluralised, using ownCount. The text
// ends with a paragraph break, the hint line and a final CR.
QString OutstandingTasksText(const QString &userName, int ownCount, int officeCount)
{
    return userName + QStringLiteral(" has ") + IntToWords(ownCount) + QLatin1Char(' ')
           + PluralEN(ownCount, QStringLiteral("task")) + QStringLiteral(" not completed. There are ")
           + IntToWords(officeCount) + QStringLiteral(" for the entire office.") + CR + CR
           + QStringLiteral("To view tasks, click the To-Do View button at the top of the screen.") + CR;
}

void ShowOutstandingTasks(const QDateTime &now)
{
    try {
        QDateTime last = storedMoment(QStringLiteral("TaskReminderDate"));
        if (!last.isValid())
            last = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        // At most once a day, by calendar date. A missing setting counts as 1900-01-01, so the
        // first run shows the notice. A stored date later than `now` also suppresses it.
        if (now.date() <= last.date())
            return;
        // COALESCE makes a null ITEM_SATISFIED count as open.
        const QString open = QStringLiteral("SELECT COUNT(*) AS N FROM PENDING WHERE COALESCE(ITEM_SATISFIED, 'N') <> 'Y'");
        const int own = countOf(open + QStringLiteral(" AND PNAME = :OWNER"), grUser.ProducerName);
        const int office = countOf(open);
        // When both counts are zero nothing is stored, so the counting runs again at the next
        // call.
        if (own <= 0 && office <= 0)
            return;
        ShowInfoBarNotice(OutstandingTasksText(grUser.ProducerName, own, office), 18000);
        // The full date-time is stored, though only its date is compared.
        SetRegistryData(rrUser, Options, QStringLiteral("TaskReminderDate"), now.toString(Qt::ISODate), rdString);
    } catch (const std::exception &) {
        // Tried again at the next reminder.
    }
}

bool BirthdayReminderGivenToday(const QDate &today)
{
    return givenToday(QStringLiteral("Birthday Last Reminder"), today);
}

bool XDateReminderGivenToday(const QDate &today)
{
    return givenToday(QStringLiteral("X_Date Last Reminder"), today);
}

void setBirthdayCountShower(std::function<void()> shower)
{
    birthdayCount() = std::move(shower);
}

void ReminderBirthdays_InfoBar(const QDate &today)
{
    if (!Settings.BirthdayRemindersOn)
        return;
    if (!BirthdayReminderGivenToday(today)) {
        if (birthdayCount())
            birthdayCount()();
        else
            ShowNotAvailable(QStringLiteral("The birthday count"));
    }
    // The day is stored even when the count could not be shown, so the fallback message also
    // appears at most once a day. When reminders are off, nothing is stored.
    storeDay(QStringLiteral("Birthday Last Reminder"), today);
}

QString XDateNoteText(const QDate &today)
{
    // addMonths keeps the target month. For example, 31 January gives a day in February (month 2),
    // and a day in December gives January (month 1).
    const QDate next = today.addMonths(1);
    QStringList lines;
    // Month names are always English, whatever the system locale.
    lines << QStringLiteral("X-Dates coming up for ") + QLocale(QLocale::English).monthName(next.month())
                 + QStringLiteral(" (next month). ");
    Dataset q(DM->IBCConnection1);
    // Matches the renewal month in any year for STAT P or I, with one line per LOB. With no rows,
    // the note holds only the heading and the report hint.
    q.setSql(QStringLiteral("SELECT LOB, COUNT(*) AS N FROM VIEW_POLICY_SUMMARY WHERE STAT IN ('P', 'I') "
                            "AND EXTRACT(MONTH FROM RENEWAL) = :MONTH GROUP BY LOB ORDER BY LOB"));
    q.setParam(QStringLiteral("MONTH"), next.month());
    q.open();
    for (q.first(); !q.eof(); q.next())
        lines << XDateReminderLine(q.field(QStringLiteral("LOB")).asString(),
                                   int(q.field(QStringLiteral("N")).asInteger()));
    q.close();
    lines << QString()
          << QStringLiteral("Generate the XDate Report from the Reports Menu (Reports > X-Dates).");
    return lines.join(CR);
}

void ReminderXdates_InfoBar(const QDate &today)
{
    // The pop-up is shown only in addition to the info bar. If building the note throws, nothing
    // is stored and the exception propagates.
    if (XDateReminderGivenToday(today))
        return;
    const QString text = XDateNoteText(today);
    ShowInfoBarNotice(text, 14000);
    if (Settings.InfoBarWithPopup)
        ZQXTaskDlg(text, mtInformation, tcbOk, QString(), QStringLiteral("X-Date Reminder"));
    storeDay(QStringLiteral("X_Date Last Reminder"), today);
}

// ---- the account's task tab

QString AccountTaskSql(int owner)
{
    // The same statement as the task list's, but without PK_ID as a tie-breaker.
    return TaskList::TaskSql(owner) + QStringLiteral(" ORDER BY ITEM_SATISFIED DESC, DUE_DATE DESC");
}

void ReviseAccountTask_SQL(DataModule &dm, int horizon, int owner, const QDate &today)
{
    Session.TaskHorizonDate = GetPendingThresholdDate(horizon, today);
    try {
        // A failed write only beeps; the grid is reopened regardless.
        SetRegistryData(rrUser, Options, QStringLiteral("TasksFor"), owner, rdInteger);
    } catch (const std::exception &) {
        ErrorBeep();
    }
    Dataset &grid = *dm.qPendGrid;
    grid.disableControls();
    try {
        grid.close();
        grid.setSql(AccountTaskSql(owner));
        grid.setParam(QStringLiteral("HORIZON"), Session.TaskHorizonDate);
        if (owner != TaskList::EntireOffice)
            grid.setParam(QStringLiteral("OWNER"), grUser.ProducerName);
        grid.open();
    } catch (...) {
        grid.enableControls();
        throw;
    }
    grid.enableControls();
}

int StoredClientSelector()
{
    QVariant value;
    GetRegistryData(rrUser, Options, QStringLiteral("TasksClientFilter"), value);
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    // Only a stored number equal to AllClients gives AllClients. A missing, non-numeric or any
    // other value gives ThisClient.
    return ok && n == AllClients ? AllClients : ThisClient;
}

void SaveClientSelector(int selector)
{
    try {
        SetRegistryData(rrUser, Options, QStringLiteral("TasksClientFilter"), selector, rdInteger);
    } catch (const std::exception &) {
        ErrorBeep();
    }
}

PendingTaskData PendingTaskDataFromRow(const Dataset &row)
{
    const auto text = [&](const char *name) { return row.field(QString::fromLatin1(name)).asString(); };
    PendingTaskData d;
    d.Client = text("CLIENT");
    // The completer is the current user; the row's own assignee goes into PName.
    d.ProducerName = grUser.ProducerName;
    d.Description = text("DESCRIPTION");
    d.FK_ID = row.field(QStringLiteral("FK_ID")).asInteger();
    // NOTIFY and ITEM_SATISFIED are trimmed so that the exact "Y" comparisons in
    // RunPendingCompletion match padded values.
    d.Notify = text("NOTIFY").trimmed();
    d.PName = text("PNAME");
    d.NotifyRecipient = text("NOTIFY_RECIPIENT");
    d.PK_ID = row.field(QStringLiteral("PK_ID")).asInteger();
    d.DueDate = dateText(row.field(QStringLiteral("DUE_DATE")).asDate());
    d.NotifyDueDate = dateText(row.field(QStringLiteral("NOTIFY_DUE_DATE")).asDate());
    d.ItemSatisfied = text("ITEM_SATISFIED").trimmed();
    return d;
}

void RunPendingCompletion(const PendingTaskData &d)
{
    // Runs only for a task marked done. Unlike SetDone, a failed notice is neither logged nor
    // shown.
    if (d.ItemSatisfied != u"Y")
        return;
    LogPendingCompletion(d.Client, d.ProducerName, d.Description, d.FK_ID);
    if (d.Notify != u"Y")
        return;
    try {
        SendTaskConfirmation(d.Client, d.PName, d.Description, d.NotifyRecipient, d.ProducerName, d.PK_ID,
                             QDate::fromString(d.DueDate, Qt::ISODate),
                             QDate::fromString(d.NotifyDueDate, Qt::ISODate), true);
    } catch (const std::exception &) {
        // A notice that cannot be sent is not the user's to handle here.
    }
}

} // namespace zqx::accounts
