#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace zqx::accounts {

// The phone call log: one CALL_LOG row per telephone conversation; for a call
// about a client with members also an activity-log entry linked to the
// member, and when a colleague is to follow up, a task for him and an audit
// row. Everything one call writes is written in one transaction, so a failure
// leaves nothing half-logged and the caller keeps what was typed.
class CallLog
{
public:
    // What the call-log window collected.
    struct Call
    {
        bool nonClient = false;
        QString accountNumber;   // the account number field, as typed
        int direction = -1;      // -1 none chosen, 0 incoming, 1 outgoing
        QString phone;           // as shown; only its digits are stored
        QString phoneType;       // "Main", "Other", "Cell", "Work"
        QString lastName;        // of the lookup row the user chose
        QString firstName;
        QString contactName;
        QString summary;
        QTime startTime;
        QString duration;        // as displayed
        QDateTime now;           // the call's date and the activity-log time

        // The member the call is with; 0 for none.
        qint64 memberKey = 0;
        bool membersExist = false;
        // An account without members: the member made from the account's own
        // names when the call is logged (never before, so a cancelled call
        // adds nobody). memberKey is 0 then.
        QString newMemberFirstName;
        QString newMemberLastName;

        // Follow-up: index 0 of "Assigned to:" is "NO FOLLOWUP".
        int followUpIndex = 0;
        QString followUpEntry;   // "CODE  |  Name"
        QDate dueDate;
        QString action;
        QString client;
        QString description;
        bool remind = false;
        QTime remindAt;
    };

    struct Written
    {
        qint64 callKey = 0;
        qint64 activityLogKey = 0; // 0: none written
        qint64 taskKey = 0;        // 0: none written
        qint64 newMemberKey = 0;   // 0: none made
    };

    struct MemberEntry
    {
        qint64 key = 0;
        QString name; // first name, a blank, last name
    };

    explicit CallLog(const QString &connectionName);

    // "05:07", "01:02:03": the elapsed time of a call.
    static QString DurationText(qint64 elapsedSeconds);
    // The user's name in an "Assigned to:" entry: the text after the "|"
    // (at most 99 characters), trimmed.
    static QString AssigneeName(const QString &entry);
    // The "Required:" lines of a call that cannot be logged yet, each ending
    // with a line break; empty when it can.
    static QString MissingParts(const Call &call, const QDate &today);
    // The account number as a key; nothing when it is not a whole number.
    static std::optional<qint64> AccountKey(const QString &text);
    // Typed apostrophes become the typographic one, as the task texts store
    // them.
    static QString TaskText(const QString &text);

    // "NO FOLLOWUP", then "CODE  |  Name" of every user, by name.
    QStringList AssigneeEntries() const;
    // The actions of a follow-up task (list topic "Pending").
    QStringList PendingActions() const;
    // The members of an account, in key order.
    QList<MemberEntry> Members(qint64 accountKey) const;
    // The account's own first and last names, trimmed.
    std::pair<QString, QString> AccountNames(qint64 accountKey) const;

    // The history grids' statements, each with the account as :ACCOUNT.
    static QString PriorCallsSql();
    static QString ActivityLogSql();
    static QString TasksSql();

    // Writes the call. Throws zqx::Error for an account number that is not a
    // whole number ("Invalid Account Number") and DatasetError when the
    // database refuses; nothing was written then.
    Written log(const Call &call, const QString &userCode, const QString &userName);

private:
    QString m_connection;
};

} // namespace zqx::accounts
