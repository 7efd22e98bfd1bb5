/*
 * Checks BuildInvoicePage, which turns a map from control names to text into a one-page report
 * document. It checks both the PDF that report::writePdf renders and the positioned page items
 * themselves. The helpers read back the first page: printed writes a temporary PDF and extracts
 * its text and size, topOf finds a text item's top edge, and boxCount counts border boxes. Further
 * tests cover word wrapping, the optional payment-instructions border, and the conversions between
 * stored scale settings and InvoiceScale values.
 */
#include "TestRegistry.h"
#include "accounting/InvoicePage.h"
#include "core/report/ReportRenderer.h"

#include <QPdfDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;

namespace {

QHash<QString, QString> sampleInvoice()
{
    QHash<QString, QString> t;
    t.insert(QStringLiteral("lblAgencyName"), QStringLiteral("Harbor Lane Insurance"));
    t.insert(QStringLiteral("lblAgentName"), QStringLiteral("Dana Q Whitfield"));
    t.insert(QStringLiteral("InvoiceNum"), QStringLiteral("00000123"));
    t.insert(QStringLiteral("InvoiceDate"), QStringLiteral("Mar 19, 2026"));
    t.insert(QStringLiteral("DueDate"), QStringLiteral("Apr 3, 2026"));
    t.insert(QStringLiteral("AccountNum"), QStringLiteral("4711"));
    t.insert(QStringLiteral("mmoBillTo"), QStringLiteral("Olive Brandt\r\n12 Pine Road\r\nSalem, OR  97301"));
    t.insert(QStringLiteral("ItemA1"), QStringLiteral("North Mutual, Auto Policy # PA-1001"));
    t.insert(QStringLiteral("ItemB1"), QStringLiteral("2019 Civic"));
    t.insert(QStringLiteral("Amt1"), QStringLiteral("12.50"));
    t.insert(QStringLiteral("ItemA13"), QStringLiteral("Policy fee on the last line"));
    t.insert(QStringLiteral("Amt13"), QStringLiteral("7.25"));
    t.insert(QStringLiteral("SubTot"), QStringLiteral("19.75"));
    t.insert(QStringLiteral("TotalDue"), QStringLiteral("19.75"));
    return t;
}

// pages stays 0 and the other fields stay empty when writing or loading the PDF fails.
struct Printed
{
    QString text;
    int pages = 0;
    QSizeF pageSize;
};

Printed printed(report::ReportDocument document)
{
    // The directory and the PDF in it are removed when dir goes out of scope, after everything
    // needed has been copied into result.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    Printed result;
    if (!report::writePdf(document, path))
        return result;
    QPdfDocument pdf;
    // A failed load returns pages as 0, which the page-count check in the tests then catches.
    if (pdf.load(path) != QPdfDocument::Error::None)
        return result;
    result.pages = pdf.pageCount();
    if (result.pages > 0) {
        // Only the first page's text and size are read.
        result.text = pdf.getAllText(0).text();
        result.pageSize = pdf.pagePointSize(0);
    }
    return result;
}

// Top of the first text item that says exactly `text`, or -1.
qreal topOf(const report::ReportDocument &document, const QString &text)
{
    // Items are searched in the page's own order, so when the same text appears more than once,
    // only the first item counts.
    for (const report::PageItem &item : document.page(0).items())
        if (item.kind == report::PageItem::Kind::Text && item.text == text)
            return item.rect.top();
    return -1;
}

int boxCount(const report::ReportDocument &document)
{
    int count = 0;
    for (const report::PageItem &item : document.page(0).items())
        count += item.kind == report::PageItem::Kind::Box;
    return count;
}

} // namespace

class TestInvoicePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void thePdfShowsTheInvoice()
    {
        const report::ReportDocument doc = BuildInvoicePage(sampleInvoice());
        QCOMPARE(doc.setup().documentName, QStringLiteral("Invoice"));
        const Printed pdf = printed(doc);
        QCOMPARE(pdf.pages, 1);
        // Letter paper, portrait.
        QCOMPARE(qRound(pdf.pageSize.width()), 612);
        QCOMPARE(qRound(pdf.pageSize.height()), 792);
        // simplified() folds the memo's CR LF breaks and its double blank into single blanks, so
        // the last memo line is matched with one blank between its parts.
        const QString text = pdf.text.simplified();
        for (const char *expected :
             {"Harbor Lane Insurance", "INVOICE #", "00000123", "Mar 19, 2026", "Apr 3, 2026", "BILL TO:",
              "Olive Brandt", "Salem, OR 97301", "North Mutual, Auto Policy # PA-1001", "2019 Civic", "12.50",
              "Policy fee on the last line", "7.25", "19.75", "We appreciate your business!"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    void printsEveryControlInItsPlace()
    {
        const report::ReportDocument doc = BuildInvoicePage(sampleInvoice());
        // Line 13 is drawn below line 1, the second description below the first.
        QVERIFY(topOf(doc, QStringLiteral("Policy fee on the last line")) > topOf(doc, QStringLiteral("2019 Civic")));
        QVERIFY(topOf(doc, QStringLiteral("2019 Civic")) > topOf(doc, QStringLiteral("North Mutual, Auto Policy # PA-1001")));
        // An amount stands at the right edge of its box, level with its line.
        QCOMPARE(topOf(doc, QStringLiteral("12.50")), topOf(doc, QStringLiteral("North Mutual, Auto Policy # PA-1001")));
        for (const report::PageItem &item : doc.page(0).items())
            if (item.text == QLatin1String("12.50"))
                QVERIFY(item.flags & Qt::AlignRight);
    }

    void memoLinesStandApartByTheirLineBreaks()
    {
        const report::ReportDocument doc = BuildInvoicePage(sampleInvoice());
        // Each CR LF in the memo starts a separate text item, so the three lines can be located
        // one by one.
        const qreal first = topOf(doc, QStringLiteral("Olive Brandt"));
        const qreal second = topOf(doc, QStringLiteral("12 Pine Road"));
        const qreal third = topOf(doc, QStringLiteral("Salem, OR  97301"));
        QVERIFY(first >= 0);
        QVERIFY(second > first);
        // The two gaps must match within 0.001, which allows for rounding in the computed offsets.
        QVERIFY(qAbs((third - second) - (second - first)) < 0.001);
    }

    void longTextBreaksAtBlanks_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        // -1 means any count above one; otherwise, exactly that many drawn pieces are expected.
        QTest::newRow("long remark") << "mmoBottomRemark"
                                     << QString("Please make checks payable to the agency and write the account "
                                                "number on every check so that the payment reaches the right account "
                                                "without delay. Thank you.")
                                     << -1;
        // A single 200-character word has no blank to break at, so it is drawn whole as one item
        // even though it is wider than the box.
        QTest::newRow("one word wider than the box") << "lblCSZ" << QString(200, QLatin1Char('W')) << 1;
        QTest::newRow("short remark") << "mmoBottomRemark" << QString("Thank you.") << 1;
    }
    void longTextBreaksAtBlanks()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QHash<QString, QString> t;
        t.insert(box, text);
        const report::ReportDocument doc = BuildInvoicePage(t);
        QStringList drawn;
        for (const report::PageItem &item : doc.page(0).items())
            if (item.kind == report::PageItem::Kind::Text && text.contains(item.text) && !item.text.isEmpty())
                drawn << item.text;
        if (lines < 0)
            QVERIFY2(drawn.size() > 1, qPrintable(drawn.join('|')));
        else
            QCOMPARE(drawn.size(), lines);
        // Joining the pieces with single blanks must give back the input exactly, so a break only
        // replaces a blank and loses no characters.
        QCOMPARE(drawn.join(QLatin1Char(' ')), text);
    }

    void paymentBorderOnlyAroundInstructions_data()
    {
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<int>("extraBoxes");
        QTest::newRow("none") << QString() << 0;
        // Blanks and line breaks alone count as no instructions, so no border is drawn.
        QTest::newRow("blank") << QString("   \r\n ") << 0;
        QTest::newRow("given") << QString("Pay by check to Harbor Lane.") << 1;
    }
    void paymentBorderOnlyAroundInstructions()
    {
        QFETCH(QString, instructions);
        QFETCH(int, extraBoxes);
        QHash<QString, QString> t;
        // The box count without instructions is the baseline, so the test does not depend on how
        // many other boxes the page draws.
        const int without = boxCount(BuildInvoicePage(t));
        t.insert(QStringLiteral("mmoPaymentInstructions"), instructions);
        QCOMPARE(boxCount(BuildInvoicePage(t)), without + extraBoxes);
    }

    void scaleSettings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("factor");
        // Step 1 gives 1.25 and step 3 gives 1.75. A missing value, text that is not a number,
        // step 0 and step 4 all give 1.0. A digit stored as text is read as its number.
        QTest::newRow("missing") << QVariant() << 1.0;
        QTest::newRow("not a number") << QVariant("big") << 1.0;
        QTest::newRow("step 0") << QVariant(0) << 1.0;
        QTest::newRow("step 1") << QVariant(1) << 1.25;
        QTest::newRow("step 3 as text") << QVariant("3") << 1.75;
        QTest::newRow("beyond") << QVariant(4) << 1.0;
    }
    void scaleSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, factor);
        QCOMPARE(InvoiceScaleFactor(stored), factor);
        // Round trip: InvoiceScaleStep turns a factor back into a stored step that
        // InvoiceScaleFactor reads as the same factor.
        QCOMPARE(InvoiceScaleFactor(InvoiceScaleStep(factor)), factor == 1.0 ? 1.0 : factor);
    }

    void adjustmentSettings_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("adjustment");
        QTest::addColumn<QString>("shown");
        // The adjustment is a whole number shown as hundredths, so 2 reads "0.02" and -35 reads
        // "-0.35". A stored 250 is clamped to 100, and non-whole text such as "1.5" gives 0.
        QTest::newRow("missing") << QVariant() << 0 << "0.00";
        QTest::newRow("two") << QVariant(2) << 2 << "0.02";
        QTest::newRow("negative") << QVariant("-35") << -35 << "-0.35";
        QTest::newRow("beyond the bar") << QVariant(250) << 100 << "1.00";
        QTest::newRow("not whole") << QVariant("1.5") << 0 << "0.00";
    }
    void adjustmentSettings()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, adjustment);
        QFETCH(QString, shown);
        QCOMPARE(InvoiceScaleAdjustment(stored), adjustment);
        QCOMPARE(InvoiceScaleText(InvoiceScaleAdjustment(stored)), shown);
    }

    void scaleEnlargesThePage()
    {
        const QHash<QString, QString> t = sampleInvoice();
        const report::ReportDocument plain = BuildInvoicePage(t);
        const report::ReportDocument larger = BuildInvoicePage(t, InvoiceScale{1.0, 50});
        const QString label = QStringLiteral("Policy fee on the last line");
        QVERIFY(topOf(larger, label) > topOf(plain, label));
        // The same settings give the same page each time.
        QCOMPARE(topOf(BuildInvoicePage(t), label), topOf(plain, label));
        // Equal item counts show that repeated builds do not add items from one call to the next.
        QCOMPARE(plain.page(0).items().size(), BuildInvoicePage(t).page(0).items().size());
    }
};

ZQX_TEST_CLASS(TestInvoicePage)
#include "tst_invoicepage.moc"
