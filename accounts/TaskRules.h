#pragma once
#include <QDateTime>
#include <QString>
#include <QTime>

namespace zqx {

class Dataset;
class DataModule;
struct TaskChanges;

// The rules of the task table PENDING in its two datasets (the account's
// qPending and the task grid qPendGrid): tidy fields, the change-history
// line, refreshing the task lists after a change, and the grid's Notify
// default. GUI thread only.
class TaskRules
{
public:
    explicit TaskRules(DataModule &dm);

    void install();

    // Raises (after showing why) when the task cannot be prepared for saving.
    void qPendingBeforePost(Dataset &ds);
    // After post and after delete of either task dataset.
    void qPendingAfterPost(Dataset &ds);
    void qPendGridAfterScroll(Dataset &ds);

    // ---- pieces, for tests
    // "Description & Due Date": the changed items in their fixed order.
    static QString ChangedItems(const TaskChanges &flags);
    // One line of a task's History: the date and time in the user's short
    // date and long time format, ": ", the user, " altered (", the items, ")".
    static QString HistoryLine(const QDateTime &when, const QString &userName, const TaskChanges &flags);
    // A typed time of day ("9:5", "09:05", "9:05:07 pm"); invalid when the
    // text is no time.
    static QTime DueTimeFromText(const QString &text);
    // The stored form of a due time: "hh:mm:ss".
    static QString DueTimeText(const QTime &time);

private:
    DataModule &m_dm;
};

} // namespace zqx
