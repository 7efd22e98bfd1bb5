/*
 * Tests for the policy helpers, which work on shared state: Session, Settings, the user registry
 * and datasets reached through DM. Each test seeds rows with PolicyFixture, opens the datasets the
 * helper reads, calls it, then checks the database, the datasets or the recorded messages.
 * RecordingUi is installed through setPolicyHelperUi so status alarms and tones are recorded
 * instead of shown, and the fixture's messages object both answers and records questions.
 */
#include "PolicyTestFixture.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "policies/PolicyHelpers.h"
#include "core/app/Registry.h"

#include <QtTest>

using namespace zqx;
using zqx::test::PolicyFixture;

namespace {

// The twelve policy tables the inactivation test seeds and checks one by one, three rows each.
const QStringList kPolicyTables{"DETA", "DETB", "DETC",    "DETEQ", "DETF", "DETFLD",
                                "DETINVEST", "DETHLTH", "DETL", "DETS", "DETU", "DETW"};

// The account screen's status box as the screens would paint it.
class RecordingUi : public PolicyHelperUi
{
public:
    // Records every alarm state it is asked to show and returns screenOpen, which these tests
    // leave true.
    bool showAccountStatusAlarm(bool alarm) override
    {
        alarms << alarm;
        return screenOpen;
    }
    // Keeps each tone as a frequency and duration pair so that a test can check both how many
    // played and which.
    void playTone(int hertz, int milliseconds) override { tones << qMakePair(hertz, milliseconds); }
    bool screenOpen = true;
    QList<bool> alarms;
    QList<QPair<int, int>> tones;
};

} // namespace

class TestPolicyHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Stops the run in one place when engineRoot() is empty, before any test tries to build a
    // fixture.
    void initTestCase() { QVERIFY(!test::TestDatabase::engineRoot().isEmpty()); }

    // Codes "umb", "UMBR" and "Umbr" are expected to recount umbrellas, so SUMBA shows 1 from the
    // one active DETU row. Other codes leave the 7 written straight to the table, so the household
    // dataset is re-read but the field not recounted.
    void umbrellaCountsUnderBothCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("umb") << "umb" << "1";
        QTest::newRow("UMBR") << "UMBR" << "1";
        QTest::newRow("Umbr") << "Umbr" << "1";
        QTest::newRow("unknown code still refreshes") << "XYZ" << "7";
        QTest::newRow("other line") << "BOAT" << "7";
    }
    void umbrellaCountsUnderBothCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        PolicyFixture f({"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Lee')",
                         "INSERT INTO DETU (PK_ID, FK_ID, STATUS) VALUES (1, 1, 'A')"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Opened before the direct UPDATE, so the dataset only holds the 7 if GetPolicyCounts
        // re-reads it.
        DM->qHousehold->open();
        // Someone else's change the refresh must bring in.
        QVERIFY(f.db.exec("UPDATE HOUSEHOLD SET SUMBA = '7' WHERE PK_ID = 1"));
        GetPolicyCounts(code, 1);
        QCOMPARE(DM->qHousehold->field("SUMBA").asString(), shown);
    }

    // Rows: the alarm is on for an active account without active policies, and a pending policy
    // does not count as one. A tone sounds only when QAWarningsOn is set, and an inactive account
    // gets no alarm.
    void statusAlarmForActiveAccountWithoutPolicies_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("policyStatus");
        QTest::addColumn<bool>("qaWarnings");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<int>("tones");
        QTest::newRow("active, none") << "A" << "" << true << true << 1;
        QTest::newRow("active, QA off") << "A" << "" << false << true << 0;
        QTest::newRow("active, pending policy") << "A" << "P" << true << true << 1;
        QTest::newRow("active, active policy") << "A" << "A" << true << false << 0;
        QTest::newRow("inactive, none") << "I" << "" << true << false << 0;
    }
    void statusAlarmForActiveAccountWithoutPolicies()
    {
        QFETCH(QString, status);
        QFETCH(QString, policyStatus);
        QFETCH(bool, qaWarnings);
        QFETCH(bool, alarm);
        QFETCH(int, tones);
        QStringList rows{QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (4, '%1', 'Lee')")
                             .arg(status)};
        if (!policyStatus.isEmpty())
            rows << QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS) VALUES (1, 4, '%1')").arg(policyStatus);
        PolicyFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        RecordingUi ui;
        setPolicyHelperUi(&ui);
        Settings.QAWarningsOn = qaWarnings;
        DM->qHousehold->open();
        QCOMPARE(SetAccountStatusColor(), alarm);
        // The helper is expected to store the household's key as text in
        // Session.CurrentAccountKey.
        QCOMPARE(Session.CurrentAccountKey, QStringLiteral("4"));
        QCOMPARE(ui.alarms, QList<bool>{alarm});
        QCOMPARE(ui.tones.size(), tones);
        if (tones)
            QCOMPARE(ui.tones.first(), qMakePair(800, 190));
    }

    // Rows: wording changes for one and two policies and every question offers Yes and No, while
    // no active policy means no question at all.
    void activePoliciesQuestion_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::newRow("one, yes") << 1 << int(mrYes)
                                  << "You have one active policy would you like me to make it Inactive too?";
        QTest::newRow("two, yes") << 2 << int(mrYes)
                                  << "You have two active policies would you like me to make them Inactive too?";
        QTest::newRow("two, no") << 2 << int(mrNo)
                                 << "You have two active policies would you like me to make them Inactive too?";
        QTest::newRow("none") << 0 << int(mrYes) << "";
    }
    // Only account 1's active DETF rows are in question: its pending DETL row is not counted, and
    // the active DETB row belongs to account 2. On yes those rows stop being active and a REMINDER
    // message follows; on no they stay active.
    void activePoliciesQuestion()
    {
        QFETCH(int, count);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QStringList rows{"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'I', 'Lee')",
                         "INSERT INTO DETL (PK_ID, FK_ID, STATUS) VALUES (9, 1, 'P')",
                         "INSERT INTO DETB (PK_ID, FK_ID, STATUS) VALUES (9, 2, 'A')"};
        for (int i = 0; i < count; ++i)
            rows << QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS) VALUES (%1, 1, 'A')").arg(i + 1);
        PolicyFixture f(rows, true);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // WarnIfActivePolicies looks at the account chosen by Session.CurrentAccountID.
        Session.CurrentAccountID = 1;
        // The queued answer is used for the first question the helper asks.
        f.messages.queueAnswer(answer);
        WarnIfActivePolicies();
        const auto requests = f.messages.requests();
        if (question.isEmpty()) {
            QVERIFY(requests.isEmpty());
            return;
        }
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().text, question);
        QCOMPARE(requests.first().title, QStringLiteral("ACTIVE POLICIES"));
        QCOMPARE(requests.first().buttons, TaskDialogButtons(tcbYes | tcbNo));
        const bool yes = answer == mrYes;
        QCOMPARE(requests.size(), yes ? 2 : 1);
        if (yes)
            QCOMPARE(requests.last().title, QStringLiteral("REMINDER"));
        QCOMPARE(f.db.scalar("SELECT COUNT(*) FROM DETF WHERE STATUS = 'A'").toInt(), yes ? 0 : count);
        QCOMPARE(f.db.scalar("SELECT STATUS FROM DETB WHERE PK_ID = 9").toString(), QStringLiteral("A"));
    }

    // For account 1 only active rows change: in each table row 1 goes from A to I, pending row 2
    // stays P and row 3 of account 2 stays A, giving "IPA". Vehicles 11 and 21 of both account-1
    // auto policies go to I, pending vehicle 12 stays P and 31 of account 2 stays A, giving
    // "IPIA".
    void inactivationCoversTheTwelveTablesAndVehicles()
    {
        QStringList rows{"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'I', 'Lee')"};
        for (const QString &t : kPolicyTables)
            rows << QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS) VALUES (1, 1, 'A')").arg(t)
                 << QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS) VALUES (2, 1, 'P')").arg(t)
                 << QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS) VALUES (3, 2, 'A')").arg(t);
        // Vehicles of the active and of the pending auto policy, and of
        // another account's.
        rows << "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (11, 1, 'A')"
             << "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (12, 1, 'P')"
             << "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (21, 2, 'A')"
             << "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (31, 3, 'A')";
        PolicyFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        DM->qHousehold->open();
        DM->qAuto->open();
        QCOMPARE(DM->qAuto->field("STATUS").asString(), QStringLiteral("A"));
        InactivatePolicies(1, QStringLiteral("I"));
        for (const QString &t : kPolicyTables) {
            // LIST joins the statuses with an empty separator, read from a subquery ordered by
            // PK_ID, so statuses I, P, A read "IPA".
            const QString sql = QStringLiteral("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM %1 ORDER BY PK_ID)");
            QCOMPARE(f.db.scalar(sql.arg(t)).toString(), QStringLiteral("IPA"));
        }
        QCOMPARE(f.db.scalar("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM DETA_AUTOS ORDER BY PK_ID)").toString(),
                 QStringLiteral("IPIA"));
        // The open auto dataset shows the change.
        QVERIFY(DM->qAuto->locate("PK_ID", 1));
        QCOMPARE(DM->qAuto->field("STATUS").asString(), QStringLiteral("I"));
    }

    // Values are written to the user section ActiveRecords. Registering empty strings still leaves
    // a PolNum entry, read back as an empty string.
    void activeRecordsForTheFormsProgram()
    {
        RegisterActiveAccount(QStringLiteral("42"));
        RegisterActivePolicy(QStringLiteral("UMB"), QStringLiteral("U-100"));
        const QString section = QStringLiteral("ActiveRecords");
        for (const auto &[name, expected] :
             {std::pair{"AccountKey", "42"}, std::pair{"LOB", "UMB"}, std::pair{"PolNum", "U-100"}}) {
            QVariant value;
            QVERIFY(GetRegistryData(rrUser, section, QLatin1String(name), value));
            QCOMPARE(value.toString(), QLatin1String(expected));
        }
        RegisterActivePolicy({}, {});
        QVariant value;
        QVERIFY(GetRegistryData(rrUser, section, QStringLiteral("PolNum"), value));
        QCOMPARE(value.toString(), QString());
    }

    // A non-empty caption is kept, while an empty or NULL one falls back to "User Defined" plus
    // its name and number; a POLTYPE with no row gets every default. The caption dataset is left
    // closed, and reopening it reads every row, not just the looked-up type.
    void userDefinedCaptionsFallBack()
    {
        PolicyFixture f({"UPDATE USERDEFINEDPOLICYCAPTIONS SET CHECK1 = 'Union shop', CHECK2 = '', TEXT1 = NULL, "
                         "TEXT2 = 'Class code' WHERE POLTYPE = 'Work Comp'",
                         "DELETE FROM USERDEFINEDPOLICYCAPTIONS WHERE POLTYPE = 'Boat'"});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QString check1, check2, text1, text2;
        GetPolicyUserDefinedCaptions(QStringLiteral("Work Comp"), check1, check2, text1, text2);
        QCOMPARE(QStringList({check1, check2, text1, text2}),
                 QStringList({"Union shop", "User Defined Check 2", "User Defined Text 1", "Class code"}));
        const PolicyUserDefinedCaptions none = GetPolicyUserDefinedCaptions(QStringLiteral("Boat"));
        QCOMPARE(none.Check1, QStringLiteral("User Defined Check 1"));
        QCOMPARE(none.Text2, QStringLiteral("User Defined Text 2"));
        QVERIFY(!DM->qPolUD->isActive());
        DM->qPolUD->open(); // its own statement again: every row
        QCOMPARE(DM->qPolUD->recordCount(), f.db.scalar("SELECT COUNT(*) FROM USERDEFINEDPOLICYCAPTIONS").toInt());
        QVERIFY(DM->qPolUD->recordCount() > 1);
    }

    // Rows: upper-case codes map to state names, while a lower-case code or a code outside the
    // table is returned as given.
    void stateNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("LA") << "LA" << "Louisiana";
        QTest::newRow("RI") << "RI" << "Rhode Island";
        QTest::newRow("DC") << "DC" << "District of Columbia";
        QTest::newRow("WY") << "WY" << "Wyoming";
        QTest::newRow("lower case") << "ca" << "ca";
        QTest::newRow("territory") << "PR" << "PR";
    }
    void stateNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(GetStateName(code), name);
    }

    // Each finding is a line starting with a carriage return and replaces the old report text.
    // Policy 11 (100 against 60 + 30) mismatches, and 12 (90) matches, so one account. Two active
    // boats of account 2 count as one non-active account. The hidden policy 13 is skipped despite
    // 5 against 1, and the umbrella's missing premium is one invalid policy. The scan returns true
    // when it finds anything.
    void premiumScanReportsEachFinding()
    {
        PolicyFixture f(
            {
                "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Lee')",
                "INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (2, 'I', 'Kim')",
                // an inactive auto policy with an active vehicle
                "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (10, 1, 'I', 'A-10', 50)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (100, 10, 'A', 50)",
                // premiums 100 against 60 + 30; and 90 against 60 + 30
                "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (11, 1, 'A', 'A-11', 100)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (110, 11, 'A', 60)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (111, 11, 'A', 30)",
                "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (12, 1, 'A', 'A-12', 90)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (120, 12, 'A', 60)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (121, 12, 'A', 30)",
                // a hidden policy is left out
                "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM) VALUES (13, 1, 'A', '\u00BBA-13', 5)",
                "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (130, 13, 'A', 1)",
                // active boat and workers' comp policies of the inactive account
                "INSERT INTO DETB (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (1, 2, 'A', 200)",
                "INSERT INTO DETB (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (2, 2, 'A', 210)",
                "INSERT INTO DETW (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (1, 2, 'A', 300)",
                // an active umbrella without premium
                "INSERT INTO DETU (PK_ID, FK_ID, STATUS) VALUES (1, 1, 'A')",
            },
            true);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QString report = QStringLiteral("old");
        QVERIFY(Verify_Premium(report));
        QCOMPARE(report, QStringLiteral("\rAUTO:  one non-active policy has active vehicles."
                                        "\rAUTO:  Vehicle & policy Premiums don't match in one account."
                                        "\rBOAT:  Active policies found in one non-active account."
                                        "\rWORK COMP:  Active policies found in one non-active account."
                                        "\rALL POLICIES:  There's one policy with missing or invalid premium."));
    }

    // With nothing to report the scan returns false and clears the text passed in, instead of
    // leaving "old".
    void premiumScanOfCleanData()
    {
        PolicyFixture f({"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Lee')",
                         "INSERT INTO DETB (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (1, 1, 'A', 200)"},
                        true);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QString report = QStringLiteral("old");
        QVERIFY(!Verify_Premium(report));
        QCOMPARE(report, QString());
    }
};

ZQX_TEST_CLASS(TestPolicyHelpers)
#include "tst_policyhelpers.moc"
