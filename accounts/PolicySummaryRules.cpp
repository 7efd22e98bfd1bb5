/*
 * Turns policy-summary rows into grid styles and premium texts, and sends a row to its policy
 * screen or to its carrier's web site, without any widgets. Cell styling runs each row through a
 * fixed series of rules in which later rules override earlier ones, and premiums are reformatted
 * through Money. Viewing a policy maps the line of business to a dataset of the data module,
 * positions that dataset on the policy and lets the caller open the screen. Carrier sites come
 * from a direct SQL read of the Carriers table or from the data module's carrier lookup dataset,
 * and each address passes the web-address check before it opens.
 */
#include "accounts/PolicySummaryRules.h"
#include "browser/CarrierBrowserServices.h"
#include "browser/CarrierLoginPassword.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/app/MessageService.h"
#include "core/app/Money.h"
#include "core/app/SessionState.h"
#include "platform/DesktopLauncher.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::accounts {

namespace {

bool zeroOrMissing(const QString &premium)
{
    // An empty text and the grid's zero text "$.00" (see PolSumPremiumText) both count as no
    // premium.
    return premium.isEmpty() || premium == QLatin1String("$.00");
}

// Maps the three known status letters to a text colour and reports through `known` whether the
// letter was one of them, so a caller can tell a real Default from no match.
PolSumColor statusColor(const QString &status, bool *known)
{
    *known = true;
    if (status == QLatin1String("A"))
        return PolSumColor::Navy;
    if (status == QLatin1String("I"))
        return PolSumColor::Black;
    if (status == QLatin1String("P"))
        return PolSumColor::Red;
    *known = false;
    return PolSumColor::Default;
}

} // namespace

PolSumCellStyle PolSumCellStyleFor(const PolSumRowValues &row, bool effectiveColumn)
{
    const QString s = row.policyStatus.trimmed();
    const QString v = row.vehicleStatus.trimmed();
    const QString p = row.premium.trimmed();
    const QString e = row.effective.trimmed();
    const QString pe = row.autoPolicyEffective.trimmed();
    const QString line = row.line.trimmed().toUpper();

    // The rules apply in order and later ones win. Example with status "I", vehicle "A" and
    // premium "$.00": the vehicle gives navy text, an active vehicle on a non-active policy gives
    // a red background, a zero premium then gives light green, and the last rule ends the row on
    // the Window background with black, non-bold text.
    PolSumCellStyle style; // white background
    bool known = false;
    const PolSumColor byPolicy = statusColor(s, &known);
    if (known) {
        style.text = byPolicy;
        style.bold = s == QLatin1String("A");
    } else if (s.isEmpty()) {
        style.text = PolSumColor::Grey;
    }
    // A known vehicle status replaces the policy's text colour and drops the bold; an unknown or
    // empty one leaves both alone.
    const PolSumColor byVehicle = statusColor(v, &known);
    if (known) {
        style.text = byVehicle;
        style.bold = false;
    }
    if (v == QLatin1String("A") && s != QLatin1String("A"))
        style = {PolSumColor::Red, PolSumColor::White, true};
    if ((s == QLatin1String("A") || v == QLatin1String("A")) && zeroOrMissing(p))
        style = {PolSumColor::LightGreen, PolSumColor::Black, true};
    // When both are active the text becomes navy and bold, but the background chosen above is
    // kept, light green for a zero premium.
    if (v == QLatin1String("A") && s == QLatin1String("A")) {
        style.text = PolSumColor::Navy;
        style.bold = true;
    }
    // This applies only in the Effective column, and only when the two trimmed date texts differ.
    if (effectiveColumn && pe != e) {
        if (line == QLatin1String("AUTO")) {
            style.background = PolSumColor::SkyBlue;
            style.text = PolSumColor::Navy;
        } else {
            style.background = PolSumColor::White;
            style.text = PolSumColor::Black;
        }
    }
    // This rule runs last, so an inactive policy or vehicle with no premium is plain whatever the
    // rules above chose.
    if ((s == QLatin1String("I") || v == QLatin1String("I")) && zeroOrMissing(p))
        style = {PolSumColor::Window, PolSumColor::Black, false};
    return style;
}

