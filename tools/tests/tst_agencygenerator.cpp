/*
 * Checks the agency generator against fresh databases with the base schema: the counts it reports
 * against the tables, that every kind of row occurs and children point at existing parents, that
 * keys stay within the program's generators, that the change-log triggers are off only during
 * generation, that a seed fixes the data whatever the transaction size, that the bulk-load
 * settings go back to forced writes, and that a database with accounts is refused.
 */
#include "tools/AgencyGenerator.h"
#include "tools/BulkLoadMode.h"

#include "TestDatabase.h"
#include "TestRegistry.h"

#include "core/app/Errors.h"

#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using zqx::test::TestDatabase;
using zqx::tools::AgencyGenerator;

namespace {

AgencyGenerator::Options smallAgency(qint64 accounts, quint64 seed)
{
    AgencyGenerator::Options options;
    options.accounts = accounts;
    options.seed = seed;
    // A fixed reference date keeps the generated dates, and with them the digests, the same on
    // every run.
    options.today = QDate(2026, 6, 15);
    options.accountsPerTransaction = 150; // several transactions even for a small run
    return options;
}

qint64 count(TestDatabase &db, const QString &table)
{
    // Table names come from the tests' own constants.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

// A digest of columns from the accounts, members, policies, the log and the
// invoices, keys included, in key order.
QByteArray agencyDigest(TestDatabase &db)
{
    // Each query orders by key, so equal data always feeds the hash in the same order.
    const QStringList queries = {
        "SELECT PK_ID, STATUS, LASTNAME, FIRSTNAME, ENTITYNAME, ZIP, PRODUCER, SAUTOA, SFIREA FROM HOUSEHOLD ORDER BY PK_ID",
        "SELECT PK_ID, FK_ID, FIRSTNAME, DOB FROM FAMILYMEMBERS ORDER BY PK_ID",
        "SELECT PK_ID, FK_ID, POLNUM, PREMIUM, EFFECTIVE FROM DETA ORDER BY PK_ID",
        "SELECT PK_ID, FK_ID, POLNUM, PREMIUM FROM DETC ORDER BY PK_ID",
        "SELECT PK_ID, FK_ID, VIN, DRIVERID FROM DETA_AUTOS ORDER BY PK_ID",
        "SELECT PK_ID, FK_ID, DATESTAMP, LOGTYPE FROM ACTIVITYLOG ORDER BY PK_ID",
        "SELECT INVOICE_NO, FK_ID, SUB_TOT FROM INVOICE_HEADER ORDER BY PK_ID",
    };
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &sql : queries) {
        QSqlQuery query(db.database());
        if (!query.exec(sql))
            return "failed: " + query.lastError().text().toUtf8();
        while (query.next()) {
            for (int i = 0; i < query.record().count(); ++i)
                hash.addData(query.value(i).toString().toUtf8() + '\x1f');
            hash.addData("\n");
        }
    }
    return hash.result().toHex();
}

} // namespace

class TestAgencyGenerator : public QObject
{
    Q_OBJECT

private slots:
    void writesAnAgencyWithEveryKindOfRow()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // 1000 accounts at 150 per transaction take seven transactions, the last one holding 100.
        const auto counts = AgencyGenerator(db.connectionName()).generate(smallAgency(1000, 7));

        QCOMPARE(count(db, "HOUSEHOLD"), 1000);
        QCOMPARE(counts.value("HOUSEHOLD"), 1000);
        // What the generator says it wrote is what the tables hold.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            QCOMPARE(count(db, it.key()), it.value());

        // Every line and every kind of dependent row occurs.
        const QStringList expected = AgencyGenerator::policyTables()
                                     + QStringList{"FAMILYMEMBERS", "DETA_AUTOS", "DETC_LOCS", "DETC_VEH",
                                                   "DETC_DRIVERS", "ACTIVITYLOG", "PENDING", "CLAIMREC",
                                                   "INVOICE_HEADER", "INVOICE_ITEMS", "ZQXIMG", "DETA_FEES"};
        // Each table is named in the failure message.
        for (const QString &table : expected)
            QVERIFY2(count(db, table) > 0, qPrintable(table));
        // Households outnumber their accounts in members, accounts their policies.
        QVERIFY(count(db, "FAMILYMEMBERS") > 1000);
        // More than two log entries per account on average.
        QVERIFY(count(db, "ACTIVITYLOG") > 2000);
        // DETA holds more policies than DETB in the generated agency.
        QVERIFY(count(db, "DETA") > count(db, "DETB"));

