#pragma once
#include <QString>

// The fire screen's coverage defaults: each carrier's policy in POLICYDAT may
// hold, for nine coverages, either a fixed amount ("2500") or a percentage of
// the dwelling amount ("10%", "12.5%").
namespace zqx {

// Sets DM->qPredefined1 to the fire rows of POLICYDAT for this carrier and
// policy name (exact), reads the first and closes it again, keeping its
// statement for ComputeFireCoverage. True only when a row exists, the scope
// is "ALL" (any case) and all nine defaults are filled in.
bool HasDefaultFireCoverage(const QString &scope, const QString &carrierName, const QString &policyName);

// The default of one coverage ("SepStruct", "PersProp", "LossUse", "Money",
// "Computer", "Guns", "JewlFur", "Securities", "Silverware") for the base
// (dwelling) amount, from the selection HasDefaultFireCoverage left in
// qPredefined1. A fixed default is taken as it stands; a percentage gives
// base x percentage rounded half away from zero to whole dollars, as plain
// decimal text (250000 and "10%" -> "25000"; 1000 and "12.5%" -> "125").
// Decimal bases and percentages are exact. `result` stays unchanged when the
// base is not a number, the coverage name is unknown or there is no row.
void ComputeFireCoverage(const QString &coverageName, const QString &baseAmount, QString &result);

// A default percentage as a fraction ("10" -> 0.1). Above 100 the user is
// told "Default percentage greater than 100 are not allowed." and the result
// is 0; a text that is not a number gives 0.
double CoveragePct(const QString &text);

} // namespace zqx
