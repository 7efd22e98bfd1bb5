/*
 * Tests ListLookupDialog, which runs a caller's SELECT in a grid and lets the user find a row by
 * typing. Each test gets a fresh database holding five PEOPLE rows; prepare() sets the statement,
 * opens it, builds the columns and picks the search field. ModalDriver callbacks type into the
 * search box, use the arrow keys or click the grid while exec() runs, and the checks then read the
 * chosen row's PK_ID, the grid position, the focus and the rewritten SQL. Column titles,
 * header-click sorting, double-click choice and the report of a failing statement are covered as
 * well.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/ListLookupDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::TestDatabase;

namespace {

// The WHERE clause keeps four of the five rows; the tests check that searching rewrites only the
// part from " order by" on.
const QString kStatement = "select PK_ID, LASTNAME, FIRSTNAME, CITY from PEOPLE where NOTE = 'Order here' "
                           "order by PK_ID";

// The rows cover case ('baker' and 'Baker'), an apostrophe (OBrien, changed in init) and a row
// outside the WHERE clause (Adams).
QStringList people()
{
    return {
        "CREATE TABLE PEOPLE (PK_ID INTEGER, LASTNAME VARCHAR(20), FIRSTNAME VARCHAR(20), CITY VARCHAR(20), "
        "NOTE VARCHAR(20))",
        "INSERT INTO PEOPLE VALUES (1, 'Carter', 'Ann', 'Boise', 'Order here')",
        "INSERT INTO PEOPLE VALUES (2, 'baker', 'Zed', 'Austin', 'Order here')",
        "INSERT INTO PEOPLE VALUES (3, 'Baker', 'Amy', 'Denver', 'Order here')",
        "INSERT INTO PEOPLE VALUES (4, 'OBrien', 'Pat', 'Cody', 'Order here')",
        "INSERT INTO PEOPLE VALUES (5, 'Adams', 'Bo', 'Chico', 'other')",
    };
}

// The dialog as its callers set it up.
void prepare(ListLookupDialog &dlg, const QString &field)
{
    dlg.qListLookup->setSql(kStatement);
    dlg.qListLookup->open();
    dlg.rebuildColumns();
    // The second argument picks the column that typing searches.
    dlg.fillSearchFields(true, field);
}

int currentKey(ListLookupDialog &dlg)
{
    // Returns 0 when the dataset is empty, so a lookup with no rows never reads a field.
    return dlg.qListLookup->isEmpty() ? 0 : dlg.qListLookup->field("PK_ID").value().toInt();
}

} // namespace

class TestListLookupDialog : public QObject
{
    Q_OBJECT
private:
    // A new database is created for each test by init() and dropped by cleanup().
    std::unique_ptr<TestDatabase> m_db;

    void fixApostrophe()
    {
        // The typographic apostrophe, stored as UTF-8.
        QVERIFY(m_db->exec(QString("UPDATE PEOPLE SET LASTNAME = 'O%1Brien' WHERE PK_ID = 4").arg(QChar(0x2019))));
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from the five unchanged rows, with only the apostrophe fix applied.
        m_db = std::make_unique<TestDatabase>(people());
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        fixApostrophe();
    }
    void cleanup()
    {
        // The database is released first; the modal check then ensures that no dialog outlived the
        // test.
        m_db.reset();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void typingJumpsToTheFirstMatch_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expectedKey");
        QTest::addColumn<QString>("ordering");
        // Last names order by first name as well: Amy Baker before Zed baker.
        QTest::newRow("last name, any case") << "LASTNAME" << "BA" << 3
                                             << "order by Upper(LASTNAME), Upper(FIRSTNAME)";
        QTest::newRow("city") << "CITY" << "de" << 3 << "order by Upper(CITY)";
        // A plain apostrophe typed by the user is shown as U+2019 (checked later), so "o'b"
        // matches the stored O’Brien, key 4.
        QTest::newRow("apostrophe typed plain") << "LASTNAME" << "o'b" << 4
                                                << "order by Upper(LASTNAME), Upper(FIRSTNAME)";
        // In first-name order the rows run Amy (3), Ann (1), Pat (4), Zed (2); nothing starts with
        // "xyz", so the current row stays on Amy, key 3.
        QTest::newRow("no match stays on the first row") << "FIRSTNAME" << "xyz" << 3 << "order by Upper(FIRSTNAME)";
    }
    void typingJumpsToTheFirstMatch()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, expectedKey);
        QFETCH(QString, ordering);
        ListLookupDialog dlg(m_db->connectionName());
        prepare(dlg, field);
        int gridRow = -1;
        QWidget *focused = nullptr;
        ModalDriver driver([&](QWidget *modal) {
            QTest::keyClicks(dlg.edSearchValue, typed);
            gridRow = dlg.DBGrid1->currentIndex().row();
            focused = modal->focusWidget();
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(currentKey(dlg), expectedKey);
        // recNo() counts from 1 while grid rows count from 0, so Amy at record 1 is grid row 0.
        QCOMPARE(gridRow, dlg.qListLookup->recNo() - 1);
        QCOMPARE(focused, dlg.edSearchValue);
        QCOMPARE(dlg.edSearchValue->text(), QString(typed).replace('\'', QChar(0x2019)));
        // The caller's statement kept its text; only the ordering changed.
        QVERIFY2(dlg.qListLookup->sql().startsWith(kStatement.left(kStatement.indexOf(" order by"))),
                 qPrintable(dlg.qListLookup->sql()));
        QVERIFY2(dlg.qListLookup->sql().endsWith(ordering), qPrintable(dlg.qListLookup->sql()));
        // Re-sorting runs the statement again with its WHERE clause, so Adams is still left out
        // and four rows remain.
        QCOMPARE(dlg.qListLookup->recordCount(), 4);
    }

    void arrowKeysMoveTheGrid()
    {
        ListLookupDialog dlg(m_db->connectionName());
        prepare(dlg, "LASTNAME");
        QList<int> keys;
        QWidget *focused = nullptr;
        ModalDriver driver([&](QWidget *modal) {
            // "b" finds Baker Amy (3); Down moves to baker Zed (2) and puts focus on the grid; Up
            // from the search box goes back to 3.
            QTest::keyClicks(dlg.edSearchValue, "b");
            keys << currentKey(dlg);
            QTest::keyClick(dlg.edSearchValue, Qt::Key_Down);
            keys << currentKey(dlg);
            focused = modal->focusWidget();
            dlg.edSearchValue->setFocus();
            QTest::keyClick(dlg.edSearchValue, Qt::Key_Up);
            keys << currentKey(dlg);
            // Enter in the grid presses the default button.
            QTest::keyClick(dlg.DBGrid1, Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(keys, (QList<int>{3, 2, 3}));
        QCOMPARE(focused, dlg.DBGrid1);
    }

    // Column titles are words, not column names.
    void columnTitlesAreWords_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("last name") << "LASTNAME" << "Last Name";
        QTest::newRow("city, state and zip") << "CSZ" << "City, State, Zip";
        QTest::newRow("numbered") << "ADDRESS2" << "Address 2";
        QTest::newRow("underscores") << "MAIL_FROM" << "Mail From";
        QTest::newRow("plain") << "CITY" << "City";
        QTest::newRow("already words") << "Brokerage" << "Brokerage";
    }
    void columnTitlesAreWords()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QCOMPARE(ListLookupDialog::ReadableCaption(field), title);
    }
    void theGridShowsWordTitles()
    {
        ListLookupDialog dlg(m_db->connectionName());
        prepare(dlg, "LASTNAME");
        QStringList titles;
        for (int i = 0; i < dlg.dsListLookup->columnCount(); ++i)
            titles << dlg.dsListLookup->headerData(i, Qt::Horizontal).toString();
        // PK_ID is shown as "Key"; the other columns get their readable captions.
        QCOMPARE(titles, (QStringList{"Key", "Last Name", "First Name", "City"}));
    }

    void titleClicksSortAlternately()
    {
        ListLookupDialog dlg(m_db->connectionName());
        prepare(dlg, "LASTNAME");
        QStringList firstCities;
        ModalDriver driver([&](QWidget *) {
            QHeaderView *header = dlg.DBGrid1->horizontalHeader();
            const int section = dlg.dsListLookup->columns().indexOf("CITY");
            for (int i = 0; i < 3; ++i) {
                // Clicks 4 pixels inside the CITY section at mid-height, so that the click lands
                // on the section and not on its border.
                const QPoint at(header->sectionViewportPosition(section) + 4, header->height() / 2);
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
                // The cities are Boise, Austin, Denver and Cody: ascending starts with Austin,
                // descending with Denver, and the third click goes back to ascending.
                dlg.qListLookup->first();
                firstCities << dlg.qListLookup->field("CITY").asString();
            }
            // Button1 closes the dialog as rejected, so sorting alone chooses nothing.
            dlg.Button1->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(!driver.timedOut());
        QCOMPARE(firstCities, (QStringList{"Austin", "Denver", "Austin"}));
    }

    void doubleClickChoosesTheRow()
    {
        ListLookupDialog dlg(m_db->connectionName());
        prepare(dlg, "LASTNAME");
        ModalDriver driver([&](QWidget *) {
            const QModelIndex index = dlg.dsListLookup->index(2, 1);
            const QRect cell = dlg.DBGrid1->visualRect(index);
            // A single click first makes the cell current, and the double-click on the same point
            // then accepts that row.
            QTest::mouseClick(dlg.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(dlg.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        // Third row in last-name order (Adams is filtered out): Baker Amy, baker Zed, Carter.
        QCOMPARE(currentKey(dlg), 1);
    }

    void aFailingStatementIsReported()
    {
        zqx::test::RecordingMessageService messages;
        zqx::test::ScopedMessageService scope(&messages);
        ListLookupDialog dlg(m_db->connectionName());
        dlg.qListLookup->setSql("select PK_ID, NAME from NO_SUCH_TABLE");
        // The search-field list is filled by hand because prepare() is not called with this
        // failing statement.
        dlg.cboSearchFields->addItem("NAME");
        ModalDriver driver([&](QWidget *) { dlg.Button1->click(); });
        dlg.exec();
        QVERIFY(!driver.timedOut());
        // The statement fails to open, so the dataset stays inactive and exactly one error box
        // with that title is recorded.
        QVERIFY(!dlg.qListLookup->isActive());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().title, QString("Error preparing search."));
        QCOMPARE(messages.requests().first().kind, int(mtError));
    }
};

ZQX_TEST_CLASS(TestListLookupDialog)
#include "tst_listlookupdialog.moc"
