/*
 * Reads an auto policy's printable data from the data module's current dataset rows and the
 * CARRIERS table into plain structs. It then builds the texts for the evidence of insurance, the
 * Texas liability card and the Arizona carrier line from those structs alone. The readers return
 * default structs when a dataset is closed or empty, and fields that are absent give empty values.
 * currentCardData() must run while the wanted policy, vehicle and household rows are current.
 * policyVehicles() walks the vehicle dataset and then moves back to the row that was current
 * before.
 */
#include "policies/AutoPrintData.h"

#include "core/app/MessageService.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "policies/PolicyHelpers.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::autoprint {

namespace {

QString text(const Dataset &ds, const char *name)
{
    // An absent field yields an empty string instead of an error, so a dataset without that column
    // still fills the struct.
    const DatasetField *field = ds.findField(QLatin1String(name));
    return field ? field->asString() : QString();
}

QDate date(const Dataset &ds, const char *name)
{
    // An absent field yields a null QDate.
    const DatasetField *field = ds.findField(QLatin1String(name));
    return field ? field->asDate() : QDate();
}

bool onRow(const Dataset &ds)
{
    // When the dataset is closed or has no rows, callers return a default struct with key 0 and
    // empty strings.
    return ds.isActive() && !ds.isEmpty();
}

} // namespace

CarrierInfo findCarrier(const QString &connectionName, const QString &carrierName)
{
    CarrierInfo info;
    QSqlQuery q(QSqlDatabase::database(connectionName));
    // The carrier name matches regardless of case; if several rows share a name, the one with the
    // lowest PK_ID wins.
    q.prepare(QStringLiteral("SELECT CARRIERCODE, ADDRESS1, ADDRESS2, ADDRESS3, MAINPHONE FROM CARRIERS "
                             "WHERE UPPER(CARRIER) = UPPER(?) ORDER BY PK_ID"));
    q.addBindValue(carrierName);
    // If the query fails or finds no row, found stays false and every string stays empty.
    if (q.exec() && q.next()) {
        info.found = true;
        info.code = q.value(0).toString();
        info.address1 = q.value(1).toString();
        info.address2 = q.value(2).toString();
        info.address3 = q.value(3).toString();
        info.mainPhone = q.value(4).toString();
    }
    return info;
}

PolicyInfo policyFrom(const Dataset &autos)
{
    PolicyInfo info;
    if (!onRow(autos))
        return info;
    info.key = autos.field(QStringLiteral("PK_ID")).asInteger();
    info.polNum = text(autos, "POLNUM");
    info.carrier = text(autos, "CARRIER");
    info.effective = date(autos, "EFFECTIVE");
    // The expiration date is taken from the RENEWAL column.
    info.expiration = date(autos, "RENEWAL");
    return info;
}

VehicleInfo vehicleFrom(const Dataset &vehicles)
{
    VehicleInfo info;
    if (!onRow(vehicles))
        return info;
    info.key = vehicles.field(QStringLiteral("PK_ID")).asInteger();
    info.year = text(vehicles, "CARYEAR");
    info.make = text(vehicles, "VEHMAKE");
    info.model = text(vehicles, "VEHMODEL");
    info.vin = text(vehicles, "VIN");
    info.firstName = text(vehicles, "FIRSTNAME");
    info.lastName = text(vehicles, "LASTNAME");
    info.additionalDrivers = text(vehicles, "ADDDRIVERS");
    info.status = text(vehicles, "STATUS");
    return info;
}

AccountInfo accountFrom(const Dataset &household)
{
    AccountInfo info;
    if (!onRow(household))
        return info;
    info.entityName = text(household, "ENTITYNAME");
    info.firstName = text(household, "FIRSTNAME");
    info.lastName = text(household, "LASTNAME");
    info.address1 = text(household, "ADDRESS1");
    info.address2 = text(household, "ADDRESS2");
    info.city = text(household, "CITY");
    info.state = text(household, "STATE");
    info.zip = text(household, "ZIP");
    return info;
}

CardData currentCardData(DataModule &dm)
{
    CardData data;
    // The policy must be read before the carrier lookup below, because that lookup uses the
    // policy's carrier name.
    data.policy = policyFrom(*dm.qAuto);
    data.vehicle = vehicleFrom(*dm.qVeh);
    data.account = accountFrom(*dm.qHousehold);
    data.carrier = findCarrier(dm.IBCConnection1, data.policy.carrier);
    data.agency = grAgent;
    return data;
}

