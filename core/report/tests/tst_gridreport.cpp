/*
 * Checks buildGridReport, which prints the rows of a model as a table. Each test fills a
 * QStandardItemModel with "rNcM" cells and builds the document. Some also write it as a PDF and
 * read the text back. They check the title, headings, rows and footers, the default page being
 * wider than tall, how fitGridColumns shrinks wide grids to the page width, and the headings and
 * page numbers repeated on long grids.
 */
#include "PdfText.h"
#include "TestRegistry.h"
#include "core/report/GridReport.h"
#include "core/report/ReportRenderer.h"

#include <QPdfDocument>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx::report;
using zqx::test::readPdf;

namespace {

// Headings are "Heading 1".."Heading n" and cells are "r<row>c<column>", both counted from 1. The
// model owns the items passed to setItem.
std::unique_ptr<QStandardItemModel> holders(int rows, int columns = 3)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int c = 0; c < columns; ++c)
        model->setHeaderData(c, Qt::Horizontal, QStringLiteral("Heading %1").arg(c + 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r + 1).arg(c + 1)));
    return model;
}

} // namespace

class TestGridReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridPrintsTitleHeadingsRowsAndFooters()
    {
        auto model = holders(2);
        GridPrintOptions options;
        options.title = QStringLiteral("Certificate Holders for Auto: Smith, John Policy PA-100");
        options.footerLeft = QStringLiteral("Carrier: Acme Mutual");
        options.footerRight = QStringLiteral("Printed: 3/4/2026 9:05 am");
        ReportDocument document = buildGridReport(*model, options);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        QVERIFY(writePdf(document, path));
        const auto pdf = readPdf(path);
        QCOMPARE(pdf.pageCount(), 1);
        const QString text = zqx::test::squeezed(pdf.all());
        QVERIFY2(text.contains(options.title), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Heading 1 Heading 2 Heading 3")));
        QVERIFY(text.contains(QStringLiteral("r1c1 r1c2 r1c3")));
        QVERIFY(text.contains(QStringLiteral("r2c1 r2c2 r2c3")));
        // On a one-page grid each footer text appears exactly once.
        QCOMPARE(text.count(QStringLiteral("Carrier: Acme Mutual")), 1);
        QCOMPARE(text.count(QStringLiteral("Printed: 3/4/2026 9:05 am")), 1);
        QPdfDocument file;
        QCOMPARE(file.load(path), QPdfDocument::Error::None);
        // Only the title and footers were set, so a page wider than tall comes from the default
        // options.
        QVERIFY(file.pagePointSize(0).width() > file.pagePointSize(0).height());
    }

    void wideGridsShrinkToThePageWidth_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("three columns fit") << 3 << false;
        QTest::newRow("forty columns shrink") << 40 << true;
    }
    void wideGridsShrinkToThePageWidth()
    {
        QFETCH(int, columns);
        QFETCH(bool, shrunk);
        auto model = holders(2, columns);
        GridPrintOptions options;
        const ReportRows rows = ReportRows::fromModel(*model);
        QList<int> all;
        for (int c = 0; c < columns; ++c)
            all.append(c);
        const qreal width = options.setup.contentSize().width();
        // A factor below 1 means fitGridColumns had to shrink the column widths. Either way their
        // total must fit the printable width, within 0.001 mm for rounding.
        const GridColumns fit = fitGridColumns(rows, all, options.font, width, options.maxColumnWidth);
        qreal total = 0;
        for (qreal w : fit.widths)
            total += w;
        QCOMPARE(fit.factor < 1.0, shrunk);
        QVERIFY(total <= width + 0.001);
        ReportDocument document = buildGridReport(*model, options);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.pdf"));
        QVERIFY(writePdf(document, path));
        // Every column reaches the page, the last one included.
        const QString text = readPdf(path).all();
        // The last column's cell of the last row appears in the PDF, so no column is cut off on
        // the right.
        QVERIFY(text.contains(QStringLiteral("r2c%1").arg(columns)));
        for (const PageItem &item : document.page(0).items())
            QVERIFY(item.rect.right() <= width + 0.001);
    }

    void longGridsRepeatTheirHeadingsOnEveryPage()
    {
        // 150 rows need at least three pages.
        auto model = holders(150);
        GridPrintOptions options;
        options.footerCenter = QStringLiteral("Page {page} of {pages}");
        ReportDocument document = buildGridReport(*model, options);
        QVERIFY(document.pageCount() >= 3);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QVERIFY(writePdf(document, path));
        const auto pdf = readPdf(path);
        QCOMPARE(pdf.pageCount(), document.pageCount());
        for (int p = 0; p < pdf.pageCount(); ++p) {
            QVERIFY(pdf.pages.at(p).contains(QStringLiteral("Heading 1")));
            // Each page repeats the headings and shows its own number and the final page count.
            QVERIFY(pdf.pages.at(p).contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pdf.pageCount())));
        }
        QVERIFY(pdf.pages.last().contains(QStringLiteral("r150c3")));
    }
};

ZQX_TEST_CLASS(TestGridReport)
#include "tst_gridreport.moc"
