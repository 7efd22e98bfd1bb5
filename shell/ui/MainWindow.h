#pragma once
#include "core/app/SessionState.h"
#include "core/ui/LoginDialog.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QDialog;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace zqx {

class Dataset;
class DataModule;
class MainStatusBar;
class Ribbon;
class SideBar;
namespace shell {
class InfoBar;
}

// The main program's MDI frame: ribbon, side bar, menus, the shared actions,
// the eight-panel status bar, the session heartbeat, the remote-session
// disconnect countdown, and the ordered start-up and shut-down.
//
// Start: construct it over the data module (it stays hidden), then call
// FormCreate(): it runs the start-up steps, the login, shows itself, opens
// the account data and starts the heartbeat; it returns whether the program
// can run (Session.AppCanRun). Closing goes through close(): the close query
// (companion programs), then FormClose (settings, session row, heartbeat).
//
// The screen opener, zoom, wallpaper and arrangement attach through
// mdiArea(), statusBarPanels(), action() and setActionHandler().
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using LoginRunner = std::function<LoginOutcome(DataModule &dm, QWidget *parent)>;
    using Handler = std::function<void()>;

    // The remote-session change codes the window reacts to.
    enum SessionChange { RemoteConnect = 3, RemoteDisconnect = 4, SessionLogoff = 6 };

    explicit MainWindow(DataModule &dm, QWidget *parent = nullptr);
    ~MainWindow() override; // FormDestroy

    // The creation steps; returns Session.AppCanRun. Call once.
    bool FormCreate();

    // The login step's dialog; ShowLogin by default. Tests and the
    // screenshot harness log in without a window through it.
    void setLoginRunner(LoginRunner runner) { m_loginRunner = std::move(runner); }
    // The agreement gate, run once per database when the window is first
    // shown; returns false to refuse (AppCanRun is then cleared). Passes by
    // default.
    void setAgreementGate(std::function<bool()> gate) { m_agreementGate = std::move(gate); }
    // The splash window's text line and hiding; nothing by default.
    std::function<void(const QString &)> setSplashText;
    std::function<void()> hideSplash;
    // The document folder (ends with a delimiter); its parent holds the cloud
    // options file. By default the folder "DocMan" beside the database file.
    std::function<QString()> getDocManPath;

    // ---- what other parts of the shell attach to
    QMdiArea *mdiArea() const { return m_mdi; }
    MainStatusBar *statusBarPanels() const { return m_status; }
    Ribbon *ribbon() const { return m_ribbon; }
    SideBar *sideBar() const { return m_sideBar; }
    // The named action of ActionList1, or nullptr.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QList<QAction *> ActionList1() const;
    // The menu (or submenu) of that object name, or nullptr.
    QMenu *menu(const QString &objectName) const;
    // The menu item of that object name, or nullptr.
    QAction *menuItem(const QString &objectName) const;
    // What an action does. With a right, a user without it gets the one
    // permission message and the handler does not run. An action without a
    // handler tells the user the feature is not available yet.
    void setActionHandler(const QString &name, Handler handler, bool UserRecord::*right = nullptr);
    // Opens a screen by its ScreenId value (the screen opener).
    void setScreenOpener(std::function<void(int screenId)> opener) { m_screenOpener = std::move(opener); }
    void openScreen(int screenId);
    // The ScreenId value of the calendar screen.
    static constexpr int CalendarScreenId = 19;
    // The wallpaper picture loaded from "Background" (null when none), and
    // whether the "Background Style" shows it.
    QImage wallpaperImage() const { return m_wallpaper; }
    bool wallpaperShown() const { return m_wallpaperShown; }

    // ---- the shared messages
    static void PermissionDenied();
    static void QuickMessage(const QString &text);
    // The application-wide exception handler: error report plus message.
    void AppException(const std::exception &failure);
    // The "Unexpected Error." text for a message, with the folder that holds
    // the error reports.
    static QString UnexpectedErrorText(const QString &message, const QString &errorLogParent);

    // ---- the steps, callable one by one
    void DoStartupInitialization();
    void OpenRemainingTables();
    void RestoreWindowState();
    void ClampToCurrentScreen();
    void InitializeSideBar();
    static bool HideSideBarItems(const QString &itemName);
    void UpdateSession();
    void GetGlobalSettings();
    void CreateBoatTypeList();
    void SetAppZoomFactor();
    void SetMemberPhotoMenuState();
    void SetTaskFollowupMenuState();
    void SetCommentBeepState();
    void GetPendingReminderPreference();
    void SetMainFormBackgroundColor();
    void SetMainFormBackgroundImage();
    void SetBackgroundStyle();

    // ---- timers and messages
    QTimer *tmrHeartbeat() const { return m_heartbeat; }
    QTimer *FRDPCloseTimer() const { return m_rdpCloseTimer; }
    void tmrHeartbeatTimer();
    void RDPCloseTimerFired();
    // A remote-session change by its reason code.
    void WMWTSSessionChange(int reason);
    int FReconnectCountdown = 0;
    int FReconnectSeconds = 60;
    // The open reconnect dialog, or nullptr.
    QDialog *reconnectDialog() const { return m_reconnectDialog; }

    // ---- the account screen's requests (the shell knows the screen only
    // through these)

    // Offers the current account's hidden policies of one policy table (named
    // from UndeletablePolicyTables(), any case) in a check list and restores
    // the ticked ones; then refreshes that line's datasets and writes the
    // audit row. Nothing unless the deleted view holds accounts (Session.DeletedAccountsShown). Failures are shown.
    void UndeletePolicies(const QString &table);
    // Runs when the window's close has been accepted, before the window
    // saves its own settings: the account screen stores its own there.
    void addCloseQueryHook(std::function<void()> hook) { m_closeQueryHooks.append(std::move(hook)); }

    // ---- account navigation (MainFormNavigation.cpp). Each command
    // catches its own errors and shows them; none leaves qHousehold with its
    // controls disabled.
    void Action_Nav_FirstExecute();
    void Action_Nav_PriorExecute();
    void Action_Nav_NextExecute();
    void Action_Nav_LastExecute();
    // Needs the right bNew; inserts a new account row (AddingAccount meanwhile).
    void Action_Nav_NewExecute();
    void Action_Nav_PostExecute();
    // Needs the right bDelete; asks, then hides the account (live view, with
    // an audit row) or purges it (deleted view, then the full refresh).
    void Action_Nav_DeleteExecute();
    // The full refresh: the account list, its details one by one (a failure
    // names its step and the next still runs), the policy counters.
    void Action_NavRefreshExecute();
    // The light refresh of the File menu: accounts, members, policy summary,
    // tasks.
    void RefreshData1Click();
    // Shift+F4: the browse list of the accounts (or of the deleted ones).
    void Action_BrowseExecute();
    // The recent accounts MRU1..MRU6: filled from the settings at start,
    // the current account recorded after a search, a click moves there.
    void RestoreMRUs();
    void RefreshMRUs();
    void MRUClick(int tag);
    // The account keys of MRU1..MRU6 (index 0 is MRU1); 0 when unused.
    std::array<qint64, 6> RecentAccountKeys{};
    // View > "Filter Accounts": tag 1 all, 2 active, 3 inactive, 4 prospect.
    void mnuAccountFilter1Click(int tag);
    // The tag of the checked filter item.
    int accountFilterTag() const;
    // View > the deleted-accounts view on or off.
    void mnuUndeleteClick();
    // F10: the current account's activity log, printed.
    void Action_Log_ViewExecute();
    // Rebuilds the data module's PhoneLookupList.
    void LoadPhoneLogLookup();
    // Opens or raises the phone-log window (showCallLog).
    void LogPhoneCall();
    // The map of the current account's address in the user's map service.
    void Map1Click();
    // Pops up the carrier web-site menu mnuURLs at the mouse.
    void ActionCarrierURLExecute();
    // Accounts with that status; 0 when the count fails.
    int CountByStatus(const QString &status) const;

    // ---- what the account screen and other windows fill in; each does
    // nothing (or says the feature is not there yet) until it is set.
    // The account screen's caption.
    std::function<void(const QString &caption)> setAccountScreenCaption;
    // The look of the account screen's status box under an account filter.
    struct StatusBoxLook
    {
        QColor background;
        QColor text;
        bool bold = false;
        // The top panel shows its parent's background (no filter).
        bool topPanelParentBackground = false;
    };
    std::function<void(const StatusBoxLook &look)> setAccountStatusBoxLook;
    // The main panel's colour; the info panel takes it too, and so does the
    // birthday box while it is empty.
    std::function<void(const QColor &colour)> setAccountPanelColour;
    // True: when the status box has exactly its three live entries, add
    // "D" "Deleted Active", "E" "Deleted Inactive", "F" "Deleted Prospect";
    // false: remove those three again.
    std::function<void(bool shown)> setDeletedStatusEntries;
    // Repaints the account screen's status-count labels lblAA, lblAI, lblAP.
    std::function<void()> repaintStatusCountLabels;
    // Brings the account screen to the front (before the find dialog).
    std::function<void()> showAccountScreen;
    // Prints the activity-log report over the open qRptActLog; by default
    // tells the user the report is not available yet.
    std::function<void(Dataset &report)> printActivityLog;
    // Opens or raises the phone-log window; by default tells the user it is
    // not available yet.
    std::function<void()> showCallLog;
    // Opens a web address; BrowseURL by default.
    std::function<bool(const QString &url)> browseUrl;

    // The deleted view's and the live view's main-panel colours.
    static QColor deletedPanelColour() { return QColor(255, 9, 9); }
    static QColor livePanelColour() { return QColor(255, 255, 191); }
    // The status box's look for a filter tag (1..4).
    static StatusBoxLook statusBoxLookFor(int tag);
    // The account screen's caption for a filter tag (1..4).
    static QString filterCaptionFor(int tag);

    // ---- the reminder timer (MainWindowReminders.cpp)
    QTimer *ReminderTimer() const { return m_reminder; }
    // One tick: nothing while the user is at work (input in the last 8
    // seconds); else the nightly close, and while the database is reachable a
    // task notice, one arriving buck slip, the rotating notice and the
    // overdue-task pop-up.
    void ReminderTimerTimer();
    void ShowShutdownReminder();
    void ShowBuckSlips();
    void GetTaskReminder();
    void CheckBirthdayReminder();
    void GenerateBirthdayReport();
    // 0 open tasks, 1 birthdays, 2 X-dates, 3 blog: the next rotating notice.
    int ReminderRotation = 0;
    // The clock and the seconds since the last input; the system's unless a
    // test sets them.
    std::function<QDateTime()> clock;
    std::function<int()> idleSeconds;
    // The nightly-close countdown, modal; by default the countdown window.
    std::function<void()> showShutdownWarning;
    // The arriving slip at qbuckPopup's current row, modal, by zoom factor.
    std::function<void(int zoom)> showArrivingBuckSlip;
    // The overdue-task pop-up over qPendRemind's current row, modal.
    struct TaskPopupOutcome
    {
        bool shown = false;
        bool taskDone = false;
        QString action;
        QString client;
        QString description;
    };
    std::function<TaskPopupOutcome(bool cancelledForGood, const QString &warning)> showTaskReminder;
    // The activity log for a task just completed from the pop-up.
    std::function<void(const TaskPopupOutcome &task, qint64 accountKey)> logCompletedTask;
    // The rotating notices; each decides for itself whether it shows anything.
    std::function<void()> showOutstandingTasks;
    std::function<void()> remindBirthdays;
    std::function<void()> remindXDates;
    std::function<void()> notifyBlog;
    // Shows a query's rows in a modal grid (the birthday report).
    std::function<void(Dataset &rows, const QString &caption)> showReportGrid;

    // ---- the info bar
    shell::InfoBar *infoBar() const { return m_infoBar; }
    void ShowInfoBarSimple(const QString &text, bool showOk, int displayMs, int tag = 0);

    // ---- menu switches, window commands and help (MainWindowSwitches.cpp)
    // A switch's menu item was clicked (its check already flipped).
    void switchClicked(int switchId, bool checked);
    void mnuAdminClick();
    void ShoworHideSideBarbuttons1Click();
    void mnuSelectAddressLabels1Click();
    void RestoreMissingIcons();
    void HideFocusedField();
    void Action_WindowCascadeExecute();
    void mnuUserSessionsClick();
    void GetUserListClick();
    void CurrentDownloadVersion1Click();
    void GetNewestZQXVersion();
    void SetupForNonCloudUsersOnly();
    void UserIDSystemAdminOnly1Click();
    void ACORDForms1Click();
    QString NewestWebVersion;
    // The label picker: true with "5160" chosen, false with "5161", empty
    // when cancelled; says it is not available by default.
    std::function<std::optional<bool>()> pickAddressLabels;
    // Moves the focus to the account screen's neutral control.
    std::function<void()> focusNeutralControl;
    // Opens the session manager, the connection list (non-modal).
    std::function<QWidget *()> createSessionManager;
    std::function<void()> showConnectionList;
    // Opens a document or address with the desktop.
    std::function<bool(const QString &url)> openDocument;

    // ---- closing
    bool FormCloseQuery();
    void FormClose();
    // The companion programs still running, one name a line; empty when none.
    static QString GetChildAppMessage();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildRibbon();
    void buildSideBar();
    void buildNavigation();
    void buildReminders();
    void buildSwitches();
    // Help links: "UserManual", "Blog", "WhatsNew", "RemoteSupport".
    void openMakerDocument(const QString &which);
    void setDeletedView(bool on);
    void restoreLiveForms();
    void FormShow();
    void FormActivate();
    void runAction(const QString &name);
    void loginStep();
    void vocabularyStep();
    void advancedPreferencesStep();
    void showReconnectDialog();
    void closeReconnectDialog();
    QString cloudConfigFile() const;

    DataModule &m_dm;
    Ribbon *m_ribbon = nullptr;
    SideBar *m_sideBar = nullptr;
    MainStatusBar *m_status = nullptr;
    QMdiArea *m_mdi = nullptr;
    QHash<QString, QAction *> m_actions;
    QStringList m_actionOrder;
    struct ActionHandler
    {
        Handler handler;
        bool UserRecord::*right = nullptr;
    };
    QHash<QString, ActionHandler> m_handlers;
    QList<std::function<void()>> m_closeQueryHooks;
    std::function<void(int)> m_screenOpener;
    LoginRunner m_loginRunner;
    std::function<bool()> m_agreementGate;
    QTimer *m_heartbeat = nullptr;
    QTimer *m_rdpCloseTimer = nullptr;
    QTimer *m_reminder = nullptr;
    shell::InfoBar *m_infoBar = nullptr;
    QPointer<QWidget> m_sessionManager;
    bool m_buckSlipOpen = false;
    bool m_taskPopupOpen = false;
    QPointer<QDialog> m_reconnectDialog;
    QLabel *m_reconnectLabel = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    int m_filterTag = 1; // the filter the account list was last read with
    QImage m_wallpaper;
    bool m_wallpaperShown = true;
    bool m_shownOnce = false;
    bool m_sessionErrorShown = false;
    bool m_closed = false;
    bool m_agreementChecked = false;
    bool m_databaseStepsPending = false;
};

// The program's main window; set by the constructor, cleared by the destructor.
extern MainWindow *MainForm;

// The one "no right" message of the program.
void PermissionDenied();

} // namespace zqx
