/*
 * Carries out the task, activity-log, calendar, query and X-date actions of the account screens
 * through the data module DM, the registry and the hooks of taskHelperHooks(). State that lasts
 * between these calls lives in TaskGlobals, which openers fill before a dialog or later call reads
 * it: the activity-log context, key and note, the task owner filter, the last query number and the
 * shown query's SQL. Reads use short-lived statements on DM's connection, while the buck-slip and
 * producer lists are DM's shared datasets. NotifyPendingTaskStatus sends at most one task notice
 * per call, inside a transaction together with the mark that it was sent.
 */
#include "TaskHelpers.h"
#include "accounts/CalendarEvents.h"

#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/db/ScopedTransaction.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "core/app/TraceLog.h"
#include "correspondence/CorrespondenceServices.h"

#include <QLocale>

#include <memory>

namespace zqx {

TaskState TaskGlobals;

// Assigning a default-built TaskState returns every shared field to its initial value at once.
void ResetTaskGlobals()
{
    TaskGlobals = TaskState();
}

namespace {

// CR breaks lines in dialog text; CRLF is used in text that is stored, such as log notes and slip
// remarks.
const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QString mdy(const QDate &date)
{
    // Month and day without leading zeros, and a four-digit year.
    return date.toString(QStringLiteral("M/d/yyyy"));
}

// A statement of its own on the data module's connection.
std::unique_ptr<Dataset> statement(const QString &sql)
{
    // Uses the global data module, so DM must exist before any helper here runs a query.
    auto ds = std::make_unique<Dataset>(DM->IBCConnection1);
    ds->setSql(sql);
    return ds;
}

// The rows of a one-column-or-more query, read to the end.
template <typename F>
void forEachRow(Dataset &ds, F &&f)
{
    // The callback sees each row in order and must not move the cursor; the dataset is closed
    // again after the last row.
    ds.open();
    for (ds.first(); !ds.eof(); ds.next())
        f(ds);
    ds.close();
}

} // namespace

// ---- users and settings

QString GetProducerName(const QString &producerCode)
{
    auto q = statement(QStringLiteral("SELECT PRODUCERNAME FROM PRODUCERS WHERE PK_PRODUCERS = :CODE"));
    q->setParam(QStringLiteral("CODE"), producerCode);
    q->open();
    // A code with no matching row gives "Unknown"; otherwise its PRODUCERNAME is returned as
    // stored.
    return q->isEmpty() ? QStringLiteral("Unknown") : q->field(QStringLiteral("PRODUCERNAME")).asString();
}

void SaveLastUsedDate(const QDateTime &now)
{
    Dataset *producers = DM->qProducers;
    if (!producers->isActive())
        producers->open();
    // Writes to whichever row qProducers currently stands on.
    producers->edit();
    producers->field(QStringLiteral("LASTUSED")).setValue(now);
    producers->post();
}

void GetAlarmSettings()
{
    QVariant alarms;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Alarms"), alarms);
    // Only the exact registry text "All" clears the filter; a missing value or any other value
    // applies TaskOwnerCondition.
    TaskGlobals.TaskOwnerFilter =
        alarms.toString() == QLatin1String("All") ? QString() : QString::fromLatin1(TaskOwnerCondition);
}

void SaveCalendarToDoSettings()
{
    try {
        CalendarToDoPanel *calendar = taskHelperHooks().calendarToDoPanel();
        // Nothing is saved unless a calendar window exists and its to-do panel is showing.
        if (!calendar || !calendar->isShowing())
            return;
        // The steps run in order, and the catch covers the whole block, so a throw in one step
        // skips the later ones.
        calendar->saveTaskGridLayout();
        calendar->saveSchedulerLayout(QString::fromLatin1(SchedulerLayoutKey));
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ZQX Calendar TODO Height"),
                        calendar->toDoHeight(), rdInteger);
    } catch (...) {
        // Called while the main window closes: a layout not saved is no
        // reason to stop the close.
    }
}