QString PolSumPremiumText(const QVariant &premium)
{
    // A null premium shows blank rather than "$.00", and text that Money cannot parse is shown
    // unchanged.
    if (premium.isNull())
        return {};
    const std::optional<Money> amount = Money::parse(premium.toString());
    if (!amount)
        return premium.toString();
    qint64 cents = amount->cents();
    // The sign is taken off and written before the dollar sign: -1234.50 becomes 123450 cents,
    // whole part 1234, giving "-$1,234.50".
    const bool negative = cents < 0;
    if (negative)
        cents = -cents;
    const qint64 whole = cents / 100;
    // "#,###" shows no digit for a zero whole part: a zero premium is "$.00".
    const QString wholeText = whole == 0 ? QString() : QLocale(QLocale::English, QLocale::UnitedStates).toString(whole);
    // The first arg() fills %1 and %2, and the second fills %3 with the cents padded to two
    // digits, so 5 cents shows as ".05".
    return QStringLiteral("%1$%2.%3")
        .arg(negative ? QStringLiteral("-") : QString(), wholeText)
        .arg(cents % 100, 2, 10, QLatin1Char('0'));
}

std::optional<PolicyScreenChoice> PolicyScreenFor(const QString &lob)
{
    using namespace shell;
    const QString line = lob.trimmed().toUpper();
    const QString polnum = QStringLiteral("Polnum");
    // This test runs before the exact table, so any line containing AUTO, such as "COMMERCIAL
    // AUTO", leads to the auto screen and not the commercial one.
    if (line.contains(QLatin1String("AUTO")))
        return PolicyScreenChoice{fmAuto, QStringLiteral("qAuto"), polnum};
    struct Exact { const char *line; ScreenId screen; const char *dataset; };
    static const Exact exact[] = {
        {"FIRE", fmFire, "qFire"},           {"EARTHQUAKE", fmEarthQuake, "qEquake"},
        {"COMMERCIAL", fmCommercial, "qComm"}, {"WORKCOMP", fmWorkComp, "qWC"},
        {"UMBRELLA", fmUmbrella, "qUmb"},    {"BOAT", fmBoat, "qBoat"},
        {"LIFE", fmLife, "qLife"},           {"FLOOD", fmFlood, "qFlood"},
        {"HEALTH", fmHealth, "qHealth"},
    };
    for (const Exact &entry : exact)
        if (line == QLatin1String(entry.line))
            return PolicyScreenChoice{entry.screen, QLatin1String(entry.dataset), polnum};
    // These contains tests run only when no exact name matched; financial lines search by
    // Contract_Num instead of Polnum.
    if (line.contains(QLatin1String("SURPLUS")))
        return PolicyScreenChoice{fmSurplus, QStringLiteral("qSurp"), polnum};
    if (line.contains(QLatin1String("FINANCIAL")))
        return PolicyScreenChoice{fmFin, QStringLiteral("qFin"), QStringLiteral("Contract_Num")};
    return std::nullopt;
}

