#pragma once
#include "core/app/SessionState.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// The settings the preferences window edits, read from and written to their
// four stores: the user's "Run-Time Options", the agency's Z_LISTS switches,
// the agency profile in CONFIG (scrambled) and the account field captions in
// UserDefinedCaptions. Nothing is written until the window's OK: the window
// fills a PreferenceValues, and SavePreferences writes it.
namespace zqx::shell {

struct PreferenceValues
{
    // personal
    QString acordContact;
    QString activityLogDefault = QStringLiteral("Phone Call");
    int backgroundStyle = 0;          // 0 wallpaper, 1 solid colour
    QString background;               // wallpaper file
    int backgroundColor = 15780518;   // classic colour value (blue high)
    bool birthdayReminders = false;
    int birthdayFrequency = 0;        // 0 weekly, 1 monthly
    int birthdayLeadTime = 7;
    int birthdayDay = 0;              // 0 Sunday .. 6 Saturday
    QString browser = QStringLiteral("Chromium"); // or "IE"
    QString emailSender = QStringLiteral("Default"); // or "ZQX"
    int geolocator = 0;
    int alarms = 0;                   // 0 "Mine", 1 "All"
    int tasksFor = 0;
    int futureTasks = 3;
    bool hideMissingInfoWarning = false;
    QString wordProcessor = QStringLiteral("ZQXWP"); // or "WORD"
    QString letterStyle = QStringLiteral("letterhead"); // or "Noletterhead"
    QString infoBarChime;             // full path, empty for no sound
    // global
    bool builtInCalendar = true;
    int calendarRetention = 14;
    bool calendarAutoDelete = false;
    bool calendarDeleteAllUsers = false;
    std::array<QString, 5> checkCaptions;
    std::array<QString, 5> textCaptions;
    AgencyProfile agency;
    bool autoVehiclePremiumCalc = true;
    bool statusChangesPremium = true;
    int arReconciliation = 2;
};

// Which of the two sets of pages the window shows, and so which values OK
// writes.
enum class PreferencesMode { Global = 0, Personal = 1 };

// The stored values (missing ones keep the defaults above).
PreferenceValues LoadPreferences(const QString &connectionName);
// Writes the values of the mode's pages and updates the globals they feed.
// `today` dates the birthday window. Raises what the stores raise.
void SavePreferences(const QString &connectionName, const PreferenceValues &values, PreferencesMode mode,
                     const QDate &today = QDate::currentDate());

// The birthday window's feedback lines for the choices.
struct BirthdayFeedback
{
    QDate reminderStart; // x - lead
    QDate batchBegins;   // x
    QDate batchEnds;
    QString text;
};
BirthdayFeedback UpdateBirthdayFeedback(int frequency, int weekdayIndex, int lead, const QDate &today);

// The chimes offered: "ZQX Notice 1" .. "ZQX Notice 9" and "No sound.".
QStringList ChimeChoices();
// The file of a choice (program folder + "ZQX-Notice0n.wav"), empty for the last.
QString ChimeFile(int choice, const QString &programDir);

// The password change of the "Logon Password" page.
struct PasswordChange
{
    enum Result {
        NothingTyped,
        CurrentRequired,   // "Current password is required."
        WrongCurrent,      // "Either you are trying to change someone else's password, ..."
        Mismatch,          // "Confirmation password did not match ..."
        Changed,
        RemoveNotAllowed,  // only an administrator may leave a user without password
        Removed,
    } result = NothingTyped;
    QString message;
    QString title;
};
// Checks and, when allowed, stores the new password (hashed, exactly as
// typed) in PW of the user's PRODUCERS row and the session's password list.
// `confirmRemoval` is asked when only the current password was typed.
PasswordChange ChangePassword(const QString &connectionName, const QString &userCode, const QString &current,
                              const QString &new1, const QString &new2,
                              const std::function<bool()> &confirmRemoval = {});

} // namespace zqx::shell
