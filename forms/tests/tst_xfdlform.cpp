/*
 * Checks readXfdlForm, which reads an XFDL form file into an XfdlForm of pages and positioned
 * items, along with the helpers around it for hint wrapping, integer texts and window captions.
 * Most tests read the shipped layout form 9999.xfdl from forms/XFDL, and others read small files
 * from forms/tests/data. All of them use options whose program folder is the source's forms
 * folder. Items are looked up by sid through item(), while page.find takes the field name.
 * Messages the reader shows land in m_messages, which init clears before each test so that the
 * counts cover one test only.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "forms/XfdlForm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;

namespace {

// Path of a form shipped under forms/XFDL in the source tree; fixture below gives a path under
// forms/tests/data.
QString shipped(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/forms/XFDL/") + name;
}
QString fixture(const QString &name)
{
    return test::sourceDir() + QStringLiteral("/forms/tests/data/") + name;
}

// Form number 9999 with the source's forms folder as the program folder; tests change fields on
// their own copy.
XfdlLayoutOptions options()
{
    XfdlLayoutOptions o;
    o.programDir = test::sourceDir() + QStringLiteral("/forms/");
    o.formNumber = QStringLiteral("9999");
    return o;
}

// Searches the page by sid. On a miss it returns a shared static item whose sid is <missing>, so
// the caller's sid comparison fails with a readable value.
const FormItem &item(const FormPage &page, const QString &sid)
{
    for (const FormItem &i : page.items)
        if (i.sid == sid)
            return i;
    static FormItem none;
    none.sid = QStringLiteral("<missing>");
    return none;
}

} // namespace

class TestXfdlForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_messages.clear(); }

    void readsTheHeaderAndPages()
    {
        test::ScopedMessageService scoped(&m_messages);
        const XfdlForm form = readXfdlForm(shipped("9999.xfdl"), options());
        QCOMPARE(form.title, QStringLiteral("Layout Test Form"));
        QCOMPARE(form.version, QStringLiteral("2024/01"));
        QCOMPARE(form.documentVersion, QStringLiteral("7.3"));
        // The status texts join the title with Doc Ver, and they put Ver. before the version.
        QCOMPARE(form.statusTitle(), QStringLiteral("Layout Test Form Doc Ver: 7.3"));
        QCOMPARE(form.statusVersion(), QStringLiteral("Ver. 2024/01"));
        // The locked page is skipped; page numbers count the root's children.
        QCOMPARE(form.pages.size(), 2);
        QCOMPARE(form.pages.at(0).objectName, QStringLiteral("shtPage1"));
        QCOMPARE(form.pages.at(0).caption, QStringLiteral("page"));
        // The second page keeps the name shtPage3, which reflects its place among the root's
        // children rather than its place in the list.
        QCOMPARE(form.pages.at(1).objectName, QStringLiteral("shtPage3"));
        QCOMPARE(form.pages.at(0).color, (ItemColor{255, 250, 240}));
        // The same field name on two pages is allowed.
        QVERIFY(form.pages.at(1).find("FieldAbsolute"));
        QVERIFY(!form.landscape); // "landscape" in a caption does not turn the page
    }

    void placesTheItems_data()
    {
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QRect>("geometry");
        // Each row gives one page-1 item's expected left, top, width and height, and each run
        // reads the form again.
        QTest::newRow("text field absolute moves down by the frame") << "Field_Absolute" << QRect(30, 43, 185, 89);
        QTest::newRow("check box shrinks to 16x16 in its area") << "Check_Box" << QRect(37, 42, 16, 16);
        QTest::newRow("text field extent loses borders") << "Field_Extent" << QRect(0, 0, 94, 14);
        QTest::newRow("line absolute and extent") << "Line_Reference" << QRect(200, 100, 70, 20);
        QTest::newRow("after: reference width / 1.4") << "Field_After" << QRect(250, 100, 70, 20);
        QTest::newRow("before") << "Field_Before" << QRect(130, 120, 70, 20);
        QTest::newRow("above") << "Field_Above" << QRect(200, 80, 70, 20);
        QTest::newRow("below") << "Field_Below" << QRect(200, 120, 70, 20);
        // A reference to an item that does not exist leaves every coordinate at zero.
        QTest::newRow("unknown reference places at 0") << "Field_Unknown_Reference" << QRect(0, 0, 0, 0);
        QTest::newRow("alignt2t then the box") << "Check_Top_To_Top" << QRect(440, 100, 16, 16);
        QTest::newRow("alignvertc2c with no height") << "Line_Vertical_Centre" << QRect(500, 102, 10, 16);
        QTest::newRow("alignhorizc2c") << "Line_Horizontal_Centre" << QRect(220, 300, 30, 4);
        QTest::newRow("label absolute moves down; width = size x characters")
            << "Label_Absolute" << QRect(30, 43, 49, 16);
        // An alignment the reader does not know positions nothing; readsItemAttributes checks that
        // it is reported once.
        QTest::newRow("unsupported alignment places nothing") << "Label_Unsupported" << QRect(10, 403, 96, 16);
        QTest::newRow("label extent: wraps, 2 px down, width from the caption")
            << "Label_Wrapped" << QRect(30, 155, 8 * 56, 30);
        // Number texts that do not parse count as 0.
        QTest::newRow("number texts that are not numbers give 0") << "Field_Numbers" << QRect(0, 3, 185, 89);
    }
    void placesTheItems()
    {
        QFETCH(QString, sid);
        QFETCH(QRect, geometry);
        test::ScopedMessageService scoped(&m_messages);
        const XfdlForm form = readXfdlForm(shipped("9999.xfdl"), options());
        const FormItem &i = item(form.pages.at(0), sid);
        QCOMPARE(i.sid, sid);
        QCOMPARE(QRect(i.left, i.top, i.width, i.height), geometry);
    }

    void readsItemAttributes()
    {
        test::ScopedMessageService scoped(&m_messages);
        const XfdlForm form = readXfdlForm(shipped("9999.xfdl"), options());
        const FormPage &page = form.pages.at(0);
        const FormItem &extent = item(page, "Field_Extent");
        QCOMPARE(extent.name, QStringLiteral("FieldExtent"));
        QCOMPARE(extent.fontSize, 9);
        QVERIFY(extent.bold);
        QCOMPARE(extent.color, (ItemColor{200, 220, 255}));
        QCOMPARE(extent.kind, FormItemKind::TextField);
        QVERIFY(!item(page, "Field_Toolbar").visible);
        QVERIFY(!item(page, "Label_Hidden").visible);
        QCOMPARE(item(page, "Label_Absolute").justify, LabelJustify::Center);
        QCOMPARE(item(page, "Label_Wrapped").justify, LabelJustify::Right);
        QVERIFY(item(page, "Label_Wrapped").wordWrap);
        QVERIFY(item(page, "Label_Absolute").sendToBack);
        QCOMPARE(item(page, "Check_Box").kind, FormItemKind::CheckBox);
        QCOMPARE(item(page, "Check_Box").name, QStringLiteral("CheckBox"));
        QCOMPARE(item(page, "LOGO").kind, FormItemKind::Logo);
        QCOMPARE(QRect(item(page, "LOGO").left, item(page, "LOGO").top, item(page, "LOGO").width,
                       item(page, "LOGO").height),
                 QRect(1, 0, 157, 41)); // the picture's 160 x 44 less 3
        QVERIFY(!item(page, "LOGO").pictureMissing);
        // The help element after the field gives it its hint, wrapped.
        QCOMPARE(extent.hint, QStringLiteral("This hint is long enough to be wrapped: the form editor breaks every "
                                             "hint line that\r\ngrows past eighty-six characters at its last blank."));
        QCOMPARE(form.fieldNames.first(), QStringLiteral("FieldAbsolute"));
        QVERIFY(form.minimumWindowWidth >= 0 + 2 + 6 + 17 + 27);
        // The one unsupported alignment is reported once.
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("Report these letters to ZQX: \"alignl2l\"."));
        QCOMPARE(shown.at(0).caption, QStringLiteral("ALERT"));
    }

    // The tab chain follows `next` and stops where it comes back to its start.
    void followsTheTabChain()
    {
        test::ScopedMessageService scoped(&m_messages);
        const XfdlForm form = readXfdlForm(shipped("9999.xfdl"), options());
        const FormPage &page = form.pages.at(0);
        // Field_After is not reached from the chain's start, so it gets -1.
        QCOMPARE(item(page, "Field_Absolute").tabPosition, 0);
        QCOMPARE(item(page, "Check_Box").tabPosition, 1);
        QCOMPARE(item(page, "Field_Extent").tabPosition, 2);
        QCOMPARE(item(page, "Field_After").tabPosition, -1);
    }

    void wrapsHints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        const QString words = QString(QStringLiteral("abcd ")).repeated(20); // 100 characters with blanks
        // Words end at 4, 9, … 84 on the first line. The next word would end at 89, past 86, so
        // the blank after position 84 becomes the break and the last three words move down.
        QTest::newRow("100 with blanks: two lines")
            << words << QString(QStringLiteral("abcd ")).repeated(16) + QStringLiteral("abcd\r\n")
                            + QStringLiteral("abcd abcd abcd ");
        const QString solid(100, QLatin1Char('x'));
        // Without a blank there is nowhere to break, so the 100 characters stay on one line.
        QTest::newRow("100 without blank: one line") << solid << solid;
        QTest::newRow("short") << "a short hint" << "a short hint";
        const QString lines = QString(80, QLatin1Char('y')) + QStringLiteral("\r") + QString(80, QLatin1Char('z'));
        // Two 80-character lines split by a carriage return each stay under 86, so nothing is
        // added.
        QTest::newRow("line breaks start the count again") << lines << lines;
    }
    void wrapsHints()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(WrapHintText(text), wrapped);
        // Each produced line must fit in 86 characters unless it has no blank to break at.
        for (const QString &line : WrapHintText(text).split(QStringLiteral("\r\n")))
            QVERIFY(line.size() <= 86 || !line.contains(QLatin1Char(' ')));
    }

    void knowsIntegerTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("integer");
        QTest::newRow("digits") << "30" << true;
        QTest::newRow("negative") << "-4" << true;
        // A lone minus and the empty text both count as integers.
        QTest::newRow("lone minus") << "-" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("word") << "absolute" << false;
        QTest::newRow("decimal") << "1.5" << false;
    }
    void knowsIntegerTexts()
    {
        QFETCH(QString, text);
        QTEST(IsIntegerText(text), "integer");
    }

    void refusesFormsThatCannotBeBuilt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        QTest::newRow("duplicate name") << "duplicate.xfdl" << "A component named NmdInsdFullNmA already exists.";
        QTest::newRow("digit-leading name") << "digitname.xfdl" << "\"1stLn\" is not a valid component name.";
        QTest::newRow("title in two parts") << "splittitle.xfdl" << "The element \"title\" holds more than one text.";
        QTest::newRow("font size not a number") << "badfont.xfdl" << "'-' is not a valid font size.";
        QTest::newRow("missing file") << "nosuchform.xfdl" << "The form file cannot be read";
    }
    void refusesFormsThatCannotBeBuilt()
    {
        QFETCH(QString, file);
        QFETCH(QString, error);
        test::ScopedMessageService scoped(&m_messages);
        // The read must throw Error with a message starting with the row's text; a read that
        // returns fails the test.
        try {
            readXfdlForm(fixture(file), options());
            QFAIL("the form was built");
        } catch (const Error &e) {
            QVERIFY2(e.message().startsWith(error), qPrintable(e.message()));
        }
    }

    // Item ids that agree in their first 20 characters still name their own
    // item.
    void longItemIdsFindTheirOwnItem()
    {
        // Below_Two is placed below its own reference, not below another item that shares the
        // first 20 characters of its id.
        const XfdlForm form = readXfdlForm(fixture("longsid.xfdl"), options());
        const FormItem &below = item(form.pages.at(0), "Below_Two");
        QCOMPARE(QRect(below.left, below.top, below.width, below.height), QRect(200, 312, 80, 12));
    }

    void headerOnlyFormHasNoPages()
    {
        // A file with a header and no pages gives a title and an empty page list.
        const XfdlForm form = readXfdlForm(fixture("headeronly.xfdl"), options());
        QCOMPARE(form.title, QStringLiteral("Header Only"));
        QVERIFY(form.pages.isEmpty());
    }

    // A form without a document version shows none, not the one of the form
    // read before it.
    void documentVersionIsPerForm()
    {
        test::ScopedMessageService scoped(&m_messages);
        // The order matters: 9999 is read first, so a leftover 7.3 would show up on the second
        // read.
        QCOMPARE(readXfdlForm(shipped("9999.xfdl"), options()).documentVersion, QStringLiteral("7.3"));
        QCOMPARE(readXfdlForm(fixture("headeronly.xfdl"), options()).documentVersion, QString());
    }

    void reportsAnUnknownVisibility()
    {
        test::ScopedMessageService scoped(&m_messages);
        // The unknown visibility value is reported once, and both pages are still read.
        const XfdlForm form = readXfdlForm(fixture("visible.xfdl"), options());
        QCOMPARE(form.pages.size(), 2);
        const QList<MessageRequest> shown = m_messages.requests();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("Problem creating node: visible. Please report this to Morvane, Inc."));
    }

    // A missing logo picture leaves a placeholder and the form still opens.
    void missingLogoLeavesAPlaceholder()
    {
        XfdlLayoutOptions o = options();
        // An empty program folder means the logo picture cannot be found.
        QTemporaryDir empty;
        o.programDir = empty.path();
        const XfdlForm form = readXfdlForm(fixture("nologo.xfdl"), o);
        const FormItem &logo = item(form.pages.at(0), "LOGO");
        QCOMPARE(logo.kind, FormItemKind::Logo);
        QVERIFY(logo.pictureMissing);
        QVERIFY(logo.pictureFile.isEmpty());
    }

    void landscapeComesFromThePrintSettings()
    {
        // Landscape is true for form 1 and false for form 25.
        QVERIFY(readXfdlForm(shipped("1.xfdl"), options()).landscape);
        QVERIFY(!readXfdlForm(shipped("25.xfdl"), options()).landscape);
    }

    void labelsGrowWithThePrintScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("size");
        // The expected sizes are 7, 8, 8 and 7, and the label width stays seven times the font
        // size at every scale.
        QTest::newRow("1.0") << 1.0 << 7;
        QTest::newRow("1.25") << 1.25 << 8;
        QTest::newRow("1.5") << 1.5 << 8;
        QTest::newRow("1.75") << 1.75 << 7;
    }
    void labelsGrowWithThePrintScale()
    {
        QFETCH(double, scale);
        QFETCH(int, size);
        XfdlLayoutOptions o = options();
        o.printScale = scale;
        test::ScopedMessageService scoped(&m_messages);
        const FormItem &label = item(readXfdlForm(shipped("9999.xfdl"), o).pages.at(0), "Label_Absolute");
        QCOMPARE(label.fontSize, size);
        QCOMPARE(label.width, size * 7);
    }

    // The sample forms give the field names the rest of the program keys on,
    // and fill the address lines from the agency and the insured's fields.
    void sampleFormsCarryTheFieldNames()
    {
        XfdlLayoutOptions o = options();
        o.formNumber = QStringLiteral("25");
        o.agencyCityStateZip = QStringLiteral("Springfield, IL  62701");
        // The callback answers only the insured's city, state and postal code; any other name gets
        // nullopt.
        o.savedText = [](const QString &name) -> std::optional<QString> {
            if (name == QLatin1String("NmdInsdMailAddrCityNmA"))
                return QStringLiteral("Peoria");
            if (name == QLatin1String("NmdInsdMailAddrStOrProvCdA"))
                return QStringLiteral("IL");
            if (name == QLatin1String("NmdInsdMailAddrPostCdA"))
                return QStringLiteral("61602");
            return std::nullopt;
        };
        const XfdlForm form = readXfdlForm(shipped("25.xfdl"), o);
        for (const char *name : {"NmdInsdFullNmA", "ProMailAddrLn2A", "PolAutLibPolNumIdA", "PolGenLibPolNumIdA",
                                 "CertificateHolderFullNmA", "FrmCmplDtA", "NmdInsdMailAddrStOrProvCdA"})
            QVERIFY2(form.fieldNames.contains(QLatin1String(name)), name);
        const FormPage &page = form.pages.at(0);
        // The agency's second address line is the text given in the options. The insured's line is
        // built from the saved values as city, comma, state, two blanks and then the code.
        QCOMPARE(page.find("ProMailAddrLn2A")->text, QStringLiteral("Springfield, IL  62701"));
        QCOMPARE(page.find("NmdInsdMailAddrLn2A")->text, QStringLiteral("Peoria, IL  61602"));
        // The city field itself is left empty.
        QCOMPARE(page.find("NmdInsdMailAddrCityNmA")->text, QString());
        // Fewer than two holders: the hint offers the complete list.
        QVERIFY(page.find("CertificateHolderFullNmA")->hint.endsWith(
            QStringLiteral("\rOR\r    Ctrl Dbl-Click to pick from the complete Lenders/Certificate holder list.")));
        // With two holders, the hint changes to the select-for-this-policy text.
        o.holderCount = 2;
        QCOMPARE(readXfdlForm(shipped("25.xfdl"), o).pages.at(0).find("CertificateHolderFullNmA")->hint,
                 QStringLiteral("Dbl-Click to select Cert-holders for this policy."));
    }

    void namesTheWindow()
    {
        // The caption takes the form number from the file name without its extension and adds the
        // title after a dash.
        const QString caption = formWindowCaption(QStringLiteral("/x/XFDL/25.XFDL"), QStringLiteral("Cert. of Cover"));
        QCOMPARE(caption, QStringLiteral("Form 25 - Cert. of Cover"));
        // The document name puts a word before the caption and, for this caption, keeps it only up
        // to Cert.; the short caption below is kept whole.
        QCOMPARE(formDocumentName(caption), QStringLiteral("Acord Form 25 - Cert."));
        QCOMPARE(formDocumentName(QStringLiteral("Form 1 - Notice")), QStringLiteral("Acord Form 1 - Notice"));
    }

private:
    test::RecordingMessageService m_messages;
};

ZQX_TEST_CLASS(TestXfdlForm)
#include "tst_xfdlform.moc"
