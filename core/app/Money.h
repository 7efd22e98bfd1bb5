#pragma once
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

namespace zqx {

// An exact amount of money in whole cents (64-bit), matching the database's
// NUMERIC(18,2) columns. Never goes through a binary floating-point number.
//
// Rounding rule, the one used everywhere an amount has to be rounded to the
// cent (a text with more than two decimals, a multiplication by a decimal
// rate): half away from zero. 0.005 -> 0.01, -0.005 -> -0.01, 0.0049 -> 0.00.
//
// Arithmetic that would leave the 64-bit range raises zqx::RangeError rather
// than wrapping round.
class Money
{
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }

    constexpr qint64 cents() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }

    // A plain decimal text: optional blanks around, optional "+" or "-",
    // digits with at most one decimal point ("12", "12.5", ".50", "12.").
    // More than two decimals are rounded half away from zero. No currency
    // sign, no thousands separators (StrDollarsToFloat takes typed amounts).
    // No result for anything else or for an amount beyond the 64-bit range.
    static std::optional<Money> parse(QStringView text);

    // "1234.50", "-0.01", "0.00": always two decimals, no separators, a
    // leading "-" when negative. parse(toString()) gives the same amount.
    QString toString() const;

    // The amount times an exact decimal mantissa * 10^-scale (scale 0..18),
    // e.g. (125, 3) for a rate of 0.125, rounded to the cent by the rule above.
    Money multipliedByDecimal(qint64 mantissa, int scale) const;

    // The amount times a rate written as a plain decimal text ("0.075",
    // "-1.5", "2"), exact up to 18 decimals; no result for a text that is not
    // such a decimal.
    std::optional<Money> multipliedByRate(QStringView rateText) const;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    Money &operator*=(qint64 factor);

    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, qint64 factor) { return a *= factor; }
    friend Money operator*(qint64 factor, Money a) { return a *= factor; }

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

} // namespace zqx
