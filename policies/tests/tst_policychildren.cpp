/*
 * Tests the rules that run as child rows of policies are edited: vehicles, certificate holders,
 * commercial fields, fee rows, placeholder parent policies, change events and the save-all
 * routine. Each test seeds a PolicyRulesFixture and usually opens a policy line with f.policies,
 * so child rows get a current parent. It then edits datasets and checks the stored values with
 * SQL. HintHooks stands in for the screen; tests that install it remove it again with
 * setScreenHooks(nullptr).
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "core/data/DatasetUse.h"
#include "policies/PolicyChildRules.h"
#include "policies/PolicyLine.h"
#include "policies/PolicyRuleServices.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

// Needed so that PolicyType can be a QTest data column.
Q_DECLARE_METATYPE(zqx::PolicyType)

namespace {

// Records each status hint text and counts the premium-sum requests, so tests can check how often
// the rules called back to the screen.
struct HintHooks : PolicyScreenHooks
{
    QStringList hints;
    int premiumSums = 0;
    void showStatusHint(const QString &text) override { hints << text; }
    void sumVehiclePremiums() override { ++premiumSums; }
};

// Auto policy 10 of account 1, numbered PA-10, is the parent for the vehicle and endorsement rows
// below.
const QString kAutoWithVehicle = QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (10, 1, 'A', 'PA-10')");

} // namespace

class TestPolicyChildren : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A VIN that is blank after trimming makes make, model and VIN all "Unknown". A VIN alone is
    // stored with make and model left empty or null.
    void vehicleWithoutMakeModelAndVinIsUnknown_data()
    {
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("stored");
        QTest::newRow("all blank") << "  " << "Unknown|Unknown|Unknown";
        QTest::newRow("only a VIN") << "1HGCM82633A004352" << "||1HGCM82633A004352";
    }
    void vehicleWithoutMakeModelAndVinIsUnknown()
    {
        QFETCH(QString, vin);
        QFETCH(QString, stored);
        PolicyRulesFixture f({kAutoWithVehicle});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Opening the auto line makes policy 10 current, so the appended vehicle takes FK_ID 10.
        f.policies(ptAuto);
        Dataset &veh = *f.dm->qVeh;
        veh.open();
        veh.append();
        veh.field(QStringLiteral("VIN")).setAsString(vin);
        veh.field(QStringLiteral("BI")).setAsString(QStringLiteral(" 100/300 "));
        veh.post();
        QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(VEHMAKE, '') || '|' || COALESCE(VEHMODEL, '') || '|' || VIN "
                                        "FROM DETA_AUTOS"))
                     .toString(),
                 stored);
        // The concatenation checks three rules at once: a new vehicle gets status P, BI is trimmed
        // to "100/300", and FK_ID is 10, giving "P100/30010".
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS || BI || FK_ID FROM DETA_AUTOS")).toString(),
                 QStringLiteral("P100/30010"));
    }

    // The status and premium flags are set before the first post, which writes one event for each,
    // described from year, make and model. The second post, changing only the VIN, adds no event,
    // so the flags do not carry over. The premium sum is requested once.
    void vehicleChangesWriteTheirEventsOnce()
    {
        PolicyRulesFixture f({kAutoWithVehicle,
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL) "
                                             "VALUES (11, 10, 'A', '2020', 'Ford', 'Focus')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        HintHooks hooks;
        f.rules().setScreenHooks(&hooks);
        f.policies(ptAuto);
        Dataset &veh = *f.dm->qVeh;
        veh.open();
        veh.edit();
        veh.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("I"));
        veh.field(QStringLiteral("PREMIUM")).setAsString(QStringLiteral("250.50"));
        f.rules().autoFlags.vehicleStatusChanged = true;
        f.rules().autoFlags.vehiclePremiumChanged = true;
        veh.post();
        veh.edit();
        veh.field(QStringLiteral("VIN")).setAsString(QStringLiteral("V"));
        veh.post();
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(EVENT_GROUP || '=' || EVENT_DESCRIPTION, '|') FROM (SELECT "
                                        "EVENT_GROUP, EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY ORDER BY PK_ID)"))
                     .toString(),
                 QStringLiteral("Veh. Status Changed=Harper, Alice: 2020 Ford Focus Status changed to I|"
                                "Veh. Premium Changed=Harper, Alice: 2020 Ford Focus Premium changed to 250.50"));
        QCOMPARE(hooks.premiumSums, 1);
        f.rules().setScreenHooks(nullptr);
    }

    // Blanking the lender name clears LENDER1_ID to null and leaves the loan number null or empty.
    void vehicleWithoutLenderLosesLenderKeyAndLoan()
    {
        PolicyRulesFixture f({kAutoWithVehicle,
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN, LENDER1_ID, "
                                             "LENDER1_NAME, LENDER1_LOAN_NUMBER) VALUES (11, 10, 'A', 'V', 5, 'Bank', 'L-1')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(ptAuto);
        Dataset &veh = *f.dm->qVeh;
        veh.open();
        veh.edit();
        veh.field(QStringLiteral("LENDER1_NAME")).setAsString(QStringLiteral("  "));
        veh.post();
        QVERIFY(f.value(QStringLiteral("SELECT LENDER1_ID FROM DETA_AUTOS")).isNull());
        QCOMPARE(f.value(QStringLiteral("SELECT COALESCE(LENDER1_LOAN_NUMBER, '') FROM DETA_AUTOS")).toString(), QString());
    }

    void deletingAVehicleHidesItAsD_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("stored");
        QTest::newRow("with the delete right") << true << "D";
        QTest::newRow("without") << false << "I";
    }
    void deletingAVehicleHidesItAsD()
    {
        QFETCH(bool, right);
        QFETCH(QString, stored);
        PolicyRulesFixture f({kAutoWithVehicle,
                              QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, VIN) VALUES (11, 10, 'I', 'V')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // grUser is global, so each row sets the delete right explicitly before opening.
        grUser.bDelete = right;
        f.policies(ptAuto);
        Dataset &veh = *f.dm->qVeh;
        veh.open();
        QVERIFY_THROWS_EXCEPTION(SilentAbort, veh.deleteRecord());
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETA_AUTOS")).toString(), stored);
        QCOMPARE(veh.isEmpty(), right);
    }

    // A seven-digit phone is shown with a dash after the third digit, and a ten-digit one with the
    // area code in parentheses. A FEIN typed with a dash is stored as digits only but shown with
    // the dash. A five-digit business phone fits neither pattern and is shown as typed.
    void holderPhoneAndTaxNumberDisplay()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM) VALUES (20, 1, 'A', 'C-1')"),
                              QStringLiteral("INSERT INTO DETC_HOLDERS (PK_ID, FK_ID, CERTHOLDER, PHONE, FAX) VALUES "
                                             "(21, 20, 'Bank', '5551234', '8005551234')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &comm = f.policies(ptCommercial);
        Dataset &holders = *f.dm->qCHoldr;
        holders.open();
        QCOMPARE(holders.field(QStringLiteral("PHONE")).displayText(), QStringLiteral("555-1234"));
        QCOMPARE(holders.field(QStringLiteral("FAX")).displayText(), QStringLiteral("(800) 555-1234"));
        comm.edit();
        comm.field(QStringLiteral("FEIN")).setText(QStringLiteral("12-3456789"));
        comm.field(QStringLiteral("BUSINESS_PHONE")).setAsString(QStringLiteral("55512"));
        comm.post();
        QCOMPARE(f.value(QStringLiteral("SELECT FEIN FROM DETC")).toString(), QStringLiteral("123456789"));
        QCOMPARE(comm.field(QStringLiteral("FEIN")).displayText(), QStringLiteral("12-3456789"));
        QCOMPARE(comm.field(QStringLiteral("BUSINESS_PHONE")).displayText(), QStringLiteral("55512"));
    }

    void certificateHolderNamesAreUniqueInAnyCase()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO CERTHOLDERS (PK_ID, CERTHOLDER) VALUES (1, 'First Bank')"),
                              QStringLiteral("INSERT INTO CERTHOLDERS (PK_ID, CERTHOLDER) VALUES (2, 'Other Bank')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Messages from fixture setup are cleared, so the duplicate warning is the only request
        // counted.
        f.messages.clear();
        Dataset &holders = *f.dm->qCertholders;
        holders.open();
        QVERIFY(holders.locate(QStringLiteral("PK_ID"), 2));
        holders.edit();
        // The name differs from row 1 only in letter case, so it is refused: the field keeps its
        // old value and one titled message is raised.
        holders.field(QStringLiteral("CERTHOLDER")).setText(QStringLiteral("FIRST BANK"));
        QCOMPARE(holders.field(QStringLiteral("CERTHOLDER")).asString(), QStringLiteral("Other Bank"));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Duplicate Certificate Holder"));
        QCOMPARE(f.messages.requests().first().text,
                 QStringLiteral("A Certificate Holder named \"FIRST BANK\" already exists. Please use a different name."));
        // Its own name in other letters is allowed.
        holders.field(QStringLiteral("CERTHOLDER")).setText(QStringLiteral("OTHER bank"));
        holders.post();
        QCOMPARE(f.value(QStringLiteral("SELECT CERTHOLDER FROM CERTHOLDERS WHERE PK_ID = 2")).toString(),
                 QStringLiteral("OTHER bank"));
    }

    void newFeeRowsStartUnposted_data()
    {
        QTest::addColumn<PolicyType>("type");
        // One row per policy line, named after its fee table.
        for (const PolicyLine &line : policyLines())
            QTest::newRow(line.feeTable) << line.type;
    }
    void newFeeRowsStartUnposted()
    {
        QFETCH(PolicyType, type);
        const PolicyLine &line = policyLine(type);
        // Each line gets a policy with key 50, numbered through that line's own number column.
        PolicyRulesFixture f({QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, %2) VALUES (50, 1, 'A', 'X-1')")
                                  .arg(QLatin1String(line.table), QLatin1String(line.numberColumn))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        f.policies(type);
        // The pointer-to-member selects this line's fee dataset from the data module.
        Dataset &fees = *(f.dm.get()->*line.feeDataset);
        fees.open();
        fees.append();
        // Appending fills POSTED with "N" and a valid ENTER_DATE before anything is typed.
        QCOMPARE(fees.field(QStringLiteral("POSTED")).asString(), QStringLiteral("N"));
        QVERIFY(fees.field(QStringLiteral("ENTER_DATE")).asDateTime().isValid());
        fees.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FK_ID = 50 AND POSTED = 'N' AND ENTER_DATE IS "
                                        "NOT NULL")
                             .arg(QLatin1String(line.feeTable))),
                 1);
    }

    // With no auto policy, entering the endorsement grid inserts a placeholder DETA row with
    // status P and a number starting "TEMP". It also shows one hint and starts an endorsement
    // insert whose FK_ID is the new policy's key.
    void childGridEnteredFirstMakesAPlaceholderPolicy()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        HintHooks hooks;
        f.rules().setScreenHooks(&hooks);
        Dataset &autos = f.policies(ptAuto);
        Dataset &endorsements = *f.dm->qAend;
        DatasetUse shown(&endorsements); // the endorsement grid is on the screen
        endorsements.open();
        f.rules().children().HandleMissingParentPolicy(autos, &endorsements);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE FK_ID = 1 AND STATUS = 'P' "
                                        "AND POLNUM STARTING WITH 'TEMP'")),
                 1);
        QCOMPARE(hooks.hints, QStringList{QStringLiteral("Always enter policy info first.")});
        QCOMPARE(endorsements.state(), Dataset::State::Insert);
        QCOMPARE(endorsements.field(QStringLiteral("FK_ID")).asInteger(), autos.field(QStringLiteral("PK_ID")).asInteger());
        // Cancelling drops the started endorsement, so the second call starts from browse state.
        endorsements.cancel();

        // With unsaved policy edits the policy is saved and no row started.
        autos.edit();
        autos.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
        f.rules().children().HandleMissingParentPolicy(autos, &endorsements);
        // The pending policy edit was saved and no endorsement insert was started.
        QCOMPARE(autos.state(), Dataset::State::Browse);
        QCOMPARE(endorsements.state(), Dataset::State::Browse);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA WHERE CARRIER = 'Acme Mutual'")), 1);
        f.rules().setScreenHooks(nullptr);
    }

    // endorsementChanged stays set across posts, so each of the two endorsements writes its own
    // event. After ClearAutoChangeFlags the third endorsement is stored but adds no event, and the
    // total stays 2.
    void autoEndorsementEventsLastUntilTheAccountChanges()
    {
        PolicyRulesFixture f({kAutoWithVehicle});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The services object is built over the data module only so the test can call
        // ClearAutoChangeFlags.
        PolicyRuleServices services(*f.dm);
        f.policies(ptAuto);
        Dataset &endorsements = *f.dm->qAend;
        endorsements.open();
        f.rules().autoFlags.endorsementChanged = true;
        for (const char *form : {"A1", "A2"}) {
            endorsements.append();
            endorsements.field(QStringLiteral("FRMNO")).setAsString(QLatin1String(form));
            endorsements.post();
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                                        "'Auto Endorsement' AND EVENT_DESCRIPTION = 'Pol: PA-10 changed.'")),
                 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETA_ENDORSEMENTS WHERE FK_ID = 10")), 2);
        services.ClearAutoChangeFlags(); // the account rules do so on every account change
        endorsements.append();
        endorsements.field(QStringLiteral("FRMNO")).setAsString(QStringLiteral("A3"));
        endorsements.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")), 2);
    }

    void saveTheChildrenPostsPoliciesAndFees()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (60, 1, 'A', 'B-60')"),
                              QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (61, 1, 'A', 'L-61')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &boats = f.policies(ptBoat);
        Dataset &fees = *f.dm->qBFee;
        // The fee dataset is opened only when not already active.
        if (!fees.isActive())
            fees.open();
        fees.append();
        fees.field(QStringLiteral("FEE_TYPE")).setAsString(QStringLiteral("Policy fee"));
        fees.field(QStringLiteral("AMOUNT")).setAsString(QStringLiteral("25.50"));
        Dataset &life = f.policies(ptLife);
        life.edit();
        life.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
        // One call posts the boat fee row still in insert state and the pending life edit, and
        // returns true.
        QVERIFY(f.rules().children().SaveTheChildren());
        QCOMPARE(boats.state(), Dataset::State::Browse);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETB_FEES WHERE FK_ID = 60 AND AMOUNT = 25.50")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETL WHERE CARRIER = 'Acme Mutual'")), 1);

        // A failing save stops with the message and keeps the edit.
        f.messages.clear();
        life.edit();
        life.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("X"));
        // The check constraint makes the database reject STATUS 'X', forcing the failure path of
        // SaveTheChildren.
        f.db.exec(QStringLiteral("ALTER TABLE DETL ADD CONSTRAINT CHK_TEST_STATUS CHECK (STATUS <> 'X')"));
        QVERIFY(!f.rules().children().SaveTheChildren());
        QCOMPARE(life.state(), Dataset::State::Edit);
        QCOMPARE(f.messages.requests().last().text, QStringLiteral("Your changes were not automatically saved."));
    }
};

ZQX_TEST_CLASS(TestPolicyChildren)
#include "tst_policychildren.moc"
