/*
 * Builds and runs the program's single account screen: a header, a top tab bar, and a vertical
 * splitter whose upper panel holds the account block and a tab host, and whose lower part holds
 * the bottom tabs. Fields are bound to the data module's household dataset, and a RowObserver
 * keeps the unbound controls with the current row. Its life runs in stages: the constructor builds
 * and binds, the first show runs FormShow, the first paint queues FormPaint, and MDI activation
 * switches between FormActivate and FormDeactivate, the latter posting a pending edit. An
 * application-wide event filter previews keys and handles resizes, double clicks and drops.
 * CreateAccountScreen registers the factory once, keeps frmAccnt and wires the main window's
 * callbacks, each of which checks that the screen still exists.
 */
#include "accounts/AccountDataRules.h"
#include "accounts/ui/AccountScreen.h"
#include "accounts/ui/AccountWindows.h"

#include "accounts/ui/AccountEmail.h"
#include "accounts/AccountScreenRules.h"
#include "accounts/ui/AccountScreenView.h"
#include "accounts/ui/MemberEmailButton.h"
#include "accounts/ui/MembersTab.h"
#include "accounts/ui/ActivityLogTab.h"
#include "accounts/ui/ClaimsTab.h"
#include "accounts/ui/CommentsTab.h"
#include "accounts/ui/AccountTasksTab.h"
#include "accounts/ui/EmailTab.h"
#include "accounts/ui/PremiumFinanceTab.h"
#include "accounts/ui/UserFieldsTab.h"
#include "accounts/ui/PolicySummaryGrid.h"
#include "core/data/DataModule.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/DatasetObserver.h"
#include "core/app/MessageService.h"
#include "policies/PolicyHelpers.h"
#include "policies/PolicyUndelete.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "accounting/AccountingServices.h"
#include "core/app/FeatureNotAvailable.h"
#include "policies/PolicyServices.h"
#include "core/ui/DataBinder.h"
#include "core/ui/GridFit.h"
#include "core/ui/GridSettings.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/ScreenOpener.h"
#include "shell/ui/TipOfTheDayDialog.h"
#include "shell/ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include "accounts/ui/AccountScreenParts.h"

