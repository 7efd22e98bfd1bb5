/*
 * Keeps amounts as whole cents in a qint64 and does every risky step in 128-bit integers. Text is
 * split by splitDecimal and its digits summed by accumulate; products are divided with rounding
 * half away from zero. Results come back through narrow, which raises RangeError when they do not
 * fit. Parsing answers nullopt for bad or oversized text, while arithmetic on existing amounts
 * raises.
 */
#include "Money.h"

#include "Errors.h"

#include <limits>

namespace zqx {

namespace {

using Wide = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void overflow()
{
    throw RangeError(QStringLiteral("Amount out of range"));
}

qint64 narrow(Wide value)
{
    if (value > kMax || value < kMin)
        overflow();
    return static_cast<qint64>(value);
}

// Callers pass at most 18, so the result fits a qint64.
Wide powerOfTen(int exponent)
{
    Wide p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// Integer quotient of value / divisor (divisor > 0), rounded half away from zero.
Wide divideRounded(Wide value, Wide divisor)
{
    // For 125/10, q is 12 and r is 5; 2r = 10 ≥ 10, so the result is 13. For -125/10, q truncates
    // to -12 with r -5, giving -13.
    Wide q = value / divisor;
    Wide r = value % divisor;
    if (r < 0)
        r = -r;
    if (2 * r >= divisor)
        q += value < 0 ? -1 : 1;
    return q;
}

// The parts of a plain decimal text: sign, integer digits, fraction digits.
struct DecimalText
{
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

std::optional<DecimalText> splitDecimal(QStringView text)
{
    // Accepts "5", "5.", ".5" and a leading sign, but not "", "-" or ".". A second point or any
    // other non-digit fails the digit check.
    text = text.trimmed();
    DecimalText d;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        d.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    d.whole = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    for (QStringView part : {d.whole, d.fraction})
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    return d;
}

// Accumulates decimal digits; false once the value passes the limit.
bool accumulate(Wide &value, QStringView digits, Wide limit)
{
    for (QChar c : digits) {
        // Tested after every digit, so the value never exceeds limit*10+9, well inside 128 bits.
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return false;
    }
    return true;
}

} // namespace

std::optional<Money> Money::parse(QStringView text)
{
    const auto d = splitDecimal(text);
    if (!d)
        return std::nullopt;

    // Whole cents from the integer part and the first two decimals; the third
    // decimal alone decides the rounding (half away from zero).
    Wide cents = 0;
    QStringView fraction = d->fraction;
    // Pads to two digits: "1.2" gives 120 cents. For "12.345", the whole part gives 12, the first
    // two decimals give 1234, and the third makes it 1235; later digits are ignored.
    const QString firstTwo = fraction.left(2).toString().leftJustified(2, u'0');
    // The cents limit is kMax+1 so the magnitude of the smallest qint64 can be read before
    // negation; a positive kMax+1 is rejected below.
    if (!accumulate(cents, d->whole, Wide(kMax))
        || !accumulate(cents, firstTwo, Wide(kMax) + 1))
        return std::nullopt;
    if (fraction.size() > 2 && fraction[2] >= u'5')
        cents += 1;
    if (d->negative)
        cents = -cents;
    if (cents > kMax || cents < kMin)
        return std::nullopt;
    return Money(static_cast<qint64>(cents));
}

QString Money::toString() const
{
    // Through the unsigned magnitude, so the most negative amount prints too.
    const quint64 magnitude = m_cents < 0 ? 0 - static_cast<quint64>(m_cents)
                                          : static_cast<quint64>(m_cents);
    QString text = QString::number(magnitude / 100) + u'.'
                   + QString::number(magnitude % 100).rightJustified(2, u'0');
    if (m_cents < 0)
        text.prepend(u'-');
    return text;
}

Money Money::multipliedByDecimal(qint64 mantissa, int scale) const
{
    // The scale cap keeps 10^scale within a qint64. For example, 1000 cents times mantissa 125 at
    // scale 3 gives 125000/1000 = 125 cents.
    if (scale < 0 || scale > 18)
        throw RangeError(QStringLiteral("Decimal scale out of range: %1").arg(scale));
    const Wide product = Wide(m_cents) * Wide(mantissa);
    return Money(narrow(divideRounded(product, powerOfTen(scale))));
}

std::optional<Money> Money::multipliedByRate(QStringView rateText) const
{
    const auto d = splitDecimal(rateText);
    if (!d)
        return std::nullopt;
    QStringView fraction = d->fraction;
    // Trailing zeros are dropped to keep the scale small: "1.50" becomes mantissa 15 at scale 1,
    // so 200 cents become 300.
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    if (fraction.size() > 18)
        return std::nullopt;
    Wide mantissa = 0;
    if (!accumulate(mantissa, d->whole, Wide(kMax)) || !accumulate(mantissa, fraction, Wide(kMax)))
        return std::nullopt;
    const qint64 signedMantissa = static_cast<qint64>(d->negative ? -mantissa : mantissa);
    // Only bad rate text answers nullopt; a product that does not fit still raises RangeError.
    return multipliedByDecimal(signedMantissa, int(fraction.size()));
}

Money Money::operator-() const
{
    // Negating the smallest qint64 does not fit and raises.
    return Money(narrow(-Wide(m_cents)));
}

Money &Money::operator+=(Money other)
{
    qint64 result;
    // overflow() throws before the assignment, so a failed operation leaves the amount unchanged.
    if (__builtin_add_overflow(m_cents, other.m_cents, &result))
        overflow();
    m_cents = result;
    return *this;
}

Money &Money::operator-=(Money other)
{
    qint64 result;
    if (__builtin_sub_overflow(m_cents, other.m_cents, &result))
        overflow();
    m_cents = result;
    return *this;
}

Money &Money::operator*=(qint64 factor)
{
    qint64 result;
    if (__builtin_mul_overflow(m_cents, factor, &result))
        overflow();
    m_cents = result;
    return *this;
}

} // namespace zqx
