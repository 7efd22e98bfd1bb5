/*
 * Fills the coverage, limit and property-detail fields of a form, with one rule group per method;
 * each group is called with a single field and acts only when the field's name matches. Values
 * come from the launched policy through pol and veh, while the table name m_t and the form number
 * m_f decide which groups act at all. Extra rows, such as the building record and the account's
 * underlying policies, are fetched through firstRow, which keeps each keyed result for the rest of
 * the form. Amounts pass through FormatWholeNumber and the local helpers below, and a group that
 * matches nothing leaves the field untouched.
 */
#include "Prefill.h"

#include "FormsDataModule.h"
#include "PrefillSupport.h"
#include "PrefillValues.h"

#include <QLocale>

namespace zqx::forms {

using namespace prefill;

namespace {

// Exact, case-sensitive match against "Y". Callers that must accept lower case upper-case the
// value first, as the per-policy, per-project and per-location aggregate checks do.
bool isY(const QString &v)
{
    return v == QLatin1String("Y");
}

// An amount in thousands as a whole number; empty when there is none.
QString thousands(const QString &amount)
{
    // Three zeros are appended before formatting, so a stored 50 is formatted as 50000. The check
    // below turns a formatted "0" into an empty text, so a zero amount leaves the field blank.
    const QString text = FormatWholeNumber(amount.trimmed() + QStringLiteral("000"));
    return text == QLatin1String("0") ? QString() : text;
}

// A fraction 0 to 1 as a percentage text ("25%"); empty for 0 or less.
QString percentText(double fraction)
{
    // The negated comparison makes NaN, zero and negative fractions all give an empty text. A
    // fraction of 0.25 becomes 25 and then "25%"; up to 15 significant digits are kept, so 0.125
    // shows as "12.5%".
    if (!(fraction > 0))
        return QString();
    return QString::number(fraction * 100, 'g', 15) + QLatin1Char('%');
}

// The text after the label in a coverage summary; for the auto labels only
// up to the next blank.
QString summaryValue(const QString &summary, const QString &label, bool word)
{
    // Only the first occurrence of the label in the summary counts.
    const qsizetype at = summary.indexOf(label);
    if (at < 0)
        return QString();
    QString rest = summary.mid(at + label.size()).trimmed();
    if (!word)
        return rest;
    // In word mode the value ends at the next blank: in "BI: 100/300 PD: 50" the label "BI:" gives
    // "100/300". When no blank follows the value, because it ends the summary, the result is
    // empty. Without word mode the whole trimmed rest is returned.
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : rest.left(blank);
}

} // namespace

void FormPrefill::autoCoverages(FormItem &item)
{
    const QString &n = item.name;
    // PIP for DETA is written before the early return. Forms whose number contains "50" therefore
    // still get PIP, but nothing else from this group.
    if (is(n, "VehPIPLimAmtA") && tIs("DETA"))
        setText(item, veh("PIP"));
    if (fHas("50"))
        return;
    // The limits are split before the name tests because several branches share them. A second
    // part of "CSL" marks a combined single limit, and then the per-person and per-accident fields
    // of that coverage are left unwritten.
    const LimitParts bi = SplitLimit(veh("BI"));
    const LimitParts um = SplitLimit(veh("UM"));
    const LimitParts uim = SplitLimit(veh("UIM"));
    const bool biCsl = bi.second == QLatin1String("CSL");
    const bool umCsl = um.second == QLatin1String("CSL");
    if (is(n, "VehCombinedSingleLimEachAccAmtA")) {
        // A policy-level flag, compared after trimming. Only when it is "Y" is the policy's
        // GL_CSL_Occ written into the vehicle field.
        if (pol("GL_CSL").trimmed() == QLatin1String("Y"))
            setText(item, FormatWholeNumber(pol("GL_CSL_Occ")));
    } else if (is(n, "VehUninsMotrstCombinedSingleLimPerAccAmtA")) {
        if (tIs("DETA")) {
            // Applies to DETA only. A CSL UM limit writes its first part in thousands, so 100
            // becomes 100000 before formatting. A UM value without a slash is formatted as stored.
            // A split UM limit that is not CSL leaves this field alone, and its parts go to the
            // two UM bodily-injury fields below.
            if (umCsl)
                setText(item, FormatWholeNumber(um.first + QStringLiteral("000")));
            else if (!veh("UM").contains(QLatin1Char('/')))
                setText(item, FormatWholeNumber(veh("UM")));
        }
    } else if (is(n, "VehBodilyInjPerPersLimAmtA")) {
        if (!biCsl)
            setText(item, FormatWholeNumber(bi.first));
    } else if (is(n, "VehBodilyInjPerAccLimAmtA")) {
        if (!biCsl)
            setText(item, FormatWholeNumber(bi.second));
    } else if (is(n, "VehPropDmgPerAccLimAmtA")) {
        // Written only when PD is not blank, and the formatted text is trimmed as well.
        if (!veh("PD").trimmed().isEmpty())
            setText(item, FormatWholeNumber(veh("PD")).trimmed());
    } else if (is(n, "VehPropDmgDedAmtA")) {
        // The property-damage deductible field takes the collision deductible, the same value that
        // VehColDedAmtA receives below.
        setText(item, FormatWholeNumber(veh("COLL")));
    } else if (is(n, "VehMedicalPaymentsPerPersLimAmtA")) {
        setText(item, FormatWholeNumber(veh("MED")));
    } else if (is(n, "VehUninsMotrstBodilyInjPerPersLimAmtA")) {
        if (!umCsl)
            setText(item, FormatWholeNumber(um.first));
    } else if (is(n, "VehUninsMotrstBodilyInjPerAccLimAmtA")) {
        if (!umCsl)
            setText(item, FormatWholeNumber(um.second));
    } else if (is(n, "VehUninsMotrstPropDmgPerAccLimA")) {
        // UMPD is stored in thousands; thousands() appends the zeros and blanks a zero result.
        setText(item, thousands(veh("UMPD")));
    } else if (is(n, "VehUnderinsuredMotrstBodilyInjPerPersLimAmtA")) {
        // Underinsured limits have no CSL test, so both parts of the split are always written.
        setText(item, FormatWholeNumber(uim.first));
    } else if (is(n, "VehUnderinsuredMotrstBodilyInjPerAccLimAmtA")) {
        setText(item, FormatWholeNumber(uim.second));
    } else if (is(n, "VehCompDedAmtA")) {
        setText(item, FormatWholeNumber(veh("COMP")));
    } else if (is(n, "VehColDedAmtA")) {
        setText(item, FormatWholeNumber(veh("COLL")));
    } else if (is(n, "VehTowAndLaborLimAmtA")) {
        setText(item, FormatWholeNumber(veh("TOWING")));
    } else if (is(n, "VehTransportationExpMaxLimAmtA")) {
        // Rental, symbol, territory and performance values are copied as stored, without number
        // formatting.
        setText(item, veh("RENTAL_CAR"));
    } else if (is(n, "VehSymbolCdA")) {
        setText(item, veh("CARSYMBOL"));
    } else if (is(n, "VehRatingTerritoryCdA")) {
        setText(item, veh("TERRITORY"));
    } else if (is(n, "VehPerformanceCdA")) {
        setText(item, veh("ISOPERFORMANCE"));
    } else if (is(n, "VehSeatBeltCdA")) {
        // The box is checked for BELTS or BOTH, compared as stored without upper-casing. Any other
        // value leaves the box as it was.
        if (veh("RESTRAINT") == QLatin1String("BELTS") || veh("RESTRAINT") == QLatin1String("BOTH"))
            setChecked(item, true);
    } else if (is(n, "VehAirBagCdA")) {
        // After upper-casing, BAG DRV maps to "Driver", and BOTH or BAG ALL map to "Both". Any
        // other code writes nothing.
        const QString r = veh("RESTRAINT").toUpper();
        if (r == QLatin1String("BAG DRV"))
            setText(item, QStringLiteral("Driver"));
        else if (r == QLatin1String("BOTH") || r == QLatin1String("BAG ALL"))
            setText(item, QStringLiteral("Both"));
    } else if (is(n, "VehAntiLockBrakeCdA")) {
        // Anti-lock codes map to wheel counts: REAR to "2" and 4-WHEEL to "4". Any other code
        // writes nothing.
        const QString b = veh("ALOCKBR").toUpper();
        if (b == QLatin1String("REAR"))
            setText(item, QStringLiteral("2"));
        else if (b == QLatin1String("4-WHEEL"))
            setText(item, QStringLiteral("4"));
    } else if (is(n, "VehAntiTheftDeviceCdA")) {
        setText(item, veh("THEFTDEVICES"));
    } else if (is(n, "VehDriven1WayMileCntA")) {
        setText(item, veh("COMMUTEMILES"));
    } else if (isAny(n, {"VehPIPCovExistsIndA", "VehPIPCovExistsIndAA"})) {
        // These boxes are set both ways: checked when the coverage value is not blank, and cleared
        // when it is.
        setChecked(item, !veh("PIP").trimmed().isEmpty());
    } else if (is(n, "VehBodilyInjCovExistsIndAA")) {
        setChecked(item, !veh("BI").trimmed().isEmpty());
    }
}

void FormPrefill::liabilityAndAutoLimits(FormItem &item)
{
    const QString &n = item.name;
    // DETC takes the commercial GL columns for the medical and aggregate limits; other tables use
    // Medical and Liability instead.
    const bool commercial = tIs("DETC");
    // Only one branch can match a name. Claim basis "0" checks claims-made and "1" checks
    // occurrence; any other value clears both boxes. The per-policy, per-project and per-location
    // flags are upper-cased before the "Y" test. The policy-level auto bodily-injury and
    // property-damage limits are skipped for DETA, so for that table these fields keep the
    // per-vehicle values from autoCoverages. CAUTO_PD is stored in thousands.
    if (is(n, "GenLibCovIndA"))
        setChecked(item, isY(pol("Liability")));
    else if (is(n, "GenLibEachOccLimAmtA"))
        setText(item, FormatWholeNumber(pol("GL_Ea_Occ")));
    else if (is(n, "GenLibFireDmgRentedPremisesEachOccLimAmtA"))
        setText(item, FormatWholeNumber(pol("GL_Dmg_Rent_Prem")));
    else if (is(n, "GenLibMedicalExpEachPersLimAmtA"))
        setText(item, FormatWholeNumber(commercial ? pol("GL_Med") : pol("Medical")));
    else if (is(n, "GenLibPersAndAdvInjLimAmtA"))
        setText(item, FormatWholeNumber(pol("GL_Pers_Advert")));
    else if (is(n, "GenLibGenAggregateLimAmtA"))
        setText(item, FormatWholeNumber(commercial ? pol("GL_Agg") : pol("Liability")));
    else if (isAny(n, {"GenLibProductsAndCompletedOperationsAggregateLimAmtA",
                       "GenLibProdsAndCompletedOperationsAggregateLimAmtA"}))
        setText(item, FormatWholeNumber(pol("Gl_Prod_Comp_Ops")));
    else if (is(n, "GenLibClaimsMadeIndA"))
        setChecked(item, pol("GL_Claim_Basis") == QLatin1String("0"));
    else if (is(n, "GenLibOccIndA"))
        setChecked(item, pol("GL_Claim_Basis") == QLatin1String("1"));
    else if (is(n, "GenLibGenAggregateLimAppliesPerPolIndA"))
        setChecked(item, isY(pol("Policy").toUpper()));
    else if (is(n, "GenLibGenAggregateLimAppliesPerProjectIndA"))
        setChecked(item, isY(pol("Project").toUpper()));
    else if (is(n, "GenLibGenAggregateLimAppliesPerLocIndA"))
        setChecked(item, isY(pol("Location").toUpper()));
    else if (is(n, "VehAnyAutoIndA"))
        setChecked(item, isY(pol("CAuto_Any_Auto")));
    else if (is(n, "VehAllOwnedAutosIndA"))
        setChecked(item, isY(pol("CAuto_All_Owned")));
    else if (is(n, "VehScheduledAutosIndA"))
        setChecked(item, isY(pol("CAuto_Sched")));
    else if (is(n, "VehHiredAutosIndA"))
        setChecked(item, isY(pol("CAuto_Hired")));
    else if (is(n, "VehNonOwnedAutosIndA"))
        setChecked(item, isY(pol("CAuto_Non_Owned")));
    else if (is(n, "GarLibAnyAutoIndA"))
        setChecked(item, isY(pol("Gar_Any_Auto")));
    else if (is(n, "GarLibOthCovIndA"))
        setChecked(item, isY(pol("Gar_Other")));
    else if (is(n, "GarLibOthCovDescA"))
        setText(item, FormatWholeNumber(pol("Gar_Other_Text")));
    else if (!tIs("DETA") && is(n, "VehBodilyInjPerPersLimAmtA"))
        setText(item, FormatWholeNumber(pol("AutoBIPerPerson")));
    else if (!tIs("DETA") && is(n, "VehBodilyInjPerAccLimAmtA"))
        setText(item, FormatWholeNumber(pol("AutoBIPerAccident")));
    else if (!tIs("DETA") && is(n, "VehPropDmgPerAccLimAmtA"))
        setText(item, thousands(pol("CAUTO_PD")));
}

void FormPrefill::propertyFields(FormItem &item)
{
    const QString &n = item.name;
    // Tests BuildingLimit without trimming. When it is empty, the three description labels and the
    // EvidenceOfPropDedAmt A to C fields stay blank, while the limit fields are still written.
    const bool building = !pol("BuildingLimit").isEmpty();
    // The earthquake and flood boxes at the end of this chain depend only on the table, DETEQ or
    // DETFLD, and not on any policy value.
    if (is(n, "CommercialPropPremisesLimAmtA"))
        setText(item, FormatWholeNumber(pol("BuildingLimit")));
    else if (is(n, "CommercialPropPremisesDedAmtA"))
        setText(item, FormatWholeNumber(pol("Deductible")));
    else if (is(n, "CommercialPropPremisesCoinsurancePcntA"))
        setText(item, FormatWholeNumber(pol("Bldg_Coins")));
    else if (is(n, "EvidenceOfPropCovDescA")) {
        if (building)
            setText(item, QStringLiteral("Dwelling / Building Coverage Limit"));
    } else if (is(n, "EvidenceOfPropCovDescB")) {
        if (building)
            setText(item, QStringLiteral("Personal Property"));
    } else if (is(n, "EvidenceOfPropCovDescC")) {
        if (building)
            setText(item, QStringLiteral("Separate Structures"));
    } else if (isAny(n, {"EvidenceOfPropLimAmtA", "ResidentialCovDwellingLimAmtA", "PropBuildingLimAmtA"}))
        setText(item, FormatWholeNumber(pol("BuildingLimit")));
    else if (isAny(n, {"EvidenceOfPropLimAmtB", "ResidentialCovPersPropLimAmtA"}))
        setText(item, FormatWholeNumber(pol("PersProp")));
    else if (isAny(n, {"EvidenceOfPropLimAmtC", "ResidentialCovOthStructuresLimAmtA"}))
        setText(item, FormatWholeNumber(pol("SepStruc")));
    else if (named(n, "EvidenceOfPropDedAmt", {"A", "B", "C"})) {
        // All three evidence deductible fields get the same BuildingDeductible.
        if (building)
            setText(item, FormatWholeNumber(pol("BuildingDeductible")));
    } else if (is(n, "PropPersPropLimAmtA"))
        setText(item, FormatWholeNumber(pol("ContentsLimit")));
    else if (is(n, "ResidentialCovMedicalPaymentsEachPersLimAmtA"))
        setText(item, FormatWholeNumber(pol("Medical")));
    else if (is(n, "ResidentialCovLossofUseLimAmtA"))
        setText(item, FormatWholeNumber(pol("LossOfUse")));
    else if (is(n, "ResidentialCovPersLibEachOccLimAmtA"))
        setText(item, FormatWholeNumber(pol("Liability")));
    else if (is(n, "CommercialPropCovEarthquakeOptionIncludedIndA"))
        setChecked(item, tIs("DETEQ"));
    else if (is(n, "CommercialPropCovFloodYesIndA"))
        setChecked(item, tIs("DETFLD"));
}

void FormPrefill::fireEvidence(FormItem &item)
{
    // Applies only to form 27 of a DETF policy.
    if (!(tIs("DETF") && fIs("27")))
        return;
    const QString &n = item.name;
    if (is(n, "BinderOperationsDescA")) {
        if (!pol("VestingName").trimmed().isEmpty()) {
            addLine(item, QStringLiteral("Vesting Name: ") + pol("VestingName"));
            // Word wrap is turned on only when the vesting line is actually added.
            item.wordWrap = true;
        }
    } else if (is(n, "EvidenceOfPropPhysAddrStreetLn1A")) {
        addLine(item, pol("Address1"));
    } else if (is(n, "EvidenceOfPropPhysAddrCityNmA")) {
        // Produces "City,  ST  Zip", with two blanks after the comma and two before the ZIP.
        addLine(item, pol("City") + QStringLiteral(",  ") + pol("State") + QStringLiteral("  ") + pol("Zip"));
    } else if (isAny(n, {"AddIntAcctNumIdAA", "AddIntAcctNumIdAB"})) {
        // Both account-number fields get the first lender's loan number.
        addLine(item, pol("Lender1_Loan_Number"));
    } else if (is(n, "PolExpDtA")) {
        addLine(item, pol("Renewal"));
    } else if (is(n, "EvidenceOfPropRemTxtA")) {
        QString text;
        const QString code = pol("Construction").trimmed();
        // Entries have the form "FR=Frame". The code before "=" is matched against the policy's
        // trimmed Construction, and a blank code matches no entry.
        for (const QString &entry : m_dm.ConstructionTypes)
            if (!code.isEmpty() && entry.section(QLatin1Char('='), 0, 0) == code) {
                // For "FR=Frame" this gives "Frame construction ". With YearBuilt 1990 the line
                // becomes "Frame construction built 1990", and with only the year it is "built
                // 1990".
                text = entry.section(QLatin1Char('='), 1).trimmed() + QStringLiteral(" construction ");
                break;
            }
        if (!pol("YearBuilt").trimmed().isEmpty())
            text += QStringLiteral("built ") + pol("YearBuilt");
        // Nothing is added when neither construction nor year is known.
        if (!text.trimmed().isEmpty())
            addLine(item, text);
    } else if (is(n, "AddIntIntOthDescA")) {
        // The lender-pays text and box are written only for "Y"; otherwise both are left as they
        // were.
        if (isY(pol("LienholderPays")))
            addLine(item, QStringLiteral("Lender pays premium."));
    } else if (is(n, "AddIntIntOthIndA")) {
        if (isY(pol("LienholderPays")))
            setChecked(item, true);
    }
}

void FormPrefill::dwellingDetails(FormItem &item)
{
    // Applies only to forms 80, 84 and 85 of a DETF policy.
    if (!(tIs("DETF") && (fIs("80") || fIs("84") || fIs("85"))))
        return;
    const QString &n = item.name;
    // Cached under the key "building", so BLDGINFO is queried once per form even though this runs
    // for every field.
    const std::optional<Row> building =
        firstRow(QStringLiteral("building"), QStringLiteral("SELECT * FROM BLDGINFO WHERE FK_FIRE_ID = :KEY"),
                 {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed()}});
    // With no BLDGINFO record, the lookups below read from an empty row.
    const Row b = building.value_or(Row());
    // Parses a building column as a number. Unparsable text gives 0, and ok, when given, reports
    // whether parsing succeeded.
    auto fraction = [&](const char *column, bool *ok = nullptr) {
        bool read = false;
        const double value = b[QLatin1String(column)].toDouble(&read);
        if (ok)
            *ok = read;
        return read ? value : 0.0;
    };
    struct Share
    {
        const char *indicator, *percent, *column;
    };
    // Each entry holds an indicator box, its percent field and the BLDGINFO column behind both. A
    // WOOD_SIDING_PCT of 0.4 checks the box and writes "40%". Zero, blank or unparsable values
    // clear the box and leave the percent field unwritten.
    static const Share shares[] = {
        {"ConstructionSidingCedarWoodShingleIndA", "ConstructionSidingCedarWoodShinglePcntA", "WOOD_SIDING_PCT"},
        {"ConstructionConstructionTypeMasonryVeneerIndA", "ConstructionConstructionTypeMasonryVeneerPcntA",
         "BRICK_VENEER_PCT"},
        {"ConstructionConstructionTypeMasonryIndA", "ConstructionConstructionTypeMasonryPcntA", "SOLID_BRICK_PCT"},
        {"ConstructionSidingStuccoIndA", "ConstructionSidingStuccoPcntA", "STUCCO_ON_FRAME_PCT"}};
    for (const Share &s : shares) {
        if (is(n, s.indicator))
            setChecked(item, fraction(s.column) > 0);
        else if (is(n, s.percent) && fraction(s.column) > 0)
            setText(item, percentText(fraction(s.column)));
    }
    struct Plain
    {
        const char *field, *column;
    };
    // These building columns are copied as stored.
    static const Plain plain[] = {{"ConstructionBuiltYearA", "YEAR_BUILT"},
                                  {"ResidentialStructureTotalLivingAreaA", "TOTAL_AREA"},
                                  {"BuildingFireProtectionFireStationDistanceMileCntA", "MILES_TO_FIRE_STATION"},
                                  {"BuildingFireProtectionHydrantDistanceFeetCntA", "DISTANCE_TO_HYDRANT"},
                                  {"ConstructionRoofMaterialCdA", "ROOF_MATERIAL"}};
    for (const Plain &p : plain)
        if (is(n, p.field))
            setText(item, b[QLatin1String(p.column)]);
    if (is(n, "ResidentialStructureGarAreaA")) {
        // Lower-cased before the lookup, and both spellings of "detached" map to the same text. An
        // unknown value yields an empty text from value(). The "\r" places "detached" on a line
        // above the area.
        const QString garage = b[QStringLiteral("GARAGE")].toLower();
        static const QHash<QString, QString> areas = {
            {"attached 1 car", "~ 320"},  {"attached 2 car", "~ 600"}, {"attached 3 car", "~ 900"},
            {"carport", "Carport"},       {"none", "None"},           {"detached 1 car", "detached\r~300"},
            {"dettached 1 car", "detached\r~300"}, {"detached 2 car", "detached\r~650"},
            {"dettached 2 car", "detached\r~650"}, {"detached 3 car", "detached\r~1000"},
            {"dettached 3 car", "detached\r~1000"}};
        setText(item, areas.value(garage));
    } else if (is(n, "ResidentialStructureBasementAreaA")) {
        bool ok = false;
        // Unlike the siding shares, the basement share is written whenever it parses, so 0 shows
        // as "0%".
        const double basement = fraction("BASEMENT_PERCENT", &ok);
        if (ok)
            setText(item, QString::number(basement * 100, 'g', 15) + QLatin1Char('%'));
    }
    struct Flag
    {
        const char *field, *value;
    };
    // Each box is checked when its policy field is "Y" and cleared otherwise. CondoRented drives
    // two boxes.
    static const Flag flags[] = {{"ResidentialStructureRatingCreditNonSmokerIndA", "NoSmoke"},
                                 {"ResOccupancyOccupancyTypeTenantIndA", "CondoRented"},
                                 {"ResCurrRentedIndA", "CondoRented"},
                                 {"ResOccupancyUsageSecIndA", "TenantOccupied"},
                                 {"AlarmSmokeLocalGongIndA", "AlarmFireSmokeLocal"},
                                 {"AlarmBurglarLocalGongIndA", "AlarmBurglarLocal"},
                                 {"AlarmBurglarCentralStationIndA", "AlarmBurglarStation"},
                                 {"ResidentialStructureSecurityDoorLockDeadboltIndA", "AlarmDeadboltsFireSmoke"},
                                 {"BuildingFireProtectionSprinklerPartialIndA", "AlarmSprinklerPartial"},
                                 {"BuildingFireProtectionSprinklerFullIndA", "AlarmSprinklerComplete"},
                                 {"ResidentialCovReplacementCostDwellingIncludedIndA", "BldgRepl"},
                                 {"ResidentialCovReplacementCostContentsIncludedIndA", "ContentRep"},
                                 {"ResidentialCovDebrisRemovalIncludedIndA", "TreeDebrisRemoval"}};
    for (const Flag &f : flags)
        if (is(n, f.field))
            setChecked(item, isY(pol(f.value)));
    // These policy values are copied as stored, without number formatting.
    static const Plain values[] = {{"BuildingFireProtectionProtectionClassCdA", "ProtClass"},
                                   {"ResidentialStructureRatingTerritoryCdA", "Territory"},
                                   {"ResidentialCovIncreasedCovCGunsTotalLimAmtA", "Guns"},
                                   {"ResidentialCovIncreasedCovCMoneyTotalLimAmtA", "Money"},
                                   {"ResidentialCovIncreasedCovCSecuritiesTotalLimAmtA", "Security"},
                                   {"ResidentialCovIncreasedCovCSilverwareTotalLimAmtA", "Silverware"},
                                   {"ResidentialCovUnscheduledJewelleryWatchesAndFursAggregateLimAmtA", "Jewelry"},
                                   {"ResidentialCovLossAssessmentLimAmtA", "LossAssess"},
                                   {"ResidentialCovDedBaseAmtA", "Deductible"}};
    for (const Plain &v : values)
        if (is(n, v.field))
            setText(item, pol(v.column));
    // The status boxes follow Business_Type: NBS for new, RWL for renewal and PCH for change.
    if (is(n, "PolStatusNewIndA"))
        setChecked(item, pol("Business_Type") == QLatin1String("NBS"));
    else if (is(n, "PolStatusRnwIndA"))
        setChecked(item, pol("Business_Type") == QLatin1String("RWL"));
    else if (is(n, "PolStatusChgIndA"))
        setChecked(item, pol("Business_Type") == QLatin1String("PCH"));
}

