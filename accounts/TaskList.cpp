/*
 * Backs the TaskList statics: the horizon and owner choices are read and written as user settings
 * under "Run-Time Options", qPendGrid is closed, given a new statement and reopened, and the
 * grid's current row is edited for "Done" and "Follow-up set". SetDone reads the row's values
 * before posting, then runs LogPendingCompletion and, when NOTIFY is "Y", SendTaskConfirmation,
 * reporting that call's errors itself. SetFollowup relies on Session.TaskGridNotifyValue holding
 * the row's last posted NOTIFY so that it can restore it on refusal. Printing goes through a
 * function registered with setPrinter.
 */
#include "TaskList.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "accounts/TaskHelpers.h"
#include "core/app/Utils.h"
#include "core/app/FeatureNotAvailable.h"

#include <QRegularExpression>

namespace zqx::accounts {

namespace {

const QString Options = QStringLiteral("Run-Time Options");

// Returns nothing when the setting is absent, since the default QVariant stays invalid, or when
// its trimmed text is not a whole number. For example, " 5 " gives 5 and "abc" gives nothing. The
// result of GetRegistryData is not checked.
std::optional<int> storedInteger(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, Options, name, value);
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return value.isValid() && ok ? std::optional<int>(number) : std::nullopt;
}

// A failed write only beeps, so a caller such as ReviseTask_SQL still goes on to reopen the grid.
void storeInteger(const QString &name, int value)
{
    try {
        SetRegistryData(rrUser, Options, name, value, rdInteger);
    } catch (const std::exception &) {
        ErrorBeep();
    }
}

// A function-local static, so the registered printer lives for the whole program and starts out
// empty.
TaskList::Printer &printer()
{
    static TaskList::Printer registered;
    return registered;
}

QString text(const Dataset &ds, const char *field)
{
    return ds.field(QString::fromLatin1(field)).asString();
}

// SetDone and SetFollowup do nothing unless the dataset is open and has a current row.
bool hasRow(const Dataset &ds)
{
    return ds.isActive() && !ds.isEmpty();
}

} // namespace

QStringList TaskList::HorizonTexts()
{
    return {QStringLiteral("Due Today"),
            QStringLiteral("Due within the next week"),
            QStringLiteral("Due within the next 2 weeks"),
            QStringLiteral("Due within the next 3 weeks"),
            QStringLiteral("Due within the next month"),
            QStringLiteral("Due within the next 6 weeks"),
            QStringLiteral("Due within the next 2 months"),
            QStringLiteral("Due within the next 3 months"),
            QStringLiteral("Due within the next 6 months"),
            QStringLiteral("Due within the next 9 months"),
            QStringLiteral("Due within the next year"),
            QStringLiteral("Due anytime")};
}

QStringList TaskList::OwnerTexts()
{
    return {QStringLiteral("My Tasks only"), QStringLiteral("Entire Office")};
}

int TaskList::StoredHorizon()
{
    return storedInteger(QStringLiteral("FutureTasks")).value_or(DefaultPendingThresholdChoice);
}

int TaskList::StoredOwner()
{
    const int owner = storedInteger(QStringLiteral("TasksFor")).value_or(MyTasksOnly);
    // Any value other than EntireOffice falls back to MyTasksOnly. For example, a stored 7 gives
    // 0.
    return owner == EntireOffice ? EntireOffice : MyTasksOnly;
}

void TaskList::SaveChoices(int horizon, int owner)
{
    storeInteger(QStringLiteral("FutureTasks"), horizon);
    storeInteger(QStringLiteral("TasksFor"), owner);
}

// Only EntireOffice drops the owner condition; every other value, including out-of-range ones,
// adds it. Callers must then bind :OWNER as well as :HORIZON.
QString TaskList::TaskSql(int owner)
{
    QString sql = QStringLiteral("SELECT * FROM PENDING WHERE DUE_DATE <= :HORIZON");
    if (owner != EntireOffice)
        sql += QStringLiteral(" AND PNAME = :OWNER");
    return sql;
}

void TaskList::ReviseTask_SQL(DataModule &dm, int horizon, int owner, const QDate &today)
{
    // Only the owner choice is stored here. The horizon lives on in Session.TaskHorizonDate, and
    // SaveChoices is what stores both choices.
    Session.TaskHorizonDate = GetPendingThresholdDate(horizon, today);
    storeInteger(QStringLiteral("TasksFor"), owner);
    Dataset &grid = *dm.qPendGrid;
    // Controls are disabled so that bound controls do not follow the dataset while it is closed
    // and reopened. The catch re-enables them before rethrowing, so a failing open does not leave
    // them disabled.
    grid.disableControls();
    try {
        grid.close();
        // Ordered with ITEM_SATISFIED descending, so "Y" rows come before "N" rows. Within each
        // group the latest due date comes first, and PK_ID breaks ties.
        grid.setSql(TaskSql(owner) + QStringLiteral(" ORDER BY ITEM_SATISFIED DESC, DUE_DATE DESC, PK_ID"));
        grid.setParam(QStringLiteral("HORIZON"), Session.TaskHorizonDate);
        if (owner != EntireOffice)
            grid.setParam(QStringLiteral("OWNER"), grUser.ProducerName);
        grid.open();
    } catch (...) {
        grid.enableControls();
        throw;
    }
    grid.enableControls();
}

