/*
 * Holds the auto screen's vehicle rules in two layers. Free functions work on plain strings,
 * numbers and Money and touch no dataset. AutoVehicleCommands applies them to the data module's
 * current policy (qAuto) and its vehicles (qVeh). Most commands call editOrInsertVehicle first, so
 * they write into a vehicle row left in edit or insert for the screen's later save. Member, zip
 * and vehicle-count lookups use short-lived Datasets on IBCConnection1, apart from the screen's
 * datasets.
 */
#include "policies/AutoVehicleRules.h"

#include "core/app/MessageService.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"

#include <QVariant>

namespace zqx {

namespace {

bool editing(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

// Keeps a dataset's controls quiet for a walk over its rows.
struct QuietControls
{
    explicit QuietControls(Dataset &ds) : ds(ds) { ds.disableControls(); }
    ~QuietControls() { ds.enableControls(); }
    Dataset &ds;
};

} // namespace

// Reads digits from the start and stops at the first non-digit. "100/300" gives 100 and "CSL"
// gives 0; a digit run too long for int also gives 0 because toInt fails.
int CoverageLeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    bool ok = false;
    const int value = text.left(i).toInt(&ok);
    return ok ? value : 0;
}

QString VehicleTabCaption(const QString &year, const QString &make, const QString &model)
{
    // Only all three blank gives the placeholder. Otherwise the untrimmed parts are joined, so a
    // blank make leaves two blanks between year and model.
    if (year.trimmed().isEmpty() && make.trimmed().isEmpty() && model.trimmed().isEmpty())
        return QStringLiteral("Vehicle missing");
    return year + QLatin1Char(' ') + make + QLatin1Char(' ') + model;
}

bool VehicleHasTab(const QString &status)
{
    const QString s = status.trimmed();
    // Only the first character of the trimmed status counts, so "Active" gets a tab just as "A"
    // does.
    return !s.isEmpty() && (s.startsWith(QLatin1Char('A')) || s.startsWith(QLatin1Char('I')) || s.startsWith(QLatin1Char('P')));
}

// 23 becomes 2023. 98 becomes 2098, which is past currentYear + 1 for any current year before
// 2097, so it drops to 1998. A four-digit year is pulled back only when it lies past next year.
int CompleteCarYear(int typed, int currentYear)
{
    int year = typed;
    if (year < 100)
        year += 2000;
    if (year > currentYear + 1)
        year -= 100;
    return year;
}

std::optional<QString> PropertyDamageAfterBodilyInjury(const QString &bi, const QString &pd)
{
    // A combined single limit clears PD to one blank, whatever PD held.
    if (bi.contains(QLatin1String("CSL")))
        return QStringLiteral(" ");
    // The BI limit picks a band floor. For "100/300" the limit 100 falls in 100–249, so the floor
    // is 50: a PD of "25" is at or below it and becomes "50", while a PD of "100" stays. A limit
    // below 10 or above 32000 leaves PD alone.
    const int limit = CoverageLeadingNumber(bi);
    QString floor;
    if (limit >= 10 && limit <= 24)
        floor = QStringLiteral("10");
    else if (limit >= 25 && limit <= 49)
        floor = QStringLiteral("15");
    else if (limit >= 50 && limit <= 99)
        floor = QStringLiteral("25");
    else if (limit >= 100 && limit <= 249)
        floor = QStringLiteral("50");
    else if (limit >= 250 && limit <= 32000)
        floor = QStringLiteral("100");
    else
        return std::nullopt;
    if (CoverageLeadingNumber(pd) <= floor.toInt())
        return floor;
    return std::nullopt;
}

QString NormalizeGarageZip(QString zip)
{
    // Repeats until no double blank is left, so any run of blanks shrinks to one before the dash
    // rules run: "90210   -  1234" becomes "90210 - 1234", then "90210-1234".
    while (zip.contains(QLatin1String("  ")))
        zip.replace(QLatin1String("  "), QLatin1String(" "));
    zip.replace(QLatin1String(" - "), QLatin1String("-"));
    zip.replace(QLatin1String(" -"), QLatin1String("-"));
    zip.replace(QLatin1String("- "), QLatin1String("-"));
    return zip.trimmed();
}

int DrivingExperience(int currentYear, int birthYear)
{
    // Counts calendar years only: born 1990, in 2024 it gives 18. A driver younger than 16 gets a
    // negative value.
    return currentYear - birthYear - 16;
}

VehiclePremiumSum SumActiveVehiclePremiums(const QList<VehiclePremiumEntry> &vehicles)
{
    VehiclePremiumSum result;
    // Only a status of exactly "A" is summed; a zero or negative premium sets the question but is
    // still added. A blank status sets the other question, and since both write the same field,
    // the last doubtful vehicle decides what is asked.
    for (const VehiclePremiumEntry &v : vehicles) {
        if (v.status == QLatin1String("A")) {
            if (v.premium.cents() < 1)
                result.question = QStringLiteral("Zero or missing premium on one or more Active vehicles. Do you wish to continue?");
            result.sum = Money::fromCents(result.sum.cents() + v.premium.cents());
        }
        if (v.status.trimmed().isEmpty())
            result.question = QStringLiteral("Invalid Status on one or more vehicles. Do you wish to continue");
    }
    return result;
}

// ---- commands

AutoVehicleCommands::AutoVehicleCommands(DataModule &dm)
    : m_dm(dm)
{
}

const QStringList &AutoVehicleCommands::clonedColumns()
{
    // addVehicle reads the current vehicle and writes the new one by index into this list, so both
    // rely on its order.
    static const QStringList columns = {
        QStringLiteral("BI"),        QStringLiteral("PD"),        QStringLiteral("UM"),         QStringLiteral("UIM"),
        QStringLiteral("UMPD"),      QStringLiteral("COMP"),      QStringLiteral("COLL"),       QStringLiteral("MED"),
        QStringLiteral("PIP"),       QStringLiteral("TOWING"),    QStringLiteral("RENTAL_CAR"), QStringLiteral("TERRITORY"),
        QStringLiteral("PLATESTATE"), QStringLiteral("DISCOUNT"), QStringLiteral("ADDRESS1"),   QStringLiteral("CITY"),
        QStringLiteral("STATE"),     QStringLiteral("ZIP"),       QStringLiteral("ADDDRIVERS"),
    };
    return columns;
}

bool AutoVehicleCommands::addVehicle()
{
    Dataset &autos = *m_dm.qAuto;
    // Requires a policy: the auto dataset must be open and either hold a row or be inserting one.
    if (!autos.isActive() || (autos.isEmpty() && !editing(autos))) {
        ZQXTaskDlg(QStringLiteral("Must have a policy to add a vehicle."), mtInformation, tcbOk, {},
                   QStringLiteral("Policy must come first."));
        return false;
    }
    try {
        // Pending edits to the policy and to the current vehicle are posted first, so the copied
        // values are the ones last entered.
        if (editing(autos))
            autos.post();
        Dataset &veh = *m_dm.qVeh;
        if (!veh.isActive())
            veh.open();
        if (editing(veh))
            veh.post();
        // Values are taken from the current vehicle in clonedColumns order and written back by the
        // same index. With no vehicle yet, the list stays empty and the new row gets only the
        // defaults.
        QList<QVariant> remembered;
        if (!veh.isEmpty())
            for (const QString &column : clonedColumns())
                remembered << veh.field(column).value();
        veh.append();
        veh.field(QStringLiteral("VEHMAKE")).setAsString(QStringLiteral("New"));
        veh.field(QStringLiteral("VEHMODEL")).setAsString(QStringLiteral("Car"));
        veh.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("P"));
        for (int i = 0; i < remembered.size(); ++i)
            veh.field(clonedColumns()[i]).setValue(remembered[i]);
        veh.post();
        veh.last();
        return true;
    } catch (const SilentAbort &) {
        return false;
    } catch (const std::exception &) {
        ZQXTaskDlg(QStringLiteral("Unknown Error. Please report this to ZQX. Tell them exactly how this error was created."),
                   mtError, tcbOk, {}, QStringLiteral("Error cloning vehicle."));
        return false;
    }
}

