/*
 * Covers InvoiceStore in two layers. One layer is pure text helpers that add amounts, derive the
 * total due, validate a draft, and convert dates and invoice numbers. The other is database
 * operations: SaveInvoice writes a header, numbered items, a log row for the invoice number and an
 * 'INVOICE' receivable. TakeBackInvoice undoes an abandoned print and frees the number;
 * CheckVoidInvoice reports why a void would be refused, and VoidInvoice writes the cancellation.
 * Tests that install FailingTriggers make the database raise partway through a write, to show that
 * a failed save or void leaves no partial rows.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/InvoiceStore.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Builds a draft for account key 7 with thirteen lines, of which only the first is filled, its
// amount equal to the total. Tests overwrite single lines or fields of this baseline.
InvoiceDraft draft(const QString &total = QStringLiteral("125.00"))
{
    InvoiceDraft d;
    d.accountKey = 7;
    d.accountNum = QStringLiteral("7");
    d.invoiceDate = QStringLiteral("Mar 19, 2026");
    d.dueDate = QStringLiteral("Apr 3, 2026");
    d.billTo = QStringLiteral("Olive Brandt\r\n12 Pine Road");
    d.remark = QStringLiteral("Thank you.");
    d.tagLine = QStringLiteral("Since 1990");
    d.subTotal = total;
    d.totalDue = total;
    d.user = QStringLiteral("ADM");
    // The unused lines are default InvoiceLineText values, so any index up to 12 can be assigned
    // directly.
    for (int i = 0; i < 13; ++i)
        d.lines.append(InvoiceLineText{});
    d.lines[0] = {QStringLiteral("North Mutual, Auto Policy # PA-1"), QStringLiteral("2019 Civic"), total};
    return d;
}

// Raises while writing an item whose first description is "BOOM", and while
// writing a cancellation whose note names "BOOM".
const QStringList FailingTriggers = {
    "CREATE EXCEPTION E_TEST_FAIL 'injected failure'",
    "CREATE TRIGGER TEST_ITEM_FAIL FOR INVOICE_ITEMS BEFORE INSERT POSITION 20 AS BEGIN "
    "IF (NEW.ITEM_A = 'BOOM') THEN EXCEPTION E_TEST_FAIL; END",
    "CREATE TRIGGER TEST_AR_FAIL FOR AR BEFORE INSERT POSITION 20 AS BEGIN "
    "IF (NEW.TRANSTYPE = 'CANCELLATION' AND NEW.NOTES CONTAINING 'BOOM') THEN EXCEPTION E_TEST_FAIL; END",
};

} // namespace

class TestInvoiceStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void subTotal_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("sum");
        // A single decimal digit is padded to two places, and the thousands separator is ignored.
        QTest::newRow("thousands and one decimal") << QStringList{"1,234.5"} << "1234.50";
        // A dollar sign is ignored: 1234.00 + 0.01 = 1234.01.
        QTest::newRow("currency sign") << QStringList{"$1,234.00", "0.01"} << "1234.01";
        // A minus before the dollar sign makes a credit, so 100.00 - 50.00 = 50.00.
        QTest::newRow("a credit stays a credit") << QStringList{"100.00", "-$50.00"} << "50.00";
        // Blank or non-numeric text adds nothing instead of failing the sum.
        QTest::newRow("blanks and words are left out") << QStringList{"", "abc", "12.50", "  "} << "12.50";
        // The six tenths must sum to exactly 1.00, which plain binary floating-point addition of
        // such values need not give.
        QTest::newRow("tenths add exactly") << QStringList{"0.10", "0.20", "0.30", "0.10", "0.20", "0.10"} << "1.00";
        // An empty list gives "0.00", not an empty string.
        QTest::newRow("nothing") << QStringList{} << "0.00";
    }
    void subTotal()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, sum);
        QCOMPARE(InvoiceSubTotalText(amounts), sum);
    }

    void totalDue_data()
    {
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("due");
        QTest::newRow("nothing paid") << "125.00" << "" << "125.00";
        // Due is sub-total minus paid, with the dollar sign ignored: 125.00 - 25.10 = 99.90.
        QTest::newRow("part paid") << "125.00" << "$25.10" << "99.90";
        // A missing sub-total gives 0.00 rather than -10.00. Paid text that is not an amount
        // counts as nothing paid.
        QTest::newRow("no sub-total") << "" << "10.00" << "0.00";
        QTest::newRow("paid is not an amount") << "125.00" << "n/a" << "125.00";
    }
    void totalDue()
    {
        QFETCH(QString, subTotal);
        QFETCH(QString, paid);
        QFETCH(QString, due);
        QCOMPARE(InvoiceTotalDueText(subTotal, paid), due);
    }

    void checkMessage_data()
    {
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("subTotal");
        QTest::addColumn<QString>("totalDue");
        QTest::addColumn<QString>("message");
        // An empty message means the draft passes.
        QTest::newRow("all well") << QStringList{"Fee"} << QStringList{"5.00"} << "5.00" << "5.00" << "";
        // The sub-total message is the only one reported, even though the total due is blank and
        // the line amount is zero as well.
        QTest::newRow("sub-total wins") << QStringList{"Fee"} << QStringList{"$0.00"} << "" << "" << "Sub-total may be invalid.";
        QTest::newRow("total next") << QStringList{"Fee"} << QStringList{"0.00"} << "5.00" << "0.00"
                                    << "Total Amount Due may be invalid.";
        QTest::newRow("lowest line, with a blank") << QStringList{"", "A", "", "B"} << QStringList{"", "", "", ""}
                                                   << "5.00" << "5.00" << "Line 2 Amount may be invalid. ";
        QStringList thirteen(13), none(13);
        thirteen[12] = QStringLiteral("Last");
        QTest::newRow("line 13 without blank") << thirteen << none << "5.00" << "5.00" << "Line 13 Amount may be invalid.";
    }
    void checkMessage()
    {
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, amounts);
        QFETCH(QString, subTotal);
        QFETCH(QString, totalDue);
        QFETCH(QString, message);
        QCOMPARE(InvoiceCheckMessage(descriptions, amounts, subTotal, totalDue), message);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("shown form") << "Mar 19, 2026" << QDate(2026, 3, 19);
        // Extra blanks are tolerated, and InvoiceDateText gives back the simplified form. An
        // impossible day or another date format yields no date.
        QTest::newRow("extra blanks") << " Dec  1, 2026 " << QDate(2026, 12, 1);
        QTest::newRow("no such day") << "Feb 30, 2026" << QDate();
        QTest::newRow("other form") << "2026-03-19" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // value_or(QDate()) maps an empty result to the invalid date that the failing rows expect.
        QCOMPARE(InvoiceDateFromText(text).value_or(QDate()), date);
        if (date.isValid())
            QCOMPARE(InvoiceDateText(date), text.simplified());
    }

    void numberShowsEightDigits()
    {
        QCOMPARE(InvoiceNumberText(123), QStringLiteral("00000123"));
        // Eight digits is a minimum width filled with leading zeros; longer numbers are kept
        // whole.
        QCOMPARE(InvoiceNumberText(123456789), QStringLiteral("123456789"));
    }

    void savedLinesAreNumberedInPageOrder()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The total uses a thousands separator, and the header and receivable store it as a plain
        // decimal.
        InvoiceDraft d = draft(QStringLiteral("123,456.78"));
        d.lines[0] = {"Line one", "under one", "100.00"};
        d.lines[2] = {"Line three", "", "-$20.00"};
        // Line five has a description but no amount, so it is not stored. The stored lines are
        // renumbered 1, 2, 3 in page order, skipping empty slots and slots that are not stored.
        d.lines[4] = {"Line five without amount", "lost", ""};
        d.lines[6] = {"Line seven", "under seven", "123,376.78"};
        const SavedInvoice saved = SaveInvoice(db.connectionName(), d);
        QVERIFY(saved.key > 0);
        QVERIFY(saved.number > 0);
        // LIST(..., '|') joins each item as number:first:second:amount. COALESCE keeps a missing
        // second description from turning the whole concatenation into NULL.
        const QString items = QStringLiteral("SELECT LIST(ITEM_NO || ':' || ITEM_A || ':' || COALESCE(ITEM_B, '') || ':' "
                                             "|| ITEM_AMT, '|') FROM (SELECT * FROM INVOICE_ITEMS WHERE FK_ID = %1 "
                                             "ORDER BY ITEM_NO)")
                                  .arg(saved.key);
        // "-$20.00" is stored as -20.00, and "123,376.78" is stored without the separator.
        QCOMPARE(db.scalar(items).toString(),
                 QStringLiteral("1:Line one:under one:100.00|2:Line three::-20.00|3:Line seven:under seven:123376.78"));
        QCOMPARE(db.scalar(QString("SELECT CAST(TOT_AMT_DUE AS VARCHAR(20)) FROM INVOICE_HEADER WHERE PK_ID = %1")
                               .arg(saved.key))
                     .toString(),
                 QStringLiteral("123456.78"));
        // The displayed date text is stored as a real date.
        QCOMPARE(db.scalar(QString("SELECT INVOICE_DATE FROM INVOICE_HEADER WHERE PK_ID = %1").arg(saved.key)).toDate(),
                 QDate(2026, 3, 19));
        // The log row for the invoice number points back to the header's key.
        QCOMPARE(db.scalar(QString("SELECT FK_ID FROM INVOICE_LOG WHERE INV_NUMBER = %1").arg(saved.number)).toLongLong(),
                 saved.key);
        // The receivable that a void reverses is written with the invoice.
        QCOMPARE(db.scalar(QString("SELECT CAST(ARAMT AS VARCHAR(20)) FROM AR WHERE TRANSTYPE = 'INVOICE' AND "
                                   "INVOICENO = '%1'")
                               .arg(InvoiceNumberText(saved.number)))
                     .toString(),
                 QStringLiteral("123456.78"));
    }

    void refusedSaveStoresNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("invoice date") << "invoiceDate" << "Mar 32, 2026";
        QTest::newRow("due date") << "dueDate" << "soon";
        QTest::newRow("an amount that is not one") << "amount" << "12..5";
        QTest::newRow("failure between header and items") << "first" << "BOOM";
    }
    void refusedSaveStoresNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        // The failing triggers exist only in this test's database.
        TestDatabase db(TestDatabase::BaseSchema{}, FailingTriggers);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        InvoiceDraft d = draft();
        if (field == QLatin1String("invoiceDate"))
            d.invoiceDate = value;
        else if (field == QLatin1String("dueDate"))
            d.dueDate = value;
        else if (field == QLatin1String("amount"))
            d.lines[1] = {"Second", "", value};
        else
            d.lines[1] = {value, "", "1.00"};
        // Each refused save throws a std::exception, and afterwards none of the four tables holds
        // a row.
        QVERIFY_THROWS_EXCEPTION(std::exception, SaveInvoice(db.connectionName(), d));
        for (const char *table : {"INVOICE_HEADER", "INVOICE_ITEMS", "INVOICE_LOG", "AR"})
            QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
    }

    void abandonedPrintGivesTheNumberBack()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const SavedInvoice first = SaveInvoice(db.connectionName(), draft());
        // TakeBackInvoice removes the header, items and receivable but keeps the log row. The row
        // is marked AVAILABLE with the reason "PRINT ABORTED." and no header key; COALESCE shows
        // that cleared key as 0.
        TakeBackInvoice(db.connectionName(), first);
        for (const char *table : {"INVOICE_HEADER", "INVOICE_ITEMS", "AR"})
            QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0);
        QCOMPARE(db.scalar(QString("SELECT STATUS || '/' || REASON || '/' || COALESCE(FK_ID, 0) FROM INVOICE_LOG "
                                   "WHERE INV_NUMBER = %1")
                               .arg(first.number))
                     .toString(),
                 QStringLiteral("AVAILABLE/PRINT ABORTED./0"));
        // Printing again stores the invoice anew, under the number given back.
        const SavedInvoice again = SaveInvoice(db.connectionName(), draft());
        // The next save reuses the freed number but gets a new header key.
        QCOMPARE(again.number, first.number);
        QVERIFY(again.key != first.key);
        // Only the new invoice's single item exists, so nothing of the first invoice's items
        // remains.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_ITEMS").toInt(), 1);
    }

    void voidWritesTheReversal()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const SavedInvoice saved = SaveInvoice(db.connectionName(), draft(QStringLiteral("125.00")));
        // The second invoice is a control: only the voided invoice's 125.00 may be reversed.
        SaveInvoice(db.connectionName(), draft(QStringLiteral("80.00"))); // another invoice stays as it is
        const QString reason = QStringLiteral("Customer's request");
        // CheckVoidInvoice reports no refusal before the void is carried out.
        QCOMPARE(CheckVoidInvoice(db.connectionName(), saved.key, reason), VoidRefusal::None);
        VoidInvoice(db.connectionName(), saved.key, reason, QStringLiteral("ADM"));
        // The header status is "CANCELLED - " followed by the reason, while the log keeps status
        // and reason in separate columns.
        QCOMPARE(db.scalar(QString("SELECT STATUS FROM INVOICE_HEADER WHERE PK_ID = %1").arg(saved.key)).toString(),
                 QStringLiteral("CANCELLED - Customer's request"));
        QCOMPARE(db.scalar(QString("SELECT STATUS || '/' || REASON FROM INVOICE_LOG WHERE INV_NUMBER = %1")
                               .arg(saved.number))
                     .toString(),
                 QStringLiteral("CANCELLED/Customer's request"));
        // The cancellation receivable holds the negated amount with TRANSNO -1. It reuses the
        // invoice's date and due date, and it records the reason and the user in NOTES and
        // ENTEREDBY.
        QCOMPARE(db.scalar(QString("SELECT CAST(ARAMT AS VARCHAR(20)) || '/' || TRANSNO || '/' || TRANSDATE || '/' || "
                                   "DUEDATE || '/' || NOTES || '/' || ENTEREDBY FROM AR WHERE TRANSTYPE = "
                                   "'CANCELLATION' AND INVOICENO = '%1'")
                               .arg(InvoiceNumberText(saved.number)))
                     .toString(),
                 QStringLiteral("-125.00/-1/2026-03-19/2026-04-03/CANCELLED: Customer's request/ADM"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR WHERE TRANSTYPE = 'CANCELLATION'").toInt(), 1);
        // Across all receivable rows: 125.00 + 80.00 - 125.00 = 80.00.
        QCOMPARE(db.scalar("SELECT CAST(SUM(ARAMT) AS VARCHAR(20)) FROM AR").toString(), QStringLiteral("80.00"));
        // The lines stay with the voided header.
        QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM INVOICE_ITEMS WHERE FK_ID = %1").arg(saved.key)).toInt(), 1);
    }

    void voidRefused_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<bool>("dropReceivable");
        QTest::addColumn<int>("refusal");
        // A reason of blanks only counts as no reason.
        QTest::newRow("no reason") << "   " << "" << false << int(VoidRefusal::NoReason);
        // Any payment at all, even one cent, blocks the void.
        QTest::newRow("a cent paid") << "Bad Debt." << "0.01" << false << int(VoidRefusal::Paid);
        // Deleting every AR row after the save leaves no receivable for the void to reverse.
        QTest::newRow("no receivable") << "Bad Debt." << "" << true << int(VoidRefusal::NoReceivable);
    }
    void voidRefused()
    {
        QFETCH(QString, reason);
        QFETCH(QString, paid);
        QFETCH(bool, dropReceivable);
        QFETCH(int, refusal);
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        InvoiceDraft d = draft();
        d.amountPaid = paid;
        const SavedInvoice saved = SaveInvoice(db.connectionName(), d);
        if (dropReceivable)
            QVERIFY(db.exec("DELETE FROM AR"));
        // The refusal is compared as an int because the data rows store the enum that way.
        QCOMPARE(int(CheckVoidInvoice(db.connectionName(), saved.key, reason)), refusal);
        // VoidInvoice throws in each refused case. The header status stays NULL, and no
        // cancellation is written.
        QVERIFY_THROWS_EXCEPTION(std::exception, VoidInvoice(db.connectionName(), saved.key, reason, "ADM"));
        QVERIFY(db.scalar(QString("SELECT STATUS FROM INVOICE_HEADER WHERE PK_ID = %1").arg(saved.key)).isNull());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR WHERE TRANSTYPE = 'CANCELLATION'").toInt(), 0);
    }

    void failedVoidRollsBack()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, FailingTriggers);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const SavedInvoice saved = SaveInvoice(db.connectionName(), draft());
        // "BOOM" ends up in the cancellation's NOTES, so TEST_AR_FAIL raises while the reversal is
        // being inserted.
        QVERIFY_THROWS_EXCEPTION(std::exception, VoidInvoice(db.connectionName(), saved.key, "BOOM", "ADM"));
        QVERIFY(db.scalar(QString("SELECT STATUS FROM INVOICE_HEADER WHERE PK_ID = %1").arg(saved.key)).isNull());
        // After the rollback, the log still reads USED, and only the original receivable remains.
        QCOMPARE(db.scalar(QString("SELECT STATUS FROM INVOICE_LOG WHERE INV_NUMBER = %1").arg(saved.number)).toString(),
                 QStringLiteral("USED"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
    }
};

ZQX_TEST_CLASS(TestInvoiceStore)
#include "tst_invoicestore.moc"
