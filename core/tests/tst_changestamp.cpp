/*
 * Checks the change stamp written to USER_FOR_LOGGING, made of the user code, "@" and 17 time
 * digits. It also checks the Dataset beforePost and beforeDelete handlers that write the stamp,
 * and the phone and postal-code display handlers installed on dataset fields. The stamp user code
 * is set to JS before each test and cleared after it, so the handlers stamp in that name unless a
 * test changes it. Stamp times are compared as text with server times read before and after.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/ChangeStamp.h"
#include "core/data/Dataset.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

using zqx::Dataset;
using zqx::test::TestDatabase;

namespace {

// The server's time in the stamp's own format; fixed-width digits compare as
// text in time order.
QString serverStampTime(TestDatabase &db)
{
    // yyyyMMddhhmmsszzz gives 4+2+2+2+2+2+3 = 17 digits, the count kStamp expects. For example,
    // 2024-01-31 14:30:05.123 becomes 20240131143005123.
    return zqx::ServerTime(db.connectionName()).toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}

// Captures the 17 time digits of a stamp made in JS's name.
const QRegularExpression kStamp(QStringLiteral("^JS@(\\d{17})$"));

} // namespace

class TestChangeStamp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!TestDatabase::engineRoot().isEmpty()); }
    void init() { zqx::setStampUserCode(QStringLiteral("JS")); }
    void cleanup() { zqx::setStampUserCode({}); }

    void stampTextRunsTheTimeDigitsTogether()
    {
        const QDateTime t(QDate(2024, 1, 31), QTime(14, 30, 5, 123));
        QCOMPARE(zqx::ChangeStampText("JS", t), QString("JS@20240131143005123"));
        // Every part is zero-padded: 9:05:07 and 4 ms give 090507004.
        QCOMPARE(zqx::ChangeStampText("ABC", QDateTime(QDate(2024, 12, 1), QTime(9, 5, 7, 4))),
                 QString("ABC@20241201090507004"));
    }

    void beforePostStampsInsertedAndEditedRowsWithTheServersTime()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD ORDER BY PK_ID");
        ds.events.beforePost = zqx::UserEventLog_BeforePost;
        ds.open();

        // The server time is read before the append, so the stamp's time must not be earlier.
        const QString before = serverStampTime(db);
        ds.append();
        ds.field("LASTNAME").setAsString("Lee");
        ds.post();
        const qint64 key = ds.field("PK_ID").asInteger();
        const QString stored =
            db.scalar(QString("SELECT USER_FOR_LOGGING FROM HOUSEHOLD WHERE PK_ID = %1").arg(key)).toString();
        const QRegularExpressionMatch m = kStamp.match(stored);
        QVERIFY2(m.hasMatch(), qPrintable(stored));
        QVERIFY2(before <= m.captured(1) && m.captured(1) <= serverStampTime(db), qPrintable(stored));

        // The stamp is overwritten behind the dataset's back and the user code is switched to AB.
        // The later match then passes only if the edit's post wrote a fresh stamp with the current
        // code.
        db.exec(QString("UPDATE HOUSEHOLD SET USER_FOR_LOGGING = 'XX@1' WHERE PK_ID = %1").arg(key));
        ds.refresh();
        zqx::setStampUserCode("AB");
        ds.edit();
        ds.field("FIRSTNAME").setAsString("Ann");
        ds.post();
        const QString edited =
            db.scalar(QString("SELECT USER_FOR_LOGGING FROM HOUSEHOLD WHERE PK_ID = %1").arg(key)).toString();
        QVERIFY2(QRegularExpression("^AB@\\d{17}$").match(edited).hasMatch(), qPrintable(edited));
    }

    void beforePostLeavesABrowseRowAlone()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, USER_FOR_LOGGING) VALUES (1, 'Lee', 'OLD@1')"));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        ds.open();
        // The handler is called directly while the dataset browses. It must change neither the
        // state, the field, the modified flag nor the stored row.
        zqx::UserEventLog_BeforePost(ds);
        QCOMPARE(ds.state(), Dataset::State::Browse);
        QCOMPARE(ds.field("USER_FOR_LOGGING").asString(), QString("OLD@1"));
        QCOMPARE(ds.isModified(), false);
        QCOMPARE(db.scalar("SELECT USER_FOR_LOGGING FROM HOUSEHOLD").toString(), QString("OLD@1"));
    }

    // The change log credits a delete to the stamp the row held when it went,
    // so the stamp has to be saved before the delete runs.
    void beforeDeleteSavesTheStampBeforeTheRowGoes()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, LASTNAME, USER_FOR_LOGGING) "
                        "VALUES (7, 1, 'Lee', 'ZZ@20200101000000000')"));
        // The log rows are counted now, so the final check can see exactly how many the delete
        // added.
        const int logged = db.scalar("SELECT COUNT(*) FROM IBE$LOG_TABLES").toInt();
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM FAMILYMEMBERS");
        ds.events.beforeDelete = zqx::UserEventLog_BeforeDelete;
        ds.open();
        // Deleting runs beforeDelete first, which stores a JS stamp with an update, and only then
        // removes the row.
        ds.deleteRecord();
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM FAMILYMEMBERS").toInt(), 0);

        QSqlQuery q(db.database());
        QVERIFY(q.exec(QString("SELECT OPERATION, USER_NAME FROM IBE$LOG_TABLES WHERE KEY_VALUE = '7' "
                               "AND TABLE_NAME = 'FAMILYMEMBERS' ORDER BY ID")));
        QStringList entries;
        while (q.next())
            entries << q.value(0).toString() + ' ' + q.value(1).toString();
        // The insert above, then the stamped update, then the delete in JS's name.
        QCOMPARE(entries, QStringList({"INSERT ZZ", "UPDATE JS", "DELETE JS"}));
        // The update and the delete add two log rows.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM IBE$LOG_TABLES").toInt(), logged + 2);
    }

    void phoneDisplay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ten digits") << "8005551234" << "(800) 555-1234";
        QTest::newRow("seven digits") << "5551234" << "555-1234";
        QTest::newRow("already grouped") << "800-555-1234" << "800-555-1234";
        // Only ten and seven characters are grouped; any other length is shown as stored.
        QTest::newRow("eight") << "55512345" << "55512345";
        QTest::newRow("empty") << "" << "";
        // Taken as stored: blanks count as characters.
        QTest::newRow("seven with blanks") << " 555 12" << " 55-5 12";
    }
    void phoneDisplay()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(zqx::FormatPhoneNumber(stored), shown);
    }

    void postalCodeDisplay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("canadian lower case") << "k1a0b1" << "K1A 0B1";
        QTest::newRow("canadian with blank") << "k1a 0b1" << "K1A 0B1";
        // Nine digits, or ten characters with a dash, show as five, a blank and four. Six
        // alphanumerics, or seven with a blank, are upper-cased and split three and three.
        QTest::newRow("nine digits") << "123456789" << "12345 6789";
        QTest::newRow("zip+4 with dash") << "12345-6789" << "12345 6789";
        QTest::newRow("five digits") << "12345" << "12345";
        QTest::newRow("other length kept as stored") << "ab-12" << "ab-12";
        QTest::newRow("empty") << "" << "";
    }
    void postalCodeDisplay()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(zqx::FormatPostalCode(stored), shown);
    }

    void installedHandlersShowTheFieldsGrouped()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (PK_ID, PHONE, OTHERPHONE, ZIP, CITY) "
                        "VALUES (1, '8005551234', '5551234', 'k1a0b1', '5551234')"));
        Dataset ds(db.connectionName());
        ds.setSql("SELECT * FROM HOUSEHOLD");
        zqx::installPhoneNumberDisplay(ds, {"PHONE", "OTHERPHONE"});
        zqx::installPostalCodeDisplay(ds, {"ZIP"});
        ds.open();
        QCOMPARE(ds.field("PHONE").displayText(), QString("(800) 555-1234"));
        // text() gives the grouped form as well as displayText().
        QCOMPARE(ds.field("PHONE").text(), QString("(800) 555-1234"));
        QCOMPARE(ds.field("OTHERPHONE").displayText(), QString("555-1234"));
        QCOMPARE(ds.field("ZIP").displayText(), QString("K1A 0B1"));
        // CITY holds the same digits as OTHERPHONE but has no handler installed, so it shows them
        // unchanged.
        QCOMPARE(ds.field("CITY").displayText(), QString("5551234"));
        QCOMPARE(ds.field("PHONE").asString(), QString("8005551234")); // the value is untouched
    }
};

ZQX_TEST_CLASS(TestChangeStamp)
#include "tst_changestamp.moc"
