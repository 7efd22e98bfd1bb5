/*
 * Answers the window-free policy services by forwarding each call to the PolicyDataRules installed
 * on the data module. Each call goes through PolicyDataRules::of, which throws when the rules are
 * not installed.
 */
#include "policies/PolicyRuleServices.h"

#include "policies/PolicyChildRules.h"
#include "policies/PolicyDataRules.h"

namespace zqx {

PolicyRuleServices::PolicyRuleServices(DataModule &dm)
    : m_dm(dm)
{
}

void PolicyRuleServices::SaveTheChildren()
{
    PolicyDataRules::of(m_dm).children().SaveTheChildren();
}

void PolicyRuleServices::ClearAutoChangeFlags()
{
    AutoChangeFlags &flags = PolicyDataRules::of(m_dm).autoFlags;
    flags.coverageChanged = false;
    flags.endorsementChanged = false;
}

std::optional<QString> PolicyRuleServices::CalcAnnualPremiun()
{
    return PolicyDataRules::of(m_dm).CalcAnnualPremiun();
}

std::optional<int> PolicyRuleServices::TotalActivePolicies()
{
    return PolicyDataRules::of(m_dm).TotalActivePolicies();
}

} // namespace zqx
