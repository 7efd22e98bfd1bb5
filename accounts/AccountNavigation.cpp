/*
 * Builds the SQL statements and runs the dataset steps behind account navigation: the account list
 * forms, the policy summary, the browse list, the activity report and the phone lookup, plus
 * counting, hiding and purging the current account. The statement builders only return text.
 * SetAccountList and SetPolicySummaryForm swap a DataModule dataset's statement while its controls
 * are disabled, and they enable the controls again even when reopening throws. The map helpers
 * read each service's base address from machine settings, fall back to a built-in default and
 * assemble a percent-encoded query for services 0 to 2. The refresh and policy-count tables are
 * handed out as raw arrays, with their lengths written through an out-parameter.
 */
#include "accounts/AccountNavigation.h"

#include "core/app/AuditLog.h"
#include "core/data/DataModule.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"
#include "core/data/PhoneLookup.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"

#include <QUrl>

namespace zqx {

namespace {

// fullRefreshSteps hands out this array as it is, so rows run in this order. Its length comes from
// std::size, so adding a row needs no count edited elsewhere.
const AccountNavigation::RefreshStep kRefreshSteps[] = {
    {"qMembers", "Refresh Members"},
    {"qAuto", "Refresh Auto Pols"},
    {"qVeh", "Refresh Vehicles"},
    {"qBoat", "Refresh Boats"},
    {"qComm", "Refresh Commercial"},
    {"qCDrv", "Refresh Drivers"},
    {"qCHoldr", "Refresh Cert Holders"},
    {"qCLoc", "Refresh Locations"},
    {"qCveh", "Refresh Commercial Veh"},
    {"qCequip", "Refresh Equipment"},
    {"qCondo", "Refresh Condos"},
    {"qEquake", "Refresh Earthquake"},
    {"qFire", "Refresh Fire"},
    {"qFlood", "Refresh Flood"},
    {"qFin", "Refresh Financial"},
    {"qHealth", "Refresh Health"},
    {"qLife", "Refresh Life"},
    {"qSurp", "Refresh Surp/Misc"},
    {"qUmb", "Refresh Umbrella"},
    {"qWC", "Refresh Work Comp"},
    {"tblScheduler", "Refresh Calendar"},
};

// Twelve line codes. policyCountLines also takes its count from std::size.
const char *const kPolicyCountLines[] = {"AUTO", "BOAT",   "COMM", "QUAKE", "FIN",  "FIRE",
                                         "FLOOD", "HEALTH", "LIFE", "SURP",  "UMBR", "WC"};

// The section MapServiceBaseAddress reads. The value name inside it comes from
// MapServiceSettingName.
const char kMapSection[] = "Map Services";

// Rows of a dataset, opening it for the count when it is closed.
int rowsOf(Dataset *ds)
{
    // A null dataset counts as zero rows rather than failing.
    if (!ds)
        return 0;
    // An open dataset is counted as it stands, so its current record is not disturbed.
    if (ds->isActive())
        return ds->recordCount();
    // A closed dataset is opened only for the count and closed again, so the caller finds it
    // closed as before.
    ds->open();
    const int rows = ds->recordCount();
    ds->close();
    return rows;
}

// One part of a query text: percent-encoded, blanks as "+".
QString plusEncoded(const QString &text)
{
    // The space is excluded from percent-encoding, so blanks survive and then become '+'. A
    // literal '+' is encoded as %2B and cannot be read back as a blank. Example: "12 Oak & Elm"
    // becomes "12+Oak+%26+Elm".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ")).replace(QLatin1Char(' '), QLatin1Char('+'));
}

QString withoutTrailingSlash(QString base)
{
    base = base.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

// The three statements differ only in their WHERE clause. All of them compute FULLNAME and CSZ and
// sort by last name, first name and entity name.
QString AccountNavigation::HouseholdSql(AccountListForm form)
{
    // Written out in full, each form is checked against the schema as it is.
    switch (form) {
    case AccountListForm::Deleted:
        // COALESCE keeps a null part from nulling the whole text. With CITY 'Reno', a null STATE
        // and ZIP '89501', CSZ is "Reno,   89501".
        return QStringLiteral(
            "SELECT H.*, COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') AS FULLNAME, "
            "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') AS CSZ "
            "FROM HOUSEHOLD H WHERE H.STATUS IN ('D', 'E', 'F') ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME");
    // SetAccountList binds :STATUS only for this form.
    case AccountListForm::OneStatus:
        return QStringLiteral(
            "SELECT H.*, COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') AS FULLNAME, "
            "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') AS CSZ "
            "FROM HOUSEHOLD H WHERE H.STATUS = :STATUS ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME");
    // Live breaks out of the switch to the statement below, which also answers any enum value not
    // listed.
    case AccountListForm::Live:
        break;
    }
    return QStringLiteral(
        "SELECT H.*, COALESCE(H.FIRSTNAME, '') || ' ' || COALESCE(H.LASTNAME, '') AS FULLNAME, "
        "COALESCE(H.CITY, '') || ', ' || COALESCE(H.STATE, '') || '  ' || COALESCE(H.ZIP, '') AS CSZ "
        "FROM HOUSEHOLD H WHERE H.STATUS IN ('A', 'I', 'P') ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME");
}

QString AccountNavigation::PolicySummarySql(bool deleted)
{
    if (deleted)
        return QStringLiteral("SELECT * FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND (STAT IS NULL OR STAT IN "
                              "('D', 'E', 'F')) AND VEH_STAT NOT IN ('A', 'I', 'P') ORDER BY STAT, LOB, POLNUM");
    return QStringLiteral("SELECT * FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :PK_ID AND (STAT IS NULL OR STAT IN "
                          "('A', 'I', 'P')) AND VEH_STAT NOT IN ('D', 'E', 'F') ORDER BY STAT, LOB, POLNUM");
}

// This is a narrower column set than HouseholdSql, with no FULLNAME, but it uses the same status
// sets and the same ordering.
QString AccountNavigation::BrowseSql(bool deleted)
{
    if (deleted)
        return QStringLiteral(
            "SELECT PK_ID, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, "
            "COALESCE(CITY, '') || ', ' || COALESCE(STATE, '') || '  ' || COALESCE(ZIP, '') AS CSZ "
            "FROM HOUSEHOLD WHERE STATUS IN ('D', 'E', 'F') ORDER BY LASTNAME, FIRSTNAME, ENTITYNAME");
    return QStringLiteral(
        "SELECT PK_ID, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, "
        "COALESCE(CITY, '') || ', ' || COALESCE(STATE, '') || '  ' || COALESCE(ZIP, '') AS CSZ "
        "FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') ORDER BY LASTNAME, FIRSTNAME, ENTITYNAME");
}

// ORDER BY 2, 4 DESC sorts by the ACCOUNT text and then by DATESTAMP, newest first. DISTINCT drops
// entries that are identical in every selected column.
QString AccountNavigation::ActivityLogReportSql()
{
    return QStringLiteral(
        "SELECT DISTINCT H.ENTITYNAME, "
        "COALESCE(H.LASTNAME, '') || ', ' || COALESCE(H.FIRSTNAME, '') || '  \u2014  Account ' || H.PK_ID AS ACCOUNT, "
        "H.PK_ID, A.DATESTAMP, A.LOGTYPE, A.NOTES, A.PNAME, A.MEMBERNAME "
        "FROM HOUSEHOLD H JOIN ACTIVITYLOG A ON H.PK_ID = A.FK_ID WHERE H.PK_ID = :PK_ID "
        "ORDER BY 2, 4 DESC");
}

// Four branches give the household's main and other phones and each member's cell and work phones.
// A branch yields a row only when the trimmed number is non-empty and the household is live.
// MEM_ID is 0 for household rows and the member key otherwise. UNION removes duplicate rows. ORDER
// BY 4, 5 sorts by last name, then first name.
QString AccountNavigation::PhoneLookupSql()
{
    return QStringLiteral(
        "SELECT H.PK_ID, 0 AS MEM_ID, TRIM(H.PHONE) AS PHONENUMBER, H.LASTNAME, H.FIRSTNAME, "
        "CAST('Main' AS VARCHAR(5)) AS PHONETYPE FROM HOUSEHOLD H "
        "WHERE H.STATUS IN ('A', 'I', 'P') AND TRIM(COALESCE(H.PHONE, '')) <> '' "
        "UNION SELECT H.PK_ID, 0, TRIM(H.OTHERPHONE), H.LASTNAME, H.FIRSTNAME, CAST('Other' AS VARCHAR(5)) "
        "FROM HOUSEHOLD H WHERE H.STATUS IN ('A', 'I', 'P') AND TRIM(COALESCE(H.OTHERPHONE, '')) <> '' "
        "UNION SELECT M.FK_ID, M.PK_ID, TRIM(M.CELLPHONE), M.LASTNAME, M.FIRSTNAME, CAST('Cell' AS VARCHAR(5)) "
        "FROM FAMILYMEMBERS M JOIN HOUSEHOLD H ON H.PK_ID = M.FK_ID "
        "WHERE H.STATUS IN ('A', 'I', 'P') AND TRIM(COALESCE(M.CELLPHONE, '')) <> '' "
        "UNION SELECT M.FK_ID, M.PK_ID, TRIM(M.WORKPHONE), M.LASTNAME, M.FIRSTNAME, CAST('Work' AS VARCHAR(5)) "
        "FROM FAMILYMEMBERS M JOIN HOUSEHOLD H ON H.PK_ID = M.FK_ID "
        "WHERE H.STATUS IN ('A', 'I', 'P') AND TRIM(COALESCE(M.WORKPHONE, '')) <> '' "
        "ORDER BY 4, 5");
}

void AccountNavigation::SetAccountList(DataModule &dm, AccountListForm form, const QString &status)
{
    Dataset &accounts = *dm.qHousehold;
    accounts.disableControls();
    // The catch enables the controls again and rethrows, so controls are never left disabled and
    // the caller still sees the failure.
    try {
        accounts.close();
        accounts.setSql(HouseholdSql(form));
        // For Live and Deleted the status argument is ignored, because their statements have no
        // parameter.
        if (form == AccountListForm::OneStatus)
            accounts.setParam(QStringLiteral("STATUS"), status);
        accounts.open();
    } catch (...) {
        accounts.enableControls();
        throw;
    }
    accounts.enableControls();
}

void AccountNavigation::SetPolicySummaryForm(DataModule &dm, bool deleted)
{
    Dataset &summary = *dm.qPolSum;
    // This is captured before setSql, so only a summary that was active is reopened. A closed one
    // just takes the new statement.
    const bool wasOpen = summary.isActive();
    summary.disableControls();
    try {
        summary.setSql(PolicySummarySql(deleted));
        if (wasOpen)
            summary.open();
    } catch (...) {
        summary.enableControls();
        throw;
    }
    summary.enableControls();
}

int AccountNavigation::CountByStatus(const QString &connectionName, const QString &status)
{
    // A separate Dataset on the named connection leaves qHousehold's position untouched. COUNT(*)
    // always returns one row, so N exists even when nothing matches.
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM HOUSEHOLD WHERE STATUS = :STATUS"));
    q.setParam(QStringLiteral("STATUS"), status);
    q.open();
    return int(q.field(QStringLiteral("N")).asInteger());
}

AccountNavigation::DetailCounts AccountNavigation::CountAccountDetails(DataModule &dm)
{
    DetailCounts counts;
    // Each count is the row count of the data module's dataset as it currently stands.
    counts.policies = rowsOf(dm.qPolSum);
    counts.members = rowsOf(dm.qMembers);
    counts.activityLogs = rowsOf(dm.qActLog);
    return counts;
}

// With deletedView false and counts {logs 3, policies 2, members 4}, the text is "REALLY DELETE
// THIS ACCOUNT?", a blank line, then tab-indented lines: "It will also delete:", "3 Activity
// Logs", "2 Policies", "4 Members", "And anything else…".
QString AccountNavigation::DeleteQuestion(bool deletedView, const DetailCounts &counts)
{
    return (deletedView ? QStringLiteral("PURGE THIS ACCOUNT (PERMENENTLY DELETE)?")
                        : QStringLiteral("REALLY DELETE THIS ACCOUNT?"))
        + QStringLiteral("\n\n\t") + QStringLiteral("It will also delete:\n\t\t") + QString::number(counts.activityLogs)
        + QStringLiteral(" Activity Logs\n\t\t") + QString::number(counts.policies) + QStringLiteral(" Policies\n\t\t")
        + QString::number(counts.members) + QStringLiteral(" Members\n\t")
        + QStringLiteral("And anything else associated with this account.");
}

QString AccountNavigation::DeletedAccountName(const QString &lastName, const QString &firstName,
                                              const QString &middleName)
{
    // The trim applies to the whole text. "Ng", "Ann" and an empty middle name give "Ng, Ann";
    // all-empty parts give ",".
    return (lastName + QStringLiteral(", ") + firstName + QLatin1Char(' ') + middleName).trimmed();
}

void AccountNavigation::HideCurrentAccount(DataModule &dm, const QString &userId)
{
    Dataset &accounts = *dm.qHousehold;
    // The key and name are read before HideRecord, because hiding moves the list to another
    // account and these fields would then describe it.
    const qint64 key = accounts.field(QStringLiteral("PK_ID")).asInteger();
    const QString name = DeletedAccountName(accounts.field(QStringLiteral("LASTNAME")).asString(),
                                            accounts.field(QStringLiteral("FIRSTNAME")).asString(),
                                            accounts.field(QStringLiteral("MIDDLENAME")).asString());
    // If HideRecord throws, LogUserHistory is not reached, so no audit row is written for a failed
    // hide.
    dm.HideRecord(&accounts);
    LogUserHistory(dm.IBCConnection1, userId, QStringLiteral("Account Deleted"),
                   name + QStringLiteral(" (may be undeleted.)"), key);
}

void AccountNavigation::PurgeCurrentAccount(DataModule &dm)
{
    // Deletes the current qHousehold row. Unlike HideCurrentAccount, this writes no audit row.
    dm.qHousehold->deleteRecord();
}

QString AccountNavigation::RecentAccountCaption(const QString &entityName, const QString &fullName)
{
    const QString entity = entityName.trimmed();
    // An entity name made only of blanks counts as none. " Acme " with "Ann Ng" gives "Acme (Ann
    // Ng)".
    if (entity.isEmpty())
        return fullName;
    return entity + QStringLiteral(" (") + fullName + QLatin1Char(')');
}

QString AccountNavigation::MapServiceSettingName(int service)
{
    // Service numbers start at 0 and setting names at 1: service 0 reads "Map Service 1 Address".
    return QStringLiteral("Map Service %1 Address").arg(service + 1);
}

QString AccountNavigation::MapServiceDefaultAddress(int service)
{
    // Each service's own page answers the path the map command asks for.
    switch (service) {
    // Any service other than 0, 1 or 2 gets an empty default.
    case 0:
        return QStringLiteral("https://www.google.com");
    case 1:
        return QStringLiteral("https://www.mapquest.com");
    case 2:
        return QStringLiteral("https://www.bing.com");
    default:
        return {};
    }
}

QString AccountNavigation::MapServiceBaseAddress(int service)
{
    // Out-of-range services return empty before any settings read.
    if (service < 0 || service >= MapServiceCount)
        return {};
    QVariant value;
    // The read's result flag is not checked. An invalid or blank value falls back to the default
    // below.
    GetRegistryData(rrMachine, QString::fromLatin1(kMapSection), MapServiceSettingName(service), value);
    const QString text = value.isValid() ? value.toString().trimmed() : QString();
    return text.isEmpty() ? MapServiceDefaultAddress(service) : text;
}

QString AccountNavigation::MapStreet(const QString &address1)
{
    QString street = address1.trimmed();
    // Example: "12 Oak St # 4" is cut to "12 Oak St ", trimmed to "12 Oak St" and returned as
    // "12+Oak+St". Each inner blank becomes its own '+'.
    const int hash = street.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        street.truncate(hash);
    return street.trimmed().replace(QLatin1Char(' '), QLatin1Char('+'));
}

QString AccountNavigation::MapAddress(int service, const QString &base, const QString &address1, const QString &city,
                                      const QString &state, const QString &zip)
{
    const QString root = withoutTrailingSlash(base);
    const QString street = MapStreet(address1);
    switch (service) {
    case 0:
    case 2: {
        // The street's '+' signs go back to blanks, so plusEncoded treats the street like the
        // other parts. "12 Oak St", "Reno", "NV", "89501" yield "/maps?q=12+Oak+St+Reno+NV+89501"
        // after the root for service 0.
        const QStringList parts = {street.split(QLatin1Char('+')).join(QLatin1Char(' ')), city.trimmed(),
                                   state.trimmed(), zip.trimmed()};
        QStringList encoded;
        for (const QString &part : parts)
            encoded << plusEncoded(part);
        // Service 0 and service 2 differ only in the path: "/maps?q=" against "/maps/?q=".
        return root + (service == 0 ? QStringLiteral("/maps?q=") : QStringLiteral("/maps/?q="))
            + encoded.join(QLatin1Char('+'));
    }
    case 1: {
        // Service 1 leaves out the zip and uses city and state untrimmed. Encoding with no
        // exclusions turns "12 Oak St, Reno, NV" into "12%20Oak%20St%2C%20Reno%2C%20NV".
        const QString query = QString(street).replace(QLatin1Char('+'), QLatin1Char(' ')) + QStringLiteral(", ")
            + city + QStringLiteral(", ") + state;
        return root + QStringLiteral("/search/result?query=") + QString::fromLatin1(QUrl::toPercentEncoding(query));
    }
    default:
        return {};
    }
}

AccountNavigation::GeolocatorChoice AccountNavigation::ReadGeolocator()
{
    GeolocatorChoice choice;
    QVariant value;
    // A failed read, meaning the section or value is absent, selects service 1.
    if (!GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Geolocator"), value)) {
        choice.service = 1;
        return choice;
    }
    bool ok = false;
    // An invalid value leaves ok false, so the choice becomes service 0 with undefined set. A
    // number passes through unchanged, apart from -1, even when it is out of range.
    const int service = value.isValid() ? value.toInt(&ok) : 0;
    if (!ok) {
        choice.undefined = true;
        return choice;
    }
    choice.service = service == -1 ? 0 : service;
    return choice;
}

QList<PhoneLookupEntry> AccountNavigation::ReadPhoneLookup(const QString &connectionName)
{
    QList<PhoneLookupEntry> entries;
    Dataset q(connectionName);
    q.setSql(PhoneLookupSql());
    q.open();
    // Columns are read by position, so they must stay in PhoneLookupSql's select order. Names are
    // kept as stored, while number and type are trimmed again.
    for (; !q.eof(); q.next()) {
        PhoneLookupEntry entry;
        entry.PK_ID = q.field(0).asInteger();
        entry.MEM_ID = q.field(1).asInteger();
        entry.PhoneNumber = q.field(2).asString().trimmed();
        entry.LastName = q.field(3).asString();
        entry.FirstName = q.field(4).asString();
        entry.PhoneType = q.field(5).asString().trimmed();
        entries << entry;
    }
    return entries;
}

const AccountNavigation::RefreshStep *AccountNavigation::fullRefreshSteps(int *count)
{
    *count = int(std::size(kRefreshSteps));
    return kRefreshSteps;
}

const char *const *AccountNavigation::policyCountLines(int *count)
{
    *count = int(std::size(kPolicyCountLines));
    return kPolicyCountLines;
}

} // namespace zqx
