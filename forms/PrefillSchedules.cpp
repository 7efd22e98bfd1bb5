/*
 * Fills the repeating rows of a form (vehicles, drivers, locations, claims and work-compensation
 * classes) from the launched policy's database rows, one form item per call. Each filler first
 * checks the policy table and the form number. It then maps the item's lettered name to a row
 * index and a column stem, and writes that row's column with setText, setChecked or put. Every
 * query goes through rows, which caches its result by a key in m_cache, so all items of a form
 * share one query per key. Fillers read SupplementStart and SupplementPage to offset supplement
 * pages, and they write the row counts back into the data module.
 */
#include "Prefill.h"

#include "FormsDataModule.h"
#include "PrefillSupport.h"
#include "PrefillValues.h"

#include <QVariantHash>

namespace zqx::forms {

using namespace prefill;

namespace {

// A value written the way the editor writes any value: a check box is
// ticked by "Y", a text field takes the text.
void put(FormItem &item, const QString &value)
{
    // The check compares in upper case, so both "y" and "Y" tick the box. Any other value,
    // including empty text, clears it.
    if (item.kind == FormItemKind::CheckBox)
        item.checked = value.toUpper() == QLatin1String("Y");
    else
        item.text = value;
}

// The row of a lettered name whose stem is one of the given ones; the
// stem found is returned through `stem`.
int rowOfAny(const QString &name, std::initializer_list<const char *> stems, QString *stem)
{
    // The stems are tried in the order given, and the first one with a row of zero or more wins.
    // If none matches, `stem` is left as it was.
    for (const char *s : stems) {
        const int row = rowOf(name, s);
        if (row >= 0) {
            *stem = QLatin1String(s);
            return row;
        }
    }
    return -1;
}

} // namespace

// The cache is looked up by `key` alone, and the SQL and parameters are not compared. The same key
// must therefore always stand for the same query and parameters within one FormPrefill, or a later
// caller gets the earlier caller's rows.
const QList<TextRecord> &FormPrefill::rows(const QString &key, const QString &sql, const QVariantHash &params)
{
    // On a hit, the database is not queried again, so every item of a form after the first reads
    // the stored rows.
    auto found = m_cache.find(key);
    if (found != m_cache.end())
        return *found;
    QList<Row> list;
    Dataset query(m_dm.connectionName());
    query.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    const QStringList names = query.fieldNames();
    // Each row keeps every column of the result, as text formatted by columnText. A null column
    // becomes empty text.
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        for (const QString &n : names)
            row.set(n, columnText(query.field(n)));
        list << row;
    }
    // An empty result is cached too, so a query that found nothing is not repeated for the next
    // item.
    return *m_cache.insert(key, list);
}

