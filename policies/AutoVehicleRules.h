#pragma once
#include "core/app/Money.h"

#include <QList>
#include <QString>

#include <optional>

namespace zqx {

class DataModule;

// ---- the small rules of a vehicle's fields, free of any dataset

// The leading whole number of a coverage text ("100/300" gives 100); 0 when
// the text does not start with a digit.
int CoverageLeadingNumber(const QString &text);

// The caption of a vehicle's tab: year, make and model joined by single
// blanks, or "Vehicle missing" when all three are blank.
QString VehicleTabCaption(const QString &year, const QString &make, const QString &model);

// Whether a vehicle row with this status gets a tab (active, inactive or
// prospect; a blank status gets none).
bool VehicleHasTab(const QString &status);

// A typed car year completed: below 100 it is in this century, and a year
// past next year is taken as the last century's.
int CompleteCarYear(int typed, int currentYear);

// The property-damage limit after the bodily-injury limit changed: a single
// blank for a combined single limit, the floor of the BI band when PD is at
// or below it, else nothing (PD stays).
std::optional<QString> PropertyDamageAfterBodilyInjury(const QString &bi, const QString &pd);

// A garage zip as stored: double blanks made single, the blanks around the
// dash removed, trimmed ("90210 - 1234" gives "90210-1234").
QString NormalizeGarageZip(QString zip);

// Years of driving since a licence at 16, by calendar year only.
int DrivingExperience(int currentYear, int birthYear);

// One vehicle as the premium sum sees it.
struct VehiclePremiumEntry
{
    QString status;
    Money premium;
};

// The policy premium as the sum of the active vehicles' premiums, and the
// question to ask before storing it (empty: none). Of several doubts the one
// met last in list order is asked.
struct VehiclePremiumSum
{
    Money sum;
    QString question;
};
VehiclePremiumSum SumActiveVehiclePremiums(const QList<VehiclePremiumEntry> &vehicles);

// ---- the vehicle commands of the auto screen, over the data module's
// current auto policy (qAuto) and its vehicles (qVeh)
class AutoVehicleCommands
{
public:
    explicit AutoVehicleCommands(DataModule &dm);

    // The columns a new vehicle copies from the current one.
    static const QStringList &clonedColumns();

    // Adds a vehicle ("New" "Car", prospect) copying the current vehicle's
    // coverages, garage and drivers; false (after the message) when the
    // account has no auto policy or the add failed. The new vehicle is left
    // current.
    bool addVehicle();

    // Stores the sum of the active vehicles' premiums as the policy premium,
    // after asking when a vehicle is doubtful; false when the user declined
    // or there is no policy. The current vehicle stays current.
    bool sumPremiumsIntoPolicy();

    // BI was left: UM and UIM follow it, PD follows its band. The vehicle row
    // is left in edit (a vehicle is inserted when the policy has none).
    void bodilyInjuryLeft();

    // The status of the policy became `status`: when it differs from "A" and
    // active vehicles exist, asks and sets every active vehicle to it; true
    // when vehicles were changed.
    bool cascadePolicyStatus(const QString &status);

    // The rated driver was chosen from the account's members: the vehicle
    // takes the member's key, names, age, points and experience; the credit
    // score goes from the policy to a member without one, else from the
    // member to the policy. false when the member is not found.
    bool ratedDriverChosen(qint64 memberKey, int currentYear);

    // The checked lines of the other-drivers list ("First Last      (age)")
    // become the vehicle's additional drivers, one name a line, without ages.
    void setAdditionalDrivers(const QStringList &checkedLines);

    // The garage zip was double-clicked: the city and state of the zip's
    // first five characters from the zip table; false when the zip is blank
    // or not known (the vehicle is then left alone).
    bool garageZipLookedUp(const QString &zip);

private:
    void editOrInsertVehicle();
    DataModule &m_dm;
};

} // namespace zqx
