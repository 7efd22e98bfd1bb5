#include "policies/PolicyCounts.h"

#include "core/data/Dataset.h"
#include "policies/PolicyLine.h"

namespace zqx {

namespace {

// label is shown exactly as written, including the leading blanks of an indented row. policies
// decides whether the row joins the totals.
struct CountSource
{
    const char *label;
    const char *table;
    bool policies;
};

// The order here is the dialog's row order. There are thirteen entries, and only the cars entry is
// left out of the totals.
constexpr CountSource Sources[] = {
    {"Auto (Policies)", "DetA", true}, {"   Cars (not pols.)", "DetA_Autos", false},
    {"Boat", "DetB", true},            {"Commercial", "DetC", true},
    {"Earthquake", "DetEQ", true},     {"Fire", "DetF", true},
    {"Flood", "DetFLD", true},         {"Health", "DetHLTH", true},
    {"Finance", "DetInvest", true},    {"Life", "DetL", true},
    {"Surplus", "DetS", true},         {"Umbrella", "DetU", true},
    {"Work Comp.", "DetW", true},
};

} // namespace

PolicyCounts ReadPolicyCounts(const QString &connectionName)
{
    PolicyCounts counts;
    for (const CountSource &source : Sources) {
        PolicyCountRow row;
        row.label = QLatin1String(source.label);
        row.table = QLatin1String(source.table);
        row.isPolicies = source.policies;
        Dataset q(connectionName);
        q.setSql(QStringLiteral("SELECT STATUS, COUNT(*) FROM %1 WHERE STATUS IN (:A, :P, :I) GROUP BY STATUS")
                     .arg(quotedIdentifier(row.table.toUpper())));
        q.setParam(QStringLiteral("A"), QStringLiteral("A"));
        q.setParam(QStringLiteral("P"), QStringLiteral("P"));
        q.setParam(QStringLiteral("I"), QStringLiteral("I"));
        q.open();
        // A status with no rows keeps its zero. The status text is trimmed first, so a padded
        // value still matches.
        for (q.first(); !q.eof(); q.next()) {
            const QString status = q.field(0).asString().trimmed();
            const int n = int(q.field(1).asInteger());
            if (status == QLatin1String("A"))
                row.active = n;
            else if (status == QLatin1String("P"))
                row.prospect = n;
            else if (status == QLatin1String("I"))
                row.inactive = n;
        }
        if (row.isPolicies) {
            counts.totalActive += row.active;
            counts.totalProspect += row.prospect;
            counts.totalInactive += row.inactive;
        }
        counts.rows << row;
    }
    Dataset accounts(connectionName);
    accounts.setSql(QStringLiteral("SELECT COUNT(*) FROM HOUSEHOLD WHERE STATUS = :A"));
    accounts.setParam(QStringLiteral("A"), QStringLiteral("A"));
    accounts.open();
    counts.activeAccounts = int(accounts.field(0).asInteger());
    return counts;
}

QString PoliciesPerHousehold(int activeTotal, int activeAccounts)
{
    // When there is no account (zero or negative), the function returns "n/a" instead of dividing.
    // For example, 15 active over 6 accounts formats as "    2.50" and is trimmed to "2.50".
    if (activeAccounts <= 0)
        return QStringLiteral("n/a");
    return QString::asprintf("%8.2f", double(activeTotal) / double(activeAccounts)).trimmed();
}

QString PolicyCountSummary(const PolicyCounts &counts)
{
    // Lines are separated by a bare carriage return, and each label from its value by a tab.
    return QStringLiteral("Active PIF \t") + QString::number(counts.totalActive)
           + QStringLiteral("   * Policies In Force (not cars)\r") + QStringLiteral("Active Accnts \t")
           + QString::number(counts.activeAccounts) + QStringLiteral("\r") + QStringLiteral("Policies / HH \t")
           + PoliciesPerHousehold(counts.totalActive, counts.activeAccounts);
}

} // namespace zqx
