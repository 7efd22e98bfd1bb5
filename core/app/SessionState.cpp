/*
 * Holds the program-wide user, agency, session and settings records and fills them at start: the
 * agency profile from the CONFIG table, the per-user switches and values from the "Run-Time
 * Options" registry section, and the AR reconciliation mode from Z_LISTS. The registry readers
 * share one lookup that gives an invalid QVariant for a missing value, and each caller turns that
 * into its own default, so a missing or unparsable entry never raises. The dataset-based loaders
 * take the caller's dataset, replace its statement and close it before returning. Failed writes
 * and failed single items are logged, and start-up continues.
 */
#include "core/app/SessionState.h"

#include "core/app/AppPaths.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/Symcript.h"
#include "core/app/TraceLog.h"

#include <QDir>
#include <QLocale>
#include <QSysInfo>

#include <exception>

namespace zqx {

// Member pointers listed in field order, so position i here is the i-th right of the struct, and a
// caller reads it as grUser.*Rights[i].
bool UserRecord::*const UserRecord::Rights[UserRecord::RightCount] = {
    &UserRecord::bNew,           &UserRecord::bDelete,         &UserRecord::bRate,          &UserRecord::bBridge,
    &UserRecord::bLetters,       &UserRecord::bEditDefaults,   &UserRecord::bGraphs,        &UserRecord::bReportsService,
    &UserRecord::bReportsSales,  &UserRecord::bQueries,        &UserRecord::bCampaigns,     &UserRecord::bDataMaint,
    &UserRecord::bGlobalChanges, &UserRecord::bDownload,       &UserRecord::bReceipts,      &UserRecord::bDocman,
    &UserRecord::bForms,         &UserRecord::bLocalAdmin,     &UserRecord::bGlobalAdmin,   &UserRecord::bCommissionAdmin,
    &UserRecord::bReportsAdmin,  &UserRecord::bReportsManagement, &UserRecord::bRenewalRept, &UserRecord::bSMStext,
};

UserRecord grUser;
AgencyProfile grAgent;
SessionState Session;
SettingsState Settings;

void ResetSessionState()
{
    // Each record is replaced by a default-constructed one, so Settings gets the struct's initial
    // values and nothing is read from the registry here.
    grUser = UserRecord();
    grAgent = AgencyProfile();
    Session = SessionState();
    Settings = SettingsState();
}

QString AgentFullName(const QString &first, const QString &middle, const QString &last)
{
    // Blankness is tested on the trimmed text, but the untrimmed parts are joined: ("Ann", "  ",
    // "Lee") takes the first-only branch and gives "Ann Lee".
    const bool hasFirst = !first.trimmed().isEmpty();
    const bool hasMiddle = !middle.trimmed().isEmpty();
    if (hasFirst && hasMiddle)
        return first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
    if (hasFirst)
        return first + QLatin1Char(' ') + last;
    if (hasMiddle)
        return middle + QLatin1Char(' ') + last;
    return last;
}

QString AgentCSZ(const QString &city, const QString &state, const QString &zip)
{
    // No part is tested for blank: ("Austin", "TX", "78701") gives "Austin, TX  78701", and an
    // empty city still gives a leading ", ".
    return city + QStringLiteral(", ") + state + QStringLiteral("  ") + zip;
}

void AgencyProfile::compose()
{
    // This only derives the two composed fields, so it must run again after any name or address
    // field changes, as LoadAgencyProfile does once every item is read.
    FullName = AgentFullName(FirstName, MiddleName, LastName);
    CSZ = AgentCSZ(City, State, Zip);
}

AgencyProfile LoadAgencyProfile(Dataset &query)
{
    struct Item
    {
        const char *name;
        QString AgencyProfile::*field;
    };
    // Pairs each CONFIG ITEM_NAME with the member it fills, so one loop serves every item, and a
    // new item needs only a row here.
    static const Item items[] = {
        {"H1", &AgencyProfile::Agency}, {"H2", &AgencyProfile::FirstName}, {"H3", &AgencyProfile::MiddleName}, {"H4", &AgencyProfile::LastName},
        {"H5", &AgencyProfile::License}, {"H6", &AgencyProfile::Street},  {"H7", &AgencyProfile::Mailing},    {"H8", &AgencyProfile::City},
        {"H9", &AgencyProfile::State},  {"HA", &AgencyProfile::Zip},      {"HB", &AgencyProfile::Phone},      {"HC", &AgencyProfile::Fax},
        {"HD", &AgencyProfile::Code},   {"C9", &AgencyProfile::Email},
    };
    AgencyProfile agent;
    query.close();
    // The whole CONFIG table is opened once, and each item is then found with locate on the open
    // result rather than by a query of its own.
    query.setSql(QStringLiteral("SELECT ITEM_NAME, ITEM_VALUE FROM CONFIG"));
    query.open();
    // Any failure inside the loop, including ones that are not std::exception, closes the dataset
    // before rethrowing. A failure in open() itself lies outside this guard.
    try {
        for (const Item &item : items) {
            // An item absent from CONFIG is skipped, and its field keeps the empty default.
            if (!query.locate(QStringLiteral("ITEM_NAME"), QString::fromLatin1(item.name), Dataset::CaseInsensitive))
                continue;
            try {
                agent.*item.field = UnscrambleText(query.field(QStringLiteral("ITEM_VALUE")).asString());
            } catch (const std::exception &e) {
                // A damaged value must not stop the start; the field stays empty.
                WriteLog(QStringLiteral("Agency profile item %1 could not be read: %2")
                             .arg(QLatin1String(item.name), QString::fromUtf8(e.what())));
            }
        }
    } catch (...) {
        query.close();
        throw;
    }
    query.close();
    // Composed only after every item is read, because FullName and CSZ depend on six of them.
    agent.compose();
    return agent;
}

namespace {

QVariant readOption(const QString &name)
{
    QVariant value;
    // A missing value gives an invalid QVariant, which each reader below treats as "not stored"
    // and maps to its own fallback.
    if (!RegistryValueExists(QLatin1String(RunTimeOptions), name))
        return {};
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), name, value);
    return value;
}

