/*
 * Turns stored values into the text printed on a form, with no database or widgets involved. Each
 * exported formatter takes one string and returns a new one. When the input does not have the
 * expected shape, it returns the input, sometimes trimmed. groupingLocale serves both numeric
 * formatters, and limitPart and unitOnly exist only for SplitLimit. The regular expressions are
 * function-local statics, built on first use and reused by later calls.
 */
#include "PrefillValues.h"

#include "core/app/Utils.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace zqx::forms {

namespace {

// The user's locale with OmitGroupSeparator cleared, so toString inserts thousands separators
// whatever the user's number options say.
QLocale groupingLocale()
{
    QLocale locale = userLocale();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

// One part of a limit in dollars: "250K" and "1M" carry their unit, a bare
// number is in thousands; anything else is left as it is.
QString limitPart(const QString &part)
{
    // Bare digits are thousands: "250" becomes "250000". With a K or M, "1.5M" gives 1.5 x 1e6 +
    // 0.5, truncated to 1500000; the added 0.5 rounds to nearest, and the pattern admits no minus
    // sign.
    const QString text = part.trimmed();
    static const QRegularExpression bare(QStringLiteral("^\\d+$"));
    if (bare.match(text).hasMatch())
        return text + QStringLiteral("000");
    static const QRegularExpression unit(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*([KM])$"));
    const QRegularExpressionMatch m = unit.match(text);
    if (m.hasMatch()) {
        const double factor = m.captured(2) == QLatin1String("K") ? 1e3 : 1e6;
        return QString::number(qint64(m.captured(1).toDouble() * factor + 0.5));
    }
    return text;
}

// A part given on its own (no "/"): only a unit suffix is expanded.
QString unitOnly(const QString &part)
{
    // Unlike limitPart, a bare number is kept: "500" stays "500" while "500K" becomes "500000".
    const QString text = part.trimmed();
    static const QRegularExpression unit(QStringLiteral("^\\d+(?:\\.\\d+)?\\s*[KM]$"));
    return unit.match(text).hasMatch() ? limitPart(text) : text;
}

} // namespace

QString FormatMoney(const QString &text)
{
    // Whole numbers are tried first, so "1234" prints as "1,234.00" in a US-style locale. A
    // decimal such as "12.5" falls through to the pattern and prints "   12.50". rightJustified
    // only pads, so longer results keep their full length.
    const QLocale locale = groupingLocale();
    bool ok = false;
    const int whole = text.trimmed().toInt(&ok);
    double value = whole;
    if (!ok) {
        // Stored amounts are written with a point and no grouping; a text
        // already grouped is shown as it is.
        static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        if (plain.match(text.trimmed()).hasMatch())
            value = text.trimmed().toDouble(&ok);
    }
    // Text such as "1,234" or "abc" fails both reads and comes back exactly as passed, untrimmed.
    if (!ok)
        return text;
    return locale.toString(value, 'f', 2).rightJustified(8, QLatin1Char(' '));
}

QString FormatWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Values outside the 32-bit range fail toInt and come back trimmed but ungrouped; "1234567"
    // gives "1,234,567".
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return trimmed;
    return groupingLocale().toString(value).trimmed();
}

QString FormatPhone(const QString &text)
{
    // Only the length is checked, not whether the characters are digits: "5551234" gives
    // "555-1234", and "4165551234" gives "(416) 555-1234".
    if (text.size() == 7)
        return text.left(3) + QLatin1Char('-') + text.right(4);
    if (text.size() == 10)
        return QLatin1Char('(') + text.left(3) + QStringLiteral(") ") + text.mid(3, 3) + QLatin1Char('-')
            + text.right(4);
    return text;
}

QString FormatPostalCode(const QString &text)
{
    QString code = text;
    code.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    code = code.toUpper();
    // The length is judged after blanks and dashes are removed: "k1a 0b1" gives "K1A 0B1" and
    // "12345-6789" gives "12345 6789". Any other length returns the original text, not the
    // capitalised copy.
    if (code.size() == 6)
        return code.left(3) + QLatin1Char(' ') + code.right(3);
    if (code.size() == 9)
        return code.left(5) + QLatin1Char(' ') + code.right(4);
    return text;
}

LimitParts SplitLimit(const QString &text)
{
    // Uppercasing first lets "1m" match the K/M pattern and lets "500 csl" be found by the CSL
    // search.
    const QString upper = text.toUpper().trimmed();
    LimitParts parts;
    const qsizetype csl = upper.indexOf(QLatin1String("CSL"));
    if (csl >= 0) {
        // The combined limit stays in thousands like the other stored limits.
        QString amount = upper.left(csl).trimmed();
        // unitOnly leaves "500" alone, so only a K or M amount changes here: "1M CSL" gives
        // "1000000", which is cut back to "1000" by dropping its last three zeros.
        const QString dollars = unitOnly(amount);
        if (dollars != amount && dollars.size() > 3 && dollars.endsWith(QLatin1String("000")))
            amount = dollars.left(dollars.size() - 3);
        parts.first = amount;
        parts.second = QStringLiteral("CSL");
        return parts;
    }
    const qsizetype slash = upper.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        parts.first = unitOnly(upper);
        return parts;
    }
    // Only the first slash splits; everything after it, further slashes included, goes through
    // limitPart as one second part.
    parts.first = limitPart(upper.left(slash));
    parts.second = limitPart(upper.mid(slash + 1));
    return parts;
}

