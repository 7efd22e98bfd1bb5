/*
 * Builds English plurals. The word is trimmed and lower-cased, and counts 0 and 1 and an empty
 * word return early. Otherwise a fixed irregular table is consulted, and failing that the first
 * matching ending rule in a fixed sequence decides. Any count other than 0 or 1, negative ones
 * included, takes the plural.
 */
#include "PluralU.h"

#include <QHash>

namespace zqx {

namespace {

const QHash<QString, QString> &irregulars()
{
    // Built once, on the first call, by a static local initializer; unchanged nouns map to
    // themselves, so the table lookup alone returns them.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t{
            {"man", "men"},
            {"premium", "premiums"},
            {"foot", "feet"},
            {"child", "children"},
            {"person", "people"},
            {"tooth", "teeth"},
            {"mouse", "mice"},
            {"woman", "women"},
            {"roof", "roofs"},
            {"proof", "proofs"},
            {"goose", "geese"},
            {"die", "dice"},
            {"louse", "lice"},
            {"ox", "oxen"},
            {"appendix", "appendices"},
            {"codex", "codices"},
            {"index", "indices"},
            {"vortex", "vortices"},
            {"beau", "beaux"},
            {"chateau", "chateaux"},
            {"tableau", "tableaux"},
            {"father-in-law", "fathers-in-law"},
            {"mother-in-law", "mothers-in-law"},
            {"brother-in-law", "brothers-in-law"},
            {"sister-in-law", "sisters-in-law"},
            {"man-of-war", "men-of-war"},
            {"commander-in-chief", "commanders-in-chief"},
            {"has", "have"},
            {"is", "are"},
            {"it", "them"},
        };
        for (const char *same : {"aircraft", "cash", "series", "species", "sheep", "deer", "fish",
                                 "salmon", "trout"})
            t.insert(QString::fromLatin1(same), QString::fromLatin1(same));
        return t;
    }();
    return table;
}

bool isVowel(QChar c)
{
    // Lower-case vowels only, which is enough because the word has already been lower-cased.
    return QStringLiteral("aeiou").contains(c);
}

} // namespace

QString PluralEN(int count, const QString &noun, const QString &zeroForm)
{
    const QString word = noun.trimmed().toLower();
    if (count == 0)
        return zeroForm.isEmpty() ? word : zeroForm.toLower();
    if (count == 1 || word.isEmpty())
        return word;

    if (const auto it = irregulars().constFind(word); it != irregulars().cend())
        return it.value();

    // The first ending that matches decides; the order matters ("us" before "s").
    const auto replaceEnd = [&word](int chop, const char *ending) {
        return word.chopped(chop) + QLatin1String(ending);
    };
    // Examples: "knife" gives "kni" + "ves" = "knives", and "leaf" gives "leaves" by the next
    // rule.
    if (word.endsWith(QLatin1String("fe")))
        return replaceEnd(2, "ves");
    if (word.endsWith(u'f'))
        return replaceEnd(1, "ves");
    // Tested before the "s" ending in the loop below, so "radius" gives "radi" + "i" = "radii"
    // rather than "radiuses".
    if (word.endsWith(QLatin1String("us")))
        return replaceEnd(2, "i");
    if (word.endsWith(QLatin1String("um")))
        return replaceEnd(2, "a");
    if (word.endsWith(QLatin1String("is")))
        return replaceEnd(2, "es");
    if (word.endsWith(QLatin1String("on")))
        return replaceEnd(2, "a");
    if (word.endsWith(u'y')) {
        // The size check keeps a lone "y" from reading before the start. "day" has the vowel 'a'
        // and gives "days"; "policy" gives "polic" + "ies".
        if (word.size() >= 2 && isVowel(word[word.size() - 2]))
            return word + u's';
        return replaceEnd(1, "ies");
    }
    for (const char *ending : {"o", "s", "sh", "ch", "x", "z"})
        if (word.endsWith(QLatin1String(ending)))
            return word + QLatin1String("es");
    // Example: "formula" gives "formulae".
    if (word.endsWith(u'a'))
        return word + u'e';
    return word + u's';
}

} // namespace zqx