ViewPolicyResult ViewPolicyDetails(DataModule &dm, const QString &polNum, const QString &lob,
                                   const std::function<void(shell::ScreenId)> &openScreen)
{
    // A read-only user gets NoRight before any dataset is opened or moved.
    if (Session.UserReadOnly)
        return ViewPolicyResult::NoRight;
    const std::optional<PolicyScreenChoice> choice = PolicyScreenFor(lob);
    // The dataset is looked up by object name. A line with no choice and a name the module does
    // not have both end as UnknownLine, with the message.
    Dataset *dataset = choice ? dm.dataset(choice->dataset) : nullptr;
    if (!dataset) {
        ZQXShowMessage(QStringLiteral("Can' Find policy ") + polNum + QLatin1Char('.'), mtInformation);
        return ViewPolicyResult::UnknownLine;
    }
    if (!dataset->isActive())
        dataset->open();
    // The boat screen also needs the boat endorsement set open; this step is skipped when the
    // module has no such set.
    if (choice->screen == shell::fmBoat && dm.qBend && !dm.qBend->isActive())
        dm.qBend->open();
    // On a miss the screen is never opened and the result is NotFound.
    if (!dataset->locate(choice->searchColumn, polNum))
        return ViewPolicyResult::NotFound;
    openScreen(choice->screen);
    // The result is not checked here, because the same row was just found before the screen
    // opened.
    dataset->locate(choice->searchColumn, polNum);
    return ViewPolicyResult::Opened;
}

namespace {

void reportCarrierListError(const QString &error)
{
    ZQXShowMessage(QStringLiteral("The carrier list could not be read:\n") + error, mtError);
}

// Addresses come from the shared database (or a typed box): only web pages
// open from them, never a file, share or script on this workstation.
CarrierSiteResult openWebPage(const QString &address, const UrlOpener &open)
{
    // webAddress returns an empty text for anything that is not http or https, so file paths,
    // shares and scripts stop here with a warning.
    const QString url = platform::DesktopLauncher::webAddress(address);
    if (url.isEmpty()) {
        ZQXShowMessage(QStringLiteral("\"%1\" is not a web address (http or https) and was not opened.").arg(address),
                       mtWarning);
        return CarrierSiteResult::NotWebAddress;
    }
    // The opener returns 0 on success or an errno value, and any errno value becomes OpenFailed.
    return open(url) == 0 ? CarrierSiteResult::Opened : CarrierSiteResult::OpenFailed;
}

} // namespace

CarrierSiteResult BrowseCarrierSite(DataModule &dm, const QString &carrier, const UrlOpener &open)
{
    if (Session.UserReadOnly)
        return CarrierSiteResult::NoRight;
    const QString name = carrier.trimmed();
    // `false` keeps the lookup from opening the first shared connection if it is closed.
    QSqlQuery query(QSqlDatabase::database(dm.IBCConnection1, false));
    if (!query.prepare(QStringLiteral("SELECT WebAddress FROM Carriers WHERE Carrier = ?"))) {
        reportCarrierListError(query.lastError().text());
        return CarrierSiteResult::ReadFailed;
    }
    // The name is bound, not pasted into the SQL text, and only the first matching row is used.
    query.addBindValue(name);
    if (!query.exec()) {
        reportCarrierListError(query.lastError().text());
        return CarrierSiteResult::ReadFailed;
    }
    if (!query.next()) {
        // An empty name is reported only when the lookup finds no row.
        if (name.isEmpty()) {
            MissingInfoMsg(QStringLiteral("Carrier name missing."));
            return CarrierSiteResult::NoName;
        }
        ZQXShowMessageT(QStringLiteral("\"%1\" not in carrier in list. Add it via the Edit menu.").arg(name),
                        QStringLiteral("Efficiency tip."), QStringLiteral("I"));
        return CarrierSiteResult::NotInList;
    }
    const QString address = query.value(0).toString().trimmed();
    if (address.isEmpty()) {
        MissingInfoWithTitle(
            QStringLiteral("Web Address missing for \"%1\".  Edit Carrier info via the Edit menu.").arg(name),
            QStringLiteral("Can't Launch"));
        return CarrierSiteResult::NoWebAddress;
    }
    // Without a caller's opener, the desktop launcher's openUrl is used.
    return openWebPage(address, open ? open : UrlOpener(&platform::DesktopLauncher::openUrl));
}

