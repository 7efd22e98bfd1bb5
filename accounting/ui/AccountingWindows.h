#pragma once
#include "accounting/AccountingServices.h"

namespace zqx {

// The accounting windows behind the services the shell and the account
// screen call. Commands whose windows are not built here keep the defaults.
class AccountingWindows : public AccountingServices
{
public:
    ServiceResult showRenewals(bool &stopProgram) override;
    ServiceResult showPayPeriodWizard() override;
    ServiceResult showPolicyCommissionWizard() override;
    ServiceResult showARReconciliation() override;
};

} // namespace zqx
