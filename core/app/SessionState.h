#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// The shared records and globals of one run of the main program: the current
// user, the agency profile, the session globals and the per-user settings
// read at start. They live in a few plain structs so that a test can reset
// them all with ResetSessionState() and no test depends on another.
namespace zqx {

class Dataset;

// The current user, filled at login.
struct UserRecord
{
    QString ProducerCode; // the user id (PK_PRODUCERS), three characters
    QString ProducerName; // apostrophes stored as U+2019
    QString PW;           // the stored password value (a salted hash)
    QString ProducerCell;
    // The rights, in this order. The first 22 decide whether the user is
    // read-only.
    bool bNew = false;
    bool bDelete = false;
    bool bRate = false;
    bool bBridge = false;
    bool bLetters = false;
    bool bEditDefaults = false;
    bool bGraphs = false;
    bool bReportsService = false;
    bool bReportsSales = false;
    bool bQueries = false;
    bool bCampaigns = false;
    bool bDataMaint = false;
    bool bGlobalChanges = false;
    bool bDownload = false;
    bool bReceipts = false;
    bool bDocman = false;
    bool bForms = false;
    bool bLocalAdmin = false;
    bool bGlobalAdmin = false;
    bool bCommissionAdmin = false;
    bool bReportsAdmin = false;
    bool bReportsManagement = false;
    bool bRenewalRept = false;
    bool bSMStext = false;
    QString SMSVendor;
    QDateTime LastUsed;

    static constexpr int RightCount = 24;
    // The rights by position 0..23 in the order above, so a caller can walk
    // them (a user holding none of the first 22 is read-only).
    static bool UserRecord::*const Rights[RightCount];
};

// The agency profile, from the CONFIG items H1..HD and C9.
struct AgencyProfile
{
    QString Agency;     // H1
    QString FullName;   // composed
    QString FirstName;  // H2
    QString MiddleName; // H3
    QString LastName;   // H4
    QString License;    // H5
    QString Street;     // H6
    QString Mailing;    // H7
    QString City;       // H8
    QString State;      // H9
    QString Zip;        // HA
    QString CSZ;        // composed
    QString Phone;      // HB
    QString Fax;        // HC
    QString Code;       // HD
    QString Email;      // C9

    // Sets FullName and CSZ from the other fields.
    void compose();
};

// First + " " + Middle + " " + Last when first and middle are non-blank;
// First + " " + Last when only the middle is blank; Middle + " " + Last when
// only the first is blank; Last alone when both are blank.
QString AgentFullName(const QString &first, const QString &middle, const QString &last);
// City + ", " + State + two blanks + Zip.
QString AgentCSZ(const QString &city, const QString &state, const QString &zip);

// Reads the agency profile from CONFIG through `query` (any dataset on the
// connection; its statement is replaced and it is closed again). Each item
// is found by ITEM_NAME ignoring case and unscrambled; a missing item, or one
// that does not unscramble, leaves its field empty. Raises what opening the
// query raises.
AgencyProfile LoadAgencyProfile(Dataset &query);

// What a task dialog changed of the task being saved; the task's change
// history names the changed items (see TaskRules).
struct TaskChanges
{
    bool AnyChange = false;
    bool ActionRequired = false;
    bool DueDate = false;
    bool DueTime = false;
    bool Description = false;
    bool Producer = false;
};

struct SessionState
{
    QString ProgramDir;
    QString DBHost;
    QString DBAlias;
    QString DBPort;
    QString ClientLibPath;
    QString DataPath;
    bool AppCanRun = true;
    bool CloudMode = false;
    QString SessionMachineName;
    QString WindowsUserName;
    QString ProductTitle;
    QString ProgramVersion;
    QString ActivityLogEvent;
    bool AddingAccount = false;
    // The account list shows hidden (deleted) accounts instead of live ones.
    bool ShowingDeletedAccounts = false;
    // That view is on and holds at least one account: only then may hidden
    // policies be restored.
    bool DeletedAccountsShown = false;
    bool ShutdownWarningShown = false;
    QDate CarrierListCutoverDate;
    // One "user id=stored password value" line per user.
    QStringList UserPasswordList;
    bool UserReadOnly = false;
    QString SessionID;
    bool QASuspendChecked = false;