// Returns a copy of the first cached row, or nullopt when the query found no rows.
std::optional<TextRecord> FormPrefill::firstRow(const QString &key, const QString &sql, const QVariantHash &params)
{
    const QList<Row> &list = rows(key, sql, params);
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

// Returns a condition to append to a DETC_VEH query: either " AND STATUS = 'A'" or empty text. The
// system-table lookup is cached under its own key, so the column check runs once per FormPrefill.
QString FormPrefill::activeVehicles()
{
    // Where the vehicle table keeps no status every vehicle of the policy
    // is in use.
    const bool kept = !rows(QStringLiteral("vehicle status"),
                            QStringLiteral("SELECT 1 AS KEPT FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DETC_VEH' "
                                           "AND RDB$FIELD_NAME = 'STATUS'"),
                            {})
                           .isEmpty();
    // If the STATUS column exists, only vehicles with status 'A' count as active.
    return kept ? QStringLiteral(" AND STATUS = 'A'") : QString();
}

// The carrier is looked up by the policy's Carrier text and cached under "carrier".
std::optional<TextRecord> FormPrefill::carrierRow()
{
    return firstRow(QStringLiteral("carrier"), QStringLiteral("SELECT * FROM CARRIERS WHERE CARRIER = :CARRIER"),
                    {{QStringLiteral("CARRIER"), pol("Carrier")}});
}

std::optional<TextRecord> FormPrefill::lenderRow()
{
    // A DETA policy takes the lender from the current vehicle, and every other table takes it from
    // the policy row.
    const QString key = (tIs("DETA") ? veh("LENDER1_ID") : pol("Lender1_ID")).trimmed();
    bool ok = false;
    // Text that is not a whole number, including empty text, gives nullopt before any query runs.
    // For example, " 42 " is trimmed to 42 and is looked up.
    const qint64 id = key.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return firstRow(QStringLiteral("lender"), QStringLiteral("SELECT * FROM LOOKUPLIENHOLDER WHERE PK_ID = :KEY"),
                    {{QStringLiteral("KEY"), id}});
}

// Fills the auto vehicle fields for forms whose number does not contain "50". The current
// vehicle's body, plate and plate state go first. Vehicles from the list are written afterwards,
// so a list vehicle that matches the same name overwrites them.
void FormPrefill::autoVehicleRows(FormItem &item)
{
    if (fHas("50"))
        return;
    const QString &n = item.name;
    if (named(n, "VehBodyCd", {"A", "AA"}))
        setText(item, veh("SPECVEH"));
    else if (named(n, "VehRegLicPlateId", {"A", "AA"}))
        setText(item, veh("PlateNo"));
    else if (named(n, "VehRegStOrProvCd", {"A", "AA"}))
        setText(item, veh("PlateState"));
    const bool form2 = fIs("2");
    // The vehicle's position in the list picks the letters it fills. Position 0 takes the first
    // set, position 1 the second set, and positions 2 and 3 take "C" and "D" only where a letter
    // is given. Vehicles from position 4 on are never written.
    for (int i = 0; i < m_r.VehicleList.size(); ++i) {
        const TextRecord &v = m_r.VehicleList.at(i);
        auto letters = [&](std::initializer_list<const char *> first, std::initializer_list<const char *> second,
                           const char *third, const char *fourth, const char *stem) {
            switch (i) {
            case 0:
                return named(n, stem, first);
            case 1:
                // Form "2" fills only the first vehicle's letters. Its chosen vehicle is written
                // below.
                return !form2 && named(n, stem, second);
            case 2:
                return third && named(n, stem, {third});
            case 3:
                return fourth && named(n, stem, {fourth});
            default:
                return false;
            }
        };
        static const std::initializer_list<const char *> first = {"A", "AA", "BA", "CA", "DA"};
        static const std::initializer_list<const char *> second = {"B", "AB", "BB", "CB", "DB"};
        if (letters(first, second, "C", "D", "VehModYear")) {
            setText(item, v[QStringLiteral("CARYEAR")]);
            // This widens the year field by 4 on each side: a left of 100 and a width of 40 become
            // 96 and 48.
            item.left -= 4;
            item.width += 8;
        } else if (letters(first, second, "C", "D", "VehManNm")) {
            setText(item, v[QStringLiteral("VEHMAKE")]);
        } else if (letters(first, second, "C", "D", "VehModNm")) {
            setText(item, v[QStringLiteral("VEHMODEL")]);
        } else if (letters(first, {"B", "BB", "CB", "DB"}, "C", "D", "VehVINId")) {
            setText(item, v[QStringLiteral("VIN")]);
        } else if (letters({"A"}, {"B"}, "C", "D", "VehRegLicPlateId")) {
            setText(item, v[QStringLiteral("PlateNo")]);
        } else if (letters({"A"}, {"B"}, nullptr, nullptr, "VehRegStOrProvCd")) {
            setText(item, v[QStringLiteral("PlateState")]);
        } else if (letters({"A"}, {"B"}, nullptr, nullptr, "VehProId")) {
            setText(item, v[QStringLiteral("VEHNUM")]);
        } else if (letters({"A"}, {}, nullptr, nullptr, "VehBodyCd")) {
            setText(item, v[QStringLiteral("SPECVEH")]);
        } else if (rowOf(n, "VehOdometerReading") == i && i <= 2) {
            setText(item, v[QStringLiteral("ODO_READING")]);
        } else if (rowOf(n, "VehAnnualMileCnt") == i && i <= 2) {
            setText(item, v[QStringLiteral("VEH_MILES")]);
        }
    }
    // On form "2", the vehicle whose PK_ID equals SubRecordKey (both trimmed) fills the "A"
    // fields. This runs after the loop, so it overrides the first list vehicle's values there.
    if (form2) {
        for (const TextRecord &v : m_r.VehicleList) {
            if (v[QStringLiteral("PK_ID")].trimmed() != m_dm.SubRecordKey.trimmed())
                continue;
            static const struct
            {
                const char *field, *column;
            } chosen[] = {{"VehModYearA", "CARYEAR"}, {"VehManNmA", "VEHMAKE"},       {"VehModNmA", "VEHMODEL"},
                          {"VehVINIdA", "VIN"},       {"VehRegLicPlateIdA", "PlateNo"}, {"VehRegStOrProvCdA", "PlateState"},
                          {"VehProIdA", "VEHNUM"},    {"VehBodyCdA", "SPECVEH"}};
            for (const auto &c : chosen)
                if (is(n, c.field))
                    setText(item, v[QLatin1String(c.column)]);
        }
    }
}

// Fills vehicle fields only on forms whose number contains "50". Every lettered field in the list
// receives the same current vehicle.
void FormPrefill::commercialVehicleOf50(FormItem &item)
{
    if (!fHas("50"))
        return;
    const QString &n = item.name;
    static const std::initializer_list<const char *> letters = {"A", "B", "C", "D", "E", "F",
                                                                "G", "H", "AA", "AB", "BA", "BB"};
    if (named(n, "VehModYear", letters)) {
        setText(item, veh("CARYEAR"));
        // This widens the year field by 2 on each side.
        item.left -= 2;
        item.width += 6;
    } else if (named(n, "VehManNm", letters)) {
        setText(item, veh("VEHMAKE"));
    } else if (named(n, "VehModNm", letters)) {
        setText(item, veh("VEHMODEL"));
    } else if (named(n, "VehVINId", letters)) {
        setText(item, veh("VIN"));
    }
    // On a DETC policy, the four "A" fields are rewritten from the DETC_VEH row chosen by
    // SubRecordKey. If no row is found, value_or gives an empty row, so these fields become empty
    // text.
    if (tIs("DETC") && isAny(n, {"VehModYearA", "VehManNmA", "VehModNmA", "VehVINIdA"})) {
        // This uses the same cache key and query as commercialVehicleOf23, so the two share one
        // lookup.
        const Row v = firstRow(QStringLiteral("vehicle by key"), QStringLiteral("SELECT * FROM DETC_VEH WHERE PK_ID = :KEY"),
                               {{QStringLiteral("KEY"), m_dm.SubRecordKey.trimmed().toLongLong()}})
                          .value_or(Row());
        if (is(n, "VehModYearA"))
            setText(item, v[QStringLiteral("YEARBUILT")]);
        else if (is(n, "VehManNmA"))
            setText(item, v[QStringLiteral("MAKE")]);
        else if (is(n, "VehModNmA"))
            setText(item, v[QStringLiteral("MODEL")]);
        else
            setText(item, v[QStringLiteral("VIN")]);
    }
}

// Runs for any form and table; only the seven field names below stop it early.
void FormPrefill::commercialVehicleOf23(FormItem &item)
{
    const QString &n = item.name;
    if (!isAny(n, {"VehModYearA", "VehManNmA", "VehModNmA", "VehBodyCdA", "EquipmentVINIdA",
                   "VehVehOrEquipmentValueAmtA", "EquipmentSerialNumIdA"}))
        return;
    // Without a vehicle key: the policy's own first active vehicle, never
    // a vehicle of another policy.
    std::optional<Row> vehicle;
    // A non-empty SubRecordKey picks the vehicle by its own key. Otherwise the policy's active
    // vehicle with the lowest PK_ID is used.
    if (!m_dm.SubRecordKey.trimmed().isEmpty())
        vehicle = firstRow(QStringLiteral("vehicle by key"), QStringLiteral("SELECT * FROM DETC_VEH WHERE PK_ID = :KEY"),
                           {{QStringLiteral("KEY"), m_dm.SubRecordKey.trimmed().toLongLong()}});
    else
        vehicle = firstRow(QStringLiteral("first vehicle"),
                           QStringLiteral("SELECT * FROM DETC_VEH WHERE FK_ID = :KEY") + activeVehicles()
                               + QStringLiteral(" ORDER BY PK_ID"),
                           {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed().toLongLong()}});
    // When no vehicle is found, the item is left as it is.
    if (!vehicle)
        return;
    const Row &v = *vehicle;
    if (is(n, "VehModYearA"))
        setText(item, v[QStringLiteral("YEARBUILT")]);
    else if (is(n, "VehManNmA"))
        setText(item, v[QStringLiteral("MAKE")]);
    else if (is(n, "VehModNmA"))
        setText(item, v[QStringLiteral("MODEL")]);
    else if (is(n, "VehBodyCdA"))
        setText(item, v[QStringLiteral("BODYTYPE")]);
    else if (is(n, "EquipmentVINIdA"))
        setText(item, v[QStringLiteral("VIN")]);
    else if (is(n, "VehVehOrEquipmentValueAmtA"))
        setText(item, v[QStringLiteral("COSTNEW")]);
    else
        setText(item, QStringLiteral("Veh # ") + v[QStringLiteral("VEHNUM")]);
}