QDate GetPendingThresholdDate(int choice, const QDate &today)
{
    // Choices are list positions: 1 gives a week ahead and 4 a calendar month. addMonths keeps the
    // day when it exists and otherwise takes the month's last day, so the 31st plus one month in a
    // 30-day month gives the 30th. Any other choice gives today.
    switch (choice) {
    case 0: return today;
    case 1: return today.addDays(7);
    case 2: return today.addDays(14);
    case 3: return today.addDays(21);
    case 4: return today.addMonths(1);
    case 5: return today.addDays(42);
    case 6: return today.addMonths(2);
    case 7: return today.addMonths(3);
    case 8: return today.addMonths(6);
    case 9: return today.addMonths(9); // "within the next 9 months"
    case 10: return today.addMonths(12);
    case 11: return today.addMonths(2000);
    default: return today;
    }
}

// ---- tasks and the activity log

void CreateFollowupFromLog(const QString &description, const QString &client, const QString &producer,
                           const QStringList &clientNames, const QDate &today)
{
    FollowupTaskRequest request;
    request.caption = QStringLiteral("Follow-up task for ") + client;
    request.description = description;
    request.action = QStringLiteral("Follow-up: ") + mdy(today);
    request.producer = producer;
    request.client = client;
    request.clientNames = clientNames;
    // The follow-up is due the day after the date passed in; the dialog's result is not looked at.
    request.dueDate = today.addDays(1);
    taskHelperHooks().openFollowupTask(request);
}

void LogPendingCompletion(const QString &member, const QString &assignedUser, const QString &description,
                          qint64 accountKey)
{
    ActivityLogRequest request;
    request.accountKey = accountKey;
    // Clearing makes the member list built below replace the dialog's own.
    request.clearMembers = true;
    request.member = member;
    // Kept in the session as well as in the request, and left there after the dialog closes.
    Session.ActivityLogEvent = QStringLiteral("Task Completed.");
    request.event = Session.ActivityLogEvent;
    request.notes = QStringLiteral("Task originally assigned to ") + assignedUser + QStringLiteral(" completed.")
        + CRLF + CRLF + description;

    auto members = statement(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM FAMILYMEMBERS WHERE FK_ID = :FK_ID "
                                            "ORDER BY PK_ID"));
    members->setParam(QStringLiteral("FK_ID"), accountKey);
    forEachRow(*members, [&](Dataset &ds) {
        // Names are joined as stored, without trimming, in the table's key order.
        request.members << ds.field(QStringLiteral("FIRSTNAME")).asString() + QLatin1Char(' ')
                + ds.field(QStringLiteral("LASTNAME")).asString();
    });
    auto events = statement(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = :TOPIC ORDER BY PK_ID"));
    events->setParam(QStringLiteral("TOPIC"), QStringLiteral("Pending"));
    // An empty Pending list leaves the dialog's own events, because the request replaces them only
    // when it has any.
    forEachRow(*events, [&](Dataset &ds) { request.events << ds.field(QStringLiteral("ITEM_VALUE")).asString(); });

    // Set before the dialog opens and not reset here.
    TaskGlobals.ActivityLogContext = QStringLiteral("PENDING");
    taskHelperHooks().openActivityLog(request);
}

