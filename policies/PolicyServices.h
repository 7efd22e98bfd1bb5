#pragma once
#include "policies/PolicyType.h"
#include "core/app/FeatureNotAvailable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zqx {

// What the policy pick dialog is to show: caption, columns (caption and
// width) and one row of texts per item.
struct PolicyPickRequest
{
    struct Column
    {
        QString caption;
        int width = 0;
    };
    QString caption;
    QList<Column> columns;
    QList<QStringList> items;
};

// The three texts of the lapse alert, read after OK.
struct LapseAlertValues
{
    QString cancellationDate; // edCanDate
    QString dueDate;          // edDueDate
    QString amountDue;        // edAmtDue
};

// What the account, shell and core need of the policy screens. The policies
// subsystem derives from this class and registers its object with
// setPolicyServices(); until then these defaults answer.
//
// The defaults of the commands tell the user the feature is not available
// and return ServiceResult::NotAvailable. The defaults of the questions and
// of the hooks that act on open policy screens answer truthfully that no such
// screen is open and do nothing, silently, since their callers run them in
// the background (on every move to another account, after every list edit).
class PolicyServices
{
public:
    PolicyServices() = default;
    PolicyServices(const PolicyServices &) = delete;
    PolicyServices &operator=(const PolicyServices &) = delete;
    virtual ~PolicyServices();

    // Opens the screen of a policy line on the data module's dataset of that
    // line (or brings it to the front).
    virtual ServiceResult openPolicyScreen(PolicyType line);
    // Whether the screen of that line is open (callers test this before they
    // touch a screen).
    virtual bool isPolicyScreenOpen(PolicyType line) const;
    // ApplyDropDownLists of every open policy screen that has drop-down
    // vocabularies; an exception is the caller's to show.
    virtual void ApplyDropDownLists();
    // SynchronizeTabs of the auto screen, when it is open.
    virtual void SynchronizeTabs();
    // DataModule.SaveTheChildren: posts a pending edit of every policy dataset;
    // failures are ignored.
    virtual void SaveTheChildren();
    // The auto screen's two change flags (a vehicle's coverage, an auto
    // endorsement); the account rules clear them on every change of account.
    virtual void ClearAutoChangeFlags();

    // DataModule.CalcAnnualPremiun: the account's active annual premium as shown in
    // the policy summary's status panel; nullopt when not computed.
    virtual std::optional<QString> CalcAnnualPremiun();
    // DataModule.TotalActivePolicies: the account's active policies of all lines;
    // nullopt when not computed.
    virtual std::optional<int> TotalActivePolicies();

    // The building-information dialog (earthquake, fire and flood screens).
    virtual ServiceResult showBuildingInfo();
    // "Edit Auto Makes & Models"; Done when it was shown (the caller then
    // writes the audit row).
    virtual ServiceResult editAutoMakesAndModels();
    // "Edit Claim Record" on the current row of qClaims.
    virtual ServiceResult editClaimRecord();
    // The policy pick dialog; on Done `checkedRows` holds the positions in
    // request.items of the checked items.
    virtual ServiceResult selectPolicies(const PolicyPickRequest &request, QList<int> &checkedRows);
    // "Lapse Alert"; on Done `values` holds the three texts.
    virtual ServiceResult lapseAlert(LapseAlertValues &values);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
PolicyServices &policyServices();
void setPolicyServices(PolicyServices *services);

// The name of a line as the user knows it ("Auto", "Workers' Compensation").
QString PolicyLineName(PolicyType line);

} // namespace zqx