// Fills driver rows on DETC forms 127 and 163 from the policy's active drivers.
void FormPrefill::driverRows(FormItem &item)
{
    if (!(tIs("DETC") && (fIs("127") || fIs("163"))))
        return;
    const QVariantHash key = {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed().toLongLong()}};
    // If even one active driver has a blank DRV_NO, all drivers are sorted by name only, because a
    // number order could not place that driver. The test is cached, so the "drivers" key always
    // carries the same ORDER BY.
    const bool unnumbered = !rows(QStringLiteral("unnumbered drivers"),
                                  QStringLiteral("SELECT PK_ID FROM DETC_DRIVERS WHERE FK_ID = :KEY AND ACTIVE_DRIVER = 'Y' "
                                                 "AND (DRV_NO IS NULL OR TRIM(DRV_NO) = '')"),
                                  key)
                                 .isEmpty();
    const QList<Row> &drivers =
        rows(QStringLiteral("drivers"),
             QStringLiteral("SELECT * FROM DETC_DRIVERS WHERE FK_ID = :KEY AND ACTIVE_DRIVER = 'Y' ORDER BY ")
                 + (unnumbered ? QStringLiteral("LASTNAME, FIRSTNAME") : QStringLiteral("DRV_NO, LASTNAME, FIRSTNAME")),
             key);
    // Counts every active driver, not only those that fit on the form.
    m_dm.DriverCount = int(drivers.size());
    // Form 163 continues after the drivers already placed: with SupplementStart 4 the start is 17,
    // so row 2 prints the driver at index 19.
    const int start = fIs("127") ? 0 : m_dm.SupplementStart + 13;
    QString stem;
    const int row = rowOfAny(item.name,
                             {"DrvProId", "DrvGivenNm", "DrvOthGivenNmInit", "DrvSurname", "DrvMailAddrLn1",
                              "DrvMailAddrCityNm", "DrvMailAddrStOrProvCd", "DrvMailAddrPostCd", "DrvGenderCd",
                              "DrvMaritalStatusCd", "DrvBirthDt", "DrvExperienceYearCnt", "DrvLicYear", "DrvLicNumId",
                              "DrvTaxId", "DrvLicStOrProvCd", "DrvHiredDt", "DrvCovBroadenedNoFaultInd",
                              "DrvCovDrvOthCarInd", "DrvVehProId", "DrvVehUsePcnt"},
                             &stem);
    if (row < 0 || start + row >= drivers.size() || start < 0)
        return;
    const Row &d = drivers.at(start + row);
    static const QHash<QString, QString> columns = {
        {"DrvProId", "DRV_NO"},       {"DrvGivenNm", "FIRSTNAME"},     {"DrvOthGivenNmInit", "MIDDLENAME"},
        {"DrvSurname", "LASTNAME"},   {"DrvMailAddrLn1", "ADDRESS1"},  {"DrvMailAddrCityNm", "CITY"},
        {"DrvMailAddrStOrProvCd", "STATE"}, {"DrvMailAddrPostCd", "ZIP"}, {"DrvGenderCd", "GENDER"},
        {"DrvBirthDt", "DOB"},        {"DrvExperienceYearCnt", "DRV_EXP"}, {"DrvLicYear", "DRV_YRS_LIC"},
        {"DrvLicNumId", "DRLICENSE"}, {"DrvTaxId", "SSN"},             {"DrvLicStOrProvCd", "ST_LIC"},
        {"DrvHiredDt", "DATE_HIRED"}, {"DrvCovBroadenedNoFaultInd", "BROAD_NO_FAULT"},
        {"DrvCovDrvOthCarInd", "DRV_OTHER_CAR"}, {"DrvVehProId", "VEHNUM"}, {"DrvVehUsePcnt", "PCT_USE"}};
    // Marital status has no column in the map. Any value containing "DOMESTIC" prints as "DP",
    // another value prints its first letter, and empty text leaves the field untouched.
    if (stem == QLatin1String("DrvMaritalStatusCd")) {
        const QString status = d[QStringLiteral("MARITAL_STAT")];
        if (status.toUpper().contains(QLatin1String("DOMESTIC")))
            setText(item, QStringLiteral("DP"));
        else if (!status.isEmpty())
            setText(item, status.left(1));
        return;
    }
    // Both coverage indicators are filled on form 127 only.
    if ((stem == QLatin1String("DrvCovBroadenedNoFaultInd") || stem == QLatin1String("DrvCovDrvOthCarInd")) && !fIs("127"))
        return;
    // Written through put, so a check-box field is ticked when its column reads "Y".
    put(item, d[columns.value(stem)]);
    if (stem == QLatin1String("DrvHiredDt"))
        item.fontName = QStringLiteral("ARIAL NARROW");
}

