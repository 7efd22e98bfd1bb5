// The main window's start: creation, the guarded start-up steps, the login
// and the first showing.
#include "shell/ui/MainWindow.h"
#include "shell/BoatTypeList.h"

#include "accounts/TaskHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/WindowRescue.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Ribbon.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/SideBar.h"
#include "shell/ui/ZQXApplication.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QScreen>
#include <QSqlDatabase>
#include <QTimer>

#include <stdexcept>

namespace zqx {

namespace {

// Returns an invalid QVariant when the name is not stored under RunTimeOptions in the user root.
// Callers test isValid to tell "not stored" from a stored value.
QVariant runtimeOption(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), name, value);
    return value;
}

// One guarded step: a failure shows its message and start-up goes on.
template <typename Step>
void guarded(const QString &failureText, const QString &failureTrace, Step step)
{
    // Only standard exceptions are caught here; any other kind escapes and stops start-up. The
    // trace is logged only when it is not empty.
    try {
        step();
    } catch (const std::exception &) {
        MainWindow::QuickMessage(failureText);
        if (!failureTrace.isEmpty())
            WriteLog(failureTrace);
    }
}

// The error a failing open of the remaining tables carries to the login step.
class OpenTablesError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

// Returns false when start-up has cleared AppCanRun, for example after a refused login. The
// exception handler is installed first so that failures during start-up reach AppException.
bool MainWindow::FormCreate()
{
    WriteLog(QStringLiteral("MainForm Create"));
    Shell.LastQueryID = -1;
    if (ZQXApplication *app = zqxApp())
        app->setExceptionHandler([this](const std::exception &failure) { AppException(failure); });
    QApplication::setOverrideCursor(Qt::WaitCursor);

    WriteLog(QStringLiteral("Main Form: Startup Initialization"));
    DoStartupInitialization();
    QApplication::restoreOverrideCursor();
    if (!Session.AppCanRun)
        return false;

    // The heartbeat starts only once the application can run, and ticks once a minute (60 × 1000
    // ms).
    m_heartbeat->setInterval(60 * 1000);
    m_heartbeat->start();

    WriteLog(QStringLiteral("Main Form: Registering Rescue Hot Key"));
    ZQX_RegisterRescueHotkey(this);

    WriteLog(QStringLiteral("Data Module: Getting InfoBar Chime from registry"));
    const QVariant chime = runtimeOption(QStringLiteral("InfoBar Chime"));
    // When no chime is stored, the default sound file is used.
    Shell.InfoBarChimeFile = chime.isValid() ? chime.toString() : QStringLiteral("ZQX-Notice01.wav");
    menuItem(QStringLiteral("mnuInfoBarWithPopup"))->setChecked(Settings.InfoBarWithPopup);

    // The reconnect countdown length comes from the cloud configuration file. The timer is only
    // created here; a remote disconnect starts it, and each one-second tick lowers the count by
    // one.
    FReconnectSeconds = ReadDisconnectTimeoutSeconds(cloudConfigFile());
    m_rdpCloseTimer = new QTimer(this);
    m_rdpCloseTimer->setObjectName(QStringLiteral("FRDPCloseTimer"));
    m_rdpCloseTimer->setInterval(1000);
    connect(m_rdpCloseTimer, &QTimer::timeout, this, &MainWindow::RDPCloseTimerFired);
    return Session.AppCanRun;
}

// Strips trailing slashes and backslashes from the document path and puts the file name in its
// parent folder. "D:/Data/Docs/" becomes "D:/Data/Docs", so the file sits in "D:/Data". Returns
// empty when there is no getter or no path.
QString MainWindow::cloudConfigFile() const
{
    const QString docMan = getDocManPath ? getDocManPath() : QString();
    if (docMan.isEmpty())
        return {};
    QString folder = docMan;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return QFileInfo(folder).absolutePath() + QLatin1Char('/') + QString::fromLatin1(CloudConfigFileName);
}

