#pragma once
#include "policies/PolicyType.h"

#include <QList>
#include <QString>
#include <QStringList>

// One insured building of an account (BLDGINFO), shared by at most one fire,
// one flood and one earthquake policy. Its shares of walls and floors are
// kept as decimals (0.25 = 25%), whatever the user typed.
namespace zqx {

class DataModule;
class Dataset;

// The 21 share columns: twelve exterior walls, four interior walls, four
// floors and the basement.
const QStringList &BuildingExteriorShares();
const QStringList &BuildingInteriorWallShares();
const QStringList &BuildingFloorShares();
const QStringList &BuildingPercentColumns();

// What a share box accepts as typed: 0 to 100.
bool IsBuildingShareAllowed(double value);
inline QString BuildingShareRefusal() { return QStringLiteral("Values greater than 100% are not allowed."); }

// A typed share as it is kept: above 1 it was meant as a percentage (with
// the error beep), 1 or less is a decimal already.
double BuildingShareAsDecimal(double value);

// The total of a group as shown: the sum of its decimals times 100, rounded
// to a whole number, ties to the even one.
int BuildingShareTotal(const QList<double> &shares);

// The before-post rule of the building rows: every share is turned into its
// decimal, so a share of 50 saved without leaving its box is kept as 0.5.
void ConvertBuildingShares(Dataset &building);
void InstallBuildingInfoRules(DataModule &dm);

// The lines that can point to a building, with their table, link column of
// BLDGINFO and the word of the candidate list.
struct BuildingLine
{
    PolicyType type;
    QString table;      // DETF, DETFLD, DETEQ
    QString linkColumn; // FK_FIRE_ID, FK_FLOOD_ID, FK_EARTHQUAKE_ID
    QString label;      // FIRE, FLOOD, EARTHQUAKE
    QString word;       // Fire, Flood, Earthquake
    int launchedBy;     // 1, 2, 3
};
// The line of a policy type; fire, flood and earthquake only (throws else).
const BuildingLine &BuildingLineOf(PolicyType type);
// The two other lines in the order their candidates are listed.
QList<BuildingLine> OtherBuildingLines(PolicyType type);

// The text "Link Info" shows for the launching line (0: not a policy line).
QString BuildingLinkInfoText(int launchedBy);

// A policy of another line that may share this policy's building.
struct BuildingCandidate
{
    qint64 policyKey = 0;
    QString label;
    QString address;
    QString policyNumber;
    qint64 buildingKey = 0;
    // "» FLOOD POLICY FOR:     12 Main St - POLICY: F-1"
    QString itemText() const;
};

// The account's live (A, I, P) policies of the two other lines at exactly
// this (trimmed) address whose building key is set.
QList<BuildingCandidate> FindBuildingCandidates(const QString &connection, PolicyType type, qint64 account,
                                                const QString &locationAddress);

// How many of the account's policies of the line point to this building.
int CountPoliciesOfBuilding(const QString &connection, PolicyType type, qint64 account, qint64 building);

// Puts qBldInfo on the building a chosen candidate already describes, or
// on a new row with the policy's address when the candidate has none, so the
// dialog shows (and the link then uses) the candidate's own building.
void PositionBuildingOfCandidate(DataModule &dm, const BuildingCandidate &candidate, const QString &address);

// Links the current policy of the line to the current row of qBldInfo: the
// building's link column of the line gets the policy's key, the policy gets
// the building's key; both are posted and the policy is read again.
void LinkPolicyToBuilding(DataModule &dm, PolicyType type);

// Points a candidate of another line (all its rows with that number) to the
// building, and the building's link column of that line to the candidate.
void LinkCandidateToBuilding(DataModule &dm, const BuildingCandidate &candidate, qint64 account, qint64 building);

// What the multiple-link question says of a building shared by `count`
// policies of one line.
struct BuildingDescription
{
    QString address;
    QString year;
    QString area;
    QString type;
};
QString MultipleLinkQuestion(PolicyType type, int count, const BuildingDescription &building);

// Unlinks (FK_BLDGINFO 0) the account's other policies of the line that share
// the building, in one transaction; returns their policy numbers.
QStringList UnlinkOtherPolicies(const QString &connection, PolicyType type, qint64 account, qint64 building,
                                const QString &keptPolicyNumber);

} // namespace zqx
