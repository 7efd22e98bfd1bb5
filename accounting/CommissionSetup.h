#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The agency's commission setup (POLICYDAT): per carrier, policy type and
// policy name, the new-business and renewal rates in one to five tiers, the
// monthly cutoff days and, for fire, the standard limits.
namespace zqx {

struct CommissionTier
{
    QString ratePercent = QStringLiteral("0"); // as shown and typed: "10" is 10 %
    QString starts = QStringLiteral("0");      // premium where the tier starts (tiers 2 to 5)
};

struct CommissionSetup
{
    qint64 key = 0; // 0: a new row
    QString carrier;
    QString riskClass;
    QString policyName;
    int newTiers = 1;
    int renewalTiers = 1;
    CommissionTier newBusiness[5];
    CommissionTier renewal[5];
    int cutoff[12] = {22, 20, 22, 21, 22, 21, 22, 22, 21, 22, 21, 22};
    QStringList fireLimits; // nine texts, fire only
    bool autoUpdateRenewals = true;
};

// The twelve policy types of the setup, in the order they are offered.
const QStringList &CommissionRiskClasses();

// A new policy's setup: one tier of 10 % in each group, the default cutoffs.
CommissionSetup NewCommissionSetup(const QString &carrier, const QString &riskClass);

// The last cutoff day offered for a month (1..12) of `year`.
int LastCutoffDay(int month, int year);

// The carrier names of the master carrier list, by name then address.
QStringList CommissionCarriers(const QString &connectionName);

// The policy names set up for the carrier whose type begins with the caption.
QStringList ExistingPolicyNames(const QString &connectionName, const QString &carrier, const QString &riskClass);

// The row of that carrier, type and name with its rates as percents and its
// Auto_Update_Renewals as stored; no result when there is none.
std::optional<CommissionSetup> LoadCommissionSetup(const QString &connectionName, const QString &carrier,
                                                   const QString &riskClass, const QString &policyName);

// The Finish checks, renewal first, then new business: the first message, or
// empty. A typed rate must be a plain number of whole percent from 0 to 100
// (the setup keeps rates to the hundredth of one).
QString CommissionSetupProblem(const CommissionSetup &setup);

// The fire page: all nine limits filled ("Missing Information." otherwise).
QString FireLimitsProblem(const QStringList &limits);

// Inserts or rewrites the row; rates are stored as fractions (10 -> 0.10).
// A renamed row takes the policies that carried its old name along (in the
// same transaction), so their commission is still found; returns how many
// policies moved. Raises DatasetError on failure, and nothing is changed.
int SaveCommissionSetup(const QString &connectionName, const CommissionSetup &setup);

// Deletes the rows of that carrier, type and name.
void DeleteCommissionSetup(const QString &connectionName, const QString &carrier, const QString &riskClass,
                           const QString &policyName);

} // namespace zqx
