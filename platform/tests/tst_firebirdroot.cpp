/*
 * Tests prepareFirebirdRoot against the Firebird install found on the computer. The root prepared
 * in a temporary folder must become the FIREBIRD environment variable, hold a firebird.conf in
 * SuperClassic mode and link to the installed plugins. Preparing the same folder a second time
 * must restore the server mode after the config was changed.
 */
#include "TestRegistry.h"
#include "platform/FirebirdRoot.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestFirebirdRoot : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rootSelectsSuperClassicAndLinksInstall()
    {
        // QFAIL rather than a skip, so a computer without Firebird fails this test instead of
        // passing it unseen.
        if (zqx::platform::installedFirebirdHome().isEmpty())
            QFAIL("no installed Firebird found; scripts/deps installs it");
        QTemporaryDir dir;
        const QString root = zqx::platform::prepareFirebirdRoot(dir.path());
        QVERIFY(!root.isEmpty());
        QCOMPARE(qEnvironmentVariable("FIREBIRD"), root);
        QFile conf(root + "/firebird.conf");
        QVERIFY(conf.open(QIODevice::ReadOnly));
        // The newline on each side requires the setting to stand as a whole line of its own.
        QVERIFY(conf.readAll().contains("\nServerMode = SuperClassic\n"));
        QVERIFY(QFileInfo(root + "/plugins").isSymLink());
        QVERIFY(QFileInfo::exists(root + "/plugins/libEngine12.so"));
    }

    void preparingTwiceRepairsAChangedConfig()
    {
        QTemporaryDir dir;
        const QString root = zqx::platform::prepareFirebirdRoot(dir.path());
        QFile conf(root + "/firebird.conf");
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write("ServerMode = Super\n");
        conf.close();
        zqx::platform::prepareFirebirdRoot(dir.path());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        QVERIFY(conf.readAll().contains("ServerMode = SuperClassic"));
    }
};

ZQX_TEST_CLASS(TestFirebirdRoot)
#include "tst_firebirdroot.moc"
