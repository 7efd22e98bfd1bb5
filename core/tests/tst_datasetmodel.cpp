/*
 * Checks DatasetModel, which shows a Dataset's fetched rows to Qt views. addAccounts seeds
 * HOUSEHOLD in one server-side loop with names, dates and balances that follow the key. The tests
 * check three things. The row count follows the dataset's batch fetching. Cells read and write
 * through the dataset's fields and field events. A QItemSelectionModel linked by followSelection
 * and the dataset's current record track each other through a refused move, an insert, a cancel
 * and a delete.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/SilentAbort.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QtTest>

using zqx::Dataset;
using zqx::DatasetModel;
using zqx::test::TestDatabase;

namespace {

bool addAccounts(TestDatabase &db, int count)
{
    return db.exec(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME, DOB, BALANCE) "
                           "VALUES (:I, 'Name ' || LPAD(:I, 3, '0'), 'F' || :I, DATEADD(:I DAY TO DATE '2000-01-01'), "
                           ":I * 1.25); I = I + 1; END END")
                       .arg(count))
           && db.exec(QString("SET GENERATOR GEN_HOUSEHOLD_ID TO %1").arg(count));
}

} // namespace

class TestDatasetModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void theGridReadsRowsAsItNeedsThem()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 100), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        // With batches of 10, open() reads only the first 10 rows.
        ds.setFetchBatchSize(10);
        DatasetModel model(ds); // no model tester here: it reads rows on its own
        // The model is built before open(), so a closed dataset shows no rows.
        QCOMPARE(model.rowCount(), 0);
        ds.open();
        QCOMPARE(model.rowCount(), 10);
        // fetchMore asks the dataset for one more batch, taking the count from 10 to 20.
        QVERIFY(model.canFetchMore({}));
        model.fetchMore({});
        QCOMPARE(model.rowCount(), 20);
        // locate() reads further batches until key 55 is in. The model row count follows the
        // dataset's fetched count, still short of 100.
        QVERIFY(ds.locate("PK_ID", 55));
        QCOMPARE(model.rowCount(), ds.fetchedRowCount());
        QVERIFY(model.rowCount() < 100);
        ds.last();
        // last() reads every row, so nothing is left to fetch.
        QCOMPARE(model.rowCount(), 100);
        QVERIFY(!model.canFetchMore({}));
        ds.close();
        QCOMPARE(model.rowCount(), 0);
    }

    void cellsShowAndEditThroughTheFields()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 5), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        // A one-character calculated field filled by onCalcFields from LASTNAME's first letter.
        // Every seeded name starts with "N".
        ds.addCalculatedField("INITIAL", zqx::DatasetField::Kind::String, 1);
        ds.events.onCalcFields = [](Dataset &d) { d.field("INITIAL").setAsString(d.field("LASTNAME").asString().left(1)); };
        // Only the display form is reformatted. EditRole still gets the plain edit text, as at
        // 433.
        ds.fieldEvents("DOB").getText = [](zqx::DatasetField &f, QString &text, bool display) {
            if (display)
                text = f.asDate().toString("MMM d, yyyy");
        };
        ds.open();
        DatasetModel model(ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Columns are chosen by field name. Each header shows the name until setHeaderData
        // replaces it.
        model.setColumns({"LASTNAME", "DOB", "BALANCE", "INITIAL"});
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("LASTNAME"));
        QVERIFY(model.setHeaderData(0, Qt::Horizontal, "Last Name"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Last Name"));

        // Row 2 is key 3, so DOB is 2000-01-01 plus 3 days.
        QCOMPARE(model.data(model.index(2, 1)).toString(), QString("Jan 4, 2000"));
        QCOMPARE(model.data(model.index(2, 1), Qt::EditRole).toString(), QString("01/04/2000"));
        // Row 3 is key 4, and 4*1.25 gives 5.00.
        QCOMPARE(model.data(model.index(3, 2)).toString(), QString("5.00"));
        QCOMPARE(model.data(model.index(3, 3)).toString(), QString("N"));
        // The calculated column is read-only, while stored fields are editable.
        QVERIFY(!(model.flags(model.index(0, 3)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // setData on row 2 moves the dataset to record 3 and puts it in Edit before setting the
        // field.
        QVERIFY(model.setData(model.index(2, 0), "Renamed"));
        QCOMPARE(ds.recNo(), 3);
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(model.data(model.index(2, 0)).toString(), QString("Renamed"));
        // The calculated field is worked out again from the edited buffer, giving "R".
        QCOMPARE(model.data(model.index(2, 3)).toString(), QString("R"));
        // Row 4 is record 5. Moving there posts record 3's edit first, then starts a new edit for
        // the balance.
        QVERIFY(model.setData(model.index(4, 2), "7.10")); // moving on posts the edit
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 3").toString(), QString("Renamed"));
        ds.post();
        // Casting BALANCE*100 to an integer compares the stored 7.10 as 710, exactly.
        QCOMPARE(db.scalar("SELECT CAST(BALANCE * 100 AS INTEGER) FROM HOUSEHOLD WHERE PK_ID = 5").toInt(), 710);

        // Read-only removes the editable flag, and setData refuses without moving the dataset off
        // record 5.
        ds.setReadOnly(true);
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, 0), "Refused"));
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Name 005"));
    }

    void theViewsRowAndTheDatasetsRowFollowEachOther()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 5), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.open();
        DatasetModel model(ds);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Once linked, the view's current row starts on the dataset's current record, row 0.
        QItemSelectionModel selection(&model);
        model.followSelection(&selection);
        QCOMPARE(selection.currentIndex().row(), 0);

        ds.next();
        QCOMPARE(selection.currentIndex().row(), 1);
        // Moving the view's current row moves the dataset to the matching record: row 3 is record
        // 4.
        selection.setCurrentIndex(model.index(3, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(ds.recNo(), 4);

        // A refused move puts the view back on the dataset's row.
        ds.events.beforeScroll = [](Dataset &) { throw zqx::SilentAbort(); };
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(ds.recNo(), 4);
        QCOMPARE(selection.currentIndex().row(), 3);
        // Clearing the handler lets later moves go through.
        ds.events.beforeScroll = nullptr;

        // The inserted row takes the current position, so the model gains a row at 3 and the view
        // stays there.
        ds.insert();
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(selection.currentIndex().row(), 3);
        ds.field("LASTNAME").setAsString("Inserted");
        // Without setColumns the model columns follow the dataset's field indexes.
        QCOMPARE(model.data(model.index(3, ds.field("LASTNAME").index())).toString(), QString("Inserted"));
        ds.cancel();
        // Cancel removes the inserted row; row 3 is key 4 again.
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(selection.currentIndex().row(), 3);
        QCOMPARE(ds.field("PK_ID").asInteger(), 4);

        // Deleting key 4 moves the dataset to key 5, which now sits at the same row 3.
        ds.deleteRecord();
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(selection.currentIndex().row(), 3);
        QCOMPARE(ds.field("PK_ID").asInteger(), 5);
    }
};

ZQX_TEST_CLASS(TestDatasetModel)
#include "tst_datasetmodel.moc"
