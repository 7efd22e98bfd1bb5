/*
 * Tests ParsedSql::parse, which replaces each :NAME parameter with ? and lists the names in order
 * of appearance. The names are uppercased and repeated once per use. Each row gives the input SQL,
 * the expected positional text and the expected name list. Colons inside single-quoted literals
 * (including doubled quotes), double-quoted identifiers and comments are left as they are. A line
 * comment is dropped up to its newline and a block comment becomes one space.
 */
#include "TestRegistry.h"
#include "core/db/ParsedSql.h"

#include <QtTest>

class TestParsedSql : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parametersBecomePositional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("detail link") << "SELECT * FROM DETA WHERE FK_ID = :PK_ID ORDER BY POLNUM"
                                     << "SELECT * FROM DETA WHERE FK_ID = ? ORDER BY POLNUM" << QStringList{"PK_ID"};
        // ":pk_Id" and ":PK_ID" both yield PK_ID and appear twice. "$" and digits are part of a
        // name, giving OTHER$1.
        QTest::newRow("case and repeats") << "WHERE A = :pk_Id OR B = :PK_ID AND C = :Other$1"
                                          << "WHERE A = ? OR B = ? AND C = ?"
                                          << QStringList{"PK_ID", "PK_ID", "OTHER$1"};
        QTest::newRow("colon in a literal") << "WHERE T = '10:30' AND X = :X" << "WHERE T = '10:30' AND X = ?"
                                            << QStringList{"X"};
        QTest::newRow("doubled quote in a literal") << "WHERE N = 'O''Brien :NOT' AND X = :X"
                                                    << "WHERE N = 'O''Brien :NOT' AND X = ?" << QStringList{"X"};
        QTest::newRow("quoted identifier") << "SELECT \"A:B\" FROM T WHERE X = :X" << "SELECT \"A:B\" FROM T WHERE X = ?"
                                           << QStringList{"X"};
        QTest::newRow("comments") << "SELECT 1 -- why :NOT\nFROM T /* :NOR */ WHERE X = :X"
                                  << "SELECT 1 \nFROM T   WHERE X = ?" << QStringList{"X"};
        // Only the parameter in the block's input list before AS becomes ?. :K and :N inside the
        // body stay as they are, so the only name is KEY.
        QTest::newRow("execute block") << "EXECUTE BLOCK (K INTEGER = :Key) AS DECLARE N INTEGER; BEGIN "
                                          "SELECT COUNT(*) FROM T WHERE A = :K INTO :N; END"
                                       << "EXECUTE BLOCK (K INTEGER = ?) AS DECLARE N INTEGER; BEGIN "
                                          "SELECT COUNT(*) FROM T WHERE A = :K INTO :N; END"
                                       << QStringList{"KEY"};
        // ASX must not be read as the keyword AS, so the parameter after it is still replaced.
        QTest::newRow("alias named AS-like") << "SELECT A AS ASX FROM T WHERE B = :B" << "SELECT A AS ASX FROM T WHERE B = ?"
                                             << QStringList{"B"};
        QTest::newRow("no parameters") << "SELECT 1 FROM RDB$DATABASE" << "SELECT 1 FROM RDB$DATABASE" << QStringList{};
        // A colon followed by no name, and one inside a literal, stay unchanged and add no name.
        QTest::newRow("lone colon") << "SELECT ':' || : FROM T" << "SELECT ':' || : FROM T" << QStringList{};
    }

    void parametersBecomePositional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        const zqx::ParsedSql parsed = zqx::ParsedSql::parse(sql);
        QCOMPARE(parsed.positionalSql, positional);
        QCOMPARE(parsed.parameterNames, names);
    }
};

ZQX_TEST_CLASS(TestParsedSql)
#include "tst_parsedsql.moc"
