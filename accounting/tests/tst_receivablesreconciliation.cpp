/*
 * Qt Test cases for receivables reconciliation. They cover money text (CurrencyText), checks on
 * typed payments (MissingPaymentField), posting payments and chargebacks against receivable 1000
 * (PostReceivablePayment), the balance caption built from a stored row (ComputeBalanceDisplay fed
 * by rowOf), which rows each reconciliation view selects (ReconciliationSql), and the
 * months-of-data setting. Database cases seed the single receivable in kRows. init gives the
 * session user a producer code before each case, and cleanup resets session state after it.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ReceivablesReconciliation.h"
#include "core/app/SessionState.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// A receivable of 120.00 expected on PA-1 for the renewal of 15 March 2026.
const QStringList kRows = {
    QStringLiteral("INSERT INTO AR (PK_ID, CARRIERNO, CARRIER, POLNUM, TRANSDATE, TRANSSOURCE, TRANSTYPE, "
                   "PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT, ISRECEIPT, DUEDATE, NOTES) VALUES (1000, 4, 'Acme', 'PA-1', "
                   "'2026-03-15', 'RWL', 'ZQX renewal (AUTO).', 1200, 1200, 120.00, 'N', '2026-03-15', ' ')"),
};

// The amount due does not come from this row. ReceivableBalance works it out from the policy
// number and the transaction date, so payments posted as separate rows are included in it.
// TRANSDATE is read only for that call.
BalanceInput rowOf(TestDatabase &db, qint64 key)
{
    Dataset q(db.connectionName());
    q.setSql(QStringLiteral("SELECT POLNUM, TRANSDATE, NOTES, PREMIUM_AFTER, ARAMT, TRANSTYPE FROM AR WHERE PK_ID = :K"));
    q.setParam(QStringLiteral("K"), key);
    q.open();
    BalanceInput in;
    in.polNum = q.field(0).asString();
    in.notes = q.field(2).asString();
    in.premiumAfterNull = q.field(3).isNull();
    in.premiumAfter = Money::fromCents(q.field(3).asCents());
    in.amount = Money::fromCents(q.field(4).asCents());
    in.transType = q.field(5).asString();
    in.due = ReceivableBalance(db.connectionName(), in.polNum, q.field(1).asDate());
    return in;
}

// Only the amount varies. Bank, check number, date and notes are always filled in, so validation
// can only fail on the amount, and chargebackIsStoredPositive checks these same values after they
// are stored.
PaymentEntry payment(const QString &amount)
{
    return PaymentEntry{amount, QStringLiteral("First Bank"), QStringLiteral("1001"), QDate(2026, 4, 1),
                        QStringLiteral("April statement")};
}

// Runs the view's SQL with :FROM_DATE set to 2026-01-01 and collects the first column as text.
QStringList keysOf(TestDatabase &db, ReconciliationView view)
{
    QSqlQuery q(db.database());
    q.prepare(ReconciliationSql(view));
    q.bindValue(QStringLiteral(":FROM_DATE"), QDate(2026, 1, 1));
    q.exec();
    QStringList keys;
    while (q.next())
        keys << q.value(0).toString();
    keys.sort(); // rows of one receivable come in any order
    return keys;
}

} // namespace

class TestReceivablesReconciliation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void currencyText_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        // Amounts get a dollar sign, comma groups of three and two decimals. A negative sign goes
        // before the dollar sign, so -1 cent becomes "-$0.01".
        QTest::newRow("zero") << qint64(0) << "$0.00";
        QTest::newRow("thousands") << qint64(123450) << "$1,234.50";
        QTest::newRow("millions") << qint64(123456789) << "$1,234,567.89";
        QTest::newRow("negative") << qint64(-3000) << "-$30.00";
        QTest::newRow("one cent below") << qint64(-1) << "-$0.01";
    }
    void currencyText()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(CurrencyText(Money::fromCents(cents)), text);
    }

    void typedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // A dollar sign, thousands commas and a leading minus are all accepted. Zero, blank, words
        // and a second decimal point are refused.
        QTest::newRow("plain") << "100" << true;
        QTest::newRow("with sign and separator") << "$1,234.50" << true;
        QTest::newRow("chargeback") << "-25" << true;
        QTest::newRow("zero") << "0.00" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("words") << "ten" << false;
        QTest::newRow("two points") << "1.2.3" << false;
    }
    void typedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        PaymentEntry entry{typed, "Bank", "1", QDate(2026, 1, 2), {}};
        QString message;
        // Acceptance means both PaymentField::None and an empty message. A refusal must set both a
        // field and a message.
        QCOMPARE(MissingPaymentField(entry, &message) == PaymentField::None, accepted);
        QCOMPARE(message.isEmpty(), accepted);
    }

    // chargebackIsStoredPositive expects the producer code "JS" to be stored as ENTEREDBY.
    void init() { grUser.ProducerCode = QStringLiteral("JS"); }
    void cleanup() { ResetSessionState(); }

    void balanceAfterPayments_data()
    {
        QTest::addColumn<QStringList>("paid");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("canSave");
        // Worked cases on the 120.00 receivable: paying 120 leaves $0.00, shown as "Reconciled",
        // and only then can commission be saved. Paying 100 leaves $20.00 due, and 119.99 leaves
        // $0.01. Paying 150 gives -$30.00, captioned "Balance:". Paying 120 and then -25 puts
        // $25.00 back as due.
        QTest::newRow("paid in full") << QStringList{"120"} << "Reconciled" << "$0.00" << true;
        QTest::newRow("in cents") << QStringList{"100.10", "19.90"} << "Reconciled" << "$0.00" << true;
        QTest::newRow("short") << QStringList{"100"} << "Amount Due:" << "$20.00" << false;
        QTest::newRow("one cent short") << QStringList{"119.99"} << "Amount Due:" << "$0.01" << false;
        QTest::newRow("overpaid") << QStringList{"150"} << "Balance:" << "-$30.00" << false;
        QTest::newRow("chargeback") << QStringList{"120", "-25"} << "Amount Due:" << "$25.00" << false;
    }
    void balanceAfterPayments()
    {
        QFETCH(QStringList, paid);
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        QFETCH(bool, canSave);
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Each amount is posted as its own payment. A DatasetError fails the case with both the
        // message and the database text.
        for (const QString &p : paid) {
            try {
                PostReceivablePayment(db.connectionName(), 1000, payment(p));
            } catch (const DatasetError &e) {
                QFAIL(qPrintable(e.message() + QLatin1Char(' ') + e.databaseText()));
            }
        }
        const BalanceDisplay d = ComputeBalanceDisplay(rowOf(db, 1000));
        QCOMPARE(d.caption, caption);
        QCOMPARE(d.amountText, amount);
        QCOMPARE(d.canSaveCommission, canSave);
        // bottomText is the caption and the amount joined by one space.
        QCOMPARE(d.bottomText(), caption + QLatin1Char(' ') + amount);
    }

    void chargebackIsStoredPositive()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kRows);
        PostReceivablePayment(db.connectionName(), 1000, payment("-25"));
        QSqlQuery q(db.database());
        // Every row other than 1000 was created by the post, and exactly one is expected.
        QVERIFY(q.exec("SELECT PK_ID, ARAMT, TRANSTYPE, ISRECEIPT, TRANSNO, CARRIER, CARRIERNO, TRANSDATE, DUEDATE, "
                       "TRANSSOURCE, BANK, CHECKNO, CHECKDATE, ENTEREDBY, NOTES FROM AR WHERE PK_ID <> 1000"));
        QVERIFY(q.next());
        // A typed -25 is stored as a positive 25.00. The value goes through Money::parse so the
        // database's decimal formatting does not affect the comparison.
        QCOMPARE(Money::parse(q.value(1).toString())->toString(), QStringLiteral("25.00"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Payment(-) or Chargeback(+)"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("Y"));
        // Carrier, carrier number, transaction and due dates, and source are copied from
        // receivable 1000. Bank, check number, check date and notes come from the entry, and
        // TRANSNO is stored as a single space.
        QCOMPARE(q.value(4).toString(), QStringLiteral(" "));
        QCOMPARE(q.value(5).toString(), QStringLiteral("Acme"));
        QCOMPARE(q.value(6).toInt(), 4);
        QCOMPARE(q.value(7).toDate(), QDate(2026, 3, 15));
        QCOMPARE(q.value(8).toDate(), QDate(2026, 3, 15));
        QCOMPARE(q.value(9).toString(), QStringLiteral("RWL"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("First Bank"));
        QCOMPARE(q.value(11).toString(), QStringLiteral("1001"));
        QCOMPARE(q.value(12).toDate(), QDate(2026, 4, 1));
        // Compared after trimming, so surrounding spaces in the stored value don't matter.
        QCOMPARE(q.value(13).toString().trimmed(), QStringLiteral("JS"));
        QCOMPARE(q.value(14).toString(), QStringLiteral("April statement"));
        // The chargeback row itself shows what was taken back.
        const BalanceDisplay d = ComputeBalanceDisplay(rowOf(db, q.value(0).toLongLong()));
        // A chargeback row is captioned "Chargeback" and shows the positive amount taken back.
        QCOMPARE(d.caption, QStringLiteral("Chargeback"));
        QCOMPARE(d.amountText, QStringLiteral("$25.00"));
    }

    void viewsSplitByExactCents()
    {
        // PB-2's three rows add up to exactly 0 cents (30 - 10 - 20), so they count as reconciled.
        // OLD is dated 2025, before FROM_DATE, so no view shows it. PZ has a zero amount and
        // appears only in All.
        TestDatabase db(TestDatabase::BaseSchema{},
                        kRows + QStringList{
                            "INSERT INTO AR (PK_ID, POLNUM, TRANSDATE, ARAMT, DUEDATE) VALUES (2, 'PB-2', "
                            "'2026-02-01', 0.30, '2026-02-15')",
                            "INSERT INTO AR (PK_ID, POLNUM, TRANSDATE, ARAMT, DUEDATE) VALUES (3, 'PB-2', "
                            "'2026-02-01', -0.10, '2026-02-15')",
                            "INSERT INTO AR (PK_ID, POLNUM, TRANSDATE, ARAMT, DUEDATE) VALUES (4, 'PB-2', "
                            "'2026-02-01', -0.20, '2026-02-15')",
                            "INSERT INTO AR (PK_ID, POLNUM, TRANSDATE, ARAMT, DUEDATE) VALUES (5, 'OLD', "
                            "'2025-02-01', 10, '2025-02-15')",
                            "INSERT INTO AR (PK_ID, POLNUM, TRANSDATE, ARAMT, DUEDATE) VALUES (6, 'PZ', "
                            "'2026-02-01', 0, '2026-02-15')"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QCOMPARE(keysOf(db, ReconciliationView::Reconciled), (QStringList{"2", "3", "4"}));
        QCOMPARE(keysOf(db, ReconciliationView::ToBeReconciled), (QStringList{"1000"}));
        // The string sort puts "1000" before "2".
        QCOMPARE(keysOf(db, ReconciliationView::All), (QStringList{"1000", "2", "3", "4", "6"}));
    }

    void missingInfoIsAnError()
    {
        // Notes containing these correction phrases produce the "ERROR" caption and set
        // missingInfo. Clearing the notes clears missingInfo, and a policy number of only spaces
        // hides the display altogether.
        BalanceInput in;
        in.polNum = QStringLiteral("PA-1");
        in.due = Money::fromCents(1000);
        in.notes = QStringLiteral("Carrier Name missing. Correction required.");
        const BalanceDisplay d = ComputeBalanceDisplay(in);
        QCOMPARE(d.caption, QStringLiteral("ERROR"));
        QVERIFY(d.missingInfo);
        in.notes = QStringLiteral("Commission Percentage not setup");
        QVERIFY(ComputeBalanceDisplay(in).missingInfo);
        in.notes.clear();
        QVERIFY(!ComputeBalanceDisplay(in).missingInfo);
        in.polNum = QStringLiteral("  ");
        QVERIFY(!ComputeBalanceDisplay(in).shown);
    }

    void paymentNeedsEveryField_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("message");
        const QDate d(2026, 4, 1);
        // Fields are checked in the order amount, bank, check number, date, and only the first one
        // missing is reported. A bank of one space counts as missing, and a negative amount
        // passes.
        QTest::newRow("nothing") << "" << "" << "" << QDate() << int(PaymentField::Amount) << "Missing Amount.";
        QTest::newRow("no bank") << "10" << " " << "1" << d << int(PaymentField::Bank) << "Missing Bank information.";
        QTest::newRow("no check") << "10" << "B" << "" << d << int(PaymentField::CheckNo)
                                  << "Missing check or tracking number.";
        QTest::newRow("no date") << "10" << "B" << "1" << QDate() << int(PaymentField::CheckDate)
                                 << "Missing check or transaction date.";
        QTest::newRow("complete") << "-10" << "B" << "1" << d << int(PaymentField::None) << "";
    }
    void paymentNeedsEveryField()
    {
        QFETCH(QString, amount);
        QFETCH(QString, bank);
        QFETCH(QString, check);
        QFETCH(QDate, date);
        QFETCH(int, field);
        QFETCH(QString, message);
        QString text;
        QCOMPARE(int(MissingPaymentField(PaymentEntry{amount, bank, check, date, {}}, &text)), field);
        QCOMPARE(text, message);
    }

    void periodSetting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("text");
        // Modes 0, 1 and 5 give 6, 12 and 36 months. Out-of-range modes such as -1 and 9 fall back
        // to 18. Only six is spelled out in words in the text.
        QTest::newRow("0") << 0 << 6 << "Six months of data.";
        QTest::newRow("1") << 1 << 12 << "12 months of data.";
        QTest::newRow("5") << 5 << 36 << "36 months of data.";
        QTest::newRow("negative") << -1 << 18 << "18 months of data.";
        QTest::newRow("9") << 9 << 18 << "18 months of data.";
    }
    void periodSetting()
    {
        QFETCH(int, mode);
        QFETCH(int, months);
        QFETCH(QString, text);
        QCOMPARE(ReconciliationMonths(mode), months);
        QCOMPARE(ReconciliationPeriodText(mode), text);
    }
};

ZQX_TEST_CLASS(TestReceivablesReconciliation)
#include "tst_receivablesreconciliation.moc"
