#pragma once
#include "core/app/Money.h"
#include "policies/PolicyServices.h"

#include <QList>
#include <QString>

#include <optional>

// The premium-finance tab's rules: the annual premium computed from the
// financed policies, and the financed policies added from the account's
// policy summary. Questions and messages go through the message service.
namespace zqx {
class Dataset;
class DataModule;
} // namespace zqx

namespace zqx::accounts {

// One financed policy as the total reads it; an empty column is nullopt.
struct FinancedPolicy
{
    std::optional<Money> premium;
    std::optional<int> periodMonths;
};

// The annual premium of the financed policies, walked in order: a policy of
// 12 months counts its premium unchanged, any other period premium / period
// x 12. The sum is exact and rounded once, to the cent, half away from zero.
// The first policy without a premium (empty or 0) stops the total with
// "Missing premium. Can't total."; one without a period (empty, 0 or less)
// with "Missing Policy Period. Can't total.".
struct AnnualPremium
{
    std::optional<Money> total; // nothing when stopped
    QString missing;            // the missing-information message when stopped
};
AnnualPremium AnnualPremiumOf(const QList<FinancedPolicy> &policies);

enum class ComputePremiumOutcome {
    Written,   // TOTPREMIUM holds the total and the row is posted
    Declined,  // the user kept the annual premium already there
    Missing,   // a policy lacked premium or period (told); nothing written
    NoAccount, // there is no premium-finance account
};

// cmdComputePremiumClick on the data module's qPremFin / qPremFinPols:
// pending edits of both are posted; an annual premium already there is
// replaced only after "Replace existing annual premium?" is answered Yes;
// then the financed policies are totalled (AnnualPremiumOf), the total
// written to TOTPREMIUM and the premium-finance row posted. A stop tells the
// missing information and leaves TOTPREMIUM as it was.
ComputePremiumOutcome ComputeAnnualPremium(DataModule &dm);

// The type a policy of the policy summary is financed as: the first four
// characters of its kind when the kind holds "FIRE" or "LIFE" (any case), the
// kind from its seventh character on when it holds "SURP", else its line.
QString FinancedPolicyType(const QString &polKind, const QString &lob);

// What the policy pick dialog shows and what a checked item adds.
struct FinancedPolicyChoice
{
    QString carrier;
    QString polNum;
    QString type;
    QString premiumText; // two decimals; empty for no premium
    QString periodText;  // empty for no period
};
// The account's active policies (Stat "A") of the policy summary, in its
// order, and the dialog's request (caption, columns, one row per policy).
// The summary is walked with its controls disabled and left on its first row.
PolicyPickRequest FinancedPolicyPickRequest(Dataset &polSum, QList<FinancedPolicyChoice> &choices);

// btnAddPolicyClick: without a premium-finance account tells "Please create a
// premium finance account first." ("Can't add policies.") and adds nothing.
// Otherwise offers the active policies through the policy pick dialog; on OK
// each checked policy, in list order, whose number is not yet financed
// (compared without regard to case) is appended to qPremFinPols and posted at
// once. Returns the rows added. A premium or period text that does not
// convert raises; the rows posted before stay.
int AddFinancedPolicies(DataModule &dm);

} // namespace zqx::accounts
