/*
 * Loads the policy, vehicle and holder records that form prefill reads, turning every dataset
 * column into display text. LoadPolicyRecords runs the loaders in the needed order. The parent
 * policy comes first because lender holders for boat, commercial and fire policies read its Lender
 * fields. Vehicles come before holders because the auto lender uses the current vehicle's lender
 * ID and loan number. Each loader clears the records it owns before refilling them, so data from
 * an earlier policy does not linger.
 */
#include "PrefillRecords.h"

#include "FormsDataModule.h"
#include "PrefillValues.h"

#include <QRegularExpression>

namespace zqx::forms {

// Null fields give an empty string. Dates and date-times print as MM/dd/yyyy. Times show seconds
// only when they are non-zero, so 14:05:00 gives "2:05 PM" and 00:00:01 gives "12:00:01 AM", the
// exact text effectiveTime checks for.
QString columnText(const DatasetField &field)
{
    if (field.isNull())
        return QString();
    switch (field.kind()) {
    case DatasetField::Kind::Date:
        return field.asDate().toString(QStringLiteral("MM/dd/yyyy"));
    case DatasetField::Kind::DateTime:
        return field.asDateTime().date().toString(QStringLiteral("MM/dd/yyyy"));
    case DatasetField::Kind::Time: {
        const QTime t = field.asTime();
        return t.toString(t.second() ? QStringLiteral("h:mm:ss AP") : QStringLiteral("h:mm AP"));
    }
    default:
        return field.asString();
    }
}

namespace {

QString column(const Dataset &row, const QString &name)
{
    // A column the dataset lacks reads as an empty string.
    DatasetField *field = row.findField(name);
    return field ? columnText(*field) : QString();
}

void copyRow(const Dataset &row, TextRecord &record)
{
    // Clears the record first, then copies every column under its dataset name.
    record.clear();
    for (const QString &name : row.fieldNames())
        record.set(name, columnText(row.field(name)));
}

// Normalises the effective time by policy table. Auto, boat and fire turn an empty time or
// "12:00:01 AM" into "12:01 AM". Earthquake replaces only "12:00:01 AM", and surplus only an empty
// time. Commercial, umbrella and work comp always show "12:01 AM". Any other table gives an empty
// time.
QString effectiveTime(const QString &table, const QString &stored)
{
    const QString first = QStringLiteral("12:01 AM");
    const bool early = stored == QLatin1String("12:00:01 AM");
    if (table == QLatin1String("DETA") || table == QLatin1String("DETB") || table == QLatin1String("DETF"))
        return stored.isEmpty() || early ? first : stored;
    if (table == QLatin1String("DETEQ"))
        return early ? first : stored;
    if (table == QLatin1String("DETS"))
        return stored.isEmpty() ? first : stored;
    if (table == QLatin1String("DETC") || table == QLatin1String("DETU") || table == QLatin1String("DETW"))
        return first;
    return QString();
}

bool oneOf(const QString &table, std::initializer_list<const char *> tables)
{
    // Exact, case-sensitive comparison.
    for (const char *t : tables)
        if (table == QLatin1String(t))
            return true;
    return false;
}

} // namespace

QString FeinText(const QString &stored)
{
    // Values of three characters or fewer are returned as stored, as are values with two or fewer
    // digits. Otherwise every non-digit is dropped and a dash goes after the first two digits, so
    // "12 3456789" becomes "12-3456789".
    if (stored.size() <= 3)
        return stored;
    // A FEIN already written with its dash is not given a second one.
    QString digits = stored;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    if (digits.size() <= 2)
        return stored;
    return digits.left(2) + QLatin1Char('-') + digits.mid(2, 99);
}

HolderLines HolderAddressRule(const QString &name, const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4)
{
    // Packs up to four address lines into a name plus three lines. With a fourth line, the name
    // and first line are joined by a space. For example, ("Bank", "Attn Loans", "PO Box 1",
    // "Town", "ST 00000") gives "Bank Attn Loans", "PO Box 1", "Town", "ST 00000".
    if (!a4.trimmed().isEmpty())
        return {name + QLatin1Char(' ') + a1, a2, a3, a4};
    return {name, a1, a2, a3};
}

void LoadParentPolicy(FormsDataModule &dm)
{
    PolicyRecords &r = dm.Records;
    // Cleared first, so skipped tables and a missing row leave an empty parent policy.
    r.ParentPol.clear();
    const QString t = dm.PolicyTable;
    if (!isPolicyTable(t) || oneOf(t, {"DETHLTH", "DETL", "DETINVEST"}))
        return;
    Dataset row(dm.connectionName());
    // The table name goes into the SQL text and the key is bound as a parameter.
    row.setSql(QStringLiteral("SELECT * FROM %1 WHERE PK_ID = :KEY").arg(t));
    row.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed());
    row.open();
    if (row.isEmpty())
        return;
    TextRecord &p = r.ParentPol;
    // Copies a column into ParentPol under a field name, which may differ from the column name.
    auto copy = [&](const char *field, const char *col) { p.set(QLatin1String(field), column(row, QLatin1String(col))); };
    auto same = [&](std::initializer_list<const char *> fields) {
        for (const char *f : fields)
            copy(f, f);
    };
    same({"PK_ID", "PolNum", "Inception", "Effective", "Renewal", "Cancel", "Carrier", "PolicyName", "Premium"});
    // Stored after normalising by table, so forms read the display time and not the raw value.
    p.set(QStringLiteral("EffectiveTime"), effectiveTime(t, column(row, QStringLiteral("EffectiveTime"))));
    if (t == QLatin1String("DETC"))
        copy("PolicyType", "PolTypeName");
    else if (oneOf(t, {"DETF", "DETU"}))
        copy("PolicyType", "PolType");
    else if (t == QLatin1String("DETS"))
        copy("PolicyType", "PolicyType");
    if (oneOf(t, {"DETC", "DETF"}))
        copy("PolForm", "PolForm");
    if (oneOf(t, {"DETA", "DETB", "DETEQ", "DETF"}))
        copy("Deductible", "Deductible");
    // For commercial policies the building deductible stands in for Deductible.
    if (t == QLatin1String("DETC"))
        copy("Deductible", "Bldg_ded");
    if (t == QLatin1String("DETF")) {
        copy("Construction", "Construct");
        copy("YearBuilt", "YearBuilt");
        copy("BuildingLimit", "DwellAmt");
        copy("BuildingDeductible", "Deductible");
        copy("SepStruc", "SepStruc");
        copy("PersProp", "PersProp");
        copy("Medical", "Medical");
        copy("Territory", "Territory");
        copy("Liability", "Liability");
        copy("NamedInsured", "VestingName");
        same({"ContentRep", "BldgRepl", "LossOfUse", "Jewelry", "Money", "Security", "Silverware", "Guns",
              "LossAssess", "TenantOccupied", "NoSmoke", "AlarmFireSmokeLocal", "AlarmBurglarLocal",
              "AlarmBurglarStation", "AlarmDeadboltsFireSmoke", "AlarmSprinklerPartial", "AlarmSprinklerComplete",
              "ProtClass", "TreeDebrisRemoval", "Business_Type", "CondoRented"});
    }
    if (t == QLatin1String("DETB")) {
        same({"Total_Value", "Medical", "Territory", "Liability", "BoatType", "Hull_Length", "Hull_Year",
              "Hull_Make", "Hull_Value", "Motor_Year", "Motor_Make", "Motor_Value", "Motor_Power", "Trailer_Year",
              "Trailer_Make", "Trailer_Value", "Accessory"});
    }
    if (t == QLatin1String("DETC")) {
        copy("BuildingLimit", "Building");
        copy("BuildingDeductible", "Bldg_ded");
        copy("Bldg_Coins", "Bldg_Coins");
        copy("ContentsLimit", "Cont_Amt");
        // Commercial policies have one contents amount, which fills both ContentsLimit and
        // PersProp.
        copy("PersProp", "Cont_Amt");
        copy("Liability", "GENLIAB");
        copy("NamedInsured", "NamedInsured");
        // The bodily injury limit is split into its per-person and per-accident parts. PD is
        // stored trimmed.
        const LimitParts bi = SplitLimit(column(row, QStringLiteral("CAUTO_BI")));
        p.set(QStringLiteral("AutoBIPerPerson"), bi.first);
        p.set(QStringLiteral("AutoBIPerAccident"), bi.second);
        p.set(QStringLiteral("CAUTO_PD"), column(row, QStringLiteral("CAUTO_PD")).trimmed());
        same({"GL_CSL", "GL_CSL_Occ", "GL_CSL_Ann_Agr_Prod", "GL_Ea_Occ", "GL_Dmg_Rent_Prem", "GL_Med",
              "GL_Pers_Advert", "GL_Agg", "Gl_Prod_Comp_Ops", "GL_Claim_Basis", "Gar_Any_Auto", "Gar_Other",
              "Gar_Other_Text", "CAuto_Any_Auto", "CAuto_All_Owned", "CAuto_Sched", "CAuto_Hired", "CAuto_Non_Owned",
              "Policy", "Project", "Location", "OperationDescription"});
        p.set(QStringLiteral("FEIN"), FeinText(column(row, QStringLiteral("FEIN"))));
    }
    if (t == QLatin1String("DETFLD")) {
        copy("BuildingLimit", "BldgCovg");
        copy("BuildingDeductible", "BldgDed");
        copy("ContentsLimit", "ContCovg");
        copy("NamedInsured", "VestingName");
    }
    if (oneOf(t, {"DETB", "DETC", "DETF", "DETFLD"}))
        same({"Lender1_ID", "Lender1_Name", "Lender1_Loan_Number", "Lender2_ID", "Lender2_Name",
              "Lender2_Loan_Number"});
    if (oneOf(t, {"DETF", "DETFLD"}))
        same({"LienholderPays", "VestingName"});
    if (oneOf(t, {"DETB", "DETC", "DETF", "DETFLD", "DETW"}))
        same({"Address1", "City", "State", "Zip"});
    if (t == QLatin1String("DETU")) {
        same({"State", "Territory", "Liability"});
        copy("AutoBIPerAccident", "LiabPerOcc");
    }
    if (t == QLatin1String("DETW")) {
        copy("NamedInsured", "NamedInsured");
        copy("FEIN", "FEIN");
        // Work comp policies also keep the whole row, which is where the form reads fields such as
        // SIC.
        copyRow(row, r.WorkComp);
    }
}