// Each guarded block reports its own failure and start-up continues. The login runs last, and its
// showing of the window triggers FormShow.
void MainWindow::DoStartupInitialization()
{
    WriteLog(QStringLiteral("Startup Initialization:  Setting Wallpaper or background color"));
    guarded(QStringLiteral("Startup Error setting up background color or image."),
            QStringLiteral("Error While Setting Background properties"), [this] {
                SetMainFormBackgroundColor();
                SetMainFormBackgroundImage();
                SetBackgroundStyle();
            });

    WriteLog(QStringLiteral("Startup Initialization: InitializeRegistryForNewInstalls"));
    guarded(QStringLiteral("Startup Error while initializing Windows Registry"),
            QStringLiteral("Error InitializeRegistryForNewInstalls"), [] { InitializeRegistryForNewInstalls(); });

    // Reports its own failures and never stops the start.
    GetNewestZQXVersion();

    WriteLog(QStringLiteral("Startup Initialization: initializing control settings "));
    guarded(QStringLiteral("Startup Error while initializing control settings."), {}, [this] {
        Shell.ActivityLogAccountKey.clear();
        menuItem(QStringLiteral("mnuDisableXDateReminders"))->setChecked(Settings.XDateRemindersOn);
        m_status->setPanelText(7, QStringLiteral("Ver. ") + Session.ProgramVersion);
        m_ribbon->setActiveTab(0);
    });

    // The start-up disconnects after reading the users, and only the login
    // connects again: the steps that read the database wait for it then,
    // instead of failing on the closed connection.
    m_databaseStepsPending = !QSqlDatabase::database(m_dm.IBCConnection1, false).isOpen();
    // With the connection open, the drop-down lists load now. Otherwise loginStep loads them once
    // the login has reconnected, so they load exactly once.
    if (!m_databaseStepsPending)
        vocabularyStep();

    WriteLog(QStringLiteral("Startup Initialization: Setting up User Preferences"));
    guarded(QStringLiteral("Startup Error setting Standard user preferences."), {}, [this] {
        SetAppZoomFactor();
        SetMemberPhotoMenuState();
        SetTaskFollowupMenuState();
        SetCommentBeepState();
    });

    // While the database steps are pending, only the reminder preference, read from the registry,
    // runs now. loginStep later runs GetGlobalSettings and SetupForNonCloudUsersOnly without
    // repeating the reminder read.
    if (!m_databaseStepsPending)
        advancedPreferencesStep();
    else
        guarded(QStringLiteral("Startup Error setting Advanced user preferences."), {},
                [this] { GetPendingReminderPreference(); });

    loginStep();
    WriteLog(QStringLiteral("After MainForm show"));
}

void MainWindow::vocabularyStep()
{
    WriteLog(QStringLiteral("Startup Initialization: Setting up Combo box lists."));
    guarded(QStringLiteral("Startup Error initializing drop-down lists."), {}, [this] {
        // The entry list passed in starts empty and is local to this step.
        QList<VocabularyEntry> entries;
        dropDownVocabularyLists().CreateListOfDropDownLists(entries);
        CopyCboLists();
        CreateBoatTypeList();
    });
}

void MainWindow::advancedPreferencesStep()
{
    guarded(QStringLiteral("Startup Error setting Advanced user preferences."), {}, [this] {
        GetGlobalSettings();
        SetupForNonCloudUsersOnly();
        GetPendingReminderPreference();
    });
}

// Any outcome other than Granted clears AppCanRun and leaves the window unshown.
void MainWindow::loginStep()
{
    WriteLog(QStringLiteral("Calling Login from StarupInitialization"));
    try {
        const LoginOutcome outcome = m_loginRunner(m_dm, this);
        if (outcome != LoginOutcome::Granted) {
            Session.AppCanRun = false;
            return;
        }
        // The flag is cleared first so the deferred database steps run only this once.
        if (m_databaseStepsPending) {
            m_databaseStepsPending = false;
            vocabularyStep();
            guarded(QStringLiteral("Startup Error setting Advanced user preferences."), {}, [this] {
                GetGlobalSettings();
                SetupForNonCloudUsersOnly();
            });
        }
        WriteLog(QStringLiteral("After login. Before Splash Caption change."));
        if (setSplashText)
            setSplashText(QStringLiteral("Almost Ready. One Moment"));
        WriteLog(QStringLiteral("Before MainForm.Show"));
        // show() runs showEvent and FormShow. An OpenTablesError from OpenRemainingTables passes
        // back through showEvent's rethrow to the catch below, which shows the table's own
        // message.
        show();
        raise();
        activateWindow();
        menuItem(QStringLiteral("mnuEnableCallLogHotkey"))->setChecked(Settings.CallLogHotKeyOn);
    } catch (const OpenTablesError &e) {
        // Says which table failed instead of a bare "Login error".
        MyMessageDialog(QString::fromUtf8(e.what()), mtCustom, tcbOk);
        Session.AppCanRun = false;
    } catch (const std::exception &) {
        MyMessageDialog(QStringLiteral("Login error"), mtCustom, tcbOk);
        Session.AppCanRun = false;
    }
}

