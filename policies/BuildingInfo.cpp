/*
 * Manages the building information shared by fire, flood and earthquake policies. BuildingLineOf
 * maps each of these lines to its table, its link column in BLDGINFO, its label and its word. The
 * other functions use that map to find policies of the other lines at the same address, to link a
 * policy and a building both ways, and to unlink extra policies from a building. A link writes two
 * sides: the policy's FK_BLDGINFO, and the building's per-line column holding the policy key.
 * InstallBuildingInfoRules hooks ConvertBuildingShares into the building dataset's beforePost, so
 * the share columns pass through PctToDec before each post.
 */
#include "policies/BuildingInfo.h"

#include "core/app/Utils.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/db/ScopedTransaction.h"

#include <cmath>
#include <stdexcept>

namespace zqx {

const QStringList &BuildingExteriorShares()
{
    static const QStringList names{
        QStringLiteral("WOOD_SIDING_PCT"),       QStringLiteral("STONE_VENEER_PCT"),
        QStringLiteral("SOLID_STONE_PCT"),       QStringLiteral("BRICK_VENEER_PCT"),
        QStringLiteral("SOLID_BRICK_PCT"),       QStringLiteral("ADOBE_PCT"),
        QStringLiteral("STUCCO_ON_FRAME_PCT"),   QStringLiteral("STUCCO_ON_MASONRY_PCT"),
        QStringLiteral("ASBESTOS_SHINGLE_PCT"),  QStringLiteral("PAINT_ON_MASONRY_PCT"),
        QStringLiteral("ALUM_VINYL_SIDING_PCT"), QStringLiteral("WOOD_SHAKE_PCT")};
    return names;
}

const QStringList &BuildingInteriorWallShares()
{
    static const QStringList names{QStringLiteral("INTERIOR_WALL_PAINT_PCT"), QStringLiteral("INTERIOR_WALL_PAPER_PCT"),
                                   QStringLiteral("INTERIOR_WALL_PANEL_PCT"), QStringLiteral("INTERIOR_WALL_TILE_PCT")};
    return names;
}

const QStringList &BuildingFloorShares()
{
    static const QStringList names{QStringLiteral("FLOOR_CARPET_PCT"), QStringLiteral("FLOOR_TILE_PCT"),
                                   QStringLiteral("FLOOR_WOOD_PCT"), QStringLiteral("FLOOR_SLATE_PCT")};
    return names;
}

const QStringList &BuildingPercentColumns()
{
    // Built once on first use: twelve exterior, four interior-wall and four floor columns plus
    // BASEMENT_PERCENT, 21 in all.
    static const QStringList names = [] {
        QStringList all = BuildingExteriorShares() + BuildingInteriorWallShares() + BuildingFloorShares();
        all << QStringLiteral("BASEMENT_PERCENT");
        return all;
    }();
    return names;
}

bool IsBuildingShareAllowed(double value)
{
    // Both ends are allowed: 0 and 100 pass, while −0.1 and 100.1 do not.
    return value >= 0 && value <= 100;
}

double BuildingShareAsDecimal(double value)
{
    return PctToDec(value);
}

int BuildingShareTotal(const QList<double> &shares)
{
    double sum = 0;
    for (double share : shares)
        sum += share;
    // Shares are kept to three decimals: round the product there first so
    // 0.5 + 0.3 + 0.2 is 100, not 99.99999.
    const double percent = std::round(sum * 100 * 1000) / 1000;
    // nearbyint rounds to the nearest whole percent, so shares summing to 0.996 give 99.6 after
    // the first rounding and report 100.
    return static_cast<int>(std::nearbyint(percent));
}

void ConvertBuildingShares(Dataset &building)
{
    // Skips columns the dataset lacks, null ones, and ones whose text is not a number. A value is
    // written back, with three decimals, only when PctToDec changed it.
    for (const QString &name : BuildingPercentColumns()) {
        DatasetField *field = building.findField(name);
        if (!field || field->isNull())
            continue;
        bool ok = false;
        const double value = field->asString().toDouble(&ok);
        if (!ok)
            continue;
        const double kept = BuildingShareAsDecimal(value);
        if (kept != value)
            field->setAsString(QString::number(kept, 'f', 3));
    }
}

void InstallBuildingInfoRules(DataModule &dm)
{
    Dataset *ds = dm.qBldInfo;
    if (!ds)
        return;
    // Before the stamp installed earlier, which stays last.
    auto later = std::move(ds->events.beforePost);
    // The new handler converts the shares first and then calls the earlier handler, if any, which
    // was moved into the capture.
    ds->events.beforePost = [later](Dataset &d) {
        ConvertBuildingShares(d);
        if (later)
            later(d);
    };
}

// Each line's last value, 1 to 3, is the number BuildingLinkInfoText takes for that line. Any
// other policy type throws invalid_argument.
const BuildingLine &BuildingLineOf(PolicyType type)
{
    static const BuildingLine fire{ptFire, QStringLiteral("DETF"), QStringLiteral("FK_FIRE_ID"),
                                   QStringLiteral("FIRE"), QStringLiteral("Fire"), 1};
    static const BuildingLine flood{ptFlood, QStringLiteral("DETFLD"), QStringLiteral("FK_FLOOD_ID"),
                                    QStringLiteral("FLOOD"), QStringLiteral("Flood"), 2};
    static const BuildingLine quake{ptEarthQuake, QStringLiteral("DETEQ"), QStringLiteral("FK_EARTHQUAKE_ID"),
                                    QStringLiteral("EARTHQUAKE"), QStringLiteral("Earthquake"), 3};
    switch (type) {
    case ptFire: return fire;
    case ptFlood: return flood;
    case ptEarthQuake: return quake;
    default: throw std::invalid_argument("not a line with building information");
    }
}

QList<BuildingLine> OtherBuildingLines(PolicyType type)
{
    // Any of the three lines gets the other two back, earthquake first whenever it is one of them.
    // Any other type gives an empty list, so FindBuildingCandidates then finds nothing.
    switch (type) {
    case ptFire: return {BuildingLineOf(ptEarthQuake), BuildingLineOf(ptFlood)};
    case ptFlood: return {BuildingLineOf(ptEarthQuake), BuildingLineOf(ptFire)};
    case ptEarthQuake: return {BuildingLineOf(ptFire), BuildingLineOf(ptFlood)};
    default: return {};
    }
}

QString BuildingLinkInfoText(int launchedBy)
{
    QString word, others;
    // 1 to 3 mean Fire, Flood and Earthquake, as in BuildingLineOf. Any other value gives a
    // one-line refusal instead of the explanation.
    switch (launchedBy) {
    case 1: word = QStringLiteral("Fire"); others = QStringLiteral("Flood or Earthquake"); break;
    case 2: word = QStringLiteral("Flood"); others = QStringLiteral("Fire or Earthquake"); break;
    case 3: word = QStringLiteral("Earthquake"); others = QStringLiteral("Fire or Flood"); break;
    default: return QStringLiteral("Link not possible with that Line of Business.");
    }
    return QStringLiteral("The building information entered for this ") + word + QStringLiteral(" policy will not ")
           + QStringLiteral("need to be re-entered for ") + others + QStringLiteral(" policies (if they exist) ")
           + QStringLiteral("as long as they are linked accurately.\n\n")
           + QStringLiteral("If you alter, or add to, the building information from any of those three ")
           + QStringLiteral("policy types, your changes will automatically be applied to all other linked ")
           + QStringLiteral("policies. \n\n")
           + QStringLiteral("Location addresses are important. If you are careless about them, it will ")
           + QStringLiteral("be difficult to tell which policy you should link to, especially in accounts ")
           + QStringLiteral("with many properties to insure. ");
}

QString BuildingCandidate::itemText() const
{
    // The label appears as stored in BuildingLine, for example FLOOD, followed by the address and
    // the policy number.
    return QStringLiteral("» ") + label + QStringLiteral(" POLICY FOR:     ") + address + QStringLiteral(" - POLICY: ")
           + policyNumber;
}

QList<BuildingCandidate> FindBuildingCandidates(const QString &connection, PolicyType type, qint64 account,
                                                const QString &locationAddress)
{
    QList<BuildingCandidate> found;
    // The other lines are queried in turn, so all candidates of the first line come before those
    // of the second. Only live policies (A, I, P) are returned: they must belong to the account,
    // have an ADDRESS1 equal to the trimmed address, and already have a building.
    for (const BuildingLine &other : OtherBuildingLines(type)) {
        Dataset q(connection);
        // The table name comes from the fixed list above, never from input.
        q.setSql(QStringLiteral("SELECT PK_ID, ADDRESS1, POLNUM, FK_BLDGINFO FROM ") + other.table
                 + QStringLiteral(" WHERE FK_ID = :ACCOUNT AND STATUS IN ('A', 'I', 'P') AND ADDRESS1 = :ADDRESS "
                                  "AND FK_BLDGINFO IS NOT NULL ORDER BY PK_ID"));
        q.setParam(QStringLiteral("ACCOUNT"), account);
        q.setParam(QStringLiteral("ADDRESS"), locationAddress.trimmed());
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            BuildingCandidate c;
            c.policyKey = q.field(0).asInteger();
            c.label = other.label;
            c.address = q.field(1).asString();
            c.policyNumber = q.field(2).asString();
            c.buildingKey = q.field(3).asInteger();
            found << c;
        }
    }
    return found;
}