namespace zqx::accounts {

// A guarded pointer, so it becomes null when the screen is destroyed; CreateAccountScreen returns
// it when it is set, and every main-window callback tests it first.
QPointer<AccountScreen> frmAccnt;

using namespace screenparts;


// Keeps the controls that are not bound to a field (account number, policy
// counters, review colours) with the current row.
class AccountScreen::RowObserver : public DatasetObserver
{
public:
    explicit RowObserver(AccountScreen &screen) : m_screen(screen) {}
    void datasetReset(Dataset &) override { m_screen.refreshRowControls(); }
    void currentChanged(Dataset &) override { m_screen.refreshRowControls(); }
    // Changes to rows other than the current one leave the screen's controls alone.
    void rowChanged(Dataset &ds, int row) override
    {
        if (row == ds.currentRow())
            m_screen.refreshRowControls();
    }

private:
    AccountScreen &m_screen;
};

// today is a replaceable function that defaults to the system date; FormShow, FormPaint and
// FormActivate read the date only through it.
AccountScreen::AccountScreen(DataModule &dm, MainWindow *mainForm, shell::ScreenOpener *screenOpener, QWidget *parent)
    : QWidget(parent)
    , today([] { return QDate::currentDate(); })
    , m_dm(dm)
    , m_main(mainForm)
    , m_opener(screenOpener)
{
    m_mainAlive = mainForm;
    m_openerAlive = screenOpener;
    WriteLog(QStringLiteral("Account Screen: creating."));
    setStatus5(QStringLiteral("Creating Account Screen"));
    setObjectName(QStringLiteral("frmAccnt"));
    setWindowTitle(QStringLiteral("Account Screen: Showing \"A\", \"I\", and \"P\" STATUS"));
    QFont f = font();
    f.setPointSize(9);
    setFont(f);

    // Both run by themselves at every day's first start: until their windows
    // exist, a message each morning would only be noise, so the trace says it.
    showRenewals = [] {
        if (!hasAccountingServices()) {
            WriteLog(QStringLiteral("Account Screen: daily maintenance due; ") + NotAvailableText(QStringLiteral("Automatic data maintenance")));
            return;
        }
        bool stop = false;
        // The stop flag is passed for the renewals call to set, and its value is not read here.
        accountingServices().showRenewals(stop);
    };
    // CreateAccountScreen replaces this logging hook with the real tip dialog once the screen
    // exists.
    showTipOfTheDay = [] { WriteLog(QStringLiteral("Account Screen: ") + NotAvailableText(QStringLiteral("The tip of the day"))); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);
    // buildHeader creates pnlTopCommonFields, buildAccountBlock creates pnlAccountInfoContainer
    // and buildBottomTabs creates PageControl1, so each must run before its panel is added to a
    // layout.
    buildHeader();
    column->addWidget(pnlTopCommonFields);
    TabSetTop = new QTabBar(this);
    TabSetTop->setObjectName(QStringLiteral("TabSetTop"));
    TabSetTop->setDrawBase(false);
    TabSetTop->setExpanding(false);
    TabSetTop->setUsesScrollButtons(true);
    QFont tabFont = TabSetTop->font();
    tabFont.setPointSize(8);
    TabSetTop->setFont(tabFont);
    for (const char *tab : kTopTabs)
        TabSetTop->addTab(QLatin1String(tab));
    column->addWidget(TabSetTop);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    // Neither pane can be dragged down to zero height.
    cxSplitter1->setChildrenCollapsible(false);
    pnlMain = new QWidget(cxSplitter1);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAutoFillBackground(true);
    auto *mainRow = new QHBoxLayout(pnlMain);
    mainRow->setContentsMargins(0, 0, 0, 0);
    buildAccountBlock();
    mainRow->addWidget(pnlAccountInfoContainer, 0);
    pnlAccntSubContainer = new QWidget(pnlMain);
    pnlAccntSubContainer->setObjectName(QStringLiteral("pnlAccntSubContainer"));
    pnlAccntSubContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pnlAccntSubContainer->setMinimumWidth(0);
    auto *hostLayout = new QVBoxLayout(pnlAccntSubContainer);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    lblTabInstructions = new QLabel(QStringLiteral("Tabs (above) show info here.\r\n\r\nUse with stretched Account "
                                                   "Screen.\r\n\r\nClick \"Clear\" for original format."),
                                    pnlAccntSubContainer);
    lblTabInstructions->setObjectName(QStringLiteral("lblTabInstructions"));
    lblTabInstructions->setWordWrap(true);
    lblTabInstructions->setAlignment(Qt::AlignCenter);
    // The tab host only takes the room a stretched screen gives it.
    lblTabInstructions->setMinimumWidth(1);
    hostLayout->addWidget(lblTabInstructions);
    mainRow->addWidget(pnlAccntSubContainer, 1);
    // The host's resizes reach eventFilter, which shows or hides the instructions label.
    pnlAccntSubContainer->installEventFilter(this);
    buildBottomTabs();
    cxSplitter1->addWidget(pnlMain);
    cxSplitter1->addWidget(PageControl1);
    // Extra height goes to the bottom tabs, while the account panel keeps its size.
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->handle(1)->setToolTip(QStringLiteral("Use mouse to reposition, or click to expand/contract."));
    column->addWidget(cxSplitter1, 1);
    // The live accounts' colour, which the deleted accounts' red replaces.
    setMainPanelColour(MainWindow::livePanelColour());

    // Takes the focus so that no data control is in edit when the screen
    // becomes active; one pixel wide, out of the way.
    LZ = new QLineEdit(this);
    LZ->setObjectName(QStringLiteral("LZ"));
    LZ->setFixedSize(1, 1);
    LZ->move(0, 0);
    LZ->setFrame(false);

    // The binder ties the bound fields to qHousehold. The observer is registered after binding,
    // and m_accountAlive lets the destructor remove it only while the dataset still exists.
    m_binder = new DataBinder(*m_dm.qHousehold, this);
    bindFields();
    connectFieldRules();
    m_observer = std::make_unique<RowObserver>(*this);
    m_dm.qHousehold->addObserver(m_observer.get());
    m_accountAlive = m_dm.qHousehold;

    connect(TabSetTop, &QTabBar::currentChanged, this, &AccountScreen::TabSetTopClick);
    connect(PageControl1, &QTabWidget::tabBarClicked, this, [](int index) {
        // tabBarClicked gives -1 for a click outside any tab, and that is not stored.
        if (index >= 0)
            Session.LastAccountTab = index;
    });

    // No maximum height: on a tall screen the bottom grids take the room.
    setMinimumSize(DesignWidth, MinimumHeight);

    // A failure to fill the fixed lists is logged, and the screen is still built.
    try {
        fillFixedLists();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Account Screen: lists not read: ") + QString::fromUtf8(e.what()));
    }
    // The photo-size panel follows the check state of the main window's photo menu item.
    if (mainWindow())
        if (QAction *photo = mainWindow()->menuItem(QStringLiteral("mnuShowMemberPhoto")))
            pnlPhotoSize->setVisible(photo->isChecked());

    // Every key typed into the screen passes here first (the classic key
    // preview), whichever of its controls has the focus.
    qApp->installEventFilter(this);
    // A null sub-window is passed on as a null widget, which mdiWindowActivated ignores.
    if (mainWindow() && mainWindow()->mdiArea())
        connect(mainWindow()->mdiArea(), &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow *sub) { mdiWindowActivated(sub ? sub->widget() : nullptr); });