        // Businesses and households, every status of the account list.
        QVERIFY(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE ENTITYNAME IS NOT NULL").toInt() > 100);
        for (const char *status : {"A", "I", "P"})
            QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM HOUSEHOLD WHERE STATUS = '%1'").arg(status)).toInt() > 0);

        // Children point at rows that exist.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM FAMILYMEMBERS M WHERE NOT EXISTS "
                           "(SELECT 1 FROM HOUSEHOLD H WHERE H.PK_ID = M.FK_ID)").toInt(), 0);
        // Vehicles hang on auto policies, invoice items on invoice headers; an orphan count of
        // zero shows every parent exists.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM DETA_AUTOS V WHERE NOT EXISTS "
                           "(SELECT 1 FROM DETA P WHERE P.PK_ID = V.FK_ID)").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_ITEMS I WHERE NOT EXISTS "
                           "(SELECT 1 FROM INVOICE_HEADER H WHERE H.PK_ID = I.FK_ID)").toInt(), 0);
        // Every account's zip is in the zip list, with the account's place.
        QVERIFY(count(db, "ZIPS") > 0);
        // The zip must match on city and state too, not only on the code.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD H WHERE NOT EXISTS (SELECT 1 FROM ZIPS Z WHERE Z.ZIP = H.ZIP "
                           "AND Z.CITY = H.CITY AND Z.STATE = H.STATE)").toInt(), 0);
        // Invoices were numbered by the database's own rule.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM INVOICE_HEADER WHERE INVOICE_NO IS NULL").toInt(), 0);
        // One invoice-log row per invoice header.
        QCOMPARE(count(db, "INVOICE_LOG"), count(db, "INVOICE_HEADER"));
    }

    void keysComeFromTheProgramsGenerators()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        AgencyGenerator(db.connectionName()).generate(smallAgency(200, 3));
        for (const QString &table : {QStringLiteral("HOUSEHOLD"), QStringLiteral("DETA"), QStringLiteral("ACTIVITYLOG")}) {
            // GEN_ID with an increment of 0 reads the generator without advancing it.
            const qint64 maxKey = db.scalar(QStringLiteral("SELECT MAX(PK_ID) FROM %1").arg(table)).toLongLong();
            const qint64 generator
                = db.scalar(QStringLiteral("SELECT GEN_ID(GEN_%1_ID, 0) FROM RDB$DATABASE").arg(table)).toLongLong();
            // The largest key may lie below the generator's value, since the last block can hold
            // unused keys, but never above it.
            QVERIFY2(maxKey > 0 && maxKey <= generator, qPrintable(table));
        }
        // A row the program adds afterwards gets a key of its own.
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (LASTNAME, STATUS) VALUES ('Later', 'A')"));
        // A row added without a key still goes in, which shows it does not collide with the
        // generated keys.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD").toInt(), 201);
    }

    void accountCountersAgreeWithTheDatabaseRoutines()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        AgencyGenerator(db.connectionName()).generate(smallAgency(300, 11));
        QVERIFY(db.scalar("SELECT COUNT(*) FROM HOUSEHOLD WHERE SAUTOA <> ''").toInt() > 0);
        // The routines rewrite a counter only when it differs; with the change
        // log on again, any rewrite would leave an entry.
        QCOMPARE(count(db, "IBE$LOG_TABLES"), 0);
        QStringList calls;
        for (const char *line : {"AUTO", "BOAT", "COMM", "EQUAKE", "FIRE", "FLD", "HEALTH", "LIFE", "SURP", "UMBR",
                                 "WC", "FIN"})
            calls << QStringLiteral("EXECUTE PROCEDURE P_%1POLCOUNTS_UPDATE(:K);").arg(line);
        // Runs each of the twelve counter procedures for every household in one block; an empty
        // log afterwards means no stored counter differed from what the routines compute.
        QVERIFY2(db.exec("EXECUTE BLOCK AS DECLARE VARIABLE K BIGINT; BEGIN FOR SELECT PK_ID FROM HOUSEHOLD INTO :K DO "
                         "BEGIN "
                         + calls.join(' ') + " END END"),
                 qPrintable(db.lastError()));
        QCOMPARE(count(db, "IBE$LOG_TABLES"), 0);
        QVERIFY(db.exec("UPDATE HOUSEHOLD SET SAUTOA = 'x' WHERE PK_ID = (SELECT MIN(PK_ID) FROM HOUSEHOLD)"));
        // One changed counter leaves exactly one entry.
        QCOMPARE(count(db, "IBE$LOG_TABLES"), 1); // the log is really on
    }

    void changeLogIsPausedOnlyWhileGenerating()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // A NULL inactive flag counts as active, hence the COALESCE.
        const int activeBefore = db.scalar("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'LOG_' "
                                           "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0").toInt();
        QVERIFY(activeBefore > 10);
        AgencyGenerator(db.connectionName()).generate(smallAgency(50, 5));
        // Nothing was logged, and the same number of LOG_ triggers is active again afterwards.
        QCOMPARE(count(db, "IBE$LOG_TABLES"), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME STARTING WITH 'LOG_' "
                           "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0").toInt(),
                 activeBefore);

        // With keepChangeLog set, 20 accounts leave 20 log entries for HOUSEHOLD, one per insert.
        TestDatabase logged{TestDatabase::BaseSchema{}};
        auto options = smallAgency(20, 5);
        options.keepChangeLog = true;
        AgencyGenerator(logged.connectionName()).generate(options);
        QCOMPARE(logged.scalar("SELECT COUNT(*) FROM IBE$LOG_TABLES WHERE TABLE_NAME = 'HOUSEHOLD'").toInt(), 20);
    }

    void sameSeedGivesTheSameAgency()
    {
        TestDatabase first{TestDatabase::BaseSchema{}};
        TestDatabase second{TestDatabase::BaseSchema{}};
        TestDatabase other{TestDatabase::BaseSchema{}};
        QVERIFY2(first.isOpen() && second.isOpen() && other.isOpen(), qPrintable(first.lastError()));
        // first and second share seed 42 but use 150 and 70 accounts per transaction; other uses
        // seed 43.
        AgencyGenerator(first.connectionName()).generate(smallAgency(300, 42));
        auto split = smallAgency(300, 42);
        split.accountsPerTransaction = 70; // transactions do not change the data
        AgencyGenerator(second.connectionName()).generate(split);
        AgencyGenerator(other.connectionName()).generate(smallAgency(300, 43));

        const QByteArray digest = agencyDigest(first);
        QVERIFY2(!digest.startsWith("failed"), digest.constData());
        QCOMPARE(agencyDigest(second), digest);
        // A different seed must give a different agency.
        QVERIFY(agencyDigest(other) != digest);
    }

    void bulkLoadModeIsUndoneAfterwards()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // Opens a fresh connection on each call, since header settings take effect only for the
        // next connection.
        auto forcedWrites = [&] {
            const QString connection = db.openConnection();
            return db.scalar("SELECT MON$FORCED_WRITES FROM MON$DATABASE", connection).toInt();
        };
        // Test databases start without forced writes; leaving the bulk load
        // gives the production default (on) whatever the start was.
        QString error;
        QVERIFY2(zqx::tools::BulkLoadMode::enter(db.filePath(), &error), qPrintable(error));
        // After enter the file has asynchronous writes.
        QCOMPARE(forcedWrites(), 0);
        QVERIFY2(zqx::tools::BulkLoadMode::leave(db.filePath(), &error), qPrintable(error));
        QCOMPARE(forcedWrites(), 1);
        // A missing file fails the attach and fills in the error text.
        QVERIFY(!zqx::tools::BulkLoadMode::enter(db.filePath() + ".missing", &error));
        QVERIFY(!error.isEmpty());
    }

    void refusesADatabaseThatHoldsAccounts()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QVERIFY(db.exec("INSERT INTO HOUSEHOLD (LASTNAME, STATUS) VALUES ('Real', 'A')"));
        // The refusal must throw before writing anything.
        QVERIFY_THROWS_EXCEPTION(zqx::Error, AgencyGenerator(db.connectionName()).generate(smallAgency(10, 1)));
        // The existing account is the only household, and no members were added.
        QCOMPARE(count(db, "HOUSEHOLD"), 1);
        QCOMPARE(count(db, "FAMILYMEMBERS"), 0);
    }
};

// Registers the class with the project's test runner.
ZQX_TEST_CLASS(TestAgencyGenerator)
#include "tst_agencygenerator.moc"
