/*
 * Tests for printing the personal auto schedule and the certificate holder list. Each schedule
 * test loads a fixed set of households, policies and vehicles, sets the global agent details, and
 * calls printAutoSchedule with a menu tag. It then reads the single report recorded by
 * RecordingReportOutput: its title, which VINs appear, the labelled values, and whether the report
 * datasets were released. Unknown tags must throw Error without showing anything. The holder-list
 * test prints twice from the same item model and also builds one document at a fixed time to check
 * the "Printed:" text.
 */
#include "PolicyRulesFixture.h"
#include "RecordingReportOutput.h"
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "policies/AutoPrints.h"
#include "policies/AutoSchedule.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;
using namespace zqx::autoprint;

namespace {

// Builds an INSERT for a policy on account 1, with a fixed carrier, renewal and premium. The
// chained arg calls fill %1 with the key, then %2 and %3 with the status and policy number.
QString policy(int key, const QString &status, const QString &number)
{
    return QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, RENEWAL, PREMIUM) "
                          "VALUES (%1, 1, '%2', '%3', 'Acme Mutual', '2026-07-15', 523.17)")
        .arg(key)
        .arg(status, number);
}

// Builds an INSERT for a vehicle of the given policy. %1 appears twice, so the VIN is "VIN"
// followed by the key: key 11 gives VIN11. Every vehicle carries the same year, make, driver,
// coverages and premium, so the tests tell vehicles apart only by VIN.
QString vehicle(int key, int policyKey, const QString &status)
{
    return QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, FIRSTNAME, "
                          "LASTNAME, BI, PD, TOWING, PREMIUM) VALUES (%1, %2, '%3', '2019', 'Ford', 'Focus', 'VIN%1', "
                          "'Alice', 'Harper', '100/300', '50', '75', 100.5)")
        .arg(key)
        .arg(policyKey)
        .arg(status);
}

// Account 1 has active policy 10 with vehicles of status A, I, P and D, and prospect policy 20
// with vehicles of status A, D, E and F. Account 2's policy 40 is there to prove that other
// accounts are left out.
const QStringList Rows = {
    QStringLiteral("UPDATE HOUSEHOLD SET ENTITYNAME = 'Harper Family', ADDRESS1 = '12 Elm St', CITY = 'Tulsa', "
                   "STATE = 'OK', ZIP = '74101' WHERE PK_ID = 1"),
    policy(10, QStringLiteral("A"), QStringLiteral("PA-10")),
    vehicle(11, 10, QStringLiteral("A")),
    vehicle(12, 10, QStringLiteral("I")),
    vehicle(13, 10, QStringLiteral("P")),
    vehicle(14, 10, QStringLiteral("D")),
    policy(20, QStringLiteral("P"), QStringLiteral("QUOTE-20")),
    vehicle(21, 20, QStringLiteral("A")),
    vehicle(22, 20, QStringLiteral("D")),
    vehicle(23, 20, QStringLiteral("E")),
    vehicle(24, 20, QStringLiteral("F")),
    // Another account's policy never shows.
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (40, 2, 'A', 'OTHER-40')"),
    vehicle(41, 40, QStringLiteral("A")),
};

} // namespace

class TestAutoSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows: the menu tag, the expected report title, the VINs that must print, and the VINs that
    // must not.
    void scheduleSelections_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("vehicles");
        QTest::addColumn<QStringList>("hidden");
        const QStringList all{"VIN11", "VIN12", "VIN13", "VIN14", "VIN21", "VIN22", "VIN23", "VIN24", "VIN41"};
        // Returns every VIN in all except those shown, so the hidden list always covers every
        // other vehicle, including VIN41 of the other account.
        auto without = [&all](const QStringList &shown) {
            QStringList rest = all;
            for (const QString &s : shown)
                rest.removeAll(s);
            return rest;
        };
        // Tag 10 prints the active, inactive and prospect vehicles of the active policy, but not
        // deleted VIN14, nor any vehicle of policy 20 or 40.
        QTest::newRow("all vehicles") << 10 << "Personal Auto Schedule: Active Policies"
                                      << QStringList{"VIN11", "VIN12", "VIN13"}
                                      << without({"VIN11", "VIN12", "VIN13"});
        QTest::newRow("active vehicles") << 11 << "Personal Auto Schedule: Active Policies - Active Vehicles"
                                         << QStringList{"VIN11"} << without({"VIN11"});
        QTest::newRow("prospect vehicles") << 12 << "Personal Auto Schedule: Active Policies - Prospect Vehicles"
                                           << QStringList{"VIN13"} << without({"VIN13"});
        QTest::newRow("inactive vehicles") << 13 << "Personal Auto Schedule: Active Policies - Inactive Vehicles"
                                           << QStringList{"VIN12"} << without({"VIN12"});
        // Deleted vehicles of a prospect policy stay hidden.
        QTest::newRow("prospect policies") << 2 << "Personal Auto Schedule: Prospect Policies"
                                           << QStringList{"VIN21"} << without({"VIN21"});
    }
    void scheduleSelections()
    {
        QFETCH(int, tag);
        QFETCH(QString, title);
        QFETCH(QStringList, vehicles);
        QFETCH(QStringList, hidden);
        PolicyRulesFixture f(Rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The fixture's UPDATE of household 1 is only seen after a refresh, and locating row 1
        // makes it the household named in "Prepared For".
        f.dm->qHousehold->refresh();
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
        // grAgent is global. compose() is called after the three fields are set, and the report is
        // expected to show the license.
        grAgent.FirstName = QStringLiteral("Dana");
        grAgent.LastName = QStringLiteral("Reyes");
        grAgent.License = QStringLiteral("L-778");
        grAgent.compose();
        // The recorder is created before printing and collects every report shown while it exists,
        // which is what output.shown holds.
        RecordingReportOutput output;
        QVERIFY(printAutoSchedule(*f.dm, tag).printed);
        QCOMPARE(output.shown.size(), 1);
        const QString text = output.shown.first().squeezed;
        // The title must open the text and be followed by a blank, so a longer title would not
        // pass.
        QVERIFY2(text.startsWith(title + QLatin1Char(' ')), qPrintable(text));
        for (const QString &vin : vehicles)
            QVERIFY2(text.contains(vin), qPrintable(vin));
        for (const QString &vin : hidden)
            QVERIFY2(!text.contains(vin + QLatin1Char(' ')), qPrintable(vin + QStringLiteral(" printed: ") + text));
        QVERIFY(text.contains(QStringLiteral("Prepared For: Prepared By: Harper Family")));
        QVERIFY(text.contains(QStringLiteral("License: L-778")));
        QVERIFY(text.contains(QStringLiteral("Policy Premium: $523.17")));
        // mid(3) drops the "VIN" prefix. For VIN11 this expects "2019 Ford Focus VIN11 Driver:
        // Alice Harper Vehicle Status: ".
        QVERIFY(text.contains(QStringLiteral("2019 Ford Focus VIN") + vehicles.first().mid(3)
                              + QStringLiteral(" Driver: Alice Harper Vehicle Status: ")));
        QVERIFY(text.contains(QStringLiteral("*Bodily Injury: 100/300")));
        QVERIFY(text.contains(QStringLiteral("Towing: 75")));
        // The vehicle premium 100.5 must print as money with two decimals.
        QVERIFY(text.contains(QStringLiteral("Veh. Premium: $100.50")));
        QVERIFY(text.contains(QStringLiteral("* Values may be expressed in thousands of dollars.")));
        // The report datasets are released.
        QVERIFY(!f.dm->qRptMaster1->isActive());
        QVERIFY(f.dm->qRptMaster1->sql().isEmpty());
        QVERIFY(f.dm->qRptMaster2->sql().isEmpty());
    }

    // Tag 3 finds no policy in Rows, so the report is one page holding only ScheduleNoData, and it
    // still counts as printed.
    void aSelectionWithoutPoliciesShowsTheNoDataText()
    {
        PolicyRulesFixture f(Rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        RecordingReportOutput output;
        QVERIFY(printAutoSchedule(*f.dm, 3).printed);
        QCOMPARE(output.shown.first().pageCount, 1);
        QCOMPARE(output.shown.first().squeezed, QString::fromLatin1(ScheduleNoData));
    }

    // Tags 0, 1 and 14 all fall outside the menu tags the schedule handles.
    void anUnknownMenuTagIsAProgrammingError_data()
    {
        QTest::addColumn<int>("tag");
        QTest::newRow("zero") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("fourteen") << 14;
    }
    void anUnknownMenuTagIsAProgrammingError()
    {
        QFETCH(int, tag);
        PolicyRulesFixture f(Rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        RecordingReportOutput output;
        try {
            printAutoSchedule(*f.dm, tag);
            // Reached only if the call returned normally instead of throwing.
            QFAIL("no error");
        } catch (const Error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Programmer Error: Menu Tag not set."));
        }
        // Throwing must happen before any report is shown.
        QVERIFY(output.shown.isEmpty());
    }

    // Printing the same holder list twice must give two separate landscape reports. Each has its
    // carrier line and "Printed:" line exactly once, so nothing carries over from the first print
    // into the second. The title's double blank after "Auto:" shows up as a single blank in the
    // squeezed text.
    void holderListPrintsItsFooterOnceEachTime()
    {
        QStandardItemModel holders(2, 2);
        holders.setHorizontalHeaderLabels({QStringLiteral("Certificate Holder"), QStringLiteral("Address")});
        holders.setItem(0, 0, new QStandardItem(QStringLiteral("First Bank")));
        holders.setItem(0, 1, new QStandardItem(QStringLiteral("1 Bank Plaza")));
        holders.setItem(1, 0, new QStandardItem(QStringLiteral("City Lender")));
        holders.setItem(1, 1, new QStandardItem(QStringLiteral("9 Loan Rd")));
        RecordingReportOutput output;
        // Two prints in a row: any leftover footer from the first would show up as a second count
        // in the second.
        for (int i = 0; i < 2; ++i)
            QVERIFY(printHolderList(holders, QStringLiteral("Auto:  Harper, Alice"), QStringLiteral("PA-10"),
                                    QStringLiteral("Acme Mutual"))
                        .printed);
        QCOMPARE(output.shown.size(), 2);
        for (const auto &shown : output.shown) {
            QCOMPARE(shown.orientation, QPageLayout::Landscape);
            QVERIFY(shown.squeezed.contains(QStringLiteral("Certificate Holders for Auto: Harper, Alice Policy PA-10")));
            QVERIFY(shown.squeezed.contains(QStringLiteral("First Bank 1 Bank Plaza")));
            QCOMPARE(shown.text.count(QStringLiteral("Carrier: Acme Mutual")), 1);
            QCOMPARE(shown.text.count(QStringLiteral("Printed: ")), 1);
        }
        // A fixed time lets the "Printed:" text be checked exactly. Here 21:05 must read "9:05
        // pm", and the date shows month, day and year with no leading zeros.
        const QDateTime at(QDate(2026, 3, 4), QTime(21, 5));
        const auto document = buildHolderList(holders, QStringLiteral("Auto"), QStringLiteral("PA-1"),
                                              QStringLiteral("Acme"), at);
        QVERIFY(document.page(0).texts().contains(QStringLiteral("Printed: 3/4/2026 9:05 pm")));
    }
};

// Hands the class to the macro from TestRegistry.h; the moc include supplies the meta-object code
// for this .cpp-declared Q_OBJECT class.
ZQX_TEST_CLASS(TestAutoSchedule)
#include "tst_autoschedule.moc"
