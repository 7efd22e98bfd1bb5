/*
 * Checks that pages built in a ReportDocument reach the PDF that writePdf produces. The tests
 * cover each page's texts, boxes and lines, page-number placeholders filled from the whole
 * document, paper size and orientation, vertical text, images and filled boxes, and failure on an
 * empty document or an unwritable path. Each file test builds the document in memory, writes it
 * into a QTemporaryDir and reads it back. readPdf gives the text of each page, and QPdfDocument
 * gives page sizes and rendered pixels. The last two tests call the wrapping helpers directly and
 * write no file.
 */
#include "PdfText.h"
#include "TestRegistry.h"
#include "core/report/ReportRenderer.h"

#include <QPdfDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx::report;
using zqx::test::readPdf;

class TestReportPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pdfHasEveryPageWithItsTexts()
    {
        // QTemporaryDir removes the folder and the PDF in it when the test returns, so runs leave
        // nothing behind.
        QTemporaryDir dir;
        ReportDocument document;
        const QFont font(QStringLiteral("Sans Serif"), 11);
        for (const QString &word : {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")}) {
            Page &page = document.addPage();
            page.text(QRectF(10, 10, 100, 10), QStringLiteral("Page of ") + word, font);
            page.box(QRectF(5, 5, 150, 30));
            page.line(QPointF(5, 40), QPointF(150, 40), 0.5);
        }
        const QString path = dir.filePath(QStringLiteral("three.pdf"));
        QString error;
        // writePdf fills error when it fails, and the text becomes the failure message.
        QVERIFY2(writePdf(document, path, &error), qPrintable(error));
        const auto pdf = readPdf(path);
        QVERIFY(pdf.loaded);
        QCOMPARE(pdf.pageCount(), 3);
        QVERIFY(pdf.pages.at(0).contains(QStringLiteral("Page of Alpha")));
        QVERIFY(pdf.pages.at(1).contains(QStringLiteral("Page of Bravo")));
        // "Page of Bravo" has no "Alpha" in it, so this shows that the first page's text does not
        // appear on the second page.
        QVERIFY(!pdf.pages.at(1).contains(QStringLiteral("Alpha")));
        QVERIFY(pdf.pages.at(2).contains(QStringLiteral("Page of Charlie")));
    }

    void pageNumbersCountTheWholeDocument()
    {
        QTemporaryDir dir;
        ReportDocument document;
        const QFont font(QStringLiteral("Sans Serif"), 10);
        for (int i = 0; i < 3; ++i)
            document.addPage().pageNumberText(QRectF(0, 0, 80, 8), QStringLiteral("Page {page} of {pages}"), font);
        const QString path = dir.filePath(QStringLiteral("numbers.pdf"));
        QVERIFY(writePdf(document, path));
        const auto pdf = readPdf(path);
        QCOMPARE(pdf.pageCount(), 3);
        // Page 2 must already read "of 3", so the total counts every page of the document, not
        // only those written before it. On failure the page's extracted text is printed.
        QVERIFY2(pdf.pages.at(1).contains(QStringLiteral("Page 2 of 3")), qPrintable(pdf.pages.at(1)));
        QVERIFY(pdf.pages.at(2).contains(QStringLiteral("Page 3 of 3")));
    }

    // Each row stores the orientation as an int, which is cast back to QPageLayout::Orientation.
    // The wide column says whether the page's width must exceed its height.
    void orientationAndPaperReachTheFile_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("wide");
        QTest::newRow("portrait") << int(QPageLayout::Portrait) << false;
        QTest::newRow("landscape") << int(QPageLayout::Landscape) << true;
    }
    void orientationAndPaperReachTheFile()
    {
        QFETCH(int, orientation);
        QFETCH(bool, wide);
        QTemporaryDir dir;
        PageSetup setup;
        // Only the orientation is set. The paper stays at PageSetup's default, which the checks
        // below expect to be Letter.
        setup.orientation = QPageLayout::Orientation(orientation);
        ReportDocument document(setup);
        document.addPage().text(QRectF(0, 0, 50, 10), QStringLiteral("x"), QFont());
        const QString path = dir.filePath(QStringLiteral("o.pdf"));
        QVERIFY(writePdf(document, path));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        const QSizeF points = pdf.pagePointSize(0);
        // Letter: 612 by 792 points.
        QCOMPARE(qRound(std::max(points.width(), points.height())), 792);
        // Taking the max and min checks the Letter size in either orientation. The next line then
        // checks which way round the page is.
        QCOMPARE(qRound(std::min(points.width(), points.height())), 612);
        QCOMPARE(points.width() > points.height(), wide);
    }

    void verticalTextIsWritten()
    {
        QTemporaryDir dir;
        ReportDocument document;
        document.addPage().verticalText(QPointF(20, 80), 40, 6, QStringLiteral("Company"),
                                        QFont(QStringLiteral("Sans Serif"), 10));
        const QString path = dir.filePath(QStringLiteral("v.pdf"));
        QVERIFY(writePdf(document, path));
        QVERIFY(readPdf(path).all().contains(QStringLiteral("Company")));
        // The first item on page 0 is the vertical text, stored with a rotation of 90 degrees, and
        // its text must still extract as "Company".
        QCOMPARE(document.page(0).items().first().rotation, 90.0);
    }

    void imagesAndFilledBoxesReachThePage()
    {
        QTemporaryDir dir;
        ReportDocument document;
        Page &page = document.addPage();
        QImage red(20, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        page.image(QRectF(10, 10, 40, 20), red, true); // kept square, centred: 20 by 20 at x 20
        page.box(QRectF(10, 60, 40, 20), 0, QColor(Qt::blue));
        page.checkBox(QPointF(10, 100), 10, true);
        const QString path = dir.filePath(QStringLiteral("img.pdf"));
        QVERIFY(writePdf(document, path));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        // 2 pixels a millimetre; the printable area starts 12.7 mm in.
        const qreal k = 2.0;
        // Letter measures 215.9 by 279.4 mm, so at 2 pixels a millimetre the render is 432 by 559
        // pixels (431.8 and 558.8 rounded).
        const QSize size(qRound(215.9 * k), qRound(279.4 * k));
        const QImage shot = pdf.render(0, size);
        // Turns a position in millimetres from the printable area's corner into a pixel. For
        // example, (30, 20) becomes pixel (qRound(42.7 * 2), qRound(32.7 * 2)) = (85, 65).
        auto at = [&](qreal x, qreal y) { return shot.pixelColor(qRound((12.7 + x) * k), qRound((12.7 + y) * k)); };
        // (30, 20) lies inside the centred 20 by 20 image, which spans x 20 to 40, so the pixel
        // must be red.
        QVERIFY(at(30, 20).red() > 240);
        QVERIFY(at(30, 20).green() < 30);
        // A pixel counts as empty when it is either transparent or white, so the checks hold for
        // either background.
        auto blank = [](const QColor &c) { return c.alpha() == 0 || c == QColor(Qt::white); };
        // Left of the kept-aspect image: nothing drawn.
        QVERIFY(blank(at(14, 20)));
        // The blue box spans y 60 to 80, so (30, 70) is its middle. (30, 90) lies below it and
        // must be empty.
        QVERIFY(at(30, 70).blue() > 200 && at(30, 70).red() < 30);
        QVERIFY(blank(at(30, 90)));
        // The tick of the checked box crosses its centre.
        QVERIFY(!blank(at(15, 105)));
    }

    // An empty document must fail with a message and leave no file behind. A document with a page
    // must also fail when its folder does not exist, and the message must name the path.
    void unwritableFileOrEmptyDocumentFails()
    {
        QTemporaryDir dir;
        ReportDocument empty;
        QString error;
        QVERIFY(!writePdf(empty, dir.filePath(QStringLiteral("e.pdf")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("e.pdf"))));

        ReportDocument one;
        one.addPage().text(QRectF(0, 0, 10, 10), QStringLiteral("x"), QFont());
        const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
        // The error is cleared so the next check sees only the second call's message.
        error.clear();
        QVERIFY(!writePdf(one, inMissingFolder, &error));
        QVERIFY(error.contains(inMissingFolder));
    }

    void wrapLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QStringList>("lines");
        // Rows: CR LF counts as a single break, an empty line stays an empty entry, runs of blanks
        // become one blank, and a word wider than the width stays whole on its own line. Widths of
        // 0 and 1 force a break at every blank.
        QTest::newRow("fits") << "one two" << 200.0 << QStringList{"one two"};
        QTest::newRow("breaks at blanks") << "aaaa bbbb cccc" << 0.0 << QStringList{"aaaa", "bbbb", "cccc"};
        QTest::newRow("line breaks kept") << "first\r\nsecond" << 200.0 << QStringList{"first", "second"};
        QTest::newRow("empty line kept") << "a\n\nb" << 200.0 << QStringList{"a", "", "b"};
        QTest::newRow("blanks squeezed") << "a    b" << 200.0 << QStringList{"a b"};
        QTest::newRow("one long word stays whole") << "Supercalifragilistic" << 1.0
                                                   << QStringList{"Supercalifragilistic"};
    }
    void wrapLines()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(QStringList, lines);
        // The name is fully qualified because this slot is also called wrapLines, and inside the
        // class that member would hide the free function.
        QCOMPARE(zqx::report::wrapLines(text, QFont(QStringLiteral("Sans Serif"), 10), width), lines);
    }

    void wrappingBreaksBeforeTheWordThatNoLongerFits()
    {
        const QFont font(QStringLiteral("Sans Serif"), 10);
        const QString head = QStringLiteral("The quick brown fox");
        // Room for the head and a little more, not for the next word.
        const qreal width = textWidth(head, font) + textWidth(QStringLiteral("ju"), font);
        const QStringList lines = zqx::report::wrapLines(head + QStringLiteral(" jumps over"), font, width);
        QCOMPARE(lines, (QStringList{head, QStringLiteral("jumps over")}));
        // wrappedHeight must agree with wrapLines: two lines give twice the line height.
        QCOMPARE(wrappedHeight(head + QStringLiteral(" jumps over"), font, width), 2 * lineHeight(font));
    }
};

ZQX_TEST_CLASS(TestReportPage)
#include "tst_reportpage.moc"