// FormShow runs on the first showing only. The flag is set before the call, so a failed FormShow
// is not retried on a later show. On failure the splash is hidden and the error is rethrown to
// loginStep.
void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    try {
        FormShow();
    } catch (...) {
        if (hideSplash)
            hideSplash();
        throw;
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // FormActivate runs only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void MainWindow::FormShow()
{
    WriteLog(QStringLiteral("Main Form OnShow: On show procedure started. "));
    m_status->setPanelText(5, QStringLiteral("Showing Main Screen"));
    m_status->repaint();

    try {
        if (Dataset *users = m_dm.qProducers) {
            if (!users->isActive())
                users->open();
            // Positions the producer dataset on the logged-in user's producer code, opening the
            // dataset first if needed.
            users->locate(QStringLiteral("PK_PRODUCERS"), grUser.ProducerCode);
        }
    } catch (const std::exception &) {
        // The user row only positions the producer boxes; the start goes on.
    }

    InitializeSideBar();
    WriteLog(QStringLiteral("MainForm: Sidebar initialized."));

    // The agreement gate is asked once per run. A refusal clears AppCanRun, and FormShow then
    // carries on with its remaining steps.
    if (!m_agreementChecked) {
        m_agreementChecked = true;
        if (m_agreementGate && !m_agreementGate())
            Session.AppCanRun = false;
    }

    // A failure here throws OpenTablesError, which skips the rest of FormShow; showEvent then
    // hides the splash.
    OpenRemainingTables();
    WriteLog(QStringLiteral("MainForm: Child tables opened"));
    RestoreMRUs();

    WriteLog(QStringLiteral("Main Form Show: Getting Tool Tips switch from Registry"));
    const QVariant tips = runtimeOption(QStringLiteral("ShowTips"));
    // When no ShowTips value is stored, ShowTipsAtStartup keeps its current value.
    if (tips.isValid())
        ShowTipsAtStartup = ShowTipsValueIsOn(tips);
    menuItem(QStringLiteral("ShowTipOfTheDayAtStartup1"))->setChecked(ShowTipsAtStartup);

    WriteLog(QStringLiteral("Main Form Show: Getting QA preferences from Registry."));
    menuItem(QStringLiteral("mnuRemoteAppFiles"))->setVisible(Session.CloudMode);
    menuItem(QStringLiteral("mnuDownloadRemoteSupport"))->setVisible(!Session.CloudMode);
    menuItem(QStringLiteral("mnuEnableQAWarnings1"))->setChecked(Settings.QAWarningsOn);
    menuItem(QStringLiteral("mnuQualityAssuranceFunctions"))->setChecked(Settings.QualityAssuranceOn);
    menuItem(QStringLiteral("mnuQualityControlUtilities"))->setEnabled(Settings.QualityAssuranceOn);

    WriteLog(QStringLiteral("Main Form Show: Restore Window State."));
    RestoreWindowState();
    // The phone lookup is read by its first search, not here (see DataModule).

    WriteLog(QStringLiteral("MainForm: Form Show successful"));
    if (hideSplash)
        hideSplash();
}

void MainWindow::FormActivate()
{
    WriteLog(QStringLiteral("Main Form Activate procedure start."));
    WriteLog(QStringLiteral("MainForm: Activated."));
}

// The names are opened in list order. A missing dataset or a failed open throws OpenTablesError
// naming that dataset. Datasets already open, or opened on demand, are skipped.
void MainWindow::OpenRemainingTables()
{
    static const char *const Names[] = {
        "qMembers", "qPolSum", "qAuto", "qVeh", "qAFee", "qBoat", "qBFee", "qComm", "qCFee", "qEquake", "qEqFee",
        "qFire", "qFFee", "qFlood", "qFldFee", "qHealth", "qHlthFee", "qLife", "qLFee", "qSurp", "qSFee", "qUmb",
        "qUFee", "qWC", "qWFee", "qPending", "qAend", "qFend", "qBend", "qWC_CL", "qCend", "qCondo", "qCveh",
        "qCequip", "qCLoc", "qSPP", "qBldInfo", "qClaims", "qLUMemb", "qLUCarrier", "qLUBrokr", "qMakes", "qModels",
        "tblScheduler", "qSchedResources", "qSchedPending", "qPolUD", "qPropMan", "qPremFinCo", "qPremFin",
        "qPremFinPols", "qZips", "qGroups", "qFin", "qFinFee", "qCDrv", "qAHoldr", "qBHoldr", "qCHoldr", "qFHoldr",
        "qUHoldr", "qWHoldr", "qLenders", "qLUPolNames", "qActLogShortList"};
    WriteLog(QStringLiteral("Opening Child Table"));
    for (const char *name : Names) {
        Dataset *ds = m_dm.dataset(QString::fromLatin1(name));
        if (!ds)
            throw OpenTablesError(QStringLiteral("The data set %1 does not exist.").arg(QString::fromLatin1(name)).toStdString());
        // A dataset opened on demand opens when a screen first shows it.
        if (ds->isActive() || ds->openWhileUsed())
            continue;
        try {
            ds->open();
        } catch (const std::exception &e) {
            throw OpenTablesError(QStringLiteral("Error opening the data of %1:\n%2")
                                      .arg(QString::fromLatin1(name), QString::fromUtf8(e.what()))
                                      .toStdString());
        }
    }
    // The email files are opened outside the list. Their failure only shows a message and does not
    // stop start-up.
    try {
        if (m_dm.qEmailFiles && !m_dm.qEmailFiles->isActive())
            m_dm.qEmailFiles->open();
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), {});
    }
}

