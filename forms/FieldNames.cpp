/*
 * Turns a form item id into its short field name by cutting the id into words and abbreviating
 * each word through two fixed tables. MakeFieldName does the cutting and joining, abbreviate looks
 * each word up, and recased sets the final casing. The whole-word table is built once on first use
 * and then only read, so the result depends on nothing but the id.
 */
#include "FieldNames.h"

#include <QHash>
#include <QStringList>

namespace zqx::forms {

namespace {

// Words that are abbreviated when they begin with these letters.
struct Prefix
{
    const char *start;
    const char *abbreviation;
};
// Searched in order, and the first start that the capitalised word begins with wins. No start here
// is a prefix of another, so the order never changes a result; 'WORKERS' begins with 'WORK' and
// becomes 'Wrk'.
constexpr Prefix kPrefixes[] = {
    {"REPORT", "Rep"}, {"MANUFACTURER", "Man"}, {"CONTACT", "Cont"},
    {"LICENSE", "Lic"}, {"WORK", "Wrk"},        {"RETURN", "Ret"},
};

// Whole words and their abbreviations; the key is compared in capitals.
const QHash<QString, QString> &exactTable()
{
    // Built by the lambda on the first call only; a function-local static is initialised once even
    // when several threads call at the same time.
    static const QHash<QString, QString> table = [] {
        static const char *const pairs[][2] = {
            {"NUMBER", "Num"}, {"IDENTIFIER", "Id"}, {"ADDRESS", "Addr"}, {"ADMINISTRATOR", "Adm"},
            {"ADVERTISING", "Adv"}, {"MAILING", "Mail"}, {"PHYSICAL", "Phys"}, {"DESCRIPTION", "Desc"},
            {"LOCATION", "Loc"}, {"AUTHORITY", "Auth"}, {"AUTHORIZED", "Auth"}, {"COUNTRY", "Cnty"},
            {"COUNTY", "Cou"}, {"STATE", "St"}, {"INDICATOR", "Ind"}, {"PROBABLE", "Prob"},
            {"INSURER", "Insr"}, {"INSURED", "Insd"}, {"INSURANCE", "Ins"}, {"PROVINCE", "Prov"},
            {"COMPLETION", "Cmpl"}, {"CUSTOMER", "Cust"}, {"POLICY", "Pol"}, {"POSTAL", "Post"},
            {"PRODUCER", "Pro"}, {"PHONE", "Ph"}, {"INCIDENT", "Incdt"}, {"CODE", "Cd"},
            {"LINE", "Ln"}, {"NAME", "Nm"}, {"ONE", "1"}, {"TWO", "2"},
            {"EDITION", "Ed"}, {"PRIMARY", "Pri"}, {"SECONDARY", "Sec"}, {"SECTION", "Sec"},
            {"DAMAGE", "Dmg"}, {"ADDITIONAL", "Add"}, {"INTEREST", "Int"}, {"ITEM", "Itm"},
            {"PRODUCT", "Prod"}, {"VEHICLE", "Veh"}, {"MODEL", "Mod"}, {"EXPIRATION", "Exp"},
            {"EXPENSE", "Exp"}, {"ATTACHED", "Att"}, {"ATTACHMENT", "Att"}, {"RESIDENCE", "Res"},
            {"RESIDENT", "Res"}, {"EMPLOYER", "Empr"}, {"EMPLOYEE", "Emp"}, {"CURRENT", "Curr"},
            {"FORM", "Frm"}, {"OCCUPATION", "Occ"}, {"OCCURRENCE", "Occ"}, {"COVERAGE", "Cov"},
            {"COVERAGES", "Cov"}, {"BUSINESS", "Bus"}, {"HISTORY", "Hist"}, {"AMOUNT", "Amt"},
            {"QUESTION", "Quest"}, {"REMARK", "Rem"}, {"UNDERWRITING", "Undrwr"}, {"ACCOUNT", "Acct"},
            {"ENDORSEMENT", "Endor"}, {"COPYRIGHT", "Copy"}, {"PAYMENT", "Pmt"}, {"DEPOSIT", "Dep"},
            {"FINANCE", "Fin"}, {"BILLING", "Bill"}, {"METHOD", "Meth"}, {"ESTIMATED", "Est"},
            {"SIGNATURE", "Sig"}, {"INITIAL", "Init"}, {"DISABILITY", "Dis"}, {"ILLNESS", "Ill"},
            {"INJURY", "Inj"}, {"INJURED", "Inj"}, {"KNOWLEDGE", "Know"}, {"CLAIM", "Clm"},
            {"INFORMATION", "Info"}, {"AVERAGE", "Avg"}, {"COUNT", "Cnt"}, {"CLASSIFICATION", "Class"},
            {"JURISDICTION", "Jur"}, {"FREQUENCY", "Freq"}, {"HUNDRED", "Hund"}, {"THOUSAND", "Thou"},
            {"PERCENT", "Pcnt"}, {"SALARY", "Sal"}, {"COMPREHENSIVE", "Comp"}, {"GARAGE", "Gar"},
            {"LIMIT", "Lim"}, {"KEEPERS", "Kpr"}, {"DEALERS", "Dlr"}, {"MAXIMUM", "Max"},
            {"MINIMUM", "Min"}, {"SPECIFIED", "Spec"}, {"SPECIFIC", "Spec"}, {"OTHER", "Oth"},
            {"DEDUCTIBLE", "Ded"}, {"UNINSURED", "Unins"}, {"MOTORIST", "Motrst"}, {"MOTORISTS", "Motrst"},
            {"PERSONAL", "Pers"}, {"PERSON", "Pers"}, {"REPRESENTATIVE", "Repr"}, {"ACCIDENT", "Acc"},
            {"PROPERTY", "Prop"}, {"CONVICTION", "Conv"}, {"INTERCHANGE", "Intr"}, {"CHANGE", "Chg"},
            {"EFFECTIVE", "Eff"}, {"DATE", "Dt"}, {"RECORD", "Rec"}, {"GENERAL", "Gen"},
            {"NOTICE", "Not"}, {"LIABILITY", "Lib"}, {"AUTOMOBILE", "Aut"}, {"DRIVER", "Drv"},
            {"WITNESS", "Wit"}, {"OWNER", "Own"}, {"REGISTRATION", "Reg"}, {"CANCEL", "Can"},
            {"RENEW", "Rnw"}, {"NAMED", "Nmd"}, {"COURSE", "Crs"}, {"PREVENTION", "Prv"},
            {"SCHEDULE", "Schd"}, {"WEEK", "Wk"}, {"DAY", "Dy"}, {"PART", "Pt"},
            {"EQUIPMENT", "Equip"}, {"HOSPITAL", "Hosp"}, {"TRANSPORATION", "Trans"}, {"PREMIUM", "Prem"},
            {"TOWING", "Tow"}, {"LABOUR", "Lab"}, {"COLLISION", "Col"}, {"VIEWABLE", "Vw"},
            {"PARTY", "Pty"}, {"TEXT", "Txt"}, {"CALCULATION", "Clc"}, {"FACTOR", "Fac"},
            {"UNEARNED", "Unrn"}, {"DISTRIBUTION", "Dist"}, {"PERMISSION", "Perm"}, {"Commercial", "Comm"},
            {"Structure", "Strct"}, {"Past", "Pst"}, {"Present", "Prsnt"}, {"Discontinued", "DC"},
            {"Operation", "Op"}, {"Involved", "Inv"}, {"Storing", "Strng"}, {"Treating", "Treatn"},
            {"Discharging", "Dschg"}, {"Hazardous", "Hazds"}, {"Materials", "Matl"}, {"Explanation", "Expl"},
            {"Addition", "Addn"}, {"Manufacture", "Mfg"}, {"Relabeling", "Relbl"}, {"Repackaging", "Repak"},
            {"Products", "Prods"}, {"PriBusAlso", "PBA"}, {"Mixing", "Mxng"}, {"WITH", "Wth"},
        };
        QHash<QString, QString> t;
        // Keys are capitalised on insertion, so mixed-case entries such as 'Commercial' still
        // match the capitalised word looked up below. Values keep their casing only until recased,
        // so 'DC' prints as 'Dc' and 'PBA' as 'Pba'.
        for (const auto &p : pairs)
            t.insert(QString::fromLatin1(p[0]).toUpper(), QString::fromLatin1(p[1]));
        return t;
    }();
    return table;
}

// The whole-word table is tried first, then the prefix list, and otherwise the word comes back
// unchanged. A word that carries digits, such as 'Line1', misses the 'LINE' entry and is kept
// whole.
QString abbreviate(const QString &word)
{
    const QString upper = word.toUpper();
    const auto exact = exactTable().constFind(upper);
    if (exact != exactTable().constEnd())
        return exact.value();
    for (const Prefix &p : kPrefixes)
        if (upper.startsWith(QLatin1String(p.start)))
            return QString::fromLatin1(p.abbreviation);
    return word;
}

QString recased(const QString &word)
{
    return word.left(1).toUpper() + word.mid(1).toLower();
}

} // namespace

QString MakeFieldName(const QString &itemId)
{
    QString id = itemId;
    // Replaced before splitting because every capital starts a new word, so 'ACORD' left as it is
    // would fall apart into five one-letter words. The match is case-sensitive.
    id.replace(QLatin1String("ACORD"), QLatin1String("Acd"));

    QStringList words;
    // Stays -1 until the first capital or underscore, so leading lower-case letters and digits
    // never reach a word.
    qsizetype start = -1;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id.at(i);
        if (c == QLatin1Char('_')) {
            if (start >= 0)
                words << id.mid(start, i - start);
            start = i + 1;
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            if (start >= 0)
                words << id.mid(start, i - start);
            start = i;
        }
    }
    if (start >= 0)
        words << id.mid(start);

    QString name;
    // Empty words are skipped. For example, 'NamedInsured_FullName_A' splits into Named, Insured,
    // Full, Name and A, which abbreviate to Nmd, Insd, Full, Nm and A and join as
    // 'NmdInsdFullNmA'.
    for (const QString &word : std::as_const(words))
        if (!word.isEmpty())
            name += recased(abbreviate(word));
    return name;
}

} // namespace zqx::forms
