/*
 * Checks what saving a policy does for each line of business: the default values filled in, how
 * times are stored, temporary numbers for clashing policy numbers, receivable rows, event history,
 * the record counter and undelete state, and fraction storage. Each test builds a fresh fixture,
 * which may be seeded with SQL statements, takes one line's dataset from it, then appends or edits
 * and posts. It then checks what was stored through SQL, along with the recorded messages, prompts
 * and screen hooks. The policy clock and the screen hooks are process-wide state, so a test that
 * sets either must undo it.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "core/app/Money.h"
#include "policies/PolicyLine.h"
#include "policies/PolicyNumbers.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

// Registers PolicyType with the meta-type system so the data-driven tests can carry it in
// addColumn and QFETCH.
Q_DECLARE_METATYPE(zqx::PolicyType)

namespace {

// The boat screen open, recording what the rules show on it.
struct OpenBoatScreen : PolicyScreenHooks
{
    // Each count-panel text in the order the rules sent it, so a test can read the latest one with
    // last().
    QStringList panels;
    // Set to -1 so a test can tell that the rules never called the hook; after a call it holds 0
    // or 1 from the bool.
    int undeleteEnabled = -1;
    // Reports only the boat screen as open, so the hooks fire only for boat scrolling.
    bool isScreenOpen(PolicyType line) const override { return line == ptBoat; }
    void setCountPanel(PolicyType, const QString &text) override { panels << text; }
    void setUndeleteEnabled(PolicyType, bool enabled) override { undeleteEnabled = enabled; }
};

} // namespace

// Each slot below is a separate test, and the _data slots supply the rows for their matching test.
class TestPolicySaveRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test and clears any pinned policy clock, so a fixed time set in one test
    // cannot reach the next one.
    void cleanup() { setPolicyClock({}); }

    // The descriptor table must be indexed by enum value. Entry i must have type i, so
    // policyLine(type) and policyLines().at(type) agree.
    void descriptorHoldsTwelveLinesInOrder()
    {
        QCOMPARE(policyLines().size(), PolicyTypeCount);
        for (int i = 0; i < PolicyTypeCount; ++i) {
            const PolicyLine &line = policyLines().at(i);
            QCOMPARE(int(line.type), i);
            // Generator names follow the table name, so table X must use generator GEN_X_ID.
            QCOMPARE(QString::fromLatin1(line.generator), QStringLiteral("GEN_%1_ID").arg(QLatin1String(line.table)));
            // Looking up the lower-cased table name must return the very same entry (compared by
            // address), so the lookup ignores case.
            QCOMPARE(policyLineByTable(QString::fromLatin1(line.table).toLower()), &line);
            QVERIFY(!line.children.isEmpty());
            bool feesAmongChildren = false;
            for (const PolicyChildTable &c : line.children)
                feesAmongChildren |= qstrcmp(c.table, line.feeTable) == 0;
            // Each line's fee table must also be one of its child tables. The table name is
            // printed if this fails.
            QVERIFY2(feesAmongChildren, line.table);
        }
        QCOMPARE(QString::fromLatin1(policyLine(ptEarthQuake).receivableCode), QStringLiteral("QUAK"));
        QVERIFY(!policyLine(ptFin).writesReceivables());
        // An unknown table name gives nullptr, not a default line.
        QCOMPARE(policyLineByTable(QStringLiteral("DETFLTR")), nullptr);
    }

    // A blank new auto policy is posted with nothing typed in. The save still gives it a number
    // starting with TEMP, status P, billing Direct and the fixture's account, and it leaves the
    // household SAUTOP column empty.
    void newAutoPolicySavedBlankGetsDefaults()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &autos = f.policies(ptAuto);
        autos.append();
        autos.post();
        QVERIFY(autos.field(QStringLiteral("POLNUM")).asString().startsWith(QStringLiteral("TEMP")));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETA")).toString(), QStringLiteral("P"));
        QCOMPARE(f.value(QStringLiteral("SELECT BILLING FROM DETA")).toString(), QStringLiteral("Direct"));
        QVERIFY(f.value(QStringLiteral("SELECT POLNUM FROM DETA")).toString().startsWith(QStringLiteral("TEMP")));
        QCOMPARE(f.value(QStringLiteral("SELECT FK_ID FROM DETA")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT SAUTOP FROM HOUSEHOLD WHERE PK_ID = 1")).toString(), QString());
    }

    void billingDefaultFollowsTheLine_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<QString>("billing");
        QTest::newRow("boat") << ptBoat << "Direct";
        QTest::newRow("umbrella") << ptUmbrella << "Direct";
        // The surplus column itself defaults to "Direct".
        QTest::newRow("surplus") << ptSurplus << "Direct";
        QTest::newRow("flood") << ptFlood << "<none>";
        QTest::newRow("health") << ptHealth << "<none>";
    }
    void billingDefaultFollowsTheLine()
    {
        QFETCH(PolicyType, line);
        QFETCH(QString, billing);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &ds = f.policies(line);
        ds.append();
        ds.post();
        const DatasetField *field = ds.findField(QStringLiteral("BILLING"));
        QCOMPARE(field ? field->asString() : QStringLiteral("<none>"), billing);
    }

    void effectiveTimeIsStoredToTheSecond_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::newRow("auto, time of day") << ptAuto;
        QTest::newRow("fire, time of day") << ptFire;
        QTest::newRow("health, date and time") << ptHealth;
        QTest::newRow("surplus, date and time") << ptSurplus;
    }
    // The test types 09:05:30.250 and expects the database to keep 30 seconds and 0 milliseconds.
    // Both a time-only field and a date-time field must drop the fraction of a second.
    void effectiveTimeIsStoredToTheSecond()
    {
        QFETCH(PolicyType, line);
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &ds = f.policies(line);
        ds.append();
        DatasetField &time = ds.field(QStringLiteral("EFFECTIVETIME"));
        const QDateTime typed(QDate(2026, 4, 1), QTime(9, 5, 30, 250));
        // Some lines hold EFFECTIVETIME as a time of day and others as a full date-time, so the
        // setter is chosen from the field kind.
        if (time.kind() == DatasetField::Kind::Time)
            time.setAsTime(typed.time());
        else
            time.setAsDateTime(typed);
        ds.post();
        const QString table = QLatin1String(policyLine(line).table);
        QCOMPARE(f.value(QStringLiteral("SELECT CAST(EXTRACT(MILLISECOND FROM EFFECTIVETIME) AS INTEGER) FROM %1")
                             .arg(table))
                     .toInt(),
                 0);
        QCOMPARE(f.value(QStringLiteral("SELECT CAST(EXTRACT(SECOND FROM EFFECTIVETIME) AS INTEGER) FROM %1")
                             .arg(table))
                     .toInt(),
                 30);
        // For date-time fields, the value held in memory after the post must also have lost its
        // 250 ms, not only the stored row.
        if (time.kind() == DatasetField::Kind::DateTime)
            QCOMPARE(time.asDateTime(), QDateTime(QDate(2026, 4, 1), QTime(9, 5, 30)));
        // An empty time stays empty.
        ds.append();
        // The second post adds a row whose time was never set, and it must be stored as NULL
        // rather than as midnight.
        ds.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EFFECTIVETIME IS NULL").arg(table)), 1);
    }

    void numberOwnedByAnotherAccountIsSavedAsTemporary_data()
    {
        QTest::addColumn<PolicyType>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("auto") << ptAuto << int(mtError) << "Duplicate Policy. Temporary number assigned.";
        QTest::newRow("boat") << ptBoat << int(mtError) << "Duplicate Policy. Temporary number assigned.";
        QTest::newRow("life") << ptLife << int(mtWarning) << "Duplicate policy number.";
    }
    void numberOwnedByAnotherAccountIsSavedAsTemporary()
    {
        QFETCH(PolicyType, line);
        QFETCH(int, kind);
        QFETCH(QString, title);
        const QString table = QLatin1String(policyLine(line).table);
        // Removing ", NOTESX" leaves four columns for the four values, so the seed row is account
        // 2's policy numbered PN-1.
        PolicyRulesFixture f({QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, STATUS, POLNUM, NOTESX) VALUES "
                                             "(900, 2, 'A', 'PN-1')")
                                  .arg(table)
                                  .replace(QStringLiteral(", NOTESX"), QString())});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Clears the messages recorded while the fixture was set up, so first() below is the
        // duplicate-number message.
        f.messages.clear();
        Dataset &ds = f.policies(line);
        ds.append();
        ds.field(QStringLiteral("POLNUM")).setAsString(QStringLiteral("PN-1"));
        ds.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
        postPolicy(ds);
        // The save still finishes and the dataset leaves insert mode, even though the number was
        // taken.
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FK_ID = 1 AND POLNUM STARTING WITH 'TEMP' "
                                        "AND CARRIER = 'Acme Mutual'")
                             .arg(table)),
                 1);
        // The other account's row keeps PN-1. Only the new policy gets a temporary number.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE POLNUM = 'PN-1' AND FK_ID = 2").arg(table)), 1);
        const QList<MessageRequest> shown = f.messages.requests();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().text, QStringLiteral("This policy number belongs to John Harris. Duplicates are not "
                                                    "allowed. A temporary one will be assigned."));
        QCOMPARE(shown.first().title, title);
        // Auto and boat report the clash as an error, and life reports it as a warning with a
        // different title.
        QCOMPARE(shown.first().kind, kind);
    }

    // The database refuses a number the check before the save did not see
    // (another workstation took it meanwhile): the policy is saved at once
    // under a temporary number.
    void numberRefusedByTheDatabaseIsSavedAsTemporary()
    {
        // The trigger inserts account 2's RACE row inside the insert itself, which the check made
        // before the save cannot see. The PK_ID 999 test keeps the trigger from firing again on
        // its own insert.
        PolicyRulesFixture f({
            QStringLiteral("CREATE TRIGGER T_RACE FOR DETB BEFORE INSERT AS BEGIN IF (NEW.POLNUM = 'RACE' AND NEW.PK_ID <> 999) THEN "
                           "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (999, 2, 'A', 'RACE'); END"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The clock is pinned so that the temporary number compared below is the same on every
        // run.
        setPolicyClock([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9, 42)); });
        f.messages.clear();
        Dataset &boats = f.policies(ptBoat);
        boats.append();
        boats.field(QStringLiteral("POLNUM")).setAsString(QStringLiteral("RACE"));
        boats.field(QStringLiteral("CARRIER")).setAsString(QStringLiteral("Acme Mutual"));
        // post() ends in SilentAbort, yet the policy is already stored under the temporary number
        // and the dataset is back in Browse.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, boats.post());
        QCOMPARE(boats.state(), Dataset::State::Browse);
        // LIST shows a single value. The trigger's RACE row is undone with the refused insert, and
        // only the temporary-numbered row remains.
        QCOMPARE(f.value(QStringLiteral("SELECT LIST(POLNUM) FROM DETB")).toString(), QStringLiteral("TEMPC726O0509042"));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("Possible posting error."));
    }

    // Policy 500 goes from premium 100 to 12000 cents ($120.00) together with a NAIC_CODE change.
    // This must write one AR row whose notes name both changes and whose amount reads 2.00.
    void premiumChangeWritesExactlyOneReceivable()
    {
        PolicyRulesFixture f({QStringLiteral(
                                  "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, BUSINESS_TYPE, "
                                  "PREMIUM, POLPERIOD) VALUES (500, 1, 'A', 'PA-500', 'Acme Mutual', 'Standard', 'PCH', "
                                  "100, 12)"),
                              QStringLiteral(
                                  "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, BUSINESS_TYPE, "
                                  "PREMIUM, POLPERIOD) VALUES (501, 1, 'A', 'PA-501', 'Acme Mutual', 'Standard', 'PCH', "
                                  "300, 12)")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &autos = f.policies(ptAuto);
        QVERIFY(autos.locate(QStringLiteral("PK_ID"), 500));
        autos.edit();
        autos.field(QStringLiteral("PREMIUM")).setAsCents(12000);
        autos.field(QStringLiteral("NAIC_CODE")).setAsString(QStringLiteral("12345"));
        autos.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), 1);
        const QString notes = f.value(QStringLiteral("SELECT NOTES FROM AR")).toString();
        // The notes keep two spaces before each dollar amount and end the premium line with CR LF.
        QVERIFY2(notes.startsWith(QStringLiteral("PREMIUM updated from  $100.00 to  $120.00\r\n")), qPrintable(notes));
        QVERIFY2(notes.contains(QStringLiteral("NAIC_CODE from \"\" to \"12345\".")), qPrintable(notes));
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT ARAMT FROM AR")).toString())->toString(),
                 QStringLiteral("2.00"));
        QCOMPARE(f.value(QStringLiteral("SELECT TRANSTYPE FROM AR")).toString(), QStringLiteral("User input (AUTO)."));
        // A receivable with no problems is written without the checked warning prompt.
        QVERIFY(f.prompts.checkedMessages.isEmpty());

        // Saved again without a premium change: nothing more.
        autos.edit();
        autos.field(QStringLiteral("NAIC_CODE")).setAsString(QStringLiteral("54321"));
        autos.post();
        // Editing only NAIC_CODE leaves the premium unchanged, so no second receivable appears.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), 1);
        // Another policy saved afterwards writes nothing for the first.
        QVERIFY(autos.locate(QStringLiteral("PK_ID"), 501));
        autos.edit();
        autos.field(QStringLiteral("BROKERNAME")).setAsString(QStringLiteral("Broker"));
        autos.post();
        // Saving policy 501 without a premium change must not write a late receivable for policy
        // 500.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR WHERE POLNUM = 'PA-501'")), 0);
    }

    // A receivable with problems is declined in the warning; the save still
    // recounts the account, and notes keep their apostrophes as typed.
    void declinedReceivableStillRecounts()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &umbrellas = f.policies(ptUmbrella);
        umbrellas.append();
        umbrellas.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("A"));
        umbrellas.field(QStringLiteral("PREMIUM")).setAsString(QStringLiteral("450"));
        umbrellas.field(QStringLiteral("POLICYNOTES")).setAsString(QStringLiteral("Jane's umbrella"));
        umbrellas.post();
        // Exactly one checked prompt appears. Its text before the first CR CR lists every problem
        // found, joined by ", and ".
        QCOMPARE(f.prompts.checkedMessages.size(), 1);
        QCOMPARE(f.prompts.checkedMessages.first().text.section(QStringLiteral("\r\r"), 0, 0),
                 QStringLiteral("Carrier Name missing, and Policy Name missing, and Policy Number not valid, and Business "
                                "Type not valid, and Commission Percentage not setup"));
        // The fixture's prompt declines, so no AR row is written, but the household count SUMBA
        // still becomes 1.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), 0);
        QCOMPARE(f.value(QStringLiteral("SELECT SUMBA FROM HOUSEHOLD WHERE PK_ID = 1")).toString(), QStringLiteral("1"));
        // The apostrophe typed in the notes is stored as it is, neither doubled nor dropped.
        QCOMPARE(f.value(QStringLiteral("SELECT POLICYNOTES FROM DETU")).toString(), QStringLiteral("Jane's umbrella"));
    }

    void healthWithTaxCreditWritesNoReceivable_data()
    {
        QTest::addColumn<QString>("aptc");
        QTest::addColumn<int>("rows");
        QTest::newRow("with tax credit") << "Y" << 0;
        QTest::newRow("without") << "N" << 1;
    }
    // On a health policy, APTC 'Y' stops the receivable for a premium change, while 'N' writes
    // one.
    void healthWithTaxCreditWritesNoReceivable()
    {
        QFETCH(QString, aptc);
        QFETCH(int, rows);
        PolicyRulesFixture f({QStringLiteral(
                                  "INSERT INTO DETHLTH (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, BUSINESS_TYPE, "
                                  "PREMIUM, APTC) VALUES (600, 1, 'A', 'H-600', 'Acme Mutual', 'Standard', 'NBS', 100, '%1')")
                                  .arg(aptc)});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &health = f.policies(ptHealth);
        health.edit();
        health.field(QStringLiteral("PREMIUM")).setAsCents(25000);
        health.post();
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM AR")), rows);
    }

    // Both policies have their cancel date cleared and the change flag raised by hand. A second
    // save with only a NAIC_CODE change then follows. Two events in total means one per policy:
    // the flag is used once and not written again on the later save.
    void changeFlagsWriteTheirEventsOnce()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, CANCEL) VALUES "
                                             "(700, 1, 'A', 'B-700', '2026-05-01')"),
                              QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CANCEL) VALUES "
                                             "(701, 1, 'A', 'A-701', '2026-05-01')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        for (PolicyType line : {ptAuto, ptBoat}) {
            Dataset &ds = f.policies(line);
            ds.edit();
            ds.field(QStringLiteral("CANCEL")).clear();
            f.rules().line(line).flags.cancelDateChanged = true;
            ds.post();
            ds.edit();
            ds.field(QStringLiteral("NAIC_CODE")).setAsString(QStringLiteral("1"));
            ds.post();
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")), 2);
        // The auto event is grouped as Cancel Date Removed, with "deleted" in its description.
        QCOMPARE(f.value(QStringLiteral("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                                        "'Auto Cancel Date Removed'"))
                     .toString(),
                 QStringLiteral("Harper, Alice: Pol: A-701 - Can. Date deleted "));
        // The boat event is grouped as Cancel Date Changed, and its description ends after
        // "changed to " with no date.
        QCOMPARE(f.value(QStringLiteral("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY WHERE EVENT_GROUP = "
                                        "'Boat Cancel Date Changed'"))
                     .toString(),
                 QStringLiteral("Harper, Alice: Pol: B-700 - Can. Date changed to "));
    }

    // Seed data: account 1 has boats B-1 (status A) and B-2 (status I), and account 2 has a
    // deleted boat B-3.
    void scrollingRegistersThePolicyAndOffersUndelete()
    {
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (1, 1, 'A', 'B-1')"),
                              QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (2, 1, 'I', 'B-2')"),
                              QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (3, 2, 'D', 'B-3')")});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        OpenBoatScreen screen;
        f.rules().setScreenHooks(&screen);
        Dataset &boats = f.policies(ptBoat);
        boats.last();
        // Moving to the last record updates the panel. The inactive B-2 is counted, so account 1
        // shows two policies.
        QCOMPARE(screen.panels.last(), QStringLiteral("2 of 2 Policies"));
        QVariant lob, number;
        // Scrolling also records the line and the policy number under ActiveRecords in the user
        // registry.
        GetRegistryData(rrUser, QStringLiteral("ActiveRecords"), QStringLiteral("LOB"), lob);
        GetRegistryData(rrUser, QStringLiteral("ActiveRecords"), QStringLiteral("PolNum"), number);
        QCOMPARE(lob.toString(), QStringLiteral("BOAT"));
        QCOMPARE(number.toString(), QStringLiteral("B-2"));
        // The other account's hidden boat does not count.
        QCOMPARE(screen.undeleteEnabled, 0);
        // Deleting also ends in SilentAbort. Afterwards the panel counts one policy and undelete
        // is on, so the boat deleted here is what turns it on.
        QVERIFY_THROWS_EXCEPTION(SilentAbort, boats.deleteRecord());
        boats.first();
        QCOMPARE(screen.undeleteEnabled, 1);
        QCOMPARE(screen.panels.last(), QStringLiteral("1 of 1 Policies"));
        // The hooks are detached because screen is destroyed before f, which is declared earlier.
        // Otherwise the rules could call into a destroyed object while the fixture is torn down.
        f.rules().setScreenHooks(nullptr);
    }

    void financialTaxBracketIsKeptAsAFraction()
    {
        PolicyRulesFixture f;
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &fin = f.policies(ptFin);
        fin.append();
        fin.field(QStringLiteral("TAXBRACKET")).setAsString(QStringLiteral("12.5"));
        fin.post();
        // "12.5" typed as a percentage is stored as the fraction 0.125, so multiplying by 100
        // gives 12.50 again.
        QCOMPARE(Money::parse(f.value(QStringLiteral("SELECT TAXBRACKET * 100 FROM DETINVEST")).toString())->toString(),
                 QStringLiteral("12.50"));
        // A contract number left blank is stored as NULL.
        QVERIFY(f.value(QStringLiteral("SELECT CONTRACT_NUM FROM DETINVEST")).isNull());
    }
};

ZQX_TEST_CLASS(TestPolicySaveRules)
#include "tst_policysaverules.moc"