// Fills vehicle rows on DETC forms 127, 129 and 175 from the policy's active vehicles.
void FormPrefill::commercialVehicleRows(FormItem &item)
{
    if (!(tIs("DETC") && (fIs("127") || fIs("129") || fIs("175"))))
        return;
    const QVariantHash key = {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed().toLongLong()}};
    // If even one active vehicle has a blank VEHNUM, all vehicles are sorted by year, make and
    // model instead of by VEHNUM.
    const bool unnumbered = !rows(QStringLiteral("unnumbered vehicles"),
                                  QStringLiteral("SELECT PK_ID FROM DETC_VEH WHERE FK_ID = :KEY") + activeVehicles()
                                      + QStringLiteral(" AND (VEHNUM IS NULL OR TRIM(VEHNUM) = '')"),
                                  key)
                                 .isEmpty();
    const QList<Row> &vehicles =
        rows(QStringLiteral("vehicles"),
             QStringLiteral("SELECT * FROM DETC_VEH WHERE FK_ID = :KEY") + activeVehicles() + QStringLiteral(" ORDER BY ")
                 + (unnumbered ? QStringLiteral("YEARBUILT, MAKE, MODEL") : QStringLiteral("VEHNUM")),
             key);
    m_dm.VehicleCount = int(vehicles.size());
    // Form 129 pages by five vehicles: with SupplementStart 4 and SupplementPage 2, the first row
    // shows the vehicle at index 14.
    const int start = fIs("129") ? m_dm.SupplementStart + 5 * m_dm.SupplementPage : 0;
    QString stem;
    const QString &n = item.name;
    int row = -1;
    // The additional no-fault names carry the row as a last letter after "IndA". For example,
    // "VehCovAddNoFaultIndAC" is 21 characters long and gives row 2. A character below 'A' gives a
    // negative row, which the check below rejects.
    if (n.startsWith(QLatin1String("VehCovAddNoFaultIndA")) && n.size() == 21) {
        stem = QStringLiteral("VehCovAddNoFaultIndA");
        row = n.at(20).unicode() - 'A';
    } else {
        row = rowOfAny(n,
                       {"VehProId", "VehModYear", "VehManNm", "VehModNm", "VehBodyCd", "VehVINId", "VehSymbolCd",
                        "VehCostNewAmt", "VehPhysAddrLn1", "VehPhysAddrCityNm", "VehPhysAddrCouNm",
                        "VehPhysAddrStOrProvCd", "VehPhysAddrPostCd", "VehRegStOrProvCd", "VehRatingTerritoryCd",
                        "VehGrossVehWeight", "VehRateClassCd", "VehSpecialIndustryClassCd", "VehPriLibRatingFac",
                        "VehSeatingCapacityCnt", "VehRadiusOfUse", "VehFarthestZoneCd", "VehUseUnderFifteenMilesInd",
                        "VehUseFifteenMilesOrOverInd", "VehUsePleasureInd", "VehUseFarmInd", "VehUseCommercialInd",
                        "VehUseRetailInd", "VehUseServiceInd", "VehCovNoFaultInd", "VehCovMedicalPaymentsInd",
                        "VehCovUninsMotrstInd", "VehCovUnderinsuredMotrstInd", "VehCovSpecCauseOfLossInd",
                        "VehCovTowAndLabInd"},
                       &stem);
    }
    // Each page holds at most five rows, from 0 to 4.
    if (row < 0 || row > 4 || start + row >= vehicles.size() || start < 0)
        return;
    const Row &v = vehicles.at(start + row);
    if (stem.startsWith(QLatin1String("VehPhysAddr"))) {
        CommaAddress address;
        // The garage text is split by SplitCommaAddress. If it cannot be split, none of the five
        // address parts is written.
        if (!SplitCommaAddress(v[QStringLiteral("GARAGECSZ")], address))
            return;
        if (stem == QLatin1String("VehPhysAddrLn1"))
            setText(item, address.street);
        else if (stem == QLatin1String("VehPhysAddrCityNm"))
            setText(item, address.city);
        else if (stem == QLatin1String("VehPhysAddrCouNm"))
            setText(item, address.county);
        else if (stem == QLatin1String("VehPhysAddrStOrProvCd"))
            setText(item, address.state);
        else
            setText(item, address.postalCode);
        return;
    }
    if (stem == QLatin1String("VehCovTowAndLabInd")) {
        // Towing is ticked only when the text is exactly "Include".
        setChecked(item, v[QStringLiteral("TOWING")] == QLatin1String("Include"));
        return;
    }
    static const QHash<QString, QString> columns = {
        {"VehProId", "VEHNUM"},          {"VehModYear", "YEARBUILT"},         {"VehManNm", "MAKE"},
        {"VehModNm", "MODEL"},           {"VehBodyCd", "BODYTYPE"},           {"VehVINId", "VIN"},
        {"VehSymbolCd", "SYMAGE"},       {"VehCostNewAmt", "COSTNEW"},        {"VehRegStOrProvCd", "LICSTATE"},
        {"VehRatingTerritoryCd", "TERRITORY"}, {"VehGrossVehWeight", "GVW"}, {"VehRateClassCd", "CLASS"},
        {"VehSpecialIndustryClassCd", "SIC"}, {"VehPriLibRatingFac", "FACTOR"}, {"VehSeatingCapacityCnt", "SEATCAP"},
        {"VehRadiusOfUse", "RADIUS"},    {"VehFarthestZoneCd", "FARTESTTERM"},
        {"VehUseUnderFifteenMilesInd", "MIWORKLT15"}, {"VehUseFifteenMilesOrOverInd", "MIWORK15PLUS"},
        {"VehUsePleasureInd", "PLEASURE"}, {"VehUseFarmInd", "FARM"},         {"VehUseCommercialInd", "COMMERCIAL"},
        {"VehUseRetailInd", "RETAIL"},   {"VehUseServiceInd", "SERVICE"},     {"VehCovNoFaultInd", "NOFAULT"},
        {"VehCovAddNoFaultIndA", "ADDITIONALNOFAULT"}, {"VehCovMedicalPaymentsInd", "MEDPAY"},
        {"VehCovUninsMotrstInd", "UM"},  {"VehCovUnderinsuredMotrstInd", "UIM"},
        {"VehCovSpecCauseOfLossInd", "SPECIFICCAUSEOFLOSS1"}};
    // The indicator stems, plus the one ending in "IndA", are ticked only when the column is
    // exactly "Y". Unlike put, lower case "y" does not count.
    if (stem.endsWith(QLatin1String("Ind")) || stem == QLatin1String("VehCovAddNoFaultIndA"))
        setChecked(item, v[columns.value(stem)] == QLatin1String("Y"));
    else
        setText(item, v[columns.value(stem)]);
}

