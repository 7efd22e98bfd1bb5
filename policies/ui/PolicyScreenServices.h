#pragma once
#include "policies/PolicyDataRules.h"
#include "policies/PolicyRuleServices.h"

#include <QPointer>

namespace zqx {

class DataModule;
class MainWindow;
class PolicyScreen;
namespace shell {
class ScreenOpener;
}

// The policy services with windows: the policy screens opened through the
// main window's screen opener, the small policy dialogs, and what the policy
// rules write into open screens (count panel, undelete entry, carrier text).
class PolicyScreenServices : public PolicyRuleServices, public PolicyScreenHooks
{
public:
    PolicyScreenServices(DataModule &dm, shell::ScreenOpener *opener);
    ~PolicyScreenServices() override;

    void setOpener(shell::ScreenOpener *opener);
    // The open screen of a line, or null.
    PolicyScreen *openScreen(PolicyType line) const;

    // PolicyServices
    ServiceResult openPolicyScreen(PolicyType line) override;
    bool isPolicyScreenOpen(PolicyType line) const override;
    void ApplyDropDownLists() override;
    ServiceResult editClaimRecord() override;
    ServiceResult selectPolicies(const PolicyPickRequest &request, QList<int> &checkedRows) override;
    ServiceResult lapseAlert(LapseAlertValues &values) override;
    // "Edit Auto Makes & Models"; the dialog writes its own audit row.
    ServiceResult editAutoMakesAndModels() override;

    // PolicyScreenHooks
    bool isScreenOpen(PolicyType line) const override;
    void setCountPanel(PolicyType line, const QString &text) override;
    void setUndeleteEnabled(PolicyType line, bool enabled) override;
    std::optional<QString> carrierText(PolicyType line) const override;
    void synchronizeVehicleTabs() override;
    void sumVehiclePremiums() override;

private:
    QPointer<shell::ScreenOpener> m_opener;
};

// The screen id of a line's screen.
int PolicyScreenId(PolicyType line);

// Registers the policy screens of the lines that have theirs (surplus, life,
// health, financial, umbrella, auto) with the screen opener, and the "Policy
// Counts" command in the main window's reports menu.
void WirePolicyScreens(DataModule &dm, MainWindow *mainForm);

// "Policy Counts": needs the query right; fills and shows the counts.
void ShowPolicyCounts(DataModule &dm, QWidget *parent);

} // namespace zqx