void MainWindow::RestoreWindowState()
{
    FormPlacementOptions options;
    options.DefaultLeft = 20;
    options.DefaultTop = 20;
    options.DefaultWidth = 1000;
    options.DefaultHeight = 700;
    options.MinWidth = 300;
    options.MinHeight = 200;
    options.MinVisible = 100;
    const QString section = QString::fromLatin1(RunTimeOptions);
    // Whether a placement is stored is tested before it is restored, so the first start can be
    // told apart from later ones.
    const bool ownPlacement = HasStoredFormPlacement(platform::SettingsRoot::User, kProductRegistryKey, section);
    RestoreFormPlacement(this, platform::SettingsRoot::User, kProductRegistryKey, section, options);
    // On the first start the window is maximized on the work area and the clamp is skipped.
    if (!ownPlacement) {
        // The first start: a small window in a corner of a large screen cuts
        // the ribbon and the account screen for nothing. The window takes
        // the screen's work area; the user's placement counts from then on.
        if (QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen()) {
            setGeometry(scr->availableGeometry());
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        return;
    }
    ClampToCurrentScreen();
}

// A maximized window is left alone. Otherwise the window is first shrunk to fit the work area,
// then moved back inside it; right() + 1 is used because QRect::right is one less than left plus
// width. For an area of (0,0,1920,1040) and a 800x600 window at (1500,100), left becomes 1920 -
// 800 = 1120, and top stays 100 because 700 ≤ 1040.
void MainWindow::ClampToCurrentScreen()
{
    if (isMaximized())
        return;
    QScreen *scr = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!scr)
        return;
    const QRect area = scr->availableGeometry();
    QRect r = geometry();
    int width = std::min(r.width(), area.width());
    int height = std::min(r.height(), area.height());
    int left = r.left();
    int top = r.top();
    if (left + width > area.right() + 1)
        left = area.right() + 1 - width;
    left = std::max(left, area.left());
    if (top + height > area.bottom() + 1)
        top = area.bottom() + 1 - height;
    top = std::max(top, area.top());
    setGeometry(left, top, width, height);
}

bool MainWindow::HideSideBarItems(const QString &itemName)
{
    QVariant value;
    GetRegistryData(rrUser, QStringLiteral("Sidebar Items"), itemName, value);
    // Reads the separate "Sidebar Items" section. Only the exact value "Hide" hides an item; a
    // missing value leaves it shown.
    return value.isValid() && value.toString() == QLatin1String("Hide");
}

void MainWindow::InitializeSideBar()
{
    for (const QString &item : m_sideBar->storeItems())
        if (HideSideBarItems(item))
            m_sideBar->removeStoreItem(item);
}

void MainWindow::GetGlobalSettings()
{
    // One query object on the main connection serves both switch reads.
    Dataset query(m_dm.IBCConnection1);
    Shell.StatusChangesPremium = ReadGlobalSwitch(query, QStringLiteral("StatChgsPremium"));
    Shell.AutoVehiclePremiumCalc = ReadGlobalSwitch(query, QStringLiteral("AutoVehPremCalc"));
}

void MainWindow::CreateBoatTypeList()
{
    // The error is shown here and not rethrown, so the guarded block in vocabularyStep still
    // treats the step as successful.
    try {
        SeedBoatTypeList(m_dm.IBCConnection1);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QStringLiteral("Error creating boat type list."));
    }
}

