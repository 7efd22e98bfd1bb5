/*
 * Checks the order in which a Dataset fires its record events, and what is left after a handler
 * aborts one, against a fresh HOUSEHOLD table. Each test seeds rows with addAccounts, opens a
 * Dataset through setUp, and attaches an EventLog that replaces every record handler with one that
 * logs its name. Calls to take() drain the log between steps, so each comparison sees only the
 * last operation's events. Setting abortOn makes the named handler throw SilentAbort; the test
 * then checks that the row, state, fetched count and table are unchanged. The last test covers
 * per-field getText, setText and onChange handlers.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/SilentAbort.h"

#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

namespace {

// Records every event of a dataset by name; `abortOn` names an event whose
// handler throws SilentAbort.
struct EventLog
{
    // Event names in the order their handlers ran; take() empties the list.
    QStringList events;
    // Compared with each hooked name before the handler returns; the matching handler throws after
    // logging.
    QString abortOn;

    // Replaces all fifteen record handlers of ds, so any handler set before is lost. The abort
    // tests attach after open() and next() so those setup moves are neither logged nor aborted.
    void attach(Dataset &ds)
    {
        // Builds one handler per event name. name points to a string literal, so the captured
        // pointer stays valid. this is captured too, so the log must stay alive while the dataset
        // can fire these events.
        auto hook = [this](const char *name) {
            return [this, name](Dataset &) {
                // The name is logged before any throw, so an aborted event still shows in the log.
                events << QString::fromLatin1(name);
                if (abortOn == QLatin1String(name))
                    throw zqx::SilentAbort();
            };
        };
        ds.events.beforeOpen = hook("beforeOpen");
        ds.events.afterOpen = hook("afterOpen");
        ds.events.onNewRecord = hook("onNewRecord");
        ds.events.beforeInsert = hook("beforeInsert");
        ds.events.afterInsert = hook("afterInsert");
        ds.events.beforeEdit = hook("beforeEdit");
        ds.events.afterEdit = hook("afterEdit");
        ds.events.beforePost = hook("beforePost");
        ds.events.afterPost = hook("afterPost");
        ds.events.beforeCancel = hook("beforeCancel");
        ds.events.afterCancel = hook("afterCancel");
        ds.events.beforeDelete = hook("beforeDelete");
        ds.events.afterDelete = hook("afterDelete");
        ds.events.beforeScroll = hook("beforeScroll");
        ds.events.afterScroll = hook("afterScroll");
    }

    // Returns the log and clears it, so the next comparison sees only events fired after this
    // call.
    QStringList take()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// Inserts keys 1..count named "Account n", stopping with false at the first failed statement. It
// then sets the generator to count so that new rows get keys after the seeded ones. For example,
// count 3 gives keys 1, 2 and 3, with the generator at 3.
bool addAccounts(TestDatabase &db, int count)
{
    for (int i = 1; i <= count; ++i)
        if (!db.exec(QString("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (%1, 'Account %1')").arg(i)))
            return false;
    return db.exec(QString("SET GENERATOR GEN_HOUSEHOLD_ID TO %1").arg(count));
}

// ORDER BY PK_ID makes record n hold key n, which the abort tests rely on when they compare recNo
// with PK_ID.
void setUp(Dataset &ds)
{
    ds.setObjectName("qHousehold");
    ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
}

} // namespace

class TestDatasetEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Fails the whole class up front when TestDatabase reports no engine root, instead of failing
    // each test on its own.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void eventsFireInTheClassicOrder()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 3), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUp(ds);
        EventLog log;
        log.attach(ds);

        ds.open();
        // Opening lands on the first row, so afterScroll fires with no beforeScroll before it.
        QCOMPARE(log.take(), (QStringList{"beforeOpen", "afterOpen", "afterScroll"}));

        ds.next();
        QCOMPARE(log.take(), (QStringList{"beforeScroll", "afterScroll"}));
        ds.last();
        ds.next(); // already at the end: no move
        // last() gives a full scroll pair. next() on the last row fires beforeScroll but no
        // afterScroll, because no move happens.
        QCOMPARE(log.take(), (QStringList{"beforeScroll", "afterScroll", "beforeScroll"}));
        ds.first();
        QCOMPARE(log.take(), (QStringList{"beforeScroll", "afterScroll"}));

        ds.insert();
        // Insert leaves the current row inside the insert pair. onNewRecord runs after that scroll
        // and before afterInsert.
        QCOMPARE(log.take(), (QStringList{"beforeInsert", "beforeScroll", "onNewRecord", "afterInsert", "afterScroll"}));
        ds.field("LASTNAME").setAsString("New");
        ds.post();
        // Posting stays on the same row, so it fires no scroll events.
        QCOMPARE(log.take(), (QStringList{"beforePost", "afterPost"}));

        ds.edit();
        QCOMPARE(log.take(), (QStringList{"beforeEdit", "afterEdit"}));
        ds.field("LASTNAME").setAsString("Changed");
        ds.cancel();
        QCOMPARE(log.take(), (QStringList{"beforeCancel", "afterCancel"}));

        ds.append();
        // Drops the events of append(); only those of the cancel below matter.
        log.take();
        ds.cancel();
        // Cancelling an appended row removes it and returns to a stored row, hence afterScroll.
        // The edit cancelled at 108 stayed on its row and fired none.
        QCOMPARE(log.take(), (QStringList{"beforeCancel", "afterCancel", "afterScroll"}));

        ds.deleteRecord();
        // The delete leaves the row, so the scroll pair brackets the move between beforeDelete and
        // afterDelete.
        QCOMPARE(log.take(), (QStringList{"beforeDelete", "beforeScroll", "afterDelete", "afterScroll"}));

        // Moving on with a pending change posts it first.
        ds.edit();
        ds.field("LASTNAME").setAsString("Moved on");
        log.take();
        ds.next();
        // The post pair comes before beforeScroll, so the pending change is written before the
        // move starts.
        QCOMPARE(log.take(), (QStringList{"beforePost", "afterPost", "beforeScroll", "afterScroll"}));
        // ... and an edit that changed nothing is cancelled.
        ds.edit();
        log.take();
        ds.prior();
        // As with the post above, the cancel pair comes before the scroll pair.
        QCOMPARE(log.take(), (QStringList{"beforeCancel", "afterCancel", "beforeScroll", "afterScroll"}));
    }

    // next(), first(), locate() and insert() all fire beforeScroll before they change anything. So
    // each call throws, and the dataset stays on record 2 in Browse with three rows read.
    void anAbortInBeforeScrollKeepsTheRow()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 3), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUp(ds);
        ds.open();
        ds.next();
        EventLog log;
        log.attach(ds);
        log.abortOn = "beforeScroll";
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.next());
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.first());
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.locate("PK_ID", 3));
        // insert() scrolls as well (see 100), so an abort in beforeScroll also stops the insert.
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.insert());
        QCOMPARE(ds.recNo(), 2);
        QCOMPARE(ds.field("PK_ID").asInteger(), 2);
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.fetchedRowCount(), 3);
        // No afterScroll means none of the four calls reached a move.
        QVERIFY(!log.events.contains("afterScroll"));
    }

    // An aborted delete leaves both the fetched rows and the table as they were. Once abortOn is
    // cleared, the same call deletes key 2 and moves to key 3.
    void anAbortInBeforeDeleteKeepsTheRecord()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 3), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUp(ds);
        ds.open();
        ds.next();
        EventLog log;
        log.attach(ds);
        log.abortOn = "beforeDelete";
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.deleteRecord());
        // Only beforeDelete ran: the abort came before any scroll.
        QCOMPARE(log.take(), QStringList{"beforeDelete"});
        QCOMPARE(ds.field("PK_ID").asInteger(), 2);
        QCOMPARE(ds.fetchedRowCount(), 3);
        // Counts in the table, not the dataset, to show that no delete reached the database.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE PK_ID = 2").toInt(), 1);

        log.abortOn.clear();
        ds.deleteRecord();
        QCOMPARE(ds.field("PK_ID").asInteger(), 3); // on the row that followed
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE PK_ID = 2").toInt(), 0);
    }

    // An abort in beforePost keeps the dataset in Edit on record 1 with the typed value, and the
    // table keeps its seeded name.
    void anAbortInBeforePostKeepsTheEdit()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 2), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUp(ds);
        ds.open();
        EventLog log;
        log.attach(ds);
        log.abortOn = "beforePost";
        ds.edit();
        ds.field("LASTNAME").setAsString("Typed");
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.post());
        // next() posts a pending change before moving (see 124), so it runs into the same abort
        // and never moves.
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, ds.next()); // the move posts first
        QCOMPARE(ds.state(), Dataset::State::Edit);
        QCOMPARE(ds.recNo(), 1);
        QCOMPARE(ds.field("LASTNAME").asString(), QString("Typed"));
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 1").toString(), QString("Account 1"));
    }

    // The beforeEdit row calls edit() instead of insert() and checks the same outcome.
    void anAbortInBeforeInsertOrNewRecordAddsNoRow_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("beforeInsert") << "beforeInsert";
        QTest::newRow("onNewRecord") << "onNewRecord";
        QTest::newRow("beforeEdit") << "beforeEdit";
    }

    void anAbortInBeforeInsertOrNewRecordAddsNoRow()
    {
        QFETCH(QString, event);
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 2), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        setUp(ds);
        ds.open();
        ds.next();
        EventLog log;
        log.attach(ds);
        log.abortOn = event;
        QVERIFY_THROWS_EXCEPTION(zqx::SilentAbort, event == "beforeEdit" ? ds.edit() : ds.insert());
        // Every aborted row leaves Browse state, two fetched rows and key 2 current.
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.fetchedRowCount(), 2);
        QCOMPARE(ds.field("PK_ID").asInteger(), 2);
    }

    // Field handlers run when text is read, set or changed. Here getText blanks dates before 1900
    // only for display, setText trims and upper-cases, and onChange collects the stored value.
    void fieldEventsShapeTextAndSeeChanges()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccounts(db, 2), qPrintable(db.lastError()));
        // Key 1's date falls before 1900 and is blanked in display text. Key 2's date is shown as
        // usual.
        QVERIFY(db.exec("UPDATE HOUSEHOLD SET DOB = '1899-12-30' WHERE PK_ID = 1"));
        QVERIFY(db.exec("UPDATE HOUSEHOLD SET DOB = '1970-04-05' WHERE PK_ID = 2"));
        Dataset ds(db.connectionName());
        setUp(ds);
        // A get-text rule that blanks dates before 1900 for display only.
        ds.fieldEvents("DOB").getText = [](zqx::DatasetField &f, QString &text, bool displayText) {
            if (displayText && f.asDate() < QDate(1900, 1, 1))
                text.clear();
        };
        // The name is given in lower case yet applies to LASTNAME at 247, so field lookup here
        // ignores case.
        ds.fieldEvents("lastname").setText = [](zqx::DatasetField &f, const QString &text) {
            f.setAsString(text.trimmed().toUpper());
        };
        QStringList changes;
        // Captures changes by reference; the list outlives ds's use within this test.
        ds.fieldEvents("LASTNAME").onChange = [&](zqx::DatasetField &f) { changes << f.asString(); };
        ds.open();
        QCOMPARE(ds.field("DOB").displayText(), QString());
        QCOMPARE(ds.field("DOB").text(), QString("12/30/1899"));
        // The row index is zero-based here: 1 is the second row, key 2, unlike recNo, which counts
        // from 1.
        QCOMPARE(ds.displayTextAt(1, ds.field("DOB").index()), QString("04/05/1970"));

        ds.edit();
        ds.field("LASTNAME").setText("  o'neil ");
        QCOMPARE(ds.field("LASTNAME").asString(), QString("O'NEIL"));
        // One change, carrying the value after setText reshaped it, not the raw typed text.
        QCOMPARE(changes, QStringList{"O'NEIL"});
    }
};

ZQX_TEST_CLASS(TestDatasetEvents)
#include "tst_datasetevents.moc"
