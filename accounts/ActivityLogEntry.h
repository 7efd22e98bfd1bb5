#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the activity-log dialogs decide and write, without a window: the
// member and user lists, the preset activity, the policy lines of the screen
// the dialog was opened from, the check of a complete entry and the writing
// of one ACTIVITYLOG row. Every statement takes its values as parameters.
namespace zqx {
class DataModule;
}

namespace zqx::accounts {

struct ActivityLogMember
{
    qint64 key = 0;
    QString name; // first + " " + last, each trimmed
};

// One diary entry as the dialog writes it.
struct ActivityLogRow
{
    qint64 accountKey = 0;
    qint64 memberKey = 0;   // 0: typed by hand (or a task's completion)
    QString memberName;
    QString logType;        // the activity
    QString notes;          // the entry
    QString producerName;   // the user credited with it
};

class ActivityLogEntry
{
public:
    // The "m/d/yyyy h:mm:ss" the dialogs show as their stamp.
    static QString StampText(const QDateTime &time);

    // Typed apostrophes are kept as back-quotes in the diary.
    static QString BackQuoted(const QString &text);

    // The joined "... is missing" text for the empty parts, in the order
    // member, user, event, entry; empty when nothing is missing. A part
    // holding only blanks counts as empty.
    static QString MissingInfoText(bool memberMissing, bool userMissing, bool eventMissing, bool entryMissing);

    // The header: the entity name, or first + " " + last without one; an
    // ampersand is doubled so that a label shows it.
    static QString HeaderText(const QString &entityName, const QString &firstName, const QString &lastName);

    // The activity a new entry starts with: by the context word ("PENDING",
    // "EMAIL", "Texas Liability Card", "Invoice"), else the user's default
    // ("0" or empty: blank). An opener's event replaces any of these.
    static QString PresetEvent(const QString &context, const QString &userDefault, const QString &openerEvent);

    // "Activity Log Default" of the user's "Run-Time Options";
    // "Phone Conversation" when it was never stored.
    static QString UserDefaultEvent();

    // The lines naming the policy (and for the auto screen, the current
    // vehicle) of the screen the dialog was opened from, read from the data
    // module's policy datasets; none for any other source or while the
    // policy dataset holds no row. The source is compared in lower case.
    static QStringList PolicyLines(const QString &launchSource, DataModule &dm);

    // ---- reading

    // The members of an account in table order.
    static QList<ActivityLogMember> Members(const QString &connectionName, qint64 accountKey);
    // Every producer name, by name.
    static QStringList ProducerNames(const QString &connectionName);
    // The Z_LISTS values of a topic, in table order.
    static QStringList TopicValues(const QString &connectionName, const QString &topic);
    // The header of an account; `preferEntity` false always names the person.
    // Empty when there is no such account.
    static QString AccountHeader(const QString &connectionName, qint64 accountKey, bool preferEntity);

    // ---- writing

    // Inserts the row with the time of writing (whole seconds) and the key
    // from GEN_ACTIVITYLOG_ID, apostrophes of member, activity and entry as
    // back-quotes, stamped for the change log. Refreshes the data module's
    // log datasets when they show that account. Returns the new key; throws
    // what the database raises.
    static qint64 Write(DataModule &dm, const ActivityLogRow &row, const QDateTime &now = QDateTime::currentDateTime());
};

} // namespace zqx::accounts
