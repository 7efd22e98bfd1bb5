/*
 * Exercises DatabaseCreator end to end. Each test creates a database from a schema script, either
 * embedded in a temporary folder or on a Firebird server named by environment variables. It then
 * opens the result with separate logins through scalarAs to check its tables, the templates
 * database made beside it and the connection settings create stores. init deletes the user
 * settings file and writes fresh install settings before every test, so an empty stored host means
 * nothing was written. Refusal tests catch Error, check a piece of its message and then prove that
 * files and settings were left unchanged.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/db/DatabaseConnection.h"
#include "core/db/DatabaseCreator.h"
#include "core/app/Errors.h"
#include "core/db/FirebirdDatabaseFile.h"
#include "core/db/InstallSettings.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace zqx;

namespace {

// Path of the full schema script; create loads it and tablesInScript counts its tables.
QString schemaFile()
{
    return zqx::test::sourceDir() + QStringLiteral("/schema/base.sql");
}

// Counts lines that begin with CREATE TABLE, which is the number of user tables a created database
// should hold; returns -1 when the script can't be read, which fails the > 50 check in
// initTestCase.
int tablesInScript()
{
    QFile f(schemaFile());
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // MultilineOption makes ^ match at every line start, so only statements starting a line are
    // counted; an indented or commented-out one is not.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE "),
                                                QRegularExpression::MultilineOption);
    return int(QString::fromUtf8(f.readAll()).count(createTable));
}

// SHA-256 of the whole file, compared before and after a refused create to prove the file was not
// touched; an empty array if the file can't be opened.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// One scalar on a database opened with a login of its own; the error text
// when it fails.
QVariant scalarAs(const DatabaseLocation &where, const QString &path, const QString &user, const QString &password,
                  const QString &sql, QString *error)
{
    // One fixed connection name, added and removed on each call, so calls must not overlap.
    const QString name = QStringLiteral("creator-check");
    QVariant result;
    {
        QSqlDatabase db = addFirebirdConnection(name);
        // Only host and port come from where; path may name another file than where.path, which
        // lets the templates database be opened through the same location.
        if (!openFirebird(db, path, where.host, where.port, user, password)) {
            *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            // A statement that fails or returns no row leaves result invalid and sets error, so a
            // caller's toInt() sees 0 alongside the error text.
            if (q.exec(sql) && q.next())
                result = q.value(0);
            else
                *error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// A one-table schema for the tests where the base schema's content does not
// matter (it takes many seconds to load).
QString smallSchema(const QTemporaryDir &dir)
{
    // Written into the caller's temporary folder, so the script lives as long as dir.
    const QString path = dir.filePath(QStringLiteral("small.sql"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("CREATE TABLE CONFIG (ITEM_NAME VARCHAR(40), ITEM_VALUE VARCHAR(200));\n");
    return path;
}

// Empty when no test server is configured; the server tests then skip.
QString serverHost() { return qEnvironmentVariable("ZQX_TEST_FB_HOST"); }

// The administrator password is read from the file the environment names and trimmed of its
// trailing newline; empty if that file can't be opened.
QString serverAdminPassword()
{
    QFile f(qEnvironmentVariable("ZQX_TEST_FB_PASSWORD_FILE"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

class TestDatabaseCreator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The engine's root goes under this process's own data folder, which
        // lives as long as the process.
        QVERIFY(addFirebirdConnection(QStringLiteral("creator-engine")).isValid());
        QSqlDatabase::removeDatabase(QStringLiteral("creator-engine"));
        // Guards against a missing or cut-down script, which would make the table count compared
        // later meaningless.
        QVERIFY(tablesInScript() > 50);
    }

    // Runs before each test: removing the user settings file clears any stored connection, and the
    // install settings supply the administrator and program passwords the creator uses for its
    // logins.
    void init()
    {
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        QVERIFY(zqx::test::writeInstallSettings(QStringLiteral("adminpw1"), QStringLiteral("progpw12")));
    }

    // The full schema on an embedded file: progress must never go backwards or past its total, and
    // the last report must be complete.
    void embeddedDatabaseGetsTheBaseSchemaTemplatesAndSettings()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data/ZQX3.FDB")); // the folder is made too
        // lastDone starts at -1 so a first report with done 0 still passes the ordering check.
        int lastDone = -1;
        int lastTotal = 0;
        bool progressOrdered = true;
        DatabaseCreator::create(DatabaseLocation::embedded(file), schemaFile(),
                                [&](const QString &, int done, int total) {
                                    progressOrdered = progressOrdered && done >= lastDone && done <= total;
                                    lastDone = done;
                                    lastTotal = total;
                                });
        QVERIFY(progressOrdered);
        // The final report must be the finished one, for example 57 of 57, not the step before it.
        QCOMPARE(lastDone, lastTotal);

        const DatabaseLocation embedded = DatabaseLocation::embedded(file);
        QString error;
        // Views also sit in rdb$relations, so rdb$view_blr is null keeps only tables and
        // rdb$system_flag = 0 drops the system ones, matching what tablesInScript counts.
        const QVariant tables = scalarAs(embedded, file, "SYSDBA", "x",
                                         "select count(*) from rdb$relations where rdb$system_flag = 0 "
                                         "and rdb$view_blr is null",
                                         &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(tables.toInt(), tablesInScript());
        // Loaded without waiting for the disk, but never left that way.
        QCOMPARE(scalarAs(embedded, file, "SYSDBA", "x", "select mon$forced_writes from mon$database", &error).toInt(),
                 1);

        // create also makes the templates database in the same folder as the main file.
        const QString templates = dir.filePath(QStringLiteral("data/ZQX3REPT.FDB"));
        QVERIFY(QFileInfo::exists(templates));
        const QVariant nameLength = scalarAs(embedded, templates, "SYSDBA", "x",
                                             "select f.rdb$character_length from rdb$relation_fields r "
                                             "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                             "where r.rdb$relation_name = 'TEMPLATES' and r.rdb$field_name = 'NAME'",
                                             &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The NAME length is read from the field's domain, reached from rdb$relation_fields
        // through rdb$field_source.
        QCOMPARE(nameLength.toInt(), 40);
        // The insert gives no PK_ID, so a positive returned key shows the database fills the key
        // in itself.
        const QVariant key = scalarAs(embedded, templates, "SYSDBA", "x",
                                      "insert into TEMPLATES (NAME, TEMPLATE) values ('Labels', 'x') returning PK_ID",
                                      &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(key.toLongLong() > 0);

        // For an embedded file the stored host is EMBEDDED, and the port is still recorded as
        // 3050.
        const DatabaseLocation stored = DatabaseCreator::storedConnectionSettings();
        QCOMPARE(stored.host, QStringLiteral("EMBEDDED"));
        QCOMPARE(stored.path, file);
        QCOMPARE(stored.port, QStringLiteral("3050"));

        // The programs' own connection now opens it, the program login with
        // the schema's grants.
        QSqlDatabase db = addFirebirdConnection(QStringLiteral("creator-main"));
        {
            // Called with no arguments, the connection reads the stored settings, so this proves
            // create stored a location the program's own connection can follow.
            const ConnectionInfo info = ConnectToDatabase(db, {});
            QVERIFY2(info.errorText.isEmpty(), qPrintable(info.errorText));
            QCOMPARE(info.dataPath, file);
            QSqlQuery q(db);
            QVERIFY2(q.exec("select count(*) from HOUSEHOLD"), qPrintable(q.lastError().text()));
            db.close();
        }
        // The handle is emptied before removeDatabase so no copy of the connection is left alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("creator-main"));
    }

    // After a first create, a second on the same file must throw and leave both database files and
    // the stored settings as they were.
    void anExistingDatabaseIsNeverReplaced()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ZQX3.FDB"));
        DatabaseCreator::create(DatabaseLocation::embedded(file), smallSchema(dir));
        const QByteArray before = fileHash(file);
        const QByteArray templatesBefore = fileHash(dir.filePath(QStringLiteral("ZQX3REPT.FDB")));
        QVERIFY(!before.isEmpty());
        // Settings are rewritten to a server location, so a refused create that still stored its
        // own settings would show up as an EMBEDDED host.
        DatabaseCreator::writeConnectionSettings(DatabaseLocation::server("agency-server", "3050", "/srv/zqx.fdb"));

        try {
            DatabaseCreator::create(DatabaseLocation::embedded(file), smallSchema(dir));
            QFAIL("a second create on the same file was not refused");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("already exists")), qPrintable(e.message()));
            QVERIFY(e.message().contains(file));
        }
        // Equal hashes prove neither the main nor the templates file was recreated or written to.
        QCOMPARE(fileHash(file), before);
        QCOMPARE(fileHash(dir.filePath(QStringLiteral("ZQX3REPT.FDB"))), templatesBefore);
        QCOMPARE(DatabaseCreator::storedConnectionSettings().host, QStringLiteral("agency-server"));
    }

    void aFailingSchemaLeavesNothingBehind()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath(QStringLiteral("broken.sql"));
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The second statement names a type that does not exist, so the first table is made before
        // the script fails.
        f.write("CREATE TABLE GOOD (PK_ID BIGINT);\nCREATE TABLE BAD (PK_ID NO_SUCH_TYPE);\n");
        f.close();
        const QString file = dir.filePath(QStringLiteral("ZQX3.FDB"));
        try {
            DatabaseCreator::create(DatabaseLocation::embedded(file), script);
            QFAIL("a failing schema was reported as success");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("Statement 2")), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("ZQX3REPT.FDB"))));
        // init removed the settings file, so an empty host shows the failed create stored nothing.
        QCOMPARE(DatabaseCreator::storedConnectionSettings().host, QString());
    }

    void existingTemplatesBesideItAreKept()
    {
        QTemporaryDir dir;
        const QString templates = dir.filePath(QStringLiteral("ZQX3REPT.FDB"));
        // A templates database made beforehand must come through the creation of the main database
        // byte for byte unchanged.
        QVERIFY(FirebirdDatabaseFile::create(templates, "SYSDBA", "x"));
        const QByteArray before = fileHash(templates);
        const QString file = dir.filePath(QStringLiteral("ZQX3.FDB"));
        DatabaseCreator::create(DatabaseLocation::embedded(file), smallSchema(dir));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(fileHash(templates), before);
    }

    // engine is the location handed to the engine, host/port:path with a port and host:path
    // without; templates is the templates file in the path's folder, or empty when the path has no
    // folder.
    void locations_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("templates");
        // For EMBEDDED the engine location is the bare path, with no host or port in front.
        QTest::newRow("embedded") << "EMBEDDED" << "3050" << "/home/a/ZQX3.FDB" << "/home/a/ZQX3.FDB"
                                  << "/home/a/ZQX3REPT.FDB";
        QTest::newRow("server") << "fbhost" << "3051" << "/srv/db/zqx.fdb" << "fbhost/3051:/srv/db/zqx.fdb"
                                << "/srv/db/ZQX3REPT.FDB";
        // A backslash path keeps its separators, and the templates file goes into the same folder.
        QTest::newRow("windows server") << "10.0.0.2" << "3050" << "C:\\ZQXFirebird\\ZQX3.FDB"
                                        << "10.0.0.2/3050:C:\\ZQXFirebird\\ZQX3.FDB" << "C:\\ZQXFirebird\\ZQX3REPT.FDB";
        // With an empty port the /port part is dropped, and a bare alias has no folder, so
        // templatesPath returns an empty string.
        QTest::newRow("bare alias") << "fbhost" << "" << "zqx3" << "fbhost:zqx3" << "";
    }
    void locations()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, path);
        QFETCH(QString, engine);
        QFETCH(QString, templates);
        QCOMPARE(DatabaseLocation::server(host, port, path).engineLocation(), engine);
        QCOMPARE(DatabaseCreator::templatesPath(path), templates);
    }

    // Each row must be refused before any file or setting is made; message is a piece of the
    // expected error text.
    void badLocationsAreRefusedBeforeAnythingIsMade_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("no path") << "EMBEDDED" << "3050" << "" << "No database path";
        QTest::newRow("no server") << "" << "3050" << "/srv/zqx.fdb" << "No server";
        QTest::newRow("port not a number") << "fbhost" << "30x" << "/srv/zqx.fdb" << "is not a number";
        // 70000 is above the 65535 a port can hold, and is reported with the same text as a value
        // that is not a number.
        QTest::newRow("port out of range") << "fbhost" << "70000" << "/srv/zqx.fdb" << "is not a number";
        // A path with no folder leaves nowhere to put the templates file, and is refused.
        QTest::newRow("no folder") << "fbhost" << "3050" << "zqx3" << "names no folder";
    }
    void badLocationsAreRefusedBeforeAnythingIsMade()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, path);
        QFETCH(QString, message);
        try {
            DatabaseCreator::create(DatabaseLocation::server(host, port, path), schemaFile());
            QFAIL("accepted");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // Nothing stored shows the refusal came before any settings were written.
        QCOMPARE(DatabaseCreator::storedConnectionSettings().host, QString());
    }

    // Creates on the test server, then checks that the program login can read the schema and that
    // the templates database and settings were made as well.
    void serverDatabaseWithTheProgramLogin()
    {
        if (serverHost().isEmpty())
            QSKIP("no test server (scripts/test starts one)");
        const QString admin = serverAdminPassword();
        QVERIFY(!admin.isEmpty());
        // The server's logins are shared by every test of the run: the same
        // program password as the connection tests use.
        QVERIFY(zqx::test::writeInstallSettings(admin, QStringLiteral("progpw12")));
        // The process id keeps the folder unique, so runs sharing one server don't collide.
        const QString folder = qEnvironmentVariable("ZQX_TEST_FB_DATA") + "/creator-" + QString::number(::getpid());
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/agency.fdb";
        const QString port = qEnvironmentVariable("ZQX_TEST_FB_PORT");
        const DatabaseLocation where = DatabaseLocation::server(serverHost(), port, path);

        DatabaseCreator::create(where, schemaFile());

        QString error;
        // Opening as the program login with the program password proves create made that login and
        // granted it the schema's tables.
        const QVariant households = scalarAs(where, path, "Z3URER", "progpw12", "select count(*) from HOUSEHOLD", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(households.toInt(), 0);
        const QVariant user = scalarAs(where, path, "Z3URER", "progpw12", "select current_user from rdb$database", &error);
        QCOMPARE(user.toString().trimmed(), QStringLiteral("Z3URER"));
        // The templates database on the server is opened with the administrator login from the
        // same folder.
        const QVariant templates = scalarAs(where, folder + "/ZQX3REPT.FDB", "SYSDBA", admin,
                                            "select count(*) from TEMPLATES", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(templates.toInt(), 0);

        const DatabaseLocation stored = DatabaseCreator::storedConnectionSettings();
        QCOMPARE(stored.host, serverHost());
        QCOMPARE(stored.port, port);
        QCOMPARE(stored.path, path);

        // Refused the second time, over the server too.
        QVERIFY_THROWS_EXCEPTION(Error, DatabaseCreator::create(where, schemaFile()));
        // Both databases are dropped through the engine with the administrator login, and the main
        // path must be gone afterwards.
        QVERIFY(FirebirdDatabaseFile::drop(where.engineLocation(), "SYSDBA", admin, &error));
        // The templates location is built by hand in the same host/port:path form engineLocation
        // returns.
        QVERIFY(FirebirdDatabaseFile::drop(serverHost() + "/" + port + ":" + folder + "/ZQX3REPT.FDB", "SYSDBA", admin,
                                           &error));
        QVERIFY(!QFileInfo::exists(path));
    }

    // A second workstation with installation secrets of its own must not
    // reset the agency's program login on the server: it is refused, and the
    // login keeps the password the other workstations hold.
    void anExistingProgramLoginIsNeverAltered()
    {
        if (serverHost().isEmpty())
            QSKIP("no test server (scripts/test starts one)");
        const QString admin = serverAdminPassword();
        QVERIFY(!admin.isEmpty());
        const QString folder = qEnvironmentVariable("ZQX_TEST_FB_DATA") + "/creator-login-" + QString::number(::getpid());
        QVERIFY(QDir().mkpath(folder));
        const QString port = qEnvironmentVariable("ZQX_TEST_FB_PORT");
        QTemporaryDir dir;
        // A one-table schema is enough, since this test is about the login and not the tables.
        const QString schema = smallSchema(dir);

        // The first workstation: the login exists with the shared password.
        QVERIFY(zqx::test::writeInstallSettings(admin, QStringLiteral("progpw12")));
        const DatabaseLocation first = DatabaseLocation::server(serverHost(), port, folder + "/first.fdb");
        DatabaseCreator::create(first, schema);

        // Another workstation whose file made its own program password.
        QVERIFY(zqx::test::writeInstallSettings(admin, QStringLiteral("otherpw9")));
        const DatabaseLocation second = DatabaseLocation::server(serverHost(), port, folder + "/second.fdb");
        try {
            // The second create must report that the login already exists and was left as it is.
            DatabaseCreator::create(second, schema);
            QFAIL("a workstation with another program password was not refused");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains("already exists") && e.message().contains("left as it is"),
                     qPrintable(e.message()));
        }

        QString error;
        // The first workstation's password still opens the first database, so the refused create
        // did not reset the login.
        const QVariant user =
            scalarAs(first, first.path, "Z3URER", "progpw12", "select current_user from rdb$database", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(user.toString().trimmed(), QStringLiteral("Z3URER"));
        // The refused create also leaves no second database file.
        QVERIFY(!QFileInfo::exists(second.path));
        QVERIFY(FirebirdDatabaseFile::drop(first.engineLocation(), "SYSDBA", admin, &error));
        // The templates drop is only cleanup, so its result is not checked.
        FirebirdDatabaseFile::drop(serverHost() + "/" + port + ":" + folder + "/ZQX3REPT.FDB", "SYSDBA", admin, &error);
    }
};

ZQX_TEST_CLASS(TestDatabaseCreator)
#include "tst_databasecreator.moc"