// A switch that is on unless exactly `offText` is stored; missing counts as on.
bool switchOn(const QString &name, const QString &offText)
{
    const QVariant v = readOption(name);
    // The comparison is exact and case-sensitive: with offText "NO", a stored "no" or "No " leaves
    // the switch on.
    return !v.isValid() || v.toString() != offText;
}

bool readInteger(const QString &name, int &out)
{
    const QVariant v = readOption(name);
    if (!v.isValid())
        return false;
    bool ok = false;
    // Surrounding blanks are ignored, but any other text fails: " 7 " gives 7, while "7a" or ""
    // leave `out` unchanged and return false.
    const int n = v.toString().trimmed().toInt(&ok);
    if (ok)
        out = n;
    return ok;
}

QString readText(const QString &name, const QString &missing)
{
    const QVariant v = readOption(name);
    // A value that is stored but empty comes back empty; only a missing value gets `missing`.
    return v.isValid() ? v.toString() : missing;
}

} // namespace

int DefaultXDateReminderMonth(const QDate &today)
{
    // For example, month 11 gives 11 and month 12 gives 0.
    return today.month() % 12;
}

void ReadStartupSwitches(SettingsState &settings)
{
    settings.HidePendingReminderOn = switchOn(QStringLiteral("HidePendingReminder"), QStringLiteral("NO"));
    settings.PlayCommentBeepOn = switchOn(QStringLiteral("Play Comment Beep"), QStringLiteral("NO"));
    // This switch is turned off by "N", not by "NO" as the others are.
    settings.InfoBarWithPopup = switchOn(QStringLiteral("InfoBar With Popup"), QStringLiteral("N"));
}

