#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the task list does without a window: its horizon and owner choices
// and their stored settings, the statement of the task grid's dataset
// qPendGrid, ticking a task done (the completion flow), who may change a
// task's follow-up request, and a task's change history. Every statement
// takes its values as parameters.
namespace zqx {
class DataModule;
}

namespace zqx::accounts {

class TaskList
{
public:
    enum Owner { MyTasksOnly = 0, EntireOffice = 1 };

    // The twelve horizon choices, "Due Today" ... "Due anytime".
    static QStringList HorizonTexts();
    static QStringList OwnerTexts(); // "My Tasks only", "Entire Office"

    // "FutureTasks" when stored as a whole number, else 3.
    static int StoredHorizon();
    // "TasksFor" when it is 0 or 1, else 0.
    static int StoredOwner();
    // Stores both choices; a setting that cannot be written only beeps.
    static void SaveChoices(int horizon, int owner);

    // The grid's statement: every task due on or before :HORIZON, for
    // MyTasksOnly only those whose PNAME is :OWNER.
    static QString TaskSql(int owner);

    // Rebuilds qPendGrid for the choices: TaskHorizonDate becomes the
    // horizon's date, "TasksFor" is stored, and the dataset reopens with the
    // current user's name for MyTasksOnly. Done and open tasks are both
    // listed.
    static void ReviseTask_SQL(DataModule &dm, int horizon, int owner, const QDate &today = QDate::currentDate());

    // "Done" of qPendGrid's current row set to `done` and posted; ticking it
    // runs the completion flow for the row: the activity log for the
    // completed task and, when the task asks for it, the completion notice
    // (whose errors are ignored). Unticking starts nothing.
    static void SetDone(DataModule &dm, bool done);

    // Why the current user may not change a task's follow-up request: only
    // its notice recipient may. Nothing when he may.
    static std::optional<QString> FollowupChangeRefusal(const QString &userCode, const QString &notifyRecipient);
    // "Follow-up set" of qPendGrid's current row: set and posted when the
    // current user may change it; otherwise the warning is shown and NOTIFY
    // keeps the value the row had when it became current. Returns whether it
    // was changed.
    static bool SetFollowup(DataModule &dm, bool on);

    // The lines of a task's History, or the single line saying there are none.
    static QStringList HistoryLines(const QString &history);

    // Positions the account list on the task's account; false when there is
    // no such account (the information is shown).
    static bool GoToAccount(DataModule &dm, qint64 accountKey);

    // Printing the listed tasks belongs to the report layer; until it
    // registers here the default says it is not available.
    using Printer = std::function<void(DataModule &dm, int horizon, int owner)>;
    static void setPrinter(Printer printer);
    static void Print(DataModule &dm, int horizon, int owner);
};

} // namespace zqx::accounts
