#pragma once
#include "core/app/ScreenIds.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QSqlDatabase;

// The policy summary of the account screen without its widgets: how a row is
// coloured, which policy screen and dataset row a line leads to, the carrier's
// web site and the carrier web-site menu entries.
namespace zqx {

class DataModule;

namespace accounts {

// The colours the grid paints; the widget maps them to real colours.
enum class PolSumColor { Default, White, Black, Navy, Red, Grey, LightGreen, SkyBlue, Window };

struct PolSumCellStyle
{
    PolSumColor background = PolSumColor::White;
    PolSumColor text = PolSumColor::Default;
    bool bold = false;
    friend bool operator==(const PolSumCellStyle &, const PolSumCellStyle &) = default;
};

// The displayed texts of one row that decide its colours (trimmed here).
struct PolSumRowValues
{
    QString policyStatus;    // STAT
    QString vehicleStatus;   // VEH_STAT
    QString premium;         // PREMIUM as shown ("$.00" for zero)
    QString effective;       // EFFECTIVE
    QString autoPolicyEffective; // POLICYEFFDATE
    QString line;            // LOB
};

// The style of a cell; `effectiveColumn` for the "Effective" column, the only
// one where a vehicle's date differing from its policy's shows.
PolSumCellStyle PolSumCellStyleFor(const PolSumRowValues &row, bool effectiveColumn);

// A premium as the grid shows it, "$#,###.00": "$1,234.50", "$.00"; empty for
// no premium.
QString PolSumPremiumText(const QVariant &premium);

// Where a line of business leads: the policy screen, the data module's
// dataset (by object name) and the column holding the policy number.
struct PolicyScreenChoice
{
    shell::ScreenId screen;
    QString dataset;
    QString searchColumn;
};

// The choice for a line (upper-cased and tested in the fixed order: "AUTO" and
// "SURPLUS" and "FINANCIAL" contained, the others equal); none when no line
// matches.
std::optional<PolicyScreenChoice> PolicyScreenFor(const QString &lob);

enum class ViewPolicyResult { NoRight, Opened, NotFound, UnknownLine };

// "View Policy Details" for a row's policy number and line: positions the
// line's dataset of `dm` on the policy (exact match; the fire and boat sets,
// with the boat endorsements, are opened first, and any closed set too), calls
// `openScreen`, then positions the dataset on the policy again, since opening
// may move it. A policy that is not there opens nothing; an unknown line says
// "Can' Find policy <number>.". A read-only user gets nothing.
ViewPolicyResult ViewPolicyDetails(DataModule &dm, const QString &polNum, const QString &lob,
                                   const std::function<void(shell::ScreenId)> &openScreen);

// Opens a web address with the desktop's browser; 0 or an errno value.
using UrlOpener = std::function<int(const QString &url)>;

enum class CarrierSiteResult { NoRight, Opened, OpenFailed, NoWebAddress, NotInList, NoName, NotWebAddress, ReadFailed };

// "Browse Carrier's Site with your browser": the carrier's web address, found
// by the exact name in the carrier list of `dm`'s connection, opened with
// `open` (the desktop's browser by default); otherwise the message that says
// what is missing. Only http and https addresses open (NotWebAddress, said
// so, for anything else); a carrier list that cannot be read is an error
// (ReadFailed), not a carrier missing from it.
CarrierSiteResult BrowseCarrierSite(DataModule &dm, const QString &carrier, const UrlOpener &open = {});

// The carrier's site for a policy row (Ctrl with a click, "Carrier Login")
// or, with an empty agency id and policy number, `carrier` taken as a web
// address. The carrier is found in the data module's carrier list whatever
// its letter case. The site opens in the carrier web window or browser
// (carrierBrowserServices) with the account's and the carrier login's data,
// or with `open` when one is given; a carrier without an address says so.
CarrierSiteResult OpenCarrierPortavelBrowser(DataModule &dm, const QString &carrier, const QString &agencyId,
                                             const QString &polNum, const UrlOpener &open = {});

// The entries of the carrier web-site menus: (carrier, web address) of every
// carrier with an address, by name; a name twice keeps the last address at the
// place of the first. Without any, the single entry
// "Enter Web Address under Edit > Carriers." with an empty address. A failed
// read returns the entries read so far.
QList<QPair<QString, QString>> CarrierWebAddressList(const QSqlDatabase &connection);

inline constexpr const char *NoWebAddressEntry = "Enter Web Address under Edit > Carriers.";

} // namespace accounts
} // namespace zqx
