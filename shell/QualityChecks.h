#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// The administrators' quality checks and bulk fixes: four reports of rows
// that need attention, the repairs of the common cases, and the utilities
// over every account (member identity data, mailing list, review dates,
// user-defined fields, completed tasks). Every repair runs in one
// transaction on the given connection: it changes all it should or, after
// an error, nothing; each returns how many rows it changed.
namespace zqx::shell::quality {

// Progress of a long repair: step of steps.
using Progress = std::function<void(int step, int steps)>;

// A report for the query result grid.
struct Report
{
    QString sql;
    QList<QPair<QString, QString>> columns; // field name, caption
    QString title;
    int width = 550;
    QString audit;
};
Report ActiveAccountsWithoutActivePolicies();
Report InactiveAutoPoliciesWithActiveVehicles();
Report AutoAndVehiclePremiumDiffer();
Report ActivePoliciesWithoutPremium();

// The warning of the check from the findings of the policy scan; empty when
// there is nothing to report.
QString QualityCheckMessage(const QString &findings);

// Active policies (and active vehicles) of inactive and prospect accounts
// take their account's status.
int ReconcilePolicyStatusToAccountStatus(const QString &connectionName, const Progress &progress = {});

// Active accounts none of whose policies is active become inactive.
int InactivateAccountsWithoutActivePolicies(const QString &connectionName);

// Active, not hidden auto policies whose active vehicles' premiums total more
// than the policy premium get that total. `remaining` = such policies whose
// vehicle total is below the policy premium (left to the user).
int RaiseAutoPremiumToVehicleTotal(const QString &connectionName, int &remaining);
QString AutoPremiumFixDoneText(int remaining);

// Identity and licence numbers stored in clear are scrambled; an identity
// number with dashes loses them first. Values already scrambled are left.
int ReencryptMemberData(const QString &connectionName, const Progress &progress = {});

// Mailing-list flag: "Y" on every active account; "N" on every inactive one.
int AddAllActiveToMailingList(const QString &connectionName);
int RemoveInactiveFromMailingList(const QString &connectionName);

// The next review date: the latest renewal (or `today` without policies)
// moved by whole years until it is not before today.
QDate NextReviewDate(const QDate &latestRenewal, const QDate &today);
// Every account but the inactive ones gets its next review date.
int ResetAllAccountReviewDates(const QString &connectionName, const QDate &today, const Progress &progress = {});

// Index 0-4 the check boxes bUserDefined0..4 ("N"), 5-9 the texts
// sUserDefined0..4 (empty), on every account. -1 for another index.
int ClearUserDefinedField(const QString &connectionName, int index);

// Completed tasks: everyone's, or only those of the named user.
int DeleteCompletedTasks(const QString &connectionName, const QString &onlyUserName = {});

} // namespace zqx::shell::quality
