/*
 * Checks `SqlScript`, which splits SQL script text into statements and runs them on a connection.
 * Splitting drops terminators, comments and empty statements, keeps text inside quotes, and
 * follows SET TERM changes of the terminator. Running either commits after each statement or uses
 * one transaction. It stops with a `zqx::Error` at the first failing statement, and can report
 * progress through a callback while running a file.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/db/SqlScript.h"

#include <QtTest>

using zqx::SqlScript;
using zqx::test::TestDatabase;

class TestSqlScript : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a script and the statements it must split into, without terminators or
    // surrounding blanks.
    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("plain") << "create table a (x int);\ninsert into a values (1);"
                               << QStringList{"create table a (x int)", "insert into a values (1)"};
        QTest::newRow("last without terminator") << "select 1 from rdb$database; select 2 from rdb$database"
                                                 << QStringList{"select 1 from rdb$database", "select 2 from rdb$database"};
        // A semicolon inside a quoted string does not end a statement, and a doubled quote
        // ('it''s;') stays inside the string.
        QTest::newRow("terminator inside text") << "insert into a values ('x;y'); insert into a values ('it''s;')"
                                                << QStringList{"insert into a values ('x;y')",
                                                               "insert into a values ('it''s;')"};
        QTest::newRow("comments") << "-- a; comment\ncreate table b (x int); /* c; d */ commit;"
                                  << QStringList{"create table b (x int)", "commit"};
        // After "SET TERM ^ ;" the trigger body is split only at "^", so its inner "NEW.X = 1;"
        // stays whole. The SET TERM lines themselves are not returned.
        QTest::newRow("set term around a body")
            << "SET TERM ^ ;\nCREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END^\nSET TERM ; ^\nselect 1 from rdb$database;"
            << QStringList{"CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 1; END", "select 1 from rdb$database"};
        // A script made only of terminators and blanks gives no statements at all.
        QTest::newRow("empty statements dropped") << ";;  ;\n" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        // `split` is static and needs no connection.
        QCOMPARE(SqlScript::split(script), statements);
    }

    // An empty `TestDatabase` with no schema, so the script's own create and commit are what build
    // the table.
    void stopsAtTheFirstFailure()
    {
        TestDatabase db;
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QSqlDatabase conn = db.database();
        // The fourth statement names a table that does not exist, and the fifth would add a second
        // row if it ran.
        const QStringList statements{"create table t1 (x integer)", "commit", "insert into t1 values (1)",
                                     "insert into no_such_table values (2)", "insert into t1 values (3)"};
        try {
            // The default commit mode commits each statement, so the first insert stays even
            // though the run fails.
            SqlScript::run(conn, statements);
            QFAIL("the failing statement did not raise");
        } catch (const zqx::Error &e) {
            // Statement numbers in the message start at 1, and the message contains the start of
            // the failing SQL.
            QVERIFY2(e.message().startsWith("Statement 4 failed (insert into no_such_table"), qPrintable(e.message()));
        }
        // Each statement before the failure stays done; none after it ran.
        QCOMPARE(db.scalar("select count(*) from t1").toInt(), 1);
    }

    // The table is created up front by the `TestDatabase` schema list, outside the script.
    void singleTransactionRollsEverythingBack()
    {
        TestDatabase db({"create table t2 (x integer)"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QSqlDatabase conn = db.database();
        // The second insert fails on its text value, and in single-transaction mode the first
        // insert is rolled back with it.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, SqlScript::run(conn, {"insert into t2 values (1)", "insert into t2 values ('x')"},
                                                            SqlScript::Commit::SingleTransaction));
        // After the rollback the table is still empty.
        QCOMPARE(db.scalar("select count(*) from t2").toInt(), 0);
        // When every statement succeeds, the single transaction is committed and both rows stay.
        SqlScript::run(conn, {"insert into t2 values (1)", "insert into t2 values (2)"},
                       SqlScript::Commit::SingleTransaction);
        QCOMPARE(db.scalar("select count(*) from t2").toInt(), 2);
    }

    // The installer's schema, run by the program itself instead of isql,
    // gives the same objects.
    void baseSchemaRunsThroughTheRunner()
    {
        // A reference database built by `TestDatabase` itself, with the base schema, gives the
        // counts to compare against.
        TestDatabase reference{TestDatabase::BaseSchema{}};
        QVERIFY2(reference.isOpen(), qPrintable(reference.lastError()));
        TestDatabase db;
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QSqlDatabase conn = db.database();
        int calls = 0;
        // The source tree is found through the ZQX_TEST_SOURCE_DIR environment variable. The
        // callback only counts its calls; its arguments are ignored.
        SqlScript::runFile(conn, qEnvironmentVariable("ZQX_TEST_SOURCE_DIR") + "/schema/base.sql",
                           SqlScript::Commit::EachStatement, [&](int, int) { ++calls; });
        // The progress callback is called more than 100 times for the base schema.
        QVERIFY(calls > 100);
        // Only user objects are counted; rdb$system_flag may be null, hence the coalesce to 0.
        const QString objects = "select count(*) from rdb$relations where coalesce(rdb$system_flag, 0) = 0";
        // The same number of tables and views, procedures and triggers in both databases is taken
        // as the same schema.
        QCOMPARE(db.scalar(objects).toInt(), reference.scalar(objects).toInt());
        const QString procs = "select count(*) from rdb$procedures where coalesce(rdb$system_flag, 0) = 0";
        QCOMPARE(db.scalar(procs).toInt(), reference.scalar(procs).toInt());
        const QString triggers = "select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0";
        QCOMPARE(db.scalar(triggers).toInt(), reference.scalar(triggers).toInt());
    }
};

ZQX_TEST_CLASS(TestSqlScript)
#include "tst_sqlscript.moc"
