/*
 * Opens the task entry dialog in two ways. TaskHooks shows it modally, pre-filled from a follow-up
 * request and scaled to the zoom. NewPendingTask shows at most one non-blocking dialog at a time
 * and tracks it through a shared guarded pointer, which clears itself once the close-deleted
 * dialog is destroyed.
 */
#include "TaskHooks.h"

#include "accounts/ui/TaskEntryDialog.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/ui/FormHelpers.h"
#include "shell/ui/Zoom.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPlainTextEdit>

namespace zqx::accounts {

namespace {

// A function-local static, so every call to NewPendingTask sees the same pointer; being a
// QPointer, it reads null again after the WA_DeleteOnClose dialog is deleted.
QPointer<TaskEntryDialog> &openTaskDialog()
{
    static QPointer<TaskEntryDialog> dialog;
    return dialog;
}

} // namespace

TaskHooks::TaskHooks(DataModule &dm, std::function<int()> zoom)
    : ActivityLogHooks(dm, zoom)
    , m_dm(dm)
    , m_zoom(std::move(zoom))
{
}

void TaskHooks::applyRequest(TaskEntryDialog &dialog, const FollowupTaskRequest &request)
{
    dialog.setWindowTitle(request.caption);
    dialog.mmoDescription->setPlainText(request.description);
    dialog.cboAction->setEditText(request.action);
    dialog.cboProducer->setEditText(request.producer);
    dialog.setClients(request.clientNames, request.client);
    // An invalid request date leaves the dialog's own due date as it was built.
    if (request.dueDate.isValid())
        dialog.cboDueDate->setDate(request.dueDate);
}

ServiceResult TaskHooks::openFollowupTask(const FollowupTaskRequest &request)
{
    TaskEntryDialog dialog(m_dm, mainWindow());
    applyRequest(dialog, request);
    // No zoom callback counts as 100, and a callback returning 0 also skips scaling, so only a
    // real non-100 percentage rescales the dialog.
    const int zoom = m_zoom ? m_zoom() : 100;
    if (zoom != 100 && zoom != 0)
        shell::ScaleFromDesign(&dialog, zoom);
    const int result = dialog.exec();
    QCoreApplication::processEvents();
    return result == QDialog::Accepted ? ServiceResult::Done : ServiceResult::Cancelled;
}

TaskEntryDialog *NewPendingTask(DataModule &dm, const QString &activeScreen, QWidget *parent)
{
    QPointer<TaskEntryDialog> &open = openTaskDialog();
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // The session's current account is put into the task globals before the dialog is constructed.
    TaskGlobals.ActivityLogAccountKey = Session.CurrentAccountKey;
    auto *dialog = new TaskEntryDialog(dm, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->LaunchSource = activeScreen;
    open = dialog;
    dialog->show();
    return dialog;
}

} // namespace zqx::accounts
