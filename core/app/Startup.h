#pragma once
#include "core/app/SessionTracker.h"
#include <QString>
#include <QStringList>

#include <functional>

// The main program's start-up sequence and what belongs to the start and the
// end of a run: the cloud-mode decision, the application's "terminate"
// request, the database link flag with the connection's three events, and
// the removal of this run's session row.
//
// The windows of each step are the program's; the order of the steps, the
// can-run checks between them and the trace lines are here, so that the
// sequence runs in a test with the windows replaced.
namespace zqx {

class DataModule;

// The database link is up: set after a connection opens, cleared when it is
// lost.
extern bool DBConnected;

// The environment variable and the third argument that switch cloud mode on.
inline constexpr char CloudModeVariable[] = "ZQXCloud";
inline constexpr char CloudModeArgument[] = "ZQXCloud";

// Cloud mode: the variable ZQXCloud holds exactly "1", or else the third
// argument (arguments without the program name; the first two are the
// database alias and host) is exactly "ZQXCloud". Case-sensitive.
bool DecideCloudMode(const QString &cloudVariable, const QStringList &arguments);
// The same with the variable read from the environment.
bool DecideCloudMode(const QStringList &arguments);

// The splash's version line: "Version:   " + version, in cloud mode
// "ZQX Cloud Version:  " + version; "Version information unavailable" when
// the version is empty (the version block could not be read).
QString SplashVersionText(const QString &fileVersion, bool cloudMode);

// The program was told to end (by a failed start-up, the nightly close, the
// login ...). The start-up sequence looks at it after the main window is
// made; once the message loop runs, the request also ends the loop.
void ApplicationTerminate();
bool ApplicationTerminated();
// Back to "not told" (tests, and a new start in the same process).
void ResetApplicationTerminated();

// The connection's events, called by whoever opens or closes the data
// module's connection. After connect: DBConnected := true, trace "Database
// CONNECTED.". After disconnect: trace "Database DISCONNECTED.". Lost: the
// link is down (DBConnected := false); the reconnection is the connecting
// code's, and nothing is shown.
void IBCConnection1AfterConnect();
void IBCConnection1AfterDisconnect();
void IBCConnection1ConnectionLost();

// Removes this run's session row: "DELETE FROM USER_SESSIONS WHERE
// SESSION_ID = :S" with Session.SessionID, on the data module's
// qSessionLastSeenUpdate. Nothing when the table does not exist, when there is
// no session id yet or when the connection is not open. On the way out a
// failure must not stop the close: it goes to the trace log only.
void SetUSER_FLAGtoN(DataModule &dm);

// The data module's part of the start: makes dm.SetUSER_FLAGtoN remove the
// session row, runs dm.DataModuleCreate and tells the application to
// terminate when it cannot run. When the administration program cannot be
// started, its error is shown (titled "Error") after the data module has
// closed down, and the application terminates.
void StartDataModule(DataModule &dm, const QStringList &arguments);

// The login: shows the login dialog and grants access (connects again, reads
// the user's rights, writes the session row); false when no access was
// granted. Until the login is built in, a stand-in tells the user so and
// grants nothing.
using LoginHook = std::function<bool()>;
void setShowLogin(LoginHook hook); // empty: back to the stand-in
bool ShowLogin();

// The main window's part of the start, once it exists: the login runs unless
// the start has already failed; no access clears Session.AppCanRun.
void MainFormStartup();

// The key of the per-user instance lock of cloud mode: "ZQX3_" + user name.
QString UserInstanceKey();

// "Closing in " + seconds + " seconds if not restored.".
QString ConnectionClosingMessage(int seconds);

// The windows and objects of each start-up step; the program creates real
// ones, tests record the calls. Every step reads and clears
// Session.AppCanRun the way the step's own code does.
class StartupHost
{
public:
    virtual ~StartupHost();
    // Hourglass cursor on or off.
    virtual void setBusyCursor(bool busy) = 0;
    // The application's title "ZQX Orvello".
    virtual void initializeApplication() = 0;
    // Creates and shows the splash, which decides Session.CloudMode.
    virtual void showSplash() = 0;
    // Creates DM and runs its start-up (connection, validation). A failure
    // leaves Session.AppCanRun false and the application told to terminate.
    virtual void createDataModule() = 0;
    virtual void createReportDataModule() = 0;
    // Cloud mode: takes this user's instance lock; false when another
    // instance of the same user holds it.
    virtual bool acquireUserInstance() = 0;
    // "ZQX ALREADY OPEN." for five seconds, modal.
    virtual void showPriorInstanceFlash() = 0;
    // Asks the other instance to bring its main window forward, maximised.
    virtual void raisePriorInstance() = 0;
    // Closes the data module's connection.
    virtual void disconnectDatabase() = 0;
    // Frees the data module (closing its connection first).
    virtual void freeDataModule() = 0;
    // Creates the main window, which shows the login and writes the session
    // row; clears Session.AppCanRun when it cannot go on.
    virtual void createMainForm() = 0;
    // Runs pending events.
    virtual void processMessages() = 0;
    // Frees the main window and the login dialog.
    virtual void freeMainForm() = 0;
    virtual void createAccountScreen() = 0;
    virtual void createQueryViewGrid() = 0;
    virtual void createListEditor() = 0;
    virtual void createListLookup() = 0;
    // Creates the shared Flash form unless it exists.
    virtual void createFlash() = 0;
    // Frees the login dialog, then the splash.
    virtual void freeLoginAndSplash() = 0;
    // Runs until the program closes; returns the loop's exit code.
    virtual int runMessageLoop() = 0;
};

// The main routine after the application object exists, in the order of the
// start-up: splash, data module, report data module, the cloud instance check,
// main window, then the remaining shared forms and the message loop. Returns
// the exit code: the loop's, 0 after handing over to an instance already
// running, 1 when the start failed (the can-run flag was cleared).
int RunStartup(StartupHost &host);

} // namespace zqx