void LoadVehicleList(FormsDataModule &dm)
{
    PolicyRecords &r = dm.Records;
    // Both are cleared before the reload, so a policy with no vehicles leaves both empty.
    r.VehicleList.clear();
    r.CurrentVehicle.clear();
    Dataset rows(dm.connectionName());
    rows.setSql(QStringLiteral("SELECT * FROM DETA_AUTOS WHERE FK_ID = :KEY"));
    rows.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed());
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        TextRecord vehicle;
        copyRow(rows, vehicle);
        r.VehicleList << vehicle;
        // Selects the vehicle whose trimmed PK_ID equals the sub-record key. With no match,
        // CurrentVehicle stays empty. With duplicates, the last match wins.
        if (!dm.SubRecordKey.trimmed().isEmpty() && vehicle[QStringLiteral("PK_ID")].trimmed() == dm.SubRecordKey.trimmed())
            r.CurrentVehicle = vehicle;
    }
}

void LoadCurrentVehicle(FormsDataModule &dm)
{
    const QString key = dm.SubRecordKey.trimmed();
    // An empty key returns before clearing, so the previous current vehicle stays.
    if (key.isEmpty())
        return;
    PolicyRecords &r = dm.Records;
    r.CurrentVehicle.clear();
    Dataset row(dm.connectionName());
    row.setSql(QStringLiteral("SELECT * FROM DETA_AUTOS WHERE PK_ID = :KEY"));
    row.setParam(QStringLiteral("KEY"), key);
    row.open();
    if (!row.isEmpty())
        copyRow(row, r.CurrentVehicle);
}

