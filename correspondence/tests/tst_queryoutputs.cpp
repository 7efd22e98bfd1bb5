/*
 * Tests the correspondence outputs: export formats chosen by extension and written as CSV, pipe or
 * tab text or spreadsheet, and the message shown after saving. It also covers mailing-label
 * sheets, cell order, address blocks and PDF painting, campaign storage, all-or-nothing letter
 * logging and the production period's end date. Most tests are data-driven: a _data slot lists
 * cases and the matching slot fetches them. Database tests build a QueryFixture first, and PDF
 * tests paint with QPdfWriter, then read the text back with QPdfDocument to check its content and
 * position.
 */
#include "QueryFixture.h"
#include "SpreadsheetReader.h"
#include "TestRegistry.h"
#include "correspondence/Campaigns.h"
#include "correspondence/HandOffFiles.h"
#include "correspondence/MailingLabels.h"
#include "correspondence/ProductionPeriod.h"
#include "correspondence/QueryExport.h"

#include "core/app/Registry.h"

#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>


using namespace zqx;
using namespace zqx::correspondence;
using zqx::test::QueryFixture;
using zqx::test::readSheet;

namespace {

// Builds one table holding the awkward cells the writers must handle: embedded quotes, a comma,
// numbers, a formula-like text, a CRLF inside a cell, a null value and a text starting with a
// minus.
ExportTable sampleTable()
{
    ExportTable t;
    t.captions = {QStringLiteral("Client"), QStringLiteral("Premium"), QStringLiteral("Note")};
    t.rows << QVariantList{QStringLiteral("Bo \"Tiny\" Diaz"), 1234.5, QStringLiteral("a, b")};
    t.rows << QVariantList{QStringLiteral("Ann"), 7, QStringLiteral("=HYPERLINK(\"x\")")};
    // The null QVariant is the missing premium; CSV writes it as an empty field and the
    // spreadsheet writes no B4 cell.
    t.rows << QVariantList{QStringLiteral("Cy\r\nLee"), QVariant(), QStringLiteral("-5 days")};
    return t;
}

} // namespace

