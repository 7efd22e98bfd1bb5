#pragma once
#include <QList>
#include <QString>

// The agency's policy counts by line and status, as the "Policy Counts."
// dialog shows them: one row per policy table (and the cars of the auto
// policies), the totals of the policies and the policies in force per active
// household.
namespace zqx {

struct PolicyCountRow
{
    QString label;   // "Auto (Policies)", "   Cars (not pols.)", ...
    QString table;   // "DetA", ...
    int active = 0;
    int prospect = 0;
    int inactive = 0;
    bool isPolicies = true; // false for the cars, which the totals leave out
};

struct PolicyCounts
{
    QList<PolicyCountRow> rows; // the thirteen rows in the dialog's order
    int totalActive = 0;
    int totalProspect = 0;
    int totalInactive = 0;
    int activeAccounts = 0;
};

// Reads the counts (statuses A, P and I only) and the active accounts.
PolicyCounts ReadPolicyCounts(const QString &connectionName);

// "Policies / HH": the active total per active account, "%8.2f" trimmed;
// "n/a" when there is no active account.
QString PoliciesPerHousehold(int activeTotal, int activeAccounts);

// The summary under the grid: "Active PIF \t15   * Policies In Force (not
// cars)\rActive Accnts \t6\rPolicies / HH \t2.50".
QString PolicyCountSummary(const PolicyCounts &counts);

} // namespace zqx
