/*
 * Checks ConnectToDatabase against settings in the user's "Data Connection" section. It covers
 * absent or incomplete settings, command-line overrides, an embedded file, failure messages
 * grouped by cause, and a TCP connection when a test server is configured. A successful connect
 * makes two passes. The first runs the schema-upgrade hook, counted here, as SYSDBA; the second
 * leaves the shared connection open as Z3URER. init removes the user settings file, writes install
 * settings with admin and program passwords, and resets the hook counters before each test.
 * ResettingServer plays a server that resets its clients.
 */
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/AppPaths.h"
#include "core/db/DatabaseConnection.h"
#include "core/db/FirebirdDatabaseFile.h"
#include "core/db/InstallSettings.h"
#include "core/app/Registry.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

using namespace zqx;

namespace {

const QString kSection = QStringLiteral("Data Connection");

QString stored(const QString &name)
{
    QVariant v;
    GetRegistryData(rrUser, kSection, name, v);
    // "<missing>" marks an absent value, so it differs from a stored empty string.
    return v.isValid() ? v.toString() : QStringLiteral("<missing>");
}

void store(const QString &name, const QString &value)
{
    SetRegistryData(rrUser, kSection, name, value, rdString);
}

// A listener that takes one connection and resets it, as a server that drops
// its clients does.
class ResettingServer
{
public:
    ResettingServer()
    {
        // Binding to loopback port 0 lets the system pick a free port, which getsockname reads
        // back into m_port.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_fd, 4);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // The thread accepts at most two connections. An accept that returns an error ends it
        // early.
        m_thread = std::thread([fd = m_fd] {
            for (int i = 0; i < 2; ++i) {
                const int c = ::accept(fd, nullptr, nullptr);
                if (c < 0)
                    return;
                // The client's greeting arrives first; the reset answers it,
                // as a server that drops a working connection does.
                timeval wait{2, 0};
                ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                // The greeting is read and dropped. The two-second receive timeout keeps recv from
                // waiting forever if none arrives.
                char greeting[256];
                (void)::recv(c, greeting, sizeof greeting, 0);
                // Linger switched on with a zero timeout makes close send a TCP reset instead of a
                // normal close.
                linger l{1, 0};
                ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(c);
            }
        });
    }
    ~ResettingServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        // The join waits for the accept thread, which captured the descriptor closed above.
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

QString serverHost() { return qEnvironmentVariable("ZQX_TEST_FB_HOST"); }

QString serverAdminPassword()
{
    QFile f(qEnvironmentVariable("ZQX_TEST_FB_PASSWORD_FILE"));
    // An unreadable or unset file gives an empty password.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

class TestDatabaseConnection : public QObject
{
    Q_OBJECT

    QSqlDatabase m_db;
    // m_upgrades counts calls of the upgrade hook, and m_upgradeUser records the user each call
    // connected as.
    int m_upgrades = 0;
    QString m_upgradeUser;

private Q_SLOTS:
    void initTestCase()
    {
        // One connection serves the whole class and is reused by every test; cleanup closes it
        // after each one.
        m_db = addFirebirdConnection(QStringLiteral("IBCConnection1"));
        QVERIFY(m_db.isValid());
        // The hook only records its calls, so a successful connect shows when the upgrade pass ran
        // and under which user.
        setSchemaUpgradeHook([this](QSqlDatabase &db) {
            ++m_upgrades;
            m_upgradeUser = db.userName();
        });
    }

    void init()
    {
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        QVERIFY(zqx::test::writeInstallSettings(QStringLiteral("adminpw1"), QStringLiteral("progpw12")));
        m_upgrades = 0;
        m_upgradeUser.clear();
    }

    void cleanup() { m_db.close(); }

    void noHostGivesTheConfigurationMessage()
    {
        zqx::test::ScopedUserDataDir data; // no ZQX3.INI anywhere
        store(QStringLiteral("Alias"), QStringLiteral("/data/agency.fdb"));
        const ConnectionInfo info = ConnectToDatabase(m_db, {});
        QCOMPARE(info.errorText, configurationMissingText());
        QVERIFY(info.errorText.startsWith("Configuration information is missing."));
        // All three were read from the missing file and written back empty.
        QCOMPARE(stored(QStringLiteral("Alias")), QString());
        QCOMPARE(stored(QStringLiteral("Host")), QString());
        QCOMPARE(stored(QStringLiteral("Port")), QString());
        // A configuration failure never reaches the upgrade pass.
        QCOMPARE(m_upgrades, 0);
    }

    void incompleteSettingsAreCompletedFromTheLegacyFile()
    {
        zqx::test::ScopedUserDataDir data;
        // The legacy ZQX3.INI supplies all three values. Because the stored settings lack a port,
        // the file's values replace the stored Alias and Host and are written back.
        QSettings ini(data.path() + "ZQX3.INI", QSettings::IniFormat);
        ini.setValue("Data Connection/Alias", "/srv/zqx.fdb");
        ini.setValue("Data Connection/Host", "127.0.0.1");
        ini.setValue("Data Connection/Port", "1");
        ini.sync();
        store(QStringLiteral("Alias"), QStringLiteral("other.fdb"));
        store(QStringLiteral("Host"), QStringLiteral("otherhost"));

        const ConnectionInfo info = ConnectToDatabase(m_db, {});
        QCOMPARE(info.alias, QStringLiteral("/srv/zqx.fdb"));
        QCOMPARE(info.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(info.port, QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("Alias")), QStringLiteral("/srv/zqx.fdb"));
        QCOMPARE(stored(QStringLiteral("Port")), QStringLiteral("1"));
        QVERIFY(!info.errorText.isEmpty()); // nothing listens on port 1
    }

    void commandLineArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("host");
        // One argument of more than one character sets the alias, trimmed. Two such arguments set
        // the alias and host. Arguments of one character, or three arguments, leave the stored
        // values in use.
        QTest::newRow("none") << QStringList{} << "stored.fdb" << "127.0.0.1";
        QTest::newRow("alias only") << QStringList{" /cmd/a.fdb "} << "/cmd/a.fdb" << "127.0.0.1";
        QTest::newRow("alias and host") << QStringList{"/cmd/a.fdb", "localhost"} << "/cmd/a.fdb" << "localhost";
        QTest::newRow("one-character argument ignored") << QStringList{"x", "y"} << "stored.fdb" << "127.0.0.1";
        QTest::newRow("three arguments ignored") << QStringList{"/cmd/a.fdb", "localhost", "1"} << "stored.fdb"
                                                 << "127.0.0.1";
    }
    void commandLineArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, alias);
        QFETCH(QString, host);
        store(QStringLiteral("Alias"), QStringLiteral("stored.fdb"));
        store(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        // Port 1 is expected to have no listener, so connecting fails, but info still reports the
        // alias and host that were used.
        store(QStringLiteral("Port"), QStringLiteral("1"));
        const ConnectionInfo info = ConnectToDatabase(m_db, arguments);
        QCOMPARE(info.alias, alias);
        QCOMPARE(info.host, host);
        // Arguments hold for this run only.
        QCOMPARE(stored(QStringLiteral("Alias")), QStringLiteral("stored.fdb"));
        QCOMPARE(stored(QStringLiteral("Host")), QStringLiteral("127.0.0.1"));
    }