    resize(DesignWidth, DesignHeight);
    // Fills the unbound controls from the current row before any dataset notification arrives.
    refreshRowControls();
    setStatus5(QString());
}

AccountScreen::~AccountScreen()
{
    // Removes the application-wide key filter; the observer is removed only while the household
    // dataset still exists.
    qApp->removeEventFilter(this);
    if (m_accountAlive)
        m_dm.qHousehold->removeObserver(m_observer.get());
}

void AccountScreen::PopulateMemberDetails()
{
    m_members->PopulateMemberDetails();
}

void AccountScreen::UpdateFamilyMemberTable(int mode)
{
    m_members->UpdateFamilyMemberTable(mode);
}

// ---- life cycle

void AccountScreen::setStatus5(const QString &text)
{
    // Writes nothing when there is no main window or no status-bar panels.
    if (mainWindow() && mainWindow()->statusBarPanels())
        mainWindow()->statusBarPanels()->setPanelText(5, text);
}

void AccountScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs only on the first show, not each time the screen is shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void AccountScreen::FormShow()
{
    m_shown = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each group runs one step and logs a std::exception together with the group's name, so one
    // failing step does not stop the steps after it.
    const auto group = [](const char *name, const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Account Screen show, %1: %2").arg(QLatin1String(name), QString::fromUtf8(e.what())));
        }
    };
    group("birthdays", [this] {
        m_dm.GetCurrentBirthdayList(this);
        setStatus5(QStringLiteral("Showing Account Screen"));
    });
    group("live spelling", [this] { m_comments->applyLiveSpellSetting(); });
    group("reminder timer", [this] {
        if (mainWindow())
            if (auto *timer = mainWindow()->findChild<QTimer *>(QStringLiteral("ReminderTimer")))
                timer->start();
        m_premFinance->fillCompanies();
        m_premFinance->EnablePremFinGrid();
    });
    group("client filter", [this] { RunPendingGridClientFilter(); });
    group("premium", [this] { CalcAnnualPremiun(); });
    group("first tab", [this] { PageControl1->setCurrentIndex(0); });
    group("user-defined captions", [this] {
        const QHash<QString, QString> captions = UserDefinedCaptions(m_dm.IBCConnection1);
        // The user fields' controls belong to their tab; where they exist
        // they take the agency's captions.
        for (int i = 0; i < 5; ++i) {
            // Caption keys are numbered from 1 and controls from 0; for example, the caption
            // stored as "bUser1" goes to ckUserDefined0 and "sUser1" to lblUserDefined0. An empty
            // caption keeps the control's current text.
            const QString check = captions.value(QStringLiteral("bUser%1").arg(i + 1));
            if (auto *box = findChild<QCheckBox *>(QStringLiteral("ckUserDefined%1").arg(i)); box && !check.isEmpty())
                box->setText(check);
            const QString text = captions.value(QStringLiteral("sUser%1").arg(i + 1));
            if (auto *label = findChild<QLabel *>(QStringLiteral("lblUserDefined%1").arg(i)); label && !text.isEmpty())
                label->setText(text);
        }
    });
    group("task horizon", [this] {
        const std::optional<int> choice = runTimeInteger(QStringLiteral("FutureTasks"));
        // Without a stored FutureTasks choice, the default choice is used, counted from today().
        Session.TaskHorizonDate = GetPendingThresholdDate(choice.value_or(DefaultPendingThresholdChoice), today());
    });
    group("counts", [this] {
        if (m_dm.UpdateStatusbarHouseholdCounts)
            m_dm.UpdateStatusbarHouseholdCounts();
        paintReviewDate();
    });
    group("grid layouts", [this] {
        // A grid the user never sized fits its columns to what it shows.
        const auto restoreOrFit = [](QAbstractItemView *view) {
            // Saved column widths win; a grid with no saved layout is fitted instead.
            if (!RestoreGridSettings(view))
                FitColumnsUntilUserSizes(qobject_cast<QTableView *>(view));
        };
        restoreOrFit(m_polSum->view());
        restoreOrFit(m_members->view());
        restoreOrFit(m_claims->view());
        restoreOrFit(m_activityLog->view());
        // The claims grid's own column setup runs after its layout has been restored.
        m_claims->SetupGridColumns();
    });
    try {
        // Only the value 1 turns the built-in calendar on. A failure here shows an error box
        // instead of going to the log.
        if (runTimeInteger(QStringLiteral("ZQX Calendar")).value_or(0) == 1) {
            shell::UseBuiltInCalendar = true;
            if (opener())
                opener()->CreateMDIchildren(shell::fmCalendar);
        }
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error opening ZQX Calendar"), mtError);
    }
    group("total active", [this] { updateTotalActivePolicies(); });
    group("calendar clean-up", [this] {
        // Old events are deleted only when the setting is exactly "YES".
        if (Settings.CalendarAutoDelete != QLatin1String("YES"))
            return;
        setStatus5(QStringLiteral("Deleting old ZQX Calendar events for ") + Settings.CalendarDeleteUser
                   + QStringLiteral("."));
        // After trimming, "All Users" deletes every user's old events; any other setting deletes
        // only the current producer's.
        const bool all = Settings.CalendarDeleteUser.trimmed() == QLatin1String("All Users");
        DeleteCalendarEvents(all ? QStringLiteral("All Users") : grUser.ProducerName);
    });
    // The account block's natural height is taken after all steps have filled it.
    FOriginalHeight = pnlAccountInfoContainer->sizeHint().height();
    setStatus5(QStringLiteral("-"));
    QApplication::restoreOverrideCursor();
}

void AccountScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The first paint's work shows dialogs; it runs after the painting.
    if (!m_painted)
        QMetaObject::invokeMethod(this, &AccountScreen::FormPaint, Qt::QueuedConnection);
}

void AccountScreen::FormPaint()
{
    if (m_painted)
        return;
    m_painted = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // At the design zoom there is nothing to scale; the screen's size
        // comes from the settings next.
        const int zoom = mainWindow() && mainWindow()->statusBarPanels() ? mainWindow()->statusBarPanels()->Tag() : 100;
        if (shell::NormalizedZoomFactor(zoom) != 100)
            shell::ZoomScreen(shell::fmAccnt, this, zoom, 100);
        // A failure to restore the size is ignored, and the saved top tab is still applied.
        try {
            RestoreAccntScreenSize();
        } catch (const std::exception &) {
        }
        // The saved index is clamped to the tabs present: 12 with 8 tabs gives 7, and no saved
        // value gives 0.
        const int topTab = qBound(0, runTimeInteger(QStringLiteral("Top Tab Index")).value_or(0), TabSetTop->count() - 1);
        TabSetTop->setCurrentIndex(topTab);
        // A screen within 5 pixels of its minimum width has no room for the tab host, so the
        // bottom tabs go back to their own place and the first top tab is chosen.
        if (width() <= minimumWidth() + 5) {
            RestoreBottomTabsParents();
            TabSetTop->setCurrentIndex(0);
        }
        // Called directly because setCurrentIndex signals only when the index changes, and the
        // saved index may equal the current one.
        TabSetTopClick(TabSetTop->currentIndex());

        // Renewals are shown only when maintenance is due and a hook is set.
        if (RenewalMaintenanceDue(m_dm.IBCConnection1, today()) && showRenewals)
            showRenewals();
        if (ShowTipsAtStartup) {
            QVariant lastShown;
            // The date a tip was last shown is read from the registry, and TipDue decides against
            // today() whether a new one is due.
            GetRegistryData(rrUser, Options, QStringLiteral("LastShown"), lastShown);
            if (TipDue(lastShown.toString(), today()) && showTipOfTheDay)
                showTipOfTheDay();
        }
        if (mainWindow())
            GetWebAddressList(mainWindow()->menu(QStringLiteral("mnuWebs")),
                              mainWindow()->findChild<QMenu *>(QStringLiteral("mnuURLs")),
                              QSqlDatabase::database(m_dm.IBCConnection1, false));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Main Form: Error in onPaint: ") + QString::fromUtf8(e.what()));
    }
    QApplication::restoreOverrideCursor();
}

