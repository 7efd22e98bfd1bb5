/*
 * Fills one form field at a time from the loaded policy, account, agency, holder and vehicle data,
 * so each item's text, check state, font or position can be set before the form is shown.
 * PrefillField is the single entry point: it passes the same item through a fixed series of
 * handlers, and each handler acts only on the field names it knows. A name can be matched by more
 * than one handler, and the last write wins, so formSpecific runs last and can blank or replace
 * what earlier steps put in. The household account row is read lazily at most once per FormPrefill
 * and reused by every later lookup.
 */
#include "Prefill.h"

#include "FormFields.h"
#include "FormsDataModule.h"
#include "PrefillSupport.h"
#include "PrefillValues.h"

#include <QDate>
#include <QtMath>

namespace zqx::forms {

using namespace prefill;

// Appends a line to a text field, adding a newline only when text is already there, so "a" then
// "b" gives "a\nb". Items of any other kind are left untouched.
void addLine(FormItem &item, const QString &line)
{
    if (item.kind != FormItemKind::TextField)
        return;
    item.text = item.text.isEmpty() ? line : item.text + QLatin1Char('\n') + line;
}

void setText(FormItem &item, const QString &text)
{
    // A text rule meeting a check box of the same name leaves it alone.
    if (item.kind == FormItemKind::TextField)
        item.text = text;
}

// Only check boxes take a checked state, so a check rule that meets a text field of the same name
// does nothing.
void setChecked(FormItem &item, bool checked)
{
    if (item.kind == FormItemKind::CheckBox)
        item.checked = checked;
}

namespace {

// Moves the item left and up by the given pixels and grows it. For example, shift(item, 2, 0, 4)
// moves the left edge 2 left and widens by 4, so the right edge ends 2 further right. Each call
// adds to earlier shifts, so an item that passes through PrefillField twice moves twice.
void shift(FormItem &item, int left, int up, int widen = 0, int taller = 0)
{
    item.left -= left;
    item.top -= up;
    item.width += widen;
    item.height += taller;
}

// The pixel height of a font of that many points on the form's screen.
int pixelHeight(const FormItem &item)
{
    // Sizes of zero or less fall back to 10 points, which gives qRound(10 * 96 / 72) = 13 pixels
    // at 96 dots per inch.
    const int points = item.fontSize > 0 ? item.fontSize : 10;
    return qRound(points * 96.0 / 72.0);
}

const char *const lettersAAtoAH[] = {"AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"};

} // namespace

// Keeps references to the data module and its Records rather than copies, so later loads into the
// module show up here. The form number and policy table are stored trimmed.
FormPrefill::FormPrefill(FormsDataModule &dm, const QString &formNumber)
    : m_dm(dm)
    , m_r(dm.Records)
    , m_f(formNumber.trimmed())
    , m_t(dm.PolicyTable.trimmed())
{
}

// Reads a field of the parent policy record that LoadParentPolicy fills.
QString FormPrefill::pol(const char *field) const
{
    return m_r.ParentPol[QLatin1String(field)];
}

// Reads a field of the current vehicle record, which is empty for tables other than DETA.
QString FormPrefill::veh(const char *field) const
{
    return m_r.CurrentVehicle[QLatin1String(field)];
}

// The flag is set before the query runs, so a missing household row is not queried again. Every
// later column then reads from the empty m_account.
QString FormPrefill::account(const char *column)
{
    if (!m_accountRead) {
        m_accountRead = true;
        if (auto row = firstRow(QStringLiteral("account"), QStringLiteral("SELECT * FROM HOUSEHOLD WHERE PK_ID = :KEY"),
                                {{QStringLiteral("KEY"), m_dm.AccountKey.trimmed()}}))
            m_account = *row;
    }
    return m_account[QLatin1String(column)];
}

// The general liability section counts as shown when Liability is "Y" or any of four GL limits is
// non-blank.
bool FormPrefill::glShown() const
{
    return pol("Liability") == QLatin1String("Y") || !pol("GL_Agg").trimmed().isEmpty()
        || !pol("GL_Ea_Occ").trimmed().isEmpty() || !pol("GL_Dmg_Rent_Prem").trimmed().isEmpty()
        || !pol("Gl_Prod_Comp_Ops").trimmed().isEmpty();
}

// The auto section counts as shown when any of the five CAuto coverage flags or GL_CSL is "Y", or
// when any of four auto limits is non-blank.
bool FormPrefill::autoShown() const
{
    for (const char *flag : {"CAuto_All_Owned", "CAuto_Any_Auto", "CAuto_Hired", "CAuto_Non_Owned", "CAuto_Sched"})
        if (pol(flag) == QLatin1String("Y"))
            return true;
    if (pol("GL_CSL").trimmed() == QLatin1String("Y"))
        return true;
    for (const char *limit : {"AutoBIPerPerson", "CAUTO_PD", "GL_CSL_Ann_Agr_Prod", "GL_CSL_Occ"})
        if (!pol(limit).trimmed().isEmpty())
            return true;
    return false;
}

// Cuts the carrier name to the number of characters that fit the width. Each character is taken as
// 0.54 of the font's pixel height. For a 13-pixel font that is qRound(7.02) = 7 pixels, so a
// 100-pixel field keeps 100 / 7 = 14 characters. A longer name gets those 14 plus an ellipsis. A
// zero or negative per-character size returns the name uncut.
QString FormPrefill::CarrierFitText(const QString &carrier, int width, int fontPixelHeight)
{
    const int perCharacter = qRound(std::abs(fontPixelHeight) * 0.54);
    if (perCharacter <= 0)
        return carrier;
    const QString cut = carrier.left(width / perCharacter);
    return cut == carrier.trimmed() ? cut : cut + QChar(0x2026);
}

void FormPrefill::PrefillField(FormItem &item)
{
    // Saved forms show what was saved, nothing else.
    if (m_dm.SavedFormsTabActive || item.name.isEmpty())
        return;
    // Field-name mode replaces every text field's content with its own name in small red type and
    // skips all prefill rules. Check boxes fall through to normal prefill.
    if (m_dm.FieldNameMode && item.kind == FormItemKind::TextField) {
        item.text = item.name;
        item.fontName = QStringLiteral("Arial Narrow");
        item.fontSize = 6;
        item.textColor = ItemColor{255, 0, 0};
        return;
    }
    // The order matters: later steps overwrite earlier ones for the same name, and layout shifts
    // made here add to those made by later handlers.
    agencyFields(item);
    layoutAdjustments(item);
    holderFields(item);
    policyDescriptions(item);
    insuredFields(item);
    policyIdentity(item);
    insurerFields(item);
    autoCoverages(item);
    liabilityAndAutoLimits(item);
    propertyFields(item);
    fireEvidence(item);
    dwellingDetails(item);
    watercraft(item);
    umbrellaUnderlying(item);
    workCompLimits(item);
    autoVehicleRows(item);
    commercialVehicleOf50(item);
    driverRows(item);
    commercialVehicleRows(item);
    locationRows(item);
    claimRows(item);
    classRows(item);
    formSpecific(item);
}

void FormPrefill::agencyFields(FormItem &item)
{
    const QString &n = item.name;
    const AgencyProfile &a = m_dm.Agency;
    // Marks an agency line as using the parent's colour and sets whether the user may edit it.
    auto lineOf = [&](bool readOnly) {
        item.readOnly = readOnly;
        item.parentColor = true;
    };
    // Form 36 keeps ProFullNmB and ProFullNmC out of the locked agency-name rule. The block at the
    // end of this method handles them instead.
    const bool form36 = fIs("36");
    if (named(n, "ProFullNm", {"A", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "BA", "BB", "D", "E", "F", "G", "H"})
        || is(n, "ProCancellationFullNmA") || (!form36 && named(n, "ProFullNm", {"B", "C"}))) {
        setText(item, a.Agency);
        lineOf(true);
    }
    static const std::initializer_list<const char *> producerLetters = {"A",  "B",  "C",  "D",  "AA",
                                                                        "AB", "AC", "AD", "BA", "BB"};
    if (named(n, "ProMailAddrLn1", producerLetters)) {
        setText(item, a.Street);
        lineOf(false);
    } else if (named(n, "ProMailAddrLn2", producerLetters)) {
        // When the mailing address equals the street address, the second line keeps whatever text
        // it already had.
        if (a.Mailing != a.Street)
            setText(item, a.Mailing);
        lineOf(false);
    } else if (named(n, "ProMailAddrCityNm", producerLetters)) {
        setText(item, a.City);
        lineOf(false);
    } else if (named(n, "ProMailAddrStOrProvCd", producerLetters)) {
        setText(item, a.State);
        lineOf(false);
    } else if (named(n, "ProMailAddrPostCd", producerLetters)) {
        setText(item, a.Zip);
        lineOf(false);
    } else if (named(n, "ProContPersFullNm", {"A", "C", "D"})) {
        // Falls back to the agency name when no contact person is set.
        setText(item, m_dm.AcordContact.isEmpty() ? a.Agency : m_dm.AcordContact);
        lineOf(true);
    } else if (named(n, "ProContPersPhNum", producerLetters) || named(n, "ProPhNum", {"A", "B", "C", "D"})) {
        setText(item, a.Phone);
        lineOf(false);
    } else if (isAny(n, {"ProFaxNumA", "ProContPersFaxNumA"})) {
        setText(item, a.Fax);
        lineOf(false);
    } else if (is(n, "ProContPersEmailAddrA")) {
        setText(item, a.Email);
    } else if (is(n, "FrmCmplDtA")) {
        setText(item, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    } else if (is(n, "ProCustIdA")) {
        setText(item, QStringLiteral("Account ") + account("PK_ID"));
    }
    // On form 36 these three fields stay editable and drop the parent colour. Only ProFullNmC gets
    // the agency name.
    if (form36 && isAny(n, {"ProContPersFullNmB", "ProFullNmB", "ProFullNmC"})) {
        if (is(n, "ProFullNmC"))
            setText(item, a.Agency);
        item.readOnly = false;
        item.parentColor = false;
    }
}

void FormPrefill::layoutAdjustments(FormItem &item)
{
    const QString &n = item.name;
    // These rules change only position, size or font, never text. They run before the content
    // handlers, so those handlers' own shifts add to these.
    if (letterIn(n, "DrvVehUsePcnt", 'A', 'M')) {
        shift(item, 2, 0, 4);
    } else if (letterIn(n, "DrvLicYear", 'A', 'M')) {
        shift(item, 3, 0, 5);
        item.fontName = QStringLiteral("ARIAL NARROW");
        // Font size never drops below 1.
        if (item.fontSize > 1)
            item.fontSize -= 1;
    } else if (letterIn(n, "LocPhysAddrPostCd", 'A', 'G')) {
        shift(item, 3, 0, 5);
        item.fontName = QStringLiteral("ARIAL NARROW");
    } else if (is(n, "NmdInsdMailAddrStOrProvCdA")) {
        shift(item, 0, 2);
    } else if (isAny(n, {"PolExcessLibEffDtA", "PolExcessLibExpDtA", "OthPolPolEffDtA", "OthPolPolExpDtA",
                         "PolWrkCompensationAndEmployersLibEffDtA", "PolWrkCompensationAndEmployersLibExpDtA"})) {
        shift(item, 2, 0, 4);
    } else if (is(n, "InsrMailAddrStOrProvCdA")) {
        // Sets an absolute size here rather than a relative shift.
        item.width = 51;
        item.height = 20;
    } else if (is(n, "CommercialStructureBuiltYearA") && !fHas("50")) {
        shift(item, 2, 0, 8);
    }
}

void FormPrefill::holderFields(FormItem &item)
{
    const QString &n = item.name;
    const TextRecord &h = m_r.CurrentHolder;
    // Holder name and address lines are packed by HolderAddressRule. When ADDRESS4 is used, the
    // name and first line share one field, so the city field gets the fourth line.
    const HolderLines holder = HolderAddressRule(h[QStringLiteral("CERTHOLDER")], h[QStringLiteral("ADDRESS1")],
                                                 h[QStringLiteral("ADDRESS2")], h[QStringLiteral("ADDRESS3")],
                                                 h[QStringLiteral("ADDRESS4")]);
    if (isAny(n, {"CertificateHolderFullNmA", "AddIntFullNmA"}))
        setText(item, holder.name);
    else if (isAny(n, {"CertificateHolderMailAddrLn1A", "AddIntMailAddrLn1A"}))
        setText(item, holder.line1);
    else if (isAny(n, {"CertificateHolderMailAddrLn2A", "AddIntMailAddrLn2A"}))
        setText(item, holder.line2);
    else if (isAny(n, {"CertificateHolderMailAddrCityNmA", "AddIntMailAddrCityNmA"}))
        setText(item, holder.line3);
    // On auto policies the loan number comes from the current vehicle's first lender, and on other
    // tables from the current holder. The mortgagee box is checked only when that number is
    // non-empty.
    const QString loan = tIs("DETA") ? veh("LENDER1_LOAN_NUMBER") : h[QStringLiteral("LOANNUMBER")];
    if (named(n, "AddIntAcctNumId", {"A", "B"}))
        setText(item, loan);
    else if (is(n, "AddIntIntMortgageeIndA"))
        setChecked(item, !loan.isEmpty());
    // When no lender row exists, the name and first-line fields keep their current text, but the
    // second line and city are cleared.
    if (!fIs("35") && isAny(n, {"CanNonRnwDistFullNmA", "CanNonRnwDistMailAddrLn1A", "CanNonRnwDistMailAddrLn2A",
                                "CanNonRnwDistMailAddrCityNmA"})) {
        const std::optional<Row> lender = lenderRow();
        if (!lender) {
            if (isAny(n, {"CanNonRnwDistMailAddrLn2A", "CanNonRnwDistMailAddrCityNmA"}))
                setText(item, QString());
        } else {
            const Row &l = *lender;
            const HolderLines lines = HolderAddressRule(l[QStringLiteral("LIENHOLDER")], l[QStringLiteral("ADDRESS1")],
                                                        l[QStringLiteral("ADDRESS2")], l[QStringLiteral("ADDRESS3")],
                                                        l[QStringLiteral("ADDRESS4")]);
            if (is(n, "CanNonRnwDistFullNmA"))
                setText(item, lines.name);
            else if (is(n, "CanNonRnwDistMailAddrLn1A"))
                setText(item, lines.line1);
            else if (is(n, "CanNonRnwDistMailAddrLn2A"))
                setText(item, lines.line2);
            else
                setText(item, lines.line3);
        }
    }
    // Compared trimmed and case-insensitively, unlike the other name matches here.
    if (n.trimmed().compare(QLatin1String("PolCancellationCertificateHolderWrittenNotDyCntA"), Qt::CaseInsensitive) == 0
        || n.trimmed().compare(QLatin1String("PolCancellationCertificateHolderWrittenNotDyCntB"), Qt::CaseInsensitive)
            == 0)
        setText(item, QStringLiteral("10"));
}

void FormPrefill::policyDescriptions(FormItem &item)
{
    const QString &n = item.name;
    const QString form = pol("PolForm");
    const QString upperForm = form.toUpper();
    // Only BASIC, BROAD and SPECIAL count as named forms, case-insensitively. Any other value,
    // including an empty one, checks "Other" and copies the raw form text.
    const bool namedForm = upperForm == QLatin1String("BASIC") || upperForm == QLatin1String("BROAD")
        || upperForm == QLatin1String("SPECIAL");
    static const std::initializer_list<const char *> lineLetters = {"A",  "AA", "AB", "AC", "AD", "AE",
                                                                    "AF", "AG", "AH", "BA", "BB"};
    if (is(n, "FrmCurrPageNumA")) {
        setText(item, QStringLiteral("1"));
    } else if (isAny(n, {"PolTypeDescA", "InsrLnOfBusA"})) {
        QString type = pol("PolicyType");
        if (type.isEmpty()) {
            static const QHash<QString, QString> lines = {
                {"DETA", "Auto"},  {"DETB", "Boat"},         {"DETC", "Commercial"}, {"DETEQ", "Earthquake"},
                {"DETF", "Fire/Dwelling/Homeowner/Mobile Home"}, {"DETFLD", "Flood"}, {"DETS", "Surplus"},
                {"DETU", "Umbrella"}, {"DETW", "Work Comp"}};
            // When PolicyType is empty, the line name comes from the policy table. An unknown
            // table gives an empty string.
            type = lines.value(m_t);
        }
        setText(item, type);
    } else if (is(n, "InsrProdDescA")) {
        setText(item, pol("PolicyName"));
    } else if (is(n, "BinderGenLibCovFormsDescA")) {
        setText(item, pol("PolicyType") + QStringLiteral(" - ") + form);
    } else if (is(n, "BinderVehLibCovFormsDescA")) {
        // The policy name is appended rather than set, so text already in the field stays. A found
        // commercial policy instead replaces the text with a fixed label.
        if (tIs("DETA"))
            addLine(item, pol("PolicyName"));
        else if (tIs("DETC") && m_r.policyFound())
            setText(item, QStringLiteral("Commercial Auto Liability "));
        else if (tIs("DETC"))
            addLine(item, pol("PolicyName"));
    } else if (is(n, "BinderPropCovFormsDescA")) {
        // Three coverage lines are appended, one per line, only when a fire or dwelling policy was
        // found.
        if (tIs("DETF") && m_r.policyFound()) {
            addLine(item, QStringLiteral("Dwelling/Building"));
            addLine(item, QStringLiteral("Separate Structures"));
            addLine(item, QStringLiteral("Personal Property"));
        }
    } else if (is(n, "PolPolTypeBasicIndA")) {
        setChecked(item, upperForm == QLatin1String("BASIC"));
    } else if (is(n, "PolPolTypeBroadIndA")) {
        setChecked(item, upperForm == QLatin1String("BROAD"));
    } else if (is(n, "PolPolTypeSpecialIndA")) {
        setChecked(item, upperForm == QLatin1String("SPECIAL"));
    } else if (is(n, "PolPolTypeOthDescA")) {
        if (!namedForm)
            setText(item, form);
    } else if (is(n, "PolPolTypeOthIndA")) {
        if (!namedForm)
            setChecked(item, true);
    } else if (named(n, "PolBroadLnOfBusPersInd", lineLetters)
               || (fHas("50") && named(n, "PolBroadLnOfBusPersInd", {"B", "C", "D"}))) {
        setChecked(item, tIs("DETA"));
    } else if (named(n, "PolBroadLnOfBusCommercialInd", lineLetters)
               || (fHas("50") && named(n, "PolBroadLnOfBusCommercialInd", {"B", "C", "D"}))) {
        setChecked(item, tIs("DETC"));
    } else if (is(n, "NmdInsdTaxIdA")) {
        setText(item, pol("FEIN"));
    } else if (is(n, "NmdInsdSICCdA")) {
        if (tIs("DETW"))
            setText(item, m_r.WorkComp[QStringLiteral("SIC")]);
    } else if (isAny(n, {"CertificateOfLibInsAcdFrmRemTxtA", "CommercialPolOperationsDescA",
                         "CertificateOfAviationLibInsAcdFrmRemTxtA", "CertificateOfAircraftInsAcdFrmRemTxtA",
                         "CertificateOfMarineEnergyInsRemTxtA", "BusInfoBusTypeOthDescA", "BusInfoOperationsDescA",
                         "AviationInsBinderAcdFrmRemTxtA", "AircraftInsBinderAcdFrmRemTxtA", "CrimeInfoPropDescA"})) {
        setText(item, pol("OperationDescription"));
    } else if (is(n, "EvidenceOfPropPropDescA")) {
        // Lists up to the first four vehicles, one per line, as year, make and model, then two
        // spaces and the VIN.
        if (tIs("DETA"))
            for (int i = 0; i < m_r.VehicleList.size() && i < 4; ++i) {
                const TextRecord &v = m_r.VehicleList.at(i);
                addLine(item, v[QStringLiteral("CarYear")] + QLatin1Char(' ') + v[QStringLiteral("VehMake")]
                                  + QLatin1Char(' ') + v[QStringLiteral("VehModel")] + QStringLiteral("  ")
                                  + v[QStringLiteral("Vin")]);
            }
    } else if (is(n, "BinderOperationsDescA")) {
        const QString line = veh("CARYEAR") + QLatin1Char(' ') + veh("VEHMAKE") + QLatin1Char(' ') + veh("VEHMODEL")
            + QStringLiteral("  ") + veh("VIN");
        // Lines other than auto have no vehicle: no line of blanks.
        if (!line.trimmed().isEmpty())
            addLine(item, line);
    }
}

void FormPrefill::insuredFields(FormItem &item)
{
    const QString &n = item.name;
    FormsDataModule &d = m_dm;
    // Every form except those whose number contains "80" also fills the B copy of each insured
    // address field.
    const bool withB = !fHas("80");
    auto block = [&](const char *stem, std::initializer_list<const char *> letters) {
        return named(n, stem, letters) || (withB && named(n, stem, {"B"}));
    };
    static const std::initializer_list<const char *> full = {"A",  "C",  "D",  "E",  "F",  "G",  "H",
                                                             "AA", "AB", "AC", "AD", "AE", "AF", "AG",
                                                             "AH", "BA", "BB", "CA", "DA"};
    if (named(n, "NmdInsdFullNm", {"A", "B", "C", "D", "E", "F", "G", "H", "AA", "AB", "BA", "BB", "CA", "DA"})) {
        // Double-click fields for this table are left for the user.
        if (!isDoubleClickField(n, m_t))
            setText(item, d.InsuredName);
    } else if (block("NmdInsdMailAddrLn1", full) || is(n, "NmdInsdPhysAddrLn1A")) {
        setText(item, d.InsuredAddress1);
    } else if (block("NmdInsdMailAddrLn2", {"A", "C", "D", "E", "F", "G", "H", "AA", "AB", "AC", "AD", "AE", "AF",
                                            "AG", "AH", "BB"})
               || is(n, "NmdInsdPhysAddrLn2A")) {
        setText(item, d.InsuredAddress2);
        // The address, city and zip fields each get a small upward nudge as they are filled.
        shift(item, 0, 1);
    } else if (block("NmdInsdMailAddrCityNm", full) || is(n, "NmdInsdPhysAddrCityNmA")) {
        setText(item, d.InsuredCity);
        shift(item, 0, 2, 0, -1);
    } else if (block("NmdInsdMailAddrStOrProvCd", full) || isAny(n, {"NmdInsdPhysAddrStOrProvCdA", "CanNonRnwStOrProvCdA"})) {
        setText(item, d.InsuredState);
    } else if (block("NmdInsdMailAddrStOrProvNm", {"A", "C", "D", "E", "F", "G", "H", "AA", "AB", "AC", "AD", "BA",
                                                   "BB", "CA", "DA"})) {
        setText(item, StateName(d.InsuredState));
    } else if (block("NmdInsdMailAddrPostCd", full) || is(n, "NmdInsdPhysAddrPostCdA")) {
        // Strips spaces from the module's own InsuredZip, so every later use of that value sees it
        // without spaces.
        d.InsuredZip.remove(QLatin1Char(' '));
        setText(item, d.InsuredZip);
        shift(item, 4, 2, 0, -1);
    } else if (is(n, "LocPhysAddrCouNmA")) {
        setText(item, d.InsuredCounty);
    } else if (is(n, "NmdInsdPriPhNumA")) {
        setText(item, FormatPhone(account("PHONE")));
    } else if (is(n, "NmdInsdSecPhNumA")) {
        setText(item, FormatPhone(account("OTHERPHONE")));
    } else if (is(n, "NmdInsdPriEmailAddrA")) {
        setText(item, account("HH_EMAIL"));
    } else if (n.startsWith(QLatin1String("NmdInsdLegalEntity"))) {
        // The account types as the account screen offers them.
        const QString type = account("ENTITYTYPE").trimmed();
        // Compares the trimmed account entity type case-insensitively against each listed name.
        auto typeIs = [&](std::initializer_list<const char *> types) {
            for (const char *t : types)
                if (type.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        if (is(n, "NmdInsdLegalEntitySoleProprietorIndA"))
            setChecked(item, typeIs({"Sole Proprietor"}));
        else if (is(n, "NmdInsdLegalEntityLimitedLibCorporationIndA"))
            setChecked(item, typeIs({"LLC", "Limited Corp."}));
        else if (is(n, "NmdInsdLegalEntityPartnershipIndA"))
            setChecked(item, typeIs({"Partnership", "Joint Venture"}));
        else if (is(n, "NmdInsdLegalEntityLimitedLibPartnershipIndA"))
            setChecked(item, typeIs({"LLP", "Limited Partnership"}));
        else if (is(n, "NmdInsdLegalEntityCorporationIndA"))
            setChecked(item, typeIs({"Corporation", "S-Corporation"}));
        else if (is(n, "NmdInsdLegalEntityNotForProfitIndA"))
            setChecked(item, account("NONPROFIT") == QLatin1String("Y"));
    } else if (isAny(n, {"NameLocPhysAddrLn1A", "LocPhysAddrLn1A", "LossLocPhysAddrLn1A"})) {
        setText(item, pol("Address1"));
    } else if (isAny(n, {"LocPhysAddrCityNmA", "LossLocPhysAddrCityNmA"})) {
        setText(item, pol("City"));
    } else if (isAny(n, {"LocPhysAddrStOrProvCdA", "LossLocPhysAddrStOrProvCdA"})) {
        setText(item, pol("State"));
    } else if (isAny(n, {"LocPhysAddrPostCdA", "LossLocPhysAddrPostCdA"})) {
        setText(item, FormatPostalCode(pol("Zip")));
    }
}

void FormPrefill::policyIdentity(FormItem &item)
{
    const QString &n = item.name;
    // Computed once per call and shared by the number, date and letter rules below.
    const bool gl = glShown();
    const bool autos = autoShown();
    static const std::initializer_list<const char *> later = {"AA", "AB", "AC", "AD", "AE",
                                                              "AF", "AG", "AH", "BA", "BB"};
    if (named(n, "PolPolNumId", {"A", "B", "C", "D", "E", "F", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "BA", "BB"})
        || isAny(n, {"BinderBinderIdA", "UnderlyingPolOthPolPolNumIdA"}) || (gl && is(n, "PolGenLibPolNumIdA"))
        || (autos && is(n, "PolAutLibPolNumIdA"))) {
        setText(item, pol("PolNum"));
        // Policy number fields lose one pixel of height each time they are filled.
        item.height -= 1;
    } else if (is(n, "PolPropPolNumIdA")) {
        setText(item, pol("PolNum"));
    } else if (named(n, "PolEffDt", {"A", "B"}) || named(n, "PolEffDt", later) || is(n, "BinderEffDtA")
               || (fHas("50") && named(n, "PolEffDt", {"C", "D"})) || (gl && is(n, "PolGenLibEffDtA"))
               || (autos && is(n, "PolAutLibEffDtA"))) {
        setText(item, pol("Effective"));
        shift(item, 2, 0, 4);
    } else if (is(n, "PolExpDtB") || named(n, "PolExpDt", later) || is(n, "BinderExpDtA")
               || ((fHas("25") || fHas("50")) && is(n, "PolExpDtA")) || (fHas("50") && named(n, "PolExpDt", {"C", "D"}))
               || (gl && is(n, "PolGenLibExpDtA")) || (autos && is(n, "PolAutLibExpDtA"))) {
        setText(item, pol("Renewal"));
    } else if (is(n, "PolPropEffDtA")) {
        setText(item, pol("Effective"));
    } else if (is(n, "PolPropExpDtA")) {
        setText(item, pol("Renewal"));
    } else if (named(n, "PolInceptionDt", {"A", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"})) {
        setText(item, pol("Inception"));
    } else if (is(n, "BinderEffTimeA")) {
        setText(item, pol("EffectiveTime"));
    } else if (named(n, "CanNonRnwCanNonRnwDt", {"A", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"})) {
        setText(item, pol("Cancel"));
    } else if (isAny(n, {"PolPmtFullTermPremAmtA", "GenLibLnOfBusTotalPremAmtA"})
               || (!fHas("50") && is(n, "PolPmtEstTotalAmtA"))) {
        setText(item, FormatMoney(pol("Premium")));
    } else if (is(n, "GenLibInsrLetterCdA")) {
        // This check uses a wider test than glShown: GL_CSL and GL_Pers_Advert also count.
        bool any = pol("Liability") == QLatin1String("Y");
        for (const char *f : {"GL_Agg", "GL_Ea_Occ", "GL_Dmg_Rent_Prem", "Gl_Prod_Comp_Ops", "GL_CSL", "GL_Pers_Advert"})
            any = any || !pol(f).trimmed().isEmpty();
        if (any)
            setText(item, QStringLiteral("A"));
    } else if (is(n, "VehInsrLetterCdA")) {
        if (autos)
            setText(item, QStringLiteral("B"));
    } else if (is(n, "InsrFullNmB")) {
        // The B insurer name needs one of the five CAuto flags. The other auto limits that
        // autoShown counts do not fill it.
        for (const char *flag : {"CAuto_Any_Auto", "CAuto_All_Owned", "CAuto_Sched", "CAuto_Hired", "CAuto_Non_Owned"})
            if (pol(flag) == QLatin1String("Y")) {
                setText(item, pol("Carrier"));
                break;
            }
    }
}

void FormPrefill::insurerFields(FormItem &item)
{
    const QString &n = item.name;
    if (named(n, "InsrFullNm", {"A", "E", "F", "G", "H", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH", "BA", "BB"})) {
        // Fits the carrier name to this item's width and font, then stops, so no carrier lookup is
        // made for these names.
        setText(item, CarrierFitText(pol("Carrier"), item.width, pixelHeight(item)));
        return;
    }
    const bool naic = named(n, "InsrNAICCd", {"A", "AA", "AB", "AC", "AD", "BA", "BB"})
        || (fHas("50") && named(n, "InsrNAICCd", {"B", "C", "D"}));
    const bool stateId = named(n, "InsrStId", {"A", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"});
    static const std::initializer_list<const char *> address = {"A", "AA", "AB", "AC", "AD"};
    const bool line1 = named(n, "InsrMailAddrAddrLn1", address);
    const bool line2 = named(n, "InsrMailAddrAddrLn2", address);
    const bool city = named(n, "InsrMailAddrCityNm", address);
    const bool phone = is(n, "InsrPriPhNumA");
    // Returns before the carrier lookup when the name is not one of the carrier-detail fields.
    if (!(naic || stateId || line1 || line2 || city || phone))
        return;
    const std::optional<Row> carrier = carrierRow();
    if (!carrier)
        return;
    const Row &c = *carrier;
    // An NAIC field that already holds text keeps it. When a name matches more than one rule, the
    // first match in this chain decides.
    if (naic && item.text.trimmed().isEmpty())
        setText(item, c[QStringLiteral("NAIC_CODE")]);
    else if (stateId)
        setText(item, c[QStringLiteral("CARRIERCODE")]);
    else if (phone)
        // The insurer's phone, on every form (not the insured's).
        setText(item, c[QStringLiteral("MAINPHONE")]);
    else if (line1)
        setText(item, c[QStringLiteral("ADDRESS1")]);
    else if (line2)
        setText(item, c[QStringLiteral("ADDRESS2")]);
    else if (city)
        setText(item, c[QStringLiteral("ADDRESS3")]);
}

void FormPrefill::formSpecific(FormItem &item)
{
    const QString &n = item.name;
    // Clears the item's text when its name matches the stem with one of the letters.
    auto blank = [&](const char *stem, std::initializer_list<const char *> letters) {
        if (named(n, stem, letters))
            setText(item, QString());
    };
    auto blankCertificateRows = [&] {
        blank("PolPolNumId", {"B", "C", "D", "E", "F", "G"});
        blank("PolEffDt", {"B", "C", "D", "E", "F", "G"});
        blank("PolExpDt", {"B", "C", "D", "E", "F", "G"});
        blank("InsrFullNm", {"B", "C", "D", "E", "F", "G", "H"});
        blank("InsrNAICCd", {"B", "C", "D", "E", "F", "G", "H"});
        blank("NmdInsdFullNm", {"B", "C", "D", "E", "F", "G", "H", "I"});
    };
    // Runs after all other handlers, so each blank here removes whatever they filled into the
    // extra policy rows.
    if (tIs("DETS") || tIs("DETF"))
        blankCertificateRows();
    if (fHas("68") || fIs("1") || fIs("20") || fIs("21") || fIs("22") || fIs("23") || fIs("24") || fIs("26")
        || fIs("29") || fIs("36") || fIs("37") || fIs("76"))
        blankCertificateRows();
    // On form 25, auto policies keep row B and clear row A. Commercial and fire policies keep row
    // A and clear row B. Rows D to F are cleared in both cases.
    if (fIs("25") && (tIs("DETA") || tIs("DETC") || tIs("DETF"))) {
        for (const char *stem : {"PolPolNumId", "PolEffDt", "PolExpDt"}) {
            if (tIs("DETA"))
                blank(stem, {"A", "D", "E", "F"});
            else
                blank(stem, {"B", "D", "E", "F"});
        }
        if (!tIs("DETF")) {
            blank("InsrFullNm", {"B", "C", "D", "E", "F", "G", "H"});
            blank("InsrNAICCd", {"B", "C", "D", "E", "F", "G", "H"});
        }
        if (tIs("DETC") && is(n, "CertificateOfLibInsAcdFrmRemTxtA"))
            setText(item, pol("OperationDescription"));
    }
    if (fIs("103") && is(n, "DrvRemTxtA"))
        setText(item, pol("OperationDescription"));
    if (fIs("125")) {
        for (const char *stem : {"NmdInsdMailAddrLn1", "NmdInsdMailAddrLn2", "NmdInsdMailAddrCityNm",
                                 "NmdInsdMailAddrStOrProvCd", "NmdInsdMailAddrPostCd"})
            blank(stem, {"B", "C", "D"});
        if (is(n, "CommercialPolOperationsDescA"))
            setText(item, pol("OperationDescription"));
        blank("NmdInsdFullNm", {"B"});
    }
    if (fIs("75") && is(n, "BinderOperationsDescA"))
        setText(item, pol("OperationDescription"));
    if (fIs("825") && is(n, "CommercialPolOperationsDescA"))
        setText(item, pol("OperationDescription"));
    if (fIs("30") && tIs("DETC")) {
        blank("PolPolNumId", {"D", "E", "F"});
        blank("PolEffDt", {"D", "E", "F"});
        blank("PolExpDt", {"D", "E", "F"});
        blank("InsrFullNm", {"B", "C", "D", "E", "F"});
        blank("InsrNAICCd", {"B", "C", "D", "E", "F"});
    }
    if (fIs("23") && tIs("DETA")) {
        blank("PolPolNumId", {"E", "F"});
        blank("PolEffDt", {"B"});
        blank("PolExpDt", {"B"});
    }
    if (fIs("23") && tIs("DETC"))
        commercialVehicleOf23(item);
    // Concatenates the first count lines with no separator, so "a\nb\nc" with count 2 becomes
    // "ab". Missing lines add nothing.
    auto joinLines = [&](int count) {
        const QStringList lines = item.text.split(QLatin1Char('\n'));
        QString joined;
        for (int i = 0; i < count; ++i)
            joined += lines.value(i);
        setText(item, joined);
    };
    // Each remarks field is flattened to one line, then moved up 5 pixels and made 5 pixels
    // taller.
    if ((fIs("23") || fIs("24")) && is(n, "CertificateOfLibInsAcdFrmRemTxtA")) {
        joinLines(2);
        shift(item, 0, 5, 0, 5);
    }
    if ((fIs("30") || fIs("103")) && isAny(n, {"CertificateOfLibInsAcdFrmRemTxtA", "DrvRemTxtA"})) {
        joinLines(4);
        shift(item, 0, 5, 0, 5);
    }
    if (fIs("75") && is(n, "BinderOperationsDescA")) {
        joinLines(6);
        shift(item, 5, 5, 0, 5);
    }
    // Form 71 builds its second insured name from the account's first, middle and last names, each
    // joined by one space. Blank parts still leave their spaces.
    if (fIs("71") && is(n, "NmdInsdFullNmB"))
        setText(item, account("FIRSTNAME") + QLatin1Char(' ') + account("MIDDLENAME") + QLatin1Char(' ')
                          + account("LASTNAME"));
    if (fIs("74") && is(n, "BusInfoOperationsDescA"))
        setText(item, QString());
    // Form "438 BFU" uses its own upper-case field names, filled only for fire/dwelling and
    // commercial policies.
    if ((tIs("DETF") || tIs("DETC")) && fIs("438 BFU")) {
        if (is(n, "LENDERNAMELINE1"))
            setText(item, pol("Lender1_Name"));
        else if (is(n, "POLICYNUMBER"))
            setText(item, pol("PolNum"));
        else if (is(n, "INSURANCECOMPANY"))
            setText(item, pol("Carrier"));
        else if (is(n, "NAMEDINSURED"))
            setText(item, pol("NamedInsured"));
        else if (is(n, "ISSUEDATE"))
            setText(item, pol("Effective"));
        else if (is(n, "AGENCYLOCATION"))
            setText(item, m_dm.Agency.Agency);
    }
}

} // namespace zqx::forms