bool CanLogPending(const QString &accountKey)
{
    // Stored before the check, so it holds this text whether or not logging is allowed.
    TaskGlobals.ActivityLogAccountKey = accountKey;
    bool isKey = false;
    // Surrounding blanks are dropped. Text that is not a whole number skips the query and leaves
    // the count at 0, which refuses the log.
    const qint64 key = accountKey.trimmed().toLongLong(&isKey);
    int count = 0;
    if (isKey) {
        auto q = statement(QStringLiteral("SELECT COUNT(*) AS N FROM FAMILYMEMBERS F JOIN HOUSEHOLD H "
                                          "ON F.FK_ID = H.PK_ID WHERE H.PK_ID = :PK_ID"));
        q->setParam(QStringLiteral("PK_ID"), key);
        q->open();
        count = int(q->field(QStringLiteral("N")).asInteger());
    }
    if (count > 0)
        return true;
    ZQXTaskDlg(QStringLiteral("Unable to log this activity because no members were found in the account. ") + CR + CR
                   + QStringLiteral("Entries are linked to members so that ZQX can keep them together when the ") + CR
                   + QStringLiteral("\"Split Households\" utility is used, or when members are moved to another "
                                    "account."),
               mtInformation, tcbOk, QString(), QStringLiteral("No Members Found."));
    return false;
}

void DoLog(const QString &eventText)
{
    ActivityLogRequest request;
    // Neither the account nor the members are set: key 0 leaves the dialog on its own account,
    // with the note prepared in TaskGlobals.
    request.notes = TaskGlobals.ActivityLogNote;
    Session.ActivityLogEvent = eventText;
    request.event = eventText;
    taskHelperHooks().openActivityLog(request);
}

void SendTaskConfirmation(const QString &client, const QString &assignedTo, const QString &description,
                          const QString &notifyRecipient, const QString &completedBy, qint64 taskKey,
                          const QDate &dueDate, const QDate &notifyRequestDate, bool done, const QDate &today)
{
    // With follow-up notices off, no slip is written and the task is not marked as sent.
    if (!TaskGlobals.TaskFollowupNotices)
        return;
    const QString status = done ? QStringLiteral("Task Completed: ") + mdy(today)
                                : QStringLiteral("**** TASK NOT DONE ****");
    // Any date before the cut-off reads as predating the follow-up system; this includes a null
    // date, which compares below every valid one.
    const QString notifyDate = notifyRequestDate < QDate(1989, 1, 1) ? QStringLiteral("Predates Follow-up System")
                                                                      : mdy(notifyRequestDate);
    QString remarks = status + CRLF + QStringLiteral("Assigned to: ") + assignedTo + QLatin1Char('.') + CRLF;
    // A task that is due but not done has not been completed by anyone.
    if (done)
        remarks += QStringLiteral("Completed by: ") + completedBy + QLatin1Char('.') + CRLF;
    remarks += QStringLiteral("Notify Request Date: ") + notifyDate + QLatin1Char('.') + CRLF
        + QStringLiteral("Task Due Date: ") + mdy(dueDate) + CRLF + QStringLiteral("Description:") + CRLF
        + description;

    Dataset *slips = DM->qBuckSlip;
    try {
        // The slip and the NOTICE_SENT mark commit together, or neither stays.
        ScopedTransaction transaction(DM->IBCConnection1);
        if (!slips->isActive())
            slips->open();
        slips->append();
        slips->field(QStringLiteral("TOCOL")).setValue(notifyRecipient.trimmed());
        slips->field(QStringLiteral("MSGREAD")).setValue(QStringLiteral("N"));
        // Dated at midnight of the day passed in, not at the current time.
        slips->field(QStringLiteral("MSGDATE")).setValue(QDateTime(today, QTime(0, 0)));
        // The subject column holds 30 characters: a long client name must
        // not keep the notice from going out.
        slips->field(QStringLiteral("SUBJECT")).setValue((QStringLiteral("Task for Client: ") + client).left(30));
        slips->field(QStringLiteral("REPLYPHONE")).setValue(QString());
        slips->field(QStringLiteral("REPLYEXTN")).setValue(QString());
        slips->field(QStringLiteral("REPLYFAX")).setValue(QString());
        slips->field(QStringLiteral("FROMCOL")).setValue(QStringLiteral("  ZQX task follow-up system"));
        slips->field(QStringLiteral("REMARKS")).setValue(remarks);
        slips->post();
        // Marking the task keeps NotifyPendingTaskStatus from picking it up again.
        auto sent = statement(QStringLiteral("UPDATE PENDING SET NOTICE_SENT = 'Y' WHERE PK_ID = :PK_ID"));
        sent->setParam(QStringLiteral("PK_ID"), taskKey);
        sent->execute();
        transaction.commit();
    } catch (...) {
        // The slip may show a row the rollback removed.
        if (slips->state() != Dataset::State::Browse && slips->isActive())
            slips->cancel();
        try {
            if (slips->isActive())
                slips->refresh();
        } catch (...) {
        }
        // Rethrown so the caller can withdraw the notice request.
        throw;
    }
    // The notice is sent once committed: a list that cannot be re-read now
    // is not a failed notice (the caller would withdraw one already sent).
    try {
        slips->refresh();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("The buck-slip list was not re-read after a task notice: ") + QString::fromUtf8(e.what()));
    }
}