void FormPrefill::watercraft(FormItem &item)
{
    // Has no table or form guard, so these names are filled on any form that carries them.
    const QString &n = item.name;
    struct Plain
    {
        const char *field, *value;
    };
    // Motor_Value and Trailer_Value each feed two fields.
    static const Plain values[] = {{"WatercraftModYearA", "Hull_Year"},
                                   {"WatercraftManNmA", "Hull_Make"},
                                   {"WatercraftLengthA", "Hull_Length"},
                                   {"WatercraftValuePresentValueAmtA", "Total_Value"},
                                   {"WatercraftCovHullLimAmtA", "Hull_Value"},
                                   {"WatercraftEngineModYearA", "Motor_Year"},
                                   {"WatercraftEngineManNmA", "Motor_Make"},
                                   {"WatercraftHorsepowerA", "Motor_Power"},
                                   {"WatercraftEnginePresentValueAmtA", "Motor_Value"},
                                   {"WatercraftCovMotorLimAmtA", "Motor_Value"},
                                   {"WatercraftTrailerModYearA", "Trailer_Year"},
                                   {"WatercraftTrailerManNmA", "Trailer_Make"},
                                   {"WatercraftTrailerCostAmtA", "Trailer_Value"},
                                   {"WatercraftCovTrailerLimAmtA", "Trailer_Value"},
                                   {"WatercraftCovEquipmentLimAmtA", "Accessory"},
                                   {"WatercraftCovMedicalPaymentsLimAmtA", "Medical"},
                                   {"WatercraftCovWaterCombinedSingleLimOrBodilyInjEachAccLimAmtA", "Liability"}};
    for (const Plain &v : values)
        if (is(n, v.field)) {
            setText(item, pol(v.value));
            // Returns on the first match, because none of these names is a propulsion box.
            return;
        }
    // Upper-cased, so the propulsion tests below ignore case.
    const QString type = pol("BoatType").toUpper();
    // Outboard is tested on the first three letters plus the last one: "OUTBOARD" gives "OUT" +
    // "D", which equals "OUTD". An empty type never checks that box. Sail matches any type
    // containing "SAIL".
    if (is(n, "WatercraftPropulsionInboardIndA"))
        setChecked(item, type == QLatin1String("INBOARD"));
    else if (is(n, "WatercraftPropulsionOutboardIndA"))
        setChecked(item, !type.isEmpty() && type.left(3) + type.right(1) == QLatin1String("OUTD"));
    else if (is(n, "WatercraftPropulsionInboardOutDriveIndA"))
        setChecked(item, type == QLatin1String("IN/OUT"));
    else if (is(n, "WatercraftPropulsionSailIndA"))
        setChecked(item, type.contains(QLatin1String("SAIL")));
}