void AccountScreen::RestoreAccntScreenSize()
{
    const std::optional<int> storedWidth = runTimeInteger(QStringLiteral("Account Width"));
    const std::optional<int> storedHeight = runTimeInteger(QStringLiteral("Account Height"));
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    // Both stored dimensions are needed for a stored size. In an MDI area, a missing one makes the
    // screen fill the area; elsewhere it falls back to the design size, so width 900 with no
    // height gives 900 by DesignHeight.
    if ((!storedWidth || !storedHeight) && area) {
        // No size of the user's own yet: the screen takes the whole work
        // area, so its grids and fields get the room the window has.
        if (m_filledArea != area) {
            m_filledArea = area;
            area->viewport()->installEventFilter(this);
        }
        fillWorkArea();
        return;
    }
    const int w = storedWidth.value_or(DesignWidth);
    const int h = storedHeight.value_or(DesignHeight);
    // The size is clamped between the screen's minimum and maximum sizes.
    shell::ResizeScreen(this, QSize(w, h).expandedTo(minimumSize()).boundedTo(maximumSize()));
}

void AccountScreen::fillWorkArea()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!frame || !m_filledArea)
        return;
    // The frame's border is the frame size minus the screen size. With a 1010x730 frame around a
    // 1000x700 screen, the border is 10x30, so a 1600x900 viewport gives a 1590x870 screen.
    const QSize margins = frame->size() - size();
    const QSize room = m_filledArea->viewport()->size() - margins;
    shell::ResizeScreen(this, room.expandedTo(minimumSize()).boundedTo(maximumSize()));
    frame->move(0, 0);
    // eventFilter compares the frame with this size to tell whether the user has resized it since.
    m_filledSize = frame->size();
}

void AccountScreen::mdiWindowActivated(QWidget *activeScreen)
{
    // A dialog or another program taking the focus is no change of screen.
    if (!activeScreen)
        return;
    // Only a change of screen counts: activating the screen again while it is already the last one
    // active does nothing.
    if (activeScreen == this && m_lastActive != this)
        FormActivate();
    else if (activeScreen != this && m_lastActive == this)
        FormDeactivate();
    m_lastActive = activeScreen;
}

void AccountScreen::FormActivate()
{
    m_active = true;
    policyServices().SaveTheChildren();
    EnableNavigator(true);
    // The one-pixel edit takes the focus so that no bound control is in edit mode.
    LZ->clear();
    LZ->setFocus();
    // The month name is English whatever the system locale.
    lblMonName->setText(QLocale(QLocale::English).standaloneMonthName(today().month()));
}