class TestQueryOutputs : public QObject
{
    Q_OBJECT

private slots:
    void formatByExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        // The extension is matched without regard to case, so "TXT", "Asc" and "XLSX" still map.
        QTest::newRow("lower csv") << QStringLiteral("list.csv") << int(ExportFormat::Csv);
        QTest::newRow("TXT") << QStringLiteral("ZQX_Export.TXT") << int(ExportFormat::Text);
        QTest::newRow("asc") << QStringLiteral("a.Asc") << int(ExportFormat::Asc);
        QTest::newRow("xls") << QStringLiteral("a.xls") << int(ExportFormat::Spreadsheet);
        // Both xls and xlsx give Spreadsheet; no extension, or one with no export format such as
        // pdf, gives Unknown.
        QTest::newRow("xlsx") << QStringLiteral("a.XLSX") << int(ExportFormat::Spreadsheet);
        QTest::newRow("none") << QStringLiteral("a") << int(ExportFormat::Unknown);
        QTest::newRow("pdf") << QStringLiteral("a.pdf") << int(ExportFormat::Unknown);
    }
    void formatByExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QCOMPARE(int(exportFormatFor(name)), format);
    }

    void textFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Text separates fields with '|' and Asc with a tab; neither quotes fields, so the quotes
        // and the comma pass through unchanged.
        QTest::newRow("txt") << int(ExportFormat::Text) << QStringLiteral("Client|Premium|Note")
                             << QStringLiteral("Bo \"Tiny\" Diaz|1234.5|a, b");
        QTest::newRow("asc") << int(ExportFormat::Asc) << QStringLiteral("Client\tPremium\tNote")
                             << QStringLiteral("Bo \"Tiny\" Diaz\t1234.5\ta, b");
    }
    void textFormats()
    {
        QFETCH(int, format);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QTemporaryDir dir;
        // The file name has no extension because the format is passed to writeExport directly.
        const QString path = dir.filePath(QStringLiteral("out"));
        QVERIFY(writeExport(path, ExportFormat(format), sampleTable()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Records end with CRLF, so splitting on it yields the caption line and then the first
        // row.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0), first);
        QCOMPARE(lines.at(1), second);
    }

    void csvRoundTrips()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.csv"));
        const ExportTable table = sampleTable();
        QVERIFY(writeExport(path, ExportFormat::Csv, table));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        // Every CSV field, captions included, is wrapped in double quotes, and lines end in CRLF.
        QVERIFY(data.startsWith("\"Client\",\"Premium\",\"Note\"\r\n"));
        // parseMergeData returns only the three data rows, without the caption line; the doubled
        // quotes, the comma and the CRLF inside a quoted cell all come back intact.
        const QList<QStringList> rows = parseMergeData(data);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{QStringLiteral("Bo \"Tiny\" Diaz"), QStringLiteral("1234.5"),
                                          QStringLiteral("a, b")}));
        // A text a spreadsheet would run as a formula is kept as text.
        QCOMPARE(rows.at(1).at(2), QStringLiteral("'=HYPERLINK(\"x\")"));
        // A leading minus also counts as formula-like and gets the apostrophe, and the null
        // premium reads back as an empty string.
        QCOMPARE(rows.at(2), (QStringList{QStringLiteral("Cy\r\nLee"), QString(), QStringLiteral("'-5 days")}));
    }

    void spreadsheetKeepsNumbersAndTexts()
    {
        QTemporaryDir dir;
        // The upper-case .XLS name shows the spreadsheet writer does not depend on the extension's
        // case.
        const QString path = dir.filePath(QStringLiteral("out.XLS"));
        QVERIFY(writeExport(path, ExportFormat::Spreadsheet, sampleTable()));
        const auto cells = readSheet(path);
        // Row 1 holds the captions, so the first data row is row 2: B2 is 1234.5 and B3 reads as
        // 7.
        QCOMPARE(cells.value(QStringLiteral("A1")), QVariant(QStringLiteral("Client")));
        // Numbers are stored as numeric cells, not as text.
        QCOMPARE(cells.value(QStringLiteral("B2")).typeId(), int(QMetaType::Double));
        QCOMPARE(cells.value(QStringLiteral("B2")).toDouble(), 1234.5);
        QCOMPARE(cells.value(QStringLiteral("B3")).toDouble(), 7.0);
        // Unlike CSV, the spreadsheet keeps the formula-like text unprefixed as a plain text cell,
        // and readSheet reports no formula entry for C3.
        QCOMPARE(cells.value(QStringLiteral("C3")), QVariant(QStringLiteral("=HYPERLINK(\"x\")")));
        QVERIFY(!cells.contains(QStringLiteral("C3-formula")));
        QVERIFY(!cells.contains(QStringLiteral("B4")));
    }

    void unknownTypeWritesNothing()
    {
        QTemporaryDir dir;
        // No writer exists for Unknown: the call must fail, fill the error text and leave no file
        // behind.
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        QString error;
        QVERIFY(!writeExport(path, ExportFormat::Unknown, sampleTable(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void confirmations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("start");
        // question says whether the message asks to open the file; only the start of the text is
        // compared.
        QTest::newRow("csv") << QStringLiteral("list.csv") << false << true
                             << QStringLiteral("The \"CSV\" text file was saved as \"list.csv\". This file format");
        QTest::newRow("txt") << QStringLiteral("a.TXT") << false << true
                             << QStringLiteral("The text file was saved as \"a.TXT\".\r\nWould you like to open it now?");
        QTest::newRow("xls") << QStringLiteral("a.xls") << false << true
                             << QStringLiteral("The Excel spreadsheet was saved in \"a.xls\".");
        // The same xls saved with the cloud flag set drops the question and uses the plain success
        // message, as a local asc file does.
        QTest::newRow("xls in the cloud") << QStringLiteral("a.xls") << true << false
                                          << QStringLiteral("The file was successfully saved as \"a.xls\".");
        QTest::newRow("asc") << QStringLiteral("a.asc") << false << false
                             << QStringLiteral("The file was successfully saved as \"a.asc\".");
    }
    void confirmations()
    {
        QFETCH(QString, name);
        QFETCH(bool, cloud);
        QFETCH(bool, question);
        QFETCH(QString, start);
        const ExportConfirmation c = exportConfirmation(exportFormatFor(name), name, cloud);
        QCOMPARE(c.question, question);
        QVERIFY2(c.text.startsWith(start), qPrintable(c.text));
    }

    void traversalOrdersCells_data()
    {
        QTest::addColumn<QString>("sheetSetting");
        QTest::addColumn<QString>("traversal");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        // 5160 down: index 1 sits below index 0 and index 10 starts column 1, so a column holds
        // ten labels.
        QTest::newRow("5160 V second") << "5160" << "V" << 1 << 0 << 0 << 1;
        QTest::newRow("5160 V eleventh") << "5160" << "V" << 10 << 0 << 1 << 0;
        // 5160 across: index 1 is in column 1 and index 3 starts row 1, so a row holds three
        // labels; with ten rows a page holds thirty, and index 31 lands on page 1, column 1.
        QTest::newRow("5160 H second") << "5160" << "H" << 1 << 0 << 1 << 0;
        QTest::newRow("5160 H fourth") << "5160" << "H" << 3 << 0 << 0 << 1;
        QTest::newRow("5160 next page") << "5160" << "H" << 31 << 1 << 1 << 0;
        // 5161 has two columns: across, index 2 starts row 1; down, index 19 is the last cell at
        // column 1, row 9, so twenty labels fit a page.
        QTest::newRow("5161 H third") << "5161" << "H" << 2 << 0 << 0 << 1;
        QTest::newRow("5161 V last") << "5161" << "V" << 19 << 0 << 1 << 9;
        // An unknown traversal such as "x", or "Vt" with an empty sheet setting, orders cells down
        // the columns.
        QTest::newRow("stored x is vertical") << "5160" << "x" << 1 << 0 << 0 << 1;
        QTest::newRow("missing Vt is vertical") << "" << "Vt" << 1 << 0 << 0 << 1;
    }
    void traversalOrdersCells()
    {
        QFETCH(QString, sheetSetting);
        QFETCH(QString, traversal);
        QFETCH(int, index);
        QFETCH(int, page);
        QFETCH(int, column);
        QFETCH(int, row);
        const LabelSheet sheet = labelSheet(sheetSetting);
        // The painted position of each label follows its cell.
        QList<std::array<QString, 6>> labels;
        // index + 1 labels are laid out so that the last one is the label placed in the checked
        // cell.
        for (int i = 0; i <= index; ++i)
            labels << std::array<QString, 6>{QStringLiteral("L%1").arg(i), {}, {}, {}, {}, {}};
        const auto placed = layoutLabels(labels, sheet, labelTraversal(traversal));
        QCOMPARE(placed.size(), index + 1);
        const PlacedText &t = placed.last();
        QCOMPARE(t.text, QStringLiteral("L%1").arg(index));
        QCOMPARE(t.page, page);
        // Text starts at its column's left edge plus lineLeft, and its first line sits row label
        // heights below the top margin plus lineTop[0]; for 5160 down, index 10 is at
        // columnLeft[1] + lineLeft and topMargin + lineTop[0].
        QCOMPARE(t.rect.left(), sheet.columnLeft.at(column) + sheet.lineLeft);
        QCOMPARE(t.rect.top(), sheet.topMargin + row * sheet.labelHeight + sheet.lineTop[0]);
    }

    void storedSettingsFallBack_data()
    {
        QTest::addColumn<QVariant>("sheet");
        QTest::addColumn<QVariant>("order");
        QTest::addColumn<QString>("sheetType");
        QTest::addColumn<QString>("orderValue");
        // With nothing stored the sheet is 5160 and the order Vt; stored unknown values fall back
        // to 5160 and V instead.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << "5160" << "Vt";
        QTest::newRow("5161 across") << QVariant("5161") << QVariant("H") << "5161" << "H";
        QTest::newRow("odd values") << QVariant("9999") << QVariant("x") << "5160" << "V";
    }
    void storedSettingsFallBack()
    {
        QFETCH(QVariant, sheet);
        QFETCH(QVariant, order);
        QFETCH(QString, sheetType);
        QFETCH(QString, orderValue);
        QueryFixture f;
        // Only valid values are stored, so the first row reads back with nothing stored.
        if (sheet.isValid())
            storeLabelSheetType(sheet.toString());
        if (order.isValid())
            storeLabelTraversal(order.toString());
        QCOMPARE(storedLabelSheetType(), sheetType);
        QCOMPARE(storedLabelTraversal(), orderValue);
    }

    void addressBlock_data()
    {
        QTest::addColumn<QStringList>("fields"); // name=value pairs
        QTest::addColumn<bool>("birthday");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("account without entity and address 2")
            << QStringList{"CLIENT=Ann Lee", "ADDRESS1=12 Elm", "CITY=Tulsa", "STATE=OK", "ZIP=74101"} << false
            << QStringList{"Ann Lee", "12 Elm", "Tulsa, OK  74101", "", "", ""};
        QTest::newRow("names from parts") << QStringList{"FIRST=Ann", "LAST=Lee", "ENTITY=Lee Co"} << false
                                          << QStringList{"Lee Co", "Ann  Lee", ",   ", "", "", ""};
        QTest::newRow("member fallback") << QStringList{"FAMILY MEMBER=Kim Lee", "ADDRESS1=1 Main"} << false
                                         << QStringList{"Kim Lee", "1 Main", ",   ", "", "", ""};
        QTest::newRow("no name at all") << QStringList{"ADDRESS1=1 Main", "CITY=Ada"} << false
                                        << QStringList{"1 Main", "Ada,   ", "", "", "", ""};
        // CODE fills the sixth line only when the birthday flag is set.
        QTest::newRow("birthday code") << QStringList{"CLIENT=Bo", "CODE=7.62"} << true
                                       << QStringList{"Bo", ",   ", "", "", "", "7.62"};
        QTest::newRow("code only for birthdays") << QStringList{"CLIENT=Bo", "CODE=7.62"} << false
                                                 << QStringList{"Bo", ",   ", "", "", "", ""};
    }
    void addressBlock()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, birthday);
        QFETCH(QStringList, lines);
        LabelRecord r;
        for (const QString &f : fields)
            r.insert(f.section(QLatin1Char('='), 0, 0), f.section(QLatin1Char('='), 1));
        const auto block = labelAddressBlock(r, labelSheet(QStringLiteral("5160")), birthday);
        QStringList got;
        for (const QString &l : block)
            got << l;
        QCOMPARE(got, lines);
    }

    void labelsFromTheWorkFileToPdf()
    {
        QTemporaryDir dir;
        ExportTable t;
        t.captions = {QStringLiteral("Client"), QStringLiteral("Address1"), QStringLiteral("City"),
                      QStringLiteral("State"), QStringLiteral("Zip")};
        t.rows << QVariantList{QStringLiteral("Ann \"A\" Lee"), QStringLiteral("12 Elm, Apt 2"),
                               QStringLiteral("Tulsa"), QStringLiteral("OK"), QStringLiteral("74101")};
        t.rows << QVariantList{QStringLiteral("Cy Moore"), QString(), QString(), QString(), QString()};
        const QString work = dir.filePath(QStringLiteral("ZQXLabels.txt"));
        // The work file carries the table to the label step; reading it back with the captions
        // keys each record by the upper-cased caption, so Address1 becomes ADDRESS1.
        QVERIFY(writeLabelWorkFile(work, t));
        const QList<LabelRecord> records = readLabelWorkFile(work, t.captions);
        // The second row, which has only a name, still counts as a record, and the comma inside
        // the address survives the round trip.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).value(QStringLiteral("ADDRESS1")), QStringLiteral("12 Elm, Apt 2"));
        const LabelSheet sheet = labelSheet(QStringLiteral("5160"));
        QList<std::array<QString, 6>> blocks;
        for (const LabelRecord &r : records)
            blocks << labelAddressBlock(r, sheet, false);
        const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
        {
            QPdfWriter writer(pdf);
            QVERIFY(paintLabelPages(writer, layoutLabels(blocks, sheet, LabelTraversal::Vertical),
                                    QStringLiteral("DejaVu Sans"), 10));
        }
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        // Both labels fit on one page, and the painted text includes the quoted name, the joined
        // city and state, the ZIP and the name-only label.
        QCOMPARE(doc.pageCount(), 1);
        const QString text = doc.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("Ann \"A\" Lee")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Tulsa, OK")));
        QVERIFY(text.contains(QStringLiteral("74101")));
        QVERIFY(text.contains(QStringLiteral("Cy Moore")));
    }

    void paintedLabelsFollowTheOrder_data()
    {
        QTest::addColumn<QString>("sheetType");
        QTest::addColumn<QString>("traversal");
        QTest::addColumn<bool>("secondBelow"); // else to the right
        QTest::newRow("5160 down") << "5160" << "V" << true;
        QTest::newRow("5160 across") << "5160" << "H" << false;
        QTest::newRow("5161 across") << "5161" << "H" << false;
    }
    void paintedLabelsFollowTheOrder()
    {
        QFETCH(QString, sheetType);
        QFETCH(QString, traversal);
        QFETCH(bool, secondBelow);
        QTemporaryDir dir;
        const LabelSheet sheet = labelSheet(sheetType);
        QList<std::array<QString, 6>> blocks;
        blocks << std::array<QString, 6>{QStringLiteral("Alpha Label"), {}, {}, {}, {}, {}};
        blocks << std::array<QString, 6>{QStringLiteral("Bravo Label"), {}, {}, {}, {}, {}};
        const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
        {
            QPdfWriter writer(pdf);
            QVERIFY(paintLabelPages(writer, layoutLabels(blocks, sheet, labelTraversal(traversal)),
                                    QStringLiteral("DejaVu Sans"), 10));
        }
        QPdfDocument doc;
        QCOMPARE(doc.load(pdf), QPdfDocument::Error::None);
        const QString text = doc.getAllText(0).text();
        // Finds a word in page 0's text and returns its bounding box; a missing word gives an
        // invalid rect, which fails the check below.
        auto where = [&](const QString &word) {
            const int at = int(text.indexOf(word));
            return at < 0 ? QRectF() : doc.getSelectionAtIndex(0, at, int(word.size())).boundingRectangle();
        };
        const QRectF first = where(QStringLiteral("Alpha"));
        const QRectF second = where(QStringLiteral("Bravo"));
        QVERIFY(first.isValid() && second.isValid());
        // Page points: 72 to the inch.
        const double pt = 72.0 / 25.4;
        // The first label starts at column 0's text edge, within 3 points.
        QVERIFY(qAbs(first.left() - (sheet.columnLeft.at(0) + sheet.lineLeft) * pt) < 3);
        // Down, the second label shares the left edge and sits one label height lower; across, it
        // shares the top and starts at column 1's text edge.
        if (secondBelow) {
            QVERIFY(qAbs(second.left() - first.left()) < 1);
            QVERIFY(qAbs(second.top() - first.top() - sheet.labelHeight * pt) < 2);
        } else {
            QVERIFY(qAbs(second.top() - first.top()) < 1);
            QVERIFY(qAbs(second.left() - (sheet.columnLeft.at(1) + sheet.lineLeft) * pt) < 3);
        }
    }

    void campaignLabelsPrintTheCityOnce_data()
    {
        QTest::addColumn<QString>("address1");
        QTest::addColumn<QString>("address2");
        QTest::addColumn<QStringList>("lines");
        // Campaign blocks print the city line once, right after the last non-empty address line,
        // with a single space before the ZIP, unlike labelAddressBlock.
        QTest::newRow("one address line") << "1 Main" << "" << QStringList{"Ann Lee", "1 Main", "Ada, OK 74820", "", ""};
        QTest::newRow("no address line") << "" << "" << QStringList{"Ann Lee", "Ada, OK 74820", "", "", ""};
        QTest::newRow("two lines") << "1 Main" << "Apt 2"
                                   << QStringList{"Ann Lee", "1 Main", "Apt 2", "Ada, OK 74820", ""};
    }
    void campaignLabelsPrintTheCityOnce()
    {
        QFETCH(QString, address1);
        QFETCH(QString, address2);
        QFETCH(QStringList, lines);
        CampaignTarget t;
        t.firstName = QStringLiteral("Ann");
        t.lastName = QStringLiteral("Lee");
        t.address1 = address1;
        t.address2 = address2;
        // The padded city comes out trimmed, giving "Ada, OK 74820".
        t.city = QStringLiteral(" Ada ");
        t.state = QStringLiteral("OK");
        t.zip = QStringLiteral("74820");
        const auto block = campaignLabelBlocks({t}).first();
        QStringList got;
        // Only the first five lines of the block are compared.
        for (int i = 0; i < 5; ++i)
            got << block[size_t(i)];
        QCOMPARE(got, lines);
    }

    void campaignNamesStayAsTyped()
    {
        QueryFixture f;
        Campaigns campaigns(f.db.connectionName());
        // Apostrophes in the campaign name, the topic and the last name must be stored and read
        // back exactly as typed.
        const qint64 c = campaigns.addCampaign(QStringLiteral("O'Brien's spring"), QStringLiteral("Umbrella 'push'"),
                                               QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        CampaignTarget t;
        t.lastName = QStringLiteral("O'Brien");
        // The spaced first name comes back trimmed as "Sean".
        t.firstName = QStringLiteral(" Sean ");
        campaigns.addTarget(c, t);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT CAMPAIGNNAME FROM CAMPAIGNS")).toString(),
                 QStringLiteral("O'Brien's spring"));
        QCOMPARE(campaigns.targets(c).first().lastName, QStringLiteral("O'Brien"));
        QCOMPARE(campaigns.targets(c).first().firstName, QStringLiteral("Sean"));
    }

    void massLogIsAllOrNothing_data()
    {
        QTest::addColumn<int>("failingTarget"); // 0: none
        QTest::addColumn<int>("rows");
        QTest::newRow("all good") << 0 << 3;
        QTest::newRow("first fails") << 1 << 0;
        QTest::newRow("last fails") << 3 << 0;
    }
    void massLogIsAllOrNothing()
    {
        QFETCH(int, failingTarget);
        QFETCH(int, rows);
        QueryFixture f;
        Campaigns campaigns(f.db.connectionName());
        const qint64 c = campaigns.addCampaign(QStringLiteral("Spring"), QStringLiteral("Umbrellas"),
                                               QDateTime::currentDateTime());
        // Accounts 1, 2 and 3 become the campaign's three targets.
        campaigns.addAccounts(c, {1, 2, 3});
        if (failingTarget > 0) {
            // Two long names make a member name longer than the log keeps.
            const qint64 key = campaigns.targets(c).at(failingTarget - 1).key;
            QVERIFY(f.db.exec(QStringLiteral("UPDATE CAMPAIGNTARGETS SET FIRSTNAME = '%1', LASTNAME = '%1' WHERE "
                                             "PK_ID = %2")
                                  .arg(QString(40, QLatin1Char('x')))
                                  .arg(key)));
        }
        // Rows are counted before and after, so only the rows added by logLetter are measured.
        const int before = f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG")).toInt();
        const QString note = campaignLogNote(QDate(2026, 3, 5), QStringLiteral("Umbrellas"));
        // The note spells out the month and puts the topic after a CRLF.
        QCOMPARE(note, QStringLiteral("Letter mailed March 5, 2026.\r\nTopic: Umbrellas"));
        bool threw = false;
        // On success logLetter returns the number of targets logged; a failure on any target,
        // first or last, throws and adds no rows at all.
        try {
            QCOMPARE(campaigns.logLetter(c, QStringLiteral("Spring"), note, QStringLiteral("Pat"),
                                         QDateTime::currentDateTime()),
                     3);
        } catch (const std::exception &) {
            threw = true;
        }
        QCOMPARE(threw, failingTarget > 0);
        // rows is 3 on success and 0 whenever one target fails, so a partial log would show up
        // here.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG")).toInt() - before, rows);
        // Checked only when rows were written; the LOGTYPE filter picks the row written under the
        // campaign name for account 2.
        if (rows)
            QCOMPARE(f.db.scalar(QStringLiteral("SELECT MEMBERNAME FROM ACTIVITYLOG WHERE FK_ID = 2 AND LOGTYPE = "
                                                "'Spring'"))
                         .toString(),
                     QStringLiteral("Sean O'Brien"));
    }

    void productionPeriod_data()
    {
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        // A begin on the 1st ends on that month's last day, and a mid-month begin ends the day
        // before the same date next month, as 15 Jan gives 14 Feb.
        QTest::newRow("1 March") << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        QTest::newRow("15 January") << QDate(2026, 1, 15) << QDate(2026, 2, 14);
        // A begin on its month's last day ends on the next month's last day: 31 Jan gives 28 Feb,
        // 29 Feb 2028 gives 31 Mar, and 30 Apr gives 31 May.
        QTest::newRow("31 January") << QDate(2026, 1, 31) << QDate(2026, 2, 28);
        QTest::newRow("29 February leap") << QDate(2028, 2, 29) << QDate(2028, 3, 31);
        QTest::newRow("30 April") << QDate(2026, 4, 30) << QDate(2026, 5, 31);
    }
    void productionPeriod()
    {
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QCOMPARE(productionPeriodEnd(begin), end);
    }
};

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file.
ZQX_TEST_CLASS(TestQueryOutputs)
#include "tst_queryoutputs.moc"
