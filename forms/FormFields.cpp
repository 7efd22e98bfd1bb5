/*
 * Decides how each text field of a form is drawn in the editor: its colour (plain, the
 * double-click yellow or the active colour), whether it is read-only, and small font, position and
 * size corrections chosen by field name, form number and policy table. The name lists live in
 * function-local statics that are built on first use and only read afterwards. applyFieldFontRules
 * overwrites the font name and size outright, so running it after applyFieldPlacementRules would
 * undo the narrow font and the size 12 that the placement rules set. colourTextFields works on a
 * whole parsed form, while the other functions work on a single item or name.
 */
#include "FormFields.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace zqx::forms {

namespace {

const QString Narrow = QStringLiteral("Arial Narrow");

// name + each suffix letter from `first` to `last`.
QStringList lettered(const QString &name, char first, char last)
{
    // Inclusive at both ends, so lettered("AddIntFullNm", 'A', 'G') gives the seven names
    // AddIntFullNmA to AddIntFullNmG. A first letter after the last gives an empty list.
    QStringList names;
    for (char c = first; c <= last; ++c)
        names << name + QLatin1Char(c);
    return names;
}

QSet<QString> setOf(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Kept as a list, so lookups are linear. In applyFieldFontRules these fields are moved 3 right and
// centred.
const QStringList &letterFields()
{
    static const QStringList names = {
        "GenLibInsrLetterCdA", "VehInsrLetterCdA", "ExcessUmbrellaInsrLetterCdA",
        "WrkCompensationEmployersLibInsrLetterCdA", "OthPolInsrLetterCdA",
        "WrkCompensationEmployersLibAnyPersonsExcludedIndA", "CertificateOfInsGenLibAddInsdCdA",
        "CertificateOfInsAutLibAddInsdCdA", "CertificateOfInsExcessLibAddInsdCdA",
        "CertificateOfInsOthPolAddInsdCdA", "PolGenLibSubrogationWaivedCdA", "PolAutLibSubrogationWaivedCdA",
        "PolExcessLibSubrogationWaivedCdA", "PolWrkCompensationSubrogationWaivedCdA", "OthPolSubrogationWaivedCdA"};
    return names;
}

const QSet<QString> &policyDateFields()
{
    static const QSet<QString> names = {
        "PolGenLibEffDtA", "PolAutLibEffDtA", "PolExcessLibEffDtA", "PolWrkCompensationAndEmployersLibEffDtA",
        "OthPolPolEffDtA", "PolGenLibExpDtA", "PolAutLibExpDtA", "PolExcessLibExpDtA",
        "PolWrkCompensationAndEmployersLibExpDtA", "OthPolPolExpDtA"};
    return names;
}

const QSet<QString> &narrowCodeFields()
{
    // Each prefix is expanded over its letter range. The two double-letter names are added by hand
    // because the letter loop stops at Z.
    static const QSet<QString> names = [] {
        struct Range
        {
            const char *prefix;
            char first, last;
        };
        static const Range ranges[] = {
            {"ResPreviousAddrStOrProvCd", 'A', 'B'}, {"LocPhysAddrStOrProvCd", 'A', 'C'},
            {"DrvLicStOrProvCd", 'A', 'F'}, {"LossLocPhysAddrStOrProvCd", 'A', 'B'},
            {"LossContMailAddrStOrProvCd", 'A', 'B'}, {"LossInjPtyMailAddrStOrProvCd", 'A', 'Q'},
            {"LossWitMailAddrStOrProvCd", 'A', 'C'}, {"NmdInsdMailAddrStOrProvCd", 'A', 'B'},
            {"EmprPhysAddrStOrProvCd", 'A', 'B'}, {"PhysicianMailAddrStOrProvCd", 'A', 'A'},
            {"VehHiredBorrowedStOrProvCd", 'A', 'C'}, {"VehNonOwnedStOrProvCd", 'A', 'Z'},
            {"CommercialStructurePhysAddrStOrProvCd", 'A', 'K'}, {"VehTruckersHiredBorrowedStOrProvCd", 'A', 'F'},
            {"VehHiredPhysDmgStOrProvCd", 'A', 'P'}, {"WrkCompensationIndividualOwnershipPcnt", 'A', 'D'},
            {"WrkCompensationIndividualIncludedExcludedCd", 'A', 'D'}, {"WrkCompensationIndividualLocProId", 'A', 'D'},
            {"TransportedCommodityItmRevenuePcnt", 'A', 'D'}, {"BuildingImprovementWiringYear", 'A', 'B'},
            {"BuildingImprovementPlumbingYear", 'A', 'B'}, {"BuildingImprovementHeatingYear", 'A', 'B'},
        };
        QStringList list;
        for (const Range &r : ranges)
            list << lettered(QLatin1String(r.prefix), r.first, r.last);
        list << QStringLiteral("VehNonOwnedStOrProvCdAA") << QStringLiteral("VehNonOwnedStOrProvCdAB");
        return setOf(list);
    }();
    return names;
}

const QSet<QString> &limitAmountFields()
{
    // Placement always leaves these fields left-aligned, which undoes any centring set earlier.
    static const QSet<QString> names = {
        "GenLibEachOccLimAmtA", "GenLibFireDmgRentedPremisesEachOccLimAmtA", "GenLibMedicalExpEachPersLimAmtA",
        "GenLibPersAndAdvInjLimAmtA", "GenLibGenAggregateLimAmtA",
        "GenLibProductsAndCompletedOperationsAggregateLimAmtA", "GenLibOthCovLimAmtA",
        "VehCombinedSingleLimEachAccAmtA", "VehBodilyInjPerPersLimAmtA", "VehBodilyInjPerAccLimAmtA",
        "VehPropDmgPerAccLimAmtA", "VehOthCovLimAmtA", "ExcessUmbrellaUmbrellaEachOccAmtA",
        "ExcessUmbrellaUmbrellaAggregateAmtA", "ExcessUmbrellaOthCovLimAmtA", "WrkCompensationEmployersLibOthCovDescA",
        "WrkCompensationEmployersLibEmployersLibEachAccLimAmtA",
        "WrkCompensationEmployersLibEmployersLibDiseaseEachEmpLimAmtA",
        "WrkCompensationEmployersLibEmployersLibDiseasePolLimAmtA"};
    return names;
}

const QStringList &holderFields()
{
    static const QStringList names = {
        "CertificateHolderFullNmA",        "CertificateHolderMailAddrLn1A",       "CertificateHolderMailAddrLn2A",
        "CertificateHolderMailAddrCityNmA", "CertificateHolderMailAddrStOrProvCdA", "CertificateHolderMailAddrPostCdA",
        "AddIntFullNmA",                   "AddIntMailAddrLn1A",                  "AddIntMailAddrLn2A",
        "AddIntMailAddrCityNmA",           "AddIntMailAddrStOrProvCdA",           "AddIntMailAddrPostCdA"};
    return names;
}

void moveLeft(FormItem &item, int by)
{
    // Clamped at 0, so an item at left 4 moved by 6 ends at 0, not -2.
    item.left = std::max(0, item.left - by);
}

void shrinkFont(FormItem &item, int by)
{
    // The size changes only while it stays at least 1: size 9 shrunk by 2 becomes 7, and size 2
    // shrunk by 2 stays 2.
    if (item.fontSize > by)
        item.fontSize -= by;
}

} // namespace

ItemColor fieldColor()
{
    // Components are red, green and blue.
    return {198, 242, 253};
}

ItemColor doubleClickColor()
{
    return {255, 255, 0};
}

ItemColor activeFieldColor()
{
    return {117, 224, 251};
}

bool isDoubleClickField(const QString &name, const QString &policyTable)
{
    // The fixed set is checked first. After it, the insured's name lines count as double-click
    // fields only for policy tables DETC and DETF.
    static const QSet<QString> names = [] {
        QStringList list = lettered(QStringLiteral("AddIntFullNm"), 'A', 'G');
        list << "CanNonRnwDistFullNmA" << "CertificateHolderFullNmA" << "PolAutLibPolNumIdA" << "PolGenLibPolNumIdA"
             << "PolPolNumIdD" << "PolExcessLibPolNumIdA" << "PolPolNumIdE" << "ProContPersFullNmA"
             << "ProContPersEmailAddrA" << "PolWrkCompensationAndEmployersLibPolNumI"
             << "PolWrkCompensationAndEmployersLibPolNumIdA" << "PriorCovPolYearA" << "PriorCovEffYearA"
             << "NmdInsdContFullNmA" << "NmdInsdContFullNmB" << "FrmCmplDtA";
        return setOf(list);
    }();
    if (names.contains(name))
        return true;
    return (policyTable == QLatin1String("DETC") || policyTable == QLatin1String("DETF"))
        && (name == QLatin1String("NmdInsdFullNmA") || name == QLatin1String("NmdInsdFullNmAA"));
}

ItemColor recolouredField(const QString &name, const QString &policyTable)
{
    return isDoubleClickField(name, policyTable) ? doubleClickColor() : fieldColor();
}

ItemColor colourAfterLeaving(const QString &name)
{
    // Only these five return to the double-click colour when the cursor leaves. Every other field,
    // including other double-click fields, returns to the plain colour.
    static const QSet<QString> yellow = {"PolAutLibPolNumIdA", "PolExcessLibPolNumIdA",
                                         "PolWrkCompensationAndEmployersLibPolNumIdA", "PolGenLibPolNumIdA",
                                         "CertificateHolderFullNmA"};
    return yellow.contains(name) ? doubleClickColor() : fieldColor();
}

bool turnsYellowWhenActive(const QString &name, const QString &formNumber, bool accountHasWorkComp)
{
    static const QSet<QString> always = [] {
        QStringList list = lettered(QStringLiteral("AddIntFullNm"), 'A', 'G');
        list << "CanNonRnwDistFullNmA" << "CertificateHolderFullNmA" << "PolWrkCompensationAndEmployersLibPolNumIdA";
        return setOf(list);
    }();
    if (always.contains(name))
        return true;
    // A substring test, so form numbers such as '25' and '125' both go on to the certificate names
    // below.
    if (!formNumber.contains(QLatin1String("25")))
        return false;
    static const QSet<QString> onCertificates = {"PolPolNumIdD", "PolExcessLibPolNumIdA", "PolGenLibPolNumIdA",
                                                 "PolAutLibPolNumIdA"};
    return onCertificates.contains(name) || (name == QLatin1String("PolPolNumIdE") && accountHasWorkComp);
}

bool isReadOnlyField(const QString &name)
{
    static const QSet<QString> names = [] {
        QStringList list;
        // lettered("ProFullNmA", 'A', 'H') gives the double-letter names ProFullNmAA to
        // ProFullNmAH.
        list << "ProFullNmA" << lettered(QStringLiteral("ProFullNm"), 'C', 'H')
             << lettered(QStringLiteral("ProFullNmA"), 'A', 'H') << "ProCancellationFullNmA";
        return setOf(list);
    }();
    return names.contains(name);
}

bool NormaliseInsuredZip(QString &zip)
{
    // Spaces are removed before the length test, so the caller's zip changes even when the
    // function returns false.
    zip.remove(QLatin1Char(' '));
    // Five characters or fewer counts as a plain ZIP, so '12345' returns false.
    if (zip.size() <= 5)
        return false;
    QString digits = zip;
    digits.remove(QLatin1Char('-'));
    // Dashes are dropped and one is put back after the fifth character. '12345 6789' and
    // '12345-6789' both become '12345-6789', and '123456' becomes '12345-6'. Calling again on the
    // result leaves it unchanged and returns true.
    zip = digits.left(5) + QLatin1Char('-') + digits.mid(5, 10);
    return true;
}

void applyFieldFontRules(FormItem &item, const FieldStyleContext &context)
{
    // The form's own font information gives way to the user's form font.
    item.fontName = context.fieldFontName;
    item.fontSize = context.fieldFontSize;
    // Every field is bold, whatever the file said.
    item.bold = true;
    const QString &name = item.name;
    const bool letter = letterFields().contains(name);
    if (letter || policyDateFields().contains(name))
        item.left += 3;
    // These two fields are raised 8 and made 10 taller, and the font is 2 smaller when it is above
    // 2.
    if (name == QLatin1String("ConstructionRoofMaterialCdA") || name == QLatin1String("ResidentialStructureGarAreaA")) {
        item.top -= 8;
        item.height += 10;
        shrinkFont(item, 2);
    }
    if (letter)
        item.centred = true;
    const QString upper = name.toUpper();
    // Tested on the capitalised name, so any name holding 'Dt' in any casing, such as
    // 'PolGenLibEffDtA', gets the narrow font. Names holding '50' and the form completion date are
    // excluded.
    if (upper.contains(QLatin1String("DT")) && !upper.contains(QLatin1String("50"))
        && name != QLatin1String("FrmCmplDtA"))
        item.fontName = Narrow;
    if (lettered(QStringLiteral("VehModYear"), 'A', 'E').contains(name))
        item.fontName = Narrow;
}

void applyFieldPlacementRules(FormItem &item, const FieldStyleContext &context)
{
    const QString &name = item.name;
    // The font is filled only when still empty, so the face chosen by applyFieldFontRules stays
    // unless a rule below changes it.
    if (item.fontName.isEmpty())
        item.fontName = context.fieldFontName;

    // P1
    if (name == QLatin1String("NmdInsdMailAddrStOrProvCdA") || name == QLatin1String("ProMailAddrStOrProvCdA")
        || lettered(QStringLiteral("VehModYear"), 'A', 'Z').contains(name)) {
        // The rules run in order and add up when a name matches several. For example,
        // 'NmdInsdMailAddrStOrProvCdA' at left 100 moves to 94 and grows 12 wider here, then P3
        // moves it to 91, adds 3 and gives it the narrow font, and P2 adds 10 more when the zip
        // normalises.
        moveLeft(item, 6);
        item.width += 12;
    }
    // P2
    if ((name == QLatin1String("NmdInsdMailAddrPostCdA") || name == QLatin1String("NmdInsdMailAddrStOrProvCdA"))
        && context.insuredZip && NormaliseInsuredZip(*context.insuredZip)) {
        // Reached only when the context carries a zip. That zip is normalised in place and keeps
        // its new form, and the field goes narrow only when the zip was longer than five
        // characters.
        item.fontName = Narrow;
        item.width += 10;
    }
    // P3
    if (narrowCodeFields().contains(name)) {
        moveLeft(item, 3);
        item.width += 3;
        item.fontName = Narrow;
    }
    // P4
    if (name == QLatin1String("BuildingImprovementRoofingYearA") || name == QLatin1String("BuildingImprovementRoofingYearB")) {
        moveLeft(item, 4);
        item.width += 10;
    }
    // P5
    if (lettered(QStringLiteral("LocProId"), 'A', 'D').contains(name)) {
        moveLeft(item, 3);
        item.width += 5;
        // The font becomes 1 smaller when it is above 1.
        shrinkFont(item, 1);
    }
    // P6
    if (lettered(QStringLiteral("CommercialPropPremisesCoinsurancePcnt"), 'A', 'D').contains(name)) {
        // CoinsurancePcntA to D also match P9 below, so in all they move 6 left and grow 10 wider.
        // E to K get P9 only.
        moveLeft(item, 3);
        item.width += 5;
    }
    // P7
    if (lettered(QStringLiteral("NmdInsdMailAddrStOrProvCdA"), 'A', 'D').contains(name)) {
        moveLeft(item, 4);
        item.width += 7;
        item.fontName = Narrow;
        item.bold = true;
    }
    // P8
    if (lettered(QStringLiteral("CommercialPropPremisesValuationCd"), 'A', 'K').contains(name)
        || lettered(QStringLiteral("PriorCovPolYear"), 'A', 'C').contains(name)) {
        item.width += 1;
        item.fontName = Narrow;
    }
    // P9
    if (lettered(QStringLiteral("CommercialPropPremisesCoinsurancePcnt"), 'A', 'K').contains(name)
        || name == QLatin1String("BinderEffTimeA")) {
        moveLeft(item, 3);
        item.width += 5;
    }
    // P10
    for (const char *prefix : {"WrkCompensationPartThreeStOrProvCd", "WrkCompensationPart1StOrProvCd"})
        for (const char suffix : {'A', 'B', 'C', 'F', 'G', 'H'})
            if (name == QLatin1String(prefix) + QLatin1Char(suffix))
                item.width += 3;
    // P11
    if (context.formNumber == QLatin1String("133"))
        for (const char *prefix : {"LocPhysAddrLn1", "LocPhysAddrCityNm", "LocPhysAddrCouNm", "LocPhysAddrStOrProvCd",
                                   "LocPhysAddrPostCd"})
            if (lettered(QLatin1String(prefix), 'B', 'E').contains(name))
                item.top -= 4;

    if (isReadOnlyField(name))
        item.readOnly = true;
    // Turns off any centring that applyFieldFontRules or the file set.
    if (limitAmountFields().contains(name))
        item.centred = false;

    // Per-form rules R1 to R6.
    static const QStringList holderForms = {"20", "21", "23", "24", "25", "27", "29", "30", "75"};
    const QString &form = context.formNumber;
    // On the listed forms, holder fields grow 75 to the left with the right edge kept, and rise
    // 20. On form 28 they only grow. Form numbers are compared whole here, unlike the substring
    // test in turnsYellowWhenActive.
    if (holderFields().contains(name)) {
        if (holderForms.contains(form)) {
            item.left -= 75;
            item.width += 75;
            item.top -= 20;
        } else if (form == QLatin1String("28")) {
            item.left -= 75;
            item.width += 75;
        }
    }
    static const QStringList insuredLines = {"NmdInsdFullNmA", "NmdInsdMailAddrLn1A", "NmdInsdMailAddrLn2A",
                                             "NmdInsdMailAddrCityNmA"};
    // On forms 25 and 75 the insured lines grow 84 to the left with the right edge kept. On form
    // 35 the left edge moves 84 left and the right edge moves 86 right.
    if (insuredLines.contains(name)) {
        if (form == QLatin1String("25") || form == QLatin1String("75")) {
            item.left -= 84;
            item.width += 84;
        } else if (form == QLatin1String("35")) {
            item.left -= 84;
            item.width += 170;
        }
    }
    if ((form == QLatin1String("80") || form == QLatin1String("50"))
        && (name == QLatin1String("NmdInsdPhysAddrPostCdA") || name == QLatin1String("NmdInsdMailAddrPostCdB")))
        item.width += 12;
    static const QStringList lenderLines = {"LENDERNAMELINE1", "LENDERNAMELINE2", "LENDERNOTICEADDRESS",
                                            "LENDERHEADOFFICE", "POLICYNUMBER",    "INSURANCECOMPANY",
                                            "NAMEDINSURED",    "ISSUEDATE",        "AGENCYLOCATION"};
    // Lender lines of form '438 BFU' print at size 12 only for tables DETF and DETC, which
    // replaces the size the font rules gave.
    if (form == QLatin1String("438 BFU")
        && (context.policyTable == QLatin1String("DETF") || context.policyTable == QLatin1String("DETC"))
        && lenderLines.contains(name))
        item.fontSize = 12;
}

int borderlessGrowth(int borderHeight)
{
    // For border height h, the item grows by 2h+1 and is lifted by h+1. h = 2 gives 5 and 3, and h
    // = 0 gives 1 and 1.
    return 2 * borderHeight + 1;
}

int borderlessLift(int borderHeight)
{
    return borderHeight + 1;
}

void colourTextFields(XfdlForm &form, const QString &policyTable)
{
    // Trails one text field behind the loop: a field is recoloured only once a later text field is
    // found, which leaves the final one to the checks after the loop. lastPage is the page that
    // holds it.
    FormItem *last = nullptr;
    const FormPage *lastPage = nullptr;
    for (FormPage &page : form.pages)
        for (FormItem &item : page.items)
            if (item.kind == FormItemKind::TextField) {
                // Kept aside: the last field's own colour from the file.
                if (last)
                    last->color = recolouredField(last->name, policyTable);
                last = &item;
                lastPage = &page;
            }
    // A form without text fields returns here with nothing coloured.
    if (!last)
        return;
    // The last field keeps any colour it already has, while every earlier field was recoloured
    // whatever it had.
    if (!last->color)
        last->color = recolouredField(last->name, policyTable);
    // A read-only field takes its page's colour, or white when the page has none. This check and
    // the insured check below are made for the last field only.
    if (last->readOnly)
        last->color = lastPage->color.value_or(ItemColor{255, 255, 255});
    // The insured's name turns yellow here for every policy table, not only for DETC and DETF as
    // in recolouredField.
    if (last->name == QLatin1String("NmdInsdFullNmA") || last->name == QLatin1String("NmdInsdFullNmAA"))
        last->color = doubleClickColor();
    // Lines the prefill shows in the page's colour keep it.
    for (FormPage &page : form.pages)
        for (FormItem &item : page.items)
            if (item.kind == FormItemKind::TextField && item.parentColor)
                item.color = page.color.value_or(ItemColor{255, 255, 255});
}

} // namespace zqx::forms