// Fills location rows on DETC forms 125 and 823, skipping locations marked EXCLUDE = 'Y'.
void FormPrefill::locationRows(FormItem &item)
{
    if (!(tIs("DETC") && (fIs("125") || fIs("823"))))
        return;
    const QList<Row> &locations =
        rows(QStringLiteral("locations"),
             QStringLiteral("SELECT * FROM DETC_LOCS WHERE FK_ID = :KEY AND (EXCLUDE IS NULL OR EXCLUDE <> 'Y')"),
             {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed().toLongLong()}});
    m_dm.LocationCount = int(locations.size());
    int start = 0;
    int last = 4;
    // Form 823 starts after the locations on the first page and pages by ten: SupplementPage 1
    // gives a start of 14. That start is stored as SupplementStart in the data module.
    if (fIs("823")) {
        start = 4 + 10 * m_dm.SupplementPage;
        last = 10;
        m_dm.SupplementStart = start;
    }
    QString stem;
    const int row = rowOfAny(item.name,
                             {"CommercialStructureLocProId", "CommercialStructurePhysAddrLn1",
                              "CommercialStructurePhysAddrCityNm", "CommercialStructurePhysAddrStOrProvCd",
                              "CommercialStructurePhysAddrPostCd"},
                             &stem);
    // A row above `last` is rejected: 4 for form 125 and 10 for form 823.
    if (row < 0 || row > last || start + row >= locations.size())
        return;
    const Row &l = locations.at(start + row);
    if (stem == QLatin1String("CommercialStructureLocProId"))
        setText(item, l[QStringLiteral("LOCATIONNUM")]);
    else if (stem == QLatin1String("CommercialStructurePhysAddrLn1"))
        setText(item, l[QStringLiteral("ADDRESS1")]);
    else if (stem == QLatin1String("CommercialStructurePhysAddrCityNm"))
        setText(item, l[QStringLiteral("CITY")]);
    else if (stem == QLatin1String("CommercialStructurePhysAddrStOrProvCd"))
        setText(item, l[QStringLiteral("STATE")]);
    else
        setText(item, l[QStringLiteral("ZIP")] + QLatin1Char(' ') + l[QStringLiteral("ZIP4")]);
}

