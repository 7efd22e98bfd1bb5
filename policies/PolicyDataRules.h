#pragma once
#include "core/app/Money.h"
#include "core/data/DataModule.h"
#include "policies/PolicyLine.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace zqx {

class Dataset;
class PolicyChildRules;
class PolicyDataRules;

// What the policy rules touch of the policy screens and the account screen.
// The screens register an object of a derived class; until then nothing is
// open and nothing is shown.
class PolicyScreenHooks
{
public:
    virtual ~PolicyScreenHooks();
    virtual bool isScreenOpen(PolicyType line) const;
    // The screen's count panel (pnlPolCounts).
    virtual void setCountPanel(PolicyType line, const QString &text);
    // The screen's undelete menu item.
    virtual void setUndeleteEnabled(PolicyType line, bool enabled);
    // The text of the screen's carrier box; none when the screen is not open.
    virtual std::optional<QString> carrierText(PolicyType line) const;
    // TfrmAuto.SynchronizeTabs and TfrmAuto.dePremiumDblClick.
    virtual void synchronizeVehicleTabs();
    virtual void sumVehiclePremiums();
    // The main window's status-bar panel 5 and the error sound.
    virtual void showStatusHint(const QString &text);
    // The account screen's policy-summary premium panel and active-policy label.
    virtual void showAnnualPremium(const QString &text);
    virtual void showTotalActivePolicies(int total);
};

// The change flags a line's screen raises and its after-post rule logs and
// clears; they belong to the line's dataset.
struct PolicyChangeFlags
{
    bool producerChanged = false;
    bool premiumChanged = false;
    bool statusChanged = false;
    bool cancelDateChanged = false;
};

// The auto screen's further flags, read by the vehicle and endorsement rules.
struct AutoChangeFlags
{
    bool coverageChanged = false;
    bool endorsementChanged = false;
    bool vehiclePremiumChanged = false;
    bool vehicleStatusChanged = false;
    bool vehiclePremiumCalc = true; // agency setting "AutoVehPremCalc"
};

// The save rules of one line's policy dataset, made from its descriptor:
// before post (temporary number, status, time, billing, duplicate number),
// after post (carrier warning, history, premium change to a receivable,
// counts), post error (duplicate number), delete (hiding), scroll, refresh.
class PolicyDataset
{
public:
    PolicyDataset(DataModule &dm, const PolicyLine &line, PolicyDataRules &rules);
    void install();

    const PolicyLine &line() const { return m_line; }
    Dataset &dataset() const { return m_line.datasetOf(m_dm); }
    PolicyChangeFlags flags;

    void beforePost(Dataset &ds);
    void afterPost(Dataset &ds);
    void postError(Dataset &ds, const QString &reason);
    void beforeDelete(Dataset &ds);
    void afterScroll(Dataset &ds);
    void afterRefresh(Dataset &ds);

    // The change-text of a premium change as the receivable notes carry it.
    static QString premiumChangeLine(Money oldPremium, Money newPremium);

private:
    struct PendingPremium
    {
        bool valid = false;
        Money oldPremium;
        Money newPremium;
        QStringList otherFields; // one line each, worded for the line
    };

    void normalise(Dataset &ds);
    void capturePremiumChange(Dataset &ds);
    void writeHistory(Dataset &ds);
    void writeReceivable(Dataset &ds);
    void recount(Dataset &ds);
    void reportDuplicate(Dataset &ds, const QString &number);
    bool numberTakenElsewhere(Dataset &ds, const QString &number) const;
    void assignTemporaryNumber(Dataset &ds, const QString &refused);

    DataModule &m_dm;
    const PolicyLine &m_line;
    PolicyDataRules &m_rules;
    PendingPremium m_pending;
    bool m_retrying = false;
};

// The policy subsystem's rules on the data module: one PolicyDataset per
// line, the child rules, hiding, cloning and the account's totals.
class PolicyDataRules : public DataModuleRuleSet
{
public:
    explicit PolicyDataRules(DataModule &dm);
    ~PolicyDataRules() override;

    static void install(DataModule &dm);
    static PolicyDataRules &of(const DataModule &dm);

    DataModule &dm() const { return m_dm; }
    PolicyDataset &line(PolicyType type) const { return *m_lines[size_t(type)]; }
    PolicyChildRules &children() const { return *m_children; }
    AutoChangeFlags autoFlags;

    // Not owned; nullptr restores the silent default.
    void setScreenHooks(PolicyScreenHooks *hooks);
    PolicyScreenHooks &hooks() const;

    // ---- hiding, cloning, counting

    // Hides the current row of a policy dataset: the number gets the hidden
    // prefix, the status its hidden code, the row is posted (the line's rules
    // run) and the dataset read again. Auto policies hide their live
    // vehicles with them. All in one transaction.
    void HidePolicy(Dataset &ds);
    // A copy of a policy row under a new number with status A and a new key;
    // -1 when no row has the new number afterwards. Database errors (the
    // number taken) are raised and nothing is copied.
    qint64 ClonePolicy(const QString &table, qint64 sourceKey, const QString &newNumber);
    // Copies every row of a child table of the source policy to the target.
    // Fee copies start unposted. Errors are raised.
    void CloneChildRecords(const QString &childTable, qint64 sourceKey, qint64 targetKey);
    // ClonePolicy and CloneChildRecords of every child table of the line, in
    // one transaction: a failure leaves nothing copied and is raised.
    qint64 ClonePolicyWithChildren(const QString &table, qint64 sourceKey, const QString &newNumber);

    // The current account's annual premium of active policies (and on auto
    // their active vehicles), exact to the cent; none without an account.
    std::optional<Money> AnnualPremium() const;
    // CalcAnnualPremiun: that amount as the status panel shows it ("%8.2m"),
    // shown through the hooks; none without an account.
    std::optional<QString> CalcAnnualPremiun();
    // TotalActivePolicies: the sum of the account row's active counters,
    // shown through the hooks; none when they cannot be read.
    std::optional<int> TotalActivePolicies();
    // The count panel of a line's screen: "n of m Policies".
    void UpdatePolicyStatusBarPolicyCounts(PolicyType line);

private:
    DataModule &m_dm;
    std::array<std::unique_ptr<PolicyDataset>, PolicyTypeCount> m_lines;
    std::unique_ptr<PolicyChildRules> m_children;
    PolicyScreenHooks *m_hooks = nullptr;
};

// "%8.2m" of the classic formatter in the agency's currency: "$1,234.50",
// negative "-$1,234.50", padded on the left with blanks to eight characters.
QString FormatMoney8(Money amount);

// The account label the history events begin with: EntityName + " (" +
// LastName + ")" for a business, else LastName + ", " + FirstName.
void ProcessPolicyHistoryEvent(const DataModule &dm, const QString &eventGroup, const QString &description);

} // namespace zqx