bool AutoVehicleCommands::sumPremiumsIntoPolicy()
{
    Dataset &autos = *m_dm.qAuto;
    Dataset &veh = *m_dm.qVeh;
    if (!autos.isActive() || (autos.isEmpty() && !editing(autos)))
        return false;
    if (editing(autos))
        autos.post();
    if (!veh.isActive())
        veh.open();
    if (editing(veh))
        veh.post();
    // The current vehicle's key is kept so the walk can return to it. An empty list keeps an
    // invalid QVariant and skips the locate.
    const QVariant current = veh.isEmpty() ? QVariant() : veh.field(QStringLiteral("PK_ID")).value();
    QList<VehiclePremiumEntry> entries;
    {
        QuietControls quiet(veh);
        for (veh.first(); !veh.eof(); veh.next())
            entries << VehiclePremiumEntry{veh.field(QStringLiteral("STATUS")).asString(),
                                           Money::fromCents(veh.field(QStringLiteral("PREMIUM")).asCents())};
        if (current.isValid())
            veh.locate(QStringLiteral("PK_ID"), current);
    }
    const VehiclePremiumSum sum = SumActiveVehiclePremiums(entries);
    // Nothing is written when the user declines; without a doubt, the sum is stored without
    // asking. Active vehicles of 500.00 and 250.00 plus an inactive one give 750.00.
    if (!sum.question.isEmpty()
        && ZQXTaskDlg(sum.question, mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Premium calculation")) != mrYes)
        return false;
    // Left in edit: the next save of the screen stores it.
    autos.edit();
    autos.field(QStringLiteral("PREMIUM")).setAsCents(sum.sum.cents());
    return true;
}

void AutoVehicleCommands::editOrInsertVehicle()
{
    Dataset &veh = *m_dm.qVeh;
    if (!veh.isActive())
        veh.open();
    // A row already in edit or insert is used as it is. Otherwise an empty list gets a new row,
    // and a non-empty one edits the current vehicle.
    if (editing(veh))
        return;
    if (veh.isEmpty())
        veh.append();
    else
        veh.edit();
}

void AutoVehicleCommands::bodilyInjuryLeft()
{
    editOrInsertVehicle();
    Dataset &veh = *m_dm.qVeh;
    // BI is written back trimmed and UM and UIM copy it. PD is written only when
    // PropertyDamageAfterBodilyInjury returns a value.
    const QString bi = veh.field(QStringLiteral("BI")).asString().trimmed();
    veh.field(QStringLiteral("BI")).setAsString(bi);
    veh.field(QStringLiteral("UM")).setAsString(bi);
    veh.field(QStringLiteral("UIM")).setAsString(bi);
    if (const auto pd = PropertyDamageAfterBodilyInjury(bi, veh.field(QStringLiteral("PD")).asString()))
        veh.field(QStringLiteral("PD")).setAsString(*pd);
}

bool AutoVehicleCommands::ratedDriverChosen(qint64 memberKey, int currentYear)
{
    // Fields are read by position below, in this SELECT's order: 0 first name, 1 last name, 2 age,
    // 3 points, 4 birth date, 5 credit score.
    Dataset member(m_dm.IBCConnection1);
    member.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME, AGE, POINTS, DOB, CREDITSCORE, FK_ID FROM FAMILYMEMBERS "
                                 "WHERE PK_ID = :KEY"));
    member.setParam(QStringLiteral("KEY"), memberKey);
    member.open();
    if (member.isEmpty())
        return false;
    editOrInsertVehicle();
    Dataset &veh = *m_dm.qVeh;
    veh.field(QStringLiteral("DRIVERID")).setAsInteger(memberKey);
    veh.field(QStringLiteral("FIRSTNAME")).setAsString(member.field(0).asString().trimmed());
    veh.field(QStringLiteral("LASTNAME")).setAsString(member.field(1).asString().trimmed());
    veh.field(QStringLiteral("DRIVERAGE")).setValue(member.field(2).value());
    veh.field(QStringLiteral("POINTS")).setValue(member.field(3).value());
    // Without a birth date, EXPERIENCE keeps its old value.
    if (!member.field(4).isNull())
        veh.field(QStringLiteral("EXPERIENCE"))
            .setAsString(QString::number(DrivingExperience(currentYear, member.field(4).asDate().year())));

    Dataset &autos = *m_dm.qAuto;
    const QString memberScore = member.field(5).asString().trimmed();
    const QString policyScore = autos.isActive() && !autos.isEmpty()
                                    ? autos.field(QStringLiteral("CREDITSCORE")).asString().trimmed()
                                    : QString();
    // A member without a score takes the policy's through a direct UPDATE; the open members list
    // is then refreshed and moved back to that member. Otherwise the policy takes the member's
    // score and is posted at once, even when both are blank.
    if (memberScore.isEmpty() && !policyScore.isEmpty()) {
        Dataset update(m_dm.IBCConnection1);
        update.setSql(QStringLiteral("UPDATE FAMILYMEMBERS SET CREDITSCORE = :SCORE WHERE PK_ID = :KEY"));
        update.setParam(QStringLiteral("SCORE"), policyScore);
        update.setParam(QStringLiteral("KEY"), memberKey);
        update.execute();
        if (m_dm.qMembers && m_dm.qMembers->isActive()) {
            m_dm.qMembers->refresh();
            m_dm.qMembers->locate(QStringLiteral("PK_ID"), memberKey);
        }
    } else if (autos.isActive() && (!autos.isEmpty() || editing(autos))) {
        if (!editing(autos))
            autos.edit();
        autos.field(QStringLiteral("CREDITSCORE")).setAsString(memberScore);
        // A SilentAbort from this post is swallowed and the method still returns true.
        try {
            autos.post();
        } catch (const SilentAbort &) {
        }
    }
    return true;
}