bool NotifyPendingTaskStatus(const QDate &today)
{
    // FIRST 1 with this order picks the single oldest due notice for the current user. One call
    // handles at most one notice, and the next call reaches the following one once this one is
    // marked as sent or withdrawn.
    auto due = statement(QStringLiteral(
        "SELECT FIRST 1 PK_ID, FK_ID, CLIENT, PNAME, DESCRIPTION, NOTIFY_RECIPIENT, DUE_DATE, NOTIFY_DUE_DATE, "
        "ITEM_SATISFIED FROM PENDING WHERE NOTIFY_DUE_DATE <= :TODAY AND NOTIFY = 'Y' "
        "AND (NOTICE_SENT IS NULL OR NOTICE_SENT = 'N') AND ITEM_SATISFIED = 'N' AND NOTIFY_RECIPIENT = :USERCODE "
        "ORDER BY NOTIFY_DUE_DATE, PK_ID"));
    due->setParam(QStringLiteral("TODAY"), today);
    due->setParam(QStringLiteral("USERCODE"), grUser.ProducerCode);
    try {
        due->open();
    } catch (...) {
        // Only a failed open returns false; every other path returns true, including nothing due
        // and a failed send.
        return false;
    }
    if (due->isEmpty())
        return true;
    const qint64 taskKey = due->field(QStringLiteral("PK_ID")).asInteger();
    const qint64 accountKey = due->field(QStringLiteral("FK_ID")).asInteger();
    const QDate notifyDate = due->field(QStringLiteral("NOTIFY_DUE_DATE")).asDate();
    // A row without a valid notify date is left untouched.
    if (!notifyDate.isValid())
        return true;
    try {
        SendTaskConfirmation(due->field(QStringLiteral("CLIENT")).asString(),
                             due->field(QStringLiteral("PNAME")).asString(),
                             due->field(QStringLiteral("DESCRIPTION")).asString(),
                             due->field(QStringLiteral("NOTIFY_RECIPIENT")).asString(), grUser.ProducerName, taskKey,
                             due->field(QStringLiteral("DUE_DATE")).asDate(), notifyDate,
                             due->field(QStringLiteral("ITEM_SATISFIED")).asString().trimmed() == QLatin1String("Y"), today);
    } catch (const std::exception &failure) {
        // Left as it was, the same notice would fail on every tick and hold
        // back every notice after it: its request is withdrawn and the
        // failure kept in the account's history.
        try {
            // NOTIFY = 'N' takes the task out of the query above, so the notices after it are
            // reached.
            auto withdraw = statement(QStringLiteral("UPDATE PENDING SET NOTIFY = 'N' WHERE PK_ID = :PK_ID"));
            withdraw->setParam(QStringLiteral("PK_ID"), taskKey);
            withdraw->execute();
            // The history row needs a user code. The message is cut to 200 characters, and any
            // failure in this block is dropped.
            if (!grUser.ProducerCode.trimmed().isEmpty())
                LogUserHistory(DM->IBCConnection1, grUser.ProducerCode, QStringLiteral("Task"),
                               QStringLiteral("Task notice could not be sent: ")
                                   + QString::fromUtf8(failure.what()).left(200),
                               accountKey);
        } catch (...) {
        }
    }
    return true;
}