int CountPoliciesOfBuilding(const QString &connection, PolicyType type, qint64 account, qint64 building)
{
    Dataset q(connection);
    // Counts every policy of the line in the account linked to this building, whatever its status.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + BuildingLineOf(type).table
             + QStringLiteral(" WHERE FK_ID = :ACCOUNT AND FK_BLDGINFO = :BUILDING"));
    q.setParam(QStringLiteral("ACCOUNT"), account);
    q.setParam(QStringLiteral("BUILDING"), building);
    q.open();
    return static_cast<int>(q.field(0).asInteger());
}

namespace {

bool pending(const Dataset &ds)
{
    return ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert;
}

Dataset &lineDataset(DataModule &dm, PolicyType type)
{
    switch (type) {
    case ptFire: return *dm.qFire;
    case ptFlood: return *dm.qFlood;
    case ptEarthQuake: return *dm.qEquake;
    default: throw std::invalid_argument("not a line with building information");
    }
}

PolicyType typeOfLabel(const QString &label)
{
    // The label is trimmed and upper-cased before the comparison, so "Flood " matches FLOOD. An
    // unknown label throws invalid_argument.
    for (PolicyType t : {ptFire, ptFlood, ptEarthQuake})
        if (BuildingLineOf(t).label == label.trimmed().toUpper())
            return t;
    throw std::invalid_argument("unknown building line");
}

} // namespace