// Fills the accident and conviction rows on DETC form 99.
void FormPrefill::claimRows(FormItem &item)
{
    if (!(tIs("DETC") && fIs("99")))
        return;
    QString stem;
    const int row = rowOfAny(item.name, {"AccConvIncdtDt", "AccConvIncdtDesc", "AccConvPlaceOfIncdt",
                                         "AccConvBodilyInjOrDeathCd"},
                             &stem);
    // Names that match no stem return before the claims query runs.
    if (row < 0)
        return;
    // The join selects the claims whose FK_ID equals the FK_ID of the launched DETC row. These
    // claims may come from other policies under that FK_ID, and they are ordered by claim key.
    const QList<Row> &claims = rows(
        QStringLiteral("claims"),
        QStringLiteral("SELECT C.* FROM CLAIMREC C JOIN DETC P ON P.FK_ID = C.FK_ID WHERE P.PK_ID = :KEY ORDER BY C.PK_ID"),
        {{QStringLiteral("KEY"), m_dm.PolicyKey.trimmed().toLongLong()}});
    QList<const Row *> autoClaims;
    // Only claims whose POLTYPE contains "AUTO" are kept, and no more than 25 of them. The
    // pointers refer into the cached list, which rows keeps in m_cache.
    for (const Row &c : claims)
        if (c[QStringLiteral("POLTYPE")].toUpper().contains(QLatin1String("AUTO")) && autoClaims.size() < 25)
            autoClaims << &c;
    if (row >= autoClaims.size())
        return;
    const Row &c = *autoClaims.at(row);
    if (stem == QLatin1String("AccConvIncdtDt"))
        setText(item, c[QStringLiteral("LOSSDATE")]);
    else if (stem == QLatin1String("AccConvIncdtDesc"))
        setText(item, c[QStringLiteral("LOSSDESCRIPTION")]);
    else if (stem == QLatin1String("AccConvPlaceOfIncdt"))
        setText(item, c[QStringLiteral("LOSS_LOC")]);
    else if (!c[QStringLiteral("INJURIES")].isEmpty())
        setText(item, c[QStringLiteral("INJURIES")]);
}