// ---- calendar, queries and X-dates

void DeleteCalendarEvents(const QString &scope, const QDateTime &now)
{
    // With 30 retention days, a now on the 31st of a 31-day month gives a cut-off on the 1st;
    // RemoveOldEvents receives midnight of that day.
    const QDate cutoff = now.addDays(-Settings.CalendarRetentionDays).date();
    try {
        // "All Users" in any case passes an empty code to cover every user; any other text limits
        // the removal to the current user's code.
        const bool allUsers = scope.compare(QLatin1String("All Users"), Qt::CaseInsensitive) == 0;
        // A series that still has occurrences after the cut-off stays whole.
        accounts::CalendarEvents(DM->IBCConnection1)
            .RemoveOldEvents(QDateTime(cutoff, QTime(0, 0)), allUsers ? QString() : grUser.ProducerCode);
    } catch (...) {
        // Any failure is only shown to the user; nothing is thrown to the caller.
        ZQXTaskDlg(QStringLiteral("An error occured while trying to delete. It probably didn't work."), mtInformation,
                   tcbOk);
    }
}

void ReplayLastQuery()
{
    const int id = TaskGlobals.LastQueryID;
    try {
        // A hidden result grid takes precedence: it is brought back even when no query number has
        // been recorded.
        if (taskHelperHooks().hasHiddenQueryGrid()) {
            correspondenceServices().RestoreHiddenQueryGrid();
            return;
        }
        // A negative LastQueryID means no query has been run yet.
        if (id < 0) {
            ZQXTaskDlg(QStringLiteral("A previous query must have been done in order to have one to repeat."),
                       mtInformation, tcbOk, QString(), QStringLiteral("Prior query required"));
            return;
        }
        correspondenceServices().OpenQueryIndex(id);
    } catch (const std::exception &failure) {
        // The query number goes into both the text and the title, so the failing query can be
        // named.
        ZQXTaskDlg(QStringLiteral("Error while redoing your last query. Please tell ZQX this happened with query "
                                  "number ")
                       + QString::number(id) + QStringLiteral(".") + CR + CR + QString::fromUtf8(failure.what()),
                   mtError, tcbOk, QString(),
                   QStringLiteral("Error rerunning query number ") + QString::number(id) + QStringLiteral("."));
    }
}

QString XDateReportSql(int month)
{
    // Checked first, so the number built into the SQL is always 1 to 12; 0 or 13 throws.
    if (month < 1 || month > 12)
        throw Error(QStringLiteral("There is no month %1.").arg(month));
    // A 10-character phone such as ABCDEFGHIJ is shown as (ABC) DEF GHIJ; any other length gives
    // its first three characters, a blank and the next four. The expression fills both %1 places,
    // in CONTACT and in PHONE, because arg replaces every occurrence of the lowest marker.
    const QString phone = QStringLiteral(
        "(CASE WHEN CHAR_LENGTH(H.PHONE) = 10 THEN '(' || SUBSTRING(H.PHONE FROM 1 FOR 3) || ') ' || "
        "SUBSTRING(H.PHONE FROM 4 FOR 3) || ' ' || SUBSTRING(H.PHONE FROM 7 FOR 4) "
        "ELSE COALESCE(SUBSTRING(H.PHONE FROM 1 FOR 3), '') || ' ' || COALESCE(SUBSTRING(H.PHONE FROM 4 FOR 4), '') "
        "END)");
    // The month is a checked number, not text from outside.
    return QStringLiteral("SELECT V.LOB, V.STAT AS PS, EXTRACT(MONTH FROM V.RENEWAL) AS XDATEMONTH, V.CARRIER, "
                          "V.POLNUM, V.RISK, H.ENTITYNAME, "
                          "COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') || '   -    ' || %1 "
                          "AS CONTACT, H.ADDRESS1, H.ADDRESS2, "
                          "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') "
                          "AS CITYSTATEZIP, %1 AS PHONE "
                          "FROM HOUSEHOLD H JOIN VIEW_POLICY_SUMMARY V ON H.PK_ID = V.FK_ID "
                          "WHERE V.STAT IN ('P', 'I') AND EXTRACT(MONTH FROM V.RENEWAL) = %2")
        .arg(phone)
        .arg(month);
}

