#pragma once
#include "accounts/ui/ActivityLogHooks.h"

#include <QPointer>

class QWidget;

namespace zqx::accounts {

class TaskEntryDialog;

// The helpers' way to the task dialog besides the activity-log dialog: the
// follow-up of an activity-log entry opens it modally, pre-filled.
class TaskHooks : public ActivityLogHooks
{
public:
    explicit TaskHooks(DataModule &dm, std::function<int()> zoom = {});

    ServiceResult openFollowupTask(const FollowupTaskRequest &request) override;

    // Puts a follow-up request into a created dialog.
    static void applyRequest(TaskEntryDialog &dialog, const FollowupTaskRequest &request);

private:
    DataModule &m_dm;
    std::function<int()> m_zoom;
};

// The main window's "Tasks To Do": the task dialog for the current account,
// opened without blocking from `activeScreen` (the active screen's name,
// empty for none). While one is open it is brought forward instead of a
// second one being made. Returns the open dialog.
TaskEntryDialog *NewPendingTask(DataModule &dm, const QString &activeScreen, QWidget *parent);

} // namespace zqx::accounts
