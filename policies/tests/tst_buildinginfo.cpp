/*
 * Tests the building-information rules: how typed shares are stored as decimals, how group shares
 * are totalled, and how fire, flood and earthquake policies at the same address are found, linked
 * to one building and unlinked again. It also checks the prompt texts. Pure helpers are driven by
 * QTest data tables. Database-backed rules each get a PolicyRulesFixture seeded with INSERT
 * statements; the test checks f.ok() first and reads results back with f.value or f.count queries.
 * shareIsKeptAsDecimal installs a global error-beep handler, which cleanup clears after every test
 * function.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "core/app/Utils.h"
#include "policies/BuildingInfo.h"

#include <QtTest>

using namespace zqx;
using zqx::test::PolicyRulesFixture;

class TestBuildingInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // cleanup runs after each test function. Clearing the handler here stops a later test from
    // calling a lambda that captured a counter local to a finished test.
    void cleanup() { setErrorBeepHandler({}); }

    // Each row gives a typed value, whether it is accepted, the decimal kept and whether a beep
    // sounds. Values from 0 to 1 are kept as typed with no beep, e.g. 0.25 stays 0.25. Larger
    // values up to 100 are read as percentages and beep, e.g. 25 becomes 0.25 and 100 becomes 1.0.
    // Values outside 0 to 100 are refused.
    void shareIsKeptAsDecimal_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<double>("kept");
        QTest::addColumn<bool>("beeped");
        QTest::newRow("25 is a percentage") << 25.0 << true << 0.25 << true;
        QTest::newRow("0.25 is a decimal") << 0.25 << true << 0.25 << false;
        QTest::newRow("1 is all") << 1.0 << true << 1.0 << false;
        QTest::newRow("100 is all") << 100.0 << true << 1.0 << true;
        QTest::newRow("0 stays") << 0.0 << true << 0.0 << false;
        QTest::newRow("101 is refused") << 101.0 << false << 0.0 << false;
        QTest::newRow("below 0 is refused") << -1.0 << false << 0.0 << false;
    }
    void shareIsKeptAsDecimal()
    {
        QFETCH(double, typed);
        QFETCH(bool, allowed);
        QFETCH(double, kept);
        QFETCH(bool, beeped);
        QCOMPARE(IsBuildingShareAllowed(typed), allowed);
        // Refused values stop here, so their kept and beeped columns are never compared.
        if (!allowed)
            return;
        int beeps = 0;
        // The counter is compared only as "any beep or none", so several beeps still pass a beeped
        // row.
        setErrorBeepHandler([&beeps] { ++beeps; });
        QCOMPARE(BuildingShareAsDecimal(typed), kept);
        QCOMPARE(beeps > 0, beeped);
    }

    // The total is the summed decimal shares as a whole percentage: 0.5 + 0.3 + 0.3 = 1.1 gives
    // 110, and an empty list gives 0. The row names expect ties to go to the even integer: 12.5
    // gives 12 and 13.5 gives 14. Three shares of 0.333 sum to 99.9, which rounds to 100.
    void groupTotal_data()
    {
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<int>("total");
        QTest::newRow("too much") << QList<double>{0.5, 0.3, 0.3} << 110;
        QTest::newRow("exactly all") << QList<double>{0.5, 0.3, 0.2} << 100;
        QTest::newRow("none") << QList<double>{} << 0;
        QTest::newRow("half rounds to even down") << QList<double>{0.125, 0.0} << 12;
        QTest::newRow("half rounds to even up") << QList<double>{0.135} << 14;
        QTest::newRow("thirds") << QList<double>{0.333, 0.333, 0.333} << 100;
    }
    void groupTotal()
    {
        QFETCH(QList<double>, shares);
        QFETCH(int, total);
        QCOMPARE(BuildingShareTotal(shares), total);
    }

    // A share saved without leaving its box is still kept as a decimal, and
    // the row carries the user stamp.
    void savedSharesBecomeDecimals()
    {
        // No seed rows are needed; the building is entered through the qBldInfo dataset just as a
        // screen would enter it.
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &buildings = *f.dm->qBldInfo;
        buildings.open();
        buildings.insert();
        buildings.field(QStringLiteral("ADDRESS1")).setAsString(QStringLiteral("12 Main St"));
        // The three share fields are set as text and posted directly. The conversion therefore
        // happens on post: "50" is stored as 0.5, "0.5" is unchanged and "100" becomes 1.0.
        buildings.field(QStringLiteral("WOOD_SIDING_PCT")).setAsString(QStringLiteral("50"));
        buildings.field(QStringLiteral("BRICK_VENEER_PCT")).setAsString(QStringLiteral("0.5"));
        buildings.field(QStringLiteral("BASEMENT_PERCENT")).setAsString(QStringLiteral("100"));
        buildings.post();
        QCOMPARE(f.value(QStringLiteral("SELECT WOOD_SIDING_PCT FROM BLDGINFO")).toDouble(), 0.5);
        QCOMPARE(f.value(QStringLiteral("SELECT BRICK_VENEER_PCT FROM BLDGINFO")).toDouble(), 0.5);
        QCOMPARE(f.value(QStringLiteral("SELECT BASEMENT_PERCENT FROM BLDGINFO")).toDouble(), 1.0);
        // Account key 1 is filled in on post even though the test never sets FK_ID.
        QCOMPARE(f.value(QStringLiteral("SELECT FK_ID FROM BLDGINFO")).toLongLong(), 1);
        // Only the prefix of the logging stamp is compared.
        QVERIFY(f.value(QStringLiteral("SELECT USER_FOR_LOGGING FROM BLDGINFO")).toString().startsWith(
            QStringLiteral("JS@")));
    }

    // Each row gives the policy line being edited, the address typed and the expected item texts
    // in order. For fire the earthquake item comes before the flood item, for flood earthquake
    // comes before fire, and for earthquake fire comes before flood. A trailing blank still
    // matches, but a longer street name matches nothing.
    void candidates_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("items");
        const QString flood = QStringLiteral("» FLOOD POLICY FOR:     12 Main St - POLICY: FL-1");
        const QString quake = QStringLiteral("» EARTHQUAKE POLICY FOR:     12 Main St - POLICY: EQ-1");
        const QString fire = QStringLiteral("» FIRE POLICY FOR:     12 Main St - POLICY: F-1");
        // Earthquake first for a fire policy; the box text is trimmed.
        QTest::newRow("fire, trailing blank") << int(ptFire) << "12 Main St " << QStringList{quake, flood};
        QTest::newRow("fire, other street") << int(ptFire) << "12 Main Street" << QStringList{};
        QTest::newRow("flood") << int(ptFlood) << "12 Main St" << QStringList{quake, fire};
        QTest::newRow("earthquake") << int(ptEarthQuake) << "12 Main St" << QStringList{fire, flood};
    }
    // Candidates are live policies of the same account at the same address
    // with a building key (0 included); dropped, other accounts' and unkeyed
    // policies are not.
    void candidates()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QStringList, items);
        // Fire 10 has building key 0, flood 20 has status P and key 5, flood 21 has status D,
        // flood 22 belongs to account 2, flood 23 has no building key, and earthquake 30 has
        // status I. Only 10, 20 and 30 are expected as candidates.
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(10, 1, 'A', 'F-1', '12 Main St', 0)"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(20, 1, 'P', 'FL-1', '12 Main St', 5)"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(21, 1, 'D', 'FL-2', '12 Main St', 5)"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(22, 2, 'A', 'FL-3', '12 Main St', 6)"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1) VALUES "
                           "(23, 1, 'A', 'FL-4', '12 Main St')"),
            QStringLiteral("INSERT INTO DETEQ (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(30, 1, 'I', 'EQ-1', '12 Main St', 5)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QStringList shown;
        // The search is for account 1. The edited line's own table never shows up among the
        // candidates.
        for (const BuildingCandidate &c :
             FindBuildingCandidates(f.dm->IBCConnection1, PolicyType(line), 1, typed))
            shown << c.itemText();
        QCOMPARE(shown, items);
    }

    void policiesOfBuilding()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (10, 1, 'A', 'F-1', 5)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (11, 1, 'I', 'F-2', 5)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (12, 1, 'A', 'F-3', 6)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (13, 2, 'A', 'F-4', 5)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QCOMPARE(CountPoliciesOfBuilding(f.dm->IBCConnection1, ptFire, 1, 5), 2);
        QCOMPARE(CountPoliciesOfBuilding(f.dm->IBCConnection1, ptFire, 1, 6), 1);
        QCOMPARE(CountPoliciesOfBuilding(f.dm->IBCConnection1, ptFlood, 1, 5), 0);
    }

    // With building key 5, positioning moves qBldInfo to building 5, whose address carries the
    // flood label. With key 0 the shown address is the typed text with its trailing blank trimmed.
    void linkChosenCandidate_data()
    {
        QTest::addColumn<qint64>("candidateBuilding");
        QTest::addColumn<QString>("shownAddress");
        // The candidate's own building, not whichever row happened to be current.
        QTest::newRow("candidate has a building") << qint64(5) << "12 Main St (flood)";
        QTest::newRow("candidate has none") << qint64(0) << "12 Main St";
    }
    void linkChosenCandidate()
    {
        QFETCH(qint64, candidateBuilding);
        QFETCH(QString, shownAddress);
        // Building 4 is a decoy for the same account. Building 5 already points back to flood 20,
        // and fire 10 has no building yet.
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO BLDGINFO (PK_ID, FK_ID, ADDRESS1) VALUES (4, 1, 'Elsewhere')"),
            QStringLiteral("INSERT INTO BLDGINFO (PK_ID, FK_ID, ADDRESS1, FK_FLOOD_ID) VALUES "
                           "(5, 1, '12 Main St (flood)', 20)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, ADDRESS1) VALUES "
                           "(10, 1, 'A', 'F-1', 'Acme Mutual', '12 Main St')"),
            QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM, ADDRESS1, FK_BLDGINFO) VALUES "
                           "(20, 1, 'A', 'FL-1', '12 Main St', %1)").arg(candidateBuilding),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &fire = f.policies(ptFire);
        // The fire policy is made current because LinkPolicyToBuilding takes the current row of
        // that line's dataset.
        QVERIFY(fire.locate(QStringLiteral("PK_ID"), 10));
        const QList<BuildingCandidate> found =
            FindBuildingCandidates(f.dm->IBCConnection1, ptFire, 1, QStringLiteral("12 Main St"));
        QCOMPARE(found.size(), 1);
        f.dm->qBldInfo->open();
        // qBldInfo is parked on building 4 to show that positioning follows the candidate and not
        // the current row.
        QVERIFY(f.dm->qBldInfo->locate(QStringLiteral("PK_ID"), 4));
        PositionBuildingOfCandidate(*f.dm, found.first(), QStringLiteral("12 Main St "));
        QCOMPARE(f.dm->qBldInfo->field(QStringLiteral("ADDRESS1")).asString(), shownAddress);
        // After linking, the test only requires that the building in use is not 4. It then checks
        // that both policies point at that building and that the building points back at fire 10
        // and flood 20.
        LinkPolicyToBuilding(*f.dm, ptFire);
        const qint64 building = f.dm->qBldInfo->field(QStringLiteral("PK_ID")).asInteger();
        QVERIFY(building != 4);
        LinkCandidateToBuilding(*f.dm, found.first(), 1, building);
        QCOMPARE(fire.field(QStringLiteral("FK_BLDGINFO")).asInteger(), building);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETF WHERE PK_ID = 10")).toLongLong(), building);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETFLD WHERE PK_ID = 20")).toLongLong(), building);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_FIRE_ID FROM BLDGINFO WHERE PK_ID = %1").arg(building)).toLongLong(),
                 10);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_FLOOD_ID FROM BLDGINFO WHERE PK_ID = %1").arg(building)).toLongLong(),
                 20);
        // The other building is untouched.
        QVERIFY(f.value(QStringLiteral("SELECT FK_FIRE_ID FROM BLDGINFO WHERE PK_ID = 4")).isNull());
    }

    // The wording differs by line: the fire text lists the three lines in one phrase, while the
    // flood text says one of each separately. Both are followed by a fixed description block.
    void multipleLinkQuestion_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("start");
        QTest::newRow("fire") << int(ptFire)
                              << "two Fire policies are linked to the building described below. Only one policy each "
                                 "of Fire, Flood, and Earthquake can be linked";
        QTest::newRow("flood") << int(ptFlood)
                               << "two Flood policies are linked to the building described below. Only one Fire, and "
                                  "one Flood, and one Earthquake policy can be linked";
    }
    void multipleLinkQuestion()
    {
        QFETCH(int, line);
        QFETCH(QString, start);
        // The four description strings fill Address, Year, Area and Type in that order, each after
        // a tab.
        const QString text = MultipleLinkQuestion(PolicyType(line), 2,
                                                  {QStringLiteral("12 Main St"), QStringLiteral("1990"),
                                                   QStringLiteral("1800"), QStringLiteral("Ranch")});
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY(text.contains(QLatin1String("perfect match.\n\nClick YES if this policy covers this building.\n")));
        QVERIFY(text.contains(
            QLatin1String("Building Description: \n\tAddress:\t12 Main St\n\tYear:\t1990\n\tArea:\t1800\n"
                          "\tType:\tRanch\n\nDoes this policy cover the above building?")));
    }

    // Yes to the multiple-link question keeps this policy's link only; other
    // buildings and other accounts are left alone.
    void otherPoliciesAreUnlinked()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (10, 1, 'A', 'F-1', 5)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (11, 1, 'I', 'F-2', 5)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (12, 1, 'A', 'F-3', 5)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (13, 1, 'A', 'F-4', 6)"),
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, FK_BLDGINFO) VALUES (14, 2, 'A', 'F-5', 5)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Keeping F-1 on building 5 unlinks F-2 (status I) and F-3 and returns their numbers in
        // that order. Their keys become 0, so exactly 2 rows have a zero key.
        const QStringList numbers = UnlinkOtherPolicies(f.dm->IBCConnection1, ptFire, 1, 5, QStringLiteral("F-1"));
        QCOMPARE(numbers, (QStringList{"F-2", "F-3"}));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETF WHERE FK_BLDGINFO = 0")), 2);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETF WHERE PK_ID = 10")).toLongLong(), 5);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETF WHERE PK_ID = 13")).toLongLong(), 6);
        QCOMPARE(f.value(QStringLiteral("SELECT FK_BLDGINFO FROM DETF WHERE PK_ID = 14")).toLongLong(), 5);
    }

    // launchedBy 1, 2 and 3 select the Fire, Flood and Earthquake texts. 0 gives the refusal text.
    void linkInfo_data()
    {
        QTest::addColumn<int>("launchedBy");
        QTest::addColumn<QString>("start");
        QTest::newRow("fire") << 1
                              << "The building information entered for this Fire policy will not need to be "
                                 "re-entered for Flood or Earthquake policies";
        QTest::newRow("flood") << 2
                               << "The building information entered for this Flood policy will not need to be "
                                  "re-entered for Fire or Earthquake policies";
        QTest::newRow("earthquake") << 3
                                    << "The building information entered for this Earthquake policy will not need "
                                       "to be re-entered for Fire or Flood policies";
        QTest::newRow("main window") << 0 << "Link not possible with that Line of Business.";
    }
    void linkInfo()
    {
        QFETCH(int, launchedBy);
        QFETCH(QString, start);
        QVERIFY2(BuildingLinkInfoText(launchedBy).startsWith(start), qPrintable(BuildingLinkInfoText(launchedBy)));
    }
};

ZQX_TEST_CLASS(TestBuildingInfo)
#include "tst_buildinginfo.moc"