    // The current account (kept by the account rules).
    QString CurrentAccountKey;
    qint64 CurrentAccountID = 0;
    // The account part of the policy screens' captions (":  Last, First").
    QString AccountCaption;
    // The account's STATUS when it became current.
    QString AccountStatusOnEntry;
    // Set by the account screen when the account's producer changed; cleared
    // after the history row is written.
    bool AccountProducerChanged = false;
    // The quality-assurance checks on leaving an account may run; cleared
    // while the shared query grid or Refresh Data runs.
    bool QAChecksArmed = true;
    // The bottom tab of the account screen the user last clicked; the account
    // rules return to it when they leave the comments tab.
    int LastAccountTab = 0;
    // How far ahead the task lists look ("FutureTasks").
    QDate TaskHorizonDate;

    TaskChanges TaskChangeFlags;
    // The Notify value of the task grid's current row.
    QString TaskGridNotifyValue;
};

// The per-user switches and values of "Run-Time Options".
struct SettingsState
{
    bool HidePendingReminderOn = true;
    bool PlayCommentBeepOn = true;
    bool InfoBarWithPopup = true;
    bool CallLogHotKeyOn = true;
    int XDateReminderMonth = 0;
    bool XDateRemindersOn = true;
    int CalendarRetentionDays = 14;
    QString CalendarAutoDelete = QStringLiteral("NO");
    QString CalendarDeleteUser;
    QString EmailSenderSetting = QStringLiteral("Default");
    QTime ShutdownTime = QTime(23, 30, 0, 1);
    bool QualityAssuranceOn = true;
    bool QAWarningsOn = true;
    bool BirthdayRemindersOn = true;
    QString BrowserSetting = QStringLiteral("Chromium");
    int ARReconciliationMode = 2;
};

extern UserRecord grUser;
extern AgencyProfile grAgent;
extern SessionState Session;
extern SettingsState Settings;

// Everything above back to its initial state.
void ResetSessionState();

// The section the settings globals are read from.
inline constexpr char RunTimeOptions[] = "Run-Time Options";

// The current month number mod 12 (December gives 0): the X-date reminder
// month when none is stored.
int DefaultXDateReminderMonth(const QDate &today = QDate::currentDate());

// The first three switches ("HidePendingReminder", "Play Comment Beep",
// "InfoBar With Popup"), read when the session globals are reset.
void ReadStartupSwitches(SettingsState &settings);

// The remaining values of "Run-Time Options" in their order, writing
// "letterhead" as "Letter Style" when it is missing.
void ReadUserSettings(SettingsState &settings, const QDate &today = QDate::currentDate());

// When "QA Warnings Off" is missing or holds no integer, the QA warnings are
// switched on and "QA Warnings" is stored as "YES". An integer there is a
// suspension set by the quality-assurance question and leaves them as read.
void ApplyQAWarningsOffRule(SettingsState &settings);

// ITEM_VALUE of the Z_LISTS row whose TOPIC_NAME is "AR_Reconcilliation"
// (any case) as an integer, through `query` (closed again afterwards); 2
// when the row is missing, holds no integer or cannot be read.
int ReadARReconciliationMode(Dataset &query);

// The per-user folder "VAL" (the vocabulary cache, kept per user rather
// than beside the program): created when missing; when that fails the reinstall message is
// shown. Start-up goes on either way; returns whether the folder exists.
bool EnsureValFolder();

// The computer's name, "UNKNOWN" when it cannot be read.
QString GetComputerName();
// The login name of this user, "Unknown" when it cannot be read.
QString GetWindowsUserName();

// The product's title.
inline constexpr char ProductTitleText[] = "ZQX Orvello";


} // namespace zqx
