#pragma once
#include <QList>
#include <QString>

// What the main window's account navigation does to the data: the three
// forms of the account list (live, deleted, one status) and the two of the
// policy summary, hiding or purging the current account, the browse list,
// the activity-log report's statement, the phone lookup, the recent-account
// captions and the map address. No widgets: the main window calls these and
// shows what they return.
namespace zqx {

class Dataset;
class DataModule;
struct PhoneLookupEntry;

// Which accounts qHousehold holds.
enum class AccountListForm {
    Live,      // status A, I or P
    Deleted,   // status D, E or F
    OneStatus, // status = the parameter :STATUS
};

class AccountNavigation
{
public:
    // ---- statements (every value a parameter)

    // qHousehold's statement in that form, ordered as the data module's own.
    static QString HouseholdSql(AccountListForm form);
    // qPolSum's statement: live rows, or the hidden ones of the deleted view.
    static QString PolicySummarySql(bool deleted);
    // The browse list: PK_ID, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1,
    // ADDRESS2, CSZ of the live (or the deleted) accounts.
    static QString BrowseSql(bool deleted);
    // qRptActLog's statement: the current account's (:PK_ID) activity log,
    // one row per entry, newest first.
    static QString ActivityLogReportSql();
    // The phone numbers of live accounts and their members.
    static QString PhoneLookupSql();

    // ---- the account list

    // Reopens qHousehold in that form (`status` is the letter of OneStatus),
    // with its controls disabled meanwhile and enabled again on every path.
    // Raises what reopening raises.
    static void SetAccountList(DataModule &dm, AccountListForm form, const QString &status = {});
    // Reopens qPolSum live or deleted, controls disabled meanwhile. A closed
    // qPolSum only gets its statement.
    static void SetPolicySummaryForm(DataModule &dm, bool deleted);
    // The number of HOUSEHOLD rows with that status. A failed read raises
    // (it is not "no accounts").
    static int CountByStatus(const QString &connectionName, const QString &status);

    // ---- deleting an account

    struct DetailCounts
    {
        int activityLogs = 0;
        int policies = 0;
        int members = 0;
    };
    // The current account's policy-summary rows, members and activity-log
    // entries. A closed detail is opened for the count and closed again.
    static DetailCounts CountAccountDetails(DataModule &dm);
    // The question asked before deleting, "\n" as line break, tabs as given.
    static QString DeleteQuestion(bool deletedView, const DetailCounts &counts);
    // "Last, First Middle", trimmed: the name the audit row records.
    static QString DeletedAccountName(const QString &lastName, const QString &firstName, const QString &middleName);
    // Hides the current account (and its policies and vehicles) and writes
    // the audit row naming it; the list moves to the next account. Raises
    // what hiding raises; nothing is hidden then and no row is written.
    static void HideCurrentAccount(DataModule &dm, const QString &userId);
    // Deletes the current account row for good; the database removes its
    // members, policies, activity log and the rest with it.
    static void PurgeCurrentAccount(DataModule &dm);

    // ---- recent accounts

    // The trimmed entity name + " (" + full name + ")" when there is an
    // entity name, else the full name.
    static QString RecentAccountCaption(const QString &entityName, const QString &fullName);

    // ---- map

    // The web map services' base addresses: computer-wide settings, section
    // "Map Services", values "Map Service 1 Address" ... "Map Service 3
    // Address" (service 0 ... 2), each with a public default.
    static constexpr int MapServiceCount = 3;
    static QString MapServiceBaseAddress(int service);
    static QString MapServiceSettingName(int service);
    static QString MapServiceDefaultAddress(int service);
    // The street of the map query: trimmed, cut before the first "#",
    // trimmed again, blanks as "+".
    static QString MapStreet(const QString &address1);
    // The page of the account's address on that service (0, 1 or 2) with
    // base address `base`; empty for any other service. Every part is
    // percent-encoded, so no address text can change the page asked for.
    static QString MapAddress(int service, const QString &base, const QString &address1, const QString &city,
                              const QString &state, const QString &zip);
    struct GeolocatorChoice
    {
        int service = 0;
        bool undefined = false; // the value could not be read: tell the user
    };
    // "Run-Time Options" / "Geolocator": 1 when the section does not exist,
    // -1 counts as 0, a missing or unreadable value gives 0 and `undefined`.
    static GeolocatorChoice ReadGeolocator();

    // ---- phone lookup

    // The rows of PhoneLookupSql() as lookup entries, numbers trimmed.
    // Raises DatasetError when the query fails.
    static QList<PhoneLookupEntry> ReadPhoneLookup(const QString &connectionName);

    // ---- full refresh

    struct RefreshStep
    {
        const char *dataset; // object name in the data module
        const char *label;   // what a failure names
    };
    // The datasets the full refresh reads again after the account list, in order.
    static const RefreshStep *fullRefreshSteps(int *count);
    // The policy lines whose counters the full refresh recounts.
    static const char *const *policyCountLines(int *count);
};

} // namespace zqx