void PositionBuildingOfCandidate(DataModule &dm, const BuildingCandidate &candidate, const QString &address)
{
    Dataset &buildings = *dm.qBldInfo;
    if (!buildings.isActive())
        buildings.open();
    // Unsaved changes to the shown building are cancelled before it moves to another row.
    if (pending(buildings))
        buildings.cancel();
    // A candidate whose building key is found makes that building current. A key of 0, or one not
    // found, leads to a new building row in insert state with only the address filled and nothing
    // posted.
    if (candidate.buildingKey > 0 && buildings.locate(QStringLiteral("PK_ID"), candidate.buildingKey))
        return;
    buildings.insert();
    buildings.field(QStringLiteral("ADDRESS1")).setAsString(address.trimmed());
}

void LinkPolicyToBuilding(DataModule &dm, PolicyType type)
{
    const BuildingLine &line = BuildingLineOf(type);
    Dataset &policy = lineDataset(dm, type);
    Dataset &buildings = *dm.qBldInfo;
    // The building side is written and posted first, and its PK_ID is read only after that post.
    // That key then goes into the policy's FK_BLDGINFO.
    const qint64 policyKey = policy.field(QStringLiteral("PK_ID")).asInteger();
    if (!pending(buildings))
        buildings.edit();
    buildings.field(line.linkColumn).setAsInteger(policyKey);
    buildings.post();
    const qint64 building = buildings.field(QStringLiteral("PK_ID")).asInteger();
    if (!pending(policy))
        policy.edit();
    policy.field(QStringLiteral("FK_BLDGINFO")).setAsInteger(building);
    policy.post();
    // After the post, the policy dataset is re-read and put back on the same policy by key.
    policy.refresh();
    policy.locate(QStringLiteral("PK_ID"), policyKey);
}

