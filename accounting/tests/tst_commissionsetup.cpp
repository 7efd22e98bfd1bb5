/*
 * Tests the commission-setup functions against a fresh database built by TestDatabase. A setup
 * starts from NewCommissionSetup and is edited field by field. CommissionSetupProblem checks it,
 * SaveCommissionSetup writes it to POLICYDAT, LoadCommissionSetup reads it back and
 * DeleteCommissionSetup removes it. The tests read POLICYDAT with plain SQL to see how values are
 * stored, such as a 10 percent rate as 0.10 and the renewal flag as Y or N. A rename test shows
 * that saving under a new name also moves the matching policies in the detail tables, in one
 * transaction, and returns how many moved. The fire-limit and cutoff-day helpers are checked
 * without a database.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/CommissionReceivables.h"
#include "accounting/CommissionSetup.h"
#include "core/data/DatasetError.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

class TestCommissionSetup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A default setup passes the check once it has a policy name. Rates are typed as whole
    // percents but stored as fractions, so the default 10 becomes 0.10 for both the first
    // new-business tier and the first renewal tier.
    void defaultsSaveTenPercentAsAFraction()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme"), QStringLiteral("Auto"));
        s.policyName = QStringLiteral("Preferred Auto");
        QCOMPARE(CommissionSetupProblem(s), QString());
        SaveCommissionSetup(db.connectionName(), s);
        QCOMPARE(db.scalar("SELECT CAST(NEWTIER1PCT AS VARCHAR(10)) || '/' || CAST(RENTIER1PCT AS VARCHAR(10)) "
                           "FROM POLICYDAT").toString(),
                 QStringLiteral("0.10/0.10"));
        QCOMPARE(db.scalar("SELECT AUTO_UPDATE_RENEWALS FROM POLICYDAT").toString().trimmed(), QStringLiteral("Y"));
        // The test only pins the sum of the January and February cutoffs of a new setup, not each
        // value.
        QCOMPARE(db.scalar("SELECT JANCUTOFF + FEBCUTOFF FROM POLICYDAT").toInt(), 42);
        // The commission look-up finds it: 10 % of a 250.00 change.
        QCOMPARE(GetCommissionAmt(db.connectionName(), "Acme", "Preferred Auto", Money::fromCents(25000), "AUTO"),
                 Money::fromCents(2500));
    }

    // Round trip through save and load, then a rename, a name lookup and a delete, all on the same
    // single POLICYDAT row.
    void loadsWhatWasSavedIncludingAutoUpdate()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme"), QStringLiteral("Fire"));
        s.policyName = QStringLiteral("Homeowner 3");
        s.renewalTiers = 2;
        s.renewal[0].ratePercent = QStringLiteral("12");
        // CommissionTier takes the rate first, then the start, so renewal tier two is 15 percent
        // starting at 5000.
        s.renewal[1] = CommissionTier{QStringLiteral("15"), QStringLiteral("5000")};
        s.autoUpdateRenewals = false;
        s.cutoff[1] = 28;
        // Nine free-text limits, mixing percents, dollar amounts with commas, and words. They must
        // come back exactly as typed.
        s.fireLimits = QStringList{"10%", "50%", "20%", "$200", "$2,500", "$2,500", "$1,500", "ACV", "N/A"};
        SaveCommissionSetup(db.connectionName(), s);
        const std::optional<CommissionSetup> loaded =
            LoadCommissionSetup(db.connectionName(), "Acme", "Fire", "Homeowner 3");
        QVERIFY(loaded);
        QCOMPARE(loaded->autoUpdateRenewals, false);
        QCOMPARE(loaded->renewalTiers, 2);
        QCOMPARE(loaded->renewal[0].ratePercent, QStringLiteral("12"));
        QCOMPARE(loaded->renewal[1].ratePercent, QStringLiteral("15"));
        QCOMPARE(loaded->renewal[1].starts, QStringLiteral("5000"));
        QCOMPARE(loaded->newBusiness[0].ratePercent, QStringLiteral("10"));
        QCOMPARE(loaded->cutoff[1], 28);
        QCOMPARE(loaded->fireLimits, s.fireLimits);

        // Saving it again unchanged keeps "N" and the one row; a rename keeps the row.
        CommissionSetup renamed = *loaded;
        renamed.policyName = QStringLiteral("Homeowner Plus");
        SaveCommissionSetup(db.connectionName(), renamed);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM POLICYDAT").toInt(), 1);
        QCOMPARE(db.scalar("SELECT POLNAME || '/' || AUTO_UPDATE_RENEWALS FROM POLICYDAT").toString(),
                 QStringLiteral("Homeowner Plus/N"));
        // ExistingPolicyNames filters by carrier and risk class. The same class under another
        // carrier gives an empty list.
        QCOMPARE(ExistingPolicyNames(db.connectionName(), "Acme", "Fire"), QStringList{"Homeowner Plus"});
        QVERIFY(ExistingPolicyNames(db.connectionName(), "Other", "Fire").isEmpty());

        // Delete is keyed by the new name, which shows the rename replaced the old name rather
        // than adding a row.
        DeleteCommissionSetup(db.connectionName(), "Acme", "Fire", "Homeowner Plus");
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM POLICYDAT").toInt(), 0);
    }

    // Each row sets only the highest renewal tier. Any lower tiers get a valid 5 percent from
    // 1000. The text "0" counts as a missing rate while "0.0" passes. The tier-one message spells
    // out the number and ends with a period, while the tier-3 message uses a digit and has none. A
    // fraction, a rate over 100 and non-numeric text all get the same whole-percent message.
    void finishChecks_data()
    {
        QTest::addColumn<int>("renewalTiers");
        QTest::addColumn<QString>("topRate");
        QTest::addColumn<QString>("topStart");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one tier, rate 0") << 1 << "0" << "0" << "Tier one Renewal info missing.";
        QTest::newRow("one tier, 0.0 passes") << 1 << "0.0" << "0" << "";
        QTest::newRow("three tiers, start 0") << 3 << "15" << "0" << "Tier 3 Renewal info missing";
        QTest::newRow("three tiers, complete") << 3 << "15" << "9000" << "";
        QTest::newRow("fraction of a percent") << 1 << "12.5" << "0"
                                               << "Commission rates are whole percents from 0 to 100.";
        QTest::newRow("over 100") << 1 << "150" << "0" << "Commission rates are whole percents from 0 to 100.";
        QTest::newRow("text") << 1 << "ten" << "0" << "Commission rates are whole percents from 0 to 100.";
    }
    void finishChecks()
    {
        QFETCH(int, renewalTiers);
        QFETCH(QString, topRate);
        QFETCH(QString, topStart);
        QFETCH(QString, problem);
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme"), QStringLiteral("Auto"));
        s.policyName = QStringLiteral("P");
        s.renewalTiers = renewalTiers;
        // The loop starts at 1, so renewal tier one keeps its default rate unless renewalTiers is
        // 1. In that case the next line overwrites index 0. With 3 tiers, indexes 1 and 2 get
        // 5/1000, and then index 2 is replaced by the row's values.
        for (int t = 1; t < renewalTiers; ++t)
            s.renewal[t] = CommissionTier{QStringLiteral("5"), QStringLiteral("1000")};
        s.renewal[renewalTiers - 1] = CommissionTier{topRate, topStart};
        QCOMPARE(CommissionSetupProblem(s), problem);
    }

    // Only one problem is reported at a time, and renewal tiers are checked before new business.
    // With renewal intact, the missing second new-business tier is reported. Once renewal tier one
    // has rate "0", that message is reported instead.
    void newBusinessIsCheckedAfterRenewal()
    {
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme"), QStringLiteral("Auto"));
        s.policyName = QStringLiteral("P");
        s.newTiers = 2;
        QCOMPARE(CommissionSetupProblem(s), QStringLiteral("Tier two New Business info missing."));
        s.renewal[0].ratePercent = QStringLiteral("0");
        QCOMPARE(CommissionSetupProblem(s), QStringLiteral("Tier one Renewal info missing."));
    }

    void renameMovesThePoliciesOfTheOldName_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("saved") << false;
        QTest::newRow("a policy refuses the new name") << true;
    }
    void renameMovesThePoliciesOfTheOldName()
    {
        QFETCH(bool, failing);
        QStringList ddl;
        // In the failing case, a trigger raises an exception whenever a DETB row is updated to the
        // new name. The move of the DETB policy therefore fails even if the DETA move went
        // through.
        if (failing)
            ddl << QStringLiteral("CREATE EXCEPTION E_TEST_REFUSED 'refused'")
                << QStringLiteral("CREATE TRIGGER T_TEST_REFUSE FOR DETB BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.POLICYNAME = 'Select Auto') THEN EXCEPTION E_TEST_REFUSED; END");
        TestDatabase db(TestDatabase::BaseSchema{}, ddl);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        CommissionSetup s = NewCommissionSetup(QStringLiteral("Acme"), QStringLiteral("Auto"));
        s.policyName = QStringLiteral("Preferred Auto");
        SaveCommissionSetup(db.connectionName(), s);
        // Two policies of the plan (the look-up ignores case and blanks), one of another carrier.
        QVERIFY2(db.exec("INSERT INTO DETA (PK_ID, FK_ID, CARRIER, POLICYNAME) VALUES (1, 1, 'Acme', ' preferred auto')"),
                 qPrintable(db.lastError()));
        // The carrier 'ACME' differs from 'Acme' only in case and still counts as the same plan.
        QVERIFY(db.exec("INSERT INTO DETB (PK_ID, FK_ID, CARRIER, POLICYNAME) VALUES (2, 1, 'ACME', 'Preferred Auto')"));
        // A policy of another carrier with the same policy name must not move.
        QVERIFY(db.exec("INSERT INTO DETA (PK_ID, FK_ID, CARRIER, POLICYNAME) VALUES (3, 1, 'Zenith', 'Preferred Auto')"));

        std::optional<CommissionSetup> loaded =
            LoadCommissionSetup(db.connectionName(), "Acme", "Auto", "Preferred Auto");
        QVERIFY(loaded);
        loaded->policyName = QStringLiteral("Select Auto");
        if (failing) {
            // SaveCommissionSetup reports the refusal by throwing DatasetError, not through a
            // return value.
            QVERIFY_THROWS_EXCEPTION(DatasetError, SaveCommissionSetup(db.connectionName(), *loaded));
            // One transaction: the setup keeps its name and no policy moved.
            QCOMPARE(db.scalar("SELECT POLNAME FROM POLICYDAT").toString(), QStringLiteral("Preferred Auto"));
            QCOMPARE(db.scalar("SELECT POLICYNAME FROM DETA WHERE PK_ID = 1").toString(),
                     QStringLiteral(" preferred auto"));
            return;
        }
        // The return value is the number of moved policies: rows 1 and 2 match the plan, and row 3
        // belongs to Zenith.
        QCOMPARE(SaveCommissionSetup(db.connectionName(), *loaded), 2);
        QCOMPARE(db.scalar("SELECT POLICYNAME FROM DETA WHERE PK_ID = 1").toString(), QStringLiteral("Select Auto"));
        QCOMPARE(db.scalar("SELECT POLICYNAME FROM DETB WHERE PK_ID = 2").toString(), QStringLiteral("Select Auto"));
        QCOMPARE(db.scalar("SELECT POLICYNAME FROM DETA WHERE PK_ID = 3").toString(), QStringLiteral("Preferred Auto"));
        // The moved policies still find their commission.
        QCOMPARE(GetCommissionAmt(db.connectionName(), "Acme", "Select Auto", Money::fromCents(10000), "AUTO"),
                 Money::fromCents(1000));
        // Saving again under the same name moves nothing.
        loaded = LoadCommissionSetup(db.connectionName(), "Acme", "Auto", "Select Auto");
        QVERIFY(loaded);
        // The name is unchanged, so no policy is moved and the count is 0.
        QCOMPARE(SaveCommissionSetup(db.connectionName(), *loaded), 0);
    }

    void fireLimitsAndCutoffs()
    {
        // Nine limits, all filled in, give no problem.
        QStringList limits(9, QStringLiteral("10%"));
        QCOMPARE(FireLimitsProblem(limits), QString());
        // An entry of spaces only counts as missing.
        limits[4] = QStringLiteral("  ");
        QCOMPARE(FireLimitsProblem(limits), QStringLiteral("Missing Information."));
        // LastCutoffDay(month, year) gives the last day of the month: 29 for February of the leap
        // year 2024, 28 in 2025, and 30 for April.
        QCOMPARE(LastCutoffDay(2, 2025), 28);
        QCOMPARE(LastCutoffDay(2, 2024), 29);
        QCOMPARE(LastCutoffDay(4, 2025), 30);
    }
};

ZQX_TEST_CLASS(TestCommissionSetup)
#include "tst_commissionsetup.moc"