void AutoVehicleCommands::setAdditionalDrivers(const QStringList &checkedLines)
{
    QStringList names;
    // Everything from the first "(" on is dropped and the rest trimmed, so "Jane Roe      (42)"
    // becomes "Jane Roe". A line without "(" is only trimmed.
    for (const QString &line : checkedLines) {
        const int paren = line.indexOf(QLatin1Char('('));
        names << (paren < 0 ? line : line.left(paren)).trimmed();
    }
    editOrInsertVehicle();
    m_dm.qVeh->field(QStringLiteral("ADDDRIVERS")).setAsString(names.join(QLatin1Char('\n')));
}

bool AutoVehicleCommands::garageZipLookedUp(const QString &zip)
{
    // Only the first five characters are used, matched as a case-insensitive prefix. Among several
    // matches, the lowest ZIP wins through FIRST 1 with ORDER BY ZIP.
    const QString key = zip.trimmed().left(5);
    if (key.isEmpty())
        return false;
    Dataset zips(m_dm.IBCConnection1);
    zips.setSql(QStringLiteral("SELECT FIRST 1 CITY, STATE FROM ZIPS WHERE UPPER(ZIP) STARTING WITH UPPER(:ZIP) ORDER BY ZIP"));
    zips.setParam(QStringLiteral("ZIP"), key);
    zips.open();
    if (zips.isEmpty())
        return false;
    editOrInsertVehicle();
    m_dm.qVeh->field(QStringLiteral("CITY")).setAsString(zips.field(0).asString().trimmed());
    m_dm.qVeh->field(QStringLiteral("STATE")).setAsString(zips.field(1).asString().trimmed());
    return true;
}