void MainWindow::SetAppZoomFactor()
{
    try {
        // A missing or non-numeric value reads as 0, which means 100. A stored 125 shows "Zoom:
        // 125%". FormClose writes the tag back as ZoomFactor.
        const int zoom = runtimeOption(QStringLiteral("ZoomFactor")).toInt();
        m_status->setTag(zoom == 0 ? 100 : zoom);
        m_status->setPanelText(MainStatusBar::ZoomPanel,
                               QStringLiteral("Zoom: %1%").arg(m_status->Tag()));
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error setting zoom factor."), mtError);
    }
}

void MainWindow::SetMemberPhotoMenuState()
{
    const QVariant value = runtimeOption(QStringLiteral("ShowMemberPhoto"));
    // With nothing stored, the photo menu item is checked. A stored value checks it only when it
    // is "1", the value FormClose writes for checked.
    menuItem(QStringLiteral("mnuShowMemberPhoto"))->setChecked(!value.isValid() || value.toString() == QLatin1String("1"));
}

void MainWindow::SetTaskFollowupMenuState()
{
    const QVariant value = runtimeOption(QStringLiteral("ShowTaskFollowup"));
    // With nothing stored, the current Shell value stays. It is then copied to TaskGlobals so both
    // agree.
    if (value.isValid())
        Shell.TaskFollowupNotices = value.toString() == QLatin1String("YES");
    TaskGlobals.TaskFollowupNotices = Shell.TaskFollowupNotices;
    menuItem(QStringLiteral("mnuShowTaskFollowup"))->setChecked(Shell.TaskFollowupNotices);
}

void MainWindow::SetCommentBeepState()
{
    const QVariant value = runtimeOption(QStringLiteral("Play Comment Beep"));
    // Only the exact, case-sensitive "YES" turns the beep on; a missing value keeps the current
    // setting.
    if (value.isValid())
        Settings.PlayCommentBeepOn = value.toString() == QLatin1String("YES");
    menuItem(QStringLiteral("mnuBeeponCautionComments"))->setChecked(Settings.PlayCommentBeepOn);
}

void MainWindow::GetPendingReminderPreference()
{
    const QVariant value = runtimeOption(QStringLiteral("HidePendingReminder"));
    // With nothing stored, reminders are not hidden and the menu item is checked.
    const bool hide = value.isValid() && value.toString() == QLatin1String("YES");
    Settings.HidePendingReminderOn = hide;
    menuItem(QStringLiteral("mnuShowTaskReminders1"))->setChecked(!hide);
}

void MainWindow::SetMainFormBackgroundColor()
{
    const QVariant value = runtimeOption(QStringLiteral("BackgroundColor"));
    if (!value.isValid())
        return;
    bool ok = false;
    const int bgr = value.toInt(&ok);
    if (!ok) {
        ZQXShowMessage(QStringLiteral("Error while setting Background Color."), mtError);
        return;
    }
    // Stored as the classic colour value: blue in the high byte, red in the low.
    m_mdi->setBackground(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    // Cleared after a colour is set; SetBackgroundStyle, which runs next, can set it again.
    m_wallpaperShown = false;
}

void MainWindow::SetMainFormBackgroundImage()
{
    const QVariant value = runtimeOption(QStringLiteral("Background"));
    // A stored value replaces the wallpaper file. A missing file is skipped silently, and only a
    // file that fails to load shows a message.
    if (value.isValid())
        Shell.WallpaperFile = value.toString();
    if (Shell.WallpaperFile.isEmpty() || !QFileInfo::exists(Shell.WallpaperFile))
        return;
    QImage image;
    if (!image.load(Shell.WallpaperFile)) {
        ZQXShowMessage(QStringLiteral("Minor error while loading Background Wallpaper."), mtError);
        return;
    }
    m_wallpaper = image;
    m_mdi->viewport()->update();
}

void MainWindow::SetBackgroundStyle()
{
    const QVariant value = runtimeOption(QStringLiteral("Background Style"));
    if (!value.isValid())
        return;
    bool ok = false;
    const int style = value.toInt(&ok);
    if (!ok) {
        ZQXTaskDlg(QStringLiteral("Problem setting background style."), mtError, tcbOk);
        WriteLog(QStringLiteral("Error in SetBackgroundStyle"));
        return;
    }
    // Style 0 sets the wallpaper flag and style 1 clears it. Any other number leaves it as the
    // colour step set it.
    if (style == 0)
        m_wallpaperShown = true;
    else if (style == 1)
        m_wallpaperShown = false;
}

} // namespace zqx