void LinkCandidateToBuilding(DataModule &dm, const BuildingCandidate &candidate, qint64 account, qint64 building)
{
    // The label chooses the line, so a label other than FIRE, FLOOD or EARTHQUAKE throws before
    // any update.
    const BuildingLine &line = BuildingLineOf(typeOfLabel(candidate.label));
    Dataset q(dm.IBCConnection1);
    // Matches by account and trimmed policy number, not by key, so every policy of that line with
    // this number in the account is linked. The building then gets the candidate's key in that
    // line's column.
    q.setSql(QStringLiteral("UPDATE ") + line.table
             + QStringLiteral(" SET FK_BLDGINFO = :BUILDING WHERE FK_ID = :ACCOUNT AND POLNUM = :POLNUM"));
    q.setParam(QStringLiteral("BUILDING"), building);
    q.setParam(QStringLiteral("ACCOUNT"), account);
    q.setParam(QStringLiteral("POLNUM"), candidate.policyNumber.trimmed());
    q.execute();
    q.setSql(QStringLiteral("UPDATE BLDGINFO SET ") + line.linkColumn + QStringLiteral(" = :POLICY WHERE PK_ID = :BUILDING"));
    q.setParam(QStringLiteral("POLICY"), candidate.policyKey);
    q.setParam(QStringLiteral("BUILDING"), building);
    q.execute();
    // The shown building row must not write its old link columns back.
    if (dm.qBldInfo->isActive()) {
        dm.qBldInfo->refresh();
        dm.qBldInfo->locate(QStringLiteral("PK_ID"), building);
    }
}

QString MultipleLinkQuestion(PolicyType type, int count, const BuildingDescription &building)
{
    // Fire and the two other lines word the one-per-building rule differently; both end with the
    // same hint, completed by "perfect match."
    const QString sentence =
        type == ptFire ? QStringLiteral("building described below. Only one policy each of Fire, Flood, and Earthquake "
                                        "can be linked to the same building. HINT: Make sure addresses are a ")
                       : QStringLiteral("building described below. Only one Fire, and one Flood, and one Earthquake "
                                        "policy can be linked to the same building. HINT: Make sure addresses are a ");
    // Starts with the count in words and the line's word in proper case, then shows the building's
    // address, year, area and type, each on its own tab-indented line.
    return IntToWords(count) + QLatin1Char(' ') + ProperCase(BuildingLineOf(type).word)
           + QStringLiteral(" policies are linked to the ") + sentence + QStringLiteral("perfect match.\n\n")
           + QStringLiteral("Click YES if this policy covers this building.\n")
           + QStringLiteral("Click NO to enter new info for this building.\n\n") + QStringLiteral("Building Description: \n")
           + QStringLiteral("\tAddress:\t") + building.address + QLatin1Char('\n') + QStringLiteral("\tYear:\t")
           + building.year + QLatin1Char('\n') + QStringLiteral("\tArea:\t") + building.area + QLatin1Char('\n')
           + QStringLiteral("\tType:\t") + building.type + QLatin1Char('\n') + QLatin1Char('\n')
           + QStringLiteral("Does this policy cover the above building?");
}

QStringList UnlinkOtherPolicies(const QString &connection, PolicyType type, qint64 account, qint64 building,
                                const QString &keptPolicyNumber)
{
    const QString table = BuildingLineOf(type).table;
    QStringList numbers;
    // The read of the policy numbers and the update share one transaction, committed only after
    // both. The returned list therefore names the policies that the update unlinks under the same
    // condition.
    ScopedTransaction transaction(connection);
    Dataset q(connection);
    // Lists, in key order, every policy of the line in the account on this building except the
    // kept number. When there are none, the update changes nothing and an empty list is returned.
    q.setSql(QStringLiteral("SELECT POLNUM FROM ") + table
             + QStringLiteral(" WHERE FK_ID = :ACCOUNT AND FK_BLDGINFO = :BUILDING AND POLNUM <> :POLNUM ORDER BY PK_ID"));
    q.setParam(QStringLiteral("ACCOUNT"), account);
    q.setParam(QStringLiteral("BUILDING"), building);
    q.setParam(QStringLiteral("POLNUM"), keptPolicyNumber);
    q.open();
    for (q.first(); !q.eof(); q.next())
        numbers << q.field(0).asString();
    q.close();
    q.setSql(QStringLiteral("UPDATE ") + table
             + QStringLiteral(" SET FK_BLDGINFO = 0 WHERE FK_ID = :ACCOUNT AND FK_BLDGINFO = :BUILDING AND POLNUM <> :POLNUM"));
    q.setParam(QStringLiteral("ACCOUNT"), account);
    q.setParam(QStringLiteral("BUILDING"), building);
    q.setParam(QStringLiteral("POLNUM"), keptPolicyNumber);
    q.execute();
    transaction.commit();
    return numbers;
}

} // namespace zqx