bool AutoVehicleCommands::cascadePolicyStatus(const QString &status)
{
    Dataset &autos = *m_dm.qAuto;
    if (status == QLatin1String("A") || !autos.isActive() || autos.isEmpty())
        return false;
    const qint64 policy = autos.field(QStringLiteral("PK_ID")).asInteger();
    Dataset count(m_dm.IBCConnection1);
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = :POLICY AND STATUS = 'A'"));
    count.setParam(QStringLiteral("POLICY"), policy);
    count.open();
    // With no active vehicle the user is not asked and nothing changes.
    if (count.field(0).asInteger() < 1)
        return false;
    if (ZQXTaskDlg(QStringLiteral("Active vehicle(s) found. Do you want to reset the vehicle status now?"), mtConfirmation,
                   tcbYes | tcbNo, {}, QStringLiteral("Automatic Status change..."))
        != mrYes)
        return false;
    // Soft-deleted vehicles keep their own status so an undelete can map it back.
    Dataset update(m_dm.IBCConnection1);
    // Covers the policy's active, inactive, prospect and NULL-status vehicles, not only the active
    // ones counted above.
    update.setSql(QStringLiteral("UPDATE DETA_AUTOS SET STATUS = :STATUS WHERE FK_ID = :POLICY "
                                 "AND (STATUS IN ('A', 'I', 'P') OR STATUS IS NULL)"));
    update.setParam(QStringLiteral("STATUS"), status);
    update.setParam(QStringLiteral("POLICY"), policy);
    update.execute();
    // The update is already done, so a failing refresh is ignored and true is still returned.
    try {
        Dataset &veh = *m_dm.qVeh;
        if (veh.isActive())
            veh.refresh();
    } catch (const std::exception &) {
        // The list shows the old statuses until its next read; the rows are right.
    }
    return true;
}

} // namespace zqx