void LoadHolderList(FormsDataModule &dm)
{
    PolicyRecords &r = dm.Records;
    const QString t = dm.PolicyTable;
    // Only these tables reload holders. For any other table the existing list is kept, though
    // HolderCount is still refreshed below.
    if (oneOf(t, {"DETA", "DETB", "DETC", "DETF", "DETU", "DETW"})) {
        r.HolderList.clear();
        Dataset rows(dm.connectionName());
        rows.setSql(QStringLiteral("SELECT * FROM %1_HOLDERS WHERE FK_ID = :KEY").arg(t));
        rows.setParam(QStringLiteral("KEY"), dm.PolicyKey.trimmed());
        rows.open();
        for (rows.first(); !rows.eof(); rows.next()) {
            TextRecord holder;
            // Holders keep only these columns. The loan number comes only with lender entries
            // added below.
            for (const char *c : {"PK_ID", "FK_ID", "CERTHOLDER", "ADDRESS1", "ADDRESS2", "ADDRESS3", "ADDRESS4",
                                  "PHONE", "FAX", "EMAIL", "INTEREST"})
                holder.set(QLatin1String(c), column(rows, QLatin1String(c)));
            r.HolderList << holder;
        }
        // A lender is added only when the agency's lender list knows its key.
        auto addLender = [&](const QString &key, const QString &entryKey, const QString *name, const QString &loan) {
            LenderAddress address;
            if (!dm.GetLenderAddress(key, address))
                return;
            TextRecord lender;
            lender.set(QStringLiteral("PK_ID"), entryKey);
            lender.set(QStringLiteral("CERTHOLDER"), name ? *name : address.name);
            lender.set(QStringLiteral("ADDRESS1"), address.line1);
            lender.set(QStringLiteral("ADDRESS2"), address.line2);
            lender.set(QStringLiteral("ADDRESS3"), address.line3);
            lender.set(QStringLiteral("ADDRESS4"), address.line4);
            lender.set(QStringLiteral("LOANNUMBER"), loan);
            r.HolderList << lender;
        };
        const TextRecord &p = r.ParentPol;
        if (t == QLatin1String("DETA")) {
            // The auto lender is found through the module's LenderKey, keyed by the current
            // vehicle's LENDER1_ID, and takes its name from the lender list. So LoadVehicleList
            // must run first.
            addLender(dm.LenderKey.trimmed(), r.CurrentVehicle[QStringLiteral("LENDER1_ID")], nullptr,
                      r.CurrentVehicle[QStringLiteral("LENDER1_LOAN_NUMBER")]);
        } else if (oneOf(t, {"DETB", "DETC", "DETF"})) {
            // Boat, commercial and fire policies add up to two lenders from the parent policy,
            // keeping the policy's own lender name. So LoadParentPolicy must run first.
            for (const QString &n : {QStringLiteral("1"), QStringLiteral("2")}) {
                const QString key = p[QStringLiteral("Lender") + n + QStringLiteral("_ID")].trimmed();
                const QString name = p[QStringLiteral("Lender") + n + QStringLiteral("_Name")];
                addLender(key, key, &name, p[QStringLiteral("Lender") + n + QStringLiteral("_Loan_Number")]);
            }
        }
        // A holder is chosen automatically only when exactly one exists. Otherwise CurrentHolder
        // keeps whatever it had.
        if (r.HolderList.size() == 1)
            r.CurrentHolder = r.HolderList.first();
    }
    r.HolderCount = int(r.HolderList.size());
}

void LoadPolicyRecords(FormsDataModule &dm)
{
    LoadParentPolicy(dm);
    if (dm.PolicyTable == QLatin1String("DETA"))
        LoadVehicleList(dm);
    else {
        dm.Records.VehicleList.clear();
        dm.Records.CurrentVehicle.clear();
    }
    // Work comp data is cleared for other tables because LoadParentPolicy fills it only for DETW.
    if (dm.PolicyTable != QLatin1String("DETW"))
        dm.Records.WorkComp.clear();
    // Cleared before the holder load, so LoadHolderList's single-holder choice is the only way it
    // gets set here.
    dm.Records.CurrentHolder.clear();
    LoadHolderList(dm);
}

} // namespace zqx::forms
