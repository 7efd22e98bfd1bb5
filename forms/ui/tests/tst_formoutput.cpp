/*
 * Tests the output side of the form editor against temporary form files and a small test database.
 * It covers PDF export of every page on letter paper, the Document Manager copy and its index row,
 * and prefill of a blank form from an account's records. It also covers the double-click pickers
 * for insured and commercial auto policies, print preview logging, mail through a companion
 * mailer, the scale choice, and the plain helpers for page texts, page geometry, drawing size and
 * signature offset. Form files are written by writeForm from small XML pieces, and tests that need
 * records hand the Launched fixture's data module over through the open request. Modal dialogs are
 * answered by ModalDriver callbacks, and m_messages collects the messages and is cleared before
 * each test.
 */
#include "ArgEcho.h"
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/Utils.h"
#include "forms/FormOutput.h"
#include "forms/FormsDataModule.h"
#include "forms/ui/FormEditorWindow.h"
#include "forms/ui/PickDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::forms;
using zqx::test::TestDatabase;

namespace {

// One Courier 8 text field at an absolute position; the height is always 20 and only the width
// varies.
QString fieldXml(const QString &sid, int left, int top, int width)
{
    return QStringLiteral("<field sid=\"%1\"><fontinfo><ae>Courier</ae><ae>8</ae><ae>plain</ae></fontinfo>"
                          "<itemlocation><ae><ae>absolute</ae><ae>%2</ae><ae>%3</ae></ae><ae><ae>extent</ae>"
                          "<ae>%4</ae><ae>20</ae></ae></itemlocation></field>")
        .arg(sid)
        .arg(left)
        .arg(top)
        .arg(width);
}

// A Helvetica 7 label at an absolute position with no extent.
QString labelXml(const QString &sid, const QString &text, int left, int top)
{
    return QStringLiteral("<label sid=\"%1\"><value>%2</value><fontinfo><ae>Helvetica</ae><ae>7</ae><ae>plain</ae>"
                          "</fontinfo><itemlocation><ae><ae>absolute</ae><ae>%3</ae><ae>%4</ae></ae></itemlocation></label>")
        .arg(sid, text)
        .arg(left)
        .arg(top);
}

// A 16 by 16 check box at an absolute position.
QString checkXml(const QString &sid, int left, int top)
{
    return QStringLiteral("<check sid=\"%1\"><itemlocation><ae><ae>absolute</ae><ae>%2</ae><ae>%3</ae></ae>"
                          "<ae><ae>extent</ae><ae>16</ae><ae>16</ae></ae></itemlocation></check>")
        .arg(sid)
        .arg(left)
        .arg(top);
}

// A form file of `pages` pages, each with the given items.
QString writeForm(const QString &folder, const QString &number, int pages, const QString &items, bool landscape = false)
{
    // The title is "Sample" plus the number, and the version is fixed. A landscape form also gets
    // print settings with landscape orientation in its global section.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XFDL version=\"4.0\">"
                                 "<globalpage sid=\"global\"><global sid=\"global\"><formid><title>Sample %1</title>"
                                 "<version>2024/01</version></formid>%2</global></globalpage>")
                      .arg(number, landscape ? QStringLiteral("<printsettings><orientation>landscape</orientation></printsettings>")
                                             : QString());
    // Every page repeats the same items, so each name exists once per page. Each page also gets a
    // "PAGE n" caption that the export test later finds in the PDF text.
    for (int p = 1; p <= pages; ++p) {
        xml += QStringLiteral("<page sid=\"PAGE%1\"><global sid=\"global\"><bgcolor><ae>255</ae><ae>255</ae><ae>255</ae>"
                              "</bgcolor></global>")
                   .arg(p);
        xml += labelXml(QStringLiteral("PageCaption"), QStringLiteral("PAGE %1").arg(p), 20, 10);
        xml += items;
        xml += QStringLiteral("</page>");
    }
    xml += QStringLiteral("</XFDL>");
    // The file is named after the form number, as request expects; an empty path is returned when
    // the file cannot be opened.
    const QString path = folder + QLatin1Char('/') + number + QStringLiteral(".xfdl");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml.toUtf8());
    return path;
}

