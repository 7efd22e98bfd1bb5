/*
 * Checks zqx::PluralEN against a table of cases. Each row gives a count, a noun, an optional zero
 * form and the expected text, and pluralEN compares the call's result with that text. The rows
 * cover count and case handling, irregular words and rules by word ending.
 */
#include "TestRegistry.h"
#include "core/app/PluralU.h"

#include <QtTest>

class TestPlural : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows show the rules kept: the result is trimmed and lower-cased, a count of 1 gives the
    // singular, and a negative count gives the plural. A count of 0 gives the zero form,
    // lower-cased, when one is given, and the singular otherwise. For example, 0 with "Policy" and
    // "No Policies" gives "no policies", while 0 with "Policy" and an empty zero form gives
    // "policy".
    void pluralEN_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("noun");
        QTest::addColumn<QString>("zeroForm");
        QTest::addColumn<QString>("expected");
        // count, zero form and case
        QTest::newRow("capitalised policy") << 2 << "Policy" << "" << "policies";
        QTest::newRow("zero with zero form") << 0 << "policy" << "policies" << "policies";
        QTest::newRow("zero form lower-cased") << 0 << "Policy" << "No Policies" << "no policies";
        QTest::newRow("zero without zero form") << 0 << "Policy" << "" << "policy";
        QTest::newRow("one") << 1 << "Policy" << "" << "policy";
        QTest::newRow("trimmed") << 3 << "  Vehicle " << "" << "vehicles";
        QTest::newRow("upper case") << 5 << "DRIVER" << "" << "drivers";
        QTest::newRow("negative count") << -1 << "task" << "" << "tasks";
        QTest::newRow("empty noun") << 2 << "" << "" << "";
        // irregulars
        QTest::newRow("man") << 2 << "man" << "" << "men";
        QTest::newRow("child") << 2 << "Child" << "" << "children";
        QTest::newRow("person") << 2 << "person" << "" << "people";
        QTest::newRow("premium") << 2 << "premium" << "" << "premiums";
        QTest::newRow("roof") << 2 << "roof" << "" << "roofs";
        QTest::newRow("index") << 2 << "index" << "" << "indices";
        QTest::newRow("chateau") << 2 << "chateau" << "" << "chateaux";
        QTest::newRow("father-in-law") << 2 << "father-in-law" << "" << "fathers-in-law";
        QTest::newRow("commander-in-chief") << 2 << "Commander-in-Chief" << "" << "commanders-in-chief";
        QTest::newRow("has") << 2 << "has" << "" << "have";
        QTest::newRow("is") << 2 << "is" << "" << "are";
        QTest::newRow("it") << 2 << "it" << "" << "them";
        QTest::newRow("sheep unchanged") << 2 << "sheep" << "" << "sheep";
        QTest::newRow("series unchanged") << 4 << "Series" << "" << "series";
        // endings
        QTest::newRow("box") << 2 << "box" << "" << "boxes";
        QTest::newRow("day") << 2 << "day" << "" << "days";
        QTest::newRow("key") << 2 << "key" << "" << "keys";
        QTest::newRow("journey") << 2 << "journey" << "" << "journeys";
        QTest::newRow("y alone") << 2 << "y" << "" << "ies";
        QTest::newRow("status") << 2 << "status" << "" << "stati";
        QTest::newRow("formula") << 2 << "formula" << "" << "formulae";
        QTest::newRow("knife") << 2 << "knife" << "" << "knives";
        QTest::newRow("leaf") << 2 << "leaf" << "" << "leaves";
        QTest::newRow("datum") << 2 << "datum" << "" << "data";
        QTest::newRow("analysis") << 2 << "analysis" << "" << "analyses";
        QTest::newRow("criterion") << 2 << "criterion" << "" << "criteria";
        QTest::newRow("hero") << 2 << "hero" << "" << "heroes";
        QTest::newRow("class") << 2 << "class" << "" << "classes";
        QTest::newRow("brush") << 2 << "brush" << "" << "brushes";
        QTest::newRow("church") << 2 << "church" << "" << "churches";
        QTest::newRow("quiz") << 2 << "quiz" << "" << "quizes";
        QTest::newRow("plain") << 2 << "account" << "" << "accounts";
    }
    void pluralEN()
    {
        // QFETCH reads the current row's columns by the names that pluralEN_data gave them with
        // addColumn.
        QFETCH(int, count);
        QFETCH(QString, noun);
        QFETCH(QString, zeroForm);
        QFETCH(QString, expected);
        QCOMPARE(zqx::PluralEN(count, noun, zeroForm), expected);
    }
};

ZQX_TEST_CLASS(TestPlural)
#include "tst_plural.moc"
