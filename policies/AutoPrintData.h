#pragma once
#include "core/app/SessionState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zqx {

class DataModule;
class Dataset;

// What the auto policy's printed pages read: the policy, a vehicle, the
// account, the policy's carrier in the carrier list and the agency profile.
// Read once from the data module, then laid out without it.
namespace autoprint {

struct PolicyInfo
{
    qint64 key = 0;
    QString polNum;
    QString carrier;
    QDate effective;
    QDate expiration; // RENEWAL
};

struct VehicleInfo
{
    qint64 key = 0;
    QString year;
    QString make;
    QString model;
    QString vin;
    QString firstName; // the rated driver
    QString lastName;
    QString additionalDrivers;
    QString status;

    QString driverName() const { return firstName + QLatin1Char(' ') + lastName; }
};

struct AccountInfo
{
    QString entityName;
    QString firstName;
    QString lastName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;

    QString cityStateZip() const { return city + QStringLiteral(", ") + state + QLatin1Char(' ') + zip; }
};

struct CarrierInfo
{
    bool found = false;
    QString code; // CARRIERCODE: the NAIC or the Arizona ADOT code
    QString address1;
    QString address2;
    QString address3;
    QString mainPhone;
};

struct CardData
{
    PolicyInfo policy;
    VehicleInfo vehicle;
    AccountInfo account;
    CarrierInfo carrier;
    AgencyProfile agency;
};

// The carrier of that name (any case) in the carrier list.
CarrierInfo findCarrier(const QString &connectionName, const QString &carrierName);
PolicyInfo policyFrom(const Dataset &autos);
VehicleInfo vehicleFrom(const Dataset &vehicles);
AccountInfo accountFrom(const Dataset &household);
// The current auto policy, its current vehicle, the current account, the
// policy's carrier and the agency profile grAgent.
CardData currentCardData(DataModule &dm);
// The vehicles of the current auto policy as the screen lists them.
QList<VehicleInfo> policyVehicles(DataModule &dm);

// ---- evidence of insurance

struct EvidenceTexts
{
    QString header;
    QString binder;       // empty: none
    bool codeVisible = false;
    QString codeCaption;  // "NAIC Code:" or "ADOT Code:"
    QString code;
    bool carrierIncomplete = false; // Arizona: the user is told
    QStringList agent;    // "caption" + tab + value lines
    QStringList insured;
    QStringList mailing;
    bool renewalCopy = false; // California: the second copy carries the same texts
    QString activityNote;
};

// The texts of the evidence for the agency's state (as stored, exactly).
EvidenceTexts evidenceTexts(const CardData &data);

// ---- Texas liability card

// "2020/Ford/Focus/VIN" (bare) or "2020 / Ford / Focus / VIN" (the pick list).
QString texasVehicleLine(const VehicleInfo &vehicle, bool spaced);
inline constexpr int TexasCardLines = 5;
QString texasFillerLine(); // 42 "X"

struct TexasCard
{
    QStringList vehicleBlock; // always five lines
    QStringList drivers;      // sorted, each once
    QString activityNote;
};
// The card for the chosen vehicles; `picked` when they came from the pick
// list (short names dropped, the note lists all five lines).
TexasCard texasCard(const QList<VehicleInfo> &vehicles, bool picked);
// The refusal for a number of checked vehicles; empty when it may print.
QString texasSelectionError(int checked);

// ---- Arizona card

// Address lines and phone of the carrier joined by " • "; empty when none.
QString arizonaCarrierLine(const CarrierInfo &carrier);
// Found in the list but without address, code and phone: nothing to print.
bool arizonaCarrierBlank(const CarrierInfo &carrier);

} // namespace autoprint
} // namespace zqx
