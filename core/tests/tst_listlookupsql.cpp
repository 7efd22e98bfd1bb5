/*
 * Tests how ListLookupSql rewrites statements. withoutOrderBy cuts only the outermost ORDER BY.
 * searchStatement replaces it with an ordering on a chosen field. sortStatement switches between
 * ascending and descending each time it is called again with the same title. kColumns lists the
 * known columns and kText the ones ordered without regard to case through Upper. The last test
 * runs the built statements on a real table.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/ListLookupSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using zqx::ListLookupSql;

namespace {
const QStringList kColumns{"PK_ID", "LASTNAME", "FIRSTNAME", "CSZ", "CITY", "BALANCE"};
// BALANCE is known but not text, so it is ordered as it stands, without Upper.
const QStringList kText{"LASTNAME", "FIRSTNAME", "CSZ", "CITY"};
} // namespace

class TestListLookupSql : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutsOnlyTheOuterOrderBy_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "select * from accounts" << "select * from accounts";
        QTest::newRow("plain") << "select * from accounts order by lastname" << "select * from accounts";
        // ORDER inside other words, inside a quoted value, inside a sub-query's parentheses or
        // after a -- comment must be left alone. Only a top-level ORDER BY, even one split across
        // lines, is cut.
        QTest::newRow("word containing ORDER") << "select * from BORDERS where RECORDER = 'x' order by ORDERED"
                                               << "select * from BORDERS where RECORDER = 'x'";
        QTest::newRow("no ORDER BY, only ORDERED") << "select ORDERED from T" << "select ORDERED from T";
        QTest::newRow("quoted value") << "select * from T where NOTE = 'In order by date'"
                                      << "select * from T where NOTE = 'In order by date'";
        QTest::newRow("sub-query") << "select * from T where ID in (select ID from U order by ID rows 1) order by X"
                                   << "select * from T where ID in (select ID from U order by ID rows 1)";
        QTest::newRow("comment") << "select * from T -- order by X\nwhere A = 1"
                                 << "select * from T -- order by X\nwhere A = 1";
        // The cut also removes the trailing semicolon and keeps the rest of the text exactly as
        // written.
        QTest::newRow("keeps case and quotes") << "Select * From T Where Name = 'McDonald' ORDER BY Name;"
                                               << "Select * From T Where Name = 'McDonald'";
        QTest::newRow("line break") << "select * from T\norder\n  by X" << "select * from T";
    }
    void cutsOnlyTheOuterOrderBy()
    {
        QFETCH(QString, statement);
        QFETCH(QString, expected);
        QCOMPARE(ListLookupSql::withoutOrderBy(statement), expected);
    }

    void searchOrdersByTheChosenField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const QString base = "select * from A where N = 'x'";
        // LASTNAME adds FIRSTNAME as a tiebreaker, and CSZ expands into City, State and Zip, with
        // Zip ordered through Lower.
        QTest::newRow("LASTNAME") << "LASTNAME" << base + " order by Upper(LASTNAME), Upper(FIRSTNAME)";
        QTest::newRow("CSZ") << "CSZ" << base + " order by Upper(City), Upper(State), Lower(Zip)";
        // The field name is trimmed and matched without regard to case, so " city " orders by
        // CITY.
        QTest::newRow("text column") << " city " << base + " order by Upper(CITY)";
        QTest::newRow("number column") << "BALANCE" << base + " order by BALANCE";
        // An unknown or injected field name adds no ordering, but the caller's old "order by
        // PK_ID" is still removed.
        QTest::newRow("unknown column") << "NOPE" << base;
        QTest::newRow("injection") << "CITY); delete from A; --" << base;
    }
    void searchOrdersByTheChosenField()
    {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QCOMPARE(ListLookupSql::searchStatement("select * from A where N = 'x' order by PK_ID", field, kColumns, kText),
                 expected);
    }

    void titleClicksAlternate_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        // Three clicks on the same title go ascending, descending, then ascending again. Here,
        // unlike in the search, Zip is ordered through Upper.
        QTest::newRow("LASTNAME") << "LASTNAME"
                                  << QStringList{" order by Upper(LASTNAME) asc, Upper(FIRSTNAME) asc",
                                                 " order by Upper(LASTNAME) desc, Upper(FIRSTNAME) desc",
                                                 " order by Upper(LASTNAME) asc, Upper(FIRSTNAME) asc"};
        QTest::newRow("csz any case") << "csz"
                                      << QStringList{" order by Upper(City) asc, Upper(State) asc, Upper(Zip) asc",
                                                     " order by Upper(City) desc, Upper(State) desc, Upper(Zip) desc",
                                                     " order by Upper(City) asc, Upper(State) asc, Upper(Zip) asc"};
        QTest::newRow("other") << "CITY"
                               << QStringList{" order by Upper(CITY) asc", " order by Upper(CITY) desc",
                                              " order by Upper(CITY) asc"};
    }
    void titleClicksAlternate()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        // "CASCADE" and "PASCAL" hold "asc" without ordering anything.
        const QString base = "select * from A where NOTE <> 'CASCADE' and PASCAL = 1";
        QString statement = base;
        for (const QString &clause : expected) {
            // The previous result is fed back each time, so the next direction is read from the
            // clause added last.
            statement = ListLookupSql::sortStatement(statement, title, kColumns, kText);
            QCOMPARE(statement, base + clause);
        }
    }

    // The statements built run on the database as they are.
    void builtStatementsRun()
    {
        // Both rows pass the NOTE filter; the lowercase "baker" checks that ordering through Upper
        // ignores case.
        zqx::test::TestDatabase db({
            "CREATE TABLE BORDERS (PK_ID INTEGER, LASTNAME VARCHAR(20), FIRSTNAME VARCHAR(20), CITY VARCHAR(20), "
            "STATE CHAR(2), ZIP VARCHAR(10), NOTE VARCHAR(30))",
            "INSERT INTO BORDERS VALUES (1, 'baker', 'Al', 'Austin', 'TX', '78701', 'Order by phone')",
            "INSERT INTO BORDERS VALUES (2, 'Adams', 'Bo', 'Boise', 'ID', '83701', 'Order by phone')",
        });
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The quoted 'Order by phone' must survive the cut of the outer ORDER BY, and CSZ exists
        // only as an alias built from three columns.
        const QString caller = "select PK_ID, LASTNAME, FIRSTNAME, CITY || ' ' || STATE || ' ' || ZIP as CSZ "
                               "from BORDERS where NOTE = 'Order by phone' order by PK_ID";
        const QStringList cols{"PK_ID", "LASTNAME", "FIRSTNAME", "CSZ"};
        for (const QString &sql : {ListLookupSql::searchStatement(caller, "LASTNAME", cols, cols),
                                   ListLookupSql::searchStatement(caller, "CSZ", cols, cols),
                                   ListLookupSql::sortStatement(caller, "PK_ID", cols, cols)}) {
            QSqlQuery q(db.database());
            QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
            QVERIFY2(q.next(), qPrintable(sql));
            // The quoted value kept its case, so both rows still match.
            QCOMPARE(q.value(0).toInt(), sql.contains("Upper(LASTNAME)") ? 2 : 1);
        }
    }
};

ZQX_TEST_CLASS(TestListLookupSql)
#include "tst_listlookupsql.moc"
