/*
 * Tests SeedBoatTypeList on a real base-schema database. The default boat types go into an empty
 * list only once, and an agency's own list is left alone. A refused insert leaves no rows, and a
 * list doubled through two connections returns to one copy.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "shell/BoatTypeList.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

namespace {

QStringList boatTypes(TestDatabase &db)
{
    QStringList list;
    QSqlQuery q(db.database());
    // Ordered by key, so each comparison also checks insertion order.
    q.exec(QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'BBoatType' ORDER BY PK_ID"));
    while (q.next())
        list << q.value(0).toString();
    return list;
}

} // namespace

// The boat-type list a new agency starts with, over a real database.
class TestBoatTypeList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anEmptyListGetsTheDefaultsOnce()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        SeedBoatTypeList(db.connectionName());
        QCOMPARE(boatTypes(db), DefaultBoatTypes());
        // Seeding a second time must not add a second copy.
        SeedBoatTypeList(db.connectionName());
        QCOMPARE(boatTypes(db), DefaultBoatTypes());
    }

    void theAgencysOwnListIsKept()
    {
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('BBoatType', 'Canoe')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        SeedBoatTypeList(db.connectionName());
        QCOMPARE(boatTypes(db), QStringList{"Canoe"});
    }

    // A failure half-way leaves no half list behind, and the next start
    // seeds it whole.
    void aRefusedEntryLeavesNoHalfList()
    {
        // A check constraint makes the insert of 'Houseboat' fail, so seeding throws. The empty
        // list afterwards shows that the defaults inserted before it were undone.
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"ALTER TABLE Z_LISTS ADD CONSTRAINT CHK_TEST_REFUSE CHECK (ITEM_VALUE <> 'Houseboat')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY_THROWS_EXCEPTION(std::exception, SeedBoatTypeList(db.connectionName()));
        QCOMPARE(boatTypes(db), QStringList{});
        QVERIFY2(db.exec(QStringLiteral("ALTER TABLE Z_LISTS DROP CONSTRAINT CHK_TEST_REFUSE")), qPrintable(db.lastError()));
        SeedBoatTypeList(db.connectionName());
        QCOMPARE(boatTypes(db), DefaultBoatTypes());
    }

    // Two workstations that both found the list empty: one list remains.
    void aListSeededTwiceIsTidied()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // A second connection inserts the whole list again, as another workstation would, doubling
        // the rows before the next seed tidies them.
        const QString other = db.openConnection();
        SeedBoatTypeList(db.connectionName());
        for (const QString &type : DefaultBoatTypes()) {
            QSqlQuery q(QSqlDatabase::database(other));
            q.prepare(QStringLiteral("INSERT INTO Z_LISTS (TOPIC_NAME, ITEM_VALUE) VALUES ('BBoatType', ?)"));
            q.addBindValue(type);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QCOMPARE(boatTypes(db).size(), 2 * DefaultBoatTypes().size());
        SeedBoatTypeList(db.connectionName());
        QCOMPARE(boatTypes(db), DefaultBoatTypes());
    }
};

ZQX_TEST_CLASS(TestBoatTypeList)
#include "tst_boattypelist.moc"
