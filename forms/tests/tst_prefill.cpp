/*
 * Checks with Qt Test that form prefill copies account and policy data from a seeded test database
 * into named form fields. A Fixture builds a TestDatabase from fixtureRows and points a
 * FormsDataModule at its connection with an account, agency and insured. Each test then picks a
 * policy table and keys through launch, which runs LoadPolicyRecords before any FormPrefill is
 * built. The helpers field, filled and valueOf make one blank FormItem, let a FormPrefill for a
 * given form fill it, and read back its text or a Y/N check state. Most tests are data rows
 * pairing a form and field name with the value expected afterward; others inspect what the data
 * module holds after loading or filling.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/Utils.h"
#include "forms/FormsDataModule.h"
#include "forms/Prefill.h"
#include "forms/PrefillRecords.h"

#include <QDate>
#include <QLocale>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// Builds the inserts for one household with PK_ID 1 and at least one policy on every line. Each
// policy's FK_ID points at that household and each sub-row's FK_ID at its policy key. The expected
// values in every test below are traced from these exact keys and values.
QStringList fixtureRows()
{
    // Rows that leave a column out or write NULL feed the blank-value cases, for example vehicle
    // 1011 without UMPD, policy 302 with a NULL CAUTO_PD, and earthquake policy 402 with a NULL
    // EFFECTIVETIME. Lienholder 7 has four address lines and lienholder 8 three.
    QStringList rows = {
        "INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, MIDDLENAME, LASTNAME, ENTITYNAME, ENTITYTYPE, PHONE, "
        "OTHERPHONE, HH_EMAIL, NONPROFIT) VALUES (1, 'A', 'Ann', 'Q', 'Baker', 'Alpha Foods', 'S-Corporation', "
        "'2175551234', '5551234', 'ann@example.com', 'Y')",
        "INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE, CARRIERCODE, MAINPHONE, ADDRESS1, ADDRESS2, ADDRESS3) "
        "VALUES (1, 'Northern Mutual Insurance Company', '12345', 'NM1', '8005550000', 'PO Box 9', 'Claims', "
        "'Chicago, IL 60601')",
        "INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4) "
        "VALUES (7, 'First Bank', 'PO Box 1', 'Loan Dept', 'Springfield, IL', '62701')",
        "INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1, ADDRESS2, ADDRESS3) "
        "VALUES (8, 'Second Bank', '2 Elm St', 'Peoria, IL', '')",
        // Auto with three vehicles.
        "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, RENEWAL, INCEPTION, PREMIUM, POLICYNAME) "
        "VALUES (101, 1, 'A', 'AUTO-101', 'Northern Mutual Insurance Company', '2025-01-01', '2026-01-01', "
        "'2020-01-01', 1234.50, 'Family Auto')",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, SPECVEH, BI, PD, UM, UMPD, "
        "COLL, COMP, LENDER1_ID, LENDER1_LOAN_NUMBER, PLATENO) VALUES (1011, 101, 'A', '2019', 'Ford', 'Focus', "
        "'VIN1', 'SEDAN', '100/300', '50', '500 CSL', NULL, '500', '250', 7, 'L-77', 'P1')",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, SPECVEH, BI, UM, UMPD) "
        "VALUES (1012, 101, 'A', '2021', 'Honda', 'Civic', 'VIN2', 'COUPE', '250/500', '100/300', '25')",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, SPECVEH) "
        "VALUES (1013, 101, 'A', '2023', 'Kia', 'Soul', 'VIN3', 'WAGON')",
        "INSERT INTO DETA_HOLDERS (PK_ID, FK_ID, CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4) "
        "VALUES (1, 101, 'City Hall', 'Attn Clerk', '1 Main St', 'Suite 2', 'Springfield, IL 62701')",
        // Boat with one lender and no holders.
        "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, BOATTYPE, HULL_YEAR, LENDER1_ID, LENDER1_NAME, "
        "LENDER1_LOAN_NUMBER, EFFECTIVETIME) VALUES (201, 1, 'A', 'BOAT-1', 'Outboard', 2018, 7, 'First Bank NA', "
        "'B-9', NULL)",
        "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, BOATTYPE) VALUES (202, 1, 'A', 'BOAT-2', 'Outboard motor')",
        // Commercial.
        "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, CAUTO_BI, CAUTO_PD, GENLIAB, GL_EA_OCC, FEIN, DBA, "
        "NAMEDINSURED, CAUTO_SCHED, GL_CLAIM_BASIS, OPERATIONDESCRIPTION) VALUES (301, 1, 'A', 'COM-301', "
        "'Northern Mutual Insurance Company', '100/300', '50', 'Y', '1000000', '123456789', 'Corner Deli', "
        "'Holding One', 'Y', 0, 'Deli and catering')",
        "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CAUTO_BI, CAUTO_PD) VALUES (302, 1, 'A', 'COM-302', "
        "'500 CSL', NULL)",
        "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM) VALUES (303, 1, 'A', 'COM-303')",
        "INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, LASTNAME, MARITAL_STAT) "
        "VALUES (3021, 302, 'Y', '03', 'Al', 'Adams', 'Domestic partner')",
        "INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, LASTNAME, MARITAL_STAT) "
        "VALUES (3022, 302, 'Y', '01', 'Yu', 'Young', 'married')",
        "INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, LASTNAME) "
        "VALUES (3023, 302, 'Y', '02', 'Bo', 'Brown')",
        "INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, LASTNAME) "
        "VALUES (3024, 302, 'N', NULL, 'Ned', 'Inactive')",
        // Earthquake, fire, flood, surplus, umbrella, work compensation.
        "INSERT INTO DETEQ (PK_ID, FK_ID, STATUS, POLNUM, EFFECTIVETIME) VALUES (401, 1, 'A', 'EQ-1', '00:00:01')",
        "INSERT INTO DETEQ (PK_ID, FK_ID, STATUS, POLNUM, EFFECTIVETIME) VALUES (402, 1, 'A', 'EQ-2', NULL)",
        "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, DWELLAMT, PERSPROP, SEPSTRUC, DEDUCTIBLE, CONDORENTED, "
        "TENANTOCCUPIED, LENDER1_ID, LENDER1_NAME, LENDER2_ID, LENDER2_NAME, ADDRESS1, CITY, STATE, ZIP, POLFORM) "
        "VALUES (501, 1, 'A', 'FIRE-1', '250000', '100000', '25000', '1000', 'Y', 'N', 7, 'First Bank', 8, "
        "'Second Bank', '9 Oak Ln', 'Urbana', 'IL', '618011234', 'Special')",
        "INSERT INTO DETF_HOLDERS (PK_ID, FK_ID, CERTHOLDER, ADDRESS1, ADDRESS2, ADDRESS3) "
        "VALUES (5011, 501, 'Landlord LLC', '3 Pine', 'Urbana, IL', '')",
        "INSERT INTO BLDGINFO (PK_ID, FK_ID, FK_FIRE_ID, GARAGE, WOOD_SIDING_PCT, BASEMENT_PERCENT) "
        "VALUES (1, 1, 501, 'Dettached 2 Car', 0.25, 0.5)",
        "INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, BLDGCOVG) VALUES (601, 1, 'A', 'FLD-1', NULL)",
        "INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, EFFECTIVETIME, POLICYTYPE) VALUES (701, 1, 'A', 'SUR-1', "
        "NULL, 'Liquor Liability')",
        "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, LIABILITY, CARRIER) VALUES (801, 1, 'A', 'UMB-1', '1 MIL', "
        "'Northern Mutual Insurance Company')",
        "INSERT INTO DETW (PK_ID, FK_ID, STATUS, POLNUM, EL_EA_ACC, SIC, PAR_NONPAR, FEIN) VALUES (901, 1, 'A', "
        "'WC-1', 500000, '5812', 1, '12-3456789')",
    };
    // Fourteen numbered commercial vehicles (their numbers order them) and
    // forty numbered drivers on policy 301.
    for (int i = 1; i <= 14; ++i)
        rows << QStringLiteral("INSERT INTO DETC_VEH (PK_ID, FK_ID, VEHNUM, YEARBUILT, MAKE, MODEL, GARAGECSZ) "
                               "VALUES (%1, 301, '%2', 2000, 'Make%3', 'Model', '1 Dock Rd, Joliet, Will, IL, 60431')")
                    .arg(3100 + i)
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i);
    // Drivers are numbered 01 to 40 with a zero pad, so their text numbers sort in the same order
    // as their values. Together with the fourteen vehicles above, these give policy 301 enough
    // rows to reach the supplement pages that pageOffsets reads.
    for (int i = 1; i <= 40; ++i)
        rows << QStringLiteral("INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, LASTNAME) "
                               "VALUES (%1, 301, 'Y', '%2', 'Driver', 'Number%2')")
                    .arg(3200 + i)
                    .arg(i, 2, 10, QLatin1Char('0'));
    // Sixteen locations and one excluded, inserted second.
    for (int i = 1; i <= 16; ++i) {
        // Location numbers are written without padding, from 1 to 16, and each carries a ZIP and
        // ZIP4 so the joined postal code can be checked.
        rows << QStringLiteral("INSERT INTO DETC_LOCS (PK_ID, FK_ID, EXCLUDE, LOCATIONNUM, ADDRESS1, ZIP, ZIP4) "
                               "VALUES (%1, 301, 'N', '%2', '%2 Depot St', '60431', '1234')")
                    .arg(3300 + i)
                    .arg(i);
        // The excluded location goes in right after location 1, so it sits between locations 1 and
        // 2 in insert order. The test expecting row B to be location 2 would then catch a prefill
        // that kept it.
        if (i == 1)
            rows << QStringLiteral("INSERT INTO DETC_LOCS (PK_ID, FK_ID, EXCLUDE, LOCATIONNUM, ADDRESS1) "
                                   "VALUES (3399, 301, 'Y', 'X', 'Excluded Rd')");
    }
    // Thirty auto claims and two property claims of the account.
    for (int i = 1; i <= 32; ++i)
        rows << QStringLiteral("INSERT INTO CLAIMREC (PK_ID, FK_ID, POLTYPE, LOSSDESCRIPTION, INJURIES) "
                               "VALUES (%1, 1, '%2', 'Claim %1', '%3')")
                    .arg(i)
                    .arg(i == 2 || i == 5 ? QStringLiteral("Property") : QStringLiteral("Commercial auto"))
                    .arg(i == 1 ? QString() : QStringLiteral("N"));
    // Nine class codes, C1 to C9, on work comp policy 901, each with 3 full-time and 2 part-time
    // employees and rate 0.25. classRows expects 5 employees and the rate shown with four
    // decimals.
    for (int i = 1; i <= 9; ++i)
        rows << QStringLiteral("INSERT INTO DETW_CLS (PK_ID, FK_ID, CLASS_CODE, EMP_FT, EMP_PT, RATE) "
                               "VALUES (%1, 901, 'C%2', 3, 2, 0.25)")
                    .arg(9100 + i)
                    .arg(i);
    return rows;
}

// Owns the database and the data module together. db is declared before dm, so db is constructed
// first and its connection name exists when dm is built from it.
struct Fixture
{
    // Sets the account key and the agency and insured fields that the expected prefill values are
    // traced from.
    Fixture()
        : db(TestDatabase::BaseSchema{}, fixtureRows())
        , dm(db.connectionName())
    {
        dm.AccountKey = QStringLiteral("1");
        dm.Agency.Agency = QStringLiteral("Prairie Agency");
        dm.Agency.Street = QStringLiteral("10 Main St");
        // Mailing equal to Street is why the second mailing address line is expected empty in
        // fieldsByLine.
        dm.Agency.Mailing = QStringLiteral("10 Main St");
        dm.Agency.City = QStringLiteral("Springfield");
        dm.Agency.State = QStringLiteral("IL");
        dm.Agency.Zip = QStringLiteral("62701");
        dm.InsuredName = QStringLiteral("Ann Baker");
        // The blank inside this zip is what insuredZipStaysShortened expects prefill to remove.
        dm.InsuredZip = QStringLiteral("62701 1234");
    }
    // Sets which policy, sub-record (a vehicle key for auto) and lender are in use, then loads
    // that policy's records. A single blank stands for no sub-record or lender. Tests call it
    // before building any FormPrefill, and they change dm flags such as SavedFormsTabActive or
    // SupplementPage only after it.
    void launch(const QString &table, const QString &key, const QString &sub = QStringLiteral(" "),
                const QString &lender = QStringLiteral(" "))
    {
        dm.PolicyTable = table;
        dm.PolicyKey = key;
        dm.SubRecordKey = sub;
        dm.LenderKey = lender;
        // Tests read the results of this load from dm.Records: VehicleList, CurrentVehicle,
        // HolderCount and CurrentHolder.
        LoadPolicyRecords(dm);
    }
    TestDatabase db;
    FormsDataModule dm;
};

// Makes a blank item with a fixed width and font size, so any text, font or color on it after
// filling came from prefill. fieldNameMode relies on the starting size of 8 to see it change to 6.
FormItem field(const QString &name, FormItemKind kind = FormItemKind::TextField)
{
    FormItem item;
    item.kind = kind;
    item.name = name;
    item.width = 100;
    item.fontSize = 8; // 11 pixels high
    return item;
}

// Turns an item into one string so checkbox and text rows can share a single expected column: a
// checkbox gives Y when checked and N otherwise, and a text field gives its text.
QString valueOf(const FormItem &item)
{
    if (item.kind == FormItemKind::CheckBox)
        return item.checked ? QStringLiteral("Y") : QStringLiteral("N");
    return item.text;
}

// Each call builds a new FormPrefill, so nothing kept inside a FormPrefill carries from one call
// to the next. Anything prefill writes into f.dm does carry over, and counts and
// insuredZipStaysShortened depend on that.
QString filled(Fixture &f, const QString &form, const QString &name, FormItemKind kind = FormItemKind::TextField)
{
    FormPrefill prefill(f.dm, form);
    FormItem item = field(name, kind);
    prefill.PrefillField(item);
    return valueOf(item);
}

} // namespace

// Every slot builds its own Fixture, so no inserted rows or dm changes leak between tests or
// between data rows.
class TestPrefill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fixes the locale to US English because expected values such as 1,234.50, 100,000 and 12:01
    // AM follow its digit grouping, decimal point and time format.
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Restores the user locale so later test classes are unaffected.
    void cleanupTestCase() { resetUserLocale(); }

    // One fixture policy per line, one sample form each: what lands in a
    // field of that name.
    void fieldsByLine_data()
    {
        // sub is the vehicle key for auto rows and a single blank for other lines. check makes the
        // item a CheckBox, whose expected value is Y or N.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("expected");
        // The long carrier name is expected back as its first two words followed by a horizontal
        // ellipsis character, in an item 100 wide at size 8 as field makes it.
        const QString ellipsis = QStringLiteral("Northern Mutual ") + QChar(0x2026);
        QTest::newRow("agency street") << "DETA" << "101" << "1011" << "25" << "ProMailAddrLn1A" << false << "10 Main St";
        QTest::newRow("mailing equal to street") << "DETA" << "101" << "1011" << "25" << "ProMailAddrLn2A" << false << "";
        // The fixture sets no contact person, and the agency name is expected in its place.
        QTest::newRow("contact falls back to agency") << "DETA" << "101" << "1011" << "25" << "ProContPersFullNmA" << false
                                                      << "Prairie Agency";
        QTest::newRow("insurer cut") << "DETA" << "101" << "1011" << "25" << "InsrFullNmA" << false << ellipsis;
        QTest::newRow("insurer naic") << "DETA" << "101" << "1011" << "25" << "InsrNAICCdA" << false << "12345";
        QTest::newRow("insurer phone") << "DETA" << "101" << "1011" << "90" << "InsrPriPhNumA" << false << "8005550000";
        // The BI limit '100/300' is expected to split at the slash, with each part scaled by a
        // thousand: 100 becomes 100,000 per person here and 300 becomes 300,000 per accident in
        // the next row.
        QTest::newRow("auto bi per person") << "DETA" << "101" << "1011" << "90" << "VehBodilyInjPerPersLimAmtA" << false
                                            << "100,000";
        QTest::newRow("auto bi per accident") << "DETA" << "101" << "1011" << "90" << "VehBodilyInjPerAccLimAmtA"
                                              << false << "300,000";
        // UM '500 CSL' is read as a combined single limit. 500 becomes 500,000 in the combined
        // field, and the per-person field after it stays empty.
        QTest::newRow("auto um combined") << "DETA" << "101" << "1011" << "90"
                                          << "VehUninsMotrstCombinedSingleLimPerAccAmtA" << false << "500,000";
        QTest::newRow("auto um per person untouched") << "DETA" << "101" << "1011" << "90"
                                                      << "VehUninsMotrstBodilyInjPerPersLimAmtA" << false << "";
        // Vehicle 1011 has a NULL UMPD, so the field stays empty. Vehicle 1012 has '25', which
        // becomes 25,000 in the next row.
        QTest::newRow("blank umpd stays empty") << "DETA" << "101" << "1011" << "90" << "VehUninsMotrstPropDmgPerAccLimA"
                                                << false << "";
        QTest::newRow("umpd in thousands") << "DETA" << "101" << "1012" << "90" << "VehUninsMotrstPropDmgPerAccLimA"
                                           << false << "25,000";
        // The loan number comes from vehicle 1011's LENDER1_LOAN_NUMBER, with lender 7 launched.
        QTest::newRow("auto loan number") << "DETA" << "101" << "1011" << "90" << "AddIntAcctNumIdA" << false << "L-77";
        QTest::newRow("policy number") << "DETA" << "101" << "1011" << "90" << "PolPolNumIdA" << false << "AUTO-101";
        QTest::newRow("premium as money") << "DETA" << "101" << "1011" << "90" << "PolPmtFullTermPremAmtA" << false
                                          << "1,234.50";
        QTest::newRow("auto personal line") << "DETA" << "101" << "1011" << "90" << "PolBroadLnOfBusPersIndA" << true << "Y";
        // The auto policy number is expected blank in row A of form 25, while the fire policy
        // fills the same field on that form.
        QTest::newRow("auto on form 25 blanks row A") << "DETA" << "101" << "1011" << "25" << "PolPolNumIdA" << false << "";
        // The outboard box is checked for BOATTYPE 'Outboard' on policy 201. The next row expects
        // 'Outboard motor' on policy 202 to leave it unchecked, so the match is not a prefix
        // match.
        QTest::newRow("boat outboard") << "DETB" << "201" << " " << "90" << "WatercraftPropulsionOutboardIndA" << true << "Y";
        QTest::newRow("boat outboard motor") << "DETB" << "202" << " " << "90" << "WatercraftPropulsionOutboardIndA" << true
                                             << "N";
        // The boat policy has a NULL EFFECTIVETIME, and 12:01 AM is still expected.
        QTest::newRow("boat effective time") << "DETB" << "201" << " " << "75" << "BinderEffTimeA" << false << "12:01 AM";
        // The boat policy has no holder rows, so its lender is expected as holder: LENDER1_NAME
        // 'First Bank NA' from the policy, then the first address line of lienholder 7.
        QTest::newRow("boat lender as holder") << "DETB" << "201" << " " << "25" << "CertificateHolderFullNmA" << false
                                               << "First Bank NA PO Box 1";
        // CAUTO_PD '50' is scaled to 50,000. Policy 302 has it NULL, and the field is expected
        // blank.
        QTest::newRow("commercial pd") << "DETC" << "301" << " " << "25" << "VehPropDmgPerAccLimAmtA" << false << "50,000";
        QTest::newRow("commercial pd blank") << "DETC" << "302" << " " << "25" << "VehPropDmgPerAccLimAmtA" << false << "";
        QTest::newRow("commercial bi") << "DETC" << "301" << " " << "25" << "VehBodilyInjPerPersLimAmtA" << false << "100,000";
        QTest::newRow("commercial gl letter") << "DETC" << "301" << " " << "25" << "GenLibInsrLetterCdA" << false << "A";
        // GL_EA_OCC '1000000' is expected with digit grouping.
        QTest::newRow("commercial gl each occurrence") << "DETC" << "301" << " " << "25" << "GenLibEachOccLimAmtA" << false
                                                       << "1,000,000";
        // GL_CLAIM_BASIS 0 on policy 301 is expected to check the claims-made box.
        QTest::newRow("commercial claims made") << "DETC" << "301" << " " << "25" << "GenLibClaimsMadeIndA" << true << "Y";
        QTest::newRow("commercial scheduled autos") << "DETC" << "301" << " " << "25" << "VehScheduledAutosIndA" << true
                                                    << "Y";
        // FEIN '123456789' is expected with a hyphen after its second digit. The work comp row
        // keeps an already hyphenated FEIN as it is.
        QTest::newRow("commercial fein") << "DETC" << "301" << " " << "125" << "NmdInsdTaxIdA" << false << "12-3456789";
        QTest::newRow("commercial operations on 125") << "DETC" << "301" << " " << "125" << "CommercialPolOperationsDescA"
                                                      << false << "Deli and catering";
        // ENTITYTYPE 'S-Corporation' on the household is expected to check the corporation box and
        // leave the LLC box unchecked.
        QTest::newRow("s-corporation is a corporation") << "DETC" << "301" << " " << "125"
                                                        << "NmdInsdLegalEntityCorporationIndA" << true << "Y";
        QTest::newRow("s-corporation is no llc") << "DETC" << "301" << " " << "125"
                                                 << "NmdInsdLegalEntityLimitedLibCorporationIndA" << true << "N";
        // Comes from the household's NONPROFIT 'Y', not from the policy row.
        QTest::newRow("not for profit") << "DETC" << "301" << " " << "125" << "NmdInsdLegalEntityNotForProfitIndA" << true
                                        << "Y";
        // EFFECTIVETIME 00:00:01 is expected as 12:01 AM. In the next row, earthquake policy 402
        // with a NULL time gives an empty field, unlike the boat and surplus lines, which give
        // 12:01 AM for NULL.
        QTest::newRow("earthquake early time") << "DETEQ" << "401" << " " << "75" << "BinderEffTimeA" << false << "12:01 AM";
        QTest::newRow("earthquake empty time") << "DETEQ" << "402" << " " << "75" << "BinderEffTimeA" << false << "";
        QTest::newRow("earthquake option") << "DETEQ" << "401" << " " << "25" << "CommercialPropCovEarthquakeOptionIncludedIndA"
                                           << true << "Y";
        // DWELLAMT '250000' is expected as 250,000, with the dwelling caption in the description
        // field next to it.
        QTest::newRow("fire dwelling") << "DETF" << "501" << " " << "27" << "EvidenceOfPropLimAmtA" << false << "250,000";
        QTest::newRow("fire evidence caption") << "DETF" << "501" << " " << "27" << "EvidenceOfPropCovDescA" << false
                                               << "Dwelling / Building Coverage Limit";
        // These checkboxes come from the fire row's POLFORM 'Special', CONDORENTED 'Y' and
        // TENANTOCCUPIED values.
        QTest::newRow("fire special form") << "DETF" << "501" << " " << "80" << "PolPolTypeSpecialIndA" << true << "Y";
        QTest::newRow("fire rented") << "DETF" << "501" << " " << "80" << "ResCurrRentedIndA" << true << "Y";
        QTest::newRow("fire tenant") << "DETF" << "501" << " " << "80" << "ResOccupancyOccupancyTypeTenantIndA" << true << "Y";
        QTest::newRow("fire not secondary") << "DETF" << "501" << " " << "80" << "ResOccupancyUsageSecIndA" << true << "N";
        // BLDGINFO GARAGE 'Dettached 2 Car' is expected as lowercase 'detached', a carriage
        // return, then '~650'.
        QTest::newRow("fire garage") << "DETF" << "501" << " " << "80" << "ResidentialStructureGarAreaA" << false
                                     << "detached\r~650";
        // WOOD_SIDING_PCT 0.25 is expected as a whole percent, 25%.
        QTest::newRow("fire siding percent") << "DETF" << "501" << " " << "80" << "ConstructionSidingCedarWoodShinglePcntA"
                                             << false << "25%";
        // The nine-digit ZIP '618011234' is expected split after five digits with a blank.
        QTest::newRow("fire risk zip") << "DETF" << "501" << " " << "80" << "LocPhysAddrPostCdA" << false << "61801 1234";
        // On form 25 the fire policy fills row A, and row B stays blank.
        QTest::newRow("fire on 25 row B blank") << "DETF" << "501" << " " << "25" << "PolPolNumIdB" << false << "";
        QTest::newRow("fire on 25 row A") << "DETF" << "501" << " " << "25" << "PolPolNumIdA" << false << "FIRE-1";
        QTest::newRow("flood line name") << "DETFLD" << "601" << " " << "25" << "PolTypeDescA" << false << "Flood";
        QTest::newRow("flood option") << "DETFLD" << "601" << " " << "25" << "CommercialPropCovFloodYesIndA" << true << "Y";
        // BLDGCOVG is NULL on the flood policy, so the limit stays empty.
        QTest::newRow("flood limit empty") << "DETFLD" << "601" << " " << "25" << "EvidenceOfPropLimAmtA" << false << "";
        QTest::newRow("surplus empty time") << "DETS" << "701" << " " << "75" << "BinderEffTimeA" << false << "12:01 AM";
        QTest::newRow("surplus type") << "DETS" << "701" << " " << "75" << "PolTypeDescA" << false << "Liquor Liability";
        // LIABILITY '1 MIL' is expected as written, not scaled like numeric limits.
        QTest::newRow("umbrella limit") << "DETU" << "801" << " " << "83" << "PersUmbrellaCovPersUmbrellaLimAmtA" << false
                                        << "1 MIL";
        // AUTO-101 is the household's only auto policy, and it is expected as the underlying auto
        // policy number.
        QTest::newRow("umbrella underlying auto") << "DETU" << "801" << " " << "83" << "UnderlyingPolAutPolNumIdA" << false
                                                  << "AUTO-101";
        // EL_EA_ACC 500000 is expected without digit grouping, unlike the money fields of the
        // other lines.
        QTest::newRow("work comp limit") << "DETW" << "901" << " " << "130" << "WrkCompensationEmployersLibEmployersLibEachAccLimAmtA"
                                         << false << "500000";
        // PAR_NONPAR 1 is expected to check the non-participating box.
        QTest::newRow("work comp non participating") << "DETW" << "901" << " " << "130" << "PolNonParticipatingIndA" << true
                                                     << "Y";
        QTest::newRow("work comp sic") << "DETW" << "901" << " " << "130" << "NmdInsdSICCdA" << false << "5812";
        QTest::newRow("work comp fein kept") << "DETW" << "901" << " " << "130" << "NmdInsdTaxIdA" << false << "12-3456789";
        // A field nothing fills stays at the empty text field gives it. The lowercase name is not
        // matched to PolPolNumIdB.
        QTest::newRow("unknown name") << "DETA" << "101" << "1011" << "25" << "NoSuchFieldA" << false << "";
        QTest::newRow("name in other case") << "DETA" << "101" << "1011" << "25" << "polpolnumidb" << false << "";
    }
    void fieldsByLine()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, sub);
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(bool, check);
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Only auto rows launch with lender 7, whose loan number vehicle 1011 carries. Every other
        // line passes the blank lender key.
        f.launch(table, key, sub, table == QLatin1String("DETA") ? QStringLiteral("7") : QStringLiteral(" "));
        QTEST(filled(f, form, name, check ? FormItemKind::CheckBox : FormItemKind::TextField), "expected");
    }

    // The insured's zip loses its blank, and keeps it lost for later fields.
    void insuredZipStaysShortened()
    {
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1011"));
        QCOMPARE(filled(f, QStringLiteral("25"), QStringLiteral("NmdInsdMailAddrPostCdA")), QStringLiteral("627011234"));
        // The blank-free zip is written back into dm, so later fields of the same launch see it
        // shortened as well.
        QCOMPARE(f.dm.InsuredZip, QStringLiteral("627011234"));
    }

    // A name no rule knows keeps what the field held; so does a known name
    // in another letter case.
    void unknownNamesKeepTheirValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown") << "NoSuchFieldA";
        QTest::newRow("other case") << "promailaddrln1a";
    }
    // The item starts with text so that a field left alone can be told apart from one cleared to
    // empty.
    void unknownNamesKeepTheirValue()
    {
        QFETCH(QString, name);
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1011"));
        FormPrefill prefill(f.dm, QStringLiteral("90"));
        FormItem item = field(name);
        item.text = QStringLiteral("typed");
        prefill.PrefillField(item);
        QCOMPARE(item.text, QStringLiteral("typed"));
    }

    // With the saved forms tab flagged active after launch, prefill is expected to keep the saved
    // text, even for ProMailAddrLn1A, which it fills with the agency street otherwise.
    void savedFormsAreNotPrefilled()
    {
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1011"));
        f.dm.SavedFormsTabActive = true;
        FormPrefill prefill(f.dm, QStringLiteral("25"));
        FormItem item = field(QStringLiteral("ProMailAddrLn1A"));
        item.text = QStringLiteral("as saved");
        prefill.PrefillField(item);
        QCOMPARE(item.text, QStringLiteral("as saved"));
    }

    // In field name mode the item is expected to show its own name in red Arial Narrow at size 6,
    // even for a row that auto data leaves blank on form 25.
    void fieldNameMode()
    {
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1011"));
        f.dm.FieldNameMode = true;
        FormPrefill prefill(f.dm, QStringLiteral("25"));
        FormItem text = field(QStringLiteral("PolPolNumIdB"));
        prefill.PrefillField(text);
        QCOMPARE(text.text, QStringLiteral("PolPolNumIdB"));
        QCOMPARE(text.fontName, QStringLiteral("Arial Narrow"));
        QCOMPARE(text.fontSize, 6);
        // textColor is optional. value_or turns a missing color into a default ItemColor, so the
        // comparison fails instead of dereferencing an empty value.
        QCOMPARE(text.textColor.value_or(ItemColor{}), (ItemColor{255, 0, 0}));
    }

    // Fire counts its DETF_HOLDERS row plus lenders 7 and 8, for 3. Boat has no holder rows and
    // its one lender becomes the current holder. Auto counts its DETA_HOLDERS row plus vehicle
    // 1011's lender. Flood has no holders or lenders.
    void holderLists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::newRow("fire: a holder and two lenders") << "DETF" << "501" << 3 << "";
        QTest::newRow("boat: one lender") << "DETB" << "201" << 1 << "First Bank NA";
        QTest::newRow("auto: one holder and the vehicle's lender") << "DETA" << "101" << 2 << "";
        QTest::newRow("flood: none built") << "DETFLD" << "601" << 0 << "";
    }
    void holderLists()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        Fixture f;
        // Every row launches with vehicle 1011 and lender 7, even for lines without vehicles.
        f.launch(table, key, QStringLiteral("1011"), QStringLiteral("7"));
        QTEST(f.dm.Records.HolderCount, "count");
        QTEST(f.dm.Records.CurrentHolder[QStringLiteral("CERTHOLDER")], "current");
    }

    // All three active vehicles of policy 101 are expected in VehicleList, and sub key 1013 makes
    // the Kia the current vehicle.
    void thirdVehicleIsCurrent()
    {
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1013"));
        QCOMPARE(f.dm.Records.VehicleList.size(), 3);
        QCOMPARE(f.dm.Records.CurrentVehicle[QStringLiteral("VEHMAKE")], QStringLiteral("Kia"));
    }

    // Three vehicles fill rows A to C; the body code of row A is the first
    // vehicle's, that of AA the current vehicle's.
    void autoVehicleRows_data()
    {
        // Launched with vehicle 1012, the Honda. Form 90 lists the vehicles in key order, while
        // form 2 puts only the launched vehicle in row A and leaves row B unwritten.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("A") << "90" << "VehManNmA" << "Ford";
        QTest::newRow("B") << "90" << "VehManNmB" << "Honda";
        QTest::newRow("C") << "90" << "VehManNmC" << "Kia";
        QTest::newRow("body A") << "90" << "VehBodyCdA" << "SEDAN";
        QTest::newRow("body AA") << "90" << "VehBodyCdAA" << "COUPE";
        QTest::newRow("form 2: A is the launched vehicle") << "2" << "VehManNmA" << "Honda";
        QTest::newRow("form 2: B not written") << "2" << "VehManNmB" << "";
    }
    void autoVehicleRows()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        Fixture f;
        f.launch(QStringLiteral("DETA"), QStringLiteral("101"), QStringLiteral("1012"));
        QTEST(filled(f, form, name), "expected");
    }

    // Policy 302 has active drivers numbered 03 Adams, 01 Young and 02 Brown, plus inactive Ned,
    // who has no number. With every active driver numbered they are expected in number order with
    // row D empty. Adding unnumbered Moore switches the order to surname.
    void driverOrder_data()
    {
        QTest::addColumn<bool>("oneUnnumbered");
        QTest::addColumn<QStringList>("surnames");
        QTest::newRow("all numbered: by number") << false << QStringList{"Young", "Brown", "Adams", ""};
        QTest::newRow("one without number: by name") << true << QStringList{"Adams", "Brown", "Moore", "Young"};
    }
    void driverOrder()
    {
        QFETCH(bool, oneUnnumbered);
        Fixture f;
        // The extra driver is inserted before launch and before any field is filled, so records
        // loaded for policy 302 include it.
        if (oneUnnumbered)
            QVERIFY(f.db.exec(QStringLiteral("INSERT INTO DETC_DRIVERS (PK_ID, FK_ID, ACTIVE_DRIVER, DRV_NO, FIRSTNAME, "
                                             "LASTNAME) VALUES (3025, 302, 'Y', NULL, 'Mo', 'Moore')")));
        f.launch(QStringLiteral("DETC"), QStringLiteral("302"));
        QStringList surnames;
        for (const char *letter : {"A", "B", "C", "D"})
            surnames << filled(f, QStringLiteral("127"), QStringLiteral("DrvSurname") + QLatin1String(letter));
        QTEST(surnames, "surnames");
        // Inactive Ned is not counted: three active drivers, or four with Moore.
        QCOMPARE(f.dm.DriverCount, oneUnnumbered ? 4 : 3);
        // Adams lives in a domestic partnership.
        const QString adams = QLatin1String(oneUnnumbered ? "DrvMaritalStatusCdA" : "DrvMaritalStatusCdC");
        // Adams is row C in number order and row A in surname order. His MARITAL_STAT 'Domestic
        // partner' is expected as code DP.
        QCOMPARE(filled(f, QStringLiteral("127"), adams), QStringLiteral("DP"));
    }

    // Where each supplement page starts.
    void pageOffsets_data()
    {
        // SupplementStart and SupplementPage are set on dm after launch. Each row gives the item
        // number expected in a row under one pair of them, traced from policy 301's 14 vehicles,
        // 40 drivers and 16 included locations.
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("supplementStart");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("127 row D") << "127" << 4 << 0 << "VehManNmD" << "Make4";
        QTest::newRow("127 has four rows") << "127" << 4 << 0 << "VehManNmF" << "";
        QTest::newRow("129 of 127, page 2, A") << "129" << 4 << 1 << "VehManNmA" << "Make10";
        QTest::newRow("129 of 127, page 2, E") << "129" << 4 << 1 << "VehManNmE" << "Make14";
        // GARAGECSZ '1 Dock Rd, Joliet, Will, IL, 60431' is expected to give its third
        // comma-separated part, Will, as the county.
        QTest::newRow("129 garage county") << "129" << 4 << 0 << "VehPhysAddrCouNmA" << "Will";
        QTest::newRow("163 page 1 starts at driver 14") << "163" << 0 << 0 << "DrvSurnameA" << "Number14";
        QTest::newRow("163 page 2 starts at driver 38") << "163" << 24 << 1 << "DrvSurnameA" << "Number38";
        QTest::newRow("823 page 1 starts at location 5") << "823" << 4 << 0 << "CommercialStructureLocProIdA" << "5";
        QTest::newRow("823 page 1 row K is location 15") << "823" << 4 << 0 << "CommercialStructureLocProIdK" << "15";
        QTest::newRow("823 page 2 starts at location 15") << "823" << 4 << 1 << "CommercialStructureLocProIdA" << "15";
        // Row B is location 2, even though the excluded row was inserted between locations 1 and
        // 2.
        QTest::newRow("125 skips the excluded location") << "125" << 4 << 0 << "CommercialStructurePhysAddrLn1B"
                                                          << "2 Depot St";
        // ZIP and ZIP4 are expected joined with one blank.
        QTest::newRow("125 zip and zip4") << "125" << 4 << 0 << "CommercialStructurePhysAddrPostCdA" << "60431 1234";
    }
    void pageOffsets()
    {
        QFETCH(QString, form);
        QFETCH(int, supplementStart);
        QFETCH(int, page);
        QFETCH(QString, name);
        Fixture f;
        f.launch(QStringLiteral("DETC"), QStringLiteral("301"));
        f.dm.SupplementStart = supplementStart;
        f.dm.SupplementPage = page;
        QTEST(filled(f, form, name), "expected");
    }

    // The counts are read after filling a field named AnyField on forms 127 and 125. They are
    // expected on dm then: 14 vehicles, 40 active drivers, and 16 locations with the excluded one
    // left out.
    void counts()
    {
        Fixture f;
        f.launch(QStringLiteral("DETC"), QStringLiteral("301"));
        filled(f, QStringLiteral("127"), QStringLiteral("AnyField"));
        QCOMPARE(f.dm.VehicleCount, 14);
        QCOMPARE(f.dm.DriverCount, 40);
        filled(f, QStringLiteral("125"), QStringLiteral("AnyField"));
        QCOMPARE(f.dm.LocationCount, 16);
    }

    // Auto claims only, and never more than 25 of them.
    void claims_data()
    {
        // The 32 CLAIMREC rows include property claims 2 and 5. Skipping them makes row B Claim 3
        // and row Y, the twenty-fifth, Claim 27, and row Z stays empty because no more than 25 are
        // listed. Claim 1 has empty INJURIES and leaves its field empty; the others give N.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "AccConvIncdtDescA" << "Claim 1";
        QTest::newRow("property claim skipped") << "AccConvIncdtDescB" << "Claim 3";
        QTest::newRow("twenty-fifth") << "AccConvIncdtDescY" << "Claim 27";
        QTest::newRow("no twenty-sixth") << "AccConvIncdtDescZ" << "";
        QTest::newRow("empty injuries untouched") << "AccConvBodilyInjOrDeathCdA" << "";
        QTest::newRow("injuries") << "AccConvBodilyInjOrDeathCdB" << "N";
    }
    // The claims belong to the account, not the policy, and are read on form 99 after launching
    // commercial policy 301.
    void claims()
    {
        QFETCH(QString, name);
        Fixture f;
        f.launch(QStringLiteral("DETC"), QStringLiteral("301"));
        QTEST(filled(f, QStringLiteral("99"), name), "expected");
    }

    void classRows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Form 130 fills all nine classes through row I, while form 133 NJ is expected to stop at
        // row G. The rate 0.25 is expected with four decimals, and the employee count is 3
        // full-time plus 2 part-time, giving 5.
        QTest::newRow("130 ninth row") << "130" << "WrkCompensationRateClassClassCdI" << "C9";
        QTest::newRow("133 NJ stops at seven") << "133 NJ" << "WrkCompensationRateClassClassCdH" << "";
        QTest::newRow("133 NJ seventh") << "133 NJ" << "WrkCompensationRateClassClassCdG" << "C7";
        QTest::newRow("rate with four decimals") << "130" << "WrkCompensationRateClassRateA" << "0.2500";
        QTest::newRow("employees") << "130" << "WrkCompensationRateClassEmpCntA" << "5";
    }
    void classRows()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        Fixture f;
        f.launch(QStringLiteral("DETW"), QStringLiteral("901"));
        QTEST(filled(f, form, name), "expected");
    }
};

ZQX_TEST_CLASS(TestPrefill)
#include "tst_prefill.moc"