// Fills the work-compensation class rows on DETW forms whose number contains "130", or is exactly
// "133 MI" or "133 NJ".
void FormPrefill::classRows(FormItem &item)
{
    if (!(tIs("DETW") && (fHas("130") || fIs("133 MI") || fIs("133 NJ"))))
        return;
    QString stem;
    const int row = rowOfAny(item.name,
                             {"WrkCompensationRateClassClassCd", "WrkCompensationRateClassDescCd",
                              "WrkCompensationRateClassDutiesDesc", "WrkCompensationRateClassFullTimeEmpCnt",
                              "WrkCompensationRateClassPartTimeEmpCnt", "WrkCompensationRateClassEmpCnt",
                              "WrkCompensationRateClassRemunerationAmt", "WrkCompensationRateClassRate",
                              "WrkCompensationRateClassEstManualPremAmt", "WrkCompensationRateClassLocProId"},
                             &stem);
    if (row < 0)
        return;
    // Classes are read by the PK_ID of the loaded work-compensation row. If that row has no key,
    // the text converts to 0.
    const QList<Row> &classes =
        rows(QStringLiteral("classes"), QStringLiteral("SELECT * FROM DETW_CLS WHERE FK_ID = :KEY ORDER BY PK_ID"),
             {{QStringLiteral("KEY"), m_r.WorkComp[QStringLiteral("PK_ID")].toLongLong()}});
    // Form "133 NJ" takes only the first seven classes, rows 0 to 6.
    if (row >= classes.size() || (fIs("133 NJ") && row >= 7))
        return;
    const Row &c = classes.at(row);
    if (stem == QLatin1String("WrkCompensationRateClassClassCd") || stem == QLatin1String("WrkCompensationRateClassDescCd"))
        setText(item, c[QStringLiteral("CLASS_CODE")]);
    else if (stem == QLatin1String("WrkCompensationRateClassDutiesDesc"))
        setText(item, c[QStringLiteral("DUTIES")]);
    else if (stem == QLatin1String("WrkCompensationRateClassFullTimeEmpCnt"))
        setText(item, c[QStringLiteral("EMP_FT")]);
    else if (stem == QLatin1String("WrkCompensationRateClassPartTimeEmpCnt"))
        setText(item, c[QStringLiteral("EMP_PT")]);
    else if (stem == QLatin1String("WrkCompensationRateClassEmpCnt"))
        setText(item, QString::number(c[QStringLiteral("EMP_FT")].toLongLong() + c[QStringLiteral("EMP_PT")].toLongLong()));
    else if (stem == QLatin1String("WrkCompensationRateClassRemunerationAmt"))
        setText(item, c[QStringLiteral("EST_ANN_REMUN")]);
    else if (stem == QLatin1String("WrkCompensationRateClassRate")) {
        // The rate prints with four decimals in at least five characters, so 1.5 becomes "1.5000".
        // A rate that is not a number prints as "0.0000".
        setText(item, QString::asprintf("%5.4f", c[QStringLiteral("RATE")].toDouble()));
        // This widens the rate field by 6 on each side to fit the longer text.
        item.left -= 6;
        item.width += 12;
    } else if (stem == QLatin1String("WrkCompensationRateClassEstManualPremAmt"))
        setText(item, c[QStringLiteral("EST_PREM")]);
    else
        setText(item, c[QStringLiteral("LOC")]);
}

} // namespace zqx::forms
