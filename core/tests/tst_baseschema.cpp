/*
 * Checks the installer schema that a TestDatabase loads. All eleven listed tables must be present,
 * while USER_SESSIONS, made by the upgrade steps, must not exist yet. CONFIG.ITEM_VALUE must
 * return each of the 256 byte values exactly as written.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/Symcript.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using zqx::test::TestDatabase;

class TestBaseSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installerSchemaLoads()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Each table must appear exactly once in rdb$relations, and its name is the failure
        // message, so a missing table is named.
        for (const char *table : {"HOUSEHOLD", "FAMILYMEMBERS", "PRODUCERS", "Z_LISTS", "CONFIG", "MAINTENANCERECORD",
                                  "DATABASE_EVENT_HISTORY", "DETA", "DETA_AUTOS", "DETFLTR", "ZQXIMG"})
            QVERIFY2(db.scalar(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name = '%1'")
                                   .arg(QLatin1String(table)))
                             .toInt()
                         == 1,
                     table);
        // Objects the upgrade steps create are not there yet.
        QCOMPARE(db.scalar("select count(*) from rdb$relations where rdb$relation_name = 'USER_SESSIONS'").toInt(), 0);
    }

    // Scrambled values hold arbitrary bytes; each must come back as it went in.
    void everyByteValueSurvivesAScrambledColumn()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // all holds the bytes 0 to 255 in order, including the zero byte.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        // The bytes are stored as two rows of 128 each, under the names BYTES0 and BYTES1.
        const QList<QByteArray> halves{all.left(128), all.mid(128)};
        for (int i = 0; i < halves.size(); ++i) {
            QSqlQuery insert(db.database());
            QVERIFY(insert.prepare("insert into CONFIG (ITEM_NAME, ITEM_VALUE) values (:n, :v)"));
            insert.bindValue(":n", QStringLiteral("BYTES%1").arg(i));
            // fromLatin1 maps each byte to the character with the same code, so toLatin1 on the
            // value read back must rebuild the same bytes.
            insert.bindValue(":v", QString::fromLatin1(halves[i]));
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        for (int i = 0; i < halves.size(); ++i) {
            QSqlQuery read(db.database());
            QVERIFY(read.prepare("select ITEM_VALUE from CONFIG where ITEM_NAME = :n"));
            read.bindValue(":n", QStringLiteral("BYTES%1").arg(i));
            QVERIFY(read.exec() && read.next());
            QCOMPARE(read.value(0).toString().toLatin1(), halves[i]);
        }
    }
};

ZQX_TEST_CLASS(TestBaseSchema)
#include "tst_baseschema.moc"
