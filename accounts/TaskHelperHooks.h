#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the task and activity helpers need of windows that the core does not
// own: the task dialog, the activity-log dialog, the calendar, the main
// window's permission message and menu item. The helpers compute everything
// these windows show; the windows only present it. The main window registers
// its object with setTaskHelperHooks(); until then the defaults answer.
namespace zqx {

// The task dialog pre-filled for the follow-up of an activity-log entry. The
// dialog stores the task itself for the account in
// TaskGlobals.ActivityLogAccountKey.
struct FollowupTaskRequest
{
    QString caption;     // "Follow-up task for " + client
    QString description;
    QString action;      // "Follow-up: " + today as m/d/yyyy
    QString producer;
    QString client;
    QStringList clientNames; // the client box's drop-down
    QDate dueDate;           // tomorrow
};

// The activity-log dialog as an opener fills it.
struct ActivityLogRequest
{
    qint64 accountKey = 0; // 0: the dialog's own account
    bool clearMembers = false;
    QString member;        // shown in the member box
    QStringList members;   // replaces the member list when clearMembers
    QStringList events;    // replaces the event list when not empty
    QString event;
    QString notes;
};

// The calendar window's to-do panel, while the calendar exists.
class CalendarToDoPanel
{
public:
    virtual ~CalendarToDoPanel();
    virtual bool isShowing() const = 0;
    // The task grid's column layout (SaveGridSettings).
    virtual void saveTaskGridLayout() = 0;
    // The scheduler's own layout, through its settings storage under the key.
    virtual void saveSchedulerLayout(const QString &settingsKey) = 0;
    virtual int toDoHeight() const = 0;
};

// The X-date reminder dialog's results.
enum class XDateReminderChoice { ShowXDates, Skip, Info };

struct XDateReminderRequest
{
    QString caption;          // "X-DATE REMINDER"
    QString title;
    QString text;             // one line per line of business
    QString footer;
    QString verificationText; // "Stop X-Date reminders."
    QStringList buttons;      // "Show X-Dates", "Skip", "Info"
};

class TaskHelperHooks
{
public:
    TaskHelperHooks() = default;
    TaskHelperHooks(const TaskHelperHooks &) = delete;
    TaskHelperHooks &operator=(const TaskHelperHooks &) = delete;
    virtual ~TaskHelperHooks();

    // Show modally and free again. Defaults: not available.
    virtual ServiceResult openFollowupTask(const FollowupTaskRequest &request);
    virtual ServiceResult openActivityLog(const ActivityLogRequest &request);

    // The calendar's to-do panel; null while there is no calendar window.
    virtual CalendarToDoPanel *calendarToDoPanel();

    // Whether the user hid a query result grid to come back to it.
    virtual bool hasHiddenQueryGrid() const;

    // The one "no right" message of the program.
    virtual void PermissionDenied();

    // The main menu's "Show X-Date Reminders" check mark.
    virtual void setXDateRemindersChecked(bool checked);

    // The X-date reminder dialog; `stopReminders` receives the state of its
    // check box. The default asks through the message service with the three
    // buttons, where no check box can be ticked.
    virtual XDateReminderChoice askXDateReminder(const XDateReminderRequest &request, bool &stopReminders);
};

// The registered hooks, or the defaults. Not owned; nullptr restores the
// defaults.
TaskHelperHooks &taskHelperHooks();
void setTaskHelperHooks(TaskHelperHooks *hooks);

} // namespace zqx
