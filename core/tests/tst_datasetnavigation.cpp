/*
 * Checks Dataset navigation over a small fixed list of people and a large generated table. It
 * covers end flags and record numbers, locate with its options, refresh and refreshRecord, and the
 * record count against batch fetching. addPeople inserts kPeople with keys in list order, and
 * setUpHousehold orders by last then first name, so key n is record n. Several tests shrink the
 * fetch batch so that a search or count has to go past the rows already read.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"

#include <QSqlQuery>
#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

namespace {

// Accounts in last-name order; keys 1..n in the order given.
const QList<QPair<QString, QString>> kPeople{
    {"Adams", "Zoe"}, {"O’Brien", "Pat"}, {"Smith", "Anna"}, {"Smith", "Bob"}, {"Smithers", "Carl"}, {"Zoë", "Émile"},
};

// Keys run 1..6 in kPeople order, and the generator is then set to the last key.
bool addPeople(TestDatabase &db)
{
    int key = 0;
    for (const auto &p : kPeople) {
        ++key;
        // The first arg fills %1 with the key. The second fills the two lowest markers left, %2
        // and %3.
        if (!db.exec(QString("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (%1, '%2', '%3')")
                         .arg(key)
                         .arg(p.first, p.second)))
            return false;
    }
    return db.exec(QString("SET GENERATOR GEN_HOUSEHOLD_ID TO %1").arg(key));
}

void setUpHousehold(Dataset &ds)
{
    ds.setObjectName("qHousehold");
    // DISPLAYNAME is a computed column, read back in the refresh tests to show that it is
    // recalculated.
    ds.setSql("SELECT H.*, FIRSTNAME || ' ' || LASTNAME AS DISPLAYNAME FROM HOUSEHOLD H "
              "WHERE STATUS IN ('A', 'I', 'P') ORDER BY LASTNAME, FIRSTNAME");
}

} // namespace

class TestDatasetNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void movesSetTheEndFlagsAsTheClassicModelDoes()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addPeople(db), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUpHousehold(ds);
        ds.open();
        QCOMPARE(ds.recNo(), 1);
        // Opening sets bof on the first row; eof is not set because a next row exists.
        QVERIFY(ds.bof());
        QVERIFY(!ds.eof());

        int visited = 0;
        QStringList names;
        // The loop ends because next() on the last row sets eof without moving.
        for (ds.first(); !ds.eof(); ds.next()) {
            names << ds.field("LASTNAME").asString();
            ++visited;
        }
        QCOMPARE(visited, kPeople.size());
        QCOMPARE(names.first(), QString("Adams"));
        QCOMPARE(names.last(), QString("Zoë"));
        QCOMPARE(ds.recNo(), 6); // stays on the last row
        ds.prior();
        QVERIFY(!ds.eof() && !ds.bof());
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Smithers"));

        // From record 5, a move of -10 stops at record 1 and returns the distance actually moved,
        // -4.
        QCOMPARE(ds.moveBy(-10), -4);
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), 1);
        // prior() at the first row does not move.
        ds.prior();
        QCOMPARE(ds.recNo(), 1);

        ds.last();
        // last() sets eof at once, without a failed next().
        QVERIFY(ds.eof());
        QCOMPARE(ds.recNo(), 6);
        ds.setRecNo(3);
        QCOMPARE(ds.field("FIRSTNAME").asString(), QString("Anna"));
        QCOMPARE(ds.field("DISPLAYNAME").asString(), QString("Anna Smith"));
        QCOMPARE(ds.recordCount(), 6);
    }

    // An empty result sets bof and eof together, with recNo 0 and every field null.
    void anEmptyResultIsAtBothEnds()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD WHERE PK_ID = :PK_ID");
        // The parameter name is given in lower case and still binds :PK_ID; no row has key 42.
        ds.setParam("pk_id", 42);
        ds.open();
        QVERIFY(ds.isEmpty());
        QVERIFY(ds.eof() && ds.bof());
        QCOMPARE(ds.recNo(), 0);
        QCOMPARE(ds.recordCount(), 0);
        QVERIFY(ds.field("LASTNAME").isNull());
        // next() on an empty result stays at record 0.
        ds.next();
        QCOMPARE(ds.recNo(), 0);
    }

    void locateFindsTheFirstMatchingRow_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("expectedKey"); // -1: not found, the row stays

        // Options are flags and are combined with |, as in the rows below.
        const int ci = Dataset::CaseInsensitive;
        const int partial = Dataset::PartialKey;
        QTest::newRow("key") << "PK_ID" << QVariant(4) << 0 << 4;
        // The text "5" matches the integer key.
        QTest::newRow("key as text") << "pk_id" << QVariant("5") << 0 << 5;
        QTest::newRow("exact name") << "LASTNAME" << QVariant("Smith") << 0 << 3;
        QTest::newRow("exact name, wrong case") << "LASTNAME" << QVariant("smith") << 0 << -1;
        QTest::newRow("case-insensitive") << "LASTNAME" << QVariant("SMITH") << ci << 3;
        // Case folding covers accented letters: "émile" matches "Émile".
        QTest::newRow("case-insensitive accented") << "FIRSTNAME" << QVariant("émile") << ci << 6;
        // The prefix "Smithe" matches Smithers, key 5, but not Smith.
        QTest::newRow("prefix") << "LASTNAME" << QVariant("Smithe") << partial << 5;
        QTest::newRow("prefix is case-sensitive") << "LASTNAME" << QVariant("smi") << partial << -1;
        // The typographic apostrophe has to match exactly; only the letter case is ignored.
        QTest::newRow("prefix, any case") << "LASTNAME" << QVariant("o’b") << (ci | partial) << 2;
        QTest::newRow("prefix of nothing") << "LASTNAME" << QVariant("Q") << (ci | partial) << -1;
        // Several fields are separated by ';', with values in a QVariantList in the same order.
        QTest::newRow("two fields") << "LASTNAME;FIRSTNAME" << QVariant(QVariantList{"Smith", "Bob"}) << 0 << 4;
        QTest::newRow("two fields, no match") << "LASTNAME;FIRSTNAME" << QVariant(QVariantList{"Smith", "Carl"})
                                              << 0 << -1;
        // No seeded row sets DOB, so a null value matches key 1. The search therefore starts at
        // the first row, not at the current key 2.
        QTest::newRow("null") << "DOB" << QVariant() << 0 << 1;
    }

    void locateFindsTheFirstMatchingRow()
    {
        QFETCH(QString, fields);
        QFETCH(QVariant, value);
        QFETCH(int, options);
        QFETCH(int, expectedKey);
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addPeople(db), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUpHousehold(ds);
        ds.setFetchBatchSize(2); // so the search has to read on
        ds.open();
        ds.next(); // on key 2
        const bool found = ds.locate(fields, value, Dataset::LocateOptions(options));
        QCOMPARE(found, expectedKey >= 0);
        // A failed search leaves the dataset on key 2.
        QCOMPARE(ds.field("PK_ID").asInteger(), expectedKey >= 0 ? expectedKey : 2);
    }

    // refresh() runs the query again and returns to the row with the same key. The new "Aaron"
    // sorts first, so key 4 moves from record 4 to record 5.
    void refreshReturnsToTheSameRowAndShowsOthersChanges()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addPeople(db), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUpHousehold(ds);
        ds.open();
        QVERIFY(ds.locate("PK_ID", 4));
        QCOMPARE(ds.recNo(), 4);

        // A second connection, so the changes are made outside the dataset's own connection.
        const QString other = db.openConnection();
        QSqlQuery q(QSqlDatabase::database(other));
        QVERIFY(q.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (100, 'Aaron', 'Al')"));
        QVERIFY(q.exec("UPDATE HOUSEHOLD SET FIRSTNAME = 'Bobby' WHERE PK_ID = 4"));

        ds.refresh();
        QCOMPARE(ds.field("PK_ID").asInteger(), 4);
        QCOMPARE(ds.recNo(), 5);
        QCOMPARE(ds.field("FIRSTNAME").asString(), QString("Bobby"));
        QCOMPARE(ds.field("DISPLAYNAME").asString(), QString("Bobby Smith"));
        QCOMPARE(ds.recordCount(), 7);

        // The current row gone: the same position, now the row after it.
        QVERIFY(q.exec("DELETE FROM HOUSEHOLD WHERE PK_ID = 4"));
        ds.refresh();
        // With key 4 gone, record 5 is now key 5, since Aaron, Adams, O’Brien and Smith Anna come
        // before it.
        QCOMPARE(ds.recNo(), 5);
        QCOMPARE(ds.field("PK_ID").asInteger(), 5);
    }

    void refreshRecordReadsOnlyTheCurrentRow()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addPeople(db), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUpHousehold(ds);
        ds.open();
        QVERIFY(db.exec("UPDATE HOUSEHOLD SET FIRSTNAME = 'Zed' WHERE PK_ID IN (1, 2)"));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (100, 'Aaron')"));
        // Only record 1 is read again: its new first name shows, the inserted row is not added and
        // record 2 keeps "Pat".
        QVERIFY(ds.refreshRecord());
        QCOMPARE(ds.field("FIRSTNAME").asString(), QString("Zed"));
        QCOMPARE(ds.field("DISPLAYNAME").asString(), QString("Zed Adams"));
        QCOMPARE(ds.recNo(), 1);
        ds.next();
        QCOMPARE(ds.field("FIRSTNAME").asString(), QString("Pat")); // not read again

        QVERIFY(db.exec("UPDATE HOUSEHOLD SET STATUS = 'D' WHERE PK_ID = 2"));
        // Status 'D' takes key 2 out of the WHERE clause, so refreshRecord returns false and keeps
        // the buffer.
        QVERIFY(!ds.refreshRecord()); // no longer in the result: kept as it was
        QCOMPARE(ds.field("FIRSTNAME").asString(), QString("Pat"));
    }

    // The database counts what the statement would list, whatever closes it:
    // the order alone may be left out of the count, a row limit may not.
    void theCountIsTheStatementsRowCount_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("count");
        QTest::newRow("ordered list") << "SELECT * FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') "
                                         "ORDER BY LASTNAME, FIRSTNAME" << 6;
        // ROWS 3 limits the count to 3 of the 6 rows.
        QTest::newRow("first rows of an order") << "SELECT * FROM HOUSEHOLD ORDER BY LASTNAME ROWS 3" << 3;
        // Offset 4 of 6 leaves 2; the keywords are in lower case.
        QTest::newRow("order in lower case, offset") << "select * from household order by pk_id offset 4 rows" << 2;
        // Only the ORDER BY of the sub-select is present, and its FIRST 2 limits the outer count.
        QTest::newRow("order inside a sub-select") << "SELECT * FROM HOUSEHOLD WHERE PK_ID IN "
                                                      "(SELECT FIRST 2 PK_ID FROM HOUSEHOLD ORDER BY PK_ID)" << 2;
        // ORDER BY and ROWS inside quoted text are not taken for clauses.
        QTest::newRow("words in quotes") << "SELECT H.*, 'ORDER BY ) ROWS 1' AS NOTE FROM HOUSEHOLD H "
                                            "WHERE LASTNAME <> 'x ORDER BY y' ORDER BY PK_ID" << 6;
        // STARTING WITH 'Smith' matches both Smiths and Smithers, giving 3.
        QTest::newRow("no order") << "SELECT * FROM HOUSEHOLD WHERE LASTNAME STARTING WITH 'Smith'" << 3;
    }
    void theCountIsTheStatementsRowCount()
    {
        QFETCH(QString, sql);
        QFETCH(int, count);
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(addPeople(db));
        Dataset ds(db.connectionName());
        ds.setFetchBatchSize(1); // so the database, not the rows read, gives the count
        ds.setSql(sql);
        ds.open();
        // With a batch of 1 not all rows are read, so recordCount can't come from the rows
        // fetched.
        QVERIFY(!ds.allFetched());
        QCOMPARE(ds.recordCount(), count);
    }

    void aLargeTableIsReadOnlyAsFarAsNeeded()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY2(db.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                         "WHILE (I <= 10000) DO BEGIN "
                         "INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME, COMMENTS) "
                         "VALUES (:I, 'Name ' || LPAD(:I, 5, '0'), 'First', 'A note about account ' || :I); "
                         "I = I + 1; END END"),
                 qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.open();
        // Whatever the default batch size is, open() reads exactly one batch.
        const int batch = ds.fetchBatchSize();
        QCOMPARE(ds.fetchedRowCount(), batch);
        QVERIFY(!ds.allFetched());
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Name 00001"));

        // batch+10 moves from key 1 reach key batch+11, which needs one more batch: 2*batch rows.
        for (int i = 0; i < batch + 10; ++i)
            ds.next();
        QCOMPARE(ds.field("PK_ID").asInteger(), batch + 11);
        QCOMPARE(ds.fetchedRowCount(), 2 * batch);

        // The database counts the rows, so fetchedRowCount is unchanged afterwards.
        QCOMPARE(ds.recordCount(), 10000); // counted by the database
        QCOMPARE(ds.fetchedRowCount(), 2 * batch);

        // locate() reads whole batches until key 5000 is in, so it reads at least 5000 rows but
        // less than one extra batch.
        QVERIFY(ds.locate("PK_ID", 5000));
        QVERIFY(ds.fetchedRowCount() >= 5000);
        QVERIFY(ds.fetchedRowCount() < 5000 + batch);
        QCOMPARE(ds.field("COMMENTS").asString(), QString("A note about account 5000"));

        // last() reads every remaining row and sets allFetched.
        ds.last();
        QCOMPARE(ds.fetchedRowCount(), 10000);
        QVERIFY(ds.allFetched());
        QCOMPARE(ds.recNo(), 10000);
        QCOMPARE(ds.recordCount(), 10000);
    }
};

ZQX_TEST_CLASS(TestDatasetNavigation)
#include "tst_datasetnavigation.moc"
