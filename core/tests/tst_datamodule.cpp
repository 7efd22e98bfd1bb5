/*
 * Tests DataModule against real databases that TestDatabase builds from the base schema. One
 * data-driven test checks every dataset's SQL against that schema, another checks that the account
 * datasets follow the current household, and the rest run StartupValidation and DataModuleCreate
 * through each of their outcomes. Messages go to a RecordingMessageService installed by
 * ScopedMessageService, so tests can check their titles, texts and kinds. Program launches and the
 * database connection are replaced through setLauncher and setConnector. cleanup deletes the user
 * settings file and resets the shared Session state after each test, so one start-up's results do
 * not reach the next.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/data/DataModuleDatasets.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetUse.h"
#include "core/app/Errors.h"
#include "core/app/Registry.h"
#include "core/app/Symcript.h"
#include "core/app/VersionInfo.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// The session table comes with an upgrade step, not with the installer's schema.
const QString kUserSessions = QStringLiteral(
    "CREATE TABLE USER_SESSIONS (SESSION_ID VARCHAR(64) NOT NULL PRIMARY KEY, USER_NAME VARCHAR(100), "
    "MACHINE_NAME VARCHAR(100), PRODUCER VARCHAR(100), LAST_SEEN TIMESTAMP, ACTIVE_FLAG CHAR(1), "
    "LOGIN_TIME TIMESTAMP)");

// Fetches in batches of 100 until the dataset reports every row fetched, then returns one field's
// value per row as text, in the dataset's order, so whole columns and their order can be compared.
QStringList column(Dataset &ds, const QString &field)
{
    QStringList values;
    while (!ds.allFetched())
        ds.fetchMore(100);
    for (int row = 0; row < ds.fetchedRowCount(); ++row)
        values << ds.valueAt(row, ds.field(field).index()).toString();
    return values;
}

// Runs the statements in order and stops at the first failure, logging its SQL and error; true
// only if every statement ran.
bool execAll(TestDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        if (!db.exec(sql)) {
            qWarning() << sql << db.lastError();
            return false;
        }
    return true;
}

// What a replaced launcher was asked for: how many calls, and the last program and working folder.
struct LaunchRecord
{
    int calls = 0;
    QString program;
    QString workingDir;
};

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Fails early when TestDatabase has no engine folder, which every test here needs.
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        // The program's own connections set up the engine's folder once per
        // process; that must happen outside the tests' short-lived data folders.
        addFirebirdConnection(QStringLiteral("tdm_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("tdm_engine_setup"));
    }
    void cleanup()
    {
        // The settings file and Session are shared by all tests; clearing both keeps one test's
        // start-up from leaking into the next.
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        ResetSessionState();
    }

    // Every statement must match the installer's schema: a wrong column name
    // fails here, not in front of a user.
    void everyDatasetMatchesTheSchema_data()
    {
        // One row per dataset definition, named after the dataset, so a failure names the dataset
        // at fault.
        QTest::addColumn<QString>("name");
        int count = 0;
        const DatasetDef *defs = dataModuleDatasets(&count);
        for (int i = 0; i < count; ++i)
            QTest::newRow(defs[i].name) << QString::fromLatin1(defs[i].name);
    }

    void everyDatasetMatchesTheSchema()
    {
        // The shared database is made on the first row and kept in m_schemaDb until
        // cleanupTestCase; the session table is added so statements that use it can be checked
        // too.
        QFETCH(QString, name);
        // One database for the whole table: the statements only read.
        if (!m_schemaDb)
            m_schemaDb = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{}, QStringList{kUserSessions});
        TestDatabase &db = *m_schemaDb;
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        Dataset *ds = dm.dataset(name);
        QVERIFY(ds);
        QCOMPARE(ds->objectName(), name);
        if (ds->sql().isEmpty())
            return; // set by its user
        // Statements other than SELECT are only prepared, which checks their names against the
        // schema without changing any data.
        if (!ds->sql().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            QSqlQuery query(db.database());
            QVERIFY2(query.prepare(ds->sql()), qPrintable(query.lastError().text()));
            return;
        }
        // Opening runs the SELECT; an exception becomes a test failure carrying its text instead
        // of ending the run.
        try {
            ds->open();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QVERIFY(ds->isActive());
        // Editable datasets must carry the key their updates find rows by.
        if (!ds->isReadOnly())
            QVERIFY2(ds->findField(ds->keyField()), qPrintable(ds->keyField()));
    }

    // Closes the shared schema database after the last row.
    void cleanupTestCase() { m_schemaDb.reset(); }

    // qHousehold -> qMembers / qAuto -> qVeh with real rows, as the account
    // screen moves from one account to the next.
    void accountDetailsFollowTheAccount()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Account 3 has status D and should be hidden, policy 21 and vehicle 31 have status D, and
        // vehicle 30 has a NULL status; members 10 and 11 are inserted out of name order.
        QVERIFY(execAll(db, {
            "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, CITY, STATE, ZIP) "
            "VALUES (1, 'A', 'Baker', 'Ann', 'Springfield', 'IL', '62701')",
            "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (2, 'P', 'adams', 'Bob')",
            "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (3, 'D', 'Aaron', 'Hidden')",
            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, FIRSTNAME) VALUES (10, 1, 'Baker', 'Zoe')",
            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, FIRSTNAME) VALUES (11, 1, 'Baker', 'Ann')",
            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, FIRSTNAME) VALUES (12, 2, 'Adams', 'Bob')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (20, 1, 'A', 'A-2')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (21, 1, 'D', 'A-9')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (22, 2, 'A', 'B-1')",
            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE) VALUES (30, 20, NULL, 2019, 'Kia')",
            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE) VALUES (31, 20, 'D', 2001, 'Gone')",
            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE) VALUES (32, 22, 'A', 2015, 'VW')",
        }));
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        dm.qMembers->open();
        // The policies are read while a screen shows them, as the auto screen does.
        const DatasetUse autosShown(dm.qAuto);
        const DatasetUse vehiclesShown(dm.qVeh);

        // Hidden accounts stay out; the order ignores letter case.
        QCOMPARE(column(*dm.qHousehold, "LASTNAME"), QStringList({"adams", "Baker"}));
        // Moving the household to key 1 makes the member, policy and vehicle datasets show that
        // account's rows.
        QVERIFY(dm.qHousehold->locate("PK_ID", 1));
        QCOMPARE(dm.qHousehold->field("FULLNAME").asString(), QStringLiteral("Ann Baker"));
        // CSZ joins city, state and ZIP as city, comma, state, two spaces, ZIP.
        QCOMPARE(dm.qHousehold->field("CSZ").asString(), QStringLiteral("Springfield, IL  62701"));
        QCOMPARE(column(*dm.qMembers, "FIRSTNAME"), QStringList({"Ann", "Zoe"}));
        QCOMPARE(column(*dm.qAuto, "POLNUM"), QStringList({"A-2"}));
        // Vehicle 30 with a NULL status is kept, while 31 with status D is left out.
        QCOMPARE(column(*dm.qVeh, "VEHMAKE"), QStringList({"Kia"}));

        // first() lands on key 2 because the case-blind order puts adams before Baker, and every
        // detail dataset then shows account 2's rows.
        dm.qHousehold->first();
        QCOMPARE(dm.qHousehold->field("PK_ID").asInteger(), 2);
        QCOMPARE(column(*dm.qMembers, "FIRSTNAME"), QStringList({"Bob"}));
        QCOMPARE(column(*dm.qAuto, "POLNUM"), QStringList({"B-1"}));
        QCOMPARE(column(*dm.qVeh, "VEHMAKE"), QStringList({"VW"}));

        // A new vehicle takes the current policy's key.
        dm.qVeh->append();
        // append filled FK_ID from the current policy, key 22, before any field was set; cancel
        // then drops the new row.
        QCOMPARE(dm.qVeh->field("FK_ID").asInteger(), 22);
        dm.qVeh->cancel();
    }

    void startupValidationListsTheUsers()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Two listed producers with statuses F and P, and one with status X that should stay out
        // of the user list.
        QVERIFY(execAll(db, {
            "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('AAA', 'Ann', 'F', 'h1')",
            "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('BBB', 'Bob', 'P', 'h2')",
            "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('XXX', 'Gone', 'X', 'h3')",
        }));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        LaunchRecord launches;
        // The launcher only counts calls; returning 0 reports a successful start.
        dm.setLauncher([&](const QString &, const QString &) { ++launches.calls; return 0; });
        dm.StartupValidation();
        // The list holds key=password pairs; it is sorted because its order is not what the test
        // checks.
        QStringList lines = Session.UserPasswordList;
        lines.sort();
        QCOMPARE(lines, QStringList({"AAA=h1", "BBB=h2"}));
        QVERIFY(Session.AppCanRun);
        QCOMPARE(launches.calls, 0);
        QVERIFY(messages.requests().isEmpty());
        QVERIFY(!db.database().isOpen()); // the login connects again
    }

    void noUserStartsTheAdministrationProgram()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        LaunchRecord launches;
        dm.setLauncher([&](const QString &program, const QString &dir) {
            ++launches.calls;
            launches.program = program;
            launches.workingDir = dir;
            return 0;
        });
        int sessionRowRemovals = 0;
        // Replaced with a counter, so the test sees the session row clean-up called once without a
        // session table.
        dm.SetUSER_FLAGtoN = [&] { ++sessionRowRemovals; };
        // ProgramDir ends in a slash; the expected launch is that folder plus the program name,
        // with the folder itself as the working directory.
        Session.ProgramDir = QStringLiteral("/opt/zqx/");

        dm.StartupValidation();
        // The hand-over is announced, and so is the end of this program.
        QCOMPARE(messages.requests().size(), 2);
        QCOMPARE(messages.requests().last().text, DataModule::FirstStartClosingText());
        QCOMPARE(messages.requests().last().title, QStringLiteral("No Users assigned."));
        QCOMPARE(messages.requests().first().title, QStringLiteral("No Users assigned."));
        QCOMPARE(messages.requests().first().text,
                 QStringLiteral("System Administration program will run next. Please consult your user manual for "
                                "assistance."));
        // The hand-over message is information, and both messages share one title.
        QCOMPARE(messages.requests().first().kind, int(mtInformation));
        QCOMPARE(launches.calls, 1);
        QCOMPARE(launches.program, QStringLiteral("/opt/zqx/ZQXAdmin"));
        QCOMPARE(launches.workingDir, QStringLiteral("/opt/zqx/"));
        QCOMPARE(sessionRowRemovals, 1);
        QVERIFY(!Session.AppCanRun);
        QVERIFY(Session.UserPasswordList.isEmpty());
        QVERIFY(!db.database().isOpen());
    }

    void administrationProgramThatWillNotStart()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        // The launcher returns ENOENT, the error for a missing file; StartupValidation must then
        // throw and still leave the database closed and the program stopped.
        dm.setLauncher([](const QString &, const QString &) { return ENOENT; });
        QVERIFY_THROWS_EXCEPTION(zqx::Error, dm.StartupValidation());
        QVERIFY(!Session.AppCanRun);
        QVERIFY(!db.database().isOpen());
    }

    void unreadableUsersStopTheStart()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(db.connectionName());
        // Pointing the producers query at a missing table makes reading the users fail; the start
        // shows a single error message instead of throwing.
        dm.qProducers->setSql(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
        dm.StartupValidation();
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("Error finding database."));
        QCOMPARE(messages.requests().first().kind, int(mtError));
        QVERIFY(!messages.requests().first().text.isEmpty());
        QVERIFY(!Session.AppCanRun);
    }

    void noHostShowsTheConfigurationMessage()
    {
        zqx::test::ScopedUserDataDir data; // no ZQX3.INI anywhere
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(QStringLiteral("tdm_no_host"));
        int sessionRowRemovals = 0;
        dm.SetUSER_FLAGtoN = [&] { ++sessionRowRemovals; };
        // DataModuleCreate reports its result and also sets Session, and the test checks that both
        // say the program can't run.
        const DataModuleStartResult result = dm.DataModuleCreate({});
        QVERIFY(!result.appCanRun);
        QVERIFY(!Session.AppCanRun);
        QCOMPARE(result.errorText, configurationMissingText());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QStringLiteral("ZQX ver: ") + ProgramVersion());
        QCOMPARE(messages.requests().first().text, configurationMissingText());
        QCOMPARE(messages.requests().first().kind, int(mtError));
        QCOMPARE(sessionRowRemovals, 1);
        // Session defaults are filled in even when the start stops at the missing configuration.
        QCOMPARE(Session.CarrierListCutoverDate, QDate(2026, 5, 3));
        QCOMPARE(Session.ProductTitle, QStringLiteral("ZQX Orvello"));
        // The phone lookup list is only made when the start gets past the configuration.
        QVERIFY(!dm.phoneLookupListCreated());
    }

    // The whole start-up over a database with one user, the agency profile
    // and the reconciliation mode.
    void startupOverAWorkingDatabase()
    {
        zqx::test::ScopedUserDataDir data;
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The Z_LISTS row with value 1 is expected to come out as ARReconciliationMode 1.
        QVERIFY(execAll(db, {
            "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) VALUES ('AAA', 'Ann', 'F', 'h1')",
            "INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (1, 'AR_Reconcilliation', '1')",
        }));
        {
            QSqlQuery q(db.database());
            QVERIFY(q.prepare("INSERT INTO CONFIG (PK_ID, ITEM_NAME, ITEM_VALUE) VALUES (1, 'H1', :V)"));
            // The agency name is stored scrambled, and the start is expected to unscramble it into
            // grAgent.Agency.
            q.bindValue(":V", ScrambleText(QStringLiteral("Baker Agency")));
            QVERIFY(q.exec());
        }
        // NO is stored under QA Warnings, yet QAWarningsOn is expected to stay true, since no
        // suspension is stored with it.
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), "QA Warnings", QStringLiteral("NO"), rdString);
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        DataModule dm(QStringLiteral("tdm_start"));
        const QString file = db.filePath();
        // The connector opens the test file as embedded with the test login and reports the
        // program folder and alias the start copies into Session; a failed open comes back as
        // errorText.
        dm.setConnector([file](QSqlDatabase &conn, const QStringList &) {
            ConnectionInfo info;
            info.host = QStringLiteral("EMBEDDED");
            info.alias = file;
            info.programDir = QStringLiteral("/opt/zqx/");
            if (!openFirebird(conn, file, info.host, {}, TestDatabase::userName(), TestDatabase::password()))
                info.errorText = conn.lastError().text();
            return info;
        });
        Session.CloudMode = true;
        const DataModuleStartResult result = dm.DataModuleCreate({});
        QVERIFY2(result.appCanRun, qPrintable(result.errorText));
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(Session.ProgramDir, QStringLiteral("/opt/zqx/"));
        QCOMPARE(Session.DBAlias, file);
        QCOMPARE(grAgent.Agency, QStringLiteral("Baker Agency"));
        QCOMPARE(Session.UserPasswordList, QStringList({"AAA=h1"}));
        QCOMPARE(Settings.ARReconciliationMode, 1);
        QVERIFY(Settings.QAWarningsOn); // no suspension stored
        QVERIFY(dm.phoneLookupListCreated());
        // The start makes a VAL folder under the user data folder.
        QVERIFY(QFileInfo(data.path() + "VAL").isDir());
        QVariant sender;
        // The start also writes a default email sender to the run-time options.
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), "Email Sender", sender);
        QCOMPARE(sender.toString(), QStringLiteral("ZQX"));
        // The start's connection is left closed once it is done.
        QVERIFY(!QSqlDatabase::database(dm.IBCConnection1, false).isOpen());
        // DataModuleDestroy frees the phone lookup list again.
        dm.DataModuleDestroy();
        QVERIFY(!dm.phoneLookupListCreated());
    }

private:
    // Shared by the rows of everyDatasetMatchesTheSchema; null until the first row runs.
    std::unique_ptr<TestDatabase> m_schemaDb;
};

ZQX_TEST_CLASS(TestDataModule)
#include "tst_datamodule.moc"
