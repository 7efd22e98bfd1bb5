/*
 * Checks the card file's static helpers. FindCard is run against a real CARDS table seeded from
 * kCards and opened through a DataModule. SearchFields and PhoneLabel are checked on their own,
 * with no database. Each search row names a column, the search text and a starting record number,
 * and expects the PK_ID of the card the list ends on.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/CardFile.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TestDatabase;

namespace {

// By last name: Adams (Bright Roofing), Baker (ACME Adjusters), Zimmer (Acme
// Labs).
const QStringList kCards = {
    QStringLiteral("INSERT INTO CARDS (PK_ID, BUSINESS, LASTNAME, FIRSTNAME, EMAIL, GROUPCOL, PHONE1) VALUES "
                   "(1, 'Acme Labs', 'Zimmer', 'Al', 'al@acmelabs.com', 'Vendors', '5551110000')"),
    QStringLiteral("INSERT INTO CARDS (PK_ID, BUSINESS, LASTNAME, FIRSTNAME, EMAIL, GROUPCOL) VALUES "
                   "(2, 'Bright Roofing', 'Adams', 'Beth', 'beth@bright.com', 'Contractors')"),
    QStringLiteral("INSERT INTO CARDS (PK_ID, BUSINESS, LASTNAME, FIRSTNAME, EMAIL) VALUES "
                   "(3, 'ACME Adjusters', 'Baker', 'Cy', 'cy@adjust.com')"),
};

} // namespace

// The card file's search over the real card list.
class TestCardFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        // PK_ID of the card the search should land on, or 0 when it should find nothing and leave
        // the list on record 2.
        QTest::addColumn<qint64>("found"); // 0: none
        QTest::newRow("business") << "BUSINESS" << "Bright" << 1 << qint64(2);
        QTest::newRow("business, any case") << "BUSINESS" << "acme" << 1 << qint64(3);
        // In last-name order record 1 is Adams (PK 2), record 2 is Baker (PK 3) and record 3 is
        // Zimmer (PK 1). From record 1, "acme" first hits Baker's ACME Adjusters; from record 3 it
        // hits Zimmer's Acme Labs instead.
        QTest::newRow("find next") << "BUSINESS" << "acme" << 3 << qint64(1);
        QTest::newRow("e-mail") << "EMAIL" << "CY@" << 1 << qint64(3);
        // Only Zimmer's card has PHONE1, so the digit fragment finds PK 1.
        QTest::newRow("phone") << "PHONE1" << "555111" << 1 << qint64(1);
        // A partial, lower-case fragment of the group "Contractors" finds Adams (PK 2).
        QTest::newRow("group") << "GROUPCOL" << "contr" << 1 << qint64(2);
        QTest::newRow("no such card") << "LASTNAME" << "Quinn" << 1 << qint64(0);
        // Empty text is expected to match no card, even though every value contains the empty
        // string.
        QTest::newRow("empty text finds nothing") << "LASTNAME" << "" << 1 << qint64(0);
    }
    void search()
    {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(qint64, found);
        TestDatabase db(TestDatabase::BaseSchema{}, kCards);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        dm.qCards->open();
        // Record 2 is Baker (PK_ID 3), which is why a failed search expects PK_ID 3 afterwards.
        dm.qCards->setRecNo(2);
        const int rec = CardFile::FindCard(*dm.qCards, column, text, from);
        // Only the sign of the returned record number is checked: positive for a hit, otherwise no
        // hit.
        QCOMPARE(rec > 0, found > 0);
        // The list stays on the card found, or where it was.
        QCOMPARE(dm.qCards->field(QStringLiteral("PK_ID")).asInteger(), found > 0 ? found : qint64(3));
    }

    void searchFieldsInTheirOrder()
    {
        const auto fields = CardFile::SearchFields();
        // Twelve fields, in a fixed order: "Last Name" comes first, BUSINESS is the fourth entry
        // and NOTES is last.
        QCOMPARE(fields.size(), 12);
        QCOMPARE(fields.first().caption, QStringLiteral("Last Name"));
        QCOMPARE(fields.at(3).column, QStringLiteral("BUSINESS"));
        QCOMPARE(fields.last().column, QStringLiteral("NOTES"));
    }

    void phoneLabels_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // A stored label that is empty or only blanks falls back to "Phone " followed by the
        // number passed in (here 2).
        QTest::newRow("empty") << "" << "Phone 2";
        QTest::newRow("blank") << "  " << "Phone 2";
        QTest::newRow("own label") << "Fax" << "Fax";
    }
    void phoneLabels()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(CardFile::PhoneLabel(stored, 2), shown);
    }
};

ZQX_TEST_CLASS(TestCardFile)
#include "tst_cardfile.moc"
