/*
 * Exercises the correspondence query windows through Qt Test: the result grid, the query catalogue
 * dialog, the label and period dialogs, the lender list and the campaign window. Each test builds
 * a QueryFixture, which supplies a database connection and a recording message service. That
 * service's requests list and default answer take the place of user prompts. ModalDriver callbacks
 * act on the next modal window, so exec() calls return without anyone clicking. fortyAccounts
 * seeds HOUSEHOLD and loads the rows as a QueryResultTable, hooks connects a grid to the fixture's
 * connection, and PdfOutput renders print previews to a file so they can be read back. cleanup
 * undoes the global print output and any grid left in HiddenQueryGrid.
 */
#include "../../tests/QueryFixture.h"
#include "../../tests/SpreadsheetReader.h"
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "correspondence/MailingLabels.h"
#include "correspondence/ui/CampaignsWindow.h"
#include "correspondence/ui/LabelDialogs.h"
#include "correspondence/ui/LenderListWindow.h"
#include "correspondence/ui/PrintOutput.h"
#include "correspondence/ui/QueryCatalogueDialog.h"
#include "correspondence/ui/QueryGridWindow.h"

#include "core/ui/FormHelpers.h"
#include "accounts/TaskHelpers.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetField.h"
#include "correspondence/ui/CorrespondenceWindows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::correspondence;
using namespace zqx::correspondence::ui;
using zqx::test::ModalDriver;
using zqx::test::QueryFixture;

namespace {

// Prints into a PDF file instead of a preview, for reading back.
struct PdfOutput : PrintOutput
{
    // File that the next preview renders into. Tests set it before each print call so that each
    // document lands in its own PDF.
    QString path;
    QStringList documents;
    // Records the document name first, then renders the pages with pdf() instead of showing a
    // preview. pdf()'s result becomes the preview's result, so a failed write reaches the caller.
    bool preview(QWidget *, const QString &documentName, const PagePainter &paint) override
    {
        documents << documentName;
        return pdf(path, documentName, paint);
    }
};

// Forty accounts: three of them named Zimmer.
QueryResultTable fortyAccounts(QueryFixture &f)
{
    // Accounts run from 1000 to 1039. LASTNAME is Zimmer when i % 14 == 0, that is for i = 0, 14
    // and 28, giving accounts 1000, 1014 and 1028. CITY holds a comma and double quotes, so every
    // export format has to carry it through unchanged.
    for (int i = 0; i < 40; ++i)
        f.db.exec(QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, CITY, ZIP) VALUES "
                                 "(%1, 'A', 'F%1', '%2', 'Town, \"Old\"', '%3')")
                      .arg(1000 + i)
                      .arg(i % 14 == 0 ? QStringLiteral("Zimmer") : QStringLiteral("Name%1").arg(i))
                      .arg(70000 + i));
    // Ordered by PK_ID so the row order is fixed. Premium is derived from the account, for example
    // 1014 * 1.5 = 1521, which lets the spreadsheet check tell a numeric cell from text.
    QueryResultTable t = loadQueryResult(
        f.db.connectionName(), QStringLiteral("SELECT PK_ID AS \"Accnt. No.\", FIRSTNAME AS \"First\", LASTNAME AS "
                                              "\"Last\", CITY, PK_ID * 1.5 AS \"Premium\" FROM HOUSEHOLD WHERE PK_ID "
                                              ">= 1000 ORDER BY PK_ID"));
    return t;
}

// When a jumps list is given, each requested account is appended to it. The jump reports failure
// only for account 666, which lets a test make a jump find nothing.
QueryGridHooks hooks(QueryFixture &f, QList<qint64> *jumps = nullptr)
{
    QueryGridHooks h;
    h.connectionName = f.db.connectionName();
    h.jumpToAccount = [jumps](qint64 account, const QString &) {
        if (jumps)
            *jumps << account;
        return account != 666;
    };
    return h;
}

