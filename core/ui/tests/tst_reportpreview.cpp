/*
 * Builds a two-page report in either orientation and checks that it reaches both the print preview
 * dialog and a PDF printer. twoPages puts plain text on page one and a page-number template on
 * page two. The PDF case then expects that template filled in as "Page 2 of 2". The preview case
 * reads page count, title, printer orientation and zoom mode from the dialog's
 * QPrintPreviewWidget. It saves a screenshot only when an environment variable names a directory.
 */
#include "TestRegistry.h"
#include "core/report/ReportRenderer.h"
#include "core/ui/ReportPreview.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::report;

namespace {

ReportDocument twoPages(QPageLayout::Orientation orientation)
{
    PageSetup setup;
    setup.orientation = orientation;
    setup.documentName = QStringLiteral("Auto Schedule");
    ReportDocument document(setup);
    const QFont font(QStringLiteral("Sans Serif"), 12);
    document.addPage().text(QRectF(0, 0, 150, 10), QStringLiteral("First page"), font);
    // The {page} and {pages} placeholders are expected to be replaced when the page is rendered,
    // as the PDF text check confirms.
    document.addPage().pageNumberText(QRectF(0, 0, 150, 10), QStringLiteral("Page {page} of {pages}"), font);
    return document;
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewShowsEveryPageOnTheDocumentsPaper_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << int(QPageLayout::Portrait);
        QTest::newRow("landscape") << int(QPageLayout::Landscape);
    }
    void previewShowsEveryPageOnTheDocumentsPaper()
    {
        QFETCH(int, orientation);
        ReportDocument document = twoPages(QPageLayout::Orientation(orientation));
        QPrinter printer(QPrinter::HighResolution);
        PreviewRequest request;
        request.caption = QStringLiteral("Auto Schedule");
        // The dialog is created without a parent, so the unique_ptr is what deletes it at the end
        // of the test.
        std::unique_ptr<QPrintPreviewDialog> dialog(ReportPreview::create(document, request, printer, nullptr));
        dialog->show();
        auto *widget = dialog->findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        // Rendering of the preview can finish after later event processing, so QTRY_COMPARE polls
        // the page count until it reaches 2 or times out.
        widget->updatePreview();
        QTRY_COMPARE(widget->pageCount(), 2);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Auto Schedule"));
        // The printer's orientation is expected to follow the document's page setup, not the
        // printer's own default.
        QCOMPARE(int(printer.pageLayout().orientation()), orientation);
        QCOMPARE(widget->zoomMode(), QPrintPreviewWidget::FitToWidth);
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog->grab().save(shots + QStringLiteral("/print-preview-%1.png").arg(orientation));
    }

    void printingToAPdfPrinterWritesThePages()
    {
        // The temporary directory and the PDF inside it are removed when dir goes out of scope.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        ReportDocument document = twoPages(QPageLayout::Portrait);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QVERIFY(ReportPreview::print(document, printer));
        QPdfDocument pdf;
        // load reports failure through its error enum, so comparing with None makes a load failure
        // show up as a failed check.
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 2);
        QVERIFY(pdf.getAllText(0).text().contains(QStringLiteral("First page")));
        QVERIFY(pdf.getAllText(1).text().contains(QStringLiteral("Page 2 of 2")));
    }
};

ZQX_TEST_CLASS(TestReportPreview)
#include "tst_reportpreview.moc"
