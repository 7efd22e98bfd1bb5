/*
 * Checks LogUserHistory, which adds one row to DATABASE_EVENT_HISTORY in a fresh base-schema test
 * database. Every test opens its own database, so the table starts empty and row counts are exact.
 * The first test reads the row back and brackets its timestamp between ServerTime readings taken
 * before and after the call. The second expects a zqx::Error naming the empty argument, with no
 * row written. The third expects false, not an exception, when the insert itself fails.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/AuditLog.h"
#include "core/data/ChangeStamp.h"
#include "core/app/Errors.h"

#include <QSqlQuery>
#include <QtTest>

using zqx::test::TestDatabase;

class TestAuditLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test needs the database engine, so a missing engine root fails the run once at the
    // start.
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    void oneRowWithTheValuesAsGivenAndTheServersTime_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("account");
        QTest::newRow("account event") << "JS" << "Account" << "Opened account" << qint64(42);
        // An account of 0 must be stored as the value 0, not NULL; the isNull check below holds
        // for every row.
        QTest::newRow("no account stores 0") << "JS" << "Admin QA Check" << "Ran Quality Assurance Check"
                                             << qint64(0);
        // Leading and trailing blanks must be stored as given, not trimmed.
        QTest::newRow("blanks kept") << " JS " << " Policy" << "   Changed number " << qint64(7);
    }
    void oneRowWithTheValuesAsGivenAndTheServersTime()
    {
        QFETCH(QString, user);
        QFETCH(QString, group);
        QFETCH(QString, description);
        QFETCH(qint64, account);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        const QDateTime before = zqx::ServerTime(db.connectionName());
        QVERIFY(zqx::LogUserHistory(db.connectionName(), user, group, description, account));
        const QDateTime after = zqx::ServerTime(db.connectionName());

        QSqlQuery q(db.database());
        QVERIFY(q.exec("SELECT USERID, EVENT_GROUP, EVENT_DESCRIPTION, FK_ID, EVENT_TIMESTAMP, PK_ID "
                       "FROM DATABASE_EVENT_HISTORY"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), user);
        QCOMPARE(q.value(1).toString(), group);
        QCOMPARE(q.value(2).toString(), description);
        QVERIFY(!q.value(3).isNull());
        QCOMPARE(q.value(3).toLongLong(), account);
        const QDateTime stamp = q.value(4).toDateTime();
        // Both bounds come from the server's clock, so the check does not depend on the local
        // machine's time.
        QVERIFY(before <= stamp && stamp <= after);
        // PK_ID is not passed in; the database fills it with a positive key.
        QVERIFY(q.value(5).toLongLong() > 0);
        QVERIFY(!q.next());
    }

    void anEmptyArgumentIsRefusedWithItsText_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("error");
        // A user of blanks counts as empty. Its message also repeats the group and description,
        // each on a line started by a carriage return and four blanks.
        QTest::newRow("user") << "  " << "Account" << "Opened"
                              << "LogUserHistory: UserID is required but is empty. \r"
                                 "    Event Group parameter: Account\r"
                                 "    Description parameter: Opened";
        QTest::newRow("group") << "JS" << "" << "Opened"
                               << "LogUserHistory: Event Group is required but is empty.";
        // A description made only of blanks is refused the same way.
        QTest::newRow("description") << "JS" << "Account" << "   "
                                     << "LogUserHistory: Event Description is required but is empty.";
    }
    void anEmptyArgumentIsRefusedWithItsText()
    {
        QFETCH(QString, user);
        QFETCH(QString, group);
        QFETCH(QString, description);
        QFETCH(QString, error);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QString raised;
        // raised stays empty if nothing is thrown, so the comparison also fails when no exception
        // comes.
        try {
            zqx::LogUserHistory(db.connectionName(), user, group, description, 1);
        } catch (const zqx::Error &e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        // A refused call must write no row.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), 0);
    }

    void aFailedInsertGivesFalse()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // USERID holds ten characters.
        QCOMPARE(zqx::LogUserHistory(db.connectionName(), "ABCDEFGHIJKLMNOP", "Account", "Opened", 1), false);
        // The over-long user makes the insert fail. LogUserHistory reports this by returning false
        // and leaves the table empty.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY").toInt(), 0);
    }
};

ZQX_TEST_CLASS(TestAuditLog)
#include "tst_auditlog.moc"
