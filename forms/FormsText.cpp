/*
 * Plain text helpers for the forms program: they clean stored text, format ZIP codes for display,
 * join name parts and pick a form font and construction-type list, none of them touching the
 * database.
 */
#include "FormsText.h"

namespace zqx::forms {

QString StripControlCharsDM(const QString &text, bool keepLineBreaks, bool keepTabs)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Codes 0 to 31 and 127 count as control; CR/LF and tab are kept only on request.
        const bool control = u < 32 || u == 127;
        if (!control || (keepLineBreaks && (u == 13 || u == 10)) || (keepTabs && u == 9))
            out += c;
    }
    return out;
}

QString ZipDisplayText(const QString &stored)
{
    QString plain = stored;
    plain.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    plain = plain.toUpper();
    // Spaces and hyphens are removed first: "k1a-0b1" becomes "K1A 0B1", "123456789" becomes
    // "12345 6789", and any other length returns the stored text unchanged.
    if (plain.size() == 6)
        return plain.left(3) + QLatin1Char(' ') + plain.right(3);
    if (plain.size() == 9)
        return plain.left(5) + QLatin1Char(' ') + plain.right(4);
    return stored;
}

QString HouseholdFullName(const QString &first, const QString &middle, const QString &last)
{
    QString name = first.trimmed();
    if (!name.isEmpty())
        name += QLatin1Char(' ');
    // With first "Ann", no middle and last "Lee", "Ann " trims to "Ann", giving "Ann Lee" with a
    // single space.
    name = (name + middle).trimmed();
    if (!name.isEmpty())
        name += QLatin1Char(' ');
    return name + last.trimmed();
}

QString AgencyContactFullName(const QString &first, const QString &middle, const QString &last)
{
    const bool hasFirst = !first.trimmed().isEmpty();
    const bool hasMiddle = !middle.trimmed().isEmpty();
    if (hasFirst && hasMiddle)
        return first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
    if (hasFirst)
        return first + QLatin1Char(' ') + last;
    if (hasMiddle)
        return middle + QLatin1Char(' ') + last;
    return {};
}

QString ChooseFormFont(const QStringList &installedFamilies)
{
    // Spelled as the font families are installed, so each one can match.
    static const QStringList preferred = {"Palatino Linotype", "Times New Roman", "Calibri", "Trebuchet MS",
                                          "Segoe UI", "Tahoma", "Microsoft Sans Serif"};
    // The first preferred family found in this order wins; with none installed, Arial is used.
    for (const QString &family : preferred)
        if (installedFamilies.contains(family))
            return family;
    return QStringLiteral("Arial");
}

QStringList ConstructionTypeList()
{
    return {"FR=Frame", "HT=Heavy Timber", "JM=Joisted Masonry", "MN=Masonry, Non-combustible",
            "MR=Moderately Fire Resistive", "NC=Non-Combustible", "RS=Fire Resistive",
            "SN=Super, or Non-combustible", "BV=Brick Veneer", "OT=Other"};
}

} // namespace zqx::forms
