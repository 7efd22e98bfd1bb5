/*
 * Tests for the policy commands and counts: each test seeds its own database through
 * PolicyRulesFixture with SQL rows, runs one command, and reads the tables back with plain
 * SELECTs. Listing and undelete pass the fixture's connection name and a line description from
 * policyLine(), as do purge and the count functions that take one. Reassign and rewrite work on
 * the open dataset returned by the fixture's policies() and move its current record. A hidden
 * policy is stored with its number behind HiddenNumberPrefix, built by hidden(), and each test
 * checks f.ok() before relying on the seeded rows.
 */
#include "PolicyRulesFixture.h"
#include "TestRegistry.h"
#include "policies/PolicyCommands.h"
#include "policies/PolicyCounts.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Builds a stored hidden number as HiddenNumberPrefix followed by the shown number, so
// hidden("S-1") is the prefix character then "S-1"; the commands are expected to hand back and
// restore the part after the prefix.
QString hidden(const QString &number)
{
    return QChar(HiddenNumberPrefix) + number;
}

} // namespace

// Undelete, purge, reassign and rewrite of a line's policies, and the counts.
class TestPolicyCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Of the four surplus rows, only 20 and 21 qualify: 22 has no prefix and 23 belongs to account
    // 2. They come back in that order with the prefix stripped. The second call passes " S-1 "
    // with spaces and still drops row 20, so the number to leave out is matched after trimming.
    void hiddenPoliciesLeaveOutTheShownNumber()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PRODUCER) VALUES (20, 1, 'D', '%1', 'Acme Mutual', 'JS')")
                .arg(hidden(QStringLiteral("S-1"))),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (21, 1, 'F', '%1')").arg(hidden(QStringLiteral("S-2"))),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (22, 1, 'A', 'S-3')"),
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (23, 2, 'D', '%1')").arg(hidden(QStringLiteral("S-4"))),
        });
        // On a failed seed the fixture's error is printed, so a bad INSERT shows as the cause
        // instead of as a later wrong count.
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The last argument is the shown number to leave out; an empty QString leaves nothing out.
        const QList<HiddenLinePolicy> all = HiddenPoliciesOfLine(f.db.connectionName(), policyLine(ptSurplus), 1, QString());
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].number, QStringLiteral("S-1"));
        QCOMPARE(all[0].carrier, QStringLiteral("Acme Mutual"));
        QCOMPARE(all[0].producer, QStringLiteral("JS"));
        QCOMPARE(all[1].status, QStringLiteral("F"));
        const QList<HiddenLinePolicy> without =
            HiddenPoliciesOfLine(f.db.connectionName(), policyLine(ptSurplus), 1, QStringLiteral(" S-1 "));
        QCOMPARE(without.size(), 1);
        QCOMPARE(without[0].key, qint64(21));
    }

    void undeleteRestoresStatusAndNumber_data()
    {
        QTest::addColumn<QString>("hiddenStatus");
        QTest::addColumn<QString>("status");
        QTest::newRow("D") << QStringLiteral("D") << QStringLiteral("A");
        QTest::newRow("E") << QStringLiteral("E") << QStringLiteral("I");
        QTest::newRow("F") << QStringLiteral("F") << QStringLiteral("P");
    }
    // No live policy holds "123", so the clash callback must never run; the row is expected to get
    // the mapped status and its number without the prefix.
    void undeleteRestoresStatusAndNumber()
    {
        QFETCH(QString, hiddenStatus);
        QFETCH(QString, status);
        PolicyRulesFixture f({QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (30, 1, '%1', '%2')")
                                  .arg(hiddenStatus, hidden(QStringLiteral("123")))});
        QVERIFY2(f.ok(), qPrintable(f.error()));
        const QList<HiddenLinePolicy> list = HiddenPoliciesOfLine(f.db.connectionName(), policyLine(ptLife), 1, {});
        QCOMPARE(list.size(), 1);
        bool asked = false;
        const UndeleteOutcome out = UndeletePolicy(f.db.connectionName(), policyLine(ptLife), list[0],
                                                   [&asked](const QString &, const QString &) { return asked = true; });
        QVERIFY(out.restored);
        QVERIFY(!asked);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETL WHERE PK_ID = 30")).toString(), status);
        QCOMPARE(f.value(QStringLiteral("SELECT POLNUM FROM DETL WHERE PK_ID = 30")).toString(), QStringLiteral("123"));
    }

    // A number given to a live policy meanwhile: a temporary number on yes,
    // still hidden on no.
    void undeleteIntoATakenNumber_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // The clash is found across lines: the live X-9 sits in DETA on another account while the
    // hidden one is in DETS. The callback gets the shown number and a proposed number starting
    // with TEMP. On yes the row takes that number with status A; on no it keeps its hidden number
    // and status D, and restored is false.
    void undeleteIntoATakenNumber()
    {
        QFETCH(bool, accept);
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (40, 1, 'D', '%1')").arg(hidden(QStringLiteral("X-9"))),
            QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (41, 2, 'A', 'X-9')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        const QList<HiddenLinePolicy> list = HiddenPoliciesOfLine(f.db.connectionName(), policyLine(ptSurplus), 1, {});
        QString offered;
        QString askedFor;
        // value(0) gives a default HiddenLinePolicy if the list came back empty, instead of the
        // out-of-range access operator[] would make.
        const UndeleteOutcome out = UndeletePolicy(f.db.connectionName(), policyLine(ptSurplus), list.value(0),
                                                   [&](const QString &number, const QString &temporary) {
                                                       askedFor = number;
                                                       offered = temporary;
                                                       return accept;
                                                   });
        QCOMPARE(askedFor, QStringLiteral("X-9"));
        QVERIFY(offered.startsWith(QLatin1String("TEMP")));
        QCOMPARE(out.restored, accept);
        const QString stored = f.value(QStringLiteral("SELECT POLNUM FROM DETS WHERE PK_ID = 40")).toString();
        QCOMPARE(stored, accept ? offered : hidden(QStringLiteral("X-9")));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETS WHERE PK_ID = 40")).toString(),
                 accept ? QStringLiteral("A") : QStringLiteral("D"));
    }

    // Purging key 50 takes its holder, fee and AL3 remark rows with it, while policy 60 and its
    // fee 61 stay, leaving one policy, no holders, no remarks and one fee.
    void purgeRemovesChildrenTogether()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM) VALUES (50, 1, 'D', '%1')").arg(hidden(QStringLiteral("U-1"))),
            QStringLiteral("INSERT INTO DETU_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (51, 50, 'Bank')"),
            QStringLiteral("INSERT INTO DETU_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (52, 50, 'Agency Fee', 'N')"),
            QStringLiteral("INSERT INTO DETU_AL3_REMARKS (PK_ID, FK_ID) VALUES (53, 50)"),
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM) VALUES (60, 1, 'A', 'U-2')"),
            QStringLiteral("INSERT INTO DETU_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (61, 60, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        PurgePolicies(f.db.connectionName(), policyLine(ptUmbrella), {50});
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_HOLDERS")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_AL3_REMARKS")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_FEES")), 1);
    }

    void purgeOfAMissingTableChangesNothing()
    {
        // A key list with a failing statement in the middle rolls back all.
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (70, 1, 'D', 'S-70')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (71, 70, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // A copy of the surplus line description with one more child entry naming a table that
        // does not exist, so one delete in the purge fails.
        PolicyLine broken = policyLine(ptSurplus);
        broken.children.append({"NO_SUCH_TABLE", nullptr});
        QVERIFY_THROWS_EXCEPTION(std::exception, PurgePolicies(f.db.connectionName(), broken, {70}));
        // Both counts stay at 1: neither the real fee row nor the policy row is gone after the
        // exception.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS")), 1);
    }

    // The one surplus policy of account 1 is moved to account 2; afterwards the dataset holds no
    // record and the fee is found under account 2 only through its parent policy.
    void reassignMovesThePolicyAndItsFees()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, CARRIER) VALUES (80, 1, 'A', 'S-80', 'Acme Mutual')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (81, 80, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // The dataset holds exactly policy 80, so it is the current record ReassignPolicy acts on.
        Dataset &surplus = f.policies(ptSurplus);
        QCOMPARE(surplus.recordCount(), 1);
        ReassignPolicy(surplus, 2);
        QVERIFY(surplus.isEmpty());
        QCOMPARE(f.value(QStringLiteral("SELECT FK_ID FROM DETS WHERE PK_ID = 80")).toInt(), 2);
        // The join counts fees whose parent now belongs to account 2, so fee 81 follows its policy
        // through its FK_ID to the policy key.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES F JOIN DETS P ON P.PK_ID = F.FK_ID WHERE P.FK_ID = 2")), 1);
    }

    void rewriteLeavesTheOldInactiveAndACopyWithUnpostedFees()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, PREMIUM) VALUES (90, 1, 'A', 'U-90', 'Acme Mutual', 500)"),
            QStringLiteral("INSERT INTO DETU_FEES (PK_ID, FK_ID, FEE_TYPE, AMOUNT, POSTED, POST_DATE) VALUES (91, 90, 'Agency Fee', 25, 'Y', CURRENT_TIMESTAMP)"),
            QStringLiteral("INSERT INTO DETU_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (92, 90, 'First Bank')"),
            QStringLiteral("INSERT INTO DETU_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (93, 90, 'Second Bank')"),
            QStringLiteral("INSERT INTO DETU_AL3_REMARKS (PK_ID, FK_ID) VALUES (94, 90)"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &umbrellas = f.policies(ptUmbrella);
        // Only the listed child tables are copied; DETU_AL3_REMARKS is not listed, so the copy
        // gets no remark rows.
        const qint64 key = RewritePolicy(umbrellas, policyLine(ptUmbrella),
                                         {QStringLiteral("DETU_FEES"), QStringLiteral("DETU_HOLDERS")},
                                         QStringLiteral("TEMPREWRITE1"));
        QVERIFY(key > 0);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETU WHERE PK_ID = 90")).toString(), QStringLiteral("I"));
        QCOMPARE(f.value(QStringLiteral("SELECT POLNUM FROM DETU WHERE PK_ID = %1").arg(key)).toString(),
                 QStringLiteral("TEMPREWRITE1"));
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETU WHERE PK_ID = %1").arg(key)).toString(), QStringLiteral("A"));
        // The value is trimmed so that a padded fixed-width column still compares equal to "N".
        QCOMPARE(f.value(QStringLiteral("SELECT POSTED FROM DETU_FEES WHERE FK_ID = %1").arg(key)).toString().trimmed(), QStringLiteral("N"));
        QVERIFY(f.value(QStringLiteral("SELECT POST_DATE FROM DETU_FEES WHERE FK_ID = %1").arg(key)).isNull());
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_HOLDERS WHERE FK_ID = 90")), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_HOLDERS WHERE FK_ID = %1").arg(key)), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETU_AL3_REMARKS WHERE FK_ID = %1").arg(key)), 0);
        // The dataset is left on the copy: its PK_ID equals the key RewritePolicy returned.
        QCOMPARE(umbrellas.field(QStringLiteral("PK_ID")).asInteger(), key);
    }

    // A copy that cannot be made leaves the old policy active and no copy.
    void aFailedRewriteChangesNothing()
    {
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (100, 1, 'A', 'S-100')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (101, 100, 'Agency Fee', 'N')"),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        Dataset &surplus = f.policies(ptSurplus);
        // NOT_A_CHILD is not one of the line's child tables, and the call is expected to throw.
        QVERIFY_THROWS_EXCEPTION(std::exception, RewritePolicy(surplus, policyLine(ptSurplus),
                                                               {QStringLiteral("DETS_FEES"), QStringLiteral("NOT_A_CHILD")},
                                                               QStringLiteral("TEMPFAIL")));
        // One policy, one fee and status A on 100 mean no copy remains and the old policy was not
        // made inactive.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES")), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT STATUS FROM DETS WHERE PK_ID = 100")).toString(), QStringLiteral("A"));
    }

    // Rows: a posted fee answered no is kept after one question; answered yes it goes after one
    // question; an unposted fee goes with no question, so its answer is never used.
    void deletingAPostedFeeNeedsYes_data()
    {
        QTest::addColumn<QString>("posted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("questions");
        QTest::newRow("posted, no") << QStringLiteral("Y") << int(mrNo) << 1 << 1;
        QTest::newRow("posted, yes") << QStringLiteral("Y") << int(mrYes) << 0 << 1;
        QTest::newRow("unposted") << QStringLiteral("N") << int(mrNo) << 0 << 0;
    }
    void deletingAPostedFeeNeedsYes()
    {
        QFETCH(QString, posted);
        QFETCH(int, answer);
        QFETCH(int, left);
        QFETCH(int, questions);
        PolicyRulesFixture f({
            QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM) VALUES (110, 1, 'A', 'S-110')"),
            QStringLiteral("INSERT INTO DETS_FEES (PK_ID, FK_ID, FEE_TYPE, POSTED) VALUES (111, 110, 'Agency Fee', '%1')").arg(posted),
        });
        QVERIFY2(f.ok(), qPrintable(f.error()));
        // Only the call is needed, not the returned dataset; afterwards the fee dataset below
        // holds the one fee of policy 110.
        f.policies(ptSurplus);
        Dataset &fees = *f.dm->qSFee;
        if (!fees.isActive())
            fees.open();
        QCOMPARE(fees.recordCount(), 1);
        // Earlier requests are cleared so that requests() counts only the questions this delete
        // asks, each answered with the row's answer.
        f.messages.clear();
        f.messages.setDefaultAnswer(answer);
        // A declined delete ends in SilentAbort; catching it lets the row count show whether the
        // fee was removed.
        try {
            fees.deleteRecord();
        } catch (const SilentAbort &) {
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM DETS_FEES")), left);
        QCOMPARE(int(f.messages.requests().size()), questions);
    }

    // Totals: 10 active auto and 5 active boat policies give 15. The 15 active vehicles fill their
    // own row with isPolicies false and are left out of the totals. The pending auto policy is the
    // one prospect, while the deleted boat policy counts in neither total.
    void countsLeaveCarsOutOfTheTotals()
    {
        QStringList rows;
        for (int i = 0; i < 6; ++i)
            rows << QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (%1, 'A', 'H%1')").arg(200 + i);
        // Any households with keys 1 or 2 are set inactive; the check below expects 6 active
        // accounts, the six inserted households 200 to 205.
        rows << QStringLiteral("UPDATE HOUSEHOLD SET STATUS = 'I' WHERE PK_ID IN (1, 2)");
        for (int i = 0; i < 10; ++i)
            rows << QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (%1, 200, 'A', 'A%1')").arg(300 + i);
        rows << QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM) VALUES (399, 200, 'P', 'A399')");
        for (int i = 0; i < 15; ++i)
            rows << QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS) VALUES (%1, 300, 'A')").arg(400 + i);
        for (int i = 0; i < 5; ++i)
            rows << QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (%1, 201, 'A', 'B%1')").arg(500 + i);
        rows << QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM) VALUES (599, 201, 'D', 'B599')");
        PolicyRulesFixture f(rows);
        QVERIFY2(f.ok(), qPrintable(f.error()));
        const PolicyCounts counts = ReadPolicyCounts(f.db.connectionName());
        // The counts table is expected to have 13 rows, with vehicles at index 1 and auto policies
        // at index 0.
        QCOMPARE(counts.rows.size(), 13);
        QCOMPARE(counts.rows[1].active, 15);
        QVERIFY(!counts.rows[1].isPolicies);
        QCOMPARE(counts.rows[0].prospect, 1);
        QCOMPARE(counts.totalActive, 15);
        QCOMPARE(counts.totalProspect, 1);
        QCOMPARE(counts.activeAccounts, 6);
        // Lines are split by carriage returns and labels end in tabs; 15 policies over 6 accounts
        // is 2.5, shown with two decimals as 2.50.
        QCOMPARE(PolicyCountSummary(counts),
                 QStringLiteral("Active PIF \t15   * Policies In Force (not cars)\rActive Accnts \t6\rPolicies / HH \t2.50"));
    }

    // Zero accounts gives "n/a" instead of a division by zero; 1 over 3 rounds to 0.33; 12 over 4
    // prints as 3.00.
    void policiesPerHousehold_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("accounts");
        QTest::addColumn<QString>("text");
        QTest::newRow("no active account") << 4 << 0 << QStringLiteral("n/a");
        QTest::newRow("third") << 1 << 3 << QStringLiteral("0.33");
        QTest::newRow("whole") << 12 << 4 << QStringLiteral("3.00");
    }
    void policiesPerHousehold()
    {
        QFETCH(int, total);
        QFETCH(int, accounts);
        QFETCH(QString, text);
        QCOMPARE(PoliciesPerHousehold(total, accounts), text);
    }
};

// The class has Q_OBJECT and is defined in this .cpp, so the moc output for this file is included
// after it.
ZQX_TEST_CLASS(TestPolicyCommands)
#include "tst_policycommands.moc"