// Like the editor tests' request, but the number is passed in because the temporary files are
// named freely; the print scale is not read.
FormEditorWindow::OpenRequest request(const QString &path, const QString &number)
{
    FormEditorWindow::OpenRequest r;
    r.filePath = path;
    r.openFormName = QStringLiteral("Sample");
    r.layout.programDir = test::sourceDir() + QStringLiteral("/forms/");
    r.layout.formNumber = number;
    r.readPrintScale = false;
    return r;
}

// Rows for one account with key 1: a household with an entity name and address, and commercial
// policies 301 and 302, where 302 has a bodily injury limit and hired autos. There is also a
// producer whose code ABC matches the fixture's user code, an insurer with its NAIC code, and
// policy 101 with its three vehicles 1011 to 1013.
const QStringList kRows = {
    "INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ENTITYNAME, ADDRESS1, CITY, STATE, ZIP) VALUES (1, "
    "'A', 'Ann', 'Baker', 'Alpha Foods', '4 Elm St', 'Urbana', 'IL', '61801')",
    "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, DBA, ADDRESS1) VALUES (301, 1, 'A', 'COM-301', 'Corner Deli', "
    "'7 Market St')",
    "INSERT INTO DETC (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, CAUTO_BI, CAUTO_HIRED) VALUES (302, 1, 'A', 'COM-302', "
    "'Northern Mutual Insurance Company', '250/500', 'Y')",
    "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Al Producer', 'A')",
    "INSERT INTO CARRIERS (PK_ID, CARRIER, NAIC_CODE) VALUES (1, 'Northern Mutual Insurance Company', '12345')",
    "INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, EFFECTIVE, RENEWAL) VALUES (101, 1, 'A', 'AUTO-101', "
    "'Northern Mutual Insurance Company', '2025-01-01', '2026-01-01')",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN, BI, PD, UMPD) VALUES (1011, 101, "
    "'A', '2019', 'Ford', 'Focus', '1FADP3F2XJL000001', '100/300', '50', NULL)",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN) VALUES (1012, 101, 'A', '2021', "
    "'Honda', 'Civic', '2HGFC2F59MH000002')",
    "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, VEHMODEL, VIN) VALUES (1013, 101, 'A', '2023', "
    "'Kia', 'Soul', 'KNDJ23AU5P7000003')",
};

// A form opened from the main program on account 1, policy 101 in DETA and its first vehicle 1011,
// with the agency and the insured filled in.
struct Launched
{
    // db is declared before dm because dm is built on db's connection name. The temporary folders
    // are members, so they live as long as the data module that points at them.
    Launched()
        : db(TestDatabase::BaseSchema{}, kRows)
        , dm(db.connectionName())
    {
        dm.LaunchedFromMain = true;
        dm.AccountKey = QStringLiteral("1");
        dm.PolicyKey = QStringLiteral("101");
        dm.SubRecordKey = QStringLiteral("1011");
        dm.PolicyTable = QStringLiteral("DETA");
        dm.UserCode = QStringLiteral("ABC");
        dm.Agency.Agency = QStringLiteral("Prairie Agency");
        dm.Agency.Street = QStringLiteral("10 Main St");
        dm.Agency.Mailing = QStringLiteral("PO Box 5");
        dm.Agency.City = QStringLiteral("Springfield");
        dm.Agency.State = QStringLiteral("IL");
        dm.Agency.Zip = QStringLiteral("62701");
        dm.Agency.Phone = QStringLiteral("217-555-0100");
        dm.InsuredName = QStringLiteral("Ann Baker");
        dm.InsuredAddress1 = QStringLiteral("4 Elm St");
        dm.InsuredCity = QStringLiteral("Urbana");
        dm.InsuredState = QStringLiteral("IL");
        dm.InsuredZip = QStringLiteral("61801");
        dm.AcordFontSize = QStringLiteral("8"); // 11 pixels high: 6 pixels a character
        dm.OpenFormNumber = QStringLiteral("90");
        dm.OpenFormName = QStringLiteral("Auto Sample");
        // Both folders end with a slash, since the expected paths below are built by plain
        // concatenation, e.g. ProgramDir plus "Body.Txt".
        dm.ProgramDir = programDir.path() + QLatin1Char('/');
        dm.DocManFolder = docMan.path() + QLatin1Char('/');
    }
    TestDatabase db;
    FormsDataModule dm;
    QTemporaryDir programDir;
    QTemporaryDir docMan;
};

