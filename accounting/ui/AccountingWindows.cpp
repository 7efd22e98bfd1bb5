/*
 * Opens each accounting window modally on the data module's main connection, with today's date,
 * centered over the main form. Every entry point returns NotAvailable when DM is null and
 * otherwise Done. The renewals dialog is the exception: it returns Cancelled when the user asks to
 * stop, and it ends the application's event loop.
 */
#include "accounting/ui/AccountingWindows.h"

#include "accounting/ui/CommissionWizardDialog.h"
#include "accounting/ui/PayPeriodDialog.h"
#include "accounting/ui/ReceivablesReconciliationWindow.h"
#include "core/app/SessionState.h"
#include "accounting/ui/RenewalsDialog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/TraceLog.h"
#include "core/ui/FormHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>

namespace zqx {

// stopProgram is cleared first, so callers read false even when DM is missing.
ServiceResult AccountingWindows::showRenewals(bool &stopProgram)
{
    stopProgram = false;
    if (!DM)
        return ServiceResult::NotAvailable;
    RenewalsDialog dialog(DM->IBCConnection1, QDate::currentDate());
    CenterFormOnMainForm(&dialog);
    WriteLog(QStringLiteral("Renewal Dialog:  OnShow "));
    dialog.exec();
    stopProgram = dialog.stopRequested();
    // The account's policy summary shows the renewed dates.
    if (!stopProgram && DM->qPolSum && DM->qPolSum->isActive()) {
        try {
            DM->qPolSum->refresh();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Policy summary not refreshed: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    // "Don't Renew" ends the program at once; the day stays unrecorded, so
    // the dialog comes back at the next start.
    if (stopProgram)
        QCoreApplication::exit(0);
    // Cancelled tells the caller the program is stopping, since the exit request takes effect only
    // once control returns to the event loop.
    return stopProgram ? ServiceResult::Cancelled : ServiceResult::Done;
}

ServiceResult AccountingWindows::showPayPeriodWizard()
{
    if (!DM)
        return ServiceResult::NotAvailable;
    PayPeriodDialog dialog(DM->IBCConnection1, QDate::currentDate());
    CenterFormOnMainForm(&dialog);
    dialog.exec();
    return ServiceResult::Done;
}

ServiceResult AccountingWindows::showPolicyCommissionWizard()
{
    if (!DM)
        return ServiceResult::NotAvailable;
    CommissionWizardDialog dialog(DM->IBCConnection1, QDate::currentDate());
    // The master carrier list is the main window's command; the wizard has
    // closed by the time it runs.
    dialog.openCarrierList = [] {
        // Searches every top-level window for the action by object name and triggers the first one
        // found. If no window has it, the call does nothing.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (QAction *item = top->findChild<QAction *>(QStringLiteral("mnuEditCarrierList1"))) {
                item->trigger();
                return;
            }
    };
    CenterFormOnMainForm(&dialog);
    dialog.exec();
    return ServiceResult::Done;
}

ServiceResult AccountingWindows::showARReconciliation()
{
    if (!DM)
        return ServiceResult::NotAvailable;
    Dataset query(DM->IBCConnection1);
    // The status mode is read from the database through this query and passed to the window
    // together with the saved Settings.ARReconciliationMode.
    const int statusMode = ReadARReconciliationMode(query);
    ReceivablesReconciliationWindow window(DM->IBCConnection1, QDate::currentDate(), Settings.ARReconciliationMode,
                                           statusMode);
    CenterFormOnMainForm(&window);
    window.exec();
    return ServiceResult::Done;
}

} // namespace zqx
