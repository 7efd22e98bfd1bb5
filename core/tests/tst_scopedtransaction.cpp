/*
 * Tests ScopedTransaction against a test database, using a helper that changes an account row and
 * its policy row under one transaction. Most tests check the result through a second connection,
 * which sees only committed data. A transaction that ends with commit() saves both rows, and one
 * left by an exception saves neither. Datasets edited inside a transaction post into it. A failure
 * in a nested transaction leaves the outer one active, but makes the outer commit throw and undo
 * everything.
 */
#include "AccountTables.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"

#include <QSqlQuery>
#include <QtTest>

#include <stdexcept>

using zqx::Dataset;
using zqx::ScopedTransaction;
using zqx::test::TestDatabase;

namespace {

// Hides an account and its policies in one transaction, failing after the
// first statement when asked to: the shape of the rules that change several rows.
void hideAccount(const QString &connection, int key, bool failHalfway)
{
    // Opened before any statement so both updates run inside it; leaving the scope by an exception
    // without commit() undoes them.
    ScopedTransaction transaction(connection);
    QSqlQuery q(QSqlDatabase::database(connection));
    q.prepare("UPDATE HOUSEHOLD SET STATUS = 'D' WHERE PK_ID = ?");
    q.addBindValue(key);
    if (!q.exec())
        throw std::runtime_error("update failed");
    // Throwing between the two updates leaves HOUSEHOLD changed and DETA not, so only a rollback
    // of the whole transaction restores a consistent pair.
    if (failHalfway)
        throw std::runtime_error("failed halfway");
    // The same query object is prepared again, so its bound value is added afresh.
    q.prepare("UPDATE DETA SET STATUS = 'D' WHERE FK_ID = ?");
    q.addBindValue(key);
    if (!q.exec())
        throw std::runtime_error("update failed");
    // Commit comes last, so any throw above skips it.
    transaction.commit();
}

// Seeds account key 1 with policy key 10; the generator is moved to 1 so its next value lies past
// the seeded key.
bool addAccount(TestDatabase &db)
{
    return db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (1, 'Acct', 'A')")
           && db.exec("SET GENERATOR GEN_HOUSEHOLD_ID TO 1")
           && db.exec("INSERT INTO DETA (PK_ID, FK_ID, POLNUM, STATUS) VALUES (10, 1, 'P1', 'A')");
}

} // namespace

class TestScopedTransaction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void aCommittedChangeIsSavedWhole()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccount(db), qPrintable(db.lastError()));
        hideAccount(db.connectionName(), 1, false);
        // Once commit() returns, no transaction is left open on this connection.
        QVERIFY(!ScopedTransaction::isActive(db.connectionName()));
        const QString other = db.openConnection();
        QCOMPARE(db.scalar("SELECT TRIM(STATUS) FROM HOUSEHOLD", other).toString(), QString("D"));
        QCOMPARE(db.scalar("SELECT TRIM(STATUS) FROM DETA", other).toString(), QString("D"));
    }

    void aThrowRollsEverythingBack()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccount(db), qPrintable(db.lastError()));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, hideAccount(db.connectionName(), 1, true));
        QVERIFY(!ScopedTransaction::isActive(db.connectionName()));
        // Read on the same connection: the status is still 'A', so the first update was undone
        // rather than only hidden from other connections.
        QCOMPARE(db.scalar("SELECT TRIM(STATUS) FROM HOUSEHOLD").toString(), QString("A"));
        // The connection is usable again and commits at once, as before.
        QVERIFY(db.exec("UPDATE DETA SET POLNUM = 'P2'"));
        const QString other = db.openConnection();
        QCOMPARE(db.scalar("SELECT POLNUM FROM DETA", other).toString(), QString("P2"));
    }

    void datasetsPostInsideTheTransaction()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccount(db), qPrintable(db.lastError()));
        const QString other = db.openConnection();
        Dataset household(db.connectionName());
        household.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        household.open();
        {
            ScopedTransaction transaction(db.connectionName());
            household.edit();
            household.field("LASTNAME").setAsString("Inside");
            household.post();
            household.append();
            household.field("LASTNAME").setAsString("Added inside");
            household.post();
            // Neither the edit nor the appended row is visible elsewhere yet; both last names end
            // in 'nside'.
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE LASTNAME LIKE '%nside'", other).toInt(), 0);
            // A dataset opened now reads everything before the transaction ends.
            Dataset policies(db.connectionName());
            policies.setSql("SELECT * FROM HOUSEHOLD");
            // With two rows in the table, a batch of 1 would otherwise leave one unread;
            // allFetched() shows that opening inside the transaction read both.
            policies.setFetchBatchSize(1);
            policies.open();
            QVERIFY(policies.allFetched());
            transaction.commit();
        }
        // After commit, the other connection sees both rows: the edited one and the appended one.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE LASTNAME LIKE '%nside'", other).toInt(), 2);
    }

    void anInnerFailureUndoesTheOuterTransaction()
    {
        TestDatabase db(zqx::test::accountTables());
        QVERIFY2(db.isOpen() && addAccount(db), qPrintable(db.lastError()));
        ScopedTransaction outer(db.connectionName());
        QVERIFY(db.exec("UPDATE HOUSEHOLD SET LASTNAME = 'Outer'"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, hideAccount(db.connectionName(), 1, true));
        // The inner failure does not end the outer transaction.
        QVERIFY(ScopedTransaction::isActive(db.connectionName()));
        // The outer transaction is spoiled, so its commit throws instead of saving.
        QVERIFY_THROWS_EXCEPTION(zqx::DatasetError, outer.commit());
        // 'AcctA' shows both the outer rename and the inner status change were undone.
        QCOMPARE(db.scalar("SELECT LASTNAME || TRIM(STATUS) FROM HOUSEHOLD").toString(), QString("AcctA"));
    }
};

ZQX_TEST_CLASS(TestScopedTransaction)
#include "tst_scopedtransaction.moc"
