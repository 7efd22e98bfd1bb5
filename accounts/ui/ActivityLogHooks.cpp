/*
 * Connects the task helpers' activity-log requests and the main window's new-entry command to
 * ActivityLogDialog. openActivityLog builds a dialog, sets the header for a pending task's
 * account, copies the request in with applyRequest and shows it modally, scaled by the zoom
 * factor. NewActivityLogEntry refuses when there are no members, then clears the context first so
 * that the dialog's constructor loads the current account itself.
 */
#include "ActivityLogHooks.h"

#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/ActivityLogDialog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/ui/FormHelpers.h"
#include "shell/ui/Zoom.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>

namespace zqx::accounts {

namespace {

int showScaled(ActivityLogDialog &dialog, int zoom)
{
    // A zoom of 0 or 100 means no scaling. Centering comes after scaling, so the position uses the
    // final size.
    if (zoom != 100 && zoom != 0)
        shell::ScaleFromDesign(&dialog, zoom);
    CenterFormOnMainForm(&dialog);
    return dialog.exec();
}

} // namespace

ActivityLogHooks::ActivityLogHooks(DataModule &dm, std::function<int()> zoom)
    : m_dm(dm)
    , m_zoom(std::move(zoom))
{
}

void ActivityLogHooks::applyRequest(ActivityLogDialog &dialog, const ActivityLogRequest &request)
{
    // Only the fields the request fills override the dialog's own values. A member list given with
    // clearMembers gets key 0 for every name.
    if (request.accountKey != 0)
        dialog.KeyValue = request.accountKey;
    if (request.clearMembers)
        dialog.setMembers(request.members, {});
    if (!request.events.isEmpty())
        dialog.setEvents(request.events);
    if (!request.member.isEmpty())
        dialog.cboMembers->setEditText(request.member);
    if (!request.notes.isEmpty())
        dialog.mmoNotes->setPlainText(request.notes);
    // The event is parked in the session because FormShow presets the activity from it at first
    // show and then clears it.
    if (!request.event.isEmpty())
        Session.ActivityLogEvent = request.event;
}

ServiceResult ActivityLogHooks::openActivityLog(const ActivityLogRequest &request)
{
    ActivityLogDialog dialog(m_dm, mainWindow());
    // A task's completion names its own account, whose header the dialog
    // shows (the pending context leaves it to the opener).
    if (request.accountKey != 0 && TaskGlobals.ActivityLogContext == u"PENDING")
        dialog.lblAccountName->setText(ActivityLogEntry::AccountHeader(m_dm.IBCConnection1, request.accountKey, true));
    applyRequest(dialog, request);
    dialog.LaunchSource = QStringLiteral("MainForm");
    // With no zoom callback, 100 is used, so the dialog is not scaled.
    const int result = showScaled(dialog, m_zoom ? m_zoom() : 100);
    QCoreApplication::processEvents();
    return result == QDialog::Accepted ? ServiceResult::Done : ServiceResult::Cancelled;
}

void NewActivityLogEntry(DataModule &dm, const QString &activeScreen, int zoom)
{
    // The account key is recorded before the member check, so it is set even when the entry is
    // refused.
    TaskGlobals.ActivityLogAccountKey = Session.CurrentAccountKey;
    if (!dm.qMembers->isActive() || dm.qMembers->isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Activity Logs require a member. None have been entered. Please check the Members "
                                  "Tab at the bottom of the Account Screen."),
                   mtWarning, tcbOk, QString(), QStringLiteral("MEMBER REQUIRED"));
        return;
    }
    // Cleared before construction so the constructor does not treat this entry as a pending
    // completion.
    TaskGlobals.ActivityLogContext.clear();
    ActivityLogDialog dialog(dm, mainWindow());
    dialog.LaunchSource = activeScreen.isEmpty() ? QStringLiteral("MainForm") : activeScreen;
    showScaled(dialog, zoom);
}

} // namespace zqx::accounts
