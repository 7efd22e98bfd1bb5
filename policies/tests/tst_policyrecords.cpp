/*
 * Tests the rules that PolicyRulesFixture applies to policy records. Deleting a policy hides it:
 * its status is mapped, its number gets HiddenNumberPrefix, and its live vehicles go with it.
 * HiddenPolicies and RestorePolicies bring such a policy back. Cloning copies a policy and its
 * children in one step and leaves nothing behind if it fails. Premium totals and active-policy
 * counts reach the screens through PolicyScreenHooks. Money values round-trip exactly to the cent.
 * A final data-driven test repeats saving, hiding, cloning and counting for each descriptor that
 * policyLines returns.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "core/app/Money.h"
#include "policies/PolicyLine.h"
#include "policies/PolicyUndelete.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

Q_DECLARE_METATYPE(zqx::PolicyType)

namespace {

QString hidden(const QString &number)
{
    // The stored form of a hidden number is HiddenNumberPrefix followed by the visible number.
    return QChar(HiddenNumberPrefix) + number;
}

// Records what the rules show on the screens.
struct RecordingHooks : PolicyScreenHooks
{
    // Holds the last text the rules showed.
    QString annualPremium;
    // -1 means showTotalActivePolicies was never called.
    int activePolicies = -1;
    void showAnnualPremium(const QString &text) override { annualPremium = text; }
    void showTotalActivePolicies(int total) override { activePolicies = total; }
};

} // namespace

class TestPolicyRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hidingAutoHidesItsLiveVehicles()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'A234567890123456789012345')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (11, 10, 'A', 'V1')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (12, 10, 'I', 'V2')"),
            // Deleted on its own before: stays as it is.
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (13, 10, 'D', 'V3')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &autos = f.policies(ptAuto);
        // deleteRecord ends by throwing SilentAbort after it has changed the rows, so the test
        // expects the throw instead of a return.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, autos.deleteRecord());
        // A 25-character number takes the prefix too.
        QCOMPARE(f.value(QStringLiteral("SELECT POLNUM FROM DETA WHERE PK_ID = 10")).toString(),
                 hidden(QStringLiteral("A234567890123456789012345")));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETA WHERE PK_ID = 10")).toString(), QStringLiteral("D"));
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM DETA_AUTOS ORDER BY PK_ID)"))
                     .toString(),
                 QStringLiteral("DED"));
        // The hidden policy leaves the auto dataset, which holds no rows afterward.
        QVERIFY(autos.isEmpty());
    }

    // Undeleting the policy brings back the vehicles that went with it, each
    // to its own status, and leaves a vehicle deleted on its own deleted.
    void undeleteLeavesAVehicleDeletedAloneDeleted()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-10')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (11, 10, 'A', 'V1')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (12, 10, 'I', 'V2')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (13, 10, 'I', 'V3')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &autos = f.policies(ptAuto);
        Dataset &veh = *f.dm->qVeh;
        veh.open();
        QVERIFY(veh.locate(QStringLiteral("PK_ID"), 13));
        // Vehicle 13 is deleted on its own before its policy is hidden, so its D comes from a
        // separate deletion.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, veh.deleteRecord());
        QVERIFY_THROWS_EXCEPTION(SilentAbort, autos.deleteRecord());
        const QString vehicles = QStringLiteral("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM DETA_AUTOS ORDER BY PK_ID)");
        QCOMPARE(f.value(vehicles).toString(), QStringLiteral("DED"));

        // Lists the hidden DETA policies of account 1. The one hidden policy is then restored.
        const QList<HiddenPolicy> policies = HiddenPolicies(f.dm->IBCConnection1, QStringLiteral("DETA"), 1);
        QCOMPARE(policies.size(), 1);
        RestorePolicies(f.dm->IBCConnection1, QStringLiteral("DETA"), policies);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || POLNUM FROM DETA")).toString(), QStringLiteral("APA-10"));
        // Restoring maps 11 from D back to A and 12 from E back to I. Vehicle 13 keeps D because
        // it was deleted on its own: AID.
        QCOMPARE(f.value(vehicles).toString(), QStringLiteral("AID"));
    }

    void withoutTheDeleteRightNothingChanges()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-10')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (11, 10, 'A', 'V1')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (12, 10, 'I', 'V2')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Takes away the delete right and clears earlier messages, so only the denial is counted.
        grUser.bDelete = false;
        f.messages.clear();
        Dataset &autos = f.policies(ptAuto);
        // Without the right, deleteRecord still throws SilentAbort but changes no row, and the
        // policy stays in the dataset.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, autos.deleteRecord());
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || POLNUM FROM DETA")).toString(), QStringLiteral("APA-10"));
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(STATUS, '') FROM (SELECT STATUS FROM DETA_AUTOS ORDER BY PK_ID)"))
                     .toString(),
                 QStringLiteral("AI"));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Permission Denied."));
        QCOMPARE(autos.recordCount(), 1);
    }

    void hidingMapsTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("hiddenStatus");
        QTest::newRow("active") << "A" << "D";
        QTest::newRow("inactive") << "I" << "E";
        QTest::newRow("prospect") << "P" << "F";
    }
    void hidingMapsTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, hiddenStatus);
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, '%1', 'F-1')")
                                  .arg(status),
                              QStringLiteral("INSERT INTO DETINVEST (PK_ID, FK_ID, STATUS, CONTRACT_NUM) VALUES "
                                             "(20, 1, '%1', 'C-1')")
                                  .arg(status)});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // HidePolicy is called directly, without deleteRecord. DETINVEST keeps its number in
        // CONTRACT_NUM, which gets the prefix just as POLNUM does.
        f.rules().HidePolicy(f.policies(ptFire));
        f.rules().HidePolicy(f.policies(ptFin));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || POLNUM FROM DETF")).toString(), hiddenStatus + hidden("F-1"));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || CONTRACT_NUM FROM DETINVEST")).toString(),
                 hiddenStatus + hidden("C-1"));
        // The visible number is free again.
        Dataset &fire = f.policies(ptFire);
        QVERIFY(fire.isEmpty());
        fire.append();
        fire.field(QStringLiteral("POLNUM")).setAsString(QStringLiteral("F-1"));
        // The hidden row now holds the prefixed number, so a new F-1 can be posted, and exactly
        // one row holds F-1 itself.
        fire.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETF WHERE POLNUM = 'F-1'")), 1);
    }

    void cloneCopiesEveryColumnWithANewKey()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM, POLICYNOTES, EFFECTIVE, "
                           "USER_FOR_LOGGING) VALUES (30, 1, 'I', 'S-1', 'Acme Mutual', 123456.78, 'Jane''s notes', "
                           "'2026-01-31', 'JS@1')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED, POST_DATE) VALUES "
                           "(31, 30, 'Policy fee', 25.50, 'Y', '2026-02-01')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (32, 30, 'B', 1, 'N')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED) VALUES (33, 30, 'C', 2, 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The source has status I, yet the copy comes out with status A and a new key.
        const qint64 key = f.rules().ClonePolicyWithChildren(QStringLiteral("DETS"), 30, QStringLiteral("S-2"));
        QVERIFY(key > 0 && key != 30);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETS WHERE PK_ID = %1").arg(key)).toString(),
                 QStringLiteral("A"));
        // Every other column equals the source's.
        QSqlQuery q(f.db.database());
        // The column-by-column check is symmetric, so it does not matter which of the two rows
        // comes first.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM DETS WHERE PK_ID IN (30, %1) ORDER BY PK_ID").arg(key)));
        QVERIFY(q.next());
        const QSqlRecord source = q.record();
        QVERIFY(q.next());
        const QSqlRecord copy = q.record();
        for (int i = 0; i < source.count(); ++i) {
            const QString name = source.fieldName(i);
            // The key, status and number may differ. Every other column, the apostrophe note, the
            // date and USER_FOR_LOGGING included, must be equal.
            if (name == QLatin1String("PK_ID") || name == QLatin1String("STATUS") || name == QLatin1String("POLNUM"))
                continue;
            QVERIFY2(source.value(i) == copy.value(i), qPrintable(name));
        }
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT PREMIUM FROM DETS WHERE PK_ID = %1").arg(key)).toString())
                     ->toString(),
                 QStringLiteral("123456.78"));
        // All three fees are copied. Each copy is unposted and has no post date, even fee 31,
        // which the source had posted.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES WHERE FK_ID = %1").arg(key)), 3);
        // The copied fees start unposted.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES WHERE FK_ID = %1 AND POSTED = 'N' "
                                        "AND POST_DATE IS NULL")
                             .arg(key)),
                 3);
        // The source keeps its three fees.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES WHERE FK_ID = 30")), 3);
    }

    void cloneUnderAnExistingNumberCopiesNothing()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (30, 1, 'A', 'S-1')"),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (40, 2, 'A', 'S-2')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE) VALUES (31, 30, 'A')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // S-2 is already held, by a policy of account 2. The clone throws, and the counts show
        // that no policy or fee was added.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 f.rules().ClonePolicyWithChildren(QStringLiteral("DETS"), 30, QStringLiteral("S-2")));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS")), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES")), 1);
    }

    void failureMidCloneLeavesNoPartialRows()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-10')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (11, 10, 'A', 'V1')"),
            QStringLiteral("INSERT INTO DETA_ENDORSEMENTS (PK_ID, FK_ID, FRMNO) VALUES (12, 10, 'E1')"),
            QStringLiteral("INSERT INTO DETA_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (13, 10, 'FAIL')"),
            QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused'"),
            // Refuses the copy of the holder: the policy, its vehicle and its
            // endorsement are copied before it.
            QStringLiteral("CREATE TRIGGER T_REFUSE_HOLDER FOR DETA_HOLDERS BEFORE INSERT AS BEGIN "
                           "IF (NEW.CERTHOLDER = 'FAIL' AND NEW.FK_ID <> 10) THEN EXCEPTION E_REFUSED; END"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        QString error;
        try {
            // The trigger fires on the holder copy, after the policy, vehicle and endorsement
            // copies were inserted.
            f.rules().ClonePolicyWithChildren(QStringLiteral("DETA"), 10, QStringLiteral("PA-11"));
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // The exception text carries the database's refused message.
        QVERIFY2(error.contains(QStringLiteral("refused")), qPrintable(error));
        // Each table is back to one row, so the rows inserted before the failure were removed
        // along with the failed one.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_AUTOS")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_ENDORSEMENTS")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_HOLDERS")), 1);
    }

    // Purging a hidden policy takes its children with it.
    void purgedPolicyTakesItsChildren()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'D', 'X')"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (11, 10, 'D')"),
            QStringLiteral("INSERT INTO DETA_FEES (PK_ID, FK_ID, FEE_TYPE) VALUES (12, 10, 'F')"),
            QStringLiteral("INSERT INTO DETA_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (13, 10, 'H')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // A plain SQL delete that bypasses the rules; the children must go with it through the
        // database itself.
        QVERIFY(f.db.exec(QStringLiteral("DELETE FROM DETA WHERE PK_ID = 10")));
        // Checks each child table listed in the auto descriptor.
        for (const PolicyChildTable &c : policyLine(ptAuto).children)
            QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), 0);
    }

    void annualPremiumCountsOnlyActivePoliciesAndVehicles()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (1, 1, 'A', 'F1', 0.10, 12)"),
            QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (2, 1, 'A', 'B1', 0.20, 12)"),
            QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (3, 1, 'I', 'L1', 500, 12)"),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, PREMIUM, POLPERIOD) VALUES (4, 2, 'A', 'U1', 700, 12)"),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, POLPERIOD) VALUES (5, 1, 'A', 'A1', 6)"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (6, 5, 'A', 61728.39)"),
            QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (7, 5, 'I', 1000)"),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, POLPERIOD) VALUES (8, 1, 'A', 'A2', 12)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        RecordingHooks hooks;
        f.rules().setScreenHooks(&hooks);
        // 0.10 + 0.20 + the active vehicle's 61,728.39 for six months.
        QCOMPARE(f.rules().AnnualPremium()->toString(), QStringLiteral("123457.08"));
        // CalcAnnualPremiun formats the total as currency and also passes it to the hooks.
        QCOMPARE(f.rules().CalcAnnualPremiun().value(), QStringLiteral("$123,457.08"));
        QCOMPARE(hooks.annualPremium, QStringLiteral("$123,457.08"));
        f.db.exec(QStringLiteral("DELETE FROM DETA_AUTOS"));
        // With no vehicles only 0.10 + 0.20 remain; this format puts leading blanks before small
        // amounts.
        QCOMPARE(f.rules().CalcAnnualPremiun().value(), QStringLiteral("   $0.30"));
        // Detaches the hooks before the local goes out of scope.
        f.rules().setScreenHooks(nullptr);
    }

    void totalActivePoliciesAddsTheCounters()
    {
        // 2 + blank + 1 + NULL gives 3, so a blank or NULL counter counts as zero.
        PolicyRulesFixture f({QStringLiteral("UPDATE HOUSEHOLD SET SAUTOA = '2', SFIREA = '', SFINA = '1', SQUAKEA = NULL "
                                             "WHERE PK_ID = 1")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Refreshes the household dataset so it reads the changed counters.
        f.dm->qHousehold->refresh();
        QCOMPARE(f.rules().TotalActivePolicies().value(), 3);
        // Account 2 has none of these counters set, so its total is 0.
        f.dm->qHousehold->locate(QStringLiteral("PK_ID"), 2);
        QCOMPARE(f.rules().TotalActivePolicies().value(), 0);
    }

    void money_roundTripsExactly()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &boats = f.policies(ptBoat);
        boats.append();
        boats.field(QStringLiteral("POLNUM")).setAsString(QStringLiteral("B-9"));
        boats.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
        boats.field(QStringLiteral("POLICYNAME")).setAsString(QStringLiteral("Standard"));
        boats.field(QStringLiteral("BUSINESS_TYPE")).setAsString(QStringLiteral("NBS"));
        boats.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("A"));
        boats.field(QStringLiteral("POLPERIOD")).setAsInteger(12);
        boats.field(QStringLiteral("PREMIUM")).setAsString(QStringLiteral("123456.78"));
        boats.post();
        // 123456.78 is held as 12,345,678 cents, with no floating-point drift.
        QCOMPARE(boats.field(QStringLiteral("PREMIUM")).asCents(), 12345678);
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT PREMIUM FROM DETB")).toString())->toString(),
                 QStringLiteral("123456.78"));
        // Posting the premium also writes a receivable row. Its amounts must come back exact to
        // the cent.
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT PREMIUM_AFTER FROM AR")).toString())->toString(),
                 QStringLiteral("123456.78"));
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT ARAMT FROM AR")).toString())->toString(),
                 QStringLiteral("12345.68"));
        QVERIFY(f.value(QStringLiteral("SELECT NOTES FROM AR")).toString().startsWith(
            QStringLiteral("PREMIUM updated from    $0.00 to $123,456.78")));
        QCOMPARE(f.rules().AnnualPremium()->toString(), QStringLiteral("123456.78"));
        // A copy of the policy keeps the premium exact as well.
        const qint64 copy = f.rules().ClonePolicyWithChildren(QStringLiteral("DETB"), boats.field(QStringLiteral("PK_ID")).asInteger(),
                                                              QStringLiteral("B-10"));
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT PREMIUM FROM DETB WHERE PK_ID = %1").arg(copy)).toString())
                     ->toString(),
                 QStringLiteral("123456.78"));
    }

    // Saving, hiding, cloning and counting on every line, read from the descriptor.
    void everyLineSavesHidesClonesAndCounts_data()
    {
        QTest::addColumn<PolicyType>("type");
        // One row for each line descriptor, named after its table.
        for (const PolicyLine &line : policyLines())
            QTest::newRow(line.table) << line.type;
    }
    void everyLineSavesHidesClonesAndCounts()
    {
        QFETCH(PolicyType, type);
        const PolicyLine &line = policyLine(type);
        const QString table = QLatin1String(line.table);
        const QString number = QLatin1String(line.numberColumn);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &ds = f.policies(type);

        // Save: a blank policy.
        ds.append();
        // A blank policy, posted with nothing filled in.
        ds.post();
        const qint64 key = ds.field(QStringLiteral("PK_ID")).asInteger();
        const QString savedNumber = f.value(QStringLiteral("SELECT %1 FROM %2").arg(number, table)).toString();
        const QString savedStatus = f.value(QStringLiteral("SELECT STATUS FROM %1").arg(table)).toString();
        // Lines with temporaryNumber get a TEMP number and status P. The account counter with
        // suffix P becomes 1, except for auto, which counts vehicles and leaves it empty.
        if (line.temporaryNumber) {
            QVERIFY2(savedNumber.startsWith(QStringLiteral("TEMP")), qPrintable(savedNumber));
            QCOMPARE(savedStatus, QStringLiteral("P"));
            QCOMPARE(f.value(QStringLiteral("SELECT %1P FROM HOUSEHOLD WHERE PK_ID = 1")
                                 .arg(QLatin1String(line.accountCounter)))
                         .toString(),
                     type == ptAuto ? QString() : QStringLiteral("1")); // auto counts its vehicles
        } else {
            QVERIFY(savedNumber.isEmpty());
        }

        // A premium change, on the lines that have premiums.
        ds.edit();
        ds.field(number).setAsString(QStringLiteral("N-") + table);
        ds.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("A"));
        // Only lines that have a PREMIUM field get a carrier, a name, a business type and 10000
        // cents, that is 100.00.
        if (DatasetField *premium = ds.findField(QStringLiteral("PREMIUM"))) {
            ds.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
            ds.field(QStringLiteral("POLICYNAME")).setAsString(QStringLiteral("Standard"));
            ds.field(QStringLiteral("BUSINESS_TYPE")).setAsString(QStringLiteral("NBS"));
            premium->setAsCents(10000);
        }
        ds.post();
        // Exactly one receivable row, carrying this line's code in TRANSTYPE, exists only on lines
        // that write receivables.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE POLNUM = 'N-%1' AND TRANSTYPE = 'User input (%2).'")
                             .arg(table, QLatin1String(line.receivableCode))),
                 line.writesReceivables() ? 1 : 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), line.writesReceivables() ? 1 : 0);
        QCOMPARE(f.value(QStringLiteral("SELECT %1A FROM HOUSEHOLD WHERE PK_ID = 1").arg(QLatin1String(line.accountCounter)))
                     .toString(),
                 type == ptAuto ? QString() : QStringLiteral("1")); // auto counts its vehicles
        // The active total is 1 for each line except auto, whose policy has no vehicles.
        QCOMPARE(f.rules().TotalActivePolicies().value(), type == ptAuto ? 0 : 1);

        // Clone, then hide the original.
        const qint64 copy = f.rules().ClonePolicyWithChildren(table, key, QStringLiteral("C-") + table);
        QVERIFY(copy > 0 && copy != key);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM %1 WHERE PK_ID = %2").arg(table).arg(copy)).toString(),
                 QStringLiteral("A"));
        QVERIFY(ds.locate(QStringLiteral("PK_ID"), key));
        // Deleting hides the policy: its status becomes D and its number takes the prefix.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, ds.deleteRecord());
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || %1 FROM %2 WHERE PK_ID = %3").arg(number, table).arg(key))
                     .toString(),
                 QStringLiteral("D") + hidden(QStringLiteral("N-") + table));
        // The hidden row can no longer be found in the dataset.
        QVERIFY(!ds.locate(QStringLiteral("PK_ID"), key));
        // Cloning and hiding add no receivable rows beyond the one from the premium change.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), line.writesReceivables() ? 1 : 0);
    }
};

ZQX_TEST_CLASS(TestPolicyRecords)
#include "tst_policyrecords.moc"
