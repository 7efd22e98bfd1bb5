/*
 * Tests FirebirdDatabaseFile. create builds a new database file with the UTF8 character set and a
 * 16384-byte page size, even when the path contains an apostrophe. It refuses a path that already
 * exists, leaving the file as it was and filling in an error text. quoteLiteral wraps text in
 * single quotes and doubles any quote inside it.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/db/FirebirdDatabaseFile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestFirebirdDatabaseFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(!zqx::test::TestDatabase::engineRoot().isEmpty()); }

    void createsAUtf8DatabaseEvenWithAQuoteInItsPath()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/O'Brien Agency.fdb";
        QString error;
        QVERIFY2(zqx::FirebirdDatabaseFile::create(path, "SYSDBA", "pw", &error), qPrintable(error));
        QVERIFY(QFileInfo(path).size() > 0);
        {
            // The inner block destroys the QSqlDatabase handle before removeDatabase runs, since
            // Qt warns when a connection is removed while a handle to it is still in use.
            QSqlDatabase db = zqx::test::TestDatabase::open("fbfile", path);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QString("UTF8"));
            QVERIFY(q.exec("SELECT MON$PAGE_SIZE FROM MON$DATABASE"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 16384);
            db.close();
        }
        QSqlDatabase::removeDatabase("fbfile");
    }

    void refusesToOverwriteAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/agency.fdb";
        QVERIFY(zqx::FirebirdDatabaseFile::create(path, "SYSDBA", "pw"));
        const qint64 size = QFileInfo(path).size();
        QString error;
        QVERIFY(!zqx::FirebirdDatabaseFile::create(path, "SYSDBA", "pw", &error));
        QVERIFY(!error.isEmpty());
        // An unchanged size shows that the refused call did not rewrite the existing file.
        QCOMPARE(QFileInfo(path).size(), size);
    }

    void quoteLiteralDoublesQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "/data/zqx.fdb" << "'/data/zqx.fdb'";
        QTest::newRow("quote") << "O'Brien" << "'O''Brien'";
        // Text that tries to close the literal and append its own clause stays entirely inside the
        // quotes.
        QTest::newRow("closing attempt") << "x' PAGE_SIZE 1024 --" << "'x'' PAGE_SIZE 1024 --'";
        QTest::newRow("empty") << "" << "''";
    }

    void quoteLiteralDoublesQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, literal);
        QCOMPARE(zqx::FirebirdDatabaseFile::quoteLiteral(text), literal);
    }
};

ZQX_TEST_CLASS(TestFirebirdDatabaseFile)
#include "tst_firebirddatabasefile.moc"
