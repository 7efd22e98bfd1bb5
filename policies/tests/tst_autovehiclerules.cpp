/*
 * Tests for the auto vehicle rules: pure functions that complete car years, follow bodily injury
 * with property damage, tidy garage ZIP codes, caption vehicle tabs, decide which statuses get a
 * tab, and count driving experience. It also covers AutoVehicleCommands, which works on the
 * fixture's policy and current vehicle. Command tests build policy 10 with chosen vehicles and
 * open the auto policies and the vehicle dataset. Where a question is asked, they clear the
 * recorded messages and queue the answer. Then they run one command, post what it left in edit or
 * insert state, and read the stored rows back with SQL.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "policies/AutoVehicleRules.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Active policy 10 on account 1 with premium 99. The premium tests show whether this value was
// replaced.
const QString AutoPolicy = QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (10, 1, 'A', 'PA-10', 99)");

// Builds an INSERT for a vehicle on policy 10. A null status is written as an unquoted SQL NULL,
// and any other status is quoted. The premium is pasted in unquoted as a number, and the VIN is
// "V" followed by the key.
QString vehicle(int key, const QString &status, const QString &premium)
{
    return QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, PREMIUM) "
                          "VALUES (%1, 10, %2, '2020', 'Ford', 'Focus', 'V%1', %3)")
        .arg(key)
        .arg(status.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + status + QLatin1Char('\''), premium);
}

} // namespace

class TestAutoVehicleRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows: the typed year, the current year, and the completed year. A two-digit year up to next
    // year's last two digits is put in this century; a larger one goes to the last century. With
    // 2026, 27 becomes 2027 but 28 becomes 1928. Three- and four-digit values are returned as
    // typed.
    void carYearIsCompleted_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<int>("expected");
        QTest::newRow("5 is this century") << 5 << 2026 << 2005;
        QTest::newRow("25 is this century") << 25 << 2026 << 2025;
        QTest::newRow("99 is the last century") << 99 << 2026 << 1999;
        QTest::newRow("next year is kept") << 27 << 2026 << 2027;
        QTest::newRow("the year after next goes back") << 28 << 2026 << 1928;
        QTest::newRow("150 stays") << 150 << 2026 << 150;
        QTest::newRow("four digits stay") << 2018 << 2026 << 2018;
    }
    void carYearIsCompleted()
    {
        QFETCH(int, typed);
        QFETCH(int, currentYear);
        QFETCH(int, expected);
        QCOMPARE(CompleteCarYear(typed, currentYear), expected);
    }

    // Rows: bodily injury limit, current property damage, and the expected new PD. Each BI band
    // has a PD floor: 15/30 gives 10, 25/50 gives 15, 50/100 gives 25, 100/300 gives 50, and
    // 250/500 gives 100. A PD below the floor is raised to it. A PD above the floor is left alone
    // (no value), while one equal to the floor is still returned. A CSL limit sets PD to a single
    // blank, and BI values outside the bands or not numeric give no value.
    void propertyDamageFollowsBodilyInjury_data()
    {
        QTest::addColumn<QString>("bi");
        QTest::addColumn<QString>("pd");
        QTest::addColumn<QString>("expected"); // null: PD unchanged
        QTest::newRow("100/300 raises 25 to 50") << "100/300" << "25" << "50";
        QTest::newRow("100/300 keeps 100") << "100/300" << "100" << QString();
        QTest::newRow("at the floor it is set") << "50/100" << "25" << "25";
        QTest::newRow("CSL blanks PD") << "300 CSL" << "100" << " ";
        QTest::newRow("5/10 leaves PD") << "5/10" << "3" << QString();
        QTest::newRow("15/30 with empty PD") << "15/30" << "" << "10";
        QTest::newRow("25/50 band") << "25/50" << "10" << "15";
        QTest::newRow("250/500 band") << "250/500" << "50" << "100";
        QTest::newRow("above the bands") << "50000" << "5" << QString();
        QTest::newRow("non-numeric BI") << "Reject" << "5" << QString();
    }
    void propertyDamageFollowsBodilyInjury()
    {
        QFETCH(QString, bi);
        QFETCH(QString, pd);
        QFETCH(QString, expected);
        const std::optional<QString> result = PropertyDamageAfterBodilyInjury(bi, pd);
        // A null expected string means nullopt, so the empty expected strings for 5/10, 50000 and
        // "Reject" are QString() rather than "". The single blank of the CSL row is a real value.
        QCOMPARE(result.has_value(), !expected.isNull());
        if (result)
            QCOMPARE(*result, expected);
    }

    // Blanks at both ends and around the dash are dropped: " 90210   -   1234 " becomes
    // "90210-1234". A plain five-digit ZIP comes back unchanged.
    void garageZipIsTidied_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks around the dash") << "90210 - 1234" << "90210-1234";
        QTest::newRow("blank before") << "90210 -1234" << "90210-1234";
        QTest::newRow("blank after") << "90210- 1234" << "90210-1234";
        QTest::newRow("many blanks") << " 90210   -   1234 " << "90210-1234";
        QTest::newRow("plain") << "90210" << "90210";
    }
    void garageZipIsTidied()
    {
        QFETCH(QString, zip);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeGarageZip(zip), expected);
    }

    // Year, make and model are joined by single blanks without trimming, so a make alone gives "
    // Ford ". Only when all three are blank, even a make of one blank, is the caption "Vehicle
    // missing".
    void tabCaptions_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full") << "2020" << "Ford" << "Focus" << "2020 Ford Focus";
        QTest::newRow("all blank") << "" << " " << "" << "Vehicle missing";
        QTest::newRow("make only") << "" << "Ford" << "" << " Ford ";
    }
    void tabCaptions()
    {
        QFETCH(QString, year);
        QFETCH(QString, make);
        QFETCH(QString, model);
        QFETCH(QString, expected);
        QCOMPARE(VehicleTabCaption(year, make, model), expected);
    }

    // Active, inactive and prospect vehicles get a tab. Deleted and blank statuses do not, and a
    // blank of two characters also counts as blank.
    void whichStatusesGetATab_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("tab");
        QTest::newRow("active") << "A" << true;
        QTest::newRow("inactive") << "I" << true;
        QTest::newRow("prospect") << "P" << true;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("deleted") << "D" << false;
    }
    void whichStatusesGetATab()
    {
        QFETCH(QString, status);
        QFETCH(bool, tab);
        QCOMPARE(VehicleHasTab(status), tab);
    }

    void experienceCountsFromSixteen()
    {
        // Experience starts at sixteen: a driver born in 1990 has 2026 - 2006 = 20 years.
        QCOMPARE(DrivingExperience(2026, 1990), 2026 - 2006);
    }

    // The answer is carried as int so the enum values fit a test column.
    void premiumSumAsksThenStoresTheExactSum_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expectedPremium");
        QTest::newRow("yes stores the sum") << int(mrYes) << "523.17";
        QTest::newRow("no keeps the premium") << int(mrNo) << "99.00";
    }
    void premiumSumAsksThenStoresTheExactSum()
    {
        QFETCH(int, answer);
        QFETCH(QString, expectedPremium);
        // Vehicle 11 is active with a zero premium, which prompts the question. The stored sum
        // 523.17 is 0.00 + 523.17 from the two active vehicles only, so inactive 13 (40.00) and
        // prospect 14 (7.00) are left out.
        PolicyRulesFixture f({AutoPolicy, vehicle(11, "A", "0.00"), vehicle(12, "A", "523.17"),
                              vehicle(13, "I", "40.00"), vehicle(14, "P", "7.00")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &autos = f.policies(ptAuto);
        f.dm->qVeh->open();
        // The cursor is put on vehicle 13 so the test can check later that summing leaves it
        // there.
        f.dm->qVeh->locate(QStringLiteral("PK_ID"), 13);
        // Messages from opening are cleared so only the question counts, and the queued answer is
        // given to it.
        f.messages.clear();
        f.messages.queueAnswer(answer);
        AutoVehicleCommands commands(*f.dm);
        QCOMPARE(commands.sumPremiumsIntoPolicy(), answer == mrYes);
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("Zero or missing premium on one or more Active vehicles. Do you wish to continue?"));
        QCOMPARE(f.dm->qVeh->field(QStringLiteral("PK_ID")).asInteger(), 13);
        // Summing leaves the policy in Edit when it stored the sum, so the test posts it before
        // reading the premium back.
        if (autos.state() == Dataset::State::Edit)
            postPolicy(autos);
        // The cast reads the premium as text, so 99 appears as "99.00" and the sum as "523.17".
        QCOMPARE(f.value(QStringLiteral("SELECT CAST(PREMIUM AS VARCHAR(20)) FROM DETA WHERE PK_ID = 10")).toString(),
                 expectedPremium);
    }

    void premiumSumAsksOfABlankStatus()
    {
        // Vehicle 12 has a null status while both premiums are non-zero. Only the invalid-status
        // question is asked, and answering No stops the sum.
        PolicyRulesFixture f({AutoPolicy, vehicle(11, "A", "10.00"), vehicle(12, QString(), "5.00")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.messages.clear();
        f.messages.queueAnswer(mrNo);
        QVERIFY(!AutoVehicleCommands(*f.dm).sumPremiumsIntoPolicy());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("Invalid Status on one or more vehicles. Do you wish to continue"));
    }

    // Rows: the answer to the cascade question, and how many vehicles of policy 10 end up
    // inactive.
    void policyStatusCascadesToVehicles_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("inactive");
        // Yes sets both active vehicles to I, which with the already inactive 13 makes 3. No
        // leaves only 13, so 1. Deleted vehicle 14 stays D in both rows.
        QTest::newRow("yes sets both") << int(mrYes) << 3;
        QTest::newRow("no changes none") << int(mrNo) << 1;
    }
    void policyStatusCascadesToVehicles()
    {
        QFETCH(int, answer);
        QFETCH(int, inactive);
        PolicyRulesFixture f({AutoPolicy, vehicle(11, "A", "1"), vehicle(12, "A", "2"), vehicle(13, "I", "3"),
                              vehicle(14, "D", "4")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        f.messages.clear();
        f.messages.queueAnswer(answer);
        QCOMPARE(AutoVehicleCommands(*f.dm).cascadePolicyStatus(QStringLiteral("I")), answer == mrYes);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 10 AND STATUS = 'I'")), inactive);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE PK_ID = 14 AND STATUS = 'D'")), 1);
    }

    void addingAVehicleCopiesTheCurrentOne()
    {
        // The current vehicle has coverages, a garage ZIP, other drivers and plates, so the copy
        // can be checked field by field.
        PolicyRulesFixture f({AutoPolicy,
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, "
                                             "BI, PD, COLL, ZIP, ADDDRIVERS, PLATESTATE, PLATENO) VALUES (11, 10, 'A', "
                                             "'2020', 'Ford', 'Focus', 'V11', '100/300', '50', '500', '90210', 'Bob Harper', "
                                             "'CA', 'ABC123')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        // The new vehicle becomes current with make "New". It is stored as a prospect "New Car"
        // that copies the coverages, ZIP, other drivers and plate state, but not the plate number.
        // Only the new row matches the count, because vehicle 11 is still a Ford.
        QVERIFY(AutoVehicleCommands(*f.dm).addVehicle());
        Dataset &veh = *f.dm->qVeh;
        QCOMPARE(veh.field(QStringLiteral("VEHMAKE")).asString(), QStringLiteral("New"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 10 AND VEHMAKE = 'New' "
                                        "AND VEHMODEL = 'Car' AND STATUS = 'P' AND BI = '100/300' AND PD = '50' "
                                        "AND COLL = '500' AND ZIP = '90210' AND ADDDRIVERS = 'Bob Harper' "
                                        "AND PLATESTATE = 'CA' AND PLATENO IS NULL")),
                 1);
    }

    void addingAVehicleNeedsAPolicy()
    {
        // The fixture has no policy rows, so adding a vehicle must refuse with one message and
        // write no vehicle row.
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.messages.clear();
        QVERIFY(!AutoVehicleCommands(*f.dm).addVehicle());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Must have a policy to add a vehicle."));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS")), 0);
    }

    // Rows: the member's and the policy's credit scores before, and both after; a null string
    // stands for SQL NULL.
    void ratedDriverCopiesTheMemberAndExchangesTheScore_data()
    {
        QTest::addColumn<QString>("memberScore"); // null: none
        QTest::addColumn<QString>("policyScore");
        QTest::addColumn<QString>("expectedMember");
        QTest::addColumn<QString>("expectedPolicy");
        // A score only goes from member to policy when the member has one; otherwise the policy's
        // score is copied to the member. Two blanks stay blank.
        QTest::newRow("member without a score takes the policy's") << QString() << "720" << "720" << "720";
        QTest::newRow("member's score overwrites the policy's") << "650" << "720" << "650" << "650";
        QTest::newRow("both blank stay blank") << QString() << QString() << QString() << QString();
    }
    void ratedDriverCopiesTheMemberAndExchangesTheScore()
    {
        QFETCH(QString, memberScore);
        QFETCH(QString, policyScore);
        QFETCH(QString, expectedMember);
        QFETCH(QString, expectedPolicy);
        // Turns a null string into an unquoted NULL and any other into a quoted SQL literal.
        const auto sqlText = [](const QString &s) { return s.isNull() ? QStringLiteral("NULL") : "'" + s + "'"; };
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CREDITSCORE) "
                                             "VALUES (10, 1, 'A', 'PA-10', %1)").arg(sqlText(policyScore)),
                              vehicle(11, "A", "1.00"),
                              QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, AGE, POINTS, "
                                             "DOB, CREDITSCORE) VALUES (21, 1, 'Bob', 'Harper', 36, 2, '1990-05-01', %1)")
                                  .arg(sqlText(memberScore))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        // Choosing member 21 copies name, age and points onto the vehicle, with DRIVERID set to
        // 21. The year is used to compute experience: born 1990, in 2026 that gives 20.
        QVERIFY(AutoVehicleCommands(*f.dm).ratedDriverChosen(21, 2026));
        f.dm->qVeh->post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE PK_ID = 11 AND DRIVERID = 21 "
                                        "AND FIRSTNAME = 'Bob' AND LASTNAME = 'Harper' AND DRIVERAGE = 36 AND POINTS = 2 "
                                        "AND TRIM(EXPERIENCE) = '20'")),
                 1);
        // COALESCE turns a null score into an empty string, so a null expected value is compared
        // with "".
        QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(TRIM(CREDITSCORE), '') FROM FAMILYMEMBERS WHERE PK_ID = 21")).toString(),
                 expectedMember.isNull() ? QString(QLatin1String("")) : expectedMember);
        QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(TRIM(CREDITSCORE), '') FROM DETA WHERE PK_ID = 10")).toString(),
                 expectedPolicy.isNull() ? QString(QLatin1String("")) : expectedPolicy);
    }

    void otherDriversAreStoredWithoutAges_data()
    {
        QTest::addColumn<bool>("hasVehicle");
        QTest::newRow("the current vehicle") << true;
        QTest::newRow("a policy without vehicles gets one") << false;
    }
    // The padded "(age)" suffixes are dropped and the names are stored one per line. With no
    // vehicle yet, one is created, so policy 10 ends with exactly one vehicle row either way.
    void otherDriversAreStoredWithoutAges()
    {
        QFETCH(bool, hasVehicle);
        QStringList rows{AutoPolicy};
        if (hasVehicle)
            rows << vehicle(11, "A", "1.00");
        PolicyRulesFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        AutoVehicleCommands(*f.dm).setAdditionalDrivers(
            {QStringLiteral("Bob Harper      (36)"), QStringLiteral("Ann Harper      (17)")});
        f.dm->qVeh->post();
        QCOMPARE(f.value(QStringLiteral("SELECT ADDDRIVERS FROM DETA_AUTOS WHERE FK_ID = 10")).toString(),
                 QStringLiteral("Bob Harper\nAnn Harper"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE FK_ID = 10")), 1);
    }

    // Rows: the typed garage ZIP, whether the ZIPS table has it, and the city expected afterwards.
    void garageZipFillsCityAndState_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("city");
        QTest::newRow("five digits") << "90210" << true << "Beverly Hills";
        // Blanks are trimmed and the ZIP+4 still finds 90210, so the lookup matches on the
        // five-digit ZIP.
        QTest::newRow("zip plus four, blanks around") << " 90210-1234 " << true << "Beverly Hills";
        // An unknown or blank ZIP returns false and keeps the old Oldtown/NV.
        QTest::newRow("unknown zip") << "12345" << false << "Oldtown";
        QTest::newRow("blank") << "  " << false << "Oldtown";
    }
    void garageZipFillsCityAndState()
    {
        QFETCH(QString, zip);
        QFETCH(bool, found);
        QFETCH(QString, city);
        PolicyRulesFixture f({AutoPolicy,
                              QStringLiteral("INSERT INTO ZIPS (PK_ID, ZIP, CITY, STATE) VALUES (1, '90210', 'Beverly Hills', 'CA')"),
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, "
                                             "CITY, STATE) VALUES (11, 10, 'A', '2020', 'Ford', 'Focus', 'V11', 'Oldtown', 'NV')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        QCOMPARE(AutoVehicleCommands(*f.dm).garageZipLookedUp(zip), found);
        // Only a lookup that changed the vehicle leaves it out of Browse, so the test posts only
        // then.
        if (f.dm->qVeh->state() != Dataset::State::Browse)
            f.dm->qVeh->post();
        QCOMPARE(f.value(QStringLiteral("SELECT CITY FROM DETA_AUTOS WHERE PK_ID = 11")).toString(), city);
        QCOMPARE(f.value(QStringLiteral("SELECT STATE FROM DETA_AUTOS WHERE PK_ID = 11")).toString(),
                 found ? QStringLiteral("CA") : QStringLiteral("NV"));
    }

    void leavingBodilyInjurySetsTheLiabilityLimits()
    {
        // BI is stored with blanks around it, and PD 25 is below the floor for 100/300.
        PolicyRulesFixture f({AutoPolicy,
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, "
                                             "BI, PD) VALUES (11, 10, 'A', '2020', 'Ford', 'Focus', 'V11', ' 100/300 ', '25')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        f.dm->qVeh->open();
        // Leaving BI trims it to 100/300, copies that limit to UM and UIM, and raises PD to the
        // band's floor of 50.
        AutoVehicleCommands(*f.dm).bodilyInjuryLeft();
        Dataset &veh = *f.dm->qVeh;
        veh.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS WHERE PK_ID = 11 AND BI = '100/300' "
                                        "AND UM = '100/300' AND UIM = '100/300' AND PD = '50'")),
                 1);
    }
};

// Hands the class to the macro from TestRegistry.h; the moc include supplies the meta-object code
// for this .cpp-declared Q_OBJECT class.
ZQX_TEST_CLASS(TestAutoVehicleRules)
#include "tst_autovehiclerules.moc"
