#pragma once
#include "core/app/FeatureNotAvailable.h"

namespace zqx {

class Dataset;

// What the account, shell and core need of accounting and renewals. The
// accounting subsystem derives from this class and registers its object with
// setAccountingServices(); until then these defaults answer.
//
// The defaults of the commands tell the user the feature is not available
// and return ServiceResult::NotAvailable; the questions and hooks about its
// windows answer truthfully that none is open and do nothing, silently.
class AccountingServices
{
public:
    AccountingServices() = default;
    AccountingServices(const AccountingServices &) = delete;
    AccountingServices &operator=(const AccountingServices &) = delete;
    virtual ~AccountingServices();

    // The receipts screen (frmReceiptManager).
    virtual ServiceResult openReceiptManager();
    virtual bool isReceiptManagerOpen() const;
    // Closes the receipts screen before the account changes, after the user
    // confirms; its own close handling decides what is lost. False when it
    // stays open (the account must not change); true when it closed or none
    // was open.
    virtual bool closeReceiptManager();

    // The commission reconciliation screen, and its close at program exit.
    virtual ServiceResult openCommissionReconciliation();
    virtual void closeCommissionReconciliation();

    // "Pay Period Utility", "Commission Wizard" and the receivables
    // reconciliation, each modal and taking nothing from the caller.
    virtual ServiceResult showPayPeriodWizard();
    virtual ServiceResult showPolicyCommissionWizard();
    virtual ServiceResult showARReconciliation();

    // "Automatic Data Maintenance". `stopProgram` is set when the user chose
    // to stop the program there (this run's session row is already removed).
    virtual ServiceResult showRenewals(bool &stopProgram);

    // DataModule.EnablePremFinGrid, after a premium-finance account was posted.
    virtual void EnablePremFinGrid(Dataset &dataset);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
AccountingServices &accountingServices();
void setAccountingServices(AccountingServices *services);
// Whether the accounting subsystem registered its services: what runs on
// its own (the daily maintenance at start) stays quiet until then.
bool hasAccountingServices();

} // namespace zqx