QList<VehicleInfo> policyVehicles(DataModule &dm)
{
    QList<VehicleInfo> result;
    Dataset &veh = *dm.qVeh;
    // The dataset is opened here so the loop below can walk it.
    if (!veh.isActive())
        veh.open();
    // Remembers the current vehicle; a value of 0 for an empty dataset means there is no row to
    // return to.
    const qint64 current = veh.isEmpty() ? 0 : veh.field(QStringLiteral("PK_ID")).asInteger();
    for (veh.first(); !veh.eof(); veh.next())
        result.append(vehicleFrom(veh));
    if (current)
        veh.locate(QStringLiteral("PK_ID"), current);
    return result;
}

// ---- evidence of insurance

EvidenceTexts evidenceTexts(const CardData &data)
{
    EvidenceTexts t;
    const AgencyProfile &agency = data.agency;
    const QString state = agency.State;
    const QString stateName = GetStateName(state);
    const QString carrier = data.policy.carrier;

    // Each agent line is a caption, a tab and a value; the license line is added only when a
    // license is stored.
    t.agent << QStringLiteral("Agency:\t") + agency.Agency << QStringLiteral("Agent:\t") + agency.FullName;
    if (!agency.License.isEmpty())
        t.agent << QStringLiteral("Lic:\t") + agency.License;
    t.agent << QStringLiteral("Phone:\t") + agency.Phone;

    const VehicleInfo &v = data.vehicle;
    t.activityNote = QStringLiteral("Policy: ") + data.policy.polNum + QStringLiteral(" Veh: ") + v.year
                     + QLatin1Char(' ') + v.make + QLatin1Char(' ') + v.model;

    // A carrier that was found with a non-blank code shows it in every state; the state branches
    // below may override this.
    if (data.carrier.found && !data.carrier.code.trimmed().isEmpty()) {
        t.codeVisible = true;
        t.codeCaption = QStringLiteral("NAIC Code:");
        t.code = data.carrier.code;
    }

    t.insured << v.driverName();
    // Additional drivers are stored one per line; blank lines are skipped and '\r' is removed, so
    // CRLF text gives clean names.
    for (const QString &line : v.additionalDrivers.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            t.insured << QString(line).remove(QLatin1Char('\r'));
    // In the "OK" state the insured block has no address, while the mailing block below always
    // includes it.
    if (state != QStringLiteral("OK")) {
        t.insured << data.account.address1;
        if (!data.account.address2.isEmpty())
            t.insured << data.account.address2;
        t.insured << data.account.cityStateZip();
    }
    t.mailing << v.driverName() << data.account.address1;
    if (!data.account.address2.isEmpty())
        t.mailing << data.account.address2;
    t.mailing << data.account.cityStateZip();

    const QString minimumLimit =
        QStringLiteral("certifies that it has issued a policy with an amount not less than "
                       "the minimum limit required by the state financial responsibility law "
                       "for the described motor vehicle.");
    // The state code must match exactly as stored and is case-sensitive; any state not listed gets
    // the generic header and the minimum-limit binder.
    if (state == QStringLiteral("CA")) {
        t.header = QStringLiteral("EVIDENCE OF LIABILITY INSURANCE - State of ") + stateName;
        t.binder = carrier
                   + QStringLiteral(", an authorized California Insurer, in compliance with the "
                                    "California Financial Responsibility Act, certifies that it has "
                                    "issued a policy in an amount not less than that required by the "
                                    "California Financial Responsibility Law for the described motor vehicle.");
        t.renewalCopy = true;
    } else if (state == QStringLiteral("OK")) {
        t.header = stateName.toUpper() + QStringLiteral(" SECURITY VERIFICATION");
        t.binder = carrier + QStringLiteral(", an authorized ") + stateName + QStringLiteral(" Insurer, ") + minimumLimit;
        t.codeVisible = true;
        t.codeCaption = QStringLiteral("NAIC Code:");
        // In the "OK" state the code line is always shown, and it is empty when the carrier was
        // not found.
        t.code = data.carrier.found ? data.carrier.code : QString();
    } else if (state == QStringLiteral("WA")) {
        t.header = QStringLiteral("CERTIFICATE OF LIABILITY INSURANCE - State of ") + stateName;
        t.binder = carrier + QStringLiteral(", an authorized ") + stateName + QStringLiteral(" Insurer, ")
                   + QStringLiteral("certifies that it has issued an owner's liability insurance policy "
                                    "pursuant to the Mandatory Insurance Law of Washington. Examine the Policy "
                                    "Exclusions carefully. This form does not constitute any part of your "
                                    "insurance policy.");
    } else if (state == QStringLiteral("AZ")) {
        t.header = QStringLiteral("CERTIFICATE OF LIABILITY INSURANCE - State of Arizona");
        t.codeVisible = true;
        t.codeCaption = QStringLiteral("ADOT Code:");
        t.code = data.carrier.found ? data.carrier.code.trimmed() : QString();
        // For example, a carrier that is missing or whose code is only blanks shows "Unknown" and
        // sets carrierIncomplete, and the binder stays empty.
        if (t.code.isEmpty()) {
            t.code = QStringLiteral("Unknown");
            t.carrierIncomplete = true;
        }
    } else {
        t.header = QStringLiteral("CERTIFICATE OF LIABILITY INSURANCE - State of ") + stateName;
        t.binder = carrier + QStringLiteral(", an authorized ") + stateName + QStringLiteral(" Insurer, ") + minimumLimit;
    }
    return t;
}

// ---- Texas liability card

QString texasVehicleLine(const VehicleInfo &v, bool spaced)
{
    // The spaced form is used only for the pick list; the card itself uses the bare form.
    const QString slash = spaced ? QStringLiteral(" / ") : QStringLiteral("/");
    return v.year + slash + v.make + slash + v.model + slash + v.vin;
}

QString texasFillerLine()
{
    // The filler that pads unused vehicle lines on the card.
    return QString(42, QLatin1Char('X'));
}

TexasCard texasCard(const QList<VehicleInfo> &vehicles, bool picked)
{
    TexasCard card;
    QStringList drivers;
    for (const VehicleInfo &v : vehicles) {
        card.vehicleBlock << texasVehicleLine(v, false);
        // Each vehicle adds its rated driver and its whole additionalDrivers text as one entry.
        drivers << v.driverName() << v.additionalDrivers;
    }
    if (picked) {
        QStringList kept;
        for (const QString &name : drivers) {
            const QString trimmed = name.trimmed();
            // Names shorter than two characters after trimming are dropped; for example, a vehicle
            // with no first or last name gives " ", which trims to "" and is dropped.
            if (trimmed.size() >= 2)
                kept << trimmed;
        }
        drivers = kept;
    }
    // A sorted list without duplicates.
    drivers.sort();
    // The sort is case-sensitive, so the same name in different case is kept twice.
    drivers.removeDuplicates();
    card.drivers = drivers;
    // This copy is taken before padding, so an unpicked note shows only the first real vehicle
    // line.
    const QStringList chosen = card.vehicleBlock;
    // Only pads up to five lines; a list of more than five vehicles is kept as it is.
    while (card.vehicleBlock.size() < TexasCardLines)
        card.vehicleBlock << texasFillerLine();
    card.activityNote = QStringLiteral("Liability Card printed for: \n")
                        + (picked ? card.vehicleBlock.join(QLatin1Char('\n')) : chosen.value(0));
    return card;
}

QString texasSelectionError(int checked)
{
    // Only 1 to TexasCardLines (five) checked vehicles are allowed; any other count returns the
    // refusal text.
    if (checked < 1 || checked > TexasCardLines)
        return QStringLiteral("The Texas Liability Card must have at least one, but not more than five vehicles.");
    return {};
}

// ---- Arizona card

QString arizonaCarrierLine(const CarrierInfo &c)
{
    QString line = c.address1.trimmed();
    // Each part that is not blank is appended after a bullet, and every part is trimmed.
    if (!c.address2.trimmed().isEmpty())
        line += QStringLiteral(" \u2022 ") + c.address2.trimmed();
    if (!c.address3.trimmed().isEmpty())
        line += QStringLiteral(" \u2022 ") + c.address3.trimmed();
    if (!c.mainPhone.trimmed().isEmpty())
        line += QStringLiteral(" \u2022 Phone: ") + c.mainPhone.trimmed();
    return line;
}

bool arizonaCarrierBlank(const CarrierInfo &c)
{
    // A carrier that was not found never counts as blank; only one found with nothing in any
    // printable field does.
    return c.found && c.address1.trimmed().isEmpty() && c.address2.trimmed().isEmpty()
           && c.address3.trimmed().isEmpty() && c.code.trimmed().isEmpty() && c.mainPhone.trimmed().isEmpty();
}

} // namespace zqx::autoprint