void TaskList::SetDone(DataModule &dm, bool done)
{
    Dataset &grid = *dm.qPendGrid;
    if (!hasRow(grid))
        return;
    // Edit is entered only from Browse. A row that a grid checkbox has already put into edit keeps
    // its pending changes, and they are posted together.
    if (grid.state() == Dataset::State::Browse)
        grid.edit();
    grid.field(QStringLiteral("ITEM_SATISFIED")).setAsString(done ? QStringLiteral("Y") : QStringLiteral("N"));
    // The values of the completed task, read before the post refreshes the grid.
    const QString client = text(grid, "CLIENT");
    const QString description = text(grid, "DESCRIPTION");
    const QString assignee = text(grid, "PNAME");
    const QString recipient = text(grid, "NOTIFY_RECIPIENT");
    // Trimmed, so a padded "Y " still asks for the notice.
    const bool notify = text(grid, "NOTIFY").trimmed() == u"Y";
    const qint64 account = grid.field(QStringLiteral("FK_ID")).asInteger();
    const qint64 key = grid.field(QStringLiteral("PK_ID")).asInteger();
    const QDate due = grid.field(QStringLiteral("DUE_DATE")).asDate();
    const QDate notifyDue = grid.field(QStringLiteral("NOTIFY_DUE_DATE")).asDate();
    // The flag is posted whatever `done` is; only a tick goes on to the completion flow.
    grid.post();
    if (!done)
        return;
    // The activity log is credited to the current user, while the notice below names the row's
    // PNAME as assignee and the current user as the one who completed the task.
    LogPendingCompletion(client, grUser.ProducerName, description, account);
    if (!notify)
        return;
    try {
        SendTaskConfirmation(client, assignee, description, recipient, grUser.ProducerName, key, due, notifyDue, true);
    } catch (const std::exception &e) {
        // The task stays completed; the user learns that the person waiting
        // for the notice was not told.
        const QString error = QString::fromUtf8(e.what());
        // Only std::exception is caught here; anything else propagates. The failure is written to
        // the log with the task key and also shown to the user.
        WriteLog(QStringLiteral("Task %1: completion notice not sent: ").arg(key) + error);
        ZQXTaskDlg(QStringLiteral("The task is completed, but the notice to %1 could not be sent:\n\n")
                           .arg(recipient.trimmed())
                       + error,
                   mtWarning, tcbOk, QString(), QStringLiteral("Task notice not sent"));
    }
}

std::optional<QString> TaskList::FollowupChangeRefusal(const QString &userCode, const QString &notifyRecipient)
{
    // Both values are trimmed and compared case-insensitively, so "jd " and "JD" match. An empty
    // recipient matches only an empty user code.
    if (userCode.trimmed().compare(notifyRecipient.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return ProperCase(GetProducerName(notifyRecipient.trimmed()))
           + QStringLiteral(" is the only person who can change this value.");
}

bool TaskList::SetFollowup(DataModule &dm, bool on)
{
    Dataset &grid = *dm.qPendGrid;
    if (!hasRow(grid))
        return false;
    try {
        // On refusal, a row that is no longer in Browse (for example, a clicked checkbox) gets
        // NOTIFY reset to the remembered value and posted, which undoes the click.
        if (const auto refusal = FollowupChangeRefusal(grUser.ProducerCode, text(grid, "NOTIFY_RECIPIENT"))) {
            ZQXTaskDlg(*refusal, mtWarning, tcbOk, QStringLiteral("Permission denied."), QStringLiteral("Notice:"));
            if (grid.state() != Dataset::State::Browse) {
                grid.field(QStringLiteral("NOTIFY")).setAsString(Session.TaskGridNotifyValue);
                grid.post();
            }
            return false;
        }
        if (grid.state() == Dataset::State::Browse)
            grid.edit();
        grid.field(QStringLiteral("NOTIFY")).setAsString(on ? QStringLiteral("Y") : QStringLiteral("N"));
        grid.post();
        // The posted value becomes the restore point for the next refusal.
        Session.TaskGridNotifyValue = text(grid, "NOTIFY");
        return true;
    } catch (const std::exception &) {
        ErrorBeep();
        return false;
    }
}

QStringList TaskList::HistoryLines(const QString &history)
{
    // Splits on CRLF, CR or LF and drops empty pieces. For example, "a\r\n\r\nb" gives ["a", "b"];
    // lines holding only blanks are kept.
    QStringList lines = history.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        lines << QStringLiteral("No changes found for this task.");
    return lines;
}

bool TaskList::GoToAccount(DataModule &dm, qint64 accountKey)
{
    try {
        Dataset &accounts = *dm.qHousehold;
        // Unposted edits of the account list are posted before moving. A failing post lands in the
        // catch, so the method shows an error and returns false.
        if (accounts.state() != Dataset::State::Browse)
            accounts.post();
        // A false result from locate means no row has that PK_ID; the user is informed and false
        // is returned.
        if (accounts.locate(QStringLiteral("PK_ID"), accountKey))
            return true;
        ZQXTaskDlg(QStringLiteral("Could not navigate to that account. It may have been deleted. Please try to do "
                                  "it manually."),
                   mtInformation, tcbOk, QString(), QStringLiteral("Account not found."));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QStringLiteral("Error trying to navigate to that account. ") + QString::fromUtf8(e.what()), mtError,
                   tcbOk);
    }
    return false;
}

void TaskList::setPrinter(Printer p)
{
    printer() = std::move(p);
}

void TaskList::Print(DataModule &dm, int horizon, int owner)
{
    // With no printer registered, the user is told the feature is not available.
    if (printer())
        printer()(dm, horizon, owner);
    else
        ShowNotAvailable(QStringLiteral("Printing the task list"));
}

} // namespace zqx::accounts
