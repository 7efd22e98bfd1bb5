/*
 * Holds the task dialog's logic that needs no window: the completeness check, text shaping, the
 * client and user lists, and the write of one PENDING row. Write is the only method that changes
 * data. It applies Curly and StoredAction to the dialog's values and inserts the row through its
 * own dataset on the data module's connection. It then logs the audit row built by
 * AuditDescription and refreshes the module's task datasets. The reading methods each open a new
 * statement on the connection name they are given, so no state is kept between calls.
 */
#include "TaskEntry.h"

#include "core/app/AuditLog.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"

#include <memory>
#include <stdexcept>

namespace zqx::accounts {

namespace {

constexpr QChar TypographicApostrophe(0x2019);

// Each call gets a new dataset on the named connection, owned by the caller and freed when the
// pointer goes out of scope.
std::unique_ptr<Dataset> statement(const QString &connectionName, const QString &sql)
{
    auto ds = std::make_unique<Dataset>(connectionName);
    ds->setSql(sql);
    return ds;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<TaskRefusal> TaskEntry::Check(const PendingTaskValues &task)
{
    // Each test returns at once, so only the first missing part is reported even when several are
    // missing.
    if (blank(task.client))
        return TaskRefusal{QStringLiteral("Please select a client name from the list."),
                           QStringLiteral("Client required.")};
    if (blank(task.action))
        return TaskRefusal{QStringLiteral("The action field must have information summarizing the task."),
                           QStringLiteral("Action required.")};
    if (blank(task.producer))
        return TaskRefusal{QStringLiteral("Please assign this task to the person who will handle it. If you don't "
                                          "know yet, make a temporary assignment. It can be reassigned later by "
                                          "editing the task list. "),
                           QStringLiteral("\"Assigned to\" required.")};
    if (blank(task.description))
        return TaskRefusal{QStringLiteral("The description should include details of what needs to be done. Make "
                                          "it clear to avoid questions later, or worse, a mis-handled task."),
                           QStringLiteral("Task description required.")};
    return std::nullopt;
}

QString TaskEntry::Curly(const QString &text)
{
    // Works on a copy because QString::replace changes its own object, so the caller's text is
    // left as it was; "it's" comes back with U+2019 in place of the typed apostrophe.
    QString result = text;
    return result.replace(QLatin1Char('\''), TypographicApostrophe);
}

QString TaskEntry::RemainingText(const QString &description)
{
    // The count can go below zero: a 1003-character description gives "-3 Remaining.", and a
    // 5-character one gives "995 Remaining.".
    return QString::number(DescriptionLength - description.length()) + QStringLiteral(" Remaining.");
}

QString TaskEntry::StoredAction(const QString &action)
{
    // The cut comes before the trim, so leading blanks use up part of the 30 characters, and
    // blanks left at the end by the cut are dropped; the result can be shorter than 30.
    return action.left(ActionLength).trimmed();
}

QString TaskEntry::AuditDescription(const QString &client, const QString &producer, const QString &description)
{
    // The separator is a right guillemet and a space, with nothing before it: client C, assignee P
    // and description D give "Accnt: C» Assign To: P» Description: D".
    const QString separator = QStringLiteral("\u00BB ");
    return QStringLiteral("Accnt: ") + client + separator + QStringLiteral("Assign To: ") + producer + separator
           + QStringLiteral("Description: ") + description;
}

QTime TaskEntry::DefaultReminderTime(const QTime &now)
{
    // addSecs wraps past midnight, so 23:50:30 becomes 00:05:30; rebuilding from hour and minute
    // then drops the seconds, giving 00:05.
    const QTime later = now.addSecs(15 * 60);
    return QTime(later.hour(), later.minute());
}

QStringList TaskEntry::ClientNames(const QString &connectionName, qint64 accountKey)
{
    auto q = statement(connectionName, QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM FAMILYMEMBERS "
                                                      "WHERE FK_ID = :FK_ID ORDER BY PK_ID"));
    q->setParam(QStringLiteral("FK_ID"), accountKey);
    q->open();
    QStringList names;
    // The blank is always inserted, so a member with an empty first name yields a leading blank
    // before the last name.
    for (q->first(); !q->eof(); q->next())
        names << q->field(QStringLiteral("FIRSTNAME")).asString().trimmed() + QLatin1Char(' ')
                     + q->field(QStringLiteral("LASTNAME")).asString().trimmed();
    return names;
}

QList<ProducerChoice> TaskEntry::Producers(const QString &connectionName)
{
    auto q = statement(connectionName,
                       QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME FROM PRODUCERS ORDER BY PRODUCERNAME"));
    q->open();
    QList<ProducerChoice> list;
    for (q->first(); !q->eof(); q->next())
        list.append({q->field(QStringLiteral("PK_PRODUCERS")).asString().trimmed(),
                     q->field(QStringLiteral("PRODUCERNAME")).asString()});
    return list;
}

QString TaskEntry::ProducerChoiceText(const ProducerChoice &choice)
{
    // The whole joined text is upper-cased: code x1 and name Main Office give "X1 - MAIN OFFICE".
    return (choice.code + QStringLiteral(" - ") + choice.name).toUpper();
}

qint64 TaskEntry::Write(DataModule &dm, const PendingTaskValues &task)
{
    const QString connection = dm.IBCConnection1;
    // Read once so that DATE_ENTERED and the change stamp come from the same server instant.
    const QDateTime serverNow = ServerTime(connection);
    const QString client = Curly(task.client);
    const QString producer = Curly(task.producer);
    const QString description = Curly(task.description);

    qint64 key = 0;
    {
        auto row = statement(connection, QStringLiteral("SELECT * FROM PENDING WHERE PK_ID = :PK_ID"));
        row->setUpdatingTable(QStringLiteral("PENDING"));
        row->setKeyGenerator(QStringLiteral("GEN_PENDING_ID"));
        // The row is appended to this opened statement; the key parameter only has to be bound so
        // the statement can open.
        row->setParam(QStringLiteral("PK_ID"), -1);
        row->open();
        row->append();
        row->field(QStringLiteral("FK_ID")).setAsInteger(task.accountKey);
        row->field(QStringLiteral("ITEM_SATISFIED")).setAsString(QStringLiteral("N"));
        // Curly runs before StoredAction, so the 30-character cut counts the typographic
        // apostrophe as one character, like any other.
        row->field(QStringLiteral("ACTION_REQUIRED")).setAsString(StoredAction(Curly(task.action)));
        row->field(QStringLiteral("DUE_DATE")).setAsDate(task.dueDate);
        row->field(QStringLiteral("DATE_ENTERED")).setAsDate(serverNow.date());
        row->field(QStringLiteral("CLIENT")).setAsString(client);
        row->field(QStringLiteral("PNAME")).setAsString(producer);
        row->field(QStringLiteral("DESCRIPTION")).setAsString(description);
        row->field(QStringLiteral("NOTIFY")).setAsString(task.notice ? QStringLiteral("Y") : QStringLiteral("N"));
        row->field(QStringLiteral("NOTIFY_RECIPIENT")).setAsString(task.notifyRecipient);
        if (task.notifyDueDate.isValid())
            row->field(QStringLiteral("NOTIFY_DUE_DATE")).setAsDate(task.notifyDueDate);
        // ALARM is Y only when the reminder is checked and the time is valid; otherwise DUE_TIME
        // is not written at all.
        if (task.reminder && task.reminderTime.isValid()) {
            row->field(QStringLiteral("ALARM")).setAsString(QStringLiteral("Y"));
            row->field(QStringLiteral("DUE_TIME")).setAsTime(task.reminderTime);
        } else {
            row->field(QStringLiteral("ALARM")).setAsString(QStringLiteral("N"));
        }
        row->field(QStringLiteral("USER_FOR_LOGGING")).setAsString(ChangeStampText(grUser.ProducerCode, serverNow));
        row->post();
        // A post that leaves the row in insert or edit state did not save it, so nothing after
        // this point runs.
        if (row->state() != Dataset::State::Browse)
            throw std::runtime_error("The task was not saved.");
        // Read after the post, when the key from GEN_PENDING_ID is in the row.
        key = row->field(QStringLiteral("PK_ID")).asInteger();
        row->close();
    }
    // A long description is cut to the history column rather than losing
    // the history row.
    const bool audited = LogUserHistory(connection, grUser.ProducerCode, QStringLiteral("New Pending"),
                                        AuditDescription(client, producer, description).left(AuditLength),
                                        task.accountKey);

    // The task lists show the new task at once; one that cannot refresh
    // catches up with its next refresh.
    for (Dataset *ds : {dm.qSchedPending, dm.qPendGrid, dm.qPending}) {
        try {
            // Only active datasets at rest are refreshed, so one the user is editing keeps its
            // unsaved changes; null members of the module are skipped.
            if (ds && ds->isActive() && ds->state() == Dataset::State::Browse)
                ds->refresh();
        } catch (const std::exception &) {
        }
    }
    // Raised last, after the refreshes, so the caller learns that the audit row is missing while
    // the lists already show the saved task.
    if (!audited)
        throw std::runtime_error("The task was saved, but its entry in the account's event history was not.");
    return key;
}

} // namespace zqx::accounts
