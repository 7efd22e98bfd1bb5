/*
 * Checks the band report engine from end to end. Each test builds a BandReport from lambdas that
 * draw on a BandCanvas and feeds it ReportRows. It then checks either the page items of the built
 * ReportDocument or the text read back from a PDF written by writePdf. The tests cover group bands
 * with exact sums, nested groups, page breaks, repeated page headers and page-numbered footers,
 * empty input, sub-reports, memos that grow, hidden bands, rows read from a database dataset, and
 * the money formatting and parsing helpers.
 */
#include "PdfText.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/report/BandReport.h"
#include "core/report/ReportRenderer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace zqx::report;
using zqx::Money;
using zqx::test::readPdf;

namespace {

// One font for every band, so measured and drawn sizes agree across tests.
const QFont Font(QStringLiteral("Sans Serif"), 10);

// Four receipts in two carriers, already ordered by carrier. Premiums arrive as doubles and as a
// text, so the sums show exact cents whatever the source type.
ReportRows receipts()
{
    ReportRows rows({QStringLiteral("CARRIER_CO"), QStringLiteral("POLNUM"), QStringLiteral("PREMIUM")});
    rows.append({QStringLiteral("Acme Mutual"), QStringLiteral("P-1"), 10.10});
    rows.append({QStringLiteral("Acme Mutual"), QStringLiteral("P-2"), 20.20});
    rows.append({QStringLiteral("Birch Insurance"), QStringLiteral("P-3"), QStringLiteral("0.10")});
    rows.append({QStringLiteral("Birch Insurance"), QStringLiteral("P-4"), 0.20});
    return rows;
}

// A title, one group on CARRIER_CO whose footer shows its sum and row count, a detail line per
// policy, and a grand-total summary. pageBreaks decides whether each carrier starts a new page.
BandReport settlementLike(bool pageBreaks)
{
    BandReport report;
    report.title.draw = [](BandCanvas &c, const BandContext &) {
        c.text(QRectF(0, 0, c.width(), 8), QStringLiteral("Settlement Report"), Font);
    };
    Group carrier;
    carrier.column = QStringLiteral("CARRIER_CO");
    carrier.startOnNewPage = pageBreaks;
    carrier.header.draw = [](BandCanvas &c, const BandContext &ctx) {
        c.text(QRectF(0, 0, 120, 7), QStringLiteral("Carrier: ") + ctx.text(QStringLiteral("CARRIER_CO")), Font);
    };
    carrier.footer.draw = [](BandCanvas &c, const BandContext &ctx) {
        c.text(QRectF(0, 0, 150, 7),
               QStringLiteral("Total Received: %1 in %2 rows")
                   .arg(formatDollars(ctx.sum(QStringLiteral("PREMIUM"))))
                   .arg(ctx.count()),
               Font);
    };
    report.groups.append(carrier);
    report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
        c.text(QRectF(0, 0, 60, 6), ctx.text(QStringLiteral("POLNUM")), Font);
    };
    report.summary.draw = [](BandCanvas &c, const BandContext &ctx) {
        c.text(QRectF(0, 0, 150, 7), QStringLiteral("Grand Total: ") + formatDollars(ctx.sum(QStringLiteral("PREMIUM"))),
               Font);
    };
    return report;
}

// Takes the document by value because writePdf needs a non-const one to fill page numbers. Returns
// a marker text on failure, so any later contains or compare fails and shows it.
QString pdfOf(ReportDocument document, QTemporaryDir &dir, int *pages = nullptr)
{
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    // Removes any earlier file at the path, so the read-back can only see this write.
    QFile::remove(path);
    if (!writePdf(document, path))
        return QStringLiteral("<not written>");
    const auto pdf = readPdf(path);
    if (pages)
        *pages = pdf.pageCount();
    return zqx::test::squeezed(pdf.all());
}

} // namespace

class TestBandReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void groupsCarryTheirOwnExactSums_data()
    {
        QTest::addColumn<bool>("pageBreaks");
        QTest::addColumn<int>("pages");
        // Both carriers fit on one page when continuous; with breaks the second carrier opens page
        // 2.
        QTest::newRow("continuous") << false << 1;
        QTest::newRow("each carrier on a new page") << true << 2;
    }
    void groupsCarryTheirOwnExactSums()
    {
        QFETCH(bool, pageBreaks);
        QFETCH(int, pages);
        QTemporaryDir dir;
        int pageCount = 0;
        const QString text = pdfOf(settlementLike(pageBreaks).build(receipts()), dir, &pageCount);
        QCOMPARE(pageCount, pages);
        // 10.10 + 20.20 gives $30.30 over 2 rows; the grand total adds Birch's 0.30 to give
        // $30.60.
        QVERIFY2(text.contains(QStringLiteral("Carrier: Acme Mutual P-1 P-2 Total Received: $30.30 in 2 rows")),
                 qPrintable(text));
        // 0.10 + 0.20 is 0.30 exactly, read from a text and a number.
        QVERIFY2(text.contains(QStringLiteral("Carrier: Birch Insurance P-3 P-4 Total Received: $0.30 in 2 rows")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Grand Total: $30.60")));
        // The title band comes before everything else.
        QVERIFY(text.startsWith(QStringLiteral("Settlement Report")));
    }

    void nestedGroupsCloseInnermostFirst()
    {
        // Rows are already ordered by PRODUCER then LOB, so each group run is unbroken.
        ReportRows rows({QStringLiteral("PRODUCER"), QStringLiteral("LOB"), QStringLiteral("PREMIUM")});
        rows.append({QStringLiteral("AB"), QStringLiteral("Auto"), QStringLiteral("100.00")});
        rows.append({QStringLiteral("AB"), QStringLiteral("Auto"), QStringLiteral("50.25")});
        rows.append({QStringLiteral("AB"), QStringLiteral("Fire"), QStringLiteral("10.00")});
        rows.append({QStringLiteral("CD"), QStringLiteral("Auto"), QStringLiteral("1.00")});
        BandReport report;
        // Groups are appended outermost first: PRODUCER, then LOB.
        for (const QString &column : {QStringLiteral("PRODUCER"), QStringLiteral("LOB")}) {
            Group group;
            group.column = column;
            // The lambda copies the column name, because the loop reference does not outlive the
            // loop.
            group.header.draw = [column](BandCanvas &c, const BandContext &ctx) {
                c.text(QRectF(0, 0, 100, 5), QStringLiteral("[") + ctx.text(column), Font);
            };
            group.footer.draw = [column](BandCanvas &c, const BandContext &ctx) {
                c.text(QRectF(0, 0, 100, 5),
                       ctx.text(column) + QStringLiteral(" ") + zqx::report::formatDollars(ctx.sum(QStringLiteral("PREMIUM")))
                           + QStringLiteral("]"),
                       Font);
            };
            report.groups.append(group);
        }
        report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.text(QRectF(0, 0, 100, 5), ctx.text(QStringLiteral("PREMIUM")), Font);
        };
        report.summary.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.text(QRectF(0, 0, 100, 5), QStringLiteral("Grand Total: ") + zqx::report::formatDollars(ctx.sum(QStringLiteral("PREMIUM"))),
                   Font);
        };
        const ReportDocument document = report.build(rows);
        // The inner group closes before the outer one. It also reopens when only the outer value
        // changes: CD's first row starts "[Auto" again although the LOB is still Auto. Sums: Auto
        // 100.00 + 50.25 = 150.25, AB 160.25, grand total 161.25.
        QCOMPARE(document.page(0).texts(),
                 (QStringList{"[AB", "[Auto", "100.00", "50.25", "Auto $150.25]", "[Fire", "10.00", "Fire $10.00]",
                              "AB $160.25]", "[CD", "[Auto", "1.00", "Auto $1.00]", "CD $1.00]",
                              "Grand Total: $161.25"}));
    }

    void newPageGroupsStartAtTheTopOfTheirPage()
    {
        QTemporaryDir dir;
        // Only the second carrier's header forces a break, giving two pages.
        ReportDocument document = settlementLike(true).build(receipts());
        QCOMPARE(document.pageCount(), 2);
        const QStringList second = document.page(1).texts();
        // The new page begins with the group header, and no Birch detail stays behind on page 0.
        QCOMPARE(second.first(), QStringLiteral("Carrier: Birch Insurance"));
        QVERIFY(!document.page(0).texts().contains(QStringLiteral("P-3")));
    }

    void longRunsContinueOnNewPagesWithHeaderAndNumbers()
    {
        BandReport report;
        report.pageHeader.draw = [](BandCanvas &c, const BandContext &) {
            c.text(QRectF(0, 0, 100, 6), QStringLiteral("Column Heading"), Font);
        };
        report.pageFooter.draw = [](BandCanvas &c, const BandContext &) {
            // The tokens stay in the text until the document is rendered, so each page can show
            // the final count of 3.
            c.pageNumberText(QRectF(0, 0, 100, 6), QStringLiteral("Page {page} of {pages}"), Font);
        };
        // The detail band is 10 mm tall, though its text takes only 6 mm.
        report.detail.height = 10;
        report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.text(QRectF(0, 0, 100, 6), QStringLiteral("Row ") + ctx.text(QStringLiteral("N")), Font);
        };
        ReportRows rows({QStringLiteral("N")});
        for (int i = 1; i <= 60; ++i)
            rows.append({i});
        ReportDocument document = report.build(rows);
        // 60 rows of 10 mm on a Letter page (254 mm inside the margins).
        QCOMPARE(document.pageCount(), 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(writePdf(document, path));
        const auto pdf = readPdf(path);
        QCOMPARE(pdf.pageCount(), 3);
        for (int p = 0; p < 3; ++p) {
            QVERIFY(pdf.pages.at(p).contains(QStringLiteral("Column Heading")));
            QVERIFY(pdf.pages.at(p).contains(QStringLiteral("Page %1 of 3").arg(p + 1)));
        }
        QVERIFY(document.page(0).texts().contains(QStringLiteral("Row 1")));
        QVERIFY(document.page(2).texts().contains(QStringLiteral("Row 60")));
        QVERIFY(pdf.pages.at(2).contains(QStringLiteral("Row 60")));
        // No row is printed twice or lost at a break.
        int rowsPrinted = 0;
        for (const Page &page : document.pages())
            for (const QString &t : page.texts())
                if (t.startsWith(QStringLiteral("Row ")))
                    ++rowsPrinted;
        QCOMPARE(rowsPrinted, 60);
        // Nothing is drawn over the footer.
        const qreal footerTop = document.setup().contentSize().height() - 6;
        for (const PageItem &item : document.page(0).items())
            if (item.text.startsWith(QStringLiteral("Row ")))
                QVERIFY(item.rect.bottom() <= footerTop + 0.001);
    }

    void aReportWithoutRowsShowsItsNoDataText()
    {
        BandReport report = settlementLike(false);
        report.noDataText = QStringLiteral("No data for this report.");
        QTemporaryDir dir;
        int pages = 0;
        // Builds empty rows that keep the receipt columns. The exact compare shows that title,
        // groups and summary are all left out and only the no-data text is printed.
        const QString text = pdfOf(report.build(ReportRows(receipts().columns())), dir, &pages);
        QCOMPARE(pages, 1);
        QCOMPARE(text, QStringLiteral("No data for this report."));
    }

    void subReportRowsFollowTheirMasterRow()
    {
        ReportRows policies({QStringLiteral("PK_ID"), QStringLiteral("POLNUM")});
        policies.append({1, QStringLiteral("AUTO-1")});
        policies.append({2, QStringLiteral("AUTO-2")});
        policies.append({3, QStringLiteral("AUTO-3")});
        BandReport report;
        report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.text(QRectF(0, 0, 80, 6), QStringLiteral("Policy ") + ctx.text(QStringLiteral("POLNUM")), Font);
        };
        // Called once per master row. The policy with PK_ID k gets k − 1 vehicles, so AUTO-1 gets
        // none.
        report.sub.rows = [](const BandContext &master) {
            ReportRows vehicles({QStringLiteral("CAR")});
            const int key = master.value(QStringLiteral("PK_ID")).toInt();
            for (int v = 1; v <= key - 1; ++v)
                vehicles.append({QStringLiteral("Car %1.%2").arg(key).arg(v)});
            return vehicles;
        };
        report.sub.header.draw = [](BandCanvas &c, const BandContext &ctx) {
            // ctx.master gives the sub band access to its master row's fields.
            c.text(QRectF(0, 0, 80, 6), QStringLiteral("Vehicles of ") + ctx.master->text(QStringLiteral("POLNUM")), Font);
        };
        report.sub.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.text(QRectF(5, 0, 80, 6), ctx.text(QStringLiteral("CAR")), Font);
        };
        QTemporaryDir dir;
        const QString text = pdfOf(report.build(policies), dir);
        // AUTO-1 has no "Vehicles of" line, so a sub-report without rows prints no header.
        QCOMPARE(text, QStringLiteral("Policy AUTO-1 Policy AUTO-2 Vehicles of AUTO-2 Car 2.1 "
                                      "Policy AUTO-3 Vehicles of AUTO-3 Car 3.1 Car 3.2"));
    }

    void aGrowingMemoPushesTheNextBandDown()
    {
        // Eighty words are far wider than the 60 mm memo, so the text has to wrap over many lines.
        const QString longText = QStringLiteral("word ").repeated(80).trimmed();
        ReportRows rows({QStringLiteral("NOTE")});
        rows.append({longText});
        rows.append({QStringLiteral("short")});
        BandReport report;
        // The band is declared 5 mm tall; the memo makes it grow past that.
        report.detail.height = 5;
        report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            c.memo(QRectF(0, 0, 60, 5), ctx.text(QStringLiteral("NOTE")), Font);
        };
        const ReportDocument document = report.build(rows);
        const QList<PageItem> &items = document.page(0).items();
        QCOMPARE(items.size(), 2);
        const qreal memoHeight = wrappedHeight(longText, Font, 60);
        QVERIFY(memoHeight > 5 * lineHeight(Font));
        // The memo item is as tall as its wrapped text, and the next row starts right at its
        // bottom.
        QCOMPARE(items.at(0).rect.height(), memoHeight);
        QCOMPARE(items.at(1).rect.top(), items.at(0).rect.bottom());
    }

    void hiddenBandsTakeNoRoom()
    {
        ReportRows rows({QStringLiteral("SHOW")});
        rows.append({QStringLiteral("yes")});
        rows.append({QStringLiteral("no")});
        rows.append({QStringLiteral("yes")});
        BandReport report;
        report.detail.height = 8;
        report.detail.draw = [](BandCanvas &c, const BandContext &ctx) {
            if (ctx.text(QStringLiteral("SHOW")) == QStringLiteral("no")) {
                // Setting the height to 0 and drawing nothing hides this row's band.
                c.setHeight(0);
                return;
            }
            c.text(QRectF(0, 0, 50, 6), QStringLiteral("shown"), Font);
        };
        const ReportDocument document = report.build(rows);
        const QList<PageItem> &items = document.page(0).items();
        QCOMPARE(items.size(), 2);
        // The third row sits at 8 mm, straight below the first row's 8 mm band, so the hidden row
        // took no room.
        QCOMPARE(items.at(1).rect.top(), 8.0);
    }

    void datasetRowsKeepExactAmounts()
    {
        zqx::test::TestDatabase db({QStringLiteral("CREATE TABLE T (PK_ID INTEGER NOT NULL PRIMARY KEY, "
                                                   "AMOUNT NUMERIC(18,2), NAME VARCHAR(20), SINCE DATE)")});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO T VALUES (1, 523.17, 'a', '2026-03-04')")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO T VALUES (2, -0.05, 'b', NULL)")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO T VALUES (3, NULL, 'c', NULL)")));
        zqx::Dataset ds(db.connectionName());
        ds.setSql(QStringLiteral("SELECT * FROM T ORDER BY PK_ID"));
        // A fetch batch of 1, with the cursor moved before reading, shows that fromDataset reads
        // every row whatever has been fetched so far.
        ds.setFetchBatchSize(1);
        ds.open();
        ds.next();
        const ReportRows rows = ReportRows::fromDataset(ds);
        // The dataset's record position is the same as before the read.
        QCOMPARE(ds.recNo(), 2);
        QCOMPARE(rows.count(), 3);
        // Column lookup ignores case. Amounts keep their two decimals, and a NULL amount gives an
        // empty text.
        QCOMPARE(rows.text(0, QStringLiteral("amount")), QStringLiteral("523.17"));
        QCOMPARE(rows.text(1, QStringLiteral("AMOUNT")), QStringLiteral("-0.05"));
        QCOMPARE(rows.text(2, QStringLiteral("AMOUNT")), QString());
        // The DATE column comes back as month/day/year without leading zeros.
        QCOMPARE(rows.text(0, QStringLiteral("SINCE")), QStringLiteral("3/4/2026"));
        BandContext all;
        all.rows = &rows;
        all.first = 0;
        all.last = 2;
        // first and last are inclusive row indexes. 523.17 − 0.05 = 523.12, and the NULL row adds
        // nothing.
        QCOMPARE(zqx::report::formatDollars(all.sum(QStringLiteral("AMOUNT"))), QStringLiteral("$523.12"));
    }

    void formatDollars_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "$0.00";
        QTest::newRow("cents") << qint64(7) << "$0.07";
        QTest::newRow("thousands") << qint64(123456) << "$1,234.56";
        QTest::newRow("millions") << qint64(100000000) << "$1,000,000.00";
        // A credit puts the minus sign before the dollar sign; thousands get comma separators.
        QTest::newRow("credit") << qint64(-500) << "-$5.00";
    }
    void formatDollars()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(zqx::report::formatDollars(Money::fromCents(cents)), text);
    }

    void moneyValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("double") << QVariant(523.17) << true << qint64(52317);
        // Text is read with its dollar sign and commas removed. Null and non-numeric values give
        // no amount at all, not zero.
        QTest::newRow("text with sign and comma") << QVariant(QStringLiteral("$1,234.50")) << true << qint64(123450);
        QTest::newRow("negative text") << QVariant(QStringLiteral("-12.5")) << true << qint64(-1250);
        QTest::newRow("null") << QVariant() << false << qint64(0);
        QTest::newRow("words") << QVariant(QStringLiteral("n/a")) << false << qint64(0);
    }
    void moneyValue()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, read);
        QFETCH(qint64, cents);
        const auto amount = zqx::report::moneyValue(value);
        QCOMPARE(amount.has_value(), read);
        if (read)
            QCOMPARE(amount->cents(), cents);
    }
};

ZQX_TEST_CLASS(TestBandReport)
#include "tst_bandreport.moc"
