/*
 * Checks that a DataModule built on a test database puts formatting and stamping onto its
 * household and member datasets. Each test builds a fresh database with the base schema and
 * inserts rows with plain SQL. It then opens the module's datasets and compares their display
 * text, or values read back through scalar queries. Cleanup resets the session state, so a
 * producer code set in one test does not carry into the next.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

// The data module puts the shared services on its own datasets: the writer's
// stamp, the phone and postal-code display and the blank empty dates.
class TestDataModuleWiring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // No connection can be made until the engine root is found.
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        // Adding and then dropping a throwaway connection once, up front, makes an engine setup
        // problem fail here rather than inside every test.
        addFirebirdConnection(QStringLiteral("wiring_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("wiring_engine_setup"));
    }
    void cleanup() { ResetSessionState(); }

    void accountPostCarriesTheUsersStamp()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME, PHONE, ZIP) "
                        "VALUES (1, 'A', 'Baker', 'Ann', '8005551234', 'k1a0b1')"));
        // The stamp written on post begins with this producer code, so it has to be set before the
        // post.
        grUser.ProducerCode = QStringLiteral("JS");
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        // The ten stored digits are shown grouped as area code, exchange and line. The stored
        // postal code 'k1a0b1' is upper-cased and split by a blank after three characters.
        QCOMPARE(dm.qHousehold->field("PHONE").displayText(), QStringLiteral("(800) 555-1234"));
        QCOMPARE(dm.qHousehold->field("ZIP").displayText(), QStringLiteral("K1A 0B1"));

        dm.qHousehold->edit();
        dm.qHousehold->field("FIRSTNAME").setValue(QStringLiteral("Anne"));
        dm.qHousehold->post();
        const QString stamp = db.scalar("select USER_FOR_LOGGING from HOUSEHOLD where PK_ID = 1").toString();
        // The stamp must be the producer code, an at sign and exactly 17 digits, with nothing
        // before or after.
        QVERIFY2(QRegularExpression("^JS@\\d{17}$").match(stamp).hasMatch(), qPrintable(stamp));
    }

    void emptyDatesShowBlank()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME) VALUES (1, 'A', 'Baker')"));
        // Row 10 holds the date the display treats as empty, and row 11 an ordinary date as the
        // control.
        QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, DOB) VALUES (10, 1, 'Baker', '1899-12-30')"));
        QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, DOB) VALUES (11, 1, 'Baker', '1980-05-17')"));
        DataModule dm(db.connectionName());
        dm.qHousehold->open();
        dm.qMembers->open();
        QVERIFY(dm.qMembers->locate("PK_ID", 10));
        QCOMPARE(dm.qMembers->field("DOB").displayText(), QString());
        QVERIFY(dm.qMembers->locate("PK_ID", 11));
        // Only non-emptiness is checked here, so the exact date format does not matter.
        QVERIFY(!dm.qMembers->field("DOB").displayText().isEmpty());
    }
};

ZQX_TEST_CLASS(TestDataModuleWiring)
#include "tst_datamodulewiring.moc"
