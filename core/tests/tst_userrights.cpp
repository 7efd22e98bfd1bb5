/*
 * Checks that GetUserPermissions finds a user's row in a PRODUCERS dataset and fills the global
 * grUser record and Session.UserReadOnly from it. Each test builds a TestDatabase with the login
 * tables and adds users through addUser. It then hands a Dataset on that connection to
 * GetUserPermissions and checks the globals. Because grUser and Session are shared, cleanup calls
 * ResetSessionState after every test and data row. The table-driven test keeps one database in
 * m_db across its rows, and cleanupTestCase releases it.
 */
#include "LoginFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "core/app/UserRights.h"

#include <QSqlQuery>
#include <memory>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

namespace {

// PRODUCERS with one user 'ABC' holding exactly the rights named.
bool addUser(TestDatabase &db, const QString &id, const QStringList &grantedColumns, const QString &name = "Ann Lee")
{
    // The query runs on the test database's own connection, so the row lands where the Dataset
    // later reads.
    QSqlQuery q(db.database());
    // STATUS 'F' falls inside the filter used by eachColumnGrantsItsRight, and the other fixed
    // values are the ones fillsTheUserFieldsIgnoringTheCaseOfTheId reads back.
    if (!q.prepare("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, PHONE_CELL, SMSVENDOR, LASTUSED) "
                   "VALUES (:ID, :NAME, 'F', 'h', '5551234567', 'Vend', TIMESTAMP '2026-03-01 08:15:00')"))
        return false;
    q.bindValue(":ID", id);
    q.bindValue(":NAME", name);
    if (!q.exec())
        return false;
    // Column names are spliced into the SQL text, so each must be a real PRODUCERS column. An
    // empty list leaves every right as the insert left it.
    for (const QString &column : grantedColumns)
        if (!db.exec(QStringLiteral("UPDATE PRODUCERS SET %1 = 'Y' WHERE PK_PRODUCERS = '%2'").arg(column, id)))
            return false;
    return true;
}

} // namespace

class TestUserRights : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
private Q_SLOTS:
    // Drops the shared database built lazily by eachColumnGrantsItsRight once all tests are done.
    void cleanupTestCase() { m_db.reset(); }
    // Clears grUser and Session after each test and each data row, so flags granted in one row
    // cannot pass the next row's checks.
    void cleanup() { ResetSessionState(); }

    // Each column reaches its own flag and no other.
    void eachColumnGrantsItsRight_data()
    {
        QTest::addColumn<int>("index");
        // One row per entry of UserRightColumns, named after its column, so a failure names the
        // column that misbehaved.
        for (int i = 0; i < UserRightColumnCount; ++i)
            QTest::newRow(UserRightColumns[i].column) << i;
    }
    void eachColumnGrantsItsRight()
    {
        QFETCH(int, index);
        // One database for the table of cases: each row sets its rights anew.
        if (!m_db) {
            m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
            QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
            QVERIFY2(addUser(*m_db, "ABC", {}), qPrintable(m_db->lastError()));
        }
        TestDatabase &db = *m_db;
        QStringList reset;
        // Builds one assignment per right, such as "X = 'N'", joined by commas. With no WHERE
        // clause this hits every row, and only ABC exists.
        for (const UserRightColumn &right : UserRightColumns)
            reset << QString::fromLatin1(right.column) + " = 'N'";
        QVERIFY2(db.exec("UPDATE PRODUCERS SET " + reset.join(", ")), qPrintable(db.lastError()));
        QVERIFY(db.exec(QStringLiteral("UPDATE PRODUCERS SET %1 = 'Y'").arg(UserRightColumns[index].column)));
        Dataset producers(db.connectionName());
        producers.setSql("SELECT * FROM PRODUCERS WHERE STATUS IN ('F', 'P', 'C')");
        QVERIFY(GetUserPermissions(producers, "ABC"));
        // Each flag is reached through its member pointer, so exactly the flag paired with the
        // granted column must be true.
        for (int i = 0; i < UserRightColumnCount; ++i)
            QCOMPARE(grUser.*UserRightColumns[i].field, i == index);
        // Only the last two (renewal report, text messages) leave a reader.
        QCOMPARE(Session.UserReadOnly, index >= UserRightColumnCount - 2);
    }

    // A right is granted by exactly "Y": 'N', null or anything else is not.
    void onlyYGrants_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("granted");
        // The values are SQL literals spliced into the UPDATE, hence the quotes around Y and N and
        // none around NULL.
        QTest::newRow("Y") << "'Y'" << true;
        QTest::newRow("N") << "'N'" << false;
        QTest::newRow("null") << "NULL" << false;
    }
    void onlyYGrants()
    {
        QFETCH(QString, value);
        QFETCH(bool, granted);
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY(addUser(db, "ABC", {}));
        // BREPORTS_SERVICE is the column tested; the check on bReportsAdmin shows it maps to
        // bReportsService alone.
        QVERIFY2(db.exec("UPDATE PRODUCERS SET BREPORTS_SERVICE = " + value), qPrintable(db.lastError()));
        Dataset producers(db.connectionName());
        producers.setSql("SELECT * FROM PRODUCERS");
        QVERIFY(GetUserPermissions(producers, "ABC"));
        QCOMPARE(grUser.bReportsService, granted);
        QCOMPARE(grUser.bReportsAdmin, false);
        // Holding this single right is enough to lift read-only.
        QCOMPARE(Session.UserReadOnly, !granted);
    }

    void fillsTheUserFieldsIgnoringTheCaseOfTheId()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY(addUser(db, "XYZ", {}, "Jo Smith"));
        QVERIFY(addUser(db, "ABC", {"BNEW"}, "Pat O'Neil"));
        Dataset producers(db.connectionName());
        producers.setSql("SELECT * FROM PRODUCERS ORDER BY PK_PRODUCERS");
        producers.open();
        // Rows are ordered ABC then XYZ, so the cursor sits on XYZ and the lookup has to move to
        // ABC itself.
        producers.last(); // positioned elsewhere; the lookup finds its row
        QVERIFY(GetUserPermissions(producers, "abc"));
        QCOMPARE(grUser.ProducerCode, QStringLiteral("ABC"));
        // The stored name has a straight apostrophe, but the expected value has a typographic one.
        QCOMPARE(grUser.ProducerName, QString::fromUtf8("Pat O’Neil"));
        QCOMPARE(grUser.ProducerCell, QStringLiteral("5551234567"));
        QCOMPARE(grUser.PW, QStringLiteral("h"));
        QCOMPARE(grUser.SMSVendor, QStringLiteral("Vend"));
        QCOMPARE(grUser.LastUsed, QDateTime(QDate(2026, 3, 1), QTime(8, 15)));
        QVERIFY(grUser.bNew);
        QVERIFY(!Session.UserReadOnly);
    }

    void anUnknownUserHoldsNothing()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY(addUser(db, "ABC", {"BNEW", "BDELETE"}));
        Dataset producers(db.connectionName());
        producers.setSql("SELECT * FROM PRODUCERS");
        // Set beforehand to prove a failed lookup clears flags left from an earlier call.
        grUser.bNew = true; // left from before: must not survive
        QVERIFY(!GetUserPermissions(producers, "QQQ"));
        // Even when no row matches, the requested code is kept while the name stays empty.
        QCOMPARE(grUser.ProducerCode, QStringLiteral("QQQ"));
        QVERIFY(!grUser.bNew);
        QVERIFY(grUser.ProducerName.isEmpty());
        QVERIFY(Session.UserReadOnly);
    }
};

ZQX_TEST_CLASS(TestUserRights)
#include "tst_userrights.moc"