// findChild returns null when no child has that name. Callers dereference the result directly, so
// the name must exist on the window.
QToolButton *button(QWidget *w, const char *name)
{
    return w->findChild<QToolButton *>(QLatin1String(name));
}

} // namespace

class TestQueryWindows : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function. The PdfOutput that was installed lived on the finished
    // test's stack, so the global pointer is dropped. A grid that a test left hidden is deleted
    // and the QPointer cleared, so the next test starts with nothing kept.
    void cleanup()
    {
        setPrintOutput(nullptr);
        delete HiddenQueryGrid.data();
        HiddenQueryGrid.clear();
    }

    // The rows differ in extension and letter case. The test reads each file back in whatever
    // format exportFormatFor assigns to its name.
    void filteredExportWritesShownRows_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("txt") << QStringLiteral("list.TXT");
        QTest::newRow("csv lower case") << QStringLiteral("list.csv");
        QTest::newRow("asc") << QStringLiteral("list.asc");
        QTest::newRow("xlsx") << QStringLiteral("list.xlsx");
    }
    // Filtering on lower-case "zimmer" must narrow 40 rows to 3, and hiding section 1 removes
    // First. The export must then hold only the shown rows and visible columns: one header line
    // plus 3 data rows. exportTo raises exactly one message, and mrNo is the answer the fixture
    // gives it.
    void filteredExportWritesShownRows()
    {
        QFETCH(QString, fileName);
        QueryFixture f;
        f.messages.setDefaultAnswer(mrNo);
        QueryGridWindow grid(fortyAccounts(f), 0, QStringLiteral("Forty"), hooks(f));
        QCOMPARE(grid.proxy()->rowCount(), 40);
        grid.filterBox()->setText(QStringLiteral("zimmer"));
        QCOMPARE(grid.proxy()->rowCount(), 3);
        grid.view()->header()->setSectionHidden(1, true); // First
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QVERIFY(grid.exportTo(path));
        QCOMPARE(f.messages.requests().size(), 1);
        const ExportFormat format = exportFormatFor(fileName);
        // With First hidden, the columns are A Accnt. No., B Last, C City and D Premium. Row 1 is
        // the header and rows 2 to 4 are the three Zimmers, so A5 is absent. D3 is the second
        // shown row, account 1014, so it holds 1521. A2 must be stored as a number, not text.
        if (format == ExportFormat::Spreadsheet) {
            const auto cells = zqx::test::readSheet(path);
            QCOMPARE(cells.value(QStringLiteral("B1")).toString(), QStringLiteral("Last"));
            QCOMPARE(cells.value(QStringLiteral("B4")).toString(), QStringLiteral("Zimmer"));
            QVERIFY(!cells.contains(QStringLiteral("A5")));
            QCOMPARE(cells.value(QStringLiteral("A2")).typeId(), int(QMetaType::Double));
            QCOMPARE(cells.value(QStringLiteral("D3")).toDouble(), 1014 * 1.5);
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        // The test expects 4 rows back, so the "-" line put in front of the data does not appear
        // in parseMergeData's result.
        QList<QStringList> rows = parseMergeData(QByteArrayLiteral("-\r\n") + data);
        // For text formats the parsed rows are thrown away and each line is split plainly, on "|"
        // for Text and on a tab otherwise. Nothing is unquoted, so the city must come back exactly
        // as stored.
        if (format != ExportFormat::Csv) {
            rows.clear();
            const QString sep = format == ExportFormat::Text ? QStringLiteral("|") : QStringLiteral("\t");
            for (const QString &line : textLines(data))
                rows << line.split(sep);
        }
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0), (QStringList{QStringLiteral("Accnt. No."), QStringLiteral("Last"),
                                          QStringLiteral("City"), QStringLiteral("Premium")}));
        // Index 1 is Last and index 2 is City, because First is hidden.
        for (int r = 1; r < 4; ++r) {
            QCOMPARE(rows.at(r).at(1), QStringLiteral("Zimmer"));
            QCOMPARE(rows.at(r).at(2), QStringLiteral("Town, \"Old\""));
        }
    }

    // Checks that a grid hidden by Go And Return comes back with its filter, sort, row count and
    // current row unchanged, even after another grid has run in between. It also checks that
    // closing the restored grid deletes it for good.
    void jumpAndReturnComesBackAsLeft()
    {
        QueryFixture f;
        QList<qint64> jumps;
        // Allocated on the heap and never deleted here, because once kept in HiddenQueryGrid the
        // grid's own closing disposes of it. The kept QPointer watches for that.
        auto *grid = new QueryGridWindow(fortyAccounts(f), 16, QStringLiteral("Forty"), hooks(f, &jumps));
        grid->setJumpGroupVisible(true);
        // "Name1" also matches Name10 to Name19 (Name14 is a Zimmer), so more than three rows
        // remain.
        grid->filterBox()->setText(QStringLiteral("Name1"));
        grid->view()->sortByColumn(0, Qt::DescendingOrder);
        const int shown = grid->proxy()->rowCount();
        QVERIFY(shown > 3);
        // Proxy row 2 is the third row in descending order. The account is read from that same
        // proxy index, so the expected jump follows the sorted view rather than the source order.
        grid->view()->setCurrentIndex(grid->proxy()->index(2, 0));
        const QString account = grid->proxy()->index(2, 0).data().toString();
        ModalDriver jump([](QWidget *w) { button(w, "btnGoAndReturn")->click(); });
        // Clicking btnGoAndReturn requests the jump through the hook and ends exec() with
        // kQueryGridHideResult instead of a normal accept or reject.
        QCOMPARE(grid->exec(), kQueryGridHideResult);
        QCOMPARE(jumps, QList<qint64>{account.toLongLong()});
        HiddenQueryGrid = grid;
        const QPointer<QueryGridWindow> kept(grid);

        // Another query runs meanwhile in a grid of its own.
        {
            const auto other = f.build(3002);
            QVERIFY(other.has_value());
            QueryGridWindow second(loadQueryResult(f.db.connectionName(), *other), 3002, QString(), hooks(f));
            ModalDriver close([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
            second.exec();
        }

        QString filter, status;
        int sortColumn = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
        int rows = 0;
        // Reads the restored grid's state while it is modal, then rejects it as the close button
        // would. The status must read "3 of N": the current row's 1-based position among the shown
        // rows.
        ModalDriver look([&](QWidget *w) {
            auto *g = static_cast<QueryGridWindow *>(w);
            filter = g->filterBox()->text();
            sortColumn = g->view()->header()->sortIndicatorSection();
            order = g->view()->header()->sortIndicatorOrder();
            rows = g->proxy()->rowCount();
            status = g->statusText();
            g->reject();
        });
        RestoreHiddenQueryGrid(); // what Ctrl+Q runs
        QVERIFY(look.acted());
        QCOMPARE(filter, QStringLiteral("Name1"));
        QCOMPARE(sortColumn, 0);
        QCOMPARE(order, Qt::DescendingOrder);
        QCOMPARE(rows, shown);
        QCOMPARE(status, QStringLiteral("3 of %1").arg(shown));
        // Closed with the window's close button: it is gone for good, and
        // Ctrl+Q has nothing left to show.
        QVERIFY(HiddenQueryGrid.isNull());
        // Deletion is deferred, so QTRY_VERIFY spins the event loop until the QPointer goes null.
        QTRY_VERIFY(kept.isNull());
        // Called again with nothing kept, and must return without showing anything.
        RestoreHiddenQueryGrid();
    }

    // Account 666 makes the hook's jump fail. jumpAndClose must then leave the dialog open with
    // result 0 and leave lastQueryId at its earlier value.
    void jumpThatFindsNothingKeepsTheGrid()
    {
        QueryFixture f;
        QueryResultTable t;
        t.fieldNames = {QStringLiteral("Accnt. No.")};
        t.captions = t.fieldNames;
        t.rows << QVariantList{666};
        QueryGridWindow grid(t, 16, QString(), hooks(f));
        grid.view()->setCurrentIndex(grid.proxy()->index(0, 0));
        queryState().lastQueryId = 16;
        grid.jumpAndClose();
        QCOMPARE(grid.result(), 0);
        QCOMPARE(queryState().lastQueryId, 16);
    }

    // Ids 501 to 505 enable the text-message button. Every other id listed does not, including 0
    // and 3001.
    void textMessagesOnlyForMemberQueries_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("enabled");
        for (int id : {501, 502, 503, 504, 505})
            QTest::addRow("%d", id) << id << true;
        for (int id : {317, 318, 500, 600, 0, 3001})
            QTest::addRow("%d", id) << id << false;
    }
    // An empty result is enough because these button states depend only on the query id. Only id
    // 3001 disables mail merge, traversal, label type, export and label printing, and gives the
    // window its activity-log title.
    void textMessagesOnlyForMemberQueries()
    {
        QFETCH(int, id);
        QFETCH(bool, enabled);
        QueryFixture f;
        QueryGridWindow grid(QueryResultTable{}, id, QStringLiteral("x"), hooks(f));
        QCOMPARE(button(&grid, "dxBarBtnSMStext")->isEnabled(), enabled);
        const bool logQuery = id == 3001;
        for (const char *name : {"dxBarBtn_MailMerge", "dxBarLgBtnTraversal", "dxBarLgBtnLblType", "dxBarLgBtnExport",
                                 "dxBarLgBtnPrintLabels"})
            QCOMPARE(button(&grid, name)->isEnabled(), !logQuery);
        if (logQuery)
            QCOMPARE(grid.windowTitle(), QStringLiteral("UNOFFICIAL ACTIVITY LOG (data may have been filtered)"));
    }

    // Of the four rows, Kim has a CellPhone value and Bo has no CellPhone but a Phone whose Phn
    // Type is Cellphone. No Cell has no number at all, and member 103 is refused by mayText. Only
    // the first two must reach the list, each written as "First Last,number|member id". skipped
    // must be true because rows were left out.
    void sendListFollowsTheShownRows()
    {
        QueryFixture f;
        QueryResultTable t;
        t.fieldNames = {QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("CellPhone"),
                        QStringLiteral("Phn Type"), QStringLiteral("Phone"), QStringLiteral("Mmbr ID")};
        t.captions = t.fieldNames;
        t.rows << QVariantList{QStringLiteral("Kim"), QStringLiteral("Lee"), QStringLiteral("(918) 555 0111"),
                               QString(), QString(), 100};
        t.rows << QVariantList{QStringLiteral("Bo"), QStringLiteral("Diaz"), QString(), QStringLiteral("Cellphone"),
                               QStringLiteral("555 1234"), 101};
        t.rows << QVariantList{QStringLiteral("No"), QStringLiteral("Cell"), QString(), QString(), QString(), 102};
        t.rows << QVariantList{QStringLiteral("Out"), QStringLiteral("Opted"), QStringLiteral("555 9999"), QString(),
                               QString(), 103};
        QueryGridHooks h = hooks(f);
        QString listPath;
        bool skipped = false;
        // Receives the written list's path and the skipped flag instead of opening the messaging
        // window.
        h.textMessages = [&](const QString &path, bool s) {
            listPath = path;
            skipped = s;
        };
        h.mayText = [](qint64 member) { return member != 103; };
        QueryGridWindow grid(t, 505, QString(), h);
        grid.textMessages();
        QFile file(listPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(textLines(file.readAll()), (QStringList{QStringLiteral("Kim Lee,(918) 555 0111|100"),
                                                         QStringLiteral("Bo Diaz,555 1234|101")}));
        QVERIFY(skipped);
    }

    // With PdfOutput installed, printReport's first page must show the grid title, "Printed " with
    // today's date in M/d/yyyy form, and the report footer text. printLabels must produce a
    // document named for the 5160 sheet that shows the Code value. Tulsa must appear once, because
    // one row gives one label.
    void reportAndLabelsPrintThroughTheSeam()
    {
        QueryFixture f;
        QTemporaryDir dir;
        PdfOutput out;
        setPrintOutput(&out);
        QueryResultTable t;
        t.fieldNames = {QStringLiteral("Client"), QStringLiteral("Address1"), QStringLiteral("City"),
                        QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Code")};
        t.captions = t.fieldNames;
        t.rows << QVariantList{QStringLiteral("Ann Lee"), QStringLiteral("12 Elm"), QStringLiteral("Tulsa"),
                               QStringLiteral("OK"), QStringLiteral("74101"), QStringLiteral("7.62")};
        QueryGridWindow grid(t, 504, QStringLiteral("Birthdays"), hooks(f));
        out.path = dir.filePath(QStringLiteral("report.pdf"));
        grid.printReport();
        QPdfDocument report;
        QCOMPARE(report.load(out.path), QPdfDocument::Error::None);
        const QString text = report.getAllText(0).text();
        QVERIFY2(text.contains(QStringLiteral("Birthdays")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Printed ") + QDate::currentDate().toString(QStringLiteral("M/d/yyyy"))));
        QVERIFY(text.contains(QStringLiteral("ZQX Query Report")));

        out.path = dir.filePath(QStringLiteral("labels.pdf"));
        grid.printLabels();
        QCOMPARE(out.documents.last(), QStringLiteral("5160 Mailing Labels (ZQX)"));
        QPdfDocument labels;
        QCOMPARE(labels.load(out.path), QPdfDocument::Error::None);
        const QString labelText = labels.getAllText(0).text();
        QVERIFY2(labelText.contains(QStringLiteral("7.62")), qPrintable(labelText));
        QCOMPARE(labelText.count(QStringLiteral("Tulsa")), 1);
    }

    // Query 504 states how many columns are hidden, singular or plural, while other ids get a
    // general warning.
    void hiddenColumnWarnsBeforeLabels_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("hide");
        QTest::addColumn<QString>("start");
        QTest::newRow("504 one") << 504 << 1 << QStringLiteral("You have hidden a column.");
        QTest::newRow("504 two") << 504 << 2 << QStringLiteral("You have hidden 2 columns.");
        QTest::newRow("other") << 16 << 1 << QStringLiteral("Columns should not be hidden when printing labels.");
    }
    void hiddenColumnWarnsBeforeLabels()
    {
        QFETCH(int, id);
        QFETCH(int, hide);
        QFETCH(QString, start);
        QueryFixture f;
        // Answering Cancel to the warning must stop printLabels before any document reaches the
        // output.
        f.messages.setDefaultAnswer(mrCancel);
        PdfOutput out;
        setPrintOutput(&out);
        QueryResultTable t;
        t.fieldNames = {QStringLiteral("Client"), QStringLiteral("City"), QStringLiteral("Code")};
        t.captions = t.fieldNames;
        QueryGridWindow grid(t, id, QString(), hooks(f));
        // Hides from the last column backwards: hide = 1 hides Code, and hide = 2 hides Code and
        // City.
        for (int c = 0; c < hide; ++c)
            grid.view()->header()->setSectionHidden(2 - c, true);
        grid.printLabels();
        QCOMPARE(f.messages.requests().size(), 1);
        QVERIFY(f.messages.requests().first().text.startsWith(start));
        QCOMPARE(f.messages.requests().first().title, QStringLiteral("IMPORTANT LABEL INFO."));
        QVERIFY(out.documents.isEmpty()); // cancelled: nothing printed
    }

    // Each row states which inputs the selected node enables. Id 0 is the Auto Related category
    // itself, which must leave OK disabled.
    void catalogueInputsFollowTheNode_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("ages");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("exclude");
        QTest::newRow("category") << 0 << false << false << false << false;
        QTest::newRow("713 month") << 713 << true << false << false << true;
        QTest::newRow("504 month and ages") << 504 << true << true << false << false;
        QTest::newRow("501 ages") << 501 << false << true << false << false;
        QTest::newRow("708 text") << 708 << false << false << true << false;
        QTest::newRow("709 text") << 709 << false << false << true << false;
        QTest::newRow("316 text") << 316 << false << false << true << false;
        QTest::newRow("16 exclude") << 16 << false << false << false << true;
    }
    void catalogueInputsFollowTheNode()
    {
        QFETCH(int, id);
        QFETCH(bool, month);
        QFETCH(bool, ages);
        QFETCH(bool, text);
        QFETCH(bool, exclude);
        QueryFixture f;
        QueryCatalogueDialog dialog(hooks(f), true);
        // The second argument names the branch to search. Id 0 needs it to reach the category
        // node.
        QTreeWidgetItem *node = dialog.findNode(id, id == 0 ? QStringLiteral("Auto Related") : QString());
        QVERIFY(node);
        dialog.selectNode(node);
        QCOMPARE(dialog.okButton()->isEnabled(), id > 0);
        QCOMPARE(dialog.month()->isEnabled(), month);
        // The month combo is zero-based, so an enabled month selects getNextMonth() - 1; a
        // getNextMonth() of 4 gives index 3. A disabled month has no selection, which is -1.
        QCOMPARE(dialog.month()->currentIndex(), month ? getNextMonth() - 1 : -1);
        QCOMPARE(dialog.ageGroup()->isEnabled(), ages);
        QCOMPARE(dialog.userText()->isEnabled(), text);
        QCOMPARE(dialog.exclude()->isEnabled(), exclude);
        if (id == 504)
            QVERIFY(dialog.hint()->text().startsWith(QStringLiteral("Day.Year codes")));
    }

    // Typing "b-kz" must give "B-K": letters are upper-cased and input stops after three
    // characters, so the z is dropped. choices() must report the same text.
    void letterBoxTakesThreeCapitals()
    {
        QueryFixture f;
        QueryCatalogueDialog dialog(hooks(f), true);
        dialog.selectNode(dialog.findNode(316));
        dialog.userText()->setFocus();
        QTest::keyClicks(dialog.userText(), QStringLiteral("b-kz"));
        QCOMPARE(dialog.userText()->text(), QStringLiteral("B-K"));
        QCOMPARE(dialog.choices().userText, QStringLiteral("B-K"));
    }

    // A CHECK1 caption renames node 12, and an empty CHECK2 leaves node 13 with its default title.
    // Firebird's UPDATE OR INSERT adds the bUser1 caption row if it is missing, and node 311 must
    // then read "  1: VIP". After renaming, the Auto branch's children must be in sorted order.
    void captionsRenameAndResortNodes()
    {
        QueryFixture f;
        QVERIFY(f.db.exec(QStringLiteral("UPDATE USERDEFINEDPOLICYCAPTIONS SET CHECK1 = 'Claims Free', CHECK2 = '' "
                                         "WHERE POLTYPE = 'Auto'")));
        QVERIFY(f.db.exec(QStringLiteral("UPDATE OR INSERT INTO USERDEFINEDCAPTIONS (FIELDNAME, CAPTION) VALUES "
                                         "('bUser1', 'VIP') MATCHING (FIELDNAME)")));
        QueryCatalogueDialog dialog(hooks(f), true);
        dialog.show();
        QTreeWidgetItem *node12 = dialog.findNode(12, QStringLiteral("Auto Related"));
        QCOMPARE(node12->text(0), QStringLiteral("Claims Free"));
        QCOMPARE(dialog.findNode(13, QStringLiteral("Auto Related"))->text(0), QStringLiteral("User Defined Check 2"));
        QCOMPARE(dialog.findNode(311)->text(0), QStringLiteral("  1: VIP"));
        QTreeWidgetItem *autos = node12->parent();
        QStringList titles;
        for (int i = 0; i < autos->childCount(); ++i)
            titles << autos->child(i)->text(0);
        QStringList sorted = titles;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(titles, sorted);
        dialog.close();
    }

    // Node 3003 is run with a name containing an apostrophe. The grid must show one row, and Go
    // And Return on it must jump to account 2 and keep the grid hidden. The catalogue ends
    // Accepted, and the typed text is stored as the last choices.
    void catalogueOkShowsTheGridAndKeepsItOnReturn()
    {
        QueryFixture f;
        QList<qint64> jumps;
        QueryCatalogueDialog dialog(hooks(f, &jumps), true);
        dialog.selectNode(dialog.findNode(3003));
        dialog.userText()->setText(QStringLiteral("O'Brien"));
        int rows = -1;
        ModalDriver driver([&](QWidget *w) {
            auto *g = static_cast<QueryGridWindow *>(w);
            rows = g->proxy()->rowCount();
            g->view()->setCurrentIndex(g->proxy()->index(0, 0));
            button(g, "btnGoAndReturn")->click();
        });
        QCOMPARE(dialog.runSelected(), kQueryGridHideResult);
        QCOMPARE(rows, 1);
        QCOMPARE(jumps, QList<qint64>{2});
        QVERIFY(!HiddenQueryGrid.isNull());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(queryState().lastChoices.userText, QStringLiteral("O'Brien"));
    }

    // The picker starts on 5160. Choosing 5161 and accepting stores it, and a new picker shows it
    // checked. In the traversal dialog, clicking horizontal must end the dialog with result 7 and
    // store "H".
    void labelSettingsDialogs()
    {
        QueryFixture f;
        {
            LabelPickerDialog picker;
            QVERIFY(picker.sheet5160()->isChecked());
            picker.sheet5161()->setChecked(true);
            picker.accept();
        }
        QCOMPARE(storedLabelSheetType(), QStringLiteral("5161"));
        LabelPickerDialog again;
        QVERIFY(again.sheet5161()->isChecked());
        LabelTraversalDialog order;
        order.horizontal()->click();
        QCOMPARE(order.result(), 7);
        QCOMPARE(storedLabelTraversal(), QStringLiteral("H"));
    }

    // Setting the beginning moves the ending to the last day of that month. An ending equal to the
    // beginning passes silently, while an earlier ending is set back to that month end with one
    // message. editingFinished is emitted by hand because setDate alone does not emit it.
    void periodDialogKeepsTheEndAfterTheBeginning()
    {
        QueryFixture f;
        ProductionPeriodDialog dialog;
        dialog.beginning()->setDate(QDate(2026, 3, 1));
        QCOMPARE(dialog.ending()->date(), QDate(2026, 3, 31));
        dialog.ending()->setDate(QDate(2026, 3, 1));
        emit dialog.ending()->editingFinished();
        QVERIFY(f.messages.requests().isEmpty()); // the same day is accepted
        dialog.ending()->setDate(QDate(2026, 2, 28));
        emit dialog.ending()->editingFinished();
        QCOMPARE(dialog.ending()->date(), QDate(2026, 3, 31));
        QCOMPARE(f.messages.requests().size(), 1);
        QCOMPARE(f.messages.requests().first().text, QStringLiteral("Ending date cannot be prior to Beginning Date."));
    }

    // One LOOKUPLIENHOLDER row must give one grid row. Exporting to CSV with No as the answer must
    // raise a message that begins with the saved-file notice.
    void lenderListShowsAndExports()
    {
        QueryFixture f;
        f.db.exec(QStringLiteral("INSERT INTO LOOKUPLIENHOLDER (PK_ID, LIENHOLDER, ADDRESS1) VALUES (1, 'First Bank', "
                                 "'PO Box 9')"));
        LenderListWindow window(f.db.connectionName());
        QCOMPARE(window.view()->model()->rowCount(), 1);
        QCOMPARE(window.view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Lendeer Name"));
        QTemporaryDir dir;
        f.messages.setDefaultAnswer(mrNo);
        QVERIFY(window.exportTo(dir.filePath(QStringLiteral("l.csv"))));
        QVERIFY(f.messages.requests().first().text.startsWith(QStringLiteral("The text file was saved as")));
    }

    // The same id replays the text typed for 3003, while a different id runs with default inputs.
    // Both cases expect one row.
    void redoReplaysTheLastInputsAndJumps_data()
    {
        QTest::addColumn<int>("redoId");
        QTest::addColumn<int>("rows");
        QTest::newRow("same id keeps the text") << 3003 << 1;
        QTest::newRow("other id takes the defaults") << 501 << 1;
    }
    // Building 3003 first must record it as TaskGlobals.LastQueryID. OpenQueryIndex then reruns
    // it, and the driver jumps to the first row and closes the grid. qHousehold is opened so the
    // jump has a dataset to move, and it must land on PK_ID 2. Afterwards, both last-query ids are
    // reset to -1 and no message appears.
    void redoReplaysTheLastInputsAndJumps()
    {
        QFETCH(int, redoId);
        QFETCH(int, rows);
        QueryFixture f;
        DataModule dm(f.db.connectionName());
        dm.qHousehold->open();
        grUser.bQueries = true;
        QueryChoices typed;
        typed.userText = QStringLiteral("O'Brien");
        QVERIFY(f.build(3003, typed).has_value());
        QCOMPARE(TaskGlobals.LastQueryID, 3003);
        CorrespondenceWindows windows(dm, nullptr);
        int shown = -1;
        ModalDriver driver([&](QWidget *w) {
            auto *g = static_cast<QueryGridWindow *>(w);
            shown = g->proxy()->rowCount();
            g->view()->setCurrentIndex(g->proxy()->index(0, 0));
            g->jumpAndClose();
        });
        QCOMPARE(windows.OpenQueryIndex(redoId), ServiceResult::Done);
        QVERIFY(driver.acted());
        QCOMPARE(shown, rows);
        QVERIFY(f.messages.requests().isEmpty());
        QCOMPARE(dm.qHousehold->field(QStringLiteral("PK_ID")).asString(), QStringLiteral("2"));
        QCOMPARE(queryState().lastQueryId, -1);
        QCOMPARE(TaskGlobals.LastQueryID, -1);
    }

    // A new campaign gets a positive id and starts with the no-letter text. Adding two recipients
    // and then the letter on page 2 fills in NewCampaignLetterText. The log button stays disabled
    // until Mailed is checked. logLetter returns one entry per recipient, writes that many New
    // Campaign rows and reports the count. mrYes answers any confirmation along the way.
    void campaignWindowLogsTheMailedLetter()
    {
        QueryFixture f;
        f.messages.setDefaultAnswer(mrYes);
        CampaignsWindow window(f.db.connectionName(), true);
        window.addCampaign();
        QVERIFY(window.currentCampaign() > 0);
        QCOMPARE(window.editor()->toPlainText(), QStringLiteral("No letter available."));
        window.addRecipients({1, 2});
        window.pages()->setCurrentIndex(2);
        window.findChild<QPushButton *>(QStringLiteral("btnAddLetter"))->click();
        QCOMPARE(window.editor()->toPlainText(), QString::fromLatin1(NewCampaignLetterText));
        QVERIFY(!window.logButton()->isEnabled());
        window.mailed()->setChecked(true);
        QVERIFY(window.logButton()->isEnabled());
        QCOMPARE(window.logLetter(), 2);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG WHERE LOGTYPE = 'New Campaign'")).toInt(),
                 2);
        QCOMPARE(f.messages.requests().last().text, QStringLiteral("2 Log entries were made."));
    }
};

// Registers the class with the shared test runner. The .moc include is needed because Q_OBJECT
// classes are declared in this .cpp file.
ZQX_TEST_CLASS(TestQueryWindows)
#include "tst_querywindows.moc"
