#pragma once
#include "accounts/AccountTabRules.h"
#include "core/data/BirthdayBox.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QTabBar;
class QTabWidget;

namespace zqx {
class DataBinder;
class Dataset;
class DataModule;
class MainWindow;
namespace shell {
class ScreenOpener;
}

namespace accounts {

class MembersTab;
class AccountEmail;
class EmailTab;
class AccountTasksTab;
class ActivityLogTab;
class ClaimsTab;
class CommentsTab;
class PolicySummaryGrid;
class PremFinanceTab;
class UserFieldsTab;

// The account screen: the permanent MDI child that shows the data module's
// current account (qHousehold) with its header, its address and contact
// block and the bottom tabs. It keeps no account data of its own: every
// control is bound to qHousehold and follows it when the account changes.
//
// It lives as long as the program: a close is refused (Alt+F4 swallowed);
// the main window's close calls FormCloseQuery, which stores its size, top
// tab and grid layouts. The first paint runs its work once (size, top tab,
// daily maintenance check, tip of the day, carrier web-site menus).
//
// Every apostrophe typed into one of its controls arrives as U+2019.
class AccountScreen : public QWidget, public BirthdayBox
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 730;
    static constexpr int DesignHeight = 582;
    static constexpr int MinimumHeight = 577;

    // `mainWindow` and `opener` may be null (the screen then only reaches
    // the data module); neither is owned.
    AccountScreen(DataModule &dm, MainWindow *mainWindow = nullptr, shell::ScreenOpener *opener = nullptr,
              QWidget *parent = nullptr);
    ~AccountScreen() override;

    // ---- what a test or the program replaces
    // The screen's clock (review dates, the daily checks).
    std::function<QDate()> today;
    // The daily maintenance dialog, when the renewal maintenance is due.
    std::function<void()> showRenewals;
    // The tip of the day, when it is due.
    std::function<void()> showTipOfTheDay;

    // ---- life cycle (the events call these; tests may too)
    void FormShow();
    // The first paint's work; runs once per showing.
    void FormPaint();
    bool painted() const { return m_painted; }
    // Posts the policies' pending edits, enables the navigator, focuses LZ.
    void FormActivate();
    // Posts a pending account edit (a failure is shown, the edit stays) and
    // disables the navigator.
    void FormDeactivate();
    // Stores size, position, top tab and the grid layouts.
    void FormCloseQuery();

    // ---- what other parts call
    void EnableNavigator(bool enabled);
    void ApplyDropDownLists();
    void RestoreAccntScreenSize();
    // Every bottom panel back in its tab sheet, every tab visible.
    void RestoreBottomTabsParents();
    // 0 "Clear": instructions in the tab host; 1..8: that bottom panel moves
    // into the tab host and its own tab is hidden.
    void TabSetTopClick(int index);
    // The comments in view (the account rules' hot comments).
    void showComments();
    // The bottom tab the user last chose.
    void restoreChosenPage();
    // lblTotalActive from the policy rules, focus to LZ.
    void updateTotalActivePolicies();
    // The policy summary's premium panel from the policy rules.
    void CalcAnnualPremiun();
    // The status box in alarm colours (red, white text) or the normal ones.
    void showStatusAlarm(bool alarm);
    // What the main window's account views change here: the status box's
    // look under an account filter, the main panel's colour (red for the
    // deleted accounts), the three statuses of deleted accounts in the status
    // box, the policy-count labels.
    void setFilterLook(const QColor &background, const QColor &text, bool bold, bool topPanelParentBackground);
    void setMainPanelColour(const QColor &colour);
    void setDeletedStatusEntries(bool shown);
    void repaintStatusCountLabels();
    bool statusAlarmShown() const { return m_statusAlarm; }
    // The member photo's size panel.
    void setPhotoSizePanel(const QString &text, bool alert);
    void setPhotoSizeText(const QString &text);
    // The review date's colours for the current row.
    void paintReviewDate();

    // The task grid's client filter for the current account (kept as it was
    // while a new account is being added); the task tab applies it.
    void RunPendingGridClientFilter();
    const std::optional<ClientFilterCriterion> &pendingClientFilter() const { return m_pendingClientFilter; }

    PolicySummaryGrid *policySummary() const { return m_polSum; }
    MembersTab *membersTab() const { return m_members; }
    // The member editor's fill and save (the members tab's).
    void PopulateMemberDetails();
    void UpdateFamilyMemberTable(int mode);
    CommentsTab *commentsTab() const { return m_comments; }
    ClaimsTab *claimsTab() const { return m_claims; }
    UserFieldsTab *userFieldsTab() const { return m_userFields; }
    ActivityLogTab *activityLogTab() const { return m_activityLog; }
    PremFinanceTab *premFinanceTab() const { return m_premFinance; }
    EmailTab *emailTab() const { return m_email; }
    AccountTasksTab *tasksTab() const { return m_tasks; }
    // The e-mail field's and the member grid's sender.
    AccountEmail *accountEmail();
    MainWindow *mainWindow() const { return m_mainAlive ? m_main : nullptr; }
    shell::ScreenOpener *opener() const { return m_openerAlive ? m_opener : nullptr; }

    // BirthdayBox
    void showNoMembers() override;
    void showBirthdays(const QStringList &lines) override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RowObserver;

