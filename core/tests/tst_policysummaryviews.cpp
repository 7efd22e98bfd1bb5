/*
 * Builds one test database for the whole class. The database gets the base schema, is brought up
 * to date with ModifyDatabaseIfNeeded, and is then filled with policies of several kinds. Each row
 * of viewValues_data is a query that gives a single value from VIEW_POLICY_SUMMARY or
 * VIEW_FOR_CARRIER_REPT, together with the text it must give, and viewValues runs it on the shared
 * database. Every expectation depends on the rows inserted in initTestCase, so a change to those
 * rows must be matched in the expected texts.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/db/SchemaUpgrader.h"

#include <QtTest>

#include <memory>

using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

class TestPolicySummaryViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Any message requested while `scoped` is alive is recorded here. The check after the
        // upgrade requires that bringing a fresh base schema up to date asks the user nothing.
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{});
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        QSqlDatabase conn = m_db->database();
        zqx::ModifyDatabaseIfNeeded(conn);
        QVERIFY(messages.requests().isEmpty());
        const QStringList rows{
            // An auto policy with two vehicles alike in every column, and one without vehicles.
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PRODUCER, POLPERIOD, AUTO_RENEW_DEFEAT) "
            "VALUES (10, 100, 'A', 'A-10', 'Acme', 'ABC', 6, 'Y')",
            "INSERT INTO DETA_AUTOS (FK_ID, STATUS, SPECVEH, CARYEAR, VEHMAKE, PREMIUM, PRODUCER, BI, COMP) "
            "VALUES (10, 'A', 'Sedan', '2020', 'Ford', 300, 'XYZ', '100/300', ' 500 ')",
            "INSERT INTO DETA_AUTOS (FK_ID, STATUS, SPECVEH, CARYEAR, VEHMAKE, PREMIUM, PRODUCER, BI, COMP) "
            "VALUES (10, 'A', 'Sedan', '2020', 'Ford', 300, 'XYZ', '100/300', ' 500 ')",
            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, POLPERIOD) VALUES (11, 100, 'A', 'A-11', 12)",
            "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, HULL_YEAR, HULL_LENGTH, LIABILITY, PREMIUM, POLPERIOD) "
            "VALUES (20, 100, 'A', 'B-20', 1999, 18, '300000', 250, 0)",
            "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, DBA, BUILDING, CONT_AMT, GENLIAB, GL_EA_OCC, "
            "GL_PROD_COMP_OPS, GL_CSL, CAUTO_BI, PREMIUM, POLPERIOD) "
            "VALUES (30, 100, 'A', 'C-30', 'Joe''s Diner', 500000, 0, 'Y', '1000000', '', 'N', '100/300', 1000, 12)",
            "INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, LASTNAME, AMTOFINS) "
            "VALUES (40, 100, 'A', 'L-40', 'Smith', 250000)",
            "INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM, FUNDVALUE, PRODUCTPROVIDER) "
            "VALUES (50, 100, 'A', 'F-50', 12345.67, 'Fund Co')",
            // Two umbrella policies of one account alike in every reported column.
            "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PRODUCER, PREMIUM, POLPERIOD) "
            "VALUES (60, 200, 'A', 'U-60', 'Same', 'ABC', 100, 12)",
            "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PRODUCER, PREMIUM, POLPERIOD) "
            "VALUES (61, 200, 'A', 'U-61', 'Same', 'ABC', 100, 12)",
        };
        // Each insert is checked on its own, so a failing row stops the test case and reports the
        // database's error for that statement.
        for (const QString &row : rows)
            QVERIFY2(m_db->exec(row), qPrintable(m_db->lastError()));
    }

    // The database lives from initTestCase to here and is shared by every row of viewValues.
    void cleanupTestCase() { m_db.reset(); }

    void viewValues_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // %1 is the select expression and %2 the policy number. The number sits inside plain
        // quotes, so it must not itself contain an apostrophe.
        const QString summary = QStringLiteral("SELECT %1 FROM VIEW_POLICY_SUMMARY WHERE POLNUM = '%2'");
        // Both vehicles of A-10 are identical, yet the view must keep two rows. Each has a premium
        // of 300 on a POLPERIOD of 6. A total of 1200.00 fits 300 × 12 / 6 = 600 a vehicle.
        QTest::newRow("two alike vehicles are both counted")
            << summary.arg("COUNT(*) || '|' || SUM(ANN_PREMIUM)", "A-10") << "2|1200.00";
        QTest::newRow("vehicle risk")
            << summary.arg("FIRST 1 RISK", "A-10") << "2020 Ford ?  VIN: Missing";
        // The COMP value ' 500 ' shows as "Comp: 500", with its blanks trimmed. Empty coverage
        // columns leave their labels with nothing after them.
        QTest::newRow("vehicle coverage")
            << summary.arg("FIRST 1 COVG", "A-10")
            << QStringLiteral(" BI: 100/300") + "  PD:  " + "  UM:  " + " UIM:  " + "  UMPD: " + "  Comp: 500"
                   + "   Coll: ";
        // AUTO_RENEW_DEFEAT 'Y' shows as "No". The producer is XYZ from the vehicle row, not the
        // policy's ABC, while the carrier, Acme, comes from the policy.
        QTest::newRow("auto columns from policy and vehicle")
            << summary.arg("FIRST 1 AUTO_RENEW || '|' || PRODUCER || '|' || CARRIER || '|' || VEH_STAT", "A-10")
            << "No|XYZ|Acme|A";
        // A policy with no vehicles still gives one row, with VEH_STAT '?' and POLKIND null.
        QTest::newRow("auto policy without vehicles")
            << summary.arg("COUNT(*) || '|' || MAX(VEH_STAT) || '|' || COALESCE(MAX(POLKIND), '<null>')", "A-11")
            << "1|?|<null>";
        // POLPERIOD 0 gives an annual premium of 0.00 for a premium of 250, and the query still
        // succeeds.
        QTest::newRow("period 0 gives no annual premium")
            << summary.arg("CAST(ANN_PREMIUM AS VARCHAR(20))", "B-20") << "0.00";
        QTest::newRow("boat without value keeps its coverage text")
            << summary.arg("COVG", "B-20") << "Boat Damage:   Liability: 300000";
        QTest::newRow("boat risk") << summary.arg("RISK", "B-20") << "1999 18` ";
        // GL_PROD_COMP_OPS is empty, so the aggregate shows "**MISSING**". The empty string pieces
        // stand for parts that are empty for this policy but whose separating blanks remain.
        QTest::newRow("commercial coverage")
            << summary.arg("COVG", "C-30")
            << "Bldg: 500000" + QStringLiteral("  ") + "" + "  " + "GL: Each Occ: 1000000 Aggr: **MISSING**" + "  "
                   + "" + "  " + "Auto BI/PD: 100/300/";
        // With no address, nothing follows " - ".
        QTest::newRow("commercial risk without address") << summary.arg("RISK", "C-30") << "Joe's Diner - ";
        // With no first name, the risk begins with a blank before the last name, and AMTOFINS is
        // shown with two decimals.
        QTest::newRow("life without first name") << summary.arg("RISK || '|' || COVG", "L-40") << " Smith|Face: 250000.00";
        // FUNDVALUE 12345.67 shows as "Face: 12346", rounded to a whole number. With no renewal
        // flag the value is "No", and with no broker it is "N/A".
        QTest::newRow("financial")
            << summary.arg("COVG || '|' || RISK || '|' || AUTO_RENEW || '|' || BROKER || '|' || CARRIER", "F-50")
            << "Face: 12346|Tol: |No|N/A|Fund Co";
        // The two umbrella policies of account 200 are alike in every reported column, and both
        // must stay: 2 rows with 100 + 100 = 200.00.
        QTest::newRow("carrier report keeps alike policies")
            << "SELECT COUNT(*) || '|' || SUM(PREMIUM) || '|' || MAX(LOB) FROM VIEW_FOR_CARRIER_REPT WHERE FK_ID = 200"
            << "2|200.00|Umbrella";
        // The auto rows of the carrier report take the carrier from the policy row. Acme is the
        // only carrier given for account 100's auto policies.
        QTest::newRow("carrier report auto from the policy")
            << "SELECT COUNT(*) || '|' || MAX(CARRIER) FROM VIEW_FOR_CARRIER_REPT WHERE FK_ID = 100 AND LOB = 'Auto'"
            << "2|Acme";
    }

    void viewValues()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // An invalid result is reported with the database's last error, so a view or column the
        // query cannot use shows its cause.
        const QVariant value = m_db->scalar(sql);
        QVERIFY2(value.isValid(), qPrintable(m_db->lastError()));
        QCOMPARE(value.toString(), expected);
    }

private:
    std::unique_ptr<TestDatabase> m_db;
};

ZQX_TEST_CLASS(TestPolicySummaryViews)
#include "tst_policysummaryviews.moc"
