/*
 * Checks three shell helpers in isolation. The first reads the disconnect timeout from a cloud
 * config file written into a temporary directory. The second builds the bulleted message that
 * lists the child programs still running. The third reads an on/off switch from Z_LISTS in a fresh
 * test database.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "shell/ShellGlobals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

class TestShellGlobals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A missing file, a missing key, a non-number and any value below 15 all fall back to 60. Note
    // that 10 gives 60, not 15, while values above 180 are cut to 180.
    void disconnectTimeout_data()
    {
        QTest::addColumn<QString>("content"); // empty: no file
        QTest::addColumn<int>("seconds");
        QTest::newRow("no file") << QString() << 60;
        QTest::newRow("10 is too short") << "[CLOUD OPTIONS]\nDISCONNECT_TIMEOUT_SECONDS=10\n" << 60;
        QTest::newRow("15 is the least") << "[CLOUD OPTIONS]\nDISCONNECT_TIMEOUT_SECONDS=15\n" << 15;
        QTest::newRow("500 is cut") << "[CLOUD OPTIONS]\nDISCONNECT_TIMEOUT_SECONDS=500\n" << 180;
        QTest::newRow("90 as given") << "[CLOUD OPTIONS]\nDISCONNECT_TIMEOUT_SECONDS=90\n" << 90;
        QTest::newRow("no value") << "[CLOUD OPTIONS]\nOTHER=5\n" << 60;
        QTest::newRow("not a number") << "[CLOUD OPTIONS]\nDISCONNECT_TIMEOUT_SECONDS=soon\n" << 60;
    }
    void disconnectTimeout()
    {
        QFETCH(QString, content);
        QFETCH(int, seconds);
        QTemporaryDir dir;
        const QString file = dir.filePath(QString::fromLatin1(CloudConfigFileName));
        // An empty row means no file is written, so the path names a file that does not exist
        // inside the new temporary directory.
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content.toUtf8());
        }
        QCOMPARE(ReadDisconnectTimeoutSeconds(file), seconds);
    }

    // Names match ignoring case and a trailing ".exe". Repeats collapse into one line with "(open
    // N times)", and unknown names are kept verbatim. Each line is three spaces, a bullet and two
    // spaces, ending in CR LF, and the lines do not follow input order. An empty list gives an
    // empty string.
    void childAppMessage_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("two document managers and a word processor")
            << QStringList{"ZQX_WP", "ZQXIMG", "zqximg"}
            << QStringLiteral("   \u2022  Document Manager (open 2 times).\r\n   \u2022  Word Processor. \r\n");
        QTest::newRow("unknown name kept") << QStringList{"sleep"} << QStringLiteral("   \u2022  sleep. \r\n");
        QTest::newRow("with .exe") << QStringList{"ZQX_eMail.exe"} << QStringLiteral("   \u2022  Email. \r\n");
    }
    void childAppMessage()
    {
        QFETCH(QStringList, programs);
        QFETCH(QString, message);
        QCOMPARE(ChildAppMessage(programs), message);
    }

    // With no row the switch is on; the topic name matches in any case, and 'NO' turns it off.
    void globalSwitch_data()
    {
        QTest::addColumn<QString>("insert"); // empty: no row
        QTest::addColumn<bool>("on");
        QTest::newRow("no row") << QString() << true;
        QTest::newRow("NO") << "INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('StatChgsPremium', 'NO')" << false;
        QTest::newRow("YES") << "INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('StatChgsPremium', 'YES')" << true;
        QTest::newRow("topic in other case")
            << "INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('STATCHGSPREMIUM', 'NO')" << false;
    }
    void globalSwitch()
    {
        QFETCH(QString, insert);
        QFETCH(bool, on);
        test::TestDatabase db(test::TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        if (!insert.isEmpty())
            QVERIFY2(db.exec(insert), qPrintable(db.lastError()));
        Dataset query(db.connectionName());
        QCOMPARE(ReadGlobalSwitch(query, QStringLiteral("StatChgsPremium")), on);
        // The dataset passed in must be left closed after the read.
        QVERIFY(!query.isActive());
    }
};

ZQX_TEST_CLASS(TestShellGlobals)
#include "tst_shellglobals.moc"
