/*
 * Checks that two processes can share one embedded database file at the same time. The test opens
 * a dataset on a new account database and posts a household row. While that dataset stays open, it
 * runs a separate probe program on the same file path; the probe inserts its own row and prints
 * the key it was given. After the probe exits, the test refreshes its dataset and expects to find
 * both rows, with the probe's key showing that key generation is shared across the two processes.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

class TestDatasetTwoProcesses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the whole class early when no database engine location is known, so the later tests do
    // not fail one by one.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void twoProgramsShareTheEmbeddedFile()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset household(db.connectionName());
        household.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        household.open();
        household.append();
        household.field("LASTNAME").setAsString("From the test");
        // The post must finish before the probe starts, so that this row takes the first generated
        // key and the probe's row takes the next.
        household.post();

        // The other program works on the same file while this one holds it open.
        QProcess probe;
        probe.start(QCoreApplication::applicationDirPath() + "/zqx_dataset_probe",
                    {db.filePath(), "From the probe"});
        // The probe gets up to 60 seconds; on a timeout the message comes from errorString.
        QVERIFY2(probe.waitForFinished(60000), qPrintable(probe.errorString()));
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 probe.readAllStandardError().constData());
        const int probeKey = probe.readAllStandardOutput().trimmed().toInt();
        QCOMPARE(probeKey, 2); // the generator is shared too

        // Refresh runs the query again, so the row the other process committed becomes visible
        // next to this one.
        household.refresh();
        QCOMPARE(household.recordCount(), 2);
        QVERIFY(household.locate("PK_ID", probeKey));
        QCOMPARE(household.field("LASTNAME").asString(), QString("From the probe"));
        QVERIFY(household.locate("LASTNAME", "From the test"));
    }
};

ZQX_TEST_CLASS(TestDatasetTwoProcesses)
#include "tst_datasettwoprocesses.moc"
