/*
 * Supplies the fallback answers of the policy-screen services and the single place where a
 * replacement is registered. Commands show the not-available message and return its result,
 * questions answer that no screen is open or give nullopt, and hooks do nothing. policyServices()
 * hands out the registered object when there is one, otherwise a default object built on first
 * use. setPolicyServices only stores the pointer, so a registered object must stay alive until
 * nullptr is set again.
 */
#include "policies/PolicyServices.h"

#include "policies/PolicyLine.h"

namespace zqx {

namespace {
// The registered services, never owned here; null means the defaults answer.
PolicyServices *g_registered = nullptr;
} // namespace

PolicyServices::~PolicyServices() = default;

ServiceResult PolicyServices::openPolicyScreen(PolicyType line)
{
    // The line is named through PolicyLineName, so an out-of-range value still yields a readable
    // message.
    return ShowNotAvailable(QStringLiteral("The %1 policy screen").arg(PolicyLineName(line)));
}

bool PolicyServices::isPolicyScreenOpen(PolicyType) const
{
    return false;
}

void PolicyServices::ApplyDropDownLists() {}

void PolicyServices::SynchronizeTabs() {}

void PolicyServices::SaveTheChildren() {}

void PolicyServices::ClearAutoChangeFlags() {}

std::optional<QString> PolicyServices::CalcAnnualPremiun()
{
    return std::nullopt;
}

std::optional<int> PolicyServices::TotalActivePolicies()
{
    return std::nullopt;
}

ServiceResult PolicyServices::showBuildingInfo()
{
    return ShowNotAvailable(QStringLiteral("The building information dialog"));
}

ServiceResult PolicyServices::editAutoMakesAndModels()
{
    return ShowNotAvailable(QStringLiteral("Editing auto makes and models"));
}

ServiceResult PolicyServices::editClaimRecord()
{
    return ShowNotAvailable(QStringLiteral("The claim editor"));
}

ServiceResult PolicyServices::selectPolicies(const PolicyPickRequest &, QList<int> &checkedRows)
{
    // Emptied first, so a caller that reads the list anyway finds no rows left over from before.
    checkedRows.clear();
    return ShowNotAvailable(QStringLiteral("Picking policies"));
}

ServiceResult PolicyServices::lapseAlert(LapseAlertValues &values)
{
    // Reset to three empty texts, so nothing from an earlier alert survives.
    values = {};
    return ShowNotAvailable(QStringLiteral("The lapse alert"));
}

PolicyServices &policyServices()
{
    // Built on the first call and kept for the life of the program; it answers whenever nothing is
    // registered.
    static PolicyServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setPolicyServices(PolicyServices *services)
{
    g_registered = services;
}

QString PolicyLineName(PolicyType line)
{
    // Guards the index into the policy line table; for example -1 or 12 give the generic word
    // "Policy".
    if (int(line) < 0 || int(line) >= PolicyTypeCount)
        return QStringLiteral("Policy");
    return QLatin1String(policyLine(line).caption);
}

} // namespace zqx