void AccountScreen::FormDeactivate()
{
    m_active = false;
    Dataset &account = *m_dm.qHousehold;
    const auto state = account.state();
    if (state == Dataset::State::Edit || state == Dataset::State::Insert) {
        // The account rules tell the user about a row the database refused;
        // any other failure (a detail's pending change, a rule) is told here.
        bool reported = false;
        // The rules' error handler is wrapped only for this post, so the screen learns whether the
        // rules told the user. Without a rules handler, reported stays false and the dialog below
        // is shown.
        const auto ruleReport = account.events.onPostError;
        // The wrapper refers to the local variable reported, so the original handler must be put
        // back on both paths before this block ends.
        account.events.onPostError = [&reported, ruleReport](Dataset &ds, const QString &reason) {
            if (ruleReport) {
                reported = true;
                ruleReport(ds, reason);
            }
        };
        try {
            account.post();
            account.events.onPostError = ruleReport;
        } catch (const std::exception &e) {
            account.events.onPostError = ruleReport;
            // The edit stays in the account row; the user must know it was
            // not saved, or it is lost with the next move or the program's end.
            if (!reported)
                ZQXTaskDlg(QStringLiteral("The changes to this account could not be saved:\r\r") + QString::fromUtf8(e.what())
                               + QStringLiteral("\r\rThey are still on the account screen: correct them there and save."),
                           mtError, tcbOk, {}, QStringLiteral("Account not saved"));
        }
    }
    // A failure to disable the navigator is ignored.
    try {
        EnableNavigator(false);
    } catch (const std::exception &) {
    }
}

void AccountScreen::EnableNavigator(bool enabled)
{
    if (!mainWindow())
        return;
    // The status-bar captions are written only when enabling.
    if (enabled && mainWindow()->statusBarPanels()) {
        mainWindow()->statusBarPanels()->setPanelText(2, mainWindow()->windowTitle());
        mainWindow()->statusBarPanels()->setPanelText(1, QStringLiteral("Accounts"));
    }
    // The navigator actions and the main menus follow the enabled flag.
    for (const char *name : {"Action_Nav_First", "Action_Nav_Prior", "Action_Nav_Next", "Action_Nav_Last",
                             "Action_Nav_New", "Action_Nav_Delete", "Action_NavRefresh"})
        if (QAction *a = mainWindow()->action(QLatin1String(name)))
            a->setEnabled(enabled);
    for (const char *name : {"File1", "Edit1", "Admin1", "Marketing1", "Reports1", "ToolsSettings1", "Window1", "Help1"})
        if (QMenu *m = mainWindow()->menu(QLatin1String(name)))
            m->menuAction()->setEnabled(enabled);
    if (QAction *deleted = mainWindow()->menuItem(QStringLiteral("mnuUndelete")))
        deleted->setEnabled(enabled);
    // The campaigns item is enabled whether the screen is activated or deactivated.
    if (auto *campaigns = mainWindow()->findChild<QAction *>(QStringLiteral("mnuCampaignsCreateorEditCampaigns1")))
        campaigns->setEnabled(true);
}

void AccountScreen::closeEvent(QCloseEvent *event)
{
    // The screen lives as long as the program. The first paint's work is not
    // run again for a refused close: the screen never stopped showing.
    event->ignore();
}

