/*
 * Supplies the default AccountingServices answers and the single process-wide registration slot.
 * Commands report the feature through ShowNotAvailable, while the window questions and hooks
 * answer that nothing is open and do nothing. accountingServices() hands out the registered object
 * when there is one, else a default built on first use.
 */
#include "accounting/AccountingServices.h"

namespace zqx {

namespace {
// Not owned; nullptr means the defaults answer.
AccountingServices *g_registered = nullptr;
} // namespace

AccountingServices::~AccountingServices() = default;

ServiceResult AccountingServices::openReceiptManager()
{
    return ShowNotAvailable(QStringLiteral("The receipts screen"));
}

bool AccountingServices::isReceiptManagerOpen() const
{
    return false;
}

bool AccountingServices::closeReceiptManager()
{
    // True because no screen can be open here, so an account change may go ahead.
    return true;
}

ServiceResult AccountingServices::openCommissionReconciliation()
{
    return ShowNotAvailable(QStringLiteral("Commission reconciliation"));
}

void AccountingServices::closeCommissionReconciliation() {}

ServiceResult AccountingServices::showPayPeriodWizard()
{
    return ShowNotAvailable(QStringLiteral("The pay period utility"));
}

ServiceResult AccountingServices::showPolicyCommissionWizard()
{
    return ShowNotAvailable(QStringLiteral("The commission wizard"));
}

ServiceResult AccountingServices::showARReconciliation()
{
    return ShowNotAvailable(QStringLiteral("Accounts receivable reconciliation"));
}

ServiceResult AccountingServices::showRenewals(bool &stopProgram)
{
    // Cleared first so a caller never stops the program on the default.
    stopProgram = false;
    return ShowNotAvailable(QStringLiteral("Automatic data maintenance"));
}

void AccountingServices::EnablePremFinGrid(Dataset &) {}

bool hasAccountingServices()
{
    return g_registered != nullptr;
}

AccountingServices &accountingServices()
{
    // A function-local static, so the default lives for the rest of the run and callers may keep
    // the reference.
    static AccountingServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setAccountingServices(AccountingServices *services)
{
    g_registered = services;
}

} // namespace zqx