int XDateReportColumnWidth(const QString &fieldName)
{
    static const QList<QPair<QString, int>> widths{
        {QStringLiteral("LOB"), 45},          {QStringLiteral("POLNUM"), 85},    {QStringLiteral("CONTACT"), 190},
        {QStringLiteral("RISK"), 190},        {QStringLiteral("CARRIER"), 145},  {QStringLiteral("ENTITY"), 105},
        {QStringLiteral("ADDRESS1"), 145},    {QStringLiteral("ADDRESS2"), 115}, {QStringLiteral("XDATEMONTH"), 42},
        {QStringLiteral("PHONE"), 80},        {QStringLiteral("CITYSTATEZIP"), 155},
    };
    // Matches by substring on the upper-cased name, and a later entry overrides an earlier one:
    // entityname contains ENTITY and gets 105, while a name that matches nothing, such as PS, gets
    // 0.
    const QString name = fieldName.toUpper();
    int width = 0;
    for (const auto &w : widths)
        if (name.contains(w.first))
            width = w.second; // later rules win
    return width;
}

void ShowXDateReport(int month)
{
    // Without the sales-report right, the permission message is shown and neither the SQL nor the
    // history is touched.
    if (!grUser.bReportsSales) {
        taskHelperHooks().PermissionDenied();
        return;
    }
    QueryGridRequest request;
    request.sql = XDateReportSql(month);
    request.caption = QStringLiteral("X-DateS ");
    request.columns = {
        {QStringLiteral("LOB"), QStringLiteral("LOB")},
        {QStringLiteral("PS"), QStringLiteral("PS")},
        {QStringLiteral("XDATEMONTH"), QStringLiteral("X-Date Month")},
        {QStringLiteral("CARRIER"), QStringLiteral("Carrier")},
        {QStringLiteral("POLNUM"), QStringLiteral("PolNum")},
        {QStringLiteral("RISK"), QStringLiteral("Risk")},
        {QStringLiteral("ENTITYNAME"), QStringLiteral("EntityName")},
        {QStringLiteral("CONTACT"), QStringLiteral("Contact")},
        {QStringLiteral("ADDRESS1"), QStringLiteral("address1")},
        {QStringLiteral("ADDRESS2"), QStringLiteral("address2")},
        {QStringLiteral("CITYSTATEZIP"), QStringLiteral("City State Zip")},
        {QStringLiteral("PHONE"), QStringLiteral("Phone")},
    };
    // QuerySQL holds the report's SQL only while the result is shown; the guard's destructor
    // clears it on every way out, whether by return or by exception.
    TaskGlobals.QuerySQL = request.sql;
    struct ClearQuerySql
    {
        ~ClearQuerySql() { TaskGlobals.QuerySQL.clear(); }
    } clearAfterwards;
    // When no result window is available, no history row is written.
    if (correspondenceServices().showQueryResult(request) == ServiceResult::NotAvailable)
        return;
    LogUserHistory(DM->IBCConnection1, grUser.ProducerCode, QStringLiteral("Report"), QStringLiteral("X-Date."), 0);
}