void AccountScreen::FormCloseQuery()
{
    // The position is the MDI frame's when the screen is hosted in one, otherwise the screen's
    // own. Width and height are the screen's, which is what RestoreAccntScreenSize reads back.
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    SetRegistryData(rrUser, Options, QStringLiteral("Account Width"), width(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Height"), height(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Top"), frame->y(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Account Left"), frame->x(), rdInteger);
    SetRegistryData(rrUser, Options, QStringLiteral("Top Tab Index"), TabSetTop->currentIndex(), rdInteger);
    SaveGridSettings(m_polSum->view());
    m_members->saveLayout();
    SaveGridSettings(m_claims->view());
    SaveGridSettings(m_activityLog->view());
}

void AccountScreen::RunPendingGridClientFilter()
{
    // No filter is built while an account is being added; otherwise it comes from the current
    // household row.
    if (Session.AddingAccount)
        return;
    m_pendingClientFilter = PendingGridClientFilter(false, *m_dm.qHousehold);
    // The tasks tab may not exist, in which case the filter is only kept.
    if (m_tasks)
        m_tasks->setClientFilter(m_pendingClientFilter);
}

// ---- events

bool AccountScreen::belongsHere(QObject *object) const
{
    auto *w = qobject_cast<QWidget *>(object);
    // True for the screen itself and any widget inside it, so keys typed in other windows are not
    // previewed.
    return w && (w == this || isAncestorOf(w));
}

bool AccountScreen::handleKey(QObject *receiver, QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped so that keypad keys match the same shortcuts.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Alt+F4 is swallowed, so it cannot close the screen.
    if (key->key() == Qt::Key_F4 && mods == Qt::AltModifier)
        return true;
    if (key->key() == Qt::Key_P && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (mainWindow())
            mainWindow()->LogPhoneCall();
        else
            ShowNotAvailable(QStringLiteral("Call Log"));
        return true;
    }
    // The typed key is swallowed, and a copy whose text carries the typographic apostrophe goes to
    // the same receiver with the original key, modifiers, repeat flag and count.
    if (key->text().contains(QLatin1Char('\''))) {
        QString text = key->text();
        text.replace(QLatin1Char('\''), TypographicApostrophe);
        QKeyEvent typographic(QEvent::KeyPress, key->key(), key->modifiers(), text, key->isAutoRepeat(),
                              ushort(key->count()));
        QCoreApplication::sendEvent(receiver, &typographic);
        return true;
    }
    return false;
}

bool AccountScreen::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && belongsHere(watched))
        return handleKey(watched, event);
    if (watched == pnlAccntSubContainer && type == QEvent::Resize) {
        // A sliver of a tab host (the screen at its narrow width) shows no
        // broken-up instructions.
        lblTabInstructions->setVisible(TabSetTop->currentIndex() == 0 && pnlAccntSubContainer->width() >= 80);
        return false;
    }
    if (m_filledArea && watched == m_filledArea->viewport() && type == QEvent::Resize) {
        // The work area grew or shrank (the main window was maximised):
        // a screen that still fills it follows, one the user sized stays.
        if (parentWidget() && parentWidget()->size() == m_filledSize)
            QTimer::singleShot(0, this, [this] { fillWorkArea(); });
        else
            m_filledArea = nullptr;
        return false;
    }
    if (watched == pnlAccountInfoContainer && type == QEvent::Resize) {
        accountBlockResized();
        return false;
    }
    if (type == QEvent::MouseButtonDblClick) {
        // A date editor's double click arrives at its inner line edit, so that child is compared.
        if (cboReviewDate && watched == cboReviewDate->findChild<QLineEdit *>()) {
            reviewDoubleClicked();
            return true;
        }
        // Double-clicking each of these three date editors sets its field to today.
        const std::pair<QDateEdit *, const char *> dated[] = {{cboLapseDate, "INACTIVE_DATE"},
                                                              {cboSinceDate, "CUSTSINCE"},
                                                              {cboDataVerifiedDate, "DATAVERIFIEDDATE"}};
        for (const auto &[edit, field] : dated)
            if (edit && watched == edit->findChild<QLineEdit *>()) {
                setToday(QLatin1String(field));
                return true;
            }
        if (watched == edSalutation) {
            salutationDoubleClicked();
            return true;
        }
    }
    // Focus on a phone field is not consumed, so the edit still takes the focus.
    if (type == QEvent::FocusIn && (watched == edPhone || watched == edOtherPhone))
        phoneEntered();
    if (type == QEvent::Enter)
        if (auto *edit = qobject_cast<QLineEdit *>(watched);
            edit && (edit == edSalutation || edit == edAddress1 || edit == edAddress2 || edit == edCity
                     || edit == edCounty || edit == edLastName || edit == cxBtnEdEmail))
            updateLongTextHint(edit);
    // Drag and drop on the entity field is handled entirely by entityDrop, whose result decides
    // whether the event is consumed.
    if (watched == edEntity && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop))
        return entityDrop(event);
    return QWidget::eventFilter(watched, event);
}