    void buildHeader();
    void buildAccountBlock();
    void buildBottomTabs();
    QWidget *buildTabContent(const QString &panelName, QWidget *panel);
    void bindFields();
    void connectFieldRules();
    void fillFixedLists();
    void setStatus5(const QString &text);
    void refreshRowControls();
    bool belongsHere(QObject *object) const;
    bool handleKey(QObject *receiver, QEvent *event);

    // Field rules.
    void statusChosen();
    void reviewDoubleClicked();
    void setToday(const QString &field);
    void dataVerifiedClicked(bool checked);
    void salutationDoubleClicked();
    void zipLeft();
    void phoneEntered();
    void updateLongTextHint(QLineEdit *edit);
    bool entityDrop(QEvent *event);
    void setAccountField(const QString &field, const QVariant &value);
    void accountBlockResized();
    void mdiWindowActivated(QWidget *activeScreen);
    // The screen over the whole work area it fills.
    void fillWorkArea();

    DataModule &m_dm;
    MainWindow *m_main = nullptr;
    QPointer<QObject> m_mainAlive;
    shell::ScreenOpener *m_opener = nullptr;
    QPointer<QObject> m_openerAlive;
    DataBinder *m_binder = nullptr;
    std::unique_ptr<RowObserver> m_observer;
    QPointer<QObject> m_accountAlive; // the data module may go first at the program's end
    bool m_shown = false;
    bool m_painted = false;
    // The work area the screen fills while the user has given it no size.
    QPointer<QMdiArea> m_filledArea;
    QSize m_filledSize;
    bool m_active = false;
    bool m_statusAlarm = false;
    int FOriginalHeight = 0;
    QPointer<QWidget> m_lastActive;

    // Regions.
    QWidget *pnlTopCommonFields = nullptr;
    QTabBar *TabSetTop = nullptr;
    QSplitter *cxSplitter1 = nullptr;
    QWidget *pnlMain = nullptr;
    QWidget *pnlAccountInfoContainer = nullptr;
    QWidget *pnlAccntSubContainer = nullptr;
    QLabel *lblTabInstructions = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QStatusBar *PolSumStatusBar = nullptr;
    QLineEdit *LZ = nullptr;
    PolicySummaryGrid *m_polSum = nullptr;
    MembersTab *m_members = nullptr;
    CommentsTab *m_comments = nullptr;
    ClaimsTab *m_claims = nullptr;
    UserFieldsTab *m_userFields = nullptr;
    ActivityLogTab *m_activityLog = nullptr;
    PremFinanceTab *m_premFinance = nullptr;
    EmailTab *m_email = nullptr;
    AccountTasksTab *m_tasks = nullptr;
    AccountEmail *m_accountEmail = nullptr;
    std::optional<ClientFilterCriterion> m_pendingClientFilter;
    QList<QWidget *> m_bottomPanels; // the panels of bottom tabs 1..8

    // Fields.
    QComboBox *cboAccntStatus = nullptr;
    QComboBox *cboPlanName = nullptr;
    QComboBox *cboLangPref = nullptr;
    QLineEdit *DBEdit3 = nullptr;
    QComboBox *cboProducer = nullptr;
    QComboBox *cboSource = nullptr;
    QLineEdit *DBEdit7 = nullptr;
    QDateEdit *cboReviewDate = nullptr;
    QDateEdit *cboLapseDate = nullptr;
    QDateEdit *cboSinceDate = nullptr;
    QLineEdit *edEntity = nullptr;
    QLabel *lblDBAccntNo = nullptr;
    QLineEdit *edLastName = nullptr;
    QLineEdit *edFirstName = nullptr;
    QLineEdit *edMidName = nullptr;
    QLineEdit *edTitle = nullptr;
    QLineEdit *edSalutation = nullptr;
    QLineEdit *cxBtnEdEmail = nullptr;
    QLineEdit *edAddress1 = nullptr;
    QLineEdit *edAddress2 = nullptr;
    QLineEdit *edCity = nullptr;
    QLineEdit *edState = nullptr;
    QLineEdit *edZip = nullptr;
    QLineEdit *edCounty = nullptr;
    QLineEdit *dbedt1 = nullptr;
    QLineEdit *dbedtPHONECAPTION_MAIN = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edOtherPhone = nullptr;
    QComboBox *cboAccountType = nullptr;
    QCheckBox *ckNonProfit = nullptr;
    QCheckBox *RzCheckBox3 = nullptr;
    QCheckBox *RzCheckBox2 = nullptr;
    QCheckBox *RzCheckBox1 = nullptr;
    QDateEdit *cboDataVerifiedDate = nullptr;
    QGroupBox *grpPolicyCount = nullptr;
    QList<QLabel *> m_countLabels;
    QLabel *lblTotalActive = nullptr;
    QPlainTextEdit *mmoCurrentBirthdays = nullptr;
    QLabel *lblBirthdays = nullptr;
    QCalendarWidget *Calendar1 = nullptr;
    QLabel *lblMonName = nullptr;
    QLabel *pnlPhotoSize = nullptr;
};

// The program's account screen, once it is created (the screen's global).
extern QPointer<AccountScreen> frmAccnt;

// Creates the account screen once inside the main window's workspace through
// the opener (which from then on brings it forward instead of a stand-in),
// shows it, makes it the data module's account view and has the main
// window's close store its settings. Returns the screen (the existing one
// when called again).
AccountScreen *CreateAccountScreen(DataModule &dm, MainWindow &mainForm, shell::ScreenOpener &opener);

} // namespace accounts
} // namespace zqx