    void embeddedDefaultOpensBothPasses()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("agency.fdb");
        QString error;
        // The file is created for SYSDBA with an empty password, and no server is started for this
        // test.
        QVERIFY2(FirebirdDatabaseFile::create(file, "SYSDBA", "", &error), qPrintable(error));
        store(QStringLiteral("Alias"), file);
        store(QStringLiteral("Host"), QStringLiteral("embedded"));
        store(QStringLiteral("Port"), QStringLiteral("3050"));

        const ConnectionInfo info = ConnectToDatabase(m_db, {});
        QVERIFY2(info.errorText.isEmpty(), qPrintable(info.errorText));
        QCOMPARE(m_upgrades, 1);
        QCOMPARE(m_upgradeUser, QStringLiteral("SYSDBA"));
        QVERIFY(m_db.isOpen());
        // The upgrade ran once as SYSDBA in the first pass, and the connection left open belongs
        // to Z3URER from the second.
        QCOMPARE(m_db.userName(), QStringLiteral("Z3URER"));
        QCOMPARE(info.dataPath, file);
        QSqlQuery q(m_db);
        // current_user confirms the program user on the server side, not just in the client's
        // settings.
        QVERIFY(q.exec("select current_user from rdb$database") && q.next());
        QCOMPARE(q.value(0).toString().trimmed(), QStringLiteral("Z3URER"));
    }