void FormPrefill::umbrellaUnderlying(FormItem &item)
{
    // Applies only to form 83 of a DETU policy.
    if (!(tIs("DETU") && fIs("83")))
        return;
    const QString &n = item.name;
    // Names outside the umbrella and underlying prefixes return here, before any underlying-policy
    // query is made.
    if (!n.startsWith(QLatin1String("PersUmbrella")) && !n.startsWith(QLatin1String("UnderlyingPol")))
        return;
    // The account's live underlying policies, the newest first.
    auto underlying = [&](const char *lob) {
        // The cache key includes the line of business, so each of Auto, Fire and Boat is queried
        // at most once per form. The descending order by effective date makes the first row kept
        // the newest active policy. With no such policy, an empty row is used.
        return firstRow(QStringLiteral("underlying ") + QLatin1String(lob),
                        QStringLiteral("SELECT * FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :ACCOUNT AND LOB = :LOB "
                                       "AND STAT = 'A' ORDER BY POLICYEFFDATE DESC"),
                        {{QStringLiteral("ACCOUNT"), m_dm.AccountKey.trimmed()}, {QStringLiteral("LOB"), QLatin1String(lob)}})
            .value_or(Row());
    };
    if (is(n, "PersUmbrellaCovPersUmbrellaLimAmtA")) {
        // The umbrella limit is the launched policy's Liability, copied as stored.
        setText(item, pol("Liability"));
    } else if (is(n, "UnderlyingPolAutInsrFullNmA")) {
        setText(item, pol("Carrier"));
    } else if (n.startsWith(QLatin1String("UnderlyingPolAut"))) {
        // The auto insurer's name is matched just above, from the launched policy's Carrier, so it
        // never comes from the underlying auto row.
        const Row a = underlying("Auto");
        const QString covg = a[QStringLiteral("COVG")];
        if (is(n, "UnderlyingPolAutPolNumIdA"))
            setText(item, a[QStringLiteral("POLNUM")]);
        else if (is(n, "UnderlyingPolAutPolEffDtA"))
            setText(item, a[QStringLiteral("EFFECTIVE")]);
        else if (is(n, "UnderlyingPolAutPolExpDtA"))
            setText(item, a[QStringLiteral("RENEWAL")]);
        else if (is(n, "UnderlyingPolAutBodilyInjEachPersLimAmtA"))
            setText(item, SplitLimit(summaryValue(covg, QStringLiteral("BI:"), true)).first);
        else if (is(n, "UnderlyingPolAutBodilyInjEachAccLimAmtA"))
            setText(item, SplitLimit(summaryValue(covg, QStringLiteral("BI:"), true)).second);
        else if (is(n, "UnderlyingPolAutPropDmgEachAccLimAmtA")) {
            // PD in the summary is in thousands; three zeros are appended unless the value is
            // empty.
            const QString pd = summaryValue(covg, QStringLiteral("PD:"), true);
            setText(item, pd.isEmpty() ? pd : pd + QStringLiteral("000"));
        } else if (is(n, "UnderlyingPolAutUninsMotrstBodilyInjEachPersLimAmtA"))
            setText(item, SplitLimit(summaryValue(covg, QStringLiteral("UM:"), true)).first);
        else if (is(n, "UnderlyingPolAutUninsMotrstBodilyInjEachAccLimAmtA"))
            setText(item, SplitLimit(summaryValue(covg, QStringLiteral("UM:"), true)).second);
        else if (is(n, "UnderlyingPolAutUninsMotrstPropDmgEachAccLimAmtA")) {
            const QString umpd = summaryValue(covg, QStringLiteral("UMPD:"), true);
            // A UMPD value of "," writes nothing. Otherwise zeros are appended as for PD.
            if (umpd != QLatin1String(","))
                setText(item, umpd.isEmpty() ? umpd : umpd + QStringLiteral("000"));
        }
    } else if (n.startsWith(QLatin1String("UnderlyingPolHome"))) {
        const Row f = underlying("Fire");
        // Home fields come from the newest active Fire policy, and its limit is the whole text
        // after "Liability:".
        if (is(n, "UnderlyingPolHomeInsrFullNmA"))
            setText(item, f[QStringLiteral("CARRIER")]);
        else if (is(n, "UnderlyingPolHomePolNumIdA"))
            setText(item, f[QStringLiteral("POLNUM")]);
        else if (is(n, "UnderlyingPolHomePolEffDtA"))
            setText(item, f[QStringLiteral("EFFECTIVE")]);
        else if (is(n, "UnderlyingPolHomePolExpDtA"))
            setText(item, f[QStringLiteral("RENEWAL")]);
        else if (is(n, "UnderlyingPolHomeLimAmtA"))
            setText(item, summaryValue(f[QStringLiteral("COVG")], QStringLiteral("Liability:"), false));
    } else if (n.startsWith(QLatin1String("UnderlyingPolWatercraft"))) {
        const Row b = underlying("Boat");
        const QString liability = summaryValue(b[QStringLiteral("COVG")], QStringLiteral("Liability:"), false);
        // A liability value with a slash is split into per-person and per-accident parts. Without
        // a slash, the whole value goes to per-person and the per-accident field is left alone.
        const bool split = liability.contains(QLatin1Char('/'));
        if (is(n, "UnderlyingPolWatercraftInsrFullNmA"))
            setText(item, b[QStringLiteral("CARRIER")]);
        else if (is(n, "UnderlyingPolWatercraftPolNumIdA"))
            setText(item, b[QStringLiteral("POLNUM")]);
        else if (is(n, "UnderlyingPolWatercraftPolExpDtA"))
            setText(item, b[QStringLiteral("RENEWAL")]);
        else if (is(n, "UnderlyingPolWatercraftBodilyInjEachPersLimAmtA"))
            setText(item, split ? SplitLimit(liability).first : liability);
        else if (is(n, "UnderlyingPolWatercraftBodilyInjEachAccLimAmtA") && split)
            setText(item, SplitLimit(liability).second);
    }
}

