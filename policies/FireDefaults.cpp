/*
 * Turns a carrier's stored fire coverage defaults into amounts. HasDefaultFireCoverage selects the
 * POLICYDAT row into the shared DM->qPredefined1 and checks all nine default columns.
 * ComputeFireCoverage later reopens that same selection to read one column. A default holding '%'
 * is parsed as an exact decimal and applied to the base amount in 128-bit integer arithmetic, so
 * no floating rounding enters the result. HasDefaultFireCoverage must run first for a given
 * carrier and policy, because ComputeFireCoverage only reopens whatever statement and parameters
 * qPredefined1 last held.
 */
#include "policies/FireDefaults.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/Utils.h"

#include <cmath>
#include <limits>
#include <optional>

namespace zqx {

namespace {

struct CoverageColumn
{
    const char *name;
    const char *column;
};

// Maps each coverage name ComputeFireCoverage accepts to its POLICYDAT column; matching is exact
// and case-sensitive.
constexpr CoverageColumn kCoverages[] = {
    {"SepStruct", "SEPSTRUCT"},   {"PersProp", "PERSPROP"},       {"LossUse", "LOSSUSE"},
    {"Money", "CASH"},            {"Computer", "COMPUTER"},       {"Guns", "GUNS"},
    {"JewlFur", "JEWLFUR"},       {"Securities", "SECURITIES"},   {"Silverware", "SILVER"},
};

// An exact decimal: mantissa x 10^-scale.
struct Decimal
{
    qint64 mantissa = 0;
    int scale = 0;
};

// "250000", "12.5", "-3", ".5": what IsNumeric lets through, less the
// exponent forms, which no one types for an amount or a percentage.
std::optional<Decimal> parseDecimal(const QString &text)
{
    const QString t = text.trimmed();
    if (!IsNumeric(t))
        return std::nullopt;
    Decimal d;
    bool negative = false;
    bool point = false;
    bool digits = false;
    // A sign counts only as the first character, and a second point or any other character ends
    // the parse with nullopt; '.5' yields mantissa 5, scale 1.
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
            negative = c == QLatin1Char('-');
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c.isDigit()) {
            // Refuses a digit that could overflow qint64 or push the scale past 18, which keeps
            // later products and powers of ten within 128 bits.
            if (d.mantissa > (std::numeric_limits<qint64>::max() - 9) / 10 || d.scale >= 18)
                return std::nullopt;
            d.mantissa = d.mantissa * 10 + c.digitValue();
            digits = true;
            if (point)
                ++d.scale;
        } else {
            return std::nullopt;
        }
    }
    // A lone sign or point has no digits and is not a number.
    if (!digits)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// The percentage of CoveragePct, exact; nullopt gives 0.
std::optional<Decimal> coveragePercent(const QString &text)
{
    const auto pct = parseDecimal(text);
    if (!pct)
        return std::nullopt;
    // Scales 100 to the text's own scale so the comparison is exact: '12.5' is 125 against 1000
    // and passes, '100.5' is 1005 against 1000 and is refused; only values above 100 are refused.
    __int128 limit = 100;
    for (int i = 0; i < pct->scale; ++i)
        limit *= 10;
    const bool above100 = __int128(pct->mantissa) > limit;
    if (above100) {
        ZQXTaskDlg(QStringLiteral("Default percentage greater than 100 are not allowed."), mtError, tcbOk, {},
                   QStringLiteral("Error."));
        return std::nullopt;
    }
    return pct;
}

// base x percent / 100, rounded half away from zero to a whole number.
QString percentOf(const Decimal &base, const Decimal &percent)
{
    using Wide = __int128;
    // The product is divided by 100 and by ten for every decimal place of both factors: 1000 and
    // 12.5 give 125000 over 1000, plus 500 and then integer division, 125; a base of -3 at 50%
    // rounds the magnitude 1.5 to 2 and restores the sign, -2.
    Wide num = Wide(base.mantissa) * Wide(percent.mantissa);
    Wide den = 100;
    for (int i = 0; i < base.scale + percent.scale; ++i)
        den *= 10;
    const bool negative = num < 0;
    if (negative)
        num = -num;
    Wide q = (num + den / 2) / den;
    if (negative)
        q = -q;
    return QString::number(qint64(q));
}

} // namespace

double CoveragePct(const QString &text)
{
    const auto pct = coveragePercent(text);
    if (!pct)
        return 0.0;
    // Two extra places turn the percentage into a fraction: '12.5' is 125 / 10^3 = 0.125.
    return double(pct->mantissa) / std::pow(10.0, pct->scale + 2);
}

bool HasDefaultFireCoverage(const QString &scope, const QString &carrierName, const QString &policyName)
{
    Dataset &q = *DM->qPredefined1;
    // Closed first so the new statement and parameters take effect; the statement stays set
    // afterwards for ComputeFireCoverage.
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM POLICYDAT WHERE UPPER(RISKCLASS) = 'FIRE' AND CARRIERNAME = :CARRIER "
                            "AND POLNAME = :POLNAME"));
    q.setParam(QStringLiteral("CARRIER"), carrierName);
    q.setParam(QStringLiteral("POLNAME"), policyName);
    q.setUpdatingTable(QStringLiteral("POLICYDAT"));
    q.setKeyField(QStringLiteral("PK_ID"));
    q.setReadOnly(false);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return false;
    }
    bool allSet = true;
    // All nine columns must hold non-blank text; the query and this check run even when the scope
    // is not ALL.
    for (const CoverageColumn &c : kCoverages)
        allSet = allSet && !q.field(QLatin1String(c.column)).asString().trimmed().isEmpty();
    q.close();
    return allSet && scope.toUpper() == QLatin1String("ALL");
}

void ComputeFireCoverage(const QString &coverageName, const QString &baseAmount, QString &result)
{
    const auto base = parseDecimal(baseAmount);
    if (!base)
        return;
    const CoverageColumn *coverage = nullptr;
    for (const CoverageColumn &c : kCoverages)
        if (coverageName == QLatin1String(c.name))
            coverage = &c;
    if (!coverage)
        return;
    Dataset &q = *DM->qPredefined1;
    // Reopens the selection HasDefaultFireCoverage left closed; values come from its first row.
    if (!q.isActive())
        q.open();
    if (q.isEmpty())
        return;
    const QString value = q.field(QLatin1String(coverage->column)).asString();
    const qsizetype sign = value.indexOf(QLatin1Char('%'));
    // A default without '%' is copied as it stands, blank or not.
    if (sign < 0) {
        result = value;
        return;
    }
    // Only the text before the first '%' is the percentage; one that is not a number, or is above
    // 100 (after its error dialog), gives '0'.
    const auto pct = coveragePercent(value.left(sign));
    result = pct ? percentOf(*base, *pct) : QStringLiteral("0");
}

} // namespace zqx
