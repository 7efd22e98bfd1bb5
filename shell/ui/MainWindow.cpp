/*
 * Builds the program's main window. A table of shared actions feeds the menu bar, and the ribbon
 * and side bar reuse those same actions; below them sit the MDI workspace with the notice bar
 * tracking it, the status bar and the timers. Each shared action fires runAction, which finds a
 * handler registered through setActionHandler, checks any right it carries against grUser, and
 * otherwise reports the command as not available. Many menu items get no connection here and are
 * reached by object name through menu() and menuItem(). buildActions must run before buildMenus,
 * buildRibbon and buildSideBar, which look actions up by name. UndeletePolicies restores chosen
 * hidden policies of one line for the current account.
 */
#include "shell/ui/MainWindow.h"

#include "accounting/AccountingServices.h"

#include "backup/BackupRun.h"
#include "backup/BackupServices.h"

#include "core/data/DataModule.h"
#include "core/app/AuditLog.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "policies/PolicyUndelete.h"
#include "core/app/SessionState.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "core/app/FeatureNotAvailable.h"
#include "shell/ui/InfoBar.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/SideBar.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>

namespace zqx {

// Set by each MainWindow constructor, so it points at the last window built.
MainWindow *MainForm = nullptr;

namespace {

// An empty shortcut string means the action gets no key.
struct ActionDesign
{
    const char *name;
    const char *caption;
    const char *shortcut;
};

// ActionList1: the commands that menus, ribbon and side bar share.
constexpr ActionDesign Actions[] = {
    {"ActionOpenAccntForm", "&Insured", ""},
    {"ActionOpenAutoForm", "&Auto", "Ctrl+A"},
    {"ActionOpenBoatForm", "&Boat", "Ctrl+B"},
    {"ActionOpenCommercialForm", "Co&mmercial", "Ctrl+M"},
    {"ActionOpenEarthquakeForm", "&Earthquake", "Ctrl+E"},
    {"ActionOpenFireForm", "&Fire", "Ctrl+F"},
    {"ActionOpenFloodForm", "Fl&ood", "Ctrl+O"},
    {"ActionOpenHealthForm", "&Health", "Ctrl+H"},
    {"ActionOpenLifeForm", "&Life", "Ctrl+L"},
    {"ActionOpenSurplusForm", "&Surplus (misc)", "Ctrl+S"},
    {"ActionOpenUmbrellaForm", "&Umbrella", "Ctrl+U"},
    {"ActionOpenWorkCompForm", "&Work Comp", "Ctrl+W"},
    {"ActionOpenFinForm", "Financial Securities", "Ctrl+D"},
    {"ActionOpenCommissionReconciliation", "Producer Commission Reconciliation", ""},
    {"Action_Calendar", "Calendar", ""},
    {"Action_CardFile", "Open Card File", "F7"},
    {"Action_ViewTasks", "View Tasks", "Shift+F8"},
    {"Action_Create_A_Task", "Tasks To Do", "F8"},
    {"Action_Log_New_Execute", "New", "F9"},
    {"Action_Send_Buckslip", "Send Buck Slip", "Alt+I"},
    {"Action_ViewInterofficeMessage", "View Inter-office Messages (Buck Slips)", "Ctrl+I"},
    {"Action_SplitHousehold", "Split Household", ""},
    {"Action_ShowBuildingInfo", "Building Information", ""},
    {"Action_Preferences", "Preferences", ""},
    {"Action_FindAccount", "Find Account", "F4"},
    {"Action_Browse", "Browse Accounts", "Shift+F4"},
    {"Action_Log_View", "View Activity Logs", "F10"},
    {"Action_Nav_First", "First", "Ctrl+Home"},
    {"Action_Nav_Prior", "Prior", "PgUp"},
    {"Action_Nav_Next", "Next", "PgDown"},
    {"Action_Nav_Last", "Last", "Ctrl+End"},
    {"Action_Nav_New", "Add New Account", ""},
    {"Action_Nav_Delete", "Delete This Account", ""},
    {"Action_Nav_Post", "Save", ""},
    {"Action_NavRefresh", "Refresh", "F5"},
    {"Action_CarrierURL", "Carrier", ""},
    {"Action_CallLog", "Call Log", ""},
    {"Action_AiAssistant", "ZQX AI Assistant", ""},
    {"Action_DocMan", "Doc-Man", ""},
    {"Action_WindowCascade", "&Cascade", ""},
    {"Action_WindowTileHorizontal", "Tile &Horizontally", ""},
    {"ActionInvoicePrint", "Print Invoice", ""},
    {"Action_PredefinedQueries", "Predefined Queries", ""},
    {"Action_Auto_EditMakesAndModels", "Edit Makes and Models", ""},
    {"Action_EditCoverageDefaults", "Edit Coverage Defaults", ""},
};

// The side bar's store: item name (as "Sidebar Items" names it), caption, action.
struct SideItemDesign
{
    const char *name;
    const char *caption;
    const char *action;
};
// buildSideBar shows the first 13 entries, Account through Financial Securities, so their position
// in this table matters.
constexpr SideItemDesign SideItems[] = {
    {"Account", "Account", "ActionOpenAccntForm"},
    {"Auto", "Auto", "ActionOpenAutoForm"},
    {"Boat", "Boat", "ActionOpenBoatForm"},
    {"Commercial", "Commercial", "ActionOpenCommercialForm"},
    {"Earthquake", "Earthquake", "ActionOpenEarthquakeForm"},
    {"Fire", "Fire", "ActionOpenFireForm"},
    {"Flood", "Flood", "ActionOpenFloodForm"},
    {"Health", "Health", "ActionOpenHealthForm"},
    {"Life", "Life", "ActionOpenLifeForm"},
    {"Surplus", "Surplus & other misc.", "ActionOpenSurplusForm"},
    {"Umbrella", "Umbrella", "ActionOpenUmbrellaForm"},
    {"Work Comp", "Work Comp", "ActionOpenWorkCompForm"},
    {"Financial Securities", "Financial Securities", "ActionOpenFinForm"},
    // Stored for the customizing dialog; no group shows them.
    {"New Activity Log", "New Activity Log", "Action_Log_New_Execute"},
    {"View Activity Log", "View Activity Logs", "Action_Log_View"},
    {"New Task", "New Task", "Action_Create_A_Task"},
    {"View Tasks", "View Tasks", "Action_ViewTasks"},
    {"Calendar", "Calendar", "Action_Calendar"},
    {"Send Buck Slip", "Send Buck Slip", "Action_Send_Buckslip"},
    {"Carrier Web Links", "Carrier Web Links", "Action_CarrierURL"},
};

// Removes every ampersand, so "Co&mmercial" reads "Commercial".
QString plainCaption(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

MainWindow::MainWindow(DataModule &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
    , m_loginRunner([](DataModule &d, QWidget *p) { return ShowLogin(d, p); })
{
    MainForm = this;
    // The data module may outlive the window, or die before it.
    m_dm.LoadPhoneLookup = [form = QPointer<MainWindow>(this)] {
        if (form)
            form->LoadPhoneLogLookup();
    };
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZQX Orvello 3"));
    setMinimumSize(800, 600);
    // Closing the window does not delete it; its owner keeps that control.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Returns an empty string without a data path. "/srv/zqx/main.fdb" gives "/srv/zqx/DocMan/".
    getDocManPath = [] {
        // The document folder lies beside the database file.
        if (Session.DataPath.isEmpty())
            return QString();
        return QFileInfo(Session.DataPath).absolutePath() + QStringLiteral("/DocMan/");
    };

    // The actions must exist before the menus, ribbon and side bar look them up by name.
    buildActions();
    buildMenus();

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_ribbon = new Ribbon(central);
    column->addWidget(m_ribbon);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_sideBar = new SideBar(central);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(QColor(0, 255, 255)); // aqua while no wallpaper is shown
    row->addWidget(m_sideBar);
    // The stretch factor of 1 gives the workspace all width the side bar does not take.
    row->addWidget(m_mdi, 1);
    column->addLayout(row, 1);
    setCentralWidget(central);
    buildRibbon();
    buildSideBar();

    m_status = new MainStatusBar(this);
    setStatusBar(m_status);

    // The heartbeat timer is connected here but not started.
    m_heartbeat = new QTimer(this);
    m_heartbeat->setObjectName(QStringLiteral("tmrHeartbeat"));
    connect(m_heartbeat, &QTimer::timeout, this, &MainWindow::tmrHeartbeatTimer);

    buildNavigation();

    // Off until the account screen is first shown.
    m_reminder = new QTimer(this);
    m_reminder->setObjectName(QStringLiteral("ReminderTimer"));
    // 120000 ms is two minutes between reminder checks.
    m_reminder->setInterval(120000);
    connect(m_reminder, &QTimer::timeout, this, &MainWindow::ReminderTimerTimer);
    // The bar is a child of the central widget, a sibling of the workspace, which is what
    // followArea needs to keep it at the workspace's bottom.
    m_infoBar = new shell::InfoBar(central);
    m_infoBar->followArea(m_mdi);
    buildReminders();
    buildSwitches();
}

// Returns the actions in table order. m_actionOrder and m_actions are filled together, so every
// name resolves.
QList<QAction *> MainWindow::ActionList1() const
{
    QList<QAction *> result;
    for (const QString &name : m_actionOrder)
        result << m_actions.value(name);
    return result;
}

// findChild searches every descendant of the menu bar, submenus included. Shared actions and
// mnuURLs belong to the window, not the bar, so they are not found here.
QMenu *MainWindow::menu(const QString &objectName) const
{
    return menuBar()->findChild<QMenu *>(objectName);
}

QAction *MainWindow::menuItem(const QString &objectName) const
{
    return menuBar()->findChild<QAction *>(objectName);
}

// A second registration under the same name replaces the first. A null `right` means no check.
void MainWindow::setActionHandler(const QString &name, Handler handler, bool UserRecord::*right)
{
    m_handlers.insert(name, {std::move(handler), right});
}

void MainWindow::openScreen(int screenId)
{
    // Without an opener set, every screen reports as not available.
    if (m_screenOpener)
        m_screenOpener(screenId);
    else
        ShowNotAvailable(QStringLiteral("This screen"));
}

// A missing or empty handler reports the action's caption without its ampersands. Only names built
// by buildActions reach here, so the action lookup has a target.
void MainWindow::runAction(const QString &name)
{
    const auto found = m_handlers.constFind(name);
    if (found == m_handlers.constEnd() || !found->handler) {
        ShowNotAvailable(plainCaption(m_actions.value(name)->text()));
        return;
    }
    // The right is a member pointer into grUser, read at trigger time, so a right changed after
    // login takes effect.
    if (found->right && !(grUser.*(found->right))) {
        PermissionDenied();
        return;
    }
    found->handler();
}

// The name is copied into each lambda, so all actions share the single runAction path.
void MainWindow::buildActions()
{
    for (const ActionDesign &d : Actions) {
        const QString name = QString::fromLatin1(d.name);
        auto *action = new QAction(QString::fromLatin1(d.caption), this);
        action->setObjectName(name);
        if (*d.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        connect(action, &QAction::triggered, this, [this, name] { runAction(name); });
        addAction(action); // the shortcuts work wherever the focus is in the window
        m_actions.insert(name, action);
        m_actionOrder << name;
    }
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto topMenu = [bar](const char *name, const char *title) {
        QMenu *m = bar->addMenu(QString::fromLatin1(title));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto item = [this](QMenu *m, const char *name, const char *caption, const char *shortcut = "",
                       bool checkable = false) {
        QAction *a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (*shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        a->setCheckable(checkable);
        return a;
    };
    // The same QAction object is inserted, so menu, ribbon and side bar show one state and one
    // shortcut.
    auto shared = [this](QMenu *m, const char *actionName) { m->addAction(m_actions.value(QString::fromLatin1(actionName))); };

    QMenu *file = topMenu("File1", "&File");
    // The key belongs to the action the ribbon shares; the menu only names it
    // (two actions on one key would make Qt run neither).
    item(file, "NewActivityLogEntry1", "New Activity Log Entry\tF9");
    // The menu item forwards to the shared action, so F9 and the menu run the same handler.
    connect(menuItem(QStringLiteral("NewActivityLogEntry1")), &QAction::triggered, m_actions.value("Action_Log_New_Execute"),
            &QAction::trigger);
    item(file, "NewPendingTask1", "New Pending Task");
    connect(menuItem(QStringLiteral("NewPendingTask1")), &QAction::triggered, m_actions.value("Action_Create_A_Task"),
            &QAction::trigger);
    shared(file, "Action_Send_Buckslip");
    item(file, "mnu_LogPhoneCall", "Log Phone Call", "Ctrl+Shift+P");
    connect(menuItem(QStringLiteral("mnu_LogPhoneCall")), &QAction::triggered, m_actions.value("Action_CallLog"),
            &QAction::trigger);
    file->addSeparator();
    shared(file, "Action_Nav_New");
    shared(file, "Action_Nav_Delete");
    item(file, "RefreshData1", "Refresh Data");
    file->addSeparator();
    // Six hidden placeholders MRU1 to MRU6, carrying property "tag" = 1..6.
    for (int i = 1; i <= 6; ++i) {
        QAction *mru = file->addAction(QStringLiteral("MRU"));
        mru->setObjectName(QStringLiteral("MRU%1").arg(i));
        mru->setProperty("tag", i);
        mru->setVisible(false);
    }
    file->addSeparator();
    QAction *exit = item(file, "ExitZQX1", "E&xit ZQX", "Ctrl+Shift+X");
    // Exit only closes the window; WA_DeleteOnClose is off.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = topMenu("Edit1", "&Edit");
    shared(edit, "Action_FindAccount");
    shared(edit, "Action_Browse");

    QMenu *admin = topMenu("Admin1", "Admin");
    item(admin, "mnuQualityControlUtilities", "Quality Control Utilities");
    item(admin, "mnuAdminUserSessions", "User Sessions");
    item(admin, "mnuEditCarrierList1", "Master &Carrier List");
    item(admin, "Brokers1", "Broker List");
    item(admin, "GlobalCarrierChange1", "Global Carrier Change Utility", "Ctrl+Shift+C");
    admin->addSeparator();
    // The accounting windows, each behind its right.
    auto accountingCommand = [this, &item](QMenu *m, const char *name, const char *caption, const char *shortcut,
                                    bool UserRecord::*right, ServiceResult (AccountingServices::*open)()) {
        connect(item(m, name, caption, shortcut), &QAction::triggered, this, [right, open] {
            if (!(grUser.*right)) {
                PermissionDenied();
                return;
            }
            (accountingServices().*open)();
        });
    };
    accountingCommand(admin, "mnuPolicyCommission", "Policy List && Carrier Default Commission", "",
                      &UserRecord::bGlobalAdmin, &AccountingServices::showPolicyCommissionWizard);
    accountingCommand(admin, "mnuCreatePayPeriods", "Create Pay Periods", "", &UserRecord::bCommissionAdmin,
                      &AccountingServices::showPayPeriodWizard);
    accountingCommand(admin, "mnuARReconciliation", "Accounts Receivable Reconciliation", "Ctrl+Alt+F",
                      &UserRecord::bCommissionAdmin, &AccountingServices::showARReconciliation);

    QMenu *view = topMenu("View1", "&View");
    for (const char *a : {"ActionOpenAutoForm", "ActionOpenBoatForm", "ActionOpenCommercialForm", "ActionOpenEarthquakeForm",
                          "ActionOpenFireForm", "ActionOpenFloodForm", "ActionOpenHealthForm", "ActionOpenLifeForm",
                          "ActionOpenSurplusForm", "ActionOpenUmbrellaForm", "ActionOpenWorkCompForm"})
        shared(view, a);
    view->addSeparator();
    shared(view, "Action_CardFile");
    shared(view, "Action_ViewTasks");
    shared(view, "Action_ViewInterofficeMessage");
    QMenu *webs = view->addMenu(QStringLiteral("Carrier Websites"));
    webs->setObjectName(QStringLiteral("mnuWebs"));
    view->addSeparator();
    QMenu *filter = view->addMenu(QStringLiteral("Filter Accounts"));
    filter->setObjectName(QStringLiteral("mnuFilterAccounts"));
    m_filterGroup = new QActionGroup(this);
    m_filterGroup->setExclusive(true);
    struct FilterItem
    {
        const char *name;
        const char *caption;
        const char *shortcut;
    };
    constexpr FilterItem filterItems[] = {
        {"mnuAccountFilter1", "All Accounts   (no filter)", "Ctrl+Alt+E"},
        {"mnuAccountFilter2", "Active Accounts Only", "Ctrl+Alt+A"},
        {"mnuAccountFilter3", "Inactive Accounts Only", ""},
        {"mnuAccountFilter4", "Prospect Accounts Only", ""},
    };
    int filterTag = 0;
    // The group is exclusive, and the items carry data 1 to 4 in table order; filter 1, all
    // accounts, starts checked.
    for (const FilterItem &f : filterItems) {
        QAction *a = item(filter, f.name, f.caption, f.shortcut, true);
        a->setData(++filterTag);
        m_filterGroup->addAction(a);
    }
    menuItem(QStringLiteral("mnuAccountFilter1"))->setChecked(true);
    item(view, "mnuUndelete", "View Deleted Accounts (Allows undeleting)");
    item(view, "Map1", "Map", "Ctrl+Alt+M");
    view->addSeparator();
    item(view, "mnuShowMemberPhoto", "Show Member Photo", "", true)->setChecked(true);

    topMenu("Marketing1", "Marketing ");
    QMenu *reports = topMenu("Reports1", "&Reports");
    item(reports, "mnuPendingBirthdays", "Pending Birthdays");

    QMenu *tools = topMenu("ToolsSettings1", "&Tools && Settings");
    shared(tools, "Action_SplitHousehold");
    item(tools, "CarrieerNameCorrectionGlobal1", "Carrieer Name Correction (Global)");
    item(tools, "ACORDForms1", "ACORD Forms");
    item(tools, "UserIDSystemAdminOnly1", "User/Employee List && HR Info");
    QMenu *prefs = tools->addMenu(QStringLiteral("Program Preferences"));
    prefs->setObjectName(QStringLiteral("ProgramPreferences1"));
    // Data 0 marks the global preferences item and 1 the personal one.
    item(prefs, "GlobalPreferences1", "Global Preferences ...", "Alt+G")->setData(0);
    item(prefs, "PersonalPreferences1", "Personal Preferences ...", "Alt+P")->setData(1);
    prefs->addSeparator();
    // The switches (the member photo's stays under View as well as here).
    item(prefs, "mnuShowTaskFollowup", "Show Task Follow-up messages (buckslips)", "", true);
    item(prefs, "mnuShowTaskReminders1", "Show Pending Task Reminders", "", true)->setChecked(true);
    item(prefs, "mnuEnableQAWarnings1", "Show QA Warnings", "", true)->setChecked(true);
    item(prefs, "mnuQualityAssuranceFunctions", "Enable Quality Control Utilities", "", true)->setChecked(true);
    item(prefs, "mnuBeeponCautionComments", "Beep on Caution Comments", "", true)->setChecked(true);
    item(prefs, "mnuDisableXDateReminders", "Show X-Date Reminders", "", true)->setChecked(true);
    item(prefs, "mnuEnableCallLogHotkey", "Enable Call Log Hot-key (ctrl + Shift + P)", "", true)->setChecked(true);
    item(prefs, "mnuInfoBarWithPopup", "Show InfoBar reminders with Pop-ups", "", true);
    item(prefs, "ShowTipOfTheDayAtStartup1", "Show &Tip of the day at startup", "", true)->setChecked(true);
    prefs->addSeparator();
    item(prefs, "mnuSelectAddressLabels1", "Select Address Label Type ...");
    item(prefs, "ShoworHideSideBarbuttons1", "Customize Sidebar Icons ...");
    tools->addSeparator();
    // Backup and restore run as programs of their own, on the database's computer.
    auto dataCommand = [](bool backup) {
        if (Session.CloudMode)
            return;
        if (!grUser.bDataMaint) {
            PermissionDenied();
            return;
        }
        if (!BackupRun::isLocalHost(Session.DBHost)) {
            ZQXShowMessageT(backup ? QStringLiteral("Backups must be done on the host computer.")
                                   : QStringLiteral("Restores must be done on the host computer."),
                            QStringLiteral("Important. Can't continue."), QStringLiteral("w"));
            return;
        }
        backup ? backupServices().startBackup() : backupServices().startRestore();
    };
    connect(item(tools, "mnuDataBackup", "Backup Your Data"), &QAction::triggered, this, [dataCommand] { dataCommand(true); });
    connect(item(tools, "mnuDataRestore", "Restore Your Data"), &QAction::triggered, this, [dataCommand] { dataCommand(false); });

    QMenu *manual = topMenu("UserManual1", "   User Manual");
    QMenu *blog = topMenu("Blog1", "   Blog    ");
    // Top-level commands: a click on the title opens the document.
    connect(manual, &QMenu::aboutToShow, this, [this, manual] {
        QTimer::singleShot(0, manual, &QMenu::close);
        openMakerDocument(QStringLiteral("UserManual"));
    });
    connect(blog, &QMenu::aboutToShow, this, [this, blog] {
        QTimer::singleShot(0, blog, &QMenu::close);
        openMakerDocument(QStringLiteral("Blog"));
    });

    QMenu *window = topMenu("Window1", "&Window");
    shared(window, "Action_WindowCascade");
    shared(window, "Action_WindowTileHorizontal");
    window->addSeparator();
    item(window, "RestoreMissingIcons1", "Restore Missing Icons", "Ctrl+T");
    item(window, "HideFocusedField1", "Hide Focused Field ", "F12");

    QMenu *help = topMenu("Help1", "&Help");
    item(help, "HelpContents1", "Help: Table of &Contents");
    item(help, "WhatsNew1", "Software Release Notes (What's New)");
    item(help, "CurrentDownloadVersion1", "Current Web Download Version");
    item(help, "mnuUserSessions", "Manage User Sessions");
    item(help, "GetUserList", "Database User Connection List");
    item(help, "mnuRemoteAppFiles", "Accessing Your Local PC Files (RemoteApp)");
    item(help, "mnuDownloadRemoteSupport", "Download remote support");
    help->addSeparator();
    item(help, "mnuHelpAboutZQXOrvello1", "About ZQX Orvello");

    // The ribbon's "Carrier" command pops this up; the account screen fills it.
    auto *urls = new QMenu(this);
    // Parented to the window rather than the bar, so menu() does not find it.
    urls->setObjectName(QStringLiteral("mnuURLs"));
}

void MainWindow::buildRibbon()
{
    const int tab = m_ribbon->addTab(QStringLiteral("tabNavigate"), QStringLiteral("Common Actions"));
    // The ribbon has one tab, and its header is hidden.
    m_ribbon->setTabHeaderVisible(false);
    struct Button
    {
        const char *caption;
        const char *action;
        QStyle::StandardPixmap glyph = QStyle::SP_FileIcon;
    };
    // A standard icon is set only when the action has none, so an icon assigned elsewhere is kept.
    // The button caption can differ from the action's text.
    auto group = [this, tab](const char *name, const char *caption, std::initializer_list<Button> buttons) {
        QWidget *g = m_ribbon->addGroup(tab, QString::fromLatin1(name), QString::fromLatin1(caption));
        for (const Button &b : buttons)
        {
            QAction *a = m_actions.value(QString::fromLatin1(b.action));
            if (a->icon().isNull())
                a->setIcon(style()->standardIcon(b.glyph));
            m_ribbon->addButton(g, a, QString::fromLatin1(b.caption));
        }
    };
    group("grpAccountNavigator", "Account Navigator",
          {{"First", "Action_Nav_First", QStyle::SP_MediaSkipBackward},
           {"Prior", "Action_Nav_Prior", QStyle::SP_ArrowBack},
           {"Next", "Action_Nav_Next", QStyle::SP_ArrowForward},
           {"Last", "Action_Nav_Last", QStyle::SP_MediaSkipForward},
           {"Add", "Action_Nav_New", QStyle::SP_FileIcon},
           {"Delete", "Action_Nav_Delete", QStyle::SP_TrashIcon},
           {"Save", "Action_Nav_Post", QStyle::SP_DialogSaveButton},
           {"Refresh", "Action_NavRefresh", QStyle::SP_BrowserReload}});
    group("grpFindAccount", "Find Account",
          {{"Search", "Action_FindAccount", QStyle::SP_FileDialogContentsView},
           {"Browse", "Action_Browse", QStyle::SP_FileDialogDetailedView}});
    group("grpActivityLog", "Activity Log",
          {{"New", "Action_Log_New_Execute", QStyle::SP_FileDialogNewFolder},
           {"View", "Action_Log_View", QStyle::SP_FileDialogListView}});
    group("grpToDo", "To Do",
          {{"New", "Action_Create_A_Task", QStyle::SP_DialogApplyButton},
           {"View", "Action_ViewTasks", QStyle::SP_FileDialogListView}});
    group("grpBuckSlips", "Buck Slips",
          {{"Send", "Action_Send_Buckslip", QStyle::SP_ArrowRight},
           {"View", "Action_ViewInterofficeMessage", QStyle::SP_FileDialogInfoView}});
    group("grpMiscellenous", "Miscellenous",
          {{"Card file", "Action_CardFile", QStyle::SP_DirIcon},
           {"Calendar", "Action_Calendar", QStyle::SP_FileDialogDetailedView},
           {"Carrier", "Action_CarrierURL", QStyle::SP_DriveNetIcon},
           {"Call Log", "Action_CallLog", QStyle::SP_MessageBoxInformation},
           {"ZQX AI Assistant", "Action_AiAssistant", QStyle::SP_DialogHelpButton}});
    group("grpDocMan", "Doc. Man.", {{"Doc-Man", "Action_DocMan", QStyle::SP_DirOpenIcon}});
}

void MainWindow::buildSideBar()
{
    // Every entry is stored for customizing; only the first 13 names form the "Policy Details"
    // group.
    for (const SideItemDesign &d : SideItems)
        m_sideBar->addStoreItem(QString::fromLatin1(d.name), QString::fromLatin1(d.caption),
                                m_actions.value(QString::fromLatin1(d.action)));
    QStringList shown;
    for (int i = 0; i < 13; ++i)
        shown << QString::fromLatin1(SideItems[i].name);
    m_sideBar->addGroup(QStringLiteral("Policy Details"), shown);
}

// The free function forwards to the static one, for callers without the class.
void PermissionDenied()
{
    MainWindow::PermissionDenied();
}

void MainWindow::PermissionDenied()
{
    ZQXTaskDlg(QStringLiteral("This permission is granted by management personnel in your office.\n\nPlease request "
                              "permission from your supervisor if you need this ZQX feature."),
               mtInformation, tcbOk, QString(), QStringLiteral("Permission Denied"));
}

void MainWindow::QuickMessage(const QString &text)
{
    // A blank body would be refused by the message service and the step's
    // failure never seen: the text goes into the body.
    ZQXTaskDlg(text, mtError, tcbOk);
}

void MainWindow::UndeletePolicies(const QString &table)
{
    // Does nothing unless deleted accounts are being shown.
    if (!Session.DeletedAccountsShown)
        return;
    // The table name is normalised, so " deta " becomes "DETA" for the query and the dataset
    // lookup.
    const QString name = table.trimmed().toUpper();
    Dataset &account = *m_dm.qHousehold;
    if (!account.isActive() || account.isEmpty())
        return;
    // The account key scopes the hidden-policy query and is also the key on the audit row.
    const qint64 accountKey = account.field(QStringLiteral("PK_ID")).asInteger();
    QList<HiddenPolicy> hidden;
    try {
        hidden = HiddenPolicies(m_dm.IBCConnection1, name, accountKey);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("\r\rUndeletePolicies"));
        return;
    }
    if (hidden.isEmpty())
        return;

    const QString word = PolicyLineWord(name);
    RadioOrCheckDialog dialog(this);
    dialog.setWindowTitle(word + QStringLiteral(" Policies"));
    dialog.resize(450, dialog.height());
    dialog.Prompt->setText(QStringLiteral("Select ") + word
                           + QStringLiteral(" Policies to undelete. Verify Status when done."));
    dialog.CheckBoxes->show();
    for (const HiddenPolicy &p : hidden)
        dialog.addCheckItem(HiddenPolicyLine(p));
    dialog.btnOK->setEnabled(false);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // checkedItems rows index into `hidden`, because the lines were added in that same order.
    QList<HiddenPolicy> chosen;
    for (int row : dialog.checkedItems())
        chosen.append(hidden.at(row));
    // A failed restore is reported, but the refresh and audit still run.
    try {
        RestorePolicies(m_dm.IBCConnection1, name, chosen);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("\r\rUndeletePolicies"));
    }
    // The line's datasets, and the summary that lists the line's policies.
    static const QHash<QString, QStringList> datasets = {
        {QStringLiteral("DETA"), {QStringLiteral("qAuto"), QStringLiteral("qVeh")}},
        {QStringLiteral("DETB"), {QStringLiteral("qBoat")}},
        {QStringLiteral("DETC"), {QStringLiteral("qComm")}},
        {QStringLiteral("DETEQ"), {QStringLiteral("qEquake")}},
        {QStringLiteral("DETF"), {QStringLiteral("qFire")}},
        {QStringLiteral("DETFLD"), {QStringLiteral("qFlood")}},
        {QStringLiteral("DETHLTH"), {QStringLiteral("qHealth")}},
        {QStringLiteral("DETL"), {QStringLiteral("qLife")}},
        {QStringLiteral("DETS"), {QStringLiteral("qSurp")}},
        {QStringLiteral("DETU"), {QStringLiteral("qUmb")}},
        {QStringLiteral("DETW"), {QStringLiteral("qWC")}},
        {QStringLiteral("DETINVEST"), {QStringLiteral("qFin")}},
    };
    // An unknown table maps to no datasets, so only qPolSum is refreshed. "DETA" refreshes qAuto,
    // qVeh and qPolSum.
    QStringList refresh = datasets.value(name);
    refresh << QStringLiteral("qPolSum");
    for (const QString &dsName : refresh) {
        Dataset *ds = m_dm.dataset(dsName);
        // Datasets that are missing or closed are skipped.
        if (!ds || !ds->isActive())
            continue;
        // The catch sits inside the disable/enable pair, so controls are always turned back on
        // even when a refresh fails.
        ds->disableControls();
        try {
            ds->refresh();
        } catch (const std::exception &e) {
            ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("\r\rUndeletePolicies"));
        }
        ds->enableControls();
    }
    try {
        LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("Policy(ies)"),
                       QStringLiteral("Undeleted."), accountKey);
    } catch (const std::exception &) {
        // No user (a test without login): the restore itself stands.
    }
}

} // namespace zqx
