#pragma once
#include "accounts/TaskHelperHooks.h"

#include <functional>

class QWidget;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

class ActivityLogDialog;

// The task and activity helpers' way to the activity-log dialog: DoLog and
// LogPendingCompletion describe the entry, these hooks show it. Everything
// else keeps the helpers' defaults (the task dialog is not built yet).
class ActivityLogHooks : public TaskHelperHooks
{
public:
    // `zoom` gives the main window's zoom factor in percent (100 when unset).
    explicit ActivityLogHooks(DataModule &dm, std::function<int()> zoom = {});

    ServiceResult openActivityLog(const ActivityLogRequest &request) override;

    // Puts an opener's request into a created dialog.
    static void applyRequest(ActivityLogDialog &dialog, const ActivityLogRequest &request);

private:
    DataModule &m_dm;
    std::function<int()> m_zoom;
};

// The main window's "New Activity Log Entry" (F9, also "Log an Activity"):
// refuses while the account has no member, else shows the dialog for the
// current account, opened from `activeScreen` (the active screen's name,
// empty for none), scaled by the zoom factor in percent.
void NewActivityLogEntry(DataModule &dm, const QString &activeScreen, int zoom);

} // namespace zqx::accounts