void ReadUserSettings(SettingsState &settings, const QDate &today)
{
    settings.CallLogHotKeyOn = switchOn(QStringLiteral("Enable Call Log Hot-Key"), QStringLiteral("NO"));
    // The fallback is assigned first because readInteger writes only on success, so a missing or
    // non-numeric value keeps it; the same holds for the 14 days below.
    settings.XDateReminderMonth = DefaultXDateReminderMonth(today);
    readInteger(QStringLiteral("XDate Reminder Month"), settings.XDateReminderMonth);
    settings.XDateRemindersOn = switchOn(QStringLiteral("XDate Reminder Enabled"), QStringLiteral("NO"));
    settings.CalendarRetentionDays = 14;
    readInteger(QStringLiteral("Calendar Event Retention"), settings.CalendarRetentionDays);
    settings.CalendarAutoDelete = readText(QStringLiteral("Calendar Automatic Delete"), QStringLiteral("NO"));
    settings.CalendarDeleteUser = readText(QStringLiteral("Calendar Delete User"), QString());

    const QString letterStyle = QStringLiteral("Letter Style");
    // Only a missing Letter Style is written; an existing one, even an empty one, is left alone. A
    // failed write is logged and does not stop the remaining settings.
    if (!RegistryValueExists(QLatin1String(RunTimeOptions), letterStyle)) {
        try {
            SetRegistryData(rrUser, QLatin1String(RunTimeOptions), letterStyle, QStringLiteral("letterhead"), rdString);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Letter Style default not written: %1").arg(QString::fromUtf8(e.what())));
        }
    }

    settings.EmailSenderSetting = readText(QStringLiteral("Email Sender"), QString());
    // A stored value of only blanks counts as unset, so the sender is never empty.
    if (settings.EmailSenderSetting.trimmed().isEmpty())
        settings.EmailSenderSetting = QStringLiteral("Default");

    // A stored hour outside the day would make an invalid time, which would
    // never trigger the nightly close; such a value counts as missing.
    int hour = 23;
    if (!readInteger(QStringLiteral("Shutdown Hour"), hour) || hour < 0 || hour > 23)
        hour = 23;
    // A stored "6" gives 06:30:00.001, and "25", "x" or nothing gives 23:30:00.001.
    // ShutdownReminderDue compares the time of day against this with >.
    settings.ShutdownTime = QTime(hour, 30, 0, 1);

    settings.QualityAssuranceOn = switchOn(QStringLiteral("Quality Assurance"), QStringLiteral("NO"));
    settings.QAWarningsOn = switchOn(QStringLiteral("QA Warnings"), QStringLiteral("NO"));
    settings.BirthdayRemindersOn = switchOn(QStringLiteral("Birthday Reminder"), QStringLiteral("NO"));
    settings.BrowserSetting = readText(QStringLiteral("Browser"), QString());
    if (settings.BrowserSetting.trimmed().isEmpty())
        settings.BrowserSetting = QStringLiteral("Chromium");
}

void ApplyQAWarningsOffRule(SettingsState &settings)
{
    int suspendedUntil = 0;
    // Any integer, including 0, counts as a suspension and leaves QAWarningsOn as ReadUserSettings
    // set it.
    if (readInteger(QStringLiteral("QA Warnings Off"), suspendedUntil))
        return;
    // The warnings are turned on in memory before the write, so a failed registry write, which is
    // only logged, still leaves them on for this run.
    settings.QAWarningsOn = true;
    try {
        SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("QA Warnings"), QStringLiteral("YES"),
                        rdString);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("QA Warnings not written: %1").arg(QString::fromUtf8(e.what())));
    }
}

int ReadARReconciliationMode(Dataset &query)
{
    int mode = 2;
    try {
        query.close();
        // TOPIC_NAME is upper-cased and compared with an upper-case parameter, so any case of the
        // topic matches; the field is read from the current row after open.
        query.setSql(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE UPPER(TOPIC_NAME) = :TOPIC"));
        query.setParam(QStringLiteral("TOPIC"), QStringLiteral("AR_RECONCILLIATION"));
        query.open();
        if (!query.isEmpty()) {
            bool ok = false;
            const int n = query.field(QStringLiteral("ITEM_VALUE")).asString().trimmed().toInt(&ok);
            // A value that is not an integer, such as "two", keeps the default 2; "3" gives 3.
            if (ok)
                mode = n;
        }
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("AR reconciliation mode not read: %1").arg(QString::fromUtf8(e.what())));
    }
    // Closed after the catch, so the dataset ends up closed whether the read succeeded or its
    // failure was logged.
    query.close();
    return mode;
}

bool EnsureValFolder()
{
    // The path is the text of userDataDir() followed directly by "VAL"; mkpath also creates any
    // missing parent folders.
    const QString folder = paths::userDataDir() + QStringLiteral("VAL");
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return true;
    ZQXShowMessageT(QStringLiteral("A needed folder named \"Val\" is missing, and could not be recreated. Try "
                                   "reinstalling ZQX 3."),
                    QStringLiteral("Reinstall may be necessary."), QStringLiteral("E"));
    return false;
}

QString GetComputerName()
{
    const QString name = QSysInfo::machineHostName();
    // An empty host name becomes "UNKNOWN" in upper case, unlike the "Unknown" of
    // GetWindowsUserName.
    return name.isEmpty() ? QStringLiteral("UNKNOWN") : name;
}

QString GetWindowsUserName()
{
    try {
        QString name;
        // A std::exception from WUserName is swallowed and, like an empty name, gives "Unknown";
        // other exception types are not caught here.
        WUserName(name);
        if (!name.isEmpty())
            return name;
    } catch (const std::exception &) {
    }
    return QStringLiteral("Unknown");
}


} // namespace zqx