CarrierSiteResult OpenCarrierPortavelBrowser(DataModule &dm, const QString &carrier, const QString &agencyId,
                                             const QString &polNum, const UrlOpener &open)
{
    QString address;
    CarrierBrowserRequest request;
    // With neither an agency id nor a policy number, `carrier` itself is the address and the
    // request carries no login or account data.
    if (agencyId.isEmpty() && polNum.isEmpty()) {
        address = carrier.trimmed();
    } else {
        Dataset &carriers = *dm.qLUCarrier;
        try {
            if (!carriers.isActive())
                carriers.open();
            // The trimmed name is matched without regard to case. No match leaves the address
            // empty, which ends in NoWebAddress below.
            if (carriers.locate(QStringLiteral("CARRIER"), carrier.trimmed(), Dataset::CaseInsensitive)) {
                address = carriers.field(QStringLiteral("WEBADDRESS")).asString().trimmed();
                request.carrierLoginId = carriers.field(QStringLiteral("USERLOGINID")).asString();
                // The stored login password is turned into clear text for the carrier window's
                // request.
                request.carrierPassword = browser::LoginPasswordClear(carriers.field(QStringLiteral("USERLOGINPW")).asString());
            }
        } catch (const std::exception &e) {
            reportCarrierListError(QString::fromUtf8(e.what()));
            return CarrierSiteResult::ReadFailed;
        }
        const Dataset &account = *dm.qHousehold;
        // Names are taken from the current account row only when that dataset is open and has a
        // row; otherwise they stay empty.
        if (account.isActive() && !account.isEmpty()) {
            request.entityName = account.field(QStringLiteral("ENTITYNAME")).asString();
            request.lastName = account.field(QStringLiteral("LASTNAME")).asString();
            request.firstName = account.field(QStringLiteral("FIRSTNAME")).asString();
        }
        request.policyNumber = polNum;
        request.agencyAccountNumber = agencyId;
    }
    if (address.isEmpty()) {
        MissingInfoWithTitle(
            QStringLiteral("Web Address missing for \"%1\".  Edit Carrier info via the Edit menu.").arg(carrier.trimmed()),
            QStringLiteral("Can't Launch"));
        return CarrierSiteResult::NoWebAddress;
    }
    // With a caller's opener the plain browser path is taken, and the request with its login data
    // is not used.
    if (open)
        return openWebPage(address, open);
    // The carrier web window or browser, with the account's and the login's
    // data beside the page; only web pages open there.
    request.url = platform::DesktopLauncher::webAddress(address);
    // An address that fails the same check goes through openWebPage only so that its warning is
    // shown and NotWebAddress returned.
    if (request.url.isEmpty())
        return openWebPage(address, UrlOpener()); // says why it does not open
    // Only the service's Done counts as opened.
    return carrierBrowserServices().openCarrierSite(request) == ServiceResult::Done ? CarrierSiteResult::Opened
                                                                                     : CarrierSiteResult::OpenFailed;
}

QList<QPair<QString, QString>> CarrierWebAddressList(const QSqlDatabase &connection)
{
    QList<QPair<QString, QString>> entries;
    QSqlQuery query(connection);
    // `<> ''` leaves out empty addresses, and under SQL rules NULL ones too. A failed exec leaves
    // the list empty.
    if (query.exec(QStringLiteral("SELECT Carriers.Carrier, Carriers.WebAddress FROM Carriers "
                                  "WHERE Carriers.WebAddress <> '' ORDER BY Carriers.Carrier"))) {
        while (query.next()) {
            const QString name = query.value(0).toString();
            const QString address = query.value(1).toString();
            // A linear search keeps one entry per name: a later row with the same name overwrites
            // the address but keeps the first entry's place.
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&](const QPair<QString, QString> &e) { return e.first == name; });
            if (same != entries.end())
                same->second = address;
            else
                entries.append({name, address});
        }
    }
    // An empty result, whether from no addresses or from a failed read, becomes the single
    // placeholder entry with no address.
    if (entries.isEmpty())
        entries.append({QLatin1String(NoWebAddressEntry), QString()});
    return entries;
}

} // namespace zqx::accounts
