/*
 * Checks two helpers against the base schema. CancelEditsInsertsInDatamodules should return every
 * dataset owned by the given objects to Browse without writing anything. GetPhotoSize should
 * report the size of the current family member's PHOTO. The first test puts a master/detail pair
 * and two other datasets under one parent, leaves edits and an append pending, and checks datasets
 * and tables afterwards. A dataset under another parent must keep its edit. The second test runs
 * over three rows of data: no photo, a small one and a large one.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetHelpers.h"

#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

class TestDatasetHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }

    // Before a forced close: nothing pending is saved, nothing saved is lost.
    void pendingEditsAndInsertsOfADataModuleAreDropped()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (1, 'Lee', 'A')"));
        QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME) VALUES (10, 1, 'Lee')"));
        QVERIFY(db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME) VALUES ('JS', 'Jo Smith')"));

        QObject module; // stands for a data module owning its datasets
        // Each dataset given &module as parent is one the helper should reach; notOwned at 292 has
        // a different parent.
        auto *household = new Dataset(db.connectionName(), &module);
        household->setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        auto *members = new Dataset(db.connectionName(), &module);
        members->setSql("SELECT * FROM FAMILYMEMBERS WHERE FK_ID = :PK_ID");
        members->setMaster(household);
        auto *producers = new Dataset(db.connectionName(), &module);
        producers->setSql("SELECT * FROM PRODUCERS");
        auto *other = new Dataset(db.connectionName(), &module);
        // Opened but never edited: a dataset already in Browse must come through the helper
        // unchanged.
        other->setSql("SELECT * FROM FAMILYMEMBERS");
        QObject elsewhere;
        auto *notOwned = new Dataset(db.connectionName(), &elsewhere);
        notOwned->setSql("SELECT * FROM PRODUCERS");
        for (Dataset *ds : {household, members, producers, other, notOwned})
            ds->open();

        household->edit();
        household->field("LASTNAME").setAsString("Changed");
        members->edit(); // a master's cancel would post this one first
        members->field("LASTNAME").setAsString("Changed");
        // An appended row with a new key that is never posted.
        producers->append();
        producers->field("PK_PRODUCERS").setAsString("NEW");
        notOwned->edit();
        notOwned->field("PRODUCERNAME").setAsString("Kept pending");

        // Takes a list of modules; only one is passed here.
        zqx::CancelEditsInsertsInDatamodules({&module});

        for (Dataset *ds : {household, members, producers, other})
            QCOMPARE(ds->state(), Dataset::State::Browse);
        // Outside the module, so its pending edit survives.
        QCOMPARE(notOwned->state(), Dataset::State::Edit);
        // The helper restores the dataset's own buffer too, not just the table.
        QCOMPARE(household->field("LASTNAME").asString(), QString("Lee"));
        QCOMPARE(db.scalar("SELECT LASTNAME FROM HOUSEHOLD WHERE PK_ID = 1").toString(), QString("Lee"));
        // The detail's edit was dropped, not posted as a side effect of the master's cancel.
        QCOMPARE(db.scalar("SELECT LASTNAME FROM FAMILYMEMBERS WHERE PK_ID = 10").toString(), QString("Lee"));
        // Only the seeded producer remains: the appended row reached neither the table nor, per
        // the next check, the dataset.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PRODUCERS").toInt(), 1);
        QCOMPARE(producers->recordCount(), 1);
    }

    // null marks the row where PHOTO is never set, so the column stays null and the size expected
    // is 0.
    void photoSize_data()
    {
        QTest::addColumn<QByteArray>("photo");
        QTest::addColumn<bool>("null");
        QTest::addColumn<qint64>("size");
        QTest::newRow("no photo") << QByteArray() << true << qint64(0);
        // The explicit length of 10 counts the embedded zero bytes as well.
        QTest::newRow("small") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << false << qint64(10);
        QTest::newRow("large") << QByteArray(300000, '\xff') << false << qint64(300000);
    }
    void photoSize()
    {
        QFETCH(QByteArray, photo);
        QFETCH(bool, null);
        QFETCH(qint64, size);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset members(db.connectionName());
        members.setSql("SELECT * FROM FAMILYMEMBERS");
        members.open();
        // With no row at all the helper returns 0.
        QCOMPARE(zqx::GetPhotoSize(members), 0); // no member
        members.append();
        members.field("FK_ID").setAsInteger(1);
        if (!null)
            members.field("PHOTO").setAsBytes(photo);
        members.post();
        // Closing and reopening makes GetPhotoSize read the row as fetched back from the table.
        members.close();
        members.open();
        QCOMPARE(zqx::GetPhotoSize(members), size);
    }
};

ZQX_TEST_CLASS(TestDatasetHelpers)
#include "tst_datasethelpers.moc"
