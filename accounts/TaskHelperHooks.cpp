/*
 * Supplies the default answers for the task helpers' window hooks, and switches between them and a
 * registered object. The defaults answer until the main window registers its own hooks. Until
 * then, both dialogs report that they are not available, there is no calendar panel or hidden
 * grid, and the X-date question goes through the message service.
 */
#include "TaskHelperHooks.h"

#include "core/app/MessageService.h"

namespace zqx {

namespace {
// Not owned: the registered object must outlive every call made through taskHelperHooks().
TaskHelperHooks *g_hooks = nullptr;
} // namespace

CalendarToDoPanel::~CalendarToDoPanel() = default;
TaskHelperHooks::~TaskHelperHooks() = default;

ServiceResult TaskHelperHooks::openFollowupTask(const FollowupTaskRequest &)
{
    return ShowNotAvailable(QStringLiteral("The task dialog"));
}

ServiceResult TaskHelperHooks::openActivityLog(const ActivityLogRequest &)
{
    return ShowNotAvailable(QStringLiteral("The activity log"));
}

CalendarToDoPanel *TaskHelperHooks::calendarToDoPanel()
{
    return nullptr;
}

bool TaskHelperHooks::hasHiddenQueryGrid() const
{
    return false;
}

void TaskHelperHooks::PermissionDenied()
{
    ZQXTaskDlg(QStringLiteral("This permission is granted by management personnel in your office.\r\rPlease request "
                              "permission from your supervisor if you need this ZQX feature."),
               mtInformation, tcbOk, QString(), QStringLiteral("Permission Denied"));
}

void TaskHelperHooks::setXDateRemindersChecked(bool) {}

XDateReminderChoice TaskHelperHooks::askXDateReminder(const XDateReminderRequest &request, bool &stopReminders)
{
    // Cleared first: this default offers no check box, so it never asks to stop reminders.
    stopReminders = false;
    // Without a service every answer would read as "Info", and the reminder
    // would ask again for ever.
    if (!messageService())
        return XDateReminderChoice::Skip;
    QString text = request.title + QStringLiteral("\r\r") + request.text;
    if (!request.footer.isEmpty())
        text += QStringLiteral("\r\r") + request.footer;
    // The captions go to Yes, No and Cancel, in the dialog's button order.
    const int answer =
        MyMessageDialog(text, mtInformation, tcbYes | tcbNo | tcbCancel, request.caption, request.buttons);
    // Yes carries the first caption, Show X-Dates, and Cancel the third, Info; No or any other
    // result, such as a closed dialog, reads as Skip.
    if (answer == mrYes)
        return XDateReminderChoice::ShowXDates;
    if (answer == mrCancel)
        return XDateReminderChoice::Info;
    return XDateReminderChoice::Skip;
}

TaskHelperHooks &taskHelperHooks()
{
    // Built on first use and kept for the rest of the run.
    static TaskHelperHooks defaults;
    return g_hooks ? *g_hooks : defaults;
}

void setTaskHelperHooks(TaskHelperHooks *hooks)
{
    g_hooks = hooks;
}

} // namespace zqx
