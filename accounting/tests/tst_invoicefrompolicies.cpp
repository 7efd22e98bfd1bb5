/*
 * Exercises the path from stored policy rows to invoice lines. LoadPolicySummary reads an
 * account's offered policies. InvoiceCandidates expands each policy into a policy row followed by
 * its endorsements and then its fees. SinglePolicyLine gives the text for one policy.
 * PlaceCheckedLines caps a selection at thirteen invoice lines, and InvoiceActivityNote summarizes
 * what was placed. Each test builds its own TestDatabase, and CleanLineName is checked on its own
 * against line-of-business labels.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/InvoiceFromPolicies.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Inserts one fire policy row for the given account. The renewal date, carrier, type, period and
// first address line are fixed, and the expectations below rely on them. status and polNum are
// placed in quotes without escaping, and premium is written unquoted as a number.
bool addFire(TestDatabase &db, qint64 account, const QString &status, const QString &polNum, const QString &premium)
{
    // The first arg fills %1, and the three-string arg then fills the lowest remaining markers,
    // %2, %3 and %4, in order.
    return db.exec(QString("INSERT INTO DETF (FK_ID, STATUS, POLNUM, RENEWAL, CARRIER, POLTYPE, PREMIUM, POLPERIOD, "
                           "ADDRESS1) VALUES (%1, '%2', '%3', '2026-09-01', 'North Mutual', 'HO-3 Homeowners', %4, 12, "
                           "'12 Pine Road')")
                       .arg(account)
                       .arg(status, polNum, premium));
}

} // namespace

class TestInvoiceFromPolicies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firePolicyIsFollowedByEndorsementsThenFees()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        // A failed open stops here with the database's error text instead of failing on the later
        // queries.
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(addFire(db, 5, "A", "HO-77", "1234.00"));
        // Endorsements and fees link to the policy's generated key, not to the account number.
        const qint64 key = db.scalar("SELECT PK_ID FROM DETF WHERE POLNUM = 'HO-77'").toLongLong();
        QVERIFY(db.exec(QString("INSERT INTO DETF_ENDORSEMENTS (FK_ID, FRMNO, FNAME) VALUES (%1, 'HO-04', 'Theft')").arg(key)));
        QVERIFY(db.exec(QString("INSERT INTO DETF_ENDORSEMENTS (FK_ID, FRMNO, FNAME) VALUES (%1, 'HO-61', 'Jewelry')").arg(key)));
        QVERIFY(db.exec(QString("INSERT INTO DETF_FEES (FK_ID, FEE_TYPE, AMOUNT) VALUES (%1, 'Policy Fee', 25.5)").arg(key)));
        // A hidden policy of the same account is not offered.
        QVERIFY(addFire(db, 5, "D", "HO-OLD", "99.00"));
        // Only the status 'A' policy survives; the 'D' row is already dropped here, before
        // InvoiceCandidates sees it.
        const QList<PolicySummaryRow> rows = LoadPolicySummary(db.connectionName(), 5);
        QCOMPARE(rows.size(), 1);
        const QList<InvoiceCandidate> list = InvoiceCandidates(db.connectionName(), rows);
        // One policy, two endorsements and one fee give four candidates in that order:
        // endorsements keep insertion order, and the fee comes after all of them.
        QCOMPARE(list.size(), 4);
        // Policy columns are status, renewal in month/day/year form without leading zeros,
        // carrier, line name, number, premium at two decimals, and period.
        QCOMPARE(list.at(0).columns, (QStringList{"A", "9/1/2026", "North Mutual", "Fire", "HO-77", "1234.00", "12"}));
        QCOMPARE(list.at(0).line.first, QStringLiteral("North Mutual, Fire Policy # HO-77"));
        QCOMPARE(list.at(0).line.second, QStringLiteral("12 Pine Road"));
        // The candidate amount carries a dollar sign and a thousands separator, unlike
        // SinglePolicyLine's plain "1234.00" in onePolicyFillsLineOne.
        QCOMPARE(list.at(0).line.amount, QStringLiteral("$1,234.00"));
        QCOMPARE(list.at(1).columns.mid(2, 2), (QStringList{"HO-04 Theft", "+ Endrsmnt"}));
        // Endorsement text is indented six blanks and has two blanks between the form number and
        // the name.
        QCOMPARE(list.at(1).line.first, QStringLiteral("      Endorsement HO-04  Theft for policy HO-77."));
        QCOMPARE(list.at(2).line.first, QStringLiteral("      Endorsement HO-61  Jewelry for policy HO-77."));
        // A fee row shows dashes in the status and date columns and "-" for the period.
        QCOMPARE(list.at(3).columns, (QStringList{"--", "-----------", "Policy Fee", "+ Fee", "HO-77", "25.50", "-"}));
        QCOMPARE(list.at(3).line.first, QStringLiteral("      Policy Fee for policy HO-77."));
        QCOMPARE(list.at(3).line.amount, QStringLiteral("$25.50"));
    }

    void healthWithTaxCreditIsInvoicedForTheRemainder_data()
    {
        QTest::addColumn<QString>("aptc");
        QTest::addColumn<QString>("amount");
        // The values are SQL literals, hence the inner quotes. With APTC 'Y', the invoiced amount
        // is APTCREMAINDER (80.25) instead of the 500 premium; 'N' and NULL both fall back to the
        // premium.
        QTest::newRow("credit") << "'Y'" << "80.25";
        QTest::newRow("no credit") << "'N'" << "500.00";
        QTest::newRow("not set") << "NULL" << "500.00";
    }
    void healthWithTaxCreditIsInvoicedForTheRemainder()
    {
        QFETCH(QString, aptc);
        QFETCH(QString, amount);
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY(db.exec(QString("INSERT INTO DETHLTH (FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, PREMIUM, POLPERIOD, "
                                "APTC, APTCREMAINDER, INSDNAME) VALUES (6, 'A', 'H-1', 'Blue Ridge', 'Silver', 500, 1, "
                                "%1, 80.25, 'Olive')")
                            .arg(aptc)));
        const QList<PolicySummaryRow> rows = LoadPolicySummary(db.connectionName(), 6);
        QCOMPARE(rows.size(), 1);
        // SinglePolicyLine and the candidate list must agree on the amount for every APTC setting.
        QCOMPARE(SinglePolicyLine(db.connectionName(), rows.first()).amount, amount);
        const QList<InvoiceCandidate> list = InvoiceCandidates(db.connectionName(), rows);
        QCOMPARE(list.size(), 1);
        // A health amount is written with two decimals only.
        QCOMPARE(list.first().line.amount, amount);
    }

    void onePolicyFillsLineOne()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        // The premium is given without decimals, yet it comes back as "1234.00".
        QVERIFY(addFire(db, 8, "A", "HO-1", "1234"));
        const QList<PolicySummaryRow> rows = LoadPolicySummary(db.connectionName(), 8);
        QCOMPARE(rows.size(), 1);
        const InvoiceLineText line = SinglePolicyLine(db.connectionName(), rows.first());
        QCOMPARE(line.first, QStringLiteral("North Mutual, Fire Policy # HO-1"));
        QCOMPARE(line.second, QStringLiteral("12 Pine Road"));
        QCOMPARE(line.amount, QStringLiteral("1234.00"));
    }

    void placingChecked_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("placed");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("one") << 1 << 1 << false;
        QTest::newRow("thirteen") << 13 << 13 << false;
        // Thirteen is the cap: fourteen checked lines place only the first thirteen and raise
        // overflow.
        QTest::newRow("fourteen") << 14 << 13 << true;
    }
    void placingChecked()
    {
        QFETCH(int, checked);
        QFETCH(int, placed);
        QFETCH(bool, overflow);
        QList<InvoiceLineText> lines;
        for (int i = 1; i <= checked; ++i)
            lines << InvoiceLineText{QStringLiteral("Item %1").arg(i), QString(), QStringLiteral("$1.00")};
        const PlacedLines result = PlaceCheckedLines(lines);
        QCOMPARE(result.lines.size(), placed);
        QCOMPARE(result.overflow, overflow);
        // The last placed line is the thirteenth, so the lines beyond the cap are the ones
        // dropped.
        QCOMPARE(result.lines.last().first, QStringLiteral("Item %1").arg(placed));
        // The note names only what was placed on the invoice.
        const QString note = InvoiceActivityNote(result.lines, "13.00");
        // Each placed line follows a line break. The total is taken as passed, with a dollar sign
        // added, whatever the lines' own amounts sum to.
        QVERIFY(note.startsWith(QStringLiteral("Invoice for: \nItem 1 ")));
        QVERIFY(note.endsWith(QStringLiteral(" \nTotal: $13.00")));
        QCOMPARE(note.contains(QStringLiteral("Item 14")), false);
    }

    void lineNames_data()
    {
        QTest::addColumn<QString>("lob");
        QTest::addColumn<QString>("clean");
        // In these rows, CleanLineName drops the parenthesized marker together with its leading
        // blank, trims trailing blanks, and leaves other names unchanged.
        QTest::newRow("marked") << "Auto (A)" << "Auto";
        QTest::newRow("trailing blank") << "Misc/Surplus " << "Misc/Surplus";
        QTest::newRow("plain") << "Fire" << "Fire";
    }
    void lineNames()
    {
        QFETCH(QString, lob);
        QFETCH(QString, clean);
        QCOMPARE(CleanLineName(lob), clean);
    }
};

ZQX_TEST_CLASS(TestInvoiceFromPolicies)
#include "tst_invoicefrompolicies.moc"