bool SplitCommaAddress(const QString &text, CommaAddress &address)
{
    const QStringList pieces = text.split(QLatin1Char(','));
    // The comma count picks the layout. With 0 there is only a street, 1 adds a city, 2 adds a
    // state and 3 adds a postal code. With 4, a county goes between city and state. "1 Main St,
    // Springfield, IL, 62701" has 3.
    const int commas = int(pieces.size()) - 1;
    if (commas >= 5)
        return false;
    // Cleared only after the comma check, so a refused address leaves the caller's struct
    // untouched.
    address = CommaAddress();
    auto part = [&](int i) {
        QString piece = pieces.at(i);
        // Only the last piece is cut to 99 characters, and the cut happens before trimming.
        if (i == commas)
            piece = piece.left(99);
        return piece.trimmed();
    };
    address.street = part(0);
    if (commas >= 1)
        address.city = part(1);
    if (commas == 2 || commas == 3)
        address.state = part(2);
    if (commas == 3)
        address.postalCode = part(3);
    if (commas == 4) {
        address.county = part(2);
        address.state = part(3);
        address.postalCode = part(4);
    }
    return true;
}

QString StateName(const QString &code)
{
    static const QHash<QString, QString> names = {
        {"AL", "Alabama"}, {"AK", "Alaska"}, {"AZ", "Arizona"}, {"AR", "Arkansas"}, {"CA", "California"},
        {"CO", "Colorado"}, {"CT", "Connecticut"}, {"DE", "Delaware"}, {"FL", "Florida"}, {"GA", "Georgia"},
        {"HI", "Hawaii"}, {"ID", "Idaho"}, {"IL", "Illinois"}, {"IN", "Indiana"}, {"IA", "Iowa"},
        {"KS", "Kansas"}, {"KY", "Kentucky"}, {"LA", "Louisiana"}, {"ME", "Maine"}, {"MD", "Maryland"},
        {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"}, {"MS", "Mississippi"},
        {"MO", "Missouri"}, {"MT", "Montana"}, {"NE", "Nebraska"}, {"NV", "Nevada"}, {"NH", "New Hampshire"},
        {"NJ", "New Jersey"}, {"NM", "New Mexico"}, {"NY", "New York"}, {"NC", "North Carolina"},
        {"ND", "North Dakota"}, {"OH", "Ohio"}, {"OK", "Oklahoma"}, {"OR", "Oregon"}, {"PA", "Pennsylvania"},
        {"RI", "Rhode Island"}, {"SC", "South Carolina"}, {"SD", "South Dakota"}, {"TN", "Tennessee"},
        {"TX", "Texas"}, {"UT", "Utah"}, {"VT", "Vermont"}, {"VA", "Virginia"}, {"WA", "Washington"},
        {"WV", "West Virginia"}, {"WI", "Wisconsin"}, {"WY", "Wyoming"}, {"DC", "District of Columbia"},
        {"AS", "American Samoa"}, {"GU", "Guam"}, {"MH", "Marshall Islands"}, {"MP", "Northern Mariana Islands"},
        {"PR", "Puerto Rico"}, {"PW", "Palau"}, {"VI", "Virgin Islands"}, {"AB", "Alberta"},
        {"BC", "British Columbia"}, {"MB", "Manitoba"}, {"NB", "New Brunswick"},
        {"NL", "Newfoundland and Labrador"}, {"NT", "Northwest Territories"}, {"NS", "Nova Scotia"},
        {"NU", "Nunavut"}, {"ON", "Ontario"}, {"PE", "Prince Edward Island"},
        {"QC", QString::fromUtf8("Qu\u00e9bec")}, {"SK", "Saskatchewan"}, {"YT", "Yukon"}};
    // The table is built once; an unknown code gives QHash::value's default, an empty string.
    return names.value(code.trimmed().toUpper());
}

bool IsInList(const QString &text, const QStringList &list, int lastIndex)
{
    // A negative lastIndex checks nothing; a lastIndex past the end is bounded by the list's size.
    for (int i = 0; i <= lastIndex && i < list.size(); ++i)
        if (list.at(i) == text)
            return true;
    return false;
}

} // namespace zqx::forms
