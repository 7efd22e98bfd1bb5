/*
 * Tests daily maintenance. RollRenewal's date arithmetic is checked on its own.
 * RunDailyMaintenance is checked against a seeded database, where it renews due policies by whole
 * terms and writes one AR receivable per renewed term and one MAINTLOG line per policy. It also
 * applies scheduled cancels, refreshes ages, and claims the day in MAINTENANCERECORD so the run
 * happens once per day. Each test builds a TestDatabase from kSetup plus its own rows, runs
 * maintenance for a fixed "today" and reads the tables back. The threaded tests open separate
 * connections to the same file and start them together through semaphores, to check that
 * concurrent runs write only once.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/DailyMaintenance.h"
#include "core/app/SessionState.h"
#include "core/db/SchemaUpgrader.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Household 7, one carrier and two plans, both paying 10 percent on new business: BOAT "Standard"
// and AUTO "Auto Std". Receivable amounts in the tests follow from this, for example a 1000
// premium gives 100.00 and a 600 premium gives 60.00.
const QStringList kSetup = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (7, 'Fowler', 'Ann')"),
    QStringLiteral("INSERT INTO CARRIERS (PK_ID, CARRIER) VALUES (41, 'Harbor Mutual')"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (1, 'Harbor Mutual', 'BOAT', 'Standard', 1, 0.10)"),
    QStringLiteral("INSERT INTO POLICYDAT (PK_ID, CARRIERNAME, RISKCLASS, POLNAME, NUMNEWTIERS, NEWTIER1PCT) "
                   "VALUES (2, 'Harbor Mutual', 'AUTO', 'Auto Std', 1, 0.10)"),
};

// Builds a DETB insert for household 7 with premium 1000, business type NBS and no effective date.
// The first arg fills %1, and the five-argument arg fills %2 to %6 in order. The term in months
// goes in unquoted, so it must be numeric. Status defaults to active and the auto-renew defeat
// flag defaults to N.
QString boat(int key, const QString &polNum, const QString &renewal, const QString &term, const QString &status = "A",
             const QString &defeat = "N")
{
    return QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, PREMIUM, RENEWAL, "
                          "EFFECTIVE, POLPERIOD, BUSINESS_TYPE, AUTO_RENEW_DEFEAT) VALUES (%1, 7, '%2', '%3', "
                          "'Harbor Mutual', 'Standard', 1000, '%4', NULL, %5, 'NBS', '%6')")
        .arg(key)
        .arg(status, polNum, renewal, term, defeat);
}

// One AR row as the tests compare it, with the amount held as Money text.
struct ArRow
{
    QString polNum;
    QDate transDate, dueDate;
    QString amount, source, type, notes;
};

// Reads every AR row, ordered by policy number and then transaction date. HighPrecision keeps
// ARAMT as exact decimal text for Money::parse. An amount that fails to parse becomes the text of
// -1 cents, so it shows up as a mismatch.
QList<ArRow> arRows(TestDatabase &db)
{
    QSqlQuery q(db.database());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.exec("SELECT POLNUM, TRANSDATE, DUEDATE, ARAMT, TRANSSOURCE, TRANSTYPE, NOTES FROM AR ORDER BY POLNUM, TRANSDATE");
    QList<ArRow> rows;
    while (q.next())
        rows << ArRow{q.value(0).toString(), q.value(1).toDate(), q.value(2).toDate(),
                      Money::parse(q.value(3).toString()).value_or(Money::fromCents(-1)).toString(),
                      q.value(4).toString(), q.value(5).toString(), q.value(6).toString()};
    return rows;
}

QDate dateOf(TestDatabase &db, const QString &sql)
{
    return db.scalar(sql).toDate();
}

} // namespace

// Each test seeds its own database and passes a fixed date, so no result depends on the real
// clock.
class TestDailyMaintenance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test runs with producer code JS in the session, and cleanup resets the session so no
    // test sees another's state.
    void init() { grUser.ProducerCode = QStringLiteral("JS"); }
    void cleanup() { ResetSessionState(); }

    // Example "two-year gap": a 12-month policy due 2022-03-15, run on 2024-03-20, rolls three
    // terms starting 2022-03-15, 2023-03-15 and 2024-03-15. The effective date is the last term
    // start and the new renewal is 2025-03-15. In "no drift", a monthly anchor of 31 Jan gives 29
    // Feb and then 31 Mar, because each date is counted from the anchor and not from the previous
    // date. A renewal after today gives invalid dates and no terms, while a renewal due today
    // rolls.
    void rollsByWholeTermsFromTheAnchor_data()
    {
        QTest::addColumn<QDate>("renewal");
        QTest::addColumn<int>("term");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("newRenewal");
        QTest::addColumn<QDate>("effective");
        QTest::addColumn<int>("terms");
        QTest::newRow("one term") << QDate(2024, 3, 15) << 12 << QDate(2024, 3, 20) << QDate(2025, 3, 15)
                                  << QDate(2024, 3, 15) << 1;
        QTest::newRow("two-year gap") << QDate(2022, 3, 15) << 12 << QDate(2024, 3, 20) << QDate(2025, 3, 15)
                                      << QDate(2024, 3, 15) << 3;
        QTest::newRow("due today") << QDate(2024, 3, 20) << 6 << QDate(2024, 3, 20) << QDate(2024, 9, 20)
                                   << QDate(2024, 3, 20) << 1;
        QTest::newRow("31 Jan, monthly") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 1) << QDate(2024, 2, 29)
                                         << QDate(2024, 1, 31) << 1;
        QTest::newRow("no drift to the 29th") << QDate(2024, 1, 31) << 1 << QDate(2024, 3, 1) << QDate(2024, 3, 31)
                                              << QDate(2024, 2, 29) << 2;
        QTest::newRow("not yet") << QDate(2024, 3, 21) << 12 << QDate(2024, 3, 20) << QDate() << QDate() << 0;
    }
    void rollsByWholeTermsFromTheAnchor()
    {
        QFETCH(QDate, renewal);
        QFETCH(int, term);
        QFETCH(QDate, today);
        QFETCH(QDate, newRenewal);
        QFETCH(QDate, effective);
        QFETCH(int, terms);
        const RolledDates d = RollRenewal(renewal, term, today);
        QCOMPARE(d.renewal, newRenewal);
        QCOMPARE(d.effective, effective);
        QCOMPARE(int(d.termStarts.size()), terms);
        // The first term start is always the old renewal date itself.
        if (terms)
            QCOMPARE(d.termStarts.first(), renewal);
    }

    // A boat due on 2024-03-15 and run on 2024-03-20 rolls one year and becomes RWL with an
    // effective time of 00:00:01. The receivable is dated at the start of the renewed term, for
    // both the transaction and due dates. Its amount, 100.00, is 10 percent of the 1000 premium
    // under the BOAT plan, and its notes hold a single blank. The log line names the policy type
    // and the household, and the day's claim records today.
    void renewsABoatWithOneReceivable()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kSetup + QStringList{boat(70, "BT-1", "2024-03-15", "12")});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QVERIFY(report.ran);
        // The details are joined with a newline (character 10), so a failure shows one problem per
        // line.
        QVERIFY2(report.errors.isEmpty(), qPrintable(report.details.join(QLatin1Char(10))));
        QCOMPARE(report.memo.last(), QStringLiteral("Finished."));
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETB WHERE PK_ID = 70"), QDate(2025, 3, 15));
        QCOMPARE(dateOf(db, "SELECT EFFECTIVE FROM DETB WHERE PK_ID = 70"), QDate(2024, 3, 15));
        QCOMPARE(db.scalar("SELECT BUSINESS_TYPE FROM DETB WHERE PK_ID = 70").toString(), QStringLiteral("RWL"));
        QCOMPARE(db.scalar("SELECT EFFECTIVETIME FROM DETB WHERE PK_ID = 70").toTime(), QTime(0, 0, 1));
        const QList<ArRow> ar = arRows(db);
        QCOMPARE(ar.size(), 1);
        QCOMPARE(ar[0].transDate, QDate(2024, 3, 15));
        QCOMPARE(ar[0].dueDate, QDate(2024, 3, 15));
        QCOMPARE(ar[0].amount, QStringLiteral("100.00"));
        QCOMPARE(ar[0].source, QStringLiteral("RWL"));
        QCOMPARE(ar[0].type, QStringLiteral("ZQX renewal (BOAT)."));
        QCOMPARE(ar[0].notes, QStringLiteral(" "));
        QCOMPARE(db.scalar("SELECT POLNUM || '|' || POLTYPE || '|' || ACTIONCOL || '|' || FK_ID FROM MAINTLOG")
                     .toString(),
                 QStringLiteral("BT-1|Boat|Renewal|7"));
        QCOMPARE(dateOf(db, "SELECT LASTPERFORMED FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = 'Renewal'"),
                 QDate(2024, 3, 20));
    }

    // A two-year gap writes one receivable per missed term, dated at each term start, but still
    // only one log line for the policy.
    void aGapWritesOneReceivablePerTerm()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kSetup + QStringList{boat(70, "BT-1", "2022-03-15", "12")});
        RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETB WHERE PK_ID = 70"), QDate(2025, 3, 15));
        QCOMPARE(dateOf(db, "SELECT EFFECTIVE FROM DETB WHERE PK_ID = 70"), QDate(2024, 3, 15));
        const QList<ArRow> ar = arRows(db);
        QCOMPARE(ar.size(), 3);
        QCOMPARE(ar[0].transDate, QDate(2022, 3, 15));
        QCOMPARE(ar[1].transDate, QDate(2023, 3, 15));
        QCOMPARE(ar[2].transDate, QDate(2024, 3, 15));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MAINTLOG").toInt(), 1);
    }

    // An auto with a term of 0 is rolled six months, from 2024-03-10 to 2024-09-10. Only the
    // active vehicle 801 gets the new effective date. The vehicle with status 'D' keeps its NULL.
    // The receivable, 60.00, is 10 percent of the 600 premium under the Auto Std plan.
    void autoWithoutATermRollsSixMonths()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{
                            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, PREMIUM, RENEWAL, "
                            "POLPERIOD) VALUES (80, 7, 'A', 'PA-1', 'Harbor Mutual', 'Auto Std', 600, '2024-03-10', 0)",
                            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (801, 80, 'A')",
                            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (802, 80, 'D')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QVERIFY2(report.errors.isEmpty(), qPrintable(report.details.join(QLatin1Char(10))));
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETA WHERE PK_ID = 80"), QDate(2024, 9, 10));
        QCOMPARE(dateOf(db, "SELECT EFFECTIVE FROM DETA WHERE PK_ID = 80"), QDate(2024, 3, 10));
        QCOMPARE(dateOf(db, "SELECT EFFECTIVE FROM DETA_AUTOS WHERE PK_ID = 801"), QDate(2024, 3, 10));
        QVERIFY(db.scalar("SELECT EFFECTIVE FROM DETA_AUTOS WHERE PK_ID = 802").isNull());
        const QList<ArRow> ar = arRows(db);
        QCOMPARE(ar.size(), 1);
        // The same date rule as every other line: the start of the renewed term.
        QCOMPARE(ar[0].transDate, QDate(2024, 3, 10));
        QCOMPARE(ar[0].type, QStringLiteral("ZQX renewal (AUTO)."));
        QCOMPARE(ar[0].amount, QStringLiteral("60.00"));
    }

    // Policies left alone: one with auto-renew defeated, an inactive one, a prospect, and a life
    // policy with term 0. Unlike an auto, a life policy is not given a default term.
    void policiesThatAreNotRenewed_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("do not auto-renew") << boat(70, "BT-1", "2024-03-15", "12", "A", "Y");
        QTest::newRow("inactive") << boat(70, "BT-1", "2024-03-15", "12", "I");
        QTest::newRow("prospect") << boat(70, "BT-1", "2024-03-15", "12", "P");
        QTest::newRow("life without a term")
            << QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, POLPERIOD) VALUES "
                              "(70, 7, 'A', 'BT-1', '2024-03-15', 0)");
    }
    void policiesThatAreNotRenewed()
    {
        QFETCH(QString, row);
        TestDatabase db(TestDatabase::BaseSchema{}, kSetup + QStringList{row});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QVERIFY(report.ran);
        QCOMPARE(report.renewed, 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MAINTLOG").toInt(), 0);
        // The table to check is chosen from the row's own SQL text.
        const QString table = row.contains("DETL") ? "DETL" : "DETB";
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM " + table + " WHERE PK_ID = 70"), QDate(2024, 3, 15));
    }

    // A life policy with a term renews even with no carrier, policy name or premium. Its
    // receivable is still written, and its notes list each missing item.
    void lifeWithATermIsRenewed()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{"INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, POLPERIOD) "
                                             "VALUES (70, 7, 'A', 'L-1', '2024-03-15', 12)"});
        RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETL WHERE PK_ID = 70"), QDate(2025, 3, 15));
        const QList<ArRow> ar = arRows(db);
        QCOMPARE(ar.size(), 1);
        QCOMPARE(ar[0].notes, QStringLiteral("Premium is missing or incorrect, and Carrier Name is missing, and Policy "
                                             "Name is missing. Manual correction required."));
    }

    void aSecondRunTheSameDayWritesNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kSetup + QStringList{boat(70, "BT-1", "2024-03-15", "12")});
        QVERIFY(MaintenanceDue(db.connectionName(), QDate(2024, 3, 20)));
        QVERIFY(RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20)).ran);
        QVERIFY(!MaintenanceDue(db.connectionName(), QDate(2024, 3, 20)));
        // Put the policy back as it was: only the claimed day keeps it from rolling again.
        QVERIFY(db.exec("UPDATE DETB SET RENEWAL = '2024-03-15'"));
        // A second connection stands in for another workstation. Its run is refused and the AR
        // count stays 1, even though the policy is due again. The next day is due again as usual.
        const QString other = db.openConnection();
        const MaintenanceReport second = RunDailyMaintenance(other, QDate(2024, 3, 20));
        QVERIFY(!second.ran);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
        QVERIFY(MaintenanceDue(db.connectionName(), QDate(2024, 3, 21)));
    }

    // Which detail tables get an EFFECTIVETIME, and in what form. Boat and fire hold a time of
    // day. Health and surplus hold the effective date with the time. Umbrella has none, so nothing
    // is compared for it.
    void linesWithAnEffectiveTime_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("effectiveTime");
        QTest::newRow("boat: a time of day") << "DETB" << "00:00:01";
        QTest::newRow("fire: a time of day") << "DETF" << "00:00:01";
        QTest::newRow("health: the effective day and time") << "DETHLTH" << "2024-03-15 00:00:01";
        QTest::newRow("surplus: the effective day and time") << "DETS" << "2024-03-15 00:00:01";
        QTest::newRow("umbrella: none") << "DETU" << "";
    }
    void linesWithAnEffectiveTime()
    {
        QFETCH(QString, table);
        QFETCH(QString, effectiveTime);
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, "
                                                            "POLICYNAME, PREMIUM, RENEWAL, POLPERIOD) VALUES (70, 7, "
                                                            "'A', 'P-1', 'Harbor Mutual', 'Standard', 500, "
                                                            "'2024-03-15', 12)")
                                                 .arg(table)});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QVERIFY2(report.errors.isEmpty(), qPrintable(report.details.join(' ')));
        QCOMPARE(report.renewed, 1);
        QCOMPARE(dateOf(db, QStringLiteral("SELECT RENEWAL FROM %1").arg(table)), QDate(2025, 3, 15));
        QCOMPARE(dateOf(db, QStringLiteral("SELECT EFFECTIVE FROM %1").arg(table)), QDate(2024, 3, 15));
        // Only the leading characters of the cast text are compared, so any extra digits after the
        // expected text do not matter.
        if (!effectiveTime.isEmpty())
            QCOMPARE(db.scalar(QStringLiteral("SELECT CAST(EFFECTIVETIME AS VARCHAR(30)) FROM %1").arg(table))
                         .toString()
                         .left(effectiveTime.size()),
                     effectiveTime);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
    }

    // The schema upgrade runs on this connection before the trigger is added. The recording
    // service captures any message it would show, and the inner block ends that capture before the
    // test goes on.
    void aMissingDayRowIsTakenByOneWorkstation()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kSetup + QStringList{boat(70, "BT-1", "2024-03-15", "12")});
        {
            RecordingMessageService messages;
            ScopedMessageService scoped(&messages);
            QSqlDatabase conn = db.database();
            ModifyDatabaseIfNeeded(conn);
        }
        // Another workstation inserts the day's row and commits just before
        // this one's insert: the row is unique, so this one stays out.
        QVERIFY2(db.exec("CREATE TRIGGER T_OTHER_WORKSTATION FOR MAINTENANCERECORD BEFORE INSERT AS BEGIN "
                         "IF (NEW.MAINTENANCETYPE = 'Renewal' AND NEW.PK_ID <> 999) THEN "
                         "IN AUTONOMOUS TRANSACTION DO INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, "
                         "LASTPERFORMED) VALUES (999, 'Renewal', '2024-03-20'); END"),
                 qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        // Losing the claim means the run writes nothing and rolls no date, and only the other
        // workstation's row 999 stays.
        QVERIFY(!report.ran);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 0);
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETB"), QDate(2024, 3, 15));
        QCOMPARE(db.scalar("SELECT LIST(PK_ID) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = 'Renewal'").toString(),
                 QStringLiteral("999"));
    }

    // The last run was yesterday, so the day is due. Each thread opens its own connection, signals
    // ready and waits for go, so both runs start together. Exactly one must report ran. Two AR
    // rows and two log lines mean one of each per policy, from the single run that won.
    void parallelRunsWriteOnce()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{boat(70, "BT-1", "2024-03-15", "12"), boat(71, "BT-2", "2024-03-01", "12"),
                                             "INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                                             "VALUES (900, 'Renewal', '2024-03-19')"});
        const QString file = db.filePath();
        QSemaphore ready, go;
        MaintenanceReport reports[2];
        QString errors[2];
        QList<QThread *> threads;
        for (int i = 0; i < 2; ++i) {
            // The lambda captures by reference. Each thread writes only its own index of reports
            // and errors, and the main thread reads them after wait.
            threads << QThread::create([&, i] {
                const QString name = QStringLiteral("maint_race_%1").arg(i);
                {
                    QSqlDatabase conn = TestDatabase::open(name, file);
                    ready.release();
                    go.acquire();
                    try {
                        reports[i] = RunDailyMaintenance(name, QDate(2024, 3, 20));
                    } catch (const std::exception &e) {
                        errors[i] = QString::fromLocal8Bit(e.what()); // a lost claim may raise a lock conflict
                    }
                    conn.close();
                }
                // removeDatabase is called after the inner block has destroyed the QSqlDatabase
                // handle, because Qt expects no handle to the connection to be alive at removal.
                QSqlDatabase::removeDatabase(name);
            });
            threads.last()->start();
        }
        // The main thread waits until both connections are open, then releases both threads at
        // once.
        ready.acquire(2);
        go.release(2);
        for (QThread *t : threads) {
            QVERIFY(t->wait(60000));
            delete t;
        }
        QCOMPARE(int(reports[0].ran) + int(reports[1].ran), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 2);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MAINTLOG").toInt(), 2);
    }

    // A trigger refuses the AR insert for policy BAD. Its renewal date and business type stay as
    // they were, so its whole renewal is undone, while BT-2 still renews, gets a receivable and
    // logs. The error entry is the policy type, spaces, a tab and the policy number.
    void aFailingPolicyKeepsItsDatesAndTheOthersAreDone()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{boat(70, "BAD", "2024-03-15", "12"), boat(71, "BT-2", "2024-03-15", "12"),
                                             "CREATE EXCEPTION E_BAD 'bad policy'",
                                             "CREATE TRIGGER AR_BAD FOR AR BEFORE INSERT AS BEGIN "
                                             "IF (NEW.POLNUM = 'BAD') THEN EXCEPTION E_BAD; END"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(report.errors, QStringList{"Boat:   \tBAD"});
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETB WHERE PK_ID = 70"), QDate(2024, 3, 15));
        QCOMPARE(db.scalar("SELECT BUSINESS_TYPE FROM DETB WHERE PK_ID = 70").toString(), QStringLiteral("NBS"));
        QCOMPARE(dateOf(db, "SELECT RENEWAL FROM DETB WHERE PK_ID = 71"), QDate(2025, 3, 15));
        const QList<ArRow> ar = arRows(db);
        QCOMPARE(ar.size(), 1);
        QCOMPARE(ar[0].polNum, QStringLiteral("BT-2"));
        QCOMPARE(db.scalar("SELECT POLNUM FROM MAINTLOG").toString(), QStringLiteral("BT-2"));
    }

    // With today 2024-03-20, C-1 (cancel yesterday) becomes I, C-2 (cancel today) stays A, and
    // prospect C-3 stays P despite a past date. Vehicle 801 with a past cancel date becomes I, so
    // two items are cancelled. The log follows PK_ID order, with the vehicle before the commercial
    // policy.
    void scheduledCancels()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{
                            "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CANCEL) VALUES (1, 7, 'A', 'C-1', '2024-03-19')",
                            "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CANCEL) VALUES (2, 7, 'A', 'C-2', '2024-03-20')",
                            "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CANCEL) VALUES (3, 7, 'P', 'C-3', '2024-03-01')",
                            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (80, 7, 'A', 'PA-1')",
                            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CANCEL) VALUES (801, 80, 'A', '2024-03-01')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const MaintenanceReport report = RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(report.cancelled, 2);
        QCOMPARE(db.scalar("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM DETC ORDER BY PK_ID)").toString(),
                 QStringLiteral("IAP"));
        QCOMPARE(db.scalar("SELECT STATUS FROM DETA_AUTOS WHERE PK_ID = 801").toString().trimmed(), QStringLiteral("I"));
        QCOMPARE(db.scalar("SELECT LIST(POLNUM || '/' || POLTYPE || '/' || ACTIONCOL, ';') FROM "
                           "(SELECT * FROM MAINTLOG ORDER BY PK_ID)")
                     .toString(),
                 QStringLiteral("PA-1/Vehicle/Cancel;C-1/Commercial/Cancel"));
    }

    // A DOB of 1899-12-30 clears AGE to NULL, and a NULL DOB leaves the stored age. A birthday on
    // the run day counts, giving 34, while one the next day gives 33. Driver 801 goes from 17 to
    // 24. Driver 802 keeps age 0 even though it has a DOB.
    void agesOfMembersAndDrivers()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{
                            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB, AGE) VALUES (1, 7, '1899-12-30', 5)",
                            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB, AGE) VALUES (2, 7, '1990-03-20', 5)",
                            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB, AGE) VALUES (3, 7, '1990-03-21', 5)",
                            "INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB, AGE) VALUES (4, 7, NULL, 5)",
                            "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (80, 7, 'A', 'PA-1')",
                            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERDOB, DRIVERAGE) VALUES "
                            "(801, 80, 'A', '2000-03-20', 17)",
                            "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, DRIVERDOB, DRIVERAGE) VALUES "
                            "(802, 80, 'A', '2000-03-20', 0)"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QVERIFY(db.scalar("SELECT AGE FROM FAMILYMEMBERS WHERE PK_ID = 1").isNull());
        QCOMPARE(db.scalar("SELECT AGE FROM FAMILYMEMBERS WHERE PK_ID = 2").toInt(), 34);
        QCOMPARE(db.scalar("SELECT AGE FROM FAMILYMEMBERS WHERE PK_ID = 3").toInt(), 33);
        QCOMPARE(db.scalar("SELECT AGE FROM FAMILYMEMBERS WHERE PK_ID = 4").toInt(), 5);
        QCOMPARE(db.scalar("SELECT DRIVERAGE FROM DETA_AUTOS WHERE PK_ID = 801").toInt(), 24);
        QCOMPARE(db.scalar("SELECT DRIVERAGE FROM DETA_AUTOS WHERE PK_ID = 802").toInt(), 0);
        // CompletedYears counts whole years, and the anniversary day itself completes the year.
        QCOMPARE(CompletedYears(QDate(2000, 3, 20), QDate(2024, 3, 20)), 24);
        QCOMPARE(CompletedYears(QDate(2000, 3, 21), QDate(2024, 3, 20)), 23);
    }

    // Log rows from earlier runs are cleared, so only this run's line remains.
    void theLogHoldsTheLastRunOnly()
    {
        TestDatabase db(TestDatabase::BaseSchema{},
                        kSetup + QStringList{boat(70, "BT-1", "2024-03-15", "12"),
                                             "INSERT INTO MAINTLOG (PK_ID, POLNUM, POLTYPE, ACTIONCOL) VALUES "
                                             "(1, 'OLD', 'Boat', 'Renewal')"});
        RunDailyMaintenance(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(db.scalar("SELECT LIST(POLNUM) FROM MAINTLOG").toString(), QStringLiteral("BT-1"));
    }
};

ZQX_TEST_CLASS(TestDailyMaintenance)
#include "tst_dailymaintenance.moc"
