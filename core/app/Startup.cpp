/*
 * Drives the program's start: RunStartup calls the StartupHost steps in order and checks
 * Session.AppCanRun and the terminate flag between them to pick the exit code. The helpers keep
 * the state those checks read: the terminate flag, the DBConnected link flag moved by the
 * connection events, and the login hook MainFormStartup calls. StartDataModule turns a failed
 * data-module start into the terminate request that RunStartup later sees.
 */
#include "core/app/Startup.h"

#include "core/app/BenchMarker.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <exception>

namespace zqx {

// Only IBCConnection1AfterConnect sets it and only IBCConnection1ConnectionLost clears it; a plain
// disconnect leaves it as it was.
bool DBConnected = false;

namespace {

// Set by ApplicationTerminate and cleared only by ResetApplicationTerminated; RunStartup reads it
// once the main window has been created.
bool g_terminated = false;


} // namespace

bool DecideCloudMode(const QString &cloudVariable, const QStringList &arguments)
{
    if (cloudVariable == QLatin1String("1"))
        return true;
    // value(2) gives an empty string when fewer than three arguments are given, so a short list
    // means local mode. For example {alias, host, "ZQXCloud"} is cloud mode, and the variable
    // holding "1" wins whatever the arguments are.
    return arguments.value(2) == QLatin1String(CloudModeArgument);
}

bool DecideCloudMode(const QStringList &arguments)
{
    return DecideCloudMode(qEnvironmentVariable(CloudModeVariable), arguments);
}

QString SplashVersionText(const QString &fileVersion, bool cloudMode)
{
    if (fileVersion.isEmpty())
        return QStringLiteral("Version information unavailable");
    return (cloudMode ? QStringLiteral("ZQX Cloud Version:  ") : QStringLiteral("Version:   ")) + fileVersion;
}

void ApplicationTerminate()
{
    g_terminated = true;
}

bool ApplicationTerminated()
{
    return g_terminated;
}

void ResetApplicationTerminated()
{
    g_terminated = false;
}

void IBCConnection1AfterConnect()
{
    DBConnected = true;
    WriteLog(QStringLiteral("Database CONNECTED."));
}

void IBCConnection1AfterDisconnect()
{
    WriteLog(QStringLiteral("Database DISCONNECTED."));
}

void IBCConnection1ConnectionLost()
{
    DBConnected = false;
}

void SetUSER_FLAGtoN(DataModule &dm)
{
    // One way to remove the session row, shared with the login's tracker.
    zqx::SetUSER_FLAGtoN(dm.IBCConnection1);
}


void StartDataModule(DataModule &dm, const QStringList &arguments)
{
    // Installed before DataModuleCreate so the data module can already remove the session row
    // while a failing create closes down.
    InstallSessionRowRemoval(dm);
    try {
        // Only std::exception is caught here; any other exception leaves this function.
        dm.DataModuleCreate(arguments);
    } catch (const std::exception &e) {
        // The data module has already removed the session row, cleared the
        // can-run flag and disconnected.
        Session.AppCanRun = false;
        ZQXShowMessageT(QString::fromUtf8(e.what()), QStringLiteral("Error"), QStringLiteral("E"));
    }
    // Also covers a create that returned normally but cleared the can-run flag itself.
    if (!Session.AppCanRun)
        ApplicationTerminate();
}

namespace {

LoginHook &loginHook()
{
    static LoginHook hook;
    return hook;
}

} // namespace

void setShowLogin(LoginHook hook)
{
    loginHook() = std::move(hook);
}

bool ShowLogin()
{
    if (loginHook())
        return loginHook()();
    ZQXShowMessageT(QStringLiteral("The login is not available yet in this build, so ZQX cannot be used yet."),
                    QStringLiteral("Login not available yet"), QStringLiteral("I"));
    return false;
}

void MainFormStartup()
{
    // A start that failed in the data module (flag cleared, terminate requested) never reaches the
    // login.
    if (!Session.AppCanRun || ApplicationTerminated())
        return;
    if (!ShowLogin())
        Session.AppCanRun = false;
}

QString UserInstanceKey()
{
    return QStringLiteral("ZQX3_") + GetWindowsUserName();
}

QString ConnectionClosingMessage(int seconds)
{
    return QStringLiteral("Closing in ") + QString::number(seconds) + QStringLiteral(" seconds if not restored.");
}

StartupHost::~StartupHost() = default;

int RunStartup(StartupHost &host)
{
    // 1-2
    host.setBusyCursor(true);
    host.initializeApplication();
    host.showSplash();

    // 3-4
    host.createDataModule();
    if (!Session.AppCanRun)
        WriteLog(QStringLiteral("AppCanRun = False in DPR after DM create"));
    host.createReportDataModule();

    // 5
    if (Session.CloudMode) {
        WriteLog(QStringLiteral("Application DPR: Running in the Cloud."));
        // A failure anywhere on the hand-over road must not keep the user
        // out: the start goes on as if no other instance ran.
        try {
            // False means another instance of this user holds the lock: this run hands over and
            // ends with exit code 0 instead of building its own windows.
            if (!host.acquireUserInstance()) {
                WriteLog(QStringLiteral("Showing Flash message about prior instance --- switching"));
                host.showPriorInstanceFlash();
                WriteLog(QStringLiteral("Prior instance Flash closed normally"));
                host.raisePriorInstance();
                WriteLog(QStringLiteral("App Process ending after switching to prior instance."));
                host.disconnectDatabase();
                host.freeDataModule();
                return 0;
            }
        } catch (...) {
        }
    } else {
        WriteLog(QStringLiteral("Application DPR: Running in LOCAL setup."));
    }

    // 6
    host.createMainForm();

    // 7
    if (ApplicationTerminated()) {
        // Reached, for example, when the data module's start failed: StartDataModule cleared the
        // flag and requested the terminate, the main window skipped the login, and this branch
        // returns 1. A terminate with the flag still set returns 0.
        WriteLog(QStringLiteral("DPR: Application Terminated."));
        host.disconnectDatabase();
        // Pending events run after the connection closes and before the data module and the main
        // window are freed.
        host.processMessages();
        host.freeDataModule();
        host.freeMainForm();
        host.setBusyCursor(false);
        return Session.AppCanRun ? 0 : 1;
    }

    // 8
    if (!Session.AppCanRun)
        WriteLog(QStringLiteral("AppCanRun = False After Main Form created"));
    if (Session.AppCanRun) {
        WriteLog(QStringLiteral("Application DPR:  Proceding to open remining forms -- Account screen is next."));
        host.setBusyCursor(true);
        WriteLog(QStringLiteral("Application DPR: Creating frmAccnt  (Account MDI Form)"));
        host.createAccountScreen();
        benchMarker("account-screen-ready");
        WriteLog(QStringLiteral("Application DPR: Creating dlgQueryViewGrid."));
        host.createQueryViewGrid();
        WriteLog(QStringLiteral("Application DPR: Creating ListEditor ."));
        host.createListEditor();
        WriteLog(QStringLiteral("Application DPR: Creating dlgListLookup ."));
        host.createListLookup();
        WriteLog(QStringLiteral("Application DPR: Creating Flash window ."));
        host.createFlash();
        WriteLog(QStringLiteral("Application DPR: Free and nil Login window. Then Splash ."));
        host.freeLoginAndSplash();
        host.setBusyCursor(false);
        WriteLog(QStringLiteral("Application DPR: Cursor returned to normal and Application Started."));
        return host.runMessageLoop();
    }

    // 9
    WriteLog(QStringLiteral("Application DPR:  AppCanRun is False."));
    host.disconnectDatabase();
    host.freeDataModule();
    host.freeMainForm();
    host.setBusyCursor(false);
    // Recorded so that ApplicationTerminated reports the failed start to any later check.
    ApplicationTerminate();
    return 1;
}

} // namespace zqx