// ---- the program's screen

namespace {

// Owns the account view for as long as the screen lives and takes it back
// from the data module first.
class AccountViewHolder : public QObject
{
public:
    // As a child of the screen, the holder is deleted with it. Its destructor clears the module's
    // view only while the module still exists.
    AccountViewHolder(DataModule &dm, MainWindow &mainForm, AccountScreen &screen)
        : QObject(&screen)
        , m_dm(&dm)
        , m_view(std::make_unique<AccountScreenView>(&mainForm, &screen))
    {
        setAccountView(dm, m_view.get());
    }
    ~AccountViewHolder() override
    {
        if (m_dm)
            setAccountView(*m_dm, nullptr);
    }

private:
    QPointer<DataModule> m_dm;
    std::unique_ptr<AccountScreenView> m_view;
};

} // namespace

AccountScreen *CreateAccountScreen(DataModule &dm, MainWindow &mainForm, shell::ScreenOpener &opener)
{
    // The screen is created once; later calls return the existing one.
    if (frmAccnt)
        return frmAccnt;
    DataModule *data = &dm;
    QPointer<MainWindow> main(&mainForm);
    QPointer<shell::ScreenOpener> screens(&opener);
    // The factory captures guarded pointers. If the main window is gone when it runs, the screen
    // gets no main window and no view holder.
    shell::setScreenFactory(shell::fmAccnt, [data, main, screens]() -> QWidget * {
        auto *screen = new AccountScreen(*data, main.data(), screens.data());
        frmAccnt = screen;
        // Before the first showing, whose steps already speak to the main
        // window through the account rules (the account counts among them).
        if (main)
            new AccountViewHolder(*data, *main, *screen);
        return screen;
    });
    // The opener is expected to call the factory; if no screen results, the function returns null
    // without wiring anything.
    opener.CreateMDIchildren(shell::fmAccnt);
    if (!frmAccnt)
        return nullptr;
    // Replaces the constructor's logging hook with the real tip dialog.
    frmAccnt->showTipOfTheDay = [main] { shell::ShowTipOfTheDay(main.data()); };
    if (QMdiSubWindow *sub = opener.FindForm(shell::fmAccnt)) {
        // A tool-window frame without the system's buttons: it is never closed.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        sub->show();
    }
    // The main window's account views (filter, deleted accounts) change the
    // screen through these.
    mainForm.setAccountScreenCaption = [](const QString &caption) {
        if (frmAccnt)
            frmAccnt->setWindowTitle(caption);
    };
    mainForm.setAccountStatusBoxLook = [](const MainWindow::StatusBoxLook &look) {
        if (frmAccnt)
            frmAccnt->setFilterLook(look.background, look.text, look.bold, look.topPanelParentBackground);
    };
    mainForm.setAccountPanelColour = [](const QColor &colour) {
        if (frmAccnt)
            frmAccnt->setMainPanelColour(colour);
    };
    mainForm.setDeletedStatusEntries = [](bool shown) {
        if (frmAccnt)
            frmAccnt->setDeletedStatusEntries(shown);
    };
    mainForm.repaintStatusCountLabels = [] {
        if (frmAccnt)
            frmAccnt->repaintStatusCountLabels();
    };
    mainForm.showAccountScreen = [screens] {
        if (screens)
            screens->CreateMDIchildren(shell::fmAccnt);
    };
    // The main window's close query saves the screen's size, position, top tab and grid layouts.
    mainForm.addCloseQueryHook([] {
        if (frmAccnt)
            frmAccnt->FormCloseQuery();
    });
    WireAccountWindows(dm, mainForm, opener);
    return frmAccnt;
}

} // namespace zqx::accounts
