#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// What the task dialog decides and writes, without a window: its lists, the
// check of a complete task and the writing of one PENDING row with its audit
// row. Every statement takes its values as parameters.
namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// One new task as the dialog holds it.
struct PendingTaskValues
{
    qint64 accountKey = 0;
    QString action;
    QString client;
    QString producer;     // assigned to, by name
    QString description;
    QDate dueDate;
    bool reminder = false;
    QTime reminderTime;   // written only with a reminder
    bool notice = false;
    QString notifyRecipient; // producer code; written even without a notice
    QDate notifyDueDate;     // written even without a notice
};

// Why a task cannot be written: the warning's text and title.
struct TaskRefusal
{
    QString text;
    QString title;
};

struct ProducerChoice
{
    QString code;
    QString name;
};

class TaskEntry
{
public:
    static constexpr int ActionLength = 30;
    static constexpr int DescriptionLength = 1000;
    static constexpr int AuditLength = 512; // the event history's description column

    // The first missing part in the order client, action, assignee,
    // description (blanks only count as missing); nothing when complete.
    static std::optional<TaskRefusal> Check(const PendingTaskValues &task);

    // Typed apostrophes are kept as the typographic one (U+2019) in tasks.
    static QString Curly(const QString &text);
    // "<n> Remaining." for a description of that text.
    static QString RemainingText(const QString &description);
    // The stored action: cut to its column's length, then trimmed.
    static QString StoredAction(const QString &action);
    // The audit row's description.
    static QString AuditDescription(const QString &client, const QString &producer, const QString &description);
    // The reminder time a new task starts with: a quarter of an hour from
    // now, to the minute.
    static QTime DefaultReminderTime(const QTime &now);

    // ---- reading
    // First + " " + last, each trimmed, of the account's members in table order.
    static QStringList ClientNames(const QString &connectionName, qint64 accountKey);
    // Every user, by name.
    static QList<ProducerChoice> Producers(const QString &connectionName);
    // "CODE - NAME" in upper case, as the notice box shows a user.
    static QString ProducerChoiceText(const ProducerChoice &choice);

    // ---- writing
    // Inserts the task (key from GEN_PENDING_ID, entered on the server's
    // date, stamped with the server's time), with apostrophes of client,
    // assignee, action and description made typographic, then its
    // "New Pending" audit row (description cut to its column), and refreshes
    // the open task datasets. Returns the new key; throws what the database
    // raises, and after the task was saved throws when its audit row was not.
    static qint64 Write(DataModule &dm, const PendingTaskValues &task);
};

} // namespace zqx::accounts
