/*
 * Builds a throwaway document store and checks the document manager window against it. Each test
 * slot makes its own Fixture: a temporary DocMan folder with a JPG, a three-page TIFF and a
 * one-page PDF; a database with household 1234; four index rows for that account, one naming a
 * file that is never written; and a recording message service that answers yes. The slots then
 * open the window on that session and check what it shows, how import and paste add rows, how a
 * TIFF page edit is saved, how a TIFF is deleted, and how filtering and sorting change the list.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "documents/DocumentIndex.h"
#include "documents/TiffFile.h"
#include "documents/ui/DocumentManagerWindow.h"
#include "documents/ui/DocumentViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::documents;
using namespace zqx::documents::ui;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Fills the whole image with `color`, draws a border 10 px in from each edge and centres `text` at
// a pixel size of h / 8. A point such as (40, 40) lies inside the border and away from the text,
// so it keeps the fill colour.
QImage picture(int w, int h, QColor color, const QString &text)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(h / 8);
    p.setFont(f);
    p.drawRect(10, 10, w - 20, h - 20);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Saves a screenshot only when ZQX_SCREENSHOT_DIR is set; otherwise it does nothing, so the tests
// never need a writable screenshot folder.
void shot(QWidget &w, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

struct Fixture
{
    // Members are built in declaration order, so `db` exists before `index` asks for its
    // connection name, and `messages` exists before `scope` takes its address.
    Fixture()
        : db(TestDatabase::BaseSchema{},
             {"INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1234, 'A', 'Baker', 'Ann')"})
        , index(db.connectionName())
        , scope(&messages)
    {
        // The trailing '/' lets file names be appended directly, as every path below does.
        folder = dir.path() + QStringLiteral("/DocMan/");
        QDir().mkpath(folder);
        picture(800, 600, QColor(255, 240, 200), "Photo of the roof").save(folder + "1234_AALGD11001.JPG", "JPG");
        // Each page gets its own fill colour, so a test can tell from one pixel which page is
        // shown.
        WriteTiffPages(folder + "1234_AALGD11002.TIF",
                       {picture(850, 1100, Qt::white, "Page 1"), picture(850, 1100, QColor(230, 240, 255), "Page 2"),
                        picture(850, 1100, QColor(230, 255, 230), "Page 3")});
        // At 72 dpi the 500×200 text box is in points; the writer produces a single page.
        QPdfWriter pdf(folder + "1234_AALGD11003.PDF");
        pdf.setResolution(72);
        QPainter painter(&pdf);
        QFont f = painter.font();
        f.setPointSize(28);
        painter.setFont(f);
        painter.drawText(QRect(0, 0, 500, 200), Qt::AlignCenter, QStringLiteral("Declarations page"));
        // Ending the painter finishes the PDF file before the window can open it.
        painter.end();
        jpg = index.addRow(1234, "Ann Baker", "1234_AALGD11001.JPG", "Roof photo");
        tiff = index.addRow(1234, "Ann Baker", "1234_AALGD11002.TIF", "Signed application");
        pdfKey = index.addRow(1234, "Ann Baker", "1234_AALGD11003.PDF", "Declarations");
        // This row's file is never created; it checks how the window handles a document that is
        // not on disk.
        missing = index.addRow(1234, "Ann Baker", "1234_GONE.JPG", "Lost scan");
        session.accountKey = "1234";
        session.accountName = "Ann Baker";
        session.docManFolder = folder;
        session.userCode = "ANN";
        // With yes as the default answer, confirmation questions such as the one asked on delete
        // go ahead without a user.
        messages.setDefaultAnswer(mrYes);
    }
    // The caller owns the window. Each test declares it after `f`, so it is destroyed first, while
    // the database and folder still exist.
    std::unique_ptr<DocumentManagerWindow> open()
    {
        auto w = std::make_unique<DocumentManagerWindow>(session, db.connectionName());
        w->resize(1280, 800);
        w->show();
        return w;
    }
    QTemporaryDir dir;
    QString folder;
    TestDatabase db;
    DocumentIndex index;
    RecordingMessageService messages;
    ScopedMessageService scope;
    DocManSession session;
    // Primary keys returned by addRow, used to move the window to each document.
    qint64 jpg = 0, tiff = 0, pdfKey = 0, missing = 0;
};

} // namespace

class TestDocumentManagerWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsEachKindOfDocument()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        auto w = f.open();
        // Four rows: the JPG, the TIFF, the PDF and the missing file.
        QCOMPARE(w->rows().size(), 4);
        // The document waits for the scroll pause before it shows.
        QVERIFY(w->moveToDocument(f.jpg));
        // QTRY_COMPARE polls until the value matches or the timeout ends, which covers the delay
        // before the document shows.
        QTRY_COMPARE(w->viewer()->shown(), DocumentViewer::Shown::Image);
        QCOMPARE(w->viewCaption(), QStringLiteral("Image View:"));
        QVERIFY(!w->viewer()->currentImage().isNull());
        w->viewer()->imageView()->fitBest();
        shot(*w, "docman-image");

        QVERIFY(w->moveToDocument(f.tiff));
        QTRY_COMPARE(w->viewer()->shown(), DocumentViewer::Shown::Tiff);
        QCOMPARE(w->viewer()->pageCount(), 3);
        QCOMPARE(w->viewer()->pageThumbs()->count(), 3);
        // The zoom is set before the page changes, so the two checks below prove that changing
        // pages keeps it at 37.
        w->viewer()->imageView()->setZoom(37);
        w->viewer()->selectPage(1);
        QCOMPARE(w->viewer()->imageView()->zoom(), 37.0);
        // Page index 1 is the second page, whose fill is (230, 240, 255).
        QCOMPARE(QColor(w->viewer()->currentImage().pixel(40, 40)), QColor(230, 240, 255));
        w->viewer()->selectPage(2);
        QCOMPARE(w->viewer()->imageView()->zoom(), 37.0);
        shot(*w, "docman-tiff");

        QVERIFY(w->moveToDocument(f.pdfKey));
        QTRY_COMPARE(w->viewer()->shown(), DocumentViewer::Shown::Pdf);
        QCOMPARE(w->viewer()->pdfDocument()->pageCount(), 1);
        // Rotation is offered only for images, not for a PDF.
        QVERIFY(!w->action("mnuRotate1")->isEnabled());
        // Lets pending events run for 200 ms before the screenshot is taken.
        QTest::qWait(200);
        shot(*w, "docman-pdf");

        // Cleared here, so the count below covers only the move to the missing document.
        f.messages.clear();
        QVERIFY(w->moveToDocument(f.missing));
        QTRY_COMPARE(w->viewCaption(), QStringLiteral("Photo/Image View:"));
        // A missing file shows no message; the view only changes its caption.
        QCOMPARE(f.messages.requests().size(), 0);
        QVERIFY(w->viewer()->currentImage().isNull());
    }

    void importAndPasteLandOnTheNewRow()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        auto w = f.open();
        // The file holds 1024 'x' bytes and is not a real PDF; the test checks only the new row
        // and the copied file.
        QFile source(f.dir.filePath("letter.pdf"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(QByteArray(1024, 'x'));
        source.close();
        w->importFile(source.fileName());
        QCOMPARE(w->rows().size(), 5);
        QVERIFY(w->currentDocument().caption.startsWith("Imported "));
        QVERIFY(QFile::exists(f.folder + w->currentDocument().imageName));

        QApplication::clipboard()->setImage(picture(200, 100, Qt::yellow, "clip"));
        w->pasteFromClipboard();
        QCOMPARE(w->rows().size(), 6);
        QVERIFY(w->currentDocument().caption.startsWith("Pasted "));
        QVERIFY(w->currentDocument().imageName.endsWith(".PNG"));
        QCOMPARE(QImage(f.folder + w->currentDocument().imageName).size(), QSize(200, 100));
        // Three fixture files plus the imported and the pasted one make 5; the missing row never
        // had a file.
        QCOMPARE(QDir(f.folder).entryList(QDir::Files).size(), 5);
    }

    void editingATiffPageKeepsEveryPage()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        auto w = f.open();
        QVERIFY(w->moveToDocument(f.tiff));
        // Loads the document at once, so selectPage and the edit work on the TIFF's pages without
        // waiting for the delay.
        w->LoadSelectedDocument();
        w->viewer()->selectPage(1);
        // A 90° turn swaps the size of page 1 from 850×1100 to 1100×850.
        w->viewer()->replaceCurrentImage(w->viewer()->currentImage().transformed(QTransform().rotate(90)));
        QVERIFY(w->SaveImage());
        const QList<QImage> pages = ReadTiffPages(f.folder + "1234_AALGD11002.TIF");
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(1).size(), QSize(1100, 850));
        // Page 0 keeps its size, so only the edited page changed and all three pages were written
        // back.
        QCOMPARE(pages.at(0).size(), QSize(850, 1100));
    }

    void deletingATiffAsksAboutEveryPage()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        auto w = f.open();
        QVERIFY(w->moveToDocument(f.tiff));
        f.messages.clear();
        w->deleteDocument();
        // Deleting the TIFF asks exactly one question, whatever its page count.
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith("This will delete all three pages"));
        QCOMPARE(w->rows().size(), 3);
        QVERIFY(!QFile::exists(f.folder + "1234_AALGD11002.TIF"));
        // A pk of 0 means the index no longer finds the deleted row.
        QCOMPARE(f.index.row(f.tiff).pk, qint64(0));
    }

    void filterAndSort()
    {
        Fixture f;
        QVERIFY2(f.db.isOpen(), qPrintable(f.db.lastError()));
        // Two rows get the category "Policy", so the filter below should keep exactly those two.
        DocumentRow row = f.index.row(f.pdfKey);
        row.category = "Policy";
        f.index.saveFields(row);
        row = f.index.row(f.jpg);
        row.category = "Policy";
        f.index.saveFields(row);
        auto w = f.open();
        w->applyFilter({DocumentListQuery::ByCategory, "Policy", 12});
        QVERIFY(w->isFiltered());
        QCOMPARE(w->rows().size(), 2);
        // The PDF row comes first before any sort is chosen.
        QCOMPARE(w->rows().at(0).caption, QStringLiteral("Declarations"));
        w->SortDocuments(14);
        QCOMPARE(w->rows().at(0).caption, QStringLiteral("Roof photo"));
        QCOMPARE(w->rows().size(), 2);
        // The filter button's text shows that a filter is active.
        QCOMPARE(w->action("dxBarBtnFilter")->text(), QStringLiteral("Filtered"));
        w->applyFilter({DocumentListQuery::None, {}, 14});
        // A query of None removes the filter and brings back all four rows.
        QCOMPARE(w->rows().size(), 4);
    }
};

ZQX_TEST_CLASS(TestDocumentManagerWindow)
#include "tst_documentmanagerwindow.moc"