// Labels sit at x 20 and fields at x 200, one row every 26 pixels from top 40. The vehicle rows A,
// B and C receive the three vehicles of policy 101, and a personal lines check box ends the page.
QString prefillSampleItems()
{
    QString items;
    int top = 40;
    auto row = [&](const char *caption, const char *name, int width = 330) {
        items += labelXml(QStringLiteral("L") + QLatin1String(name), QLatin1String(caption), 20, top);
        items += fieldXml(QLatin1String(name), 200, top, width);
        top += 26;
    };
    row("PRODUCER", "ProFullNmA");
    row("ADDRESS", "ProMailAddrLn1A");
    row("", "ProMailAddrLn2A");
    row("CITY", "ProMailAddrCityNmA", 160);
    row("INSURED", "NmdInsdFullNmB");
    row("INSURED ADDRESS", "NmdInsdMailAddrLn1B");
    row("INSURER", "InsrFullNmA", 100);
    row("NAIC", "InsrNAICCdA", 80);
    row("POLICY NUMBER", "PolPolNumIdA", 160);
    row("EFFECTIVE", "PolEffDtA", 100);
    row("EXPIRATION", "PolExpDtB", 100);
    row("BI PER PERSON", "VehBodilyInjPerPersLimAmtA", 120);
    row("BI PER ACCIDENT", "VehBodilyInjPerAccLimAmtA", 120);
    row("PD", "VehPropDmgPerAccLimAmtA", 120);
    row("UMPD", "VehUninsMotrstPropDmgPerAccLimA", 120);
    for (const char *letter : {"A", "B", "C"}) {
        items += fieldXml(QStringLiteral("VehModYear") + QLatin1String(letter), 40, top, 50);
        items += fieldXml(QStringLiteral("VehManNm") + QLatin1String(letter), 100, top, 100);
        items += fieldXml(QStringLiteral("VehModNm") + QLatin1String(letter), 210, top, 100);
        items += fieldXml(QStringLiteral("VehVINId") + QLatin1String(letter), 320, top, 200);
        top += 26;
    }
    items += labelXml(QStringLiteral("LPers"), QStringLiteral("PERSONAL LINES"), 60, top);
    items += checkXml(QStringLiteral("PolBroadLnOfBusPersIndA"), 20, top);
    return items;
}

// Starts from an empty string and returns whatever GetFieldValueByName puts into it.
QString textOf(FormEditorWindow &window, const QString &name)
{
    QString value;
    window.GetFieldValueByName(name, value);
    return value;
}

} // namespace

