/*
 * Tests the master-detail links between Datasets on a three-level chain: households, their
 * policies (DETA) and the policies' vehicles (DETA_AUTOS). Each detail's :PK_ID parameter takes
 * the key of its master's current row. Every test builds a fresh database from accountTables,
 * fills it with addAccountsWithPolicies and wraps the three datasets in AccountChain, which makes
 * household the master of autos and autos the master of vehicles. The tests then move, refresh,
 * close, append to, edit or freeze the master. They check what each detail has read through column
 * and param, covering on-demand reading, keys passed to new rows, posting of pending edits and
 * delayed reopening while controls are disabled.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetUse.h"
#include "core/data/DatasetObserver.h"

#include <QSqlQuery>
#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

namespace {

// Collects one field's text from each row already fetched, in row order, so a detail's contents
// can be compared as a list.
QStringList column(Dataset &ds, const QString &field)
{
    QStringList values;
    for (int row = 0; row < ds.fetchedRowCount(); ++row)
        values << ds.valueAt(row, ds.field(field).index()).toString();
    return values;
}

// qHousehold -> qAuto -> qVeh, as the data module links them.
struct AccountChain
{
    Dataset household;
    Dataset autos;
    Dataset vehicles;

    // Only statements and links are set here; nothing is read until open. Each detail statement
    // names :PK_ID, which the tests check is filled from the master's current PK_ID.
    explicit AccountChain(const QString &connection)
        : household(connection), autos(connection), vehicles(connection)
    {
        household.setObjectName("qHousehold");
        household.setSql("SELECT * FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') ORDER BY PK_ID");
        autos.setObjectName("qAuto");
        // The STATUS filter drops policy P9 (status D), so account 1 shows only P1 and P2, ordered
        // by status and then policy number.
        autos.setSql("SELECT * FROM DETA WHERE FK_ID = :PK_ID AND STATUS IN ('A', 'I', 'P') ORDER BY STATUS, POLNUM");
        autos.setMaster(&household);
        vehicles.setObjectName("qVeh");
        // The inserted vehicles set no STATUS; the IS NULL test keeps them. Within a status they
        // sort by year, so Ford 2010 comes before Kia 2020.
        vehicles.setSql("SELECT * FROM DETA_AUTOS WHERE FK_ID = :PK_ID AND (STATUS IS NULL OR STATUS IN ('A', 'I', 'P')) "
                        "ORDER BY STATUS, CARYEAR, VEHMAKE");
        vehicles.setMaster(&autos);
    }

    // The master opens first, so each detail opens on its master's current row. A detail opened
    // before its master is empty, as the last test shows.
    void open()
    {
        household.open();
        autos.open();
        vehicles.open();
    }
};

// Adds two accounts, four policies and four vehicles, and returns false at the first statement
// that fails. Each generator is set to the highest key inserted, so the next keys issued are 3, 21
// and 201, which aNewDetailRowGetsItsMastersKey expects.
bool addAccountsWithPolicies(TestDatabase &db)
{
    const QStringList rows{
        "INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (1, 'First')",
        "INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (2, 'Second')",
        "INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (10, 1, 'P1', 'A')",
        "INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (11, 1, 'P2', 'A')",
        "INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (12, 1, 'P9', 'D')",
        "INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (20, 2, 'P3', 'A')",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VEHMAKE, CARYEAR) VALUES (100, 10, 'Ford', 2010)",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VEHMAKE, CARYEAR) VALUES (101, 10, 'Kia', 2020)",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VEHMAKE, CARYEAR) VALUES (110, 11, 'VW', 2015)",
        "INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VEHMAKE, CARYEAR) VALUES (200, 20, 'BMW', 2018)",
        "SET GENERATOR GEN_HOUSEHOLD_ID TO 2",
        "SET GENERATOR GEN_DETA_ID TO 20",
        "SET GENERATOR GEN_DETA_AUTOS_ID TO 200",
    };
    for (const QString &sql : rows)
        if (!db.exec(sql))
            return false;
    return true;
}

} // namespace

class TestMasterDetail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test needs the database engine. A failure here stops the whole class before any test
    // runs.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void movingTheMasterReopensTheDetailsOnEveryLevel()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        // By the master's after-scroll its details already show its rows.
        QStringList policiesSeenAfterScroll;
        // On the first open, autos is not active yet, so nothing is recorded. The single entry P3
        // after household.next shows that autos was already reread for account 2 when the
        // after-scroll handler ran.
        chain.household.events.afterScroll = [&](Dataset &) {
            if (chain.autos.isActive())
                policiesSeenAfterScroll << column(chain.autos, "POLNUM").join(',');
        };
        chain.open();
        // The parameter is found without regard to case: "pk_id" here, "PK_ID" further down.
        QCOMPARE(chain.autos.param("pk_id"), QVariant(1));
        QCOMPARE(column(chain.autos, "POLNUM"), (QStringList{"P1", "P2"}));
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), (QStringList{"Ford", "Kia"}));

        // Moving a middle level reopens only the level below it: policy P2's single vehicle.
        chain.autos.next();
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), QStringList{"VW"});

        chain.household.next();
        QCOMPARE(chain.autos.param("PK_ID"), QVariant(2));
        QCOMPARE(column(chain.autos, "POLNUM"), QStringList{"P3"});
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), QStringList{"BMW"});
        QCOMPARE(policiesSeenAfterScroll, QStringList{"P3"});

        chain.household.prior();
        QCOMPARE(column(chain.autos, "POLNUM"), (QStringList{"P1", "P2"}));
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), (QStringList{"Ford", "Kia"}));

        // A refresh of the master reads the details again, even on the same row.
        const QString other = db.openConnection();
        // The row goes in over a second connection, so the chain has not read it; only a fresh
        // read shows Audi.
        QSqlQuery q(QSqlDatabase::database(other));
        QVERIFY(q.exec("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, VEHMAKE, CARYEAR) VALUES (102, 10, 'Audi', 2021)"));
        chain.household.refresh();
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), (QStringList{"Ford", "Kia", "Audi"}));

        // Closing the master closes the details; opening it brings them back.
        chain.household.close();
        // Closing the master closes every level below it, not just the direct detail.
        QVERIFY(!chain.autos.isActive() && !chain.vehicles.isActive());
        chain.household.open();
        QVERIFY(chain.autos.isActive() && chain.vehicles.isActive());
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), (QStringList{"Ford", "Kia", "Audi"}));
    }

    // A detail read on demand runs its statement only while something uses
    // it: a use opens it on the master's row, it follows while used, and the
    // first move after the last use closes it.
    void anOnDemandDetailIsReadOnlyWhileUsed()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        chain.autos.setOpenWhileUsed(true);
        QVERIFY(chain.vehicles.openWhileUsed()); // details below follow the rule
        Dataset later(db.connectionName());
        later.setSql("SELECT * FROM DETA_AUTOS WHERE FK_ID = :PK_ID");
        later.setMaster(&chain.autos);
        QVERIFY(later.openWhileUsed()); // so do details made afterwards
        // Counts opens per object name through beforeOpen, which tells a real read apart from a
        // detail staying closed.
        QHash<QString, int> opens;
        for (Dataset *ds : {&chain.autos, &chain.vehicles})
            ds->events.beforeOpen = [&opens](Dataset &d) { ++opens[d.objectName()]; };

        chain.household.open();
        chain.household.next();
        // The master opened and moved, but nothing uses autos yet, so it was never opened.
        QVERIFY(!chain.autos.isActive());
        QCOMPARE(opens.value("qAuto"), 0);

        {
            // The use lasts for this block; when use is destroyed at the closing brace, the use
            // ends.
            zqx::DatasetUse use(&chain.autos);
            QCOMPARE(column(chain.autos, "POLNUM"), QStringList{"P3"});
            chain.household.prior();
            QCOMPARE(column(chain.autos, "POLNUM"), (QStringList{"P1", "P2"}));
            // Two opens: one when the use began and one when the master moved back while still in
            // use.
            QCOMPARE(opens.value("qAuto"), 2);
            chain.autos.next(); // the vehicles have no use: they stay closed
            QVERIFY(!chain.vehicles.isActive());
            QCOMPARE(opens.value("qVeh"), 0);
        }
        // The first move after the use ended closes autos without reading it again, so the count
        // stays at 2.
        chain.household.next();
        QVERIFY(!chain.autos.isActive());
        QCOMPARE(opens.value("qAuto"), 2);

        // Opened by code for a moment: it holds that row's policies and is
        // closed, not read again, by the next move.
        chain.autos.open();
        QCOMPARE(column(chain.autos, "POLNUM"), QStringList{"P3"});
        chain.household.prior();
        QVERIFY(!chain.autos.isActive());
        // Only the explicit open added a read; the following move closed autos.
        QCOMPARE(opens.value("qAuto"), 3);

        // Grids and controls bound to it count as a use: it follows.
        struct Bound : zqx::DatasetObserver
        {
        } grid;
        // An empty DatasetObserver is enough, because being registered counts as a use. It is
        // removed before grid goes out of scope.
        chain.autos.addObserver(&grid);
        chain.autos.open();
        chain.household.next();
        QCOMPARE(column(chain.autos, "POLNUM"), QStringList{"P3"});
        chain.autos.removeObserver(&grid);
    }

    void aNewDetailRowGetsItsMastersKey()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        chain.open();

        // A new account has its key at once, so its policy and vehicle can be
        // entered before the account is saved.
        chain.household.append();
        // 3 is one past the household generator's value of 2.
        QCOMPARE(chain.household.field("PK_ID").asInteger(), 3);
        chain.household.field("LASTNAME").setAsString("Third");
        // The unsaved master row's key already reaches the detail's parameter, even though the
        // detail has no rows.
        QVERIFY(chain.autos.isEmpty());
        QCOMPARE(chain.autos.param("PK_ID"), QVariant(3));

        chain.autos.append();
        QCOMPARE(chain.autos.field("FK_ID").asInteger(), 3);
        // FK_ID comes from the new household key; PK_ID 21 follows GEN_DETA_ID at 20.
        QCOMPARE(chain.autos.field("PK_ID").asInteger(), 21);
        chain.autos.field("POLNUM").setAsString("P4");
        chain.autos.field("STATUS").setAsString("A");

        chain.vehicles.append();
        // The vehicle takes the unsaved policy's key 21 as its FK_ID, and 201 follows
        // GEN_DETA_AUTOS_ID at 200.
        QCOMPARE(chain.vehicles.field("FK_ID").asInteger(), 21);
        QCOMPARE(chain.vehicles.field("PK_ID").asInteger(), 201);
        chain.vehicles.field("VEHMAKE").setAsString("Saab");

        chain.household.post(); // posts the pending detail rows too
        QCOMPARE(chain.vehicles.state(), Dataset::State::Browse);
        QCOMPARE(chain.autos.state(), Dataset::State::Browse);
        // Both detail rows reach the database with the keys they were given before the master
        // existed there.
        QCOMPARE(db.scalar("SELECT FK_ID FROM DETA WHERE POLNUM = 'P4'").toInt(), 3);
        QCOMPARE(db.scalar("SELECT FK_ID FROM DETA_AUTOS WHERE VEHMAKE = 'Saab'").toInt(), 21);
    }

    void aDetailsPendingEditIsPostedBeforeTheMasterMoves()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        chain.open();
        // The edit lands on vehicle 100, Ford, the first vehicle of policy P1 of account 1.
        chain.vehicles.edit();
        chain.vehicles.field("VEHMAKE").setAsString("Ford F-150");
        // Moving the master posts the pending vehicle edit, then the details reopen on account 2.
        chain.household.next();
        QCOMPARE(db.scalar("SELECT VEHMAKE FROM DETA_AUTOS WHERE PK_ID = 100").toString(), QString("Ford F-150"));
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), QStringList{"BMW"});
    }

    void detailsWaitWhileTheMastersControlsAreDisabled()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        chain.open();
        int reopened = 0;
        // afterOpen counts rereads of autos. While controls are disabled, three moves cause none
        // and autos keeps account 1's rows. enableControls rereads once, on the row the master
        // ended on.
        chain.autos.events.afterOpen = [&](Dataset &) { ++reopened; };
        chain.household.disableControls();
        chain.household.next();
        chain.household.prior();
        chain.household.next();
        QCOMPARE(reopened, 0);
        QCOMPARE(column(chain.autos, "POLNUM"), (QStringList{"P1", "P2"}));
        chain.household.enableControls();
        QCOMPARE(reopened, 1);
        QCOMPARE(column(chain.autos, "POLNUM"), QStringList{"P3"});
        QCOMPARE(column(chain.vehicles, "VEHMAKE"), QStringList{"BMW"});
    }

    void aDetailOpenedWithoutAnOpenMasterIsEmpty()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccountsWithPolicies(db), qPrintable(db.lastError()));
        AccountChain chain(db.connectionName());
        chain.autos.open();
        QVERIFY(chain.autos.isEmpty());
        // With no open master the parameter stays unset, and the detail opens empty instead of
        // failing.
        QVERIFY(!chain.autos.param("PK_ID").isValid());
        chain.household.open(); // the open detail follows its master from now on
        QCOMPARE(column(chain.autos, "POLNUM"), (QStringList{"P1", "P2"}));
    }
};

ZQX_TEST_CLASS(TestMasterDetail)
#include "tst_masterdetail.moc"
