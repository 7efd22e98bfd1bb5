/*
 * Tests the certificate printing helpers and the liability certificate page. NeedsWordwrap is
 * driven by data rows whose widths are measured with the same fixed font it is given. Printing
 * goes through a process-wide PrintOutput and a beep handler, both set by the tests. PdfOutput
 * turns the page's preview into a PDF file that QPdfDocument reads back. FailingOutput makes every
 * preview fail, so the reported error can be checked. cleanup() resets both hooks after each test
 * so a stack object that has gone is never left installed.
 */
#include "../../tests/CorrespondenceFixture.h"
#include "TestRegistry.h"

#include "core/app/Utils.h"
#include "correspondence/ui/CertificateRenderer.h"
#include "correspondence/ui/LiabilityCertificatePage.h"
#include "correspondence/ui/PrintOutput.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence::ui;

namespace {

// Prints into a PDF file instead of a preview, for reading back.
struct PdfOutput : PrintOutput
{
    // Target file that pdf() writes when a preview is asked for.
    QString path;
    // Counts preview calls so the test can prove the button printed exactly once.
    int previews = 0;
    // Passes the same painter to pdf(), so what the page draws for a preview lands in the file,
    // and the preview reports pdf()'s result.
    bool preview(QWidget *, const QString &documentName, const PagePainter &paint) override
    {
        ++previews;
        return pdf(path, documentName, paint);
    }
};

struct FailingOutput : PrintOutput
{
    // Reports failure without painting, which the page must turn into a message.
    bool preview(QWidget *, const QString &, const PagePainter &) override { return false; }
};

QFont testFont()
{
    // A named font at a fixed pixel size keeps the measured widths and the wrapping on the same
    // metrics.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

int widthOf(const QString &text)
{
    // Widths in the data rows are measured, not hard-coded, so each case keeps its meaning
    // whatever the installed font's advances.
    return QFontMetrics(testFont()).horizontalAdvance(text);
}

} // namespace

class TestCertificatePages : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Both hooks are global; leaving a stack PdfOutput or counting lambda installed would
        // leave a dangling pointer or a stale handler for the next test.
        setPrintOutput(nullptr);
        setErrorBeepHandler({});
    }

    void wordWrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QStringList>("rows");
        const QString three = QStringLiteral("alpha beta gamma");
        // The width equals the text's own width, so nothing wraps and the output list must stay
        // untouched.
        QTest::newRow("fits") << three << widthOf(three) << false << QStringList();
        // The width is just short of "gamma", so the last word alone moves to a second row.
        QTest::newRow("one word too long")
            << three << widthOf(QStringLiteral("alpha beta gam")) << true
            << QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma")};
        // Room for "gamma " plus one pixel fits any single word but not "alpha beta", so each word
        // gets its own row.
        QTest::newRow("each word on its row")
            << three << widthOf(QStringLiteral("gamma ")) + 1 << true
            << QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
        // A word wider than the limit forms its own row unbroken, and the words after it still
        // wrap normally.
        QTest::newRow("over-wide word stays whole and wrapping goes on")
            << QStringLiteral("Extraordinarily ab cd ef") << widthOf(QStringLiteral("ab cd ")) + 1 << true
            << QStringList{QStringLiteral("Extraordinarily"), QStringLiteral("ab cd"), QStringLiteral("ef")};
        QTest::newRow("single over-wide word") << QStringLiteral("Extraordinarily") << widthOf(QStringLiteral("Extra"))
                                               << true << QStringList{QStringLiteral("Extraordinarily")};
        // Line feeds force row breaks, and a row wider than 5 pixels is still kept whole.
        QTest::newRow("line feeds give exact rows whatever their width")
            << QStringLiteral("first line that is long\r\nb\r\nthird") << 5 << true
            << QStringList{QStringLiteral("first line that is long"), QStringLiteral("b"), QStringLiteral("third")};
    }
    void wordWrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, wrapped);
        QFETCH(QStringList, rows);
        // Pre-filled so the test shows the list is left alone when no wrap is needed, and replaced
        // rather than appended to when one is.
        QStringList out{QStringLiteral("left over")};
        QCOMPARE(NeedsWordwrap(text, width, out, testFont()), wrapped);
        if (wrapped)
            QCOMPARE(out, rows);
        else
            QCOMPARE(out, QStringList{QStringLiteral("left over")});
    }

    void liabilityCertificateIsOnePortraitLetterPage()
    {
        test::CorrespondenceFixture f;
        QTemporaryDir dir;
        PdfOutput out;
        out.path = dir.filePath(QStringLiteral("cert.pdf"));
        // With PdfOutput installed, clicking print preview writes cert.pdf instead of showing a
        // preview.
        setPrintOutput(&out);
        LiabilityCertificatePage page;
        page.edit(QStringLiteral("eCompanyA"))->setText(QStringLiteral("Granite Mutual"));
        page.edit(QStringLiteral("PolNumComprehensiveForm"))->setText(QStringLiteral("GL-99812"));
        page.memo(QStringLiteral("mmoInsured"))->setPlainText(QStringLiteral("Harbor Bakery LLC\n12 Pier Road\nEnid OK 73701"));
        page.memo(QStringLiteral("mmoCertHolder"))->setPlainText(QStringLiteral("First Prairie Bank\nLoan # : 4471"));
        page.findChild<QCheckBox *>(QStringLiteral("ckCargo"))->setChecked(true);
        // A label captioned exactly "Version:" stays off the paper; one that
        // only contains it is printed.
        page.addLabel(QStringLiteral("lblVersion"), QStringLiteral("Version:"), 600, 1010, 60);
        // Contains "Version:" without being exactly that caption, so it must be printed.
        page.addLabel(QStringLiteral("lblVersionText"), QStringLiteral("Version: 7"), 680, 1010, 90);
        page.printPreviewButton()->click();
        QCOMPARE(out.previews, 1);
        // No user message means printing went through without an error report.
        QVERIFY(f.messages.requests().isEmpty());

        QPdfDocument pdf;
        QCOMPARE(pdf.load(out.path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 1);
        const QSizeF size = pdf.pagePointSize(0);
        // 612 by 792 points is a US Letter page in portrait (8.5 by 11 inches at 72 points per
        // inch). A one-point tolerance allows for rounding.
        QVERIFY2(qAbs(size.width() - 612) < 1 && qAbs(size.height() - 792) < 1, qPrintable(QString::number(size.width())));
        // simplified() collapses line breaks and runs of spaces, so phrases drawn across lines or
        // with wide gaps still match.
        const QString text = pdf.getAllText(0).text().simplified();
        for (const QString &expected :
             {QStringLiteral("CERTIFICATE OF LIABILITY INSURANCE"), QStringLiteral("confers no rights upon the certificate holder"),
              QStringLiteral("reduced by paid claims"), QStringLiteral("days written notice"), QStringLiteral("Granite Mutual"),
              QStringLiteral("GL-99812"), QStringLiteral("Harbor Bakery LLC"), QStringLiteral("12 Pier Road"),
              QStringLiteral("Loan # : 4471"), QStringLiteral("Version: 7")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // Only "Version: 7" supplies the text, which proves the label captioned exactly "Version:"
        // was left off.
        QCOMPARE(text.count(QStringLiteral("Version:")), 1);
        // The page is back to its own colour after printing.
        QVERIFY(page.page()->palette().color(QPalette::Window) != QColor(Qt::white));
    }

    void failedPreviewIsReported()
    {
        test::CorrespondenceFixture f;
        FailingOutput out;
        setPrintOutput(&out);
        LiabilityCertificatePage page;
        // The page reports the failed preview through its return value and a single message with
        // this text.
        QVERIFY(!page.printPreview());
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("The page could not be printed."));
    }

    void companyLetterTakesAtoD_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        // Lower-case letters A to D are stored upper-case.
        QTest::newRow("lower-case b") << QStringLiteral("b") << QStringLiteral("B") << 0;
        QTest::newRow("upper-case D") << QStringLiteral("D") << QStringLiteral("D") << 0;
        // Letters beyond D and digits are dropped, with one beep for each refused key.
        QTest::newRow("e refused") << QStringLiteral("e") << QString() << 1;
        QTest::newRow("digit refused") << QStringLiteral("1") << QString() << 1;
        // A blank is let through unchanged.
        QTest::newRow("blank passes") << QStringLiteral(" ") << QStringLiteral(" ") << 0;
    }
    void companyLetterTakesAtoD()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        int sounded = 0;
        setErrorBeepHandler([&sounded] { ++sounded; });
        LiabilityCertificatePage page;
        QLineEdit *letter = page.edit(QStringLiteral("eABCD_Cargo"));
        QVERIFY(letter);
        QTest::keyClicks(letter, typed);
        QCOMPARE(letter->text(), shown);
        QCOMPARE(sounded, beeps);
        // Backspace clearing the field shows only the one accepted character was stored.
        if (!shown.isEmpty()) {
            QTest::keyClick(letter, Qt::Key_Backspace);
            QCOMPARE(letter->text(), QString());
        }
    }
};

ZQX_TEST_CLASS(TestCertificatePages)
#include "tst_certificatepages.moc"
