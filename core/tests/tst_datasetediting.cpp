/*
 * Tests the Dataset editing cycle against a fresh database holding the account tables. The cycle
 * covers appending with keys from a generator, edit, post, delete and cancel. Tests also cover
 * read-only switching, calculated fields, amounts held as exact cents, memo and blob round trips,
 * and statements run through execute. Several tests open a second connection and read through
 * scalar on it, to show that each change is committed at once. Failures arrive as DatasetError
 * exceptions, and the tests then check the dataset's state and its field values.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <QSqlQuery>
#include <QtTest>

using zqx::Dataset;
using zqx::DatasetField;
using zqx::test::TestDatabase;

class TestDatasetEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void aNewRowTakesItsKeyFromTheGeneratorAtInsert()
    {
        TestDatabase db(zqx::test::accountTables());
        // The generator is set to 41, so the next value drawn is 42.
        QVERIFY2(db.isOpen() && db.exec("SET GENERATOR GEN_HOUSEHOLD_ID TO 41"), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.open();
        ds.append();
        // Before any post: the key is there, and the generator moved on.
        QCOMPARE(ds.field("PK_ID").asInteger(), 42);
        // GEN_ID with step 0 reads the generator without moving it, so 42 shows that append drew
        // exactly one value.
        QCOMPARE(db.scalar("SELECT GEN_ID(GEN_HOUSEHOLD_ID, 0) FROM RDB$DATABASE").toInt(), 42);
        QCOMPARE(ds.state(), Dataset::State::Insert);
        // The appended row counts only once it is posted.
        QCOMPARE(ds.recordCount(), 0);
        ds.field("LASTNAME").setAsString("Keyed");
        ds.post();
        QCOMPARE(ds.recordCount(), 1);
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 42").toString(), QString("Keyed"));
        // Defaults and computed columns are read back after the post.
        QCOMPARE(ds.field("STATUS").asString(), QString("A"));
        QCOMPARE(ds.field("FULLNAME").isNull(), true); // FIRSTNAME is null
        ds.edit();
        ds.field("FIRSTNAME").setAsString("Kim");
        ds.post();
        // The computed column FULLNAME is read back after every post, not only after an insert.
        QCOMPARE(ds.field("FULLNAME").asString(), QString("Kim Keyed"));
    }

    void aPostIsSeenAtOnceFromAnotherConnection()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // This connection is separate from the dataset's, so it sees only committed data.
        const QString other = db.openConnection();
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.open(); // an open cursor must not hold the post back
        ds.append();
        ds.field("LASTNAME").setAsString("Visible");
        ds.post();
        const int key = int(ds.field("PK_ID").asInteger());
        QCOMPARE(db.scalar(QString("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = %1").arg(key), other).toString(),
                 QString("Visible"));
        ds.edit();
        ds.field("LASTNAME").setAsString("Changed");
        ds.post();
        QCOMPARE(db.scalar(QString("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = %1").arg(key), other).toString(),
                 QString("Changed"));
        // A delete takes effect at once, with no post.
        ds.deleteRecord();
        QCOMPARE(db.scalar(QString("SELECT COUNT(*) FROM HOUSEHOLD WHERE PK_ID = %1").arg(key), other).toInt(), 0);
    }

    void nullsAndOldValues()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME, DOB, BALANCE) "
                        "VALUES (1, 'Lee', '', '1980-02-29', 10.50)"));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        ds.open();
        DatasetField &first = ds.field("FIRSTNAME");
        DatasetField &photo = ds.field("PHOTO");
        QVERIFY(!first.isNull()); // empty text is a value, not null
        QVERIFY(photo.isNull());
        // A NULL memo gives an invalid QVariant from value().
        QVERIFY(!ds.field("COMMENTS").value().isValid());

        ds.edit();
        ds.field("DOB").clear();
        // setAsCents(-29) stores -0.29. The decimal column's value and oldValue come back as text
        // such as "10.50", not as a double.
        ds.field("BALANCE").setAsCents(-29);
        // An invalid QVariant makes the field null, so FIRSTNAME is saved as NULL rather than ''.
        first.setValue(QVariant());
        QVERIFY(ds.field("DOB").isNull());
        // While editing, oldValue keeps the value as it was loaded.
        QCOMPARE(ds.field("DOB").oldValue(), QVariant(QDate(1980, 2, 29)));
        QCOMPARE(ds.field("BALANCE").oldValue(), QVariant("10.50"));
        QCOMPARE(ds.field("BALANCE").value(), QVariant("-0.29"));
        QCOMPARE(first.oldValue(), QVariant(QString("")));
        ds.post();
        // One row with both columns NULL shows that clear() and an invalid QVariant both write
        // NULL.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE DOB IS NULL AND FIRSTNAME IS NULL").toInt(), 1);
        QCOMPARE(db.scalar("SELECT CAST(BALANCE * 100 AS INTEGER) FROM HOUSEHOLD").toInt(), -29);
        QVERIFY(ds.field("DOB").isNull());
        QCOMPARE(ds.field("DOB").oldValue(), QVariant()); // in browse: the value itself
    }

    void amountsStayExact_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("small") << "0.29" << qint64(29);
        QTest::newRow("negative") << "-1234.05" << qint64(-123405);
        QTest::newRow("currency text") << "$1,234,567.80" << qint64(123456780);
        // Half a cent rounds up, so 2.345 becomes 235 cents. The trillions row checks a 16-digit
        // cent count kept without loss.
        QTest::newRow("rounds half up") << "2.345" << qint64(235);
        QTest::newRow("trillions") << "12345678901234.56" << qint64(1234567890123456);
        QTest::newRow("millions") << "1234567.89" << qint64(123456789);
    }

    void amountsStayExact()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cents);
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM DETA");
        ds.open();
        ds.append();
        // setText strips the currency sign and thousands separators before storing the cents.
        ds.field("PREMIUM").setText(typed);
        QCOMPARE(ds.field("PREMIUM").asCents(), cents);
        ds.post();
        Dataset again(db.connectionName());
        again.setSql("SELECT PREMIUM FROM DETA");
        again.open();
        QCOMPARE(again.field("PREMIUM").asCents(), cents);
        // Reading a money field as a float throws, so amounts can be read only in exact form.
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, again.field("PREMIUM").asFloat());
    }

    void memoAndBlobRoundTrip()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // With a step of 7, which is coprime to 256, the 70000 bytes run through every byte value,
        // including zero.
        QByteArray picture(70000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        // The note mixes CRLF and LF line ends with non-ASCII letters and symbols, repeated 900
        // times, so that every character and line break must survive unchanged.
        const QString note = QString("Spoke with Zoë about the O’Brien policy.\r\nRenewal: 10:30 — ☂\n").repeated(900);
        {
            Dataset ds(db.connectionName());
            ds.setSql("SELECT * FROM HOUSEHOLD");
            ds.open();
            ds.append();
            QCOMPARE(ds.field("COMMENTS").kind(), DatasetField::Kind::Memo);
            QCOMPARE(ds.field("PHOTO").kind(), DatasetField::Kind::Blob);
            ds.field("COMMENTS").setAsString(note);
            ds.field("PHOTO").setAsBytes(picture);
            ds.post();
            ds.append();
            ds.field("COMMENTS").setAsString(""); // empty, not null
            ds.post();
        }
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.open();
        QCOMPARE(ds.field("COMMENTS").asString(), note);
        QCOMPARE(ds.field("PHOTO").asBytes(), picture);
        ds.next();
        // An empty memo reads back as not null, while a blob that was never set stays null.
        QVERIFY(!ds.field("COMMENTS").isNull());
        QCOMPARE(ds.field("COMMENTS").asString(), QString());
        QVERIFY(ds.field("PHOTO").isNull());
        QCOMPARE(db.scalar("SELECT OCTET_LENGTH(PHOTO) FROM HOUSEHOLD WHERE PHOTO IS NOT NULL").toInt(), 70000);
    }

    void readOnlyRefusesChangesAndCanBeSwitched()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (1, 'Ro')"),
                 qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        ds.open();
        ds.setReadOnly(true);
        // Read-only refuses edit, append, delete and field writes alike. The dataset stays in
        // Browse and fetches no further rows.
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.edit());
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.append());
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.deleteRecord());
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.field("LASTNAME").setAsString("x"));
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.fetchedRowCount(), 1);
        // Switching read-only off on the open dataset is enough to allow editing again.
        ds.setReadOnly(false);
        ds.edit();
        ds.field("LASTNAME").setAsString("Rw");
        ds.post();
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD").toString(), QString("Rw"));
    }

    void calculatedFieldsComeFromTheCalcEvent()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (1, 'Ng', 'Al')")
                     && db.exec("SET GENERATOR GEN_HOUSEHOLD_ID TO 1"),
                 qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.addCalculatedField("SORTNAME", DatasetField::Kind::String, 101);
        int calls = 0;
        // The event runs on open and again after each field change. Only inside it may the
        // calculated field be written.
        ds.events.onCalcFields = [&](Dataset &d) {
            ++calls;
            d.field("SORTNAME").setAsString(d.field("LASTNAME").asString() + ", " + d.field("FIRSTNAME").asString());
        };
        ds.open();
        QCOMPARE(ds.field("SORTNAME").asString(), QString("Ng, Al"));
        QVERIFY(ds.field("SORTNAME").isCalculated());
        QVERIFY(calls > 0);

        ds.edit();
        // Writing a calculated field from outside the event throws, even in Edit state.
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.field("SORTNAME").setAsString("not here"));
        ds.field("FIRSTNAME").setAsString("Bo");
        QCOMPARE(ds.field("SORTNAME").asString(), QString("Ng, Bo")); // follows the edit
        ds.post(); // the calculated field is no column of the table
        QCOMPARE(ds.field("SORTNAME").asString(), QString("Ng, Bo"));
        QCOMPARE(db.scalar("SELECT FIRSTNAME FROM HOUSEHOLD").toString(), QString("Bo"));

        ds.append();
        ds.field("LASTNAME").setAsString("Oh");
        ds.post();
        // The new row's null FIRSTNAME reads as an empty string, which gives "Oh, ".
        QCOMPARE(ds.field("SORTNAME").asString(), QString("Oh, "));
    }

    void onlyTheUpdatingTablesStoredColumnsAreWritten()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, FIRSTNAME) VALUES (1, 'Poe', 'Ed')"));
        QVERIFY(db.exec("INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (7, 1, 'PA-1', 'A')"));
        Dataset ds(db.connectionName());
        // A joined column with the same name as one of the table's, an
        // expression and a computed column: none of them may be written.
        ds.setSql("SELECT D.*, H.LASTNAME AS STATUS_OWNER, H.FULLNAME, H.STATUS AS HSTATUS, "
                  "D.POLNUM || '/' || H.LASTNAME AS LABEL "
                  "FROM DETA D JOIN HOUSEHOLD H ON H.PK_ID = D.FK_ID");
        // The table name is upper-cased, and the key generator name GEN_DETA_ID is derived from
        // it.
        ds.setUpdatingTable("deta");
        ds.open();
        QCOMPARE(ds.updatingTable(), QString("DETA"));
        QCOMPARE(ds.keyGenerator(), QString("GEN_DETA_ID"));
        ds.edit();
        ds.field("POLNUM").setAsString("PA-2");
        // Setting fields that are not stored columns of DETA is allowed, but those values are not
        // written.
        ds.field("STATUS_OWNER").setAsString("Nobody");
        ds.field("LABEL").setAsString("ignored");
        ds.field("HSTATUS").setAsString("X");
        ds.post();
        QCOMPARE(db.scalar("SELECT POLNUM FROM DETA WHERE PK_ID = 7").toString(), QString("PA-2"));
        // The household row keeps LASTNAME 'Poe' and STATUS 'A', so neither the alias nor HSTATUS
        // reached HOUSEHOLD.
        QCOMPARE(db.scalar("SELECT LASTNAME || TRIM(STATUS) FROM HOUSEHOLD WHERE PK_ID = 1").toString(), QString("PoeA"));
        // Read back: the expressions show the saved state.
        QCOMPARE(ds.field("LABEL").asString(), QString("PA-2/Poe"));
        // The post re-reads the row, replacing the typed join values with the saved ones.
        QCOMPARE(ds.field("STATUS_OWNER").asString(), QString("Poe"));
        QCOMPARE(ds.field("FULLNAME").asString(), QString("Ed Poe"));
    }

    void aFailedPostKeepsTheUsersValues()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (1, 'Gone')"),
                 qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        ds.open();
        ds.edit();
        ds.field("LASTNAME").setAsString("Typed by the user");
        // With the row deleted through another statement, the post finds nothing to update and
        // throws.
        QVERIFY(db.exec("DELETE FROM HOUSEHOLD WHERE PK_ID = 1")); // another user
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.post());
        // After a failed post, the state and the typed values stay as they were, so the user can
        // retry or cancel.
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Typed by the user"));

        ds.cancel();
        ds.append();
        // The column holds fewer than 51 characters, so the insert fails.
        ds.field("LASTNAME").setAsString(QString(51, 'x')); // too long for the column
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, ds.post());
        QCOMPARE(ds.state(), Dataset::State::Insert);
        QCOMPARE(ds.field("LASTNAME").asString().size(), 51);
    }

    void executeRunsAStatementCommittedAtOnce()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QString other = db.openConnection();
        Dataset temp(db.connectionName());
        temp.setSql("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (:KEY, :NAME)");
        temp.setParam("KEY", 5);
        // The apostrophe needs no quoting because the name is passed as a bound parameter.
        temp.setParam("NAME", "O'Hara");
        // execute returns the number of rows affected.
        QCOMPARE(temp.execute(), 1);
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 5", other).toString(), QString("O'Hara"));
        // The driver treats a block like a procedure call, which it commits
        // only when its query is dropped.
        temp.setSql("EXECUTE BLOCK (K INTEGER = :KEY) AS BEGIN UPDATE HOUSEHOLD SET STATUS = 'I' WHERE PK_ID = :K; END");
        // Parameter names ignore case, so "key" fills :KEY.
        temp.setParam("key", 5);
        temp.execute();
        // The block's update is visible to the other connection right after execute returns.
        QCOMPARE(db.scalar("SELECT TRIM(STATUS) FROM HOUSEHOLD WHERE PK_ID = 5", other).toString(), QString("I"));
    }

    void aNewRowNobodyTouchedIsDroppedOnMovingOn()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (1, 'Only')"),
                 qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        // A value set in onNewRecord does not count as the user touching the row.
        ds.events.onNewRecord = [](Dataset &d) { d.field("STATUS").setAsString("P"); };
        ds.open();
        ds.append();
        QCOMPARE(ds.field("STATUS").asString(), QString("P"));
        // Moving away drops the untouched new row without posting it, so neither the dataset nor
        // the table gains a row.
        ds.first();
        QCOMPARE(ds.fetchedRowCount(), 1);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD").toInt(), 1);
    }
};

ZQX_TEST_CLASS(TestDatasetEditing)
#include "tst_datasetediting.moc"
