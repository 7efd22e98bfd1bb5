/*
 * Totals the annual premium of a premium-finance account and adds policies to that account from
 * the active rows of the policy summary. ComputeAnnualPremium posts pending edits, collects each
 * financed policy's premium and period, and passes them to AnnualPremiumOf. AnnualPremiumOf
 * annualises them as one exact fraction, and the rounded total is written back. Adding policies
 * first builds a pick list from the summary, together with a list of choices indexed like the
 * list's items, then appends the checked ones inside one database transaction. These functions
 * read the data module's qPremFin, qPremFinPols and qPolSum datasets and move their cursors.
 */
#include "accounts/PremiumFinanceRules.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/db/ScopedTransaction.h"

#include <algorithm>
#include <limits>

namespace zqx::accounts {

namespace {

using Wide = __int128;

bool isEditing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

Wide absWide(Wide v)
{
    return v < 0 ? -v : v;
}

// This is Euclid's method on absolute values, so the result is never negative. gcd(0, b) is |b|,
// so a numerator of zero reduces the fraction to 0/1.
Wide gcdWide(Wide a, Wide b)
{
    a = absWide(a);
    b = absWide(b);
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Beyond this a sum of fractions is no amount of money any more.
constexpr Wide Limit = Wide(1) << 100;

std::optional<Money> moneyOf(const DatasetField &field)
{
    // A null field becomes no value, which AnnualPremiumOf reports as a missing premium.
    if (field.isNull())
        return std::nullopt;
    return Money::fromCents(field.asCents());
}

std::optional<int> monthsOf(const DatasetField &field)
{
    if (field.isNull())
        return std::nullopt;
    // A null period becomes no value, reported as a missing period; any other value is narrowed to
    // int.
    return int(field.asInteger());
}

} // namespace

AnnualPremium AnnualPremiumOf(const QList<FinancedPolicy> &policies)
{
    // The sum is kept as an exact fraction of cents (numerator over the
    // periods' common multiple), so six-month and three-month premiums add
    // up without a rounding per policy.
    Wide numerator = 0;
    // Starting from 0/1, an empty policy list totals zero cents instead of reporting anything
    // missing.
    Wide denominator = 1;
    for (const FinancedPolicy &policy : policies) {
        // A zero premium counts as missing, just like a null one, and stops the whole total with
        // the message.
        if (!policy.premium || policy.premium->isZero())
            return {std::nullopt, QStringLiteral("Missing premium. Can't total.")};
        if (!policy.periodMonths || *policy.periodMonths <= 0)
            return {std::nullopt, QStringLiteral("Missing Policy Period. Can't total.")};
        const Wide cents = policy.premium->cents();
        const int period = *policy.periodMonths;
        // A year's premium is cents * 12 / period months; a 12-month term is used as it is.
        Wide termNumerator = period == 12 ? cents : cents * 12;
        Wide termDenominator = period == 12 ? 1 : period;
        // The denominators are brought to their least common multiple and the sum is reduced
        // again. Example: 10001 cents for 6 months is 120012/6, which reduces to 20002/1; adding
        // 5000 cents for 3 months gives (60006 + 60000)/3 = 40002, that is $400.02.
        const Wide g = gcdWide(denominator, termDenominator);
        const Wide common = denominator / g * termDenominator;
        // The bound is checked after each step, and a total out of range throws RangeError instead
        // of returning a message.
        if (common > Limit)
            throw RangeError(QStringLiteral("The annual premium is out of range."));
        numerator = numerator * (common / denominator) + termNumerator * (common / termDenominator);
        denominator = common;
        if (absWide(numerator) > Limit)
            throw RangeError(QStringLiteral("The annual premium is out of range."));
        const Wide r = gcdWide(numerator, denominator);
        if (r > 1) {
            numerator /= r;
            denominator /= r;
        }
    }
    // Rounded once, half away from zero, as every amount is.
    Wide whole = numerator / denominator;
    const Wide rest = absWide(numerator % denominator);
    if (rest * 2 >= denominator)
        whole += numerator < 0 ? -1 : 1;
    // The rounded total must fit in qint64 cents before a Money is made from it.
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        throw RangeError(QStringLiteral("The annual premium is out of range."));
    return {Money::fromCents(qint64(whole)), QString()};
}

ComputePremiumOutcome ComputeAnnualPremium(DataModule &dm)
{
    Dataset &finance = *dm.qPremFin;
    Dataset &policies = *dm.qPremFinPols;
    // Pending edits are saved first, so the account check, the existing total and the premiums
    // below are read as saved. A failing post throws before anything is asked.
    if (isEditing(finance))
        finance.post();
    if (isEditing(policies))
        policies.post();
    if (!finance.isActive() || finance.isEmpty())
        return ComputePremiumOutcome::NoAccount;

    // Only an existing total triggers the question, and any answer but Yes leaves it untouched.
    if (!finance.field(QStringLiteral("TOTPREMIUM")).isNull()
        && ZQXTaskDlg(QStringLiteral("Replace existing annual premium?"), mtConfirmation, tcbYes | tcbNo) != mrYes)
        return ComputePremiumOutcome::Declined;

    QList<FinancedPolicy> financed;
    // An inactive policy list gives no policies and so a written total of zero. The loop leaves
    // the cursor on the first row.
    if (policies.isActive()) {
        for (policies.first(); !policies.eof(); policies.next())
            financed.append({moneyOf(policies.field(QStringLiteral("PREMIUM"))),
                             monthsOf(policies.field(QStringLiteral("POLPERIOD")))});
        policies.first();
    }
    const AnnualPremium total = AnnualPremiumOf(financed);
    if (!total.total) {
        MissingInfoMsg(total.missing);
        return ComputePremiumOutcome::Missing;
    }
    finance.edit();
    finance.field(QStringLiteral("TOTPREMIUM")).setAsCents(total.total->cents());
    finance.post();
    return ComputePremiumOutcome::Written;
}

QString FinancedPolicyType(const QString &polKind, const QString &lob)
{
    // The upper-cased kind is tested, but the original text is cut. "Fire - Dwelling" gives
    // "Fire", "SURP: Liquor" gives the text from its seventh character on, "Liquor", and any other
    // kind falls back to the line of business.
    const QString kind = polKind.toUpper();
    if (kind.contains(QLatin1String("FIRE")) || kind.contains(QLatin1String("LIFE")))
        return polKind.left(4);
    if (kind.contains(QLatin1String("SURP")))
        return polKind.mid(6);
    return lob;
}

PolicyPickRequest FinancedPolicyPickRequest(Dataset &polSum, QList<FinancedPolicyChoice> &choices)
{
    PolicyPickRequest request;
    request.caption = QStringLiteral("Select Policies");
    request.columns = {{QStringLiteral("Status"), 48}, {QStringLiteral("Renewal"), 70},
                       {QStringLiteral("Carrier"), 165}, {QStringLiteral("Type"), 80},
                       {QStringLiteral("Policy No"), 105}, {QStringLiteral("AMT"), 50},
                       {QStringLiteral("Period"), 50}};
    // The choices are rebuilt to match the items one for one, by index; an inactive summary gives
    // an empty pick list.
    choices.clear();
    if (!polSum.isActive())
        return request;
    // Controls are detached while the cursor walks every row and re-attached on both the normal
    // path and the exception path. The cursor ends on the first row.
    polSum.disableControls();
    try {
        for (polSum.first(); !polSum.eof(); polSum.next()) {
            const QString status = polSum.field(QStringLiteral("STAT")).asString().trimmed();
            // Only rows whose trimmed status is "A" can be picked.
            if (status != QLatin1String("A"))
                continue;
            const DatasetField &renewal = polSum.field(QStringLiteral("RENEWAL"));
            const DatasetField &premium = polSum.field(QStringLiteral("PREMIUM"));
            const DatasetField &period = polSum.field(QStringLiteral("POLPERIOD"));
            FinancedPolicyChoice choice;
            choice.carrier = polSum.field(QStringLiteral("CARRIER")).asString();
            choice.polNum = polSum.field(QStringLiteral("POLNUM")).asString();
            choice.type = FinancedPolicyType(polSum.field(QStringLiteral("POLKIND")).asString(),
                                             polSum.field(QStringLiteral("LOB")).asString());
            // Premium and period are kept as the texts shown in the list, and addChosenPolicies
            // parses them back. Null fields stay empty, so nothing is written for them.
            choice.premiumText = premium.isNull() ? QString() : Money::fromCents(premium.asCents()).toString();
            choice.periodText = period.isNull() ? QString() : QString::number(period.asInteger());
            const QString renewalText = renewal.isNull() ? QString() : renewal.asDate().toString(QStringLiteral("M/d/yyyy"));
            request.items.append({status, renewalText, choice.carrier, choice.type, choice.polNum, choice.premiumText,
                                  choice.periodText});
            choices.append(choice);
        }
        polSum.first();
    } catch (...) {
        polSum.enableControls();
        throw;
    }
    polSum.enableControls();
    return request;
}

namespace {

// Appends the checked choices not financed yet; the caller's transaction
// keeps them together.
int addChosenPolicies(Dataset &policies, qint64 account, const QList<int> &checked,
                      const QList<FinancedPolicyChoice> &choices)
{
    int added = 0;
    for (int row : checked) {
        // Checked indexes outside the choices are skipped.
        if (row < 0 || row >= choices.size())
            continue;
        const FinancedPolicyChoice &choice = choices.at(row);
        // A policy number that is already financed, compared without regard to case, is not added
        // again.
        if (policies.locate(QStringLiteral("POLNUM"), choice.polNum, Dataset::CaseInsensitive))
            continue;
        std::optional<Money> premium;
        if (!choice.premiumText.isEmpty()) {
            premium = Money::parse(choice.premiumText);
            // Text that cannot be parsed throws, and the throw undoes the whole choice through the
            // caller's transaction.
            if (!premium)
                throw ConvertError(QStringLiteral("'%1' is not a valid amount.").arg(choice.premiumText));
        }
        std::optional<int> period;
        if (!choice.periodText.isEmpty()) {
            bool ok = false;
            period = choice.periodText.toInt(&ok);
            if (!ok)
                throw ConvertError(QStringLiteral("'%1' is not a valid integer value.").arg(choice.periodText));
        }
        policies.append();
        policies.field(QStringLiteral("FK_ID")).setAsInteger(account);
        policies.field(QStringLiteral("CARRIER")).setAsString(choice.carrier);
        policies.field(QStringLiteral("POLNUM")).setAsString(choice.polNum);
        policies.field(QStringLiteral("POLTYPE")).setAsString(choice.type);
        if (premium)
            policies.field(QStringLiteral("PREMIUM")).setAsCents(premium->cents());
        if (period)
            policies.field(QStringLiteral("POLPERIOD")).setAsInteger(*period);
        policies.post();
        ++added;
    }
    return added;
}

} // namespace

int AddFinancedPolicies(DataModule &dm)
{
    Dataset &finance = *dm.qPremFin;
    // Without an account row the message is shown, no pick list appears and 0 is returned.
    if (!finance.isActive() || finance.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Please create a premium finance account first."), mtInformation, tcbOk, {},
                   QStringLiteral("Can't add policies."));
        return 0;
    }
    QList<FinancedPolicyChoice> choices;
    const PolicyPickRequest request = FinancedPolicyPickRequest(*dm.qPolSum, choices);
    QList<int> checked;
    // Any result from the picker other than Done adds nothing.
    if (policyServices().selectPolicies(request, checked) != ServiceResult::Done)
        return 0;
    // Sorting appends the policies in the order the list showed them.
    std::sort(checked.begin(), checked.end());

    Dataset &policies = *dm.qPremFinPols;
    if (!policies.isActive())
        policies.open();
    const qint64 account = finance.field(QStringLiteral("PK_ID")).asInteger();
    int added = 0;
    // All the chosen policies or none: a failure half-way leaves no part of
    // the choice financed.
    try {
        ScopedTransaction transaction(dm.IBCConnection1);
        added = addChosenPolicies(policies, account, checked, choices);
        // commit() is reached only after every chosen row has posted.
        transaction.commit();
    } catch (...) {
        // Rolled back: the list drops the rows it showed as added.
        if (policies.state() != Dataset::State::Browse)
            policies.cancel();
        try {
            // A failing refresh is swallowed, so the original exception, not the refresh's,
            // reaches the caller.
            policies.refresh();
        } catch (...) {
        }
        throw;
    }
    return added;
}

} // namespace zqx::accounts