class TestFormOutput : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // US English, so amounts are grouped with commas, as in "100,000".
    void initTestCase() { setUserLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanupTestCase() { resetUserLocale(); }
    void init() { m_messages.clear(); }

    // Every page of a long form gets a page of its own, letter sized.
    void exportsEveryPage_data()
    {
        // Letter paper is 612 by 792 points, 8.5 by 11 inches at 72 points an inch; landscape
        // swaps the sides.
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("seven portrait pages") << 7 << false;
        QTest::newRow("two landscape pages") << 2 << true;
    }
    void exportsEveryPage()
    {
        QFETCH(int, pages);
        QFETCH(bool, landscape);
        test::ScopedMessageService scoped(&m_messages);
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("7007"), pages,
                                       fieldXml(QStringLiteral("DrvGenderCdA"), 60, 60, 40), landscape);
        auto window = FormEditorWindow::create(request(form, QStringLiteral("7007")));
        QVERIFY(window);
        QCOMPARE(window->pgcDoc->count(), pages);
        QCOMPARE(window->Landscape, landscape);
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        QVERIFY(window->ExportPdf(pdf));
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), pages);
        const QSizeF letter = landscape ? QSizeF(792, 612) : QSizeF(612, 792);
        for (int p = 0; p < pages; ++p)
            QCOMPARE(document.pagePointSize(p).toSize(), letter.toSize());
        // Only the last page is searched for its own caption, which shows no page was dropped at
        // the end.
        QVERIFY(document.getAllText(pages - 1).text().contains(QStringLiteral("PAGE %1").arg(pages)));
    }

    // The fields moved for printing are back where they were, export after
    // export; the user is told where the file went.
    void exportPutsFieldsBack()
    {
        test::ScopedMessageService scoped(&m_messages);
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("127"), 1,
                                       fieldXml(QStringLiteral("DrvGenderCdA"), 60, 60, 40));
        auto window = FormEditorWindow::create(request(form, QStringLiteral("127")));
        QVERIFY(window);
        // The rectangle is kept to compare after two exports, since export moves fields for
        // printing.
        QWidget *gender = window->fieldByName(QStringLiteral("DrvGenderCdA"));
        QVERIFY(gender);
        const QRect before = gender->geometry();
        const QString pdf = folder.filePath(QStringLiteral("form.PDF"));
        // Replaces the save dialog with a fixed answer.
        window->chooseExportPath = [&pdf](const QString &, const QString &) { return pdf; };
        window->btnPDF->click();
        window->btnPDF->click();
        QCOMPARE(gender->geometry(), before);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // One "SAVED" message per export.
        QCOMPARE(m_messages.requests().size(), 2);
        QCOMPARE(m_messages.requests().at(0).caption, QStringLiteral("SAVED"));
        QCOMPARE(m_messages.requests().at(0).text, QStringLiteral("A PDF file was created in : \r") + pdf);
        // A cancelled choice writes nothing and says nothing.
        window->chooseExportPath = [](const QString &, const QString &) { return QString(); };
        window->btnPDF->click();
        QCOMPARE(m_messages.requests().size(), 2);
    }

    // The copy is written first and indexed after; a copy that cannot be
    // written leaves no index row.
    void documentManagerCopy_data()
    {
        // When the folder is missing, the copy cannot be written and the index must stay empty.
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("filed") << true;
        QTest::newRow("folder missing") << false;
    }
    void documentManagerCopy()
    {
        QFETCH(bool, folderThere);
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        // Stored before the window opens; with it the run shows exactly one message, the outcome
        // checked below.
        SetRegistryData(rrUser, "Run-Time Options", "HideDocManWarning", QStringLiteral("yes"), rdString);
        Launched f;
        // A folder below the temporary one that never exists.
        if (!folderThere)
            f.dm.DocManFolder = f.docMan.path() + QStringLiteral("/missing/");
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 3, fieldXml(QStringLiteral("PolPolNumIdA"), 40, 40, 200));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("90"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        // Copies the open form into the Document Manager folder and indexes it in ZQXIMG.
        window->btnDocMan->click();
        const QStringList files = QDir(f.docMan.path()).entryList(QDir::Files);
        const QVariant rows = f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZQXIMG"));
        QCOMPARE(m_messages.requests().size(), 1);
        // On failure there is one "Error" message and no ZQXIMG row.
        if (!folderThere) {
            QCOMPARE(m_messages.requests().at(0).caption, QStringLiteral("Error"));
            QCOMPARE(rows.toInt(), 0);
            return;
        }
        QCOMPARE(m_messages.requests().at(0).caption, QStringLiteral("COPY MADE"));
        QCOMPARE(m_messages.requests().at(0).text, QStringLiteral("Form 90 was added to ZQX Document Manager."));
        QCOMPARE(files.size(), 1);
        // The file name starts with "1_" and ends with ".PDF"; the account key here is also 1.
        QVERIFY(files.at(0).startsWith(QStringLiteral("1_")) && files.at(0).endsWith(QStringLiteral(".PDF")));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT IMAGENAME FROM ZQXIMG")).toString(), files.at(0));
        // The notes name the form number, the form name and the producer found through the user
        // code ABC.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT NOTES FROM ZQXIMG")).toString(),
                 QStringLiteral("Copy of Form 90, Sample. Transferred from ZQX ACORD form program. Created by Al Producer."));
        QPdfDocument document;
        QCOMPARE(document.load(f.docMan.filePath(files.at(0))), QPdfDocument::Error::None);
        // All three pages are in the copy.
        QCOMPARE(document.pageCount(), 3);
    }

    // A blank form opened for an auto policy: agency, insured, insurer and
    // vehicles filled, with a screenshot to look at.
    void prefillsASampleForm()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 1, prefillSampleItems());
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("90"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        // The producer fields come from dm.Agency, and the second address line from its Mailing
        // value.
        QCOMPARE(textOf(*window, QStringLiteral("ProFullNmA")), QStringLiteral("Prairie Agency"));
        QCOMPARE(textOf(*window, QStringLiteral("ProMailAddrLn2A")), QStringLiteral("PO Box 5"));
        // The insurer's name is cut to the field's width and marked as cut.
        const QString insurer = textOf(*window, QStringLiteral("InsrFullNmA"));
        QVERIFY2(insurer.startsWith(QStringLiteral("Northern Mutu")) && insurer.endsWith(QChar(0x2026))
                     && insurer.size() <= 17,
                 qPrintable(insurer));
        QCOMPARE(textOf(*window, QStringLiteral("InsrNAICCdA")), QStringLiteral("12345"));
        // "100/300" in the vehicle's BI column splits into a per person and a per accident limit,
        // each in thousands: 100,000 and 300,000.
        QCOMPARE(textOf(*window, QStringLiteral("VehBodilyInjPerPersLimAmtA")), QStringLiteral("100,000"));
        QCOMPARE(textOf(*window, QStringLiteral("VehBodilyInjPerAccLimAmtA")), QStringLiteral("300,000"));
        // UMPD is NULL for the first vehicle, so the field stays empty.
        QCOMPARE(textOf(*window, QStringLiteral("VehUninsMotrstPropDmgPerAccLimA")), QString());
        // Row C holds the third vehicle, 1013.
        QCOMPARE(textOf(*window, QStringLiteral("VehManNmC")), QStringLiteral("Kia"));
        // A ticked check box reads as "Y".
        QCOMPARE(textOf(*window, QStringLiteral("PolBroadLnOfBusPersIndA")), QStringLiteral("Y"));
        // Prefill does not count as a change by the user.
        QVERIFY(!window->FormModified);
        window->resize(900, 760);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString shot = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shot.isEmpty())
            window->grab().save(shot + QStringLiteral("/prefilled-form.png"));
        window->FormModified = false;
    }

    // A saved form shows what was saved: the prefill does not run.
    void savedFormIsNotPrefilled()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        // With a saved form id the window shows what was saved and prefill does not run, so the
        // named fields stay empty.
        f.dm.SavedFormsTabActive = true;
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 1, prefillSampleItems());
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("90"));
        r.dataModule = &f.dm;
        r.savedFormId = 4242;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        QCOMPARE(textOf(*window, QStringLiteral("ProFullNmA")), QString());
        QCOMPARE(textOf(*window, QStringLiteral("VehManNmA")), QString());
    }

    // On a commercial policy the insured is picked: the last row (the entity
    // with its DBA) is preselected, and its name and the account's address
    // go on the form in the form's layout.
    void selectInsuredOnDoubleClick()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        // Switches to commercial policy 301, whose DBA is joined to the entity name.
        f.dm.PolicyTable = QStringLiteral("DETC");
        f.dm.PolicyKey = QStringLiteral("301");
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("125"), 1,
                                       fieldXml(QStringLiteral("NmdInsdFullNmA"), 40, 40, 300)
                                           + fieldXml(QStringLiteral("NmdInsdMailAddrLn2A"), 40, 70, 300));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("125"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        int rows = 0;
        QString legend;
        // The callback records what the picker offered and accepts it with the preselected row
        // unchanged.
        test::ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ListViewSelectDialog *>(modal);
            if (!dialog)
                return;
            rows = dialog->ListView->topLevelItemCount();
            legend = dialog->lblLegend->text();
            const QString shot = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
            if (!shot.isEmpty())
                dialog->grab().save(shot + QStringLiteral("/select-insured.png"));
            dialog->accept();
        });
        window->LenderDblClick(window->fieldByName(QStringLiteral("NmdInsdFullNmA")));
        QVERIFY(driver.acted());
        // Four name choices are offered, and the last one, "Entity Name + DBA Name", is
        // preselected. Accepting it gives the entity name, then ", dba " and the DBA.
        QCOMPARE(rows, 4);
        QVERIFY(legend.endsWith(QStringLiteral("  4.  Entity Name + DBA Name")));
        QCOMPARE(textOf(*window, QStringLiteral("NmdInsdFullNmA")), QStringLiteral("Alpha Foods, dba Corner Deli"));
        // City, state and zip come from the account, with two spaces before the zip.
        QCOMPARE(textOf(*window, QStringLiteral("NmdInsdMailAddrLn2A")), QStringLiteral("Urbana, IL  61801"));
        // A pick counts as a user change, so the flag is set; the test then clears it.
        QVERIFY(window->FormModified);
        window->FormModified = false;
    }

    // A printed preview asks whether to log it and writes the audit row; a
    // preview closed without printing logs nothing.
    void previewLogsThePrint_data()
    {
        // answer is the reply m_messages gives to the log question, and the last two columns are
        // the expected ACTIVITYLOG and DATABASE_EVENT_HISTORY counts. Any print writes the audit
        // row, and only a Yes adds the log row. A preview closed without printing writes neither
        // and asks nothing.
        QTest::addColumn<bool>("printed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("logRows");
        QTest::addColumn<int>("auditRows");
        QTest::newRow("printed, logged") << true << int(mrYes) << 1 << 1;
        QTest::newRow("printed, not logged") << true << int(mrNo) << 0 << 1;
        QTest::newRow("closed") << false << int(mrYes) << 0 << 0;
    }
    void previewLogsThePrint()
    {
        QFETCH(bool, printed);
        QFETCH(int, answer);
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        m_messages.setDefaultAnswer(answer);
        Launched f;
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 2, fieldXml(QStringLiteral("DrvGenderCdA"), 40, 40, 60));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("90"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        const QRect before = window->fieldByName(QStringLiteral("DrvGenderCdA"))->geometry();
        // Accepting the preview counts as printing; rejecting closes it unprinted.
        test::ModalDriver driver([&](QWidget *modal) {
            if (printed)
                qobject_cast<QDialog *>(modal)->accept();
            else
                qobject_cast<QDialog *>(modal)->reject();
        });
        window->btnPrint->click();
        QVERIFY(driver.acted());
        QCOMPARE(window->PrintingDone, printed);
        // Fields moved for printing are back in place after the preview.
        QCOMPARE(window->fieldByName(QStringLiteral("DrvGenderCdA"))->geometry(), before);
        QTEST(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG")).toInt(), "logRows");
        QTEST(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY")).toInt(), "auditRows");
        // The notes name the open form's name and number and the household's entity name.
        if (printed && answer == mrYes)
            QCOMPARE(f.db.scalar(QStringLiteral("SELECT NOTES FROM ACTIVITYLOG")).toString(),
                     QStringLiteral("Prepared Auto Sample (ACORD form 90) for Alpha Foods."));
        QCOMPARE(m_messages.requests().size(), printed ? 1 : 0);
    }

    // The e-mail through the companion mailer: the exported PDF, the body in
    // "Body.Txt" and four separate arguments.
    void mailsThroughTheCompanionMailer()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        f.dm.UseCompanionMailer = true;
        // A link named ZQX_eMail in the program folder points at the ArgEcho helper, which records
        // the arguments it is started with into record.json.
        QVERIFY(QFile::link(test::ArgEcho::program(), f.programDir.filePath(QStringLiteral("ZQX_eMail"))));
        test::ArgEcho echo(f.programDir.filePath(QStringLiteral("record.json")));
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 1, fieldXml(QStringLiteral("PolPolNumIdA"), 40, 40, 200));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("90"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        QString offeredFolder;
        const QString pdf = folder.filePath(QStringLiteral("AcordForm_90.PDF"));
        window->chooseExportPath = [&](const QString &folderOffered, const QString &) {
            offeredFolder = folderOffered;
            return pdf;
        };
        // The chooser hook supplies the export path and records the folder it was offered.
        window->ProduceOutput(FormEditorWindow::OutputMail);
        // Four separate arguments, the last one the exported PDF.
        QCOMPARE(echo.waitForArgs(), (QStringList{"1", " ", "ACORD Forms", pdf}));
        // The offered folder is the program folder plus the user code and "_Forms/".
        QCOMPARE(offeredFolder, f.dm.ProgramDir + QStringLiteral("ABC_Forms/"));
        QFile body(f.dm.ProgramDir + QStringLiteral("Body.Txt"));
        QVERIFY(body.open(QIODevice::ReadOnly));
        // Body.Txt in the program folder holds formMailBody().
        QCOMPARE(QString::fromUtf8(body.readAll()), formMailBody());
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(m_messages.requests().isEmpty());
        window->FormModified = false;
    }

    // "Scale" keeps the chosen size step and the fine adjustment: the step
    // and the rounded adjustment are stored for the next run.
    void scaleChoice()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("90"), 1, fieldXml(QStringLiteral("PolPolNumIdA"), 40, 40, 200));
        auto window = FormEditorWindow::create(request(form, QStringLiteral("90")));
        QVERIFY(window);
        test::ModalDriver driver([](QWidget *modal) {
            auto *dialog = qobject_cast<FontScaleSelectorDialog *>(modal);
            if (!dialog)
                return;
            // The third radio button is step 2, which gives 1.5, as in the editor tests' print
            // scale rows; the fine slider at 25 gives 0.25.
            dialog->rgFontSelector->findChildren<QRadioButton *>().at(2)->click();
            dialog->tbFine->setValue(25);
            dialog->accept();
        });
        window->btnScale->click();
        QVERIFY(driver.acted());
        QCOMPARE(window->EmfScaleFactor, 1.5);
        QCOMPARE(window->EmfMicroScaleFactor, 0.25);
        QVariant step;
        GetRegistryData(rrUser, "Run-Time Options", "EMF Scale Factor", step);
        QCOMPARE(step.toInt(), 2);
        QVariant fine;
        GetRegistryData(rrUser, "Run-Time Options", "EMF Micro Scale Factor", fine);
        // The fine adjustment is stored rounded to a whole number, so 0.25 is stored as 0.
        QCOMPARE(fine.toInt(), 0);
        // The exported pages stay on letter paper.
        const QString pdf = folder.filePath(QStringLiteral("scaled.pdf"));
        QVERIFY(window->ExportPdf(pdf));
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        // Scaling changes the drawing, not the paper: the page stays 612 by 792 points.
        QCOMPARE(document.pagePointSize(0).toSize(), QSize(612, 792));
    }

    // The commercial auto policy of a certificate: with one active policy
    // it is filled at once, with several the ticked one is.
    void commercialAutoDoubleClick_data()
    {
        // With 302 inactive only 301 is active and no picker appears; with both active the second
        // row is ticked and filled.
        QTest::addColumn<bool>("onlyOne");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("perAccident");
        QTest::newRow("one policy") << true << "COM-301" << "";
        QTest::newRow("picked of two") << false << "COM-302" << "500,000";
    }
    void commercialAutoDoubleClick()
    {
        QFETCH(bool, onlyOne);
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        f.dm.PolicyTable = QStringLiteral("DETC");
        f.dm.PolicyKey = QStringLiteral("301");
        // STATUS 'I' takes policy 302 out of the active set.
        if (onlyOne)
            QVERIFY(f.db.exec(QStringLiteral("UPDATE DETC SET STATUS = 'I' WHERE PK_ID = 302")));
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("25"), 1,
                                       fieldXml(QStringLiteral("PolAutLibPolNumIdA"), 40, 40, 200)
                                           + fieldXml(QStringLiteral("VehBodilyInjPerAccLimAmtA"), 40, 70, 200)
                                           + checkXml(QStringLiteral("VehHiredAutosIndA"), 40, 100));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("25"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        int offered = 0;
        test::ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ListViewSelectDialog *>(modal);
            if (!dialog)
                return;
            offered = dialog->ListView->topLevelItemCount();
            dialog->ListView->topLevelItem(1)->setCheckState(0, Qt::Checked);
            dialog->accept();
        });
        window->LenderDblClick(window->fieldByName(QStringLiteral("PolAutLibPolNumIdA")));
        // The picker opens only when more than one policy is active; otherwise offered stays 0.
        QCOMPARE(driver.acted(), !onlyOne);
        QCOMPARE(offered, onlyOne ? 0 : 2);
        QTEST(textOf(*window, QStringLiteral("PolAutLibPolNumIdA")), "number");
        // Example: 302's "250/500" gives a per accident limit of 500,000, while 301 has no limit,
        // so the field is empty.
        QTEST(textOf(*window, QStringLiteral("VehBodilyInjPerAccLimAmtA")), "perAccident");
        // Hired autos "Y" on 302 ticks the box; 301 has no value there, so it reads "N".
        QCOMPARE(textOf(*window, QStringLiteral("VehHiredAutosIndA")), QLatin1String(onlyOne ? "N" : "Y"));
        QVERIFY(m_messages.requests().isEmpty());
        window->FormModified = false;
    }

    void doubleClickOnSurplusPolicy()
    {
        test::ScopedUserDataDir data;
        test::ScopedMessageService scoped(&m_messages);
        Launched f;
        // With the policy table DETS the double click is refused with one FYI message.
        f.dm.PolicyTable = QStringLiteral("DETS");
        QTemporaryDir folder;
        const QString form = writeForm(folder.path(), QStringLiteral("25"), 1, fieldXml(QStringLiteral("FrmCmplDtA"), 40, 40, 100));
        FormEditorWindow::OpenRequest r = request(form, QStringLiteral("25"));
        r.dataModule = &f.dm;
        auto window = FormEditorWindow::create(r);
        QVERIFY(window);
        // Cleared first, so the empty result below shows the double click wrote nothing.
        window->UpdateFieldByName(QStringLiteral("FrmCmplDtA"), QString());
        window->LenderDblClick(window->fieldByName(QStringLiteral("FrmCmplDtA")));
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(m_messages.requests().at(0).text, QStringLiteral("Double click not valid for Surplus policies."));
        QCOMPARE(m_messages.requests().at(0).caption, QStringLiteral("FYI"));
        QCOMPARE(textOf(*window, QStringLiteral("FrmCmplDtA")), QString());
        window->FormModified = false;
    }

    void pageTexts_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        // Page numbers are written as words for one and seven and as digits for 10.
        QTest::newRow("one") << 1 << "Creating page one.";
        QTest::newRow("seven") << 7 << "Creating page seven.";
        QTest::newRow("ten") << 10 << "Creating page 10.";
    }
    void pageTexts()
    {
        QFETCH(int, page);
        QTEST(CreatingPageText(page), "text");
    }

    void pageGeometry_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("fine");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("step");
        // Portrait is 8 by 10 inches with an 11 inch step between pages, and landscape is 10 by 8
        // with 8.5. The fine adjustment adds to both sides, so 0.25 gives 10.25 by 8.25, with the
        // step unchanged.
        QTest::newRow("portrait") << false << 0.0 << 8.0 << 10.0 << 11.0;
        QTest::newRow("landscape") << true << 0.0 << 10.0 << 8.0 << 8.5;
        QTest::newRow("landscape fine") << true << 0.25 << 10.25 << 8.25 << 8.5;
    }
    void pageGeometry()
    {
        QFETCH(bool, landscape);
        QFETCH(double, fine);
        const OutputPage page = OutputPageGeometry(landscape, fine);
        QTEST(page.widthInches, "width");
        QTEST(page.heightInches, "height");
        QTEST(page.pageLengthInches, "step");
    }

    void drawingSize_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("size");
        // Expected pixel sizes by orientation, form number and scale; form 302 is a long form with
        // a taller drawing.
        QTest::newRow("portrait at 1.25") << false << "25" << 1.25 << QSize(792, 1010);
        QTest::newRow("landscape") << true << "25" << 1.0 << QSize(1262, 990);
        QTest::newRow("long form") << false << "302" << 1.0 << QSize(990, 1631);
    }
    void drawingSize()
    {
        QFETCH(bool, landscape);
        QFETCH(QString, form);
        QFETCH(double, scale);
        QTEST(PageDrawingSize(landscape, form, scale), "size");
    }

    void signatureOffset_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("offset");
        // Form numbers map to their own signature offsets, negative, positive or zero.
        QTest::newRow("23 ends at -1") << "23" << -1;
        QTest::newRow("24") << "24" << 1;
        QTest::newRow("127") << "127" << -1;
        QTest::newRow("25") << "25" << 0;
    }
    void signatureOffset()
    {
        QFETCH(QString, form);
        QTEST(GetSignatureOffset(form), "offset");
    }

private:
    // Collects the messages shown while a ScopedMessageService holds it; setDefaultAnswer sets its
    // reply to questions.
    test::RecordingMessageService m_messages;
};

ZQX_TEST_CLASS(TestFormOutput)
#include "tst_formoutput.moc"
