#pragma once
#include "policies/PolicyServices.h"

namespace zqx {

class DataModule;

// The policy services that need no window, answered by the policy rules of a
// data module: saving every pending edit, the account's annual premium and
// active policies, and clearing the auto change flags. The screens' services
// derive from it; whoever builds the main program registers one.
class PolicyRuleServices : public PolicyServices
{
public:
    explicit PolicyRuleServices(DataModule &dm);

    void SaveTheChildren() override;
    void ClearAutoChangeFlags() override;
    std::optional<QString> CalcAnnualPremiun() override;
    std::optional<int> TotalActivePolicies() override;

protected:
    DataModule &m_dm;
};

} // namespace zqx
