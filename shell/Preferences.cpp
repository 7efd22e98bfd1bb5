/*
 * Loads and saves the preferences window's values across four stores: the user's Run-Time Options,
 * the agency's Z_LISTS rows, the CONFIG agency profile and USERDEFINEDCAPTIONS. It also holds the
 * birthday-window, chime and password helpers the window calls. LoadPreferences starts from the
 * PreferenceValues defaults and overwrites a field only where a stored value is present and
 * readable, folding several text values into the few forms the window offers. SavePreferences
 * writes back the values of one mode's pages and copies many of them into the Shell, Settings,
 * Session, grUser and grAgent globals that other code reads. Table rows are written as an update,
 * followed by an insert when no row matched.
 */
#include "shell/Preferences.h"

#include "accounts/TaskHelpers.h"
#include "core/app/PasswordHash.h"
#include "core/app/Registry.h"
#include "core/app/Symcript.h"
#include "core/data/Dataset.h"
#include "shell/ReminderRules.h"
#include "shell/ShellGlobals.h"

#include <QDir>
#include <QLocale>

namespace zqx::shell {

namespace {

// Every read and write of a preference below uses this key together with rrUser.
const QString Options = QString::fromLatin1(RunTimeOptions);

// Returns whatever GetRegistryData put in v. The readers below treat an invalid variant as nothing
// stored.
QVariant option(const QString &name)
{
    QVariant v;
    GetRegistryData(rrUser, Options, name, v);
    return v;
}

// Leaves `out` at its default unless the stored text, trimmed, parses as an integer. " 12 " gives
// 12, while empty text or "abc" keeps the default.
void readInt(const QString &name, int &out)
{
    bool ok = false;
    const int n = option(name).toString().trimmed().toInt(&ok);
    if (ok)
        out = n;
}

// Overwrites `out` only when a value came back valid, so the field's default survives a missing
// entry; a stored empty string does replace it.
void readText(const QString &name, QString &out)
{
    const QVariant v = option(name);
    if (v.isValid())
        out = v.toString();
}

// The text and integer writers differ only in the rdString or rdInteger type passed along with the
// value.
void writeText(const QString &name, const QString &value)
{
    SetRegistryData(rrUser, Options, name, value, rdString);
}

void writeInt(const QString &name, int value)
{
    SetRegistryData(rrUser, Options, name, value, rdInteger);
}

// Reads one agency switch from Z_LISTS, matching the topic case-insensitively. It closes the
// dataset before and after, so callers can reuse one dataset for several topics whatever state it
// is in. When no row exists it returns an empty string, which callers take as their default.
QString zListValue(Dataset &q, const QString &topic)
{
    q.close();
    q.setSql(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE UPPER(TOPIC_NAME) = UPPER(:T)"));
    q.setParam(QStringLiteral("T"), topic);
    q.open();
    const QString value = q.isEmpty() ? QString() : q.field(QStringLiteral("ITEM_VALUE")).asString().trimmed();
    q.close();
    return value;
}

// Upserts a Z_LISTS switch. The update matches the topic case-insensitively, and only when it
// touches no row is a new row inserted, with the topic exactly as given.
void writeZList(const QString &connection, const QString &topic, const QString &value)
{
    Dataset update(connection);
    update.setSql(QStringLiteral("UPDATE Z_LISTS SET ITEM_VALUE = :V WHERE UPPER(TOPIC_NAME) = UPPER(:T)"));
    update.setParam(QStringLiteral("V"), value);
    update.setParam(QStringLiteral("T"), topic);
    if (update.execute() > 0)
        return;
    Dataset insert(connection);
    insert.setSql(QStringLiteral("INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES (:T, :V)"));
    insert.setParam(QStringLiteral("T"), topic);
    insert.setParam(QStringLiteral("V"), value);
    insert.execute();
}

// Pairs a CONFIG item name with the AgencyProfile field it holds, through a pointer to member, so
// SavePreferences can write all fourteen fields in one loop.
struct AgencyItem
{
    const char *name;
    QString AgencyProfile::*field;
};
constexpr AgencyItem AgencyItems[] = {
    {"H1", &AgencyProfile::Agency}, {"H2", &AgencyProfile::FirstName}, {"H3", &AgencyProfile::MiddleName},
    {"H4", &AgencyProfile::LastName}, {"H5", &AgencyProfile::License}, {"H6", &AgencyProfile::Street},
    {"H7", &AgencyProfile::Mailing}, {"H8", &AgencyProfile::City}, {"H9", &AgencyProfile::State},
    {"HA", &AgencyProfile::Zip}, {"HB", &AgencyProfile::Phone}, {"HC", &AgencyProfile::Fax},
    {"HD", &AgencyProfile::Code}, {"C9", &AgencyProfile::Email},
};

// Field name of the i-th user-defined caption, 1-based in the name: captionField(true, 0) is
// "bUser1" and captionField(false, 4) is "sUser5".
QString captionField(bool check, int i)
{
    return (check ? QStringLiteral("bUser%1") : QStringLiteral("sUser%1")).arg(i + 1);
}

} // namespace

PreferenceValues LoadPreferences(const QString &connectionName)
{
    PreferenceValues v;
    readText(QStringLiteral("ACORD Contact"), v.acordContact);
    readText(QStringLiteral("Activity Log Default"), v.activityLogDefault);
    readInt(QStringLiteral("Background Style"), v.backgroundStyle);
    readText(QStringLiteral("Background"), v.background);
    readInt(QStringLiteral("BackgroundColor"), v.backgroundColor);
    // The reminder is on when anything other than "NO" is stored, so a missing entry means off but
    // "yes" or "1" means on.
    const QVariant birthday = option(QStringLiteral("Birthday Reminder"));
    v.birthdayReminders = birthday.isValid() && birthday.toString() != QLatin1String("NO");
    readInt(QStringLiteral("Birthday Reminder Frequency"), v.birthdayFrequency);
    // Any nonzero stored frequency collapses to 1 (monthly); a stored 5 reads as monthly.
    v.birthdayFrequency = v.birthdayFrequency != 0 ? 1 : 0;
    readInt(QStringLiteral("Birthday Reminder LeadTime"), v.birthdayLeadTime);
    readInt(QStringLiteral("Birthday Reminder Day"), v.birthdayDay);
    readText(QStringLiteral("Browser"), v.browser);
    // Only "IE" is kept; any other stored text, or none, becomes "Chromium".
    if (v.browser != QLatin1String("IE"))
        v.browser = QStringLiteral("Chromium");
    QString sender;
    readText(QStringLiteral("Email Sender"), sender);
    // Only the exact text "ZQX" is kept; everything else reads as "Default".
    v.emailSender = sender == QLatin1String("ZQX") ? sender : QStringLiteral("Default");
    readInt(QStringLiteral("Geolocator"), v.geolocator);
    QString alarms;
    readText(QStringLiteral("Alarms"), alarms);
    // Empty text or "Mine" gives 0; any other text, such as "All", gives 1.
    v.alarms = !alarms.isEmpty() && alarms != QLatin1String("Mine") ? 1 : 0;
    readInt(QStringLiteral("TasksFor"), v.tasksFor);
    readInt(QStringLiteral("FutureTasks"), v.futureTasks);
    int hide = 0;
    readInt(QStringLiteral("HideARwarning"), hide);
    // Only a stored 1 hides the warning; 0, 2 or nothing shows it.
    v.hideMissingInfoWarning = hide == 1;
    QString wp;
    readText(QStringLiteral("Word Processor"), wp);
    // Empty text, or "zqxwp" in any case with surrounding blanks, gives "ZQXWP"; any other text
    // gives "WORD". The letter style below follows the same rule with "letterhead".
    v.wordProcessor = wp.isEmpty() || wp.trimmed().toUpper() == QLatin1String("ZQXWP") ? QStringLiteral("ZQXWP")
                                                                                      : QStringLiteral("WORD");
    QString style;
    readText(QStringLiteral("Letter Style"), style);
    v.letterStyle = style.isEmpty() || style.trimmed().toLower() == QLatin1String("letterhead")
        ? QStringLiteral("letterhead")
        : QStringLiteral("Noletterhead");
    // Starts from the chime file the shell already holds, which a stored chime then replaces.
    v.infoBarChime = Shell.InfoBarChimeFile;
    readText(QStringLiteral("InfoBar Chime"), v.infoBarChime);

    // A missing entry counts as 1, so the built-in calendar is on unless 0 or another number is
    // stored.
    int calendar = 1;
    readInt(QStringLiteral("ZQX Calendar"), calendar);
    v.builtInCalendar = calendar == 1;
    // The calendar settings are taken from the Settings globals, not read from the registry here.
    v.calendarRetention = Settings.CalendarRetentionDays;
    v.calendarAutoDelete = Settings.CalendarAutoDelete == QLatin1String("YES");
    v.calendarDeleteAllUsers = Settings.CalendarDeleteUser.trimmed() == QLatin1String("All Users");

    // One query loads every caption row. locate then finds each of the ten field names
    // case-insensitively, and a missing row leaves its caption empty.
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIELDNAME, CAPTION FROM USERDEFINEDCAPTIONS"));
    q.open();
    for (int i = 0; i < 5; ++i) {
        if (q.locate(QStringLiteral("FIELDNAME"), captionField(true, i), Dataset::CaseInsensitive))
            v.checkCaptions[i] = q.field(QStringLiteral("CAPTION")).asString();
        if (q.locate(QStringLiteral("FIELDNAME"), captionField(false, i), Dataset::CaseInsensitive))
            v.textCaptions[i] = q.field(QStringLiteral("CAPTION")).asString();
    }
    // Closed here so that LoadAgencyProfile and zListValue can reuse the same dataset for their
    // own statements.
    q.close();
    v.agency = LoadAgencyProfile(q);
    const QString auto_ = zListValue(q, QStringLiteral("AutoVehPremCalc"));
    // An empty or missing switch counts as on, so only a stored value other than "YES" turns
    // either premium switch off.
    v.autoVehiclePremiumCalc = auto_.isEmpty() || auto_ == QLatin1String("YES");
    const QString status = zListValue(q, QStringLiteral("StatChgsPremium"));
    v.statusChangesPremium = status.isEmpty() || status == QLatin1String("YES");
    bool ok = false;
    // A missing or non-numeric AR_Reconcilliation value falls back to
    // Settings.ARReconciliationMode.
    const int ar = zListValue(q, QStringLiteral("AR_Reconcilliation")).toInt(&ok);
    v.arReconciliation = ok ? ar : Settings.ARReconciliationMode;
    return v;
}

// Global mode writes the three agency switches first, and both modes then write HideARwarning.
// Personal mode then writes its own values and returns, while Global mode goes on to the calendar,
// the captions and the agency profile.
void SavePreferences(const QString &connection, const PreferenceValues &v, PreferencesMode mode, const QDate &today)
{
    if (mode == PreferencesMode::Global) {
        writeZList(connection, QStringLiteral("AR_Reconcilliation"), QString::number(v.arReconciliation));
        writeZList(connection, QStringLiteral("StatChgsPremium"),
                   v.statusChangesPremium ? QStringLiteral("YES") : QStringLiteral("NO"));
        writeZList(connection, QStringLiteral("AutoVehPremCalc"),
                   v.autoVehiclePremiumCalc ? QStringLiteral("YES") : QStringLiteral("NO"));
        Settings.ARReconciliationMode = v.arReconciliation;
        Shell.StatusChangesPremium = v.statusChangesPremium;
        Shell.AutoVehiclePremiumCalc = v.autoVehiclePremiumCalc;
    }
    // Written whatever the mode: 1 when the warning is hidden, otherwise 0.
    writeInt(QStringLiteral("HideARwarning"), v.hideMissingInfoWarning ? 1 : 0);
    if (mode == PreferencesMode::Personal) {
        writeText(QStringLiteral("Email Sender"), v.emailSender);
        Settings.EmailSenderSetting = v.emailSender;
        // An empty contact leaves whatever was stored before.
        if (!v.acordContact.isEmpty())
            writeText(QStringLiteral("ACORD Contact"), v.acordContact);
        writeInt(QStringLiteral("Background Style"), v.backgroundStyle);
        // Style 0 stores the wallpaper file and updates the shell's wallpaper. A colour style
        // stores only the colour number, written as text, which readInt parses back on load.
        if (v.backgroundStyle == 0) {
            writeText(QStringLiteral("Background"), v.background.trimmed());
            Shell.WallpaperFile = v.background.trimmed();
        } else {
            writeText(QStringLiteral("BackgroundColor"), QString::number(v.backgroundColor));
        }
        writeText(QStringLiteral("Letter Style"), v.letterStyle);
        writeText(QStringLiteral("Word Processor"), v.wordProcessor);
        writeText(QStringLiteral("Activity Log Default"), v.activityLogDefault);
        writeText(QStringLiteral("Browser"), v.browser);
        Settings.BrowserSetting = v.browser;
        writeText(QStringLiteral("InfoBar Chime"), v.infoBarChime);
        Shell.InfoBarChimeFile = v.infoBarChime;
        writeInt(QStringLiteral("FutureTasks"), v.futureTasks);
        // The pending-task horizon is recomputed at once from the new FutureTasks count and
        // `today`.
        Session.TaskHorizonDate = GetPendingThresholdDate(v.futureTasks, today);
        writeInt(QStringLiteral("TasksFor"), v.tasksFor);
        // Stored as text: 1 becomes "All" and anything else "Mine", the two forms LoadPreferences
        // maps back.
        writeText(QStringLiteral("Alarms"), v.alarms == 1 ? QStringLiteral("All") : QStringLiteral("Mine"));
        GetAlarmSettings();
        writeInt(QStringLiteral("Geolocator"), v.geolocator);
        Settings.BirthdayRemindersOn = v.birthdayReminders;
        writeText(QStringLiteral("Birthday Reminder"), v.birthdayReminders ? QStringLiteral("YES") : QStringLiteral("NO"));
        writeInt(QStringLiteral("Birthday Reminder Frequency"), v.birthdayFrequency);
        writeInt(QStringLiteral("Birthday Reminder LeadTime"), v.birthdayLeadTime);
        writeInt(QStringLiteral("Birthday Reminder Day"), v.birthdayDay);
        // The reminder start and batch start are derived from the saved frequency, day and lead
        // time, and stored alongside them.
        const BirthdayFeedback window = UpdateBirthdayFeedback(v.birthdayFrequency, v.birthdayDay, v.birthdayLeadTime, today);
        // Stored as ISO dates: the desktop's date format may change later.
        writeText(QStringLiteral("Birthday Reminder Start"), window.reminderStart.toString(Qt::ISODate));
        writeText(QStringLiteral("Birthday Reminder Batch Begins"), window.batchBegins.toString(Qt::ISODate));
        return;
    }
    // global pages
    writeInt(QStringLiteral("ZQX Calendar"), v.builtInCalendar ? 1 : 0);
    // With the built-in calendar off, the retention and delete settings keep their stored and
    // global values.
    if (v.builtInCalendar) {
        writeInt(QStringLiteral("Calendar Event Retention"), v.calendarRetention);
        writeText(QStringLiteral("Calendar Automatic Delete"), v.calendarAutoDelete ? QStringLiteral("YES") : QStringLiteral("NO"));
        // Unless "All Users" is chosen, the delete user is the current user's producer code.
        const QString deleteUser = v.calendarDeleteAllUsers ? QStringLiteral("All Users") : grUser.ProducerCode;
        writeText(QStringLiteral("Calendar Delete User"), deleteUser);
        Settings.CalendarRetentionDays = v.calendarRetention;
        Settings.CalendarAutoDelete = v.calendarAutoDelete ? QStringLiteral("YES") : QStringLiteral("NO");
        Settings.CalendarDeleteUser = deleteUser;
    }
    // Ten upserts, one check caption and one text caption for each of the five slots. Each caption
    // is cut to 24 characters, so a 30-character caption keeps its first 24.
    for (int i = 0; i < 5; ++i) {
        for (bool check : {true, false}) {
            Dataset update(connection);
            update.setSql(QStringLiteral("UPDATE USERDEFINEDCAPTIONS SET CAPTION = :C WHERE UPPER(FIELDNAME) = UPPER(:F)"));
            update.setParam(QStringLiteral("C"), (check ? v.checkCaptions : v.textCaptions)[i].left(24));
            update.setParam(QStringLiteral("F"), captionField(check, i));
            if (update.execute() == 0) {
                Dataset insert(connection);
                insert.setSql(QStringLiteral("INSERT INTO USERDEFINEDCAPTIONS (FIELDNAME, CAPTION) VALUES (:F, :C)"));
                insert.setParam(QStringLiteral("F"), captionField(check, i));
                insert.setParam(QStringLiteral("C"), (check ? v.checkCaptions : v.textCaptions)[i].left(24));
                insert.execute();
            }
        }
    }
    // Each profile field is scrambled before it is written. The update compares UPPER(ITEM_NAME)
    // with the names as listed, which are already upper case.
    for (const AgencyItem &item : AgencyItems) {
        const QString scrambled = ScrambleText(v.agency.*item.field);
        Dataset update(connection);
        update.setSql(QStringLiteral("UPDATE CONFIG SET ITEM_VALUE = :V WHERE UPPER(ITEM_NAME) = :N"));
        update.setParam(QStringLiteral("V"), scrambled);
        update.setParam(QStringLiteral("N"), QString::fromLatin1(item.name));
        if (update.execute() == 0) {
            Dataset insert(connection);
            insert.setSql(QStringLiteral("INSERT INTO CONFIG (ITEM_NAME, ITEM_VALUE) VALUES (:N, :V)"));
            insert.setParam(QStringLiteral("N"), QString::fromLatin1(item.name));
            insert.setParam(QStringLiteral("V"), scrambled);
            insert.execute();
        }
    }
    // grAgent is refreshed through LoadAgencyProfile only after all fourteen fields have been
    // written.
    Dataset q(connection);
    grAgent = LoadAgencyProfile(q);
}

// Passes the 0-based weekday (0 Sunday) to GetNextBirthdayBatchStartDate as a 1-based value. The
// reminder starts `lead` days before the batch. A weekly batch spans seven days, so one starting
// on a Sunday ends on the Saturday. A monthly batch ends the day before the same day of the next
// month, for example the 10th to the 9th. Dates in the text use the system locale's short format.
BirthdayFeedback UpdateBirthdayFeedback(int frequency, int weekdayIndex, int lead, const QDate &today)
{
    BirthdayFeedback f;
    f.batchBegins = GetNextBirthdayBatchStartDate(frequency, weekdayIndex + 1, lead, today);
    f.reminderStart = f.batchBegins.addDays(-lead);
    f.batchEnds = frequency == 0 ? f.batchBegins.addDays(6) : f.batchBegins.addMonths(1).addDays(-1);
    const QLocale locale;
    f.text = QStringLiteral("Next birthday reminder: ") + locale.toString(f.reminderStart, QLocale::ShortFormat)
        + QStringLiteral("\nFor birthdays between ") + locale.toString(f.batchBegins, QLocale::ShortFormat)
        + QStringLiteral(" and ") + locale.toString(f.batchEnds, QLocale::ShortFormat) + QLatin1Char('.');
    return f;
}

// Ten entries: indexes 0 to 8 name the chime files, and index 9 is "No sound.".
QStringList ChimeChoices()
{
    QStringList choices;
    for (int i = 1; i <= 9; ++i)
        choices << QStringLiteral("ZQX Notice %1").arg(i);
    choices << QStringLiteral("No sound.");
    return choices;
}

// Indexes 0 to 8 map to ZQX-Notice01.wav through ZQX-Notice09.wav in programDir, so choice 2 gives
// ZQX-Notice03.wav. Index 9, the "No sound." entry, and any other index give an empty path.
QString ChimeFile(int choice, const QString &programDir)
{
    if (choice < 0 || choice > 8)
        return {};
    return QDir(programDir).filePath(QStringLiteral("ZQX-Notice0%1.wav").arg(choice + 1));
}

// Typing nothing returns NothingTyped with no message. Typing a new password means a change, which
// needs a verified current password and two matching new fields. Typing only the current password
// means removal: confirmRemoval is asked first, then verification and a global administrator are
// required. Declining the removal also returns NothingTyped.
PasswordChange ChangePassword(const QString &connection, const QString &userCode, const QString &current,
                              const QString &new1, const QString &new2, const std::function<bool()> &confirmRemoval)
{
    PasswordChange c;
    if (current.isEmpty() && new1.isEmpty() && new2.isEmpty())
        return c;
    const bool hasPassword = !grUser.PW.isEmpty();
    if (hasPassword && current.isEmpty()) {
        c.result = PasswordChange::CurrentRequired;
        c.message = QStringLiteral("Current password is required.");
        return c;
    }
    // With no stored password, `verified` holds only when the current field is also empty, so a
    // user without a password can set one without typing a current password.
    const bool verified = hasPassword ? VerifyPassword(current, grUser.PW) : current.isEmpty();
    // Writes the value to PW, with an empty value written as NULL. It then mirrors the value into
    // grUser.PW and into every session list line that starts with "userCode=" in any case.
    auto store = [&](const QString &value) {
        Dataset update(connection);
        update.setSql(QStringLiteral("UPDATE PRODUCERS SET PW = :PW WHERE PK_PRODUCERS = :U"));
        update.setParam(QStringLiteral("PW"), value.isEmpty() ? QVariant() : QVariant(value));
        update.setParam(QStringLiteral("U"), userCode);
        update.execute();
        grUser.PW = value;
        const QString prefix = userCode + QLatin1Char('=');
        for (QString &line : Session.UserPasswordList)
            if (line.startsWith(prefix, Qt::CaseInsensitive))
                line = prefix + value;
    };
    if (!new1.isEmpty() || !new2.isEmpty()) {
        if (!verified) {
            c.result = PasswordChange::WrongCurrent;
            c.message = QStringLiteral("Either you are trying to change someone else's password,\r"
                                       "or you have entered the wrong Current Password.");
            return c;
        }
        if (new1 != new2) {
            c.result = PasswordChange::Mismatch;
            c.message = QStringLiteral("Confirmation password did not match the New Password. Please re-enter both.");
            c.title = QStringLiteral("No change");
            return c;
        }
        // Stored exactly as typed: blanks are part of a password.
        store(HashPassword(new1));
        c.result = PasswordChange::Changed;
        return c;
    }
    // An empty confirmRemoval skips the question and goes straight to the checks.
    if (confirmRemoval && !confirmRemoval())
        return c;
    if (!verified) {
        c.result = PasswordChange::WrongCurrent;
        c.message = QStringLiteral("The password used to login to this session is not the one you are trying to "
                                   "change. You are only able to change your own password.");
        c.title = QStringLiteral("User error.");
        return c;
    }
    // Leaving a login open without a password is the agency's decision.
    if (!grUser.bGlobalAdmin) {
        c.result = PasswordChange::RemoveNotAllowed;
        c.message = QStringLiteral("Only an administrator of the agency may remove a password.");
        c.title = QStringLiteral("No change");
        return c;
    }
    store(QString());
    c.result = PasswordChange::Removed;
    return c;
}

} // namespace zqx::shell