QString XDateReminderLine(const QString &lob, int count)
{
    // Blanks that line the counts up in the dialog's font; a line of
    // business without a name takes those of "any other letter".
    int blanks = 20;
    // Only the first letter, upper-cased, chooses the padding: lob Auto with count 3 gives 10
    // blanks, "Auto: ", 21 blanks and "3 Xdates".
    const char16_t first = lob.isEmpty() ? u'\0' : lob.at(0).toUpper().unicode();
    switch (first) {
    case u'A': blanks = 21; break;
    case u'F': blanks = 24; break;
    case u'U': blanks = 15; break;
    case u'C': blanks = 10; break;
    case u'M': blanks = 13; break;
    default: break;
    }
    return QString(10, QLatin1Char(' ')) + lob + QStringLiteral(": ") + QString(blanks, QLatin1Char(' '))
        + QString::number(count) + QStringLiteral(" Xdates");
}

void ShowXDateReminder(const QDate &today)
{
    // Only the month is compared, so renewals in next month's calendar month of any year are
    // counted.
    const QDate next = today.addMonths(1);
    for (;;) {
        QStringList lines;
        // Counts are read again on every pass, so a dialog repeated after Info shows current
        // numbers.
        auto counts = statement(QStringLiteral("SELECT LOB, COUNT(*) AS N FROM VIEW_POLICY_SUMMARY "
                                               "WHERE STAT IN ('P', 'I') AND EXTRACT(MONTH FROM RENEWAL) = :MONTH "
                                               "GROUP BY LOB ORDER BY LOB"));
        counts->setParam(QStringLiteral("MONTH"), next.month());
        forEachRow(*counts, [&](Dataset &ds) {
            lines << XDateReminderLine(ds.field(QStringLiteral("LOB")).asString(),
                                       int(ds.field(QStringLiteral("N")).asInteger()));
        });
        // When no prospect or inactive policy renews that month, the user is not asked and the
        // setting is left as it is.
        if (lines.isEmpty())
            return;

        XDateReminderRequest request;
        request.caption = QStringLiteral("X-DATE REMINDER");
        // The month name comes from the system locale, in its long form.
        request.title = QStringLiteral("X-Dates coming up in ")
            + QLocale::system().monthName(next.month(), QLocale::LongFormat) + QStringLiteral(" (next month). ");
        request.text = lines.join(CR);
        request.footer = QStringLiteral("IMPORTANT: This will be your only opportunity this month. If you skip now, "
                                        "you must manually print the X-Date Report.");
        request.verificationText = QStringLiteral("Stop X-Date reminders.");
        request.buttons = {QStringLiteral("Show X-Dates"), QStringLiteral("Skip"), QStringLiteral("Info")};
        bool stop = false;
        const XDateReminderChoice choice = taskHelperHooks().askXDateReminder(request, stop);

        // Every answered dialog writes the registry setting, the shared flag and the menu check
        // from the check box, whatever button was chosen.
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("XDate Reminder Enabled"),
                        stop ? QStringLiteral("NO") : QStringLiteral("YES"), rdString);
        Settings.XDateRemindersOn = !stop;
        taskHelperHooks().setXDateRemindersChecked(!stop);

        switch (choice) {
        case XDateReminderChoice::ShowXDates:
            ShowXDateReport(next.month());
            return;
        case XDateReminderChoice::Skip:
            return;
        case XDateReminderChoice::Info:
            ZQXTaskDlg(QStringLiteral("ZQX considers the Renewal date of any Prospect or Inactive policy as an X-Date. "
                                      "The policy will not show up on the X-Date report if the Renewal date is "
                                      "missing. ")
                           + CR + CR
                           + QStringLiteral("Also, if the Prior Carrier was entered on the policy screen, it will "
                                            "show on the X-Date report."),
                       mtInformation, tcbOk, QString(), QStringLiteral("ZQX X-Date information."));
            // Info shows the explanation and loops back to ask again; only Show X-Dates and Skip
            // end the reminder.
            break;
        }
    }
}

} // namespace zqx
