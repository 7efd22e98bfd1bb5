/*
 * Checks that productionQuery turns a ProductionCriteria of lines, carrier, producer and a March
 * 2031 period into SQL plus positional parameters that pick the right policies. Each data row
 * seeds one household with auto policies in DETA, each with a DETA_AUTOS car, and fire policies in
 * DETF, some of them inactive or outside the period. The test then binds the built parameters in
 * order, runs the query and compares the trimmed policy numbers in result column 2 with the
 * expected list, order included.
 */
#include "CorrespondenceFixture.h"
#include "TestRegistry.h"

#include "correspondence/ProductionReport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;

class TestProductionReport : public QObject
{
    Q_OBJECT

private slots:
    // Rows come by producer first (BOB before PAT), then line and account.
    void chosenLinesCarrierAndPeriod_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("producer");
        // Expected policy numbers in result order; the order itself is compared, not just which
        // policies appear.
        QTest::addColumn<QStringList>("policies");
        // A lower-case "acme" still matches "Acme Ins" and "acme mutual" but not "Other Co"; an
        // empty producer sets no producer filter, and PRA-6 (BOB) comes before PRA-1 (PAT).
        QTest::newRow("auto with one carrier")
            << QStringList{QStringLiteral("Auto")} << QStringLiteral("acme") << QString()
            << QStringList{QStringLiteral("PRA-6"), QStringLiteral("PRA-1")};
        // Adding Fire brings in only PRF-1, since PRF-2 has status 'I' and inactive fire policies
        // are left out as well.
        QTest::newRow("auto and fire with one carrier")
            << QStringList{QStringLiteral("Auto"), QStringLiteral("Fire")} << QStringLiteral("Acme") << QString()
            << QStringList{QStringLiteral("PRA-6"), QStringLiteral("PRA-1"), QStringLiteral("PRF-1")};
        // Lines listed in another order give the same rows, and "All Carriers" drops the carrier
        // filter so PRA-2 from Other Co appears.
        QTest::newRow("fire and auto, every carrier")
            << QStringList{QStringLiteral("Fire"), QStringLiteral("Auto")} << QStringLiteral("All Carriers") << QString()
            << QStringList{QStringLiteral("PRA-6"), QStringLiteral("PRA-1"), QStringLiteral("PRA-2"), QStringLiteral("PRF-1")};
        // An empty carrier with producer BOB leaves only PRA-6.
        QTest::newRow("one producer")
            << QStringList{QStringLiteral("Auto")} << QString() << QStringLiteral("BOB")
            << QStringList{QStringLiteral("PRA-6")};
    }
    void chosenLinesCarrierAndPeriod()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, carrier);
        QFETCH(QString, producer);
        QFETCH(QStringList, policies);
        test::CorrespondenceFixture f;
        // Both ends of the period are inclusive: PRA-1 on the first day and PRA-6 on the last are
        // found, while PRA-4 on the day after is not.
        const QStringList rows{
            QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (9001, 'A', 'Ann', 'Zeller')"),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9010, 9001, 'A', 'PRA-1', '2031-03-01', 'Acme Ins', 'PAT')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, INCEPTION) VALUES (9011, 9010, 'A', '2031-03-01')"),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9020, 9001, 'A', 'PRA-2', '2031-03-06', 'Other Co', 'PAT')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, INCEPTION) VALUES (9021, 9020, 'A', '2031-03-06')"),
            // Inactive; then one written the day after the period. A car's own
            // inception date counts for the auto lines.
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9030, 9001, 'I', 'PRA-3', '2031-03-07', 'Acme', 'PAT')"),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9040, 9001, 'A', 'PRA-4', '2031-04-01', 'Acme', 'PAT')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, INCEPTION) VALUES (9041, 9040, 'A', '2031-04-01')"),
            // The period's last day, the carrier in other letters.
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9060, 9001, 'A', 'PRA-6', '2031-03-31', 'acme mutual', 'BOB')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, INCEPTION) VALUES (9061, 9060, 'A', '2031-03-31')"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9050, 9001, 'A', 'PRF-1', '2031-03-08', 'Acme', 'PAT')"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, INCEPTION, CARRIER, PRODUCER) VALUES "
                           "(9051, 9001, 'I', 'PRF-2', '2031-03-08', 'Acme', 'PAT')"),
        };
        // Each insert must succeed, else the failing SQL and the database error are printed.
        for (const QString &sql : rows)
            QVERIFY2(f.db.exec(sql), qPrintable(sql + f.db.lastError()));
        ProductionCriteria c;
        c.lines = lines;
        c.carrier = carrier;
        c.producer = producer;
        c.begin = QDate(2031, 3, 1);
        c.end = QDate(2031, 3, 31);
        const ProductionQuery built = productionQuery(c);
        QSqlQuery q(f.db.database());
        QVERIFY(q.prepare(built.sql));
        // Parameters are bound positionally, so params must follow the placeholder order in
        // built.sql.
        for (const QVariant &v : built.params)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QStringList found;
        while (q.next())
            found << q.value(2).toString().trimmed();
        QCOMPARE(found, policies);
    }
};

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file.
ZQX_TEST_CLASS(TestProductionReport)
#include "tst_productionreport.moc"
