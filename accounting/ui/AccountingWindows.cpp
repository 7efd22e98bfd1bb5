#include "accounting/ui/AccountingWindows.h"

#include "accounting/ui/PayPeriodDialog.h"
#include "accounting/ui/RenewalsDialog.h"
#include "core/data/DataModule.h"
#include "core/app/TraceLog.h"
#include "core/ui/FormHelpers.h"

#include <QCoreApplication>

namespace zqx {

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
    // "Don't Renew" ends the program at once; the day stays unrecorded, so
    // the dialog comes back at the next start.
    if (stopProgram)
        QCoreApplication::exit(0);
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

} // namespace zqx