void FormPrefill::workCompLimits(FormItem &item)
{
    // Applies to DETW forms whose number contains "130", or is exactly "133 MI" or "133 NJ".
    if (!(tIs("DETW") && (fHas("130") || fIs("133 MI") || fIs("133 NJ"))))
        return;
    const QString &n = item.name;
    // Reads the workers' compensation record from the policy records loaded before the form was
    // built.
    const TextRecord &w = m_r.WorkComp;
    // PAR_NONPAR "0" checks participating and "1" checks non-participating; any other value clears
    // both boxes.
    if (is(n, "WrkCompensationEmployersLibEmployersLibEachAccLimAmtA"))
        setText(item, w[QStringLiteral("EL_EA_ACC")]);
    else if (is(n, "WrkCompensationEmployersLibEmployersLibDiseasePolLimAmtA"))
        setText(item, w[QStringLiteral("EL_DISEASE_LIM")]);
    else if (is(n, "WrkCompensationEmployersLibEmployersLibDiseaseEachEmpLimAmtA"))
        setText(item, w[QStringLiteral("EL_DISEASE_EA_EMP")]);
    else if (is(n, "WrkCompensationDividendOrSafetyPlanA"))
        setText(item, w[QStringLiteral("DIV_SAFETYGP")]);
    else if (is(n, "PolParticipatingIndA"))
        setChecked(item, w[QStringLiteral("PAR_NONPAR")] == QLatin1String("0"));
    else if (is(n, "PolNonParticipatingIndA"))
        setChecked(item, w[QStringLiteral("PAR_NONPAR")] == QLatin1String("1"));
}

} // namespace zqx::forms
