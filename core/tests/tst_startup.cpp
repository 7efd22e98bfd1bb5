/*
 * Drives the whole program start, `RunStartup`, through a `StartupHost` whose window steps only
 * record their names, while the data module is a real one over a Firebird test database. Each test
 * reads the trace log back and compares the step order, the login prompts and any user messages
 * against a fixed script for the path taken. The paths covered are a normal start, refused login,
 * failed connection, a database without users, and cloud-mode single-instance hand-over. Free
 * helpers for the cloud-mode decision, splash text, session row removal and connection events are
 * checked on their own.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/app/SessionState.h"
#include "core/app/Startup.h"
#include "core/app/TraceLog.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace zqx;
using zqx::platform::SingleInstance;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// The USER_SESSIONS layout, used by `sessionRowRemoval` to build its table without the rest of the
// login tables.
const QString kUserSessions = QStringLiteral(
    "CREATE TABLE USER_SESSIONS (SESSION_ID VARCHAR(64) NOT NULL PRIMARY KEY, USER_NAME VARCHAR(100), "
    "MACHINE_NAME VARCHAR(100), PRODUCER VARCHAR(100), LAST_SEEN TIMESTAMP, ACTIVE_FLAG CHAR(1), "
    "LOGIN_TIME TIMESTAMP)");
// One producer row; the database needs at least one user, or startup hands over to the
// administration program.
const QString kOneUser = QStringLiteral(
    "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('AAA', 'Ann', 'F', 'h1')");

// True when the list ends with `tail`; the size check keeps `mid` from getting a negative start.
bool endsWith(const QStringList &list, const QStringList &tail)
{
    // `mid` takes the last `tail.size()` entries, which are then compared element by element.
    return list.size() >= tail.size() && list.mid(list.size() - tail.size()) == tail;
}

// The trace's messages, without their time stamps.
QStringList traceMessages()
{
    // An unreadable or absent trace file gives an empty list, which then fails the comparison
    // against the expected messages.
    QFile f(TraceLogFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines)
        out << line.mid(line.indexOf(QStringLiteral(" - ")) + 3);
    // The first two lines of every trace are skipped, so the expected lists start at the first
    // message of the run.
    return out.mid(2); // the banner and "Logging started"
}

// The data module's trace lines for a successful connection, shared by every test that gets past
// connecting.
const QStringList kDataModuleNormal = {
    "Data Module: Create event started",
    "Data Module: Connecting to DB.",
    "Initializing Global Variables.",
    "Data Module:  Normal connection. ",
    "Data Module: Begin Startup Validation",
    "Locating database.",
    "Data Module: Finished Startup Validation",
    "Data Module: Read Registry - QA Warning switch",
    "Data Module: Splash Screen opening",
};

// The trace lines after a successful login, from the account screen up to the message loop.
const QStringList kRemainingForms = {
    "Application DPR:  Proceding to open remining forms -- Account screen is next.",
    "Application DPR: Creating frmAccnt  (Account MDI Form)",
    "Application DPR: Creating dlgQueryViewGrid.",
    "Application DPR: Creating ListEditor .",
    "Application DPR: Creating dlgListLookup .",
    "Application DPR: Creating Flash window .",
    "Application DPR: Free and nil Login window. Then Splash .",
    "Application DPR: Cursor returned to normal and Application Started.",
};

// The steps' windows replaced by a record of the calls; the data module is
// the real one, over a test database (or a connection that fails).
class RecordingHost : public StartupHost
{
public:
    // Every step the startup calls, in call order; the tests compare this list or its tail.
    QStringList calls;
    QString databaseFile;      // empty: the connection fails
    QString instanceKey;       // the per-user lock of cloud mode
    // Makes the prior-instance flash throw, to drive the failure path of the hand-over.
    bool throwInFlash = false;
    // Counts how often the data module starts the administration program.
    int adminStarts = 0;
    // The data module is owned here, created in `createDataModule` and destroyed in
    // `freeDataModule`.
    std::unique_ptr<DataModule> dm;
    // Keeps the lock object alive after `acquireUserInstance`, so a test can check whether this
    // run became the primary instance.
    std::unique_ptr<SingleInstance> instance;

    void setBusyCursor(bool busy) override { calls << (busy ? "busy" : "normal"); }
    void initializeApplication() override { calls << "application"; }
    void showSplash() override { calls << "splash"; }
    // Builds a real `DataModule` with injected connector and launcher, then starts it, so
    // connection and first-start handling run as in the program.
    void createDataModule() override
    {
        calls << "DM";
        // A connection name made unique with a fresh UUID, so data modules from different tests
        // never share a connection.
        dm = std::make_unique<DataModule>(QStringLiteral("startup_test_") + QUuid::createUuid().toString(QUuid::Id128));
        const QString file = databaseFile;
        // `databaseFile` is copied into the lambda, so the connector does not depend on the host's
        // field later.
        dm->setConnector([file](QSqlDatabase &conn, const QStringList &) {
            ConnectionInfo info;
            info.host = QStringLiteral("EMBEDDED");
            info.alias = file;
            // With no file, the connector reports a network error without trying to connect, which
            // is how the failed-connection test gets its error.
            if (file.isEmpty())
                info.errorText = QStringLiteral("Unable to complete network request to host \"nowhere\".");
            else if (!openFirebird(conn, file, info.host, {}, TestDatabase::userName(), TestDatabase::password()))
                info.errorText = conn.lastError().text();
            return info;
        });
        // Counts the launch and returns 0 instead of starting any program.
        dm->setLauncher([this](const QString &, const QString &) {
            ++adminStarts;
            return 0;
        });
        // Startup continues only after the data module has tried to connect and run its checks.
        StartDataModule(*dm, {});
    }
    void createReportDataModule() override { calls << "DMRpt"; }
    // The result is `tryAcquire`'s: false when another holder already has the same key.
    bool acquireUserInstance() override
    {
        calls << "instance lock";
        instance = std::make_unique<SingleInstance>(instanceKey);
        // On success this run holds the lock until `instance` is destroyed.
        return instance->tryAcquire();
    }
    // Records the call, and throws when `throwInFlash` is set.
    void showPriorInstanceFlash() override
    {
        calls << "flash";
        // `std::runtime_error` derives from `std::exception`, so any handler for that base type
        // catches it.
        if (throwInFlash)
            throw std::runtime_error("no window");
    }
    void raisePriorInstance() override { calls << "raise"; }
    // Disconnects the real data module, not only the record.
    void disconnectDatabase() override
    {
        calls << "disconnect";
        dm->disconnectDatabase();
    }
    // Destroys the data module; `dm` must not be used after this.
    void freeDataModule() override
    {
        calls << "free DM";
        dm.reset();
    }
    // Records the step and then runs `MainFormStartup`, so the login and the `AppCanRun` check
    // happen there.
    void createMainForm() override
    {
        calls << "main form";
        // `MainFormStartup` is where the login callback set in `init` is called.
        MainFormStartup();
    }
    void processMessages() override { calls << "messages"; }
    void freeMainForm() override { calls << "free main form"; }
    void createAccountScreen() override { calls << "account screen"; }
    void createQueryViewGrid() override { calls << "query grid"; }
    void createListEditor() override { calls << "list editor"; }
    void createListLookup() override { calls << "list lookup"; }
    void createFlash() override { calls << "shared flash"; }
    void freeLoginAndSplash() override { calls << "free login and splash"; }
    // Returns 0 at once, which becomes `RunStartup`'s result on a normal start.
    int runMessageLoop() override
    {
        calls << "message loop";
        return 0;
    }
};

} // namespace

// Each test gets a fresh user data folder with tracing switched on; the login window is replaced
// by a callback that counts calls.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the whole run at once if the test database engine is not available.
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        // Adds and removes a Firebird connection under a name no test uses, before any test runs.
        addFirebirdConnection(QStringLiteral("startup_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("startup_engine_setup"));
    }

    void init()
    {
        m_data = std::make_unique<zqx::test::ScopedUserDataDir>();
        // An empty switch file is enough; its presence is what turns tracing on when `InitTrace`
        // runs next.
        QFile sw(TraceSwitchFilePath());
        QVERIFY(sw.open(QIODevice::WriteOnly));
        sw.close();
        // Tracing must be started after the switch file exists, or no trace would be written.
        InitTrace(QStringLiteral("ZQX3.EXE"));
        m_logins = 0;
        // The lambda reads `m_loginGrants` when it is called, not when it is set, so a test can
        // change the field before `RunStartup`.
        setShowLogin([this] {
            ++m_logins;
            return m_loginGrants;
        });
        // By default every login is granted; `refusedLoginEndsTheStart` sets this to false.
        m_loginGrants = true;
    }

    // Undoes `init` in reverse and clears the globals and the application-terminated flag that
    // startup sets.
    void cleanup()
    {
        setShowLogin({});
        ResetSessionState();
        ResetApplicationTerminated();
        // With the switch file gone, the next `InitTrace` turns tracing off.
        QFile::remove(TraceSwitchFilePath());
        // The switch must be removed first, so that this call turns tracing off.
        InitTrace(QStringLiteral("ZQX3.EXE")); // off again
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        m_data.reset();
    }

    // Each row gives the environment variable, the command-line arguments and whether cloud mode
    // results.
    void cloudModeDecision_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cloud");
        // The variable turns cloud mode on only when it is exactly "1".
        QTest::newRow("variable 1") << "1" << QStringList() << true;
        QTest::newRow("variable true") << "true" << QStringList() << false;
        // Cloud mode also comes from the third argument being "ZQXCloud", whatever the variable
        // holds.
        QTest::newRow("variable true, third argument") << "true" << QStringList({"db", "host", "ZQXCloud"}) << true;
        QTest::newRow("third argument only") << "" << QStringList({"db", "host", "ZQXCloud"}) << true;
        // The argument is matched case-sensitively, so "zqxcloud" does not count.
        QTest::newRow("third argument other case") << "" << QStringList({"db", "host", "zqxcloud"}) << false;
        // The argument counts only in third position.
        QTest::newRow("first argument") << "" << QStringList({"ZQXCloud"}) << false;
        // The variable is not trimmed: "1 " is not "1".
        QTest::newRow("variable 1 with a blank") << "1 " << QStringList() << false;
        QTest::newRow("variable 0") << "0" << QStringList() << false;
    }
    // Runs once per row of `cloudModeDecision_data`.
    void cloudModeDecision()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, arguments);
        QFETCH(bool, cloud);
        QCOMPARE(DecideCloudMode(variable, arguments), cloud);
    }

    // The local and cloud texts use different labels and spacing.
    void splashVersionText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QString>("text");
        QTest::newRow("local") << "3.12.0.0" << false << "Version:   3.12.0.0";
        QTest::newRow("cloud") << "3.12.0.0" << true << "ZQX Cloud Version:  3.12.0.0";
        // An empty version gives the unavailable text, in cloud mode and local mode alike.
        QTest::newRow("unreadable") << "" << true << "Version information unavailable";
    }
    void splashVersionText()
    {
        QFETCH(QString, version);
        QFETCH(bool, cloud);
        QFETCH(QString, text);
        QCOMPARE(SplashVersionText(version, cloud), text);
    }

    // A database with one user and a granted login goes through every step and returns 0.
    void normalStartReachesTheMessageLoop()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        RecordingHost host;
        host.databaseFile = db.filePath();
        // The 0 is the message loop's return value.
        QCOMPARE(RunStartup(host), 0);
        QCOMPARE(traceMessages(), kDataModuleNormal + QStringList{"Application DPR: Running in LOCAL setup."}
                                      + kRemainingForms);
        // The login is shown exactly once.
        QCOMPARE(m_logins, 1);
        QVERIFY(messages.requests().isEmpty());
        // The busy cursor is requested twice, before the main form and after it, and set back to
        // normal just before the message loop.
        QCOMPARE(host.calls, QStringList({"busy", "application", "splash", "DM", "DMRpt", "main form", "busy",
                                          "account screen", "query grid", "list editor", "list lookup",
                                          "shared flash", "free login and splash", "normal", "message loop"}));
    }

    // Refusing the login makes `RunStartup` return 1 without opening the account screen.
    void refusedLoginEndsTheStart()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        m_loginGrants = false;
        RecordingHost host;
        host.databaseFile = db.filePath();
        // 1 is returned without entering the message loop.
        QCOMPARE(RunStartup(host), 1);
        const QStringList expected = kDataModuleNormal + QStringList{"Application DPR: Running in LOCAL setup.",
                                                                     "AppCanRun = False After Main Form created",
                                                                     "Application DPR:  AppCanRun is False."};
        QCOMPARE(traceMessages(), expected);
        QVERIFY(!host.calls.contains("account screen"));
        // The refused start disconnects, frees the data module and the main form, then restores
        // the cursor.
        QVERIFY(endsWith(host.calls, {"disconnect", "free DM", "free main form", "normal"}));
    }

    // The stand-in login says so and grants nothing.
    void loginStandInGrantsNothing()
    {
        setShowLogin({});
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        QVERIFY(!ShowLogin());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Login not available yet"));
    }

    // No database file is given, so the connector reports a network error.
    void failedConnectionShowsNoLoginAndNoAccountScreen()
    {
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        // `databaseFile` stays empty, which selects the connector's error branch.
        RecordingHost host;
        // `RunStartup` returns 1.
        QCOMPARE(RunStartup(host), 1);
        QCOMPARE(traceMessages(), QStringList({
                                      "Data Module: Create event started",
                                      "Data Module: Connecting to DB.",
                                      "Initializing Global Variables.",
                                      "DataMod: Before setUser_FlagtoN",
                                      "DataMod: after Error Msg and Application.Terminate.  ",
                                      "AppCanRun = False in DPR after DM create",
                                      "Application DPR: Running in LOCAL setup.",
                                      "DPR: Application Terminated.",
                                  }));
        // The login is never shown when the connection fails.
        QCOMPARE(m_logins, 0);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().kind, int(mtError));
        QVERIFY(messages.requests().first().text.startsWith("Unable to complete network request"));
        QVERIFY(!host.calls.contains("account screen"));
        // The main form is still created; after it the database is disconnected and pending
        // messages are processed before both modules are freed.
        QVERIFY(endsWith(host.calls, {"main form", "disconnect", "messages", "free DM", "free main form", "normal"}));
    }

    // Without the `kOneUser` row the database has no users, so the data module starts the
    // administration program and ends the start.
    void databaseWithoutUsersHandsOverToTheAdministrationProgram()
    {
        // The base schema alone, with no producer row inserted.
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        RecordingHost host;
        host.databaseFile = db.filePath();
        QCOMPARE(RunStartup(host), 1);
        QCOMPARE(traceMessages(), kDataModuleNormal + QStringList({
                                                          "AppCanRun = False in DPR after DM create",
                                                          "Application DPR: Running in LOCAL setup.",
                                                          "DPR: Application Terminated.",
                                                      }));
        // The launcher is called exactly once.
        QCOMPARE(host.adminStarts, 1);
        QCOMPARE(m_logins, 0);
        // Told that it runs next, then that this program closes: no silent end.
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests().first().title, QStringLiteral("No Users assigned."));
        QCOMPARE(messages.requests().last().text, DataModule::FirstStartClosingText());
        QVERIFY(!host.calls.contains("account screen"));
    }

    // A second start of the same user in cloud mode hands over and ends with
    // 0 before the main window; the first instance is a real lock holder.
    void cloudSecondInstanceHandsOver()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        // A fresh key per test keeps these locks from clashing with each other or with another
        // run.
        const QString key = QStringLiteral("ZQX3_startup_") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(key);
        // The first holder has the lock, so the host's `tryAcquire` fails and startup takes the
        // hand-over path.
        QVERIFY(first.tryAcquire());
        // The lock is consulted only in cloud mode.
        Session.CloudMode = true;
        RecordingHost host;
        host.databaseFile = db.filePath();
        host.instanceKey = key;
        // The hand-over returns 0, although no main form is created and no login is shown.
        QCOMPARE(RunStartup(host), 0);
        QStringList expected = kDataModuleNormal;
        expected << "Application DPR: Running in the Cloud."
                 << "Showing Flash message about prior instance --- switching"
                 << "Prior instance Flash closed normally"
                 << "App Process ending after switching to prior instance.";
        QCOMPARE(traceMessages(), expected);
        QCOMPARE(m_logins, 0);
        // After the flash, the prior instance is raised, then the data module is disconnected and
        // freed.
        QVERIFY(endsWith(host.calls, {"instance lock", "flash", "raise", "disconnect", "free DM"}));
        QVERIFY(!host.calls.contains("main form"));
    }

    // With no other holder of the key, this run gets the lock and starts normally.
    void cloudFirstInstanceStartsNormally()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Session.CloudMode = true;
        RecordingHost host;
        host.databaseFile = db.filePath();
        host.instanceKey = QStringLiteral("ZQX3_startup_") + QUuid::createUuid().toString(QUuid::Id128);
        QCOMPARE(RunStartup(host), 0);
        QCOMPARE(traceMessages(), kDataModuleNormal + QStringList{"Application DPR: Running in the Cloud."}
                                      + kRemainingForms);
        // `instance` is still held after `RunStartup` returns, so its primary state can be
        // checked.
        QVERIFY(host.instance->isPrimary());
    }

    // A failure on the hand-over road lets the start go on.
    void handOverFailureContinuesTheStart()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QString key = QStringLiteral("ZQX3_startup_") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(key);
        QVERIFY(first.tryAcquire());
        Session.CloudMode = true;
        RecordingHost host;
        host.databaseFile = db.filePath();
        host.instanceKey = key;
        // The throw in the flash step is caught, and the start goes on as if no other instance
        // held the lock.
        host.throwInFlash = true;
        // The start still ends in the message loop and returns its 0.
        QCOMPARE(RunStartup(host), 0);
        QVERIFY(host.calls.contains("main form"));
        QVERIFY(host.calls.endsWith("message loop"));
        // The login is shown once on this path, as on a normal start.
        QCOMPARE(m_logins, 1);
    }

    // Local mode never looks at the instance lock: a second local instance of
    // the same user runs beside the first.
    void localModeRunsBesideAnotherInstance()
    {
        TestDatabase db{TestDatabase::BaseSchema{}, {kOneUser}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QString key = QStringLiteral("ZQX3_startup_") + QUuid::createUuid().toString(QUuid::Id128);
        SingleInstance first(key);
        QVERIFY(first.tryAcquire());
        RecordingHost host;
        host.databaseFile = db.filePath();
        host.instanceKey = key;
        QCOMPARE(RunStartup(host), 0);
        // The host's lock step is never called outside cloud mode, even though the key is already
        // held.
        QVERIFY(!host.calls.contains("instance lock"));
        QVERIFY(host.calls.endsWith("message loop"));
    }

    // Each row gives whether the table exists, the current session id and the session ids expected
    // to remain.
    void sessionRowRemoval_data()
    {
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("this run's row") << true << "S1" << QStringList({"S2"});
        QTest::newRow("no session yet") << true << "" << QStringList({"S1", "S2"});
        // With no table, the only check is that the call does not raise.
        QTest::newRow("no session table") << false << "S1" << QStringList();
    }
    // `InstallSessionRowRemoval` makes `SetUSER_FLAGtoN` delete the row of `Session.SessionID`.
    void sessionRowRemoval()
    {
        QFETCH(bool, withTable);
        QFETCH(QString, sessionId);
        QFETCH(QStringList, remaining);
        QStringList ddl;
        if (withTable)
            ddl << kUserSessions << "INSERT INTO USER_SESSIONS (SESSION_ID, ACTIVE_FLAG) VALUES ('S1', 'Y')"
                << "INSERT INTO USER_SESSIONS (SESSION_ID, ACTIVE_FLAG) VALUES ('S2', 'Y')";
        TestDatabase db{ddl};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        // Must be installed before the call below, or `SetUSER_FLAGtoN` would not remove the
        // session row.
        InstallSessionRowRemoval(dm);
        Session.SessionID = sessionId;
        dm.SetUSER_FLAGtoN(); // must not raise without the table either
        // Without a table there are no rows to read back.
        if (!withTable)
            return;
        QSqlQuery q(db.database());
        QVERIFY(q.exec("SELECT SESSION_ID FROM USER_SESSIONS ORDER BY SESSION_ID"));
        QStringList ids;
        while (q.next())
            ids << q.value(0).toString();
        QCOMPARE(ids, remaining);
    }

    // The three connection event handlers update the `DBConnected` global and write to the trace.
    void connectionEvents()
    {
        DBConnected = false;
        IBCConnection1AfterConnect();
        QVERIFY(DBConnected);
        // A lost connection clears `DBConnected` without writing a trace line; only connect and
        // disconnect are traced.
        IBCConnection1ConnectionLost();
        QVERIFY(!DBConnected);
        IBCConnection1AfterDisconnect();
        // The trace holds exactly the connect and disconnect lines, in that order.
        QCOMPARE(traceMessages(), QStringList({"Database CONNECTED.", "Database DISCONNECTED."}));
    }

    // The seconds are put into the message as given.
    void connectionClosingMessage()
    {
        QCOMPARE(ConnectionClosingMessage(47), QStringLiteral("Closing in 47 seconds if not restored."));
    }

private:
    // Created in `init` and destroyed in `cleanup`, so each test gets its own data folder.
    std::unique_ptr<zqx::test::ScopedUserDataDir> m_data;
    int m_logins = 0;
    bool m_loginGrants = true;
};

// Registers the class with the test runner; the moc include is needed because `Q_OBJECT` is
// declared in this .cpp file.
ZQX_TEST_CLASS(TestStartup)
#include "tst_startup.moc"