    void failuresAreClassified_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("server not running") << "127.0.0.1" << "1"
                                            << "The Firebird SQL Server service may be stopped";
        // Port 1 on loopback is expected to refuse, and the reserved .invalid domain never
        // resolves. "reset" is replaced below by ResettingServer's port.
        QTest::newRow("unknown host") << "no-such-host.invalid" << "3050" << "Incorrect Data Path Configuration.";
        QTest::newRow("connection reset") << "127.0.0.1" << "reset"
                                          << "Your computer can't maintain a network connection";
    }
    void failuresAreClassified()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, expectedStart);
        std::unique_ptr<ResettingServer> resetting;
        if (port == "reset") {
            resetting = std::make_unique<ResettingServer>();
            port = QString::number(resetting->port());
        }
        store(QStringLiteral("Alias"), QStringLiteral("/srv/agency.fdb"));
        store(QStringLiteral("Host"), host);
        store(QStringLiteral("Port"), port);
        const ConnectionInfo info = ConnectToDatabase(m_db, {});
        QVERIFY2(info.errorText.startsWith(expectedStart), qPrintable(info.errorText));
        // The classification text comes first, then a carriage return, 38 dashes, a carriage
        // return, "Reported Error Message:" and a carriage return, then the driver's message.
        const QString separator = QString(38, '-') + QChar(13) + "Reported Error Message:" + QChar(13);
        QVERIFY(info.errorText.contains(separator));
        QVERIFY(!info.errorText.endsWith(separator)); // the driver's own message follows
        // A failed connect never reaches the upgrade pass.
        QCOMPARE(m_upgrades, 0);
    }

    void classificationKeepsTheOriginalKeys_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("client library") << "Cannot load client DLL" << "FBClient.DLL is missing.";
        QTest::newRow("refused") << "No connection could be made because the target machine actively refused it"
                                 << "The Firebird SQL Server service";
        QTest::newRow("login") << "Your user name and password are not defined." << "Database connection rejected.";
        QTest::newRow("other") << "disk full" << "Unable to connect to the database at HOST. Possible causes are:";
    }
    void classificationKeepsTheOriginalKeys()
    {
        QFETCH(QString, message);
        QFETCH(QString, expectedStart);
        // The leading text is chosen from the driver's message. The last row shows the host being
        // placed into the generic text, and every row must end with the separator followed by the
        // message unchanged.
        const QString text = classifyConnectError(message, "HOST");
        QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
        QVERIFY(text.endsWith(QChar(13) + QStringLiteral("Reported Error Message:") + QChar(13) + message));
    }

    void serverConnectionOverTcpWithBothPasses()
    {
        // This test runs only when ZQX_TEST_FB_HOST names a server.
        if (serverHost().isEmpty())
            QSKIP("no test server (scripts/test starts one)");
        const QString admin = serverAdminPassword();
        // The location has the form host/port:path, so section(':', 1) gives the path on the
        // server. The process id in the file name keeps runs that happen at the same time apart.
        const QString location = serverHost() + "/" + qEnvironmentVariable("ZQX_TEST_FB_PORT") + ":"
            + qEnvironmentVariable("ZQX_TEST_FB_DATA") + "/conn-" + QString::number(::getpid()) + ".fdb";
        const QString file = location.section(':', 1);
        // Any leftover file of that name is removed before the database is created.
        QFile::remove(file);
        QString error;
        QVERIFY2(FirebirdDatabaseFile::create(location, "SYSDBA", admin, &error), qPrintable(error));
        {
            QSqlDatabase setup = addFirebirdConnection("setup");
            QVERIFY(openFirebird(setup, file, serverHost(), qEnvironmentVariable("ZQX_TEST_FB_PORT"), "SYSDBA", admin));
            QSqlQuery q(setup);
            // Creates the program user with the password that the install settings written below
            // also use.
            QVERIFY2(q.exec("CREATE OR ALTER USER Z3URER PASSWORD 'progpw12' USING PLUGIN Srp"),
                     qPrintable(q.lastError().text()));
            setup.close();
        }
        // The setup connection is removed only after the block has destroyed its last QSqlDatabase
        // copy; Qt warns when a connection in use is removed.
        QSqlDatabase::removeDatabase("setup");

        QVERIFY(zqx::test::writeInstallSettings(admin, QStringLiteral("progpw12")));
        store(QStringLiteral("Alias"), file);
        store(QStringLiteral("Host"), serverHost());
        store(QStringLiteral("Port"), qEnvironmentVariable("ZQX_TEST_FB_PORT"));
        ConnectionInfo info = ConnectToDatabase(m_db, {});
        QVERIFY2(info.errorText.isEmpty(), qPrintable(info.errorText));
        QCOMPARE(m_upgrades, 1);
        QCOMPARE(m_db.userName(), QStringLiteral("Z3URER"));
        QCOMPARE(info.dataPath, file);
        m_db.close();

        // A wrong administrator password is a rejected login in the first pass.
        QVERIFY(zqx::test::writeInstallSettings(QStringLiteral("wrong-pw"), QStringLiteral("progpw12")));
        info = ConnectToDatabase(m_db, {});
        QVERIFY2(info.errorText.startsWith("Database connection rejected."), qPrintable(info.errorText));

        // A wrong program password fails the second pass with its own text.
        QVERIFY(zqx::test::writeInstallSettings(admin, QStringLiteral("wrong-pw")));
        info = ConnectToDatabase(m_db, {});
        QCOMPARE(info.errorText, QStringLiteral("Database connection failed during the second attempt.")
                     + QChar(13) + QChar(13)
                     + "Restart Windows on all computers INCLUDING your server/host computer.");
        QFile::remove(file);
    }
};

ZQX_TEST_CLASS(TestDatabaseConnection)
#include "tst_databaseconnection.moc"
