/*
 * Checks the schema upgrade. ModifyDatabaseIfNeeded runs a fixed list of steps on a Firebird
 * database and writes each finished step's key into MAINTENANCERECORD, so a later start skips that
 * step. It reports failures through the message service and the trace log. Tests capture dialogs
 * by installing a RecordingMessageService through ScopedMessageService, switch on a per-test trace
 * log with Trace, and inspect the result in Firebird's system tables or through ObjectExistsInDB.
 * Other tests cover isExclusive, which closes the connection and requests termination when other
 * people are attached, and the member-age procedure the upgrade installs.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "TestRegistry.h"
#include "core/app/Errors.h"
#include "core/db/FirebirdDatabaseFile.h"
#include "core/app/MessageService.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/TraceLog.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include "core/app/PasswordHash.h"
#include <QtTest>

#include <memory>

using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// The trace log of a test's own data folder, switched on.
struct Trace
{
    // As a member it is built before the constructor body runs, so the switch file and the log
    // both land in the temporary data folder.
    zqx::test::ScopedUserDataDir dir;
    // The empty switch file must exist before InitTrace is called, because InitTrace decides from
    // it whether tracing is on.
    Trace()
    {
        QFile sw(zqx::TraceSwitchFilePath());
        sw.open(QIODevice::WriteOnly);
        sw.close();
        zqx::InitTrace(QStringLiteral("ZQX3.EXE"));
    }
    // Returns empty text when the log cannot be opened, so a contains check on it simply fails.
    QString text() const
    {
        QFile file(zqx::TraceLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Keys come back ordered by PK_ID, the order the upgrade inserted them, and duplicates are kept.
// Tests can therefore compare the whole list with kRecordedKeys or count a single key.
QStringList recordedKeys(TestDatabase &db)
{
    QStringList keys;
    QSqlQuery q(db.database());
    q.exec(QStringLiteral("SELECT MAINTENANCETYPE FROM MAINTENANCERECORD ORDER BY PK_ID"));
    while (q.next())
        keys << q.value(0).toString();
    return keys;
}

// Wraps ObjectExistsInDB for the test database. An unknown kind makes it throw Error instead of
// returning false.
bool exists(TestDatabase &db, const QString &name, const QString &kind)
{
    QSqlDatabase conn = db.database();
    return zqx::ObjectExistsInDB(conn, name, kind);
}

// Firebird lists one row per table column in RDB$RELATION_FIELDS, with unquoted names stored in
// upper case, so callers pass upper-case names. A count of exactly 1 means the column exists.
bool hasColumn(TestDatabase &db, const QString &table, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                    "AND RDB$FIELD_NAME = '%2'")
                         .arg(table, column))
               .toInt()
        == 1;
}

// RDB$FIELD_SOURCE is a fixed-width CHAR padded with blanks, hence the trim before comparing with
// a domain name.
QString domainOf(TestDatabase &db, const QString &table, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                    "AND RDB$FIELD_NAME = '%2'")
                         .arg(table, column))
        .toString()
        .trimmed();
}

// Runs one complete start-up upgrade on the test database's default connection.
void upgrade(TestDatabase &db)
{
    QSqlDatabase conn = db.database();
    zqx::ModifyDatabaseIfNeeded(conn);
}

// Every key the list records on an old database, in list order: steps 2, 4
// and 5 are keyed by their tables and write none.
const QStringList kRecordedKeys{
    "DropLeadTables",        "AddDateModtoPendin", "Add_Endrsmt_Cost",     "EnlargeBldg_Type_Field",
    "Add_SMS_fields",        "Odometer_Fields",    "Add_Carrier_Login",    "Add_Phone_Labels",
    "Fix_Acord_Polnums",     "Add_Reminder_Count", "Add_3place_Pct_Domain", "ChangeCommissionPCTs",
    "AddProducerToAutos",    "InsertHealthTypes",  "SynchVehProducers",    "AddDomainForDocMan",
    "AddDocumentField",      "ViewForCarrierRept", "AddPendingNotifyFields", "Extension",
    "ChgPendDescTo2000",     "AddHistoryToPend",   "DropOriginalResource", "AI_Permission_Added",
    "EmptyUserSessions",     "AddBillToAuto",      "AddBillToBoat",        "AddBillToComm",
    "AddBillToEquake",       "AddBillToFire",      "AddBillToUmb",         "AddBillToWC",
    "AddBillToSurp",         "ExpandCommCovg",     "UserSessionID",
    "PendingUserIndex",      "PhoneDigitIndexes",  "MemberAgeWindow",      "VehDeletedAlone",
    "MaintenanceDayIndex", "WidenSmsPassword",
};

} // namespace

class TestSchemaUpgrader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // isExclusive sets a process-wide termination request. Clearing it keeps one test's request
    // from being seen by the next.
    void cleanup() { zqx::clearTerminationRequest(); }

    // An old database already has COST and SMSVENDOR, as if their steps had stopped after the
    // first column. It must still go through every step exactly once and in order, with no message
    // shown, and end with the objects, columns, domains and data each step makes. A second run
    // then only checks: no new MAINTENANCERECORD rows, no duplicated list entries and no messages.
    void legacyDatabaseGetsEveryStepOnceAndOnlyOnce()
    {
        Trace trace;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // An old database where two multi-column steps were broken off after
        // their first column, with a little data for the data fixes.
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"ALTER TABLE DETC_ENDORSEMENTS ADD COST D_NUM_CURRENCY",
                         "ALTER TABLE PRODUCERS ADD SMSVENDOR D_STR_020",
                         "INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, PW) VALUES ('ABC', 'Ann', 'x')",
                         "INSERT INTO DETA (PK_ID, FK_ID, POLNUM, PRODUCER) VALUES (1, 1, 'A-1', 'ABC')",
                         "INSERT INTO DETA_AUTOS (FK_ID, SPECVEH) VALUES (1, 'Sedan')",
                         "INSERT INTO DETHLTH (FK_ID, POLNUM, POLTYPE) VALUES (1, 'H-1', 'PPO')",
                         "INSERT INTO DETHLTH (FK_ID, POLNUM, POLTYPE) VALUES (1, 'H-2', 'HMO')",
                         "INSERT INTO ACORD_FORMS (PK_ID, ZQX_CLIENT_POLICY_NUMBER) VALUES (1, 'old')",
                         "INSERT INTO ACORD_FORMS (PK_ID, ZQX_CLIENT_POLICY_NUMBER) VALUES (2, 'old')",
                         "INSERT INTO ACORD_DATA (FK_ID, D_ACORD_FORM_FIELD_NAME, STR_VALUE) "
                         "VALUES (1, 'PolPolNumIdA', '  P-77  ')",
                         "INSERT INTO POLICYDAT (PK_ID, NEWTIER1PCT) VALUES (1, 0.15)",
                         "INSERT INTO PENDING (PK_ID, FK_ID, DESCRIPTION) VALUES (1, 1, 'call back')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));

        upgrade(db);

        // value(0) gives an empty request when the list is empty, so the failure text shows the
        // first request only when there is one.
        QVERIFY2(messages.requests().isEmpty(), qPrintable(messages.requests().value(0).text));
        // Comparing the full list in order proves that the two half-done steps resumed past the
        // columns that already existed instead of failing on them.
        QCOMPARE(recordedKeys(db), kRecordedKeys);
        QVERIFY(trace.text().contains("ModifyDatabaseIfNeeded: Process finished Normally."));

        for (const char *lead : {"LEAD", "LEAD_INTERESTS", "LEAD_EVENTS", "LEAD_MEMBERS", "LEAD_STAGE",
                                 "LEAD_MAPPING_MASTER", "LEAD_MAPPING_DETAIL"})
            QVERIFY2(!exists(db, lead, "TABLE"), lead);
        const QList<std::pair<const char *, const char *>> objects{
            {"USER_SESSIONS", "TABLE"},
            {"CALL_LOG", "TABLE"},
            {"USER_TEXT", "TABLE"},
            {"VIEW_POLICY_SUMMARY", "VIEW"},
            {"VIEW_For_Carrier_Rept", "VIEW"},
            {"D_NUM_PERCENT_FRACTIONAL", "DOMAIN"},
            {"D_BLOB_BINARY_IMAGES", "DOMAIN"},
            {"PK_CALL_LOG", "CONSTRAINT"},
            {"PK_USER_SESSIONS", "CONSTRAINT"},
            {"IDX_CALL_LOG_FIRSTNAME", "INDEX"},
            {"IDX_CALL_LOG_LASTNAME", "INDEX"},
            {"IDX_CALL_LOG_DATE", "INDEX"},
            {"IDX_TEXT_ID", "INDEX"},
            {"IDX_USER_SESSIONS_USER_MACHINE", "INDEX"},
            {"GEN_CALL_ID", "GENERATOR"},
            {"TRG_CALLER_ID_BI", "TRIGGER"},
            {"IDX_PENDING_USER_DUE", "INDEX"},
            {"IDX_HOUSEHOLD_PHONE_DIGITS", "INDEX"},
            {"IDX_HOUSEHOLD_OTHERPHONE_DIGITS", "INDEX"},
            {"IDX_FAMILYMEMBERS_WORK_DIGITS", "INDEX"},
            {"IDX_FAMILYMEMBERS_CELL_DIGITS", "INDEX"},
            {"IDX_FAMILYMEMBERS_BIRTHDAY", "INDEX"},
            {"GEN_FM_AGE_REFRESH_DAY", "GENERATOR"},
        };
        for (const auto &[name, kind] : objects)
            QVERIFY2(exists(db, name, kind), name);

        const QList<std::pair<const char *, QStringList>> columns{
            {"PENDING",
             {"DATE_MODIFIED", "REMINDERCOUNT", "NOTIFY", "NOTIFY_RECIPIENT", "NOTIFY_DUE_DATE", "NOTICE_SENT",
              "HISTORY"}},
            {"DETA_ENDORSEMENTS", {"COST"}},
            {"DETB_ENDORSEMENTS", {"COST"}},
            {"DETF_ENDORSEMENTS", {"COST"}},
            {"DETW_ENDORSEMENTS", {"COST"}},
            {"ENDORSEMENTLIST", {"COST"}},
            {"PRODUCERS",
             {"SMSUSERNAME", "SMSPASSWORD", "SMSAUTH", "SMSFROM", "SMSSID", "BSMSPERMISSION", "SMSADDONTEXT",
              "BAI_ASSISTANT"}},
            {"FAMILYMEMBERS", {"SMSOPTIN"}},
            {"DETA_AUTOS", {"ODO_READING", "VEH_MILES", "ODO_VERIFY_DATE", "ODO_INSPECTOR", "PRODUCER"}},
            {"CARRIERS", {"USERLOGINID", "USERLOGINPW"}},
            {"HOUSEHOLD", {"PHONECAPTION_MAIN", "PHONECAPTION_OTHER"}},
            {"ZQXIMG", {"DOCUMENT_FILES", "EXTENSION"}},
            {"USER_SESSIONS", {"PRODUCER", "SESSION_ID", "LOGIN_TIME"}},
        };
        for (const auto &[table, names] : columns)
            for (const QString &column : names)
                QVERIFY2(hasColumn(db, table, column), qPrintable(QString::fromLatin1(table) + '.' + column));
        // BILLING goes to exactly these eight policy tables; the four in the next loop must not
        // get it.
        for (const char *table : {"DETA", "DETB", "DETC", "DETEQ", "DETF", "DETU", "DETW", "DETS"})
            QVERIFY2(hasColumn(db, table, "BILLING"), table);
        for (const char *table : {"DETFLD", "DETHLTH", "DETL", "DETINVEST"})
            QVERIFY2(!hasColumn(db, table, "BILLING"), table);

        QCOMPARE(domainOf(db, "BLDGINFO", "BLDG_TYPE"), QStringLiteral("D_STR_015"));
        QCOMPARE(domainOf(db, "PENDING", "DESCRIPTION"), QStringLiteral("D_STR_2000"));
        QCOMPARE(domainOf(db, "PRODUCERS", "SMSPASSWORD"), QStringLiteral("D_STR_255"));
        // The ten tier columns, two prefixes times tiers 1 to 5, all move to the fractional
        // percentage domain.
        for (const char *prefix : {"NEWTIER", "RENTIER"})
            for (int tier = 1; tier <= 5; ++tier)
                QCOMPARE(domainOf(db, "POLICYDAT", QStringLiteral("%1%2PCT").arg(prefix).arg(tier)),
                         QStringLiteral("D_NUM_PERCENT_FRACTIONAL"));
        // The 0.15 inserted before the upgrade reads back as "0.150", with three decimals, so the
        // value survived the domain change.
        QCOMPARE(db.scalar("SELECT CAST(NEWTIER1PCT AS VARCHAR(10)) FROM POLICYDAT").toString(), QStringLiteral("0.150"));
        // The widened DESCRIPTION keeps its old text.
        QCOMPARE(db.scalar("SELECT DESCRIPTION FROM PENDING").toString(), QStringLiteral("call back"));

        // The data fixes.
        QCOMPARE(db.scalar("SELECT PRODUCER FROM DETA_AUTOS").toString(), QStringLiteral("ABC"));
        // Form 1 takes its number from its PolPolNumIdA data row, with the surrounding spaces
        // trimmed. Form 2 has no such row and ends up empty.
        QCOMPARE(db.scalar("SELECT ZQX_CLIENT_POLICY_NUMBER FROM ACORD_FORMS WHERE PK_ID = 1").toString(),
                 QStringLiteral("P-77"));
        QCOMPARE(db.scalar("SELECT ZQX_CLIENT_POLICY_NUMBER FROM ACORD_FORMS WHERE PK_ID = 2").toString(), QString());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Z_LISTS WHERE TOPIC_NAME = 'HPolType'").toInt(), 10);
        // In Firebird, concatenating a NULL yields NULL, so a non-null result shows every part has
        // a value. The empty text between two bars is SMSVENDOR set to an empty string, followed
        // by N for BSMSPERMISSION and Y for BAI_ASSISTANT.
        QCOMPARE(db.scalar("SELECT SMSADDONTEXT || '|' || SMSVENDOR || '|' || BSMSPERMISSION || '|' || BAI_ASSISTANT "
                           "FROM PRODUCERS")
                     .toString(),
                 QStringLiteral("Replies to this message are not monitored. Please do not reply.||N|Y"));
        // Existing DETA rows get "Direct" as their billing.
        QCOMPARE(db.scalar("SELECT BILLING FROM DETA").toString(), QStringLiteral("Direct"));
        // The column the AI permission moved to position 56 stands last.
        QCOMPARE(db.scalar("SELECT FIRST 1 RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                           "'PRODUCERS' ORDER BY RDB$FIELD_POSITION DESC")
                     .toString()
                     .trimmed(),
                 QStringLiteral("BAI_ASSISTANT"));

        // Session rows get the server's time, and the password column holds a salted hash.
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME) VALUES ('s1', 'u', 'm')"));
        QVERIFY(!db.scalar("SELECT LOGIN_TIME FROM USER_SESSIONS").isNull());
        // PW must take a string of kProducerPasswordLength characters, or this update fails.
        QVERIFY(db.exec(QStringLiteral("UPDATE PRODUCERS SET PW = '%1'").arg(QString(zqx::kProducerPasswordLength, 'h'))));

        // A second start only checks.
        messages.clear();
        // Counting rows before the second run shows that it adds none, because each recorded key
        // is skipped.
        const int rows = db.scalar("SELECT COUNT(*) FROM MAINTENANCERECORD").toInt();
        upgrade(db);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MAINTENANCERECORD").toInt(), rows);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Z_LISTS WHERE TOPIC_NAME = 'HPolType'").toInt(), 10);
        QVERIFY(messages.requests().isEmpty());
    }

    // There are four Renewal rows: two share the latest day and one has no day. After the upgrade
    // only 903 is left, the higher PK_ID of the two on the latest day. The new
    // IDX_MAINTENANCERECORD_DAY index then refuses another dated Renewal row.
    void theMaintenanceDayKeepsOneRow()
    {
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // Two workstations of an older database both inserted the day's row.
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                         "VALUES (901, 'Renewal', '2024-03-19')",
                         "INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                         "VALUES (902, 'Renewal', '2024-03-20')",
                         "INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE, LASTPERFORMED) "
                         "VALUES (903, 'Renewal', '2024-03-20')",
                         "INSERT INTO MAINTENANCERECORD (PK_ID, MAINTENANCETYPE) VALUES (904, 'Renewal')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        upgrade(db);
        QVERIFY2(messages.requests().isEmpty(), qPrintable(messages.requests().value(0).text));
        QVERIFY(exists(db, "IDX_MAINTENANCERECORD_DAY", "INDEX"));
        QCOMPARE(db.scalar("SELECT LIST(PK_ID || ':' || LASTPERFORMED) FROM MAINTENANCERECORD "
                           "WHERE MAINTENANCETYPE = 'Renewal'").toString(),
                 QStringLiteral("903:2024-03-20"));
        // A second day row is refused; the upgrade keys stay free to repeat.
        QVERIFY(!db.exec("INSERT INTO MAINTENANCERECORD (MAINTENANCETYPE, LASTPERFORMED) VALUES ('Renewal', "
                         "'2024-03-21')"));
        // A key row without a day can still be added again. The one from the upgrade plus this one
        // give the count of 2.
        QVERIFY(db.exec("INSERT INTO MAINTENANCERECORD (MAINTENANCETYPE) VALUES ('MaintenanceDayIndex')"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = 'MaintenanceDayIndex'")
                     .toInt(),
                 2);
    }

    // Each row installs a trigger that raises E_REFUSED on the table one step changes. It names
    // that step and the step after it, the start of the single expected message, the statement
    // that drops the trigger, and whether the run goes on past the failure. For "stops the run",
    // InsertHealthTypes is 14th in kRecordedKeys; adding the three unrecorded steps 2, 4 and 5
    // gives step 17.
    void failingStepIsNotRecordedAndIsReported_data()
    {
        QTest::addColumn<QStringList>("ddl");
        QTest::addColumn<QString>("failingKey");
        QTest::addColumn<QString>("nextKey");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<bool>("goesOn");

        QTest::newRow("message and stop")
            << QStringList{"CREATE EXCEPTION E_REFUSED 'refused by the test'",
                           "CREATE TRIGGER T_REFUSE FOR DETA BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END",
                           "INSERT INTO DETA (PK_ID, FK_ID, POLNUM) VALUES (1, 1, 'A-1')"}
            << "AddBillToAuto" << "AddBillToBoat" << "AddBillingToAuto failed: " << "DROP TRIGGER T_REFUSE" << false;
        QTest::newRow("stops the run")
            << QStringList{"CREATE EXCEPTION E_REFUSED 'refused by the test'",
                           "CREATE TRIGGER T_REFUSE FOR Z_LISTS BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END"}
            << "InsertHealthTypes" << "SynchVehProducers" << "The database update stopped at step 17 (InsertHealthTypes)"
            << "DROP TRIGGER T_REFUSE" << false;
        // The list goes on past these, but the run is not "finished
        // normally": the administrator is told once, at the end.
        QTest::newRow("goes on")
            << QStringList{"CREATE EXCEPTION E_REFUSED 'refused by the test'",
                           "CREATE TRIGGER T_REFUSE FOR ACORD_FORMS BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END",
                           "INSERT INTO ACORD_FORMS (PK_ID, ZQX_CLIENT_POLICY_NUMBER) VALUES (1, 'old')"}
            << "Fix_Acord_Polnums" << "Add_Reminder_Count" << "Some database updates failed:\n\nFix_Acord_Polnums: "
            << "DROP TRIGGER T_REFUSE" << true;
        QTest::newRow("goes on, its record must be written")
            << QStringList{"CREATE EXCEPTION E_REFUSED 'refused by the test'",
                           "CREATE TRIGGER T_REFUSE FOR DETA_AUTOS BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END",
                           "INSERT INTO DETA (PK_ID, FK_ID, POLNUM) VALUES (1, 1, 'A-1')",
                           "INSERT INTO DETA_AUTOS (FK_ID, SPECVEH) VALUES (1, 'Sedan')"}
            << "SynchVehProducers" << "AddDomainForDocMan" << "Some database updates failed:\n\nSynchVehProducers: "
            << "DROP TRIGGER T_REFUSE" << true;
    }

    // After a failure the step's key is not recorded, and exactly one message names it with the
    // database's own error text. Later keys, such as the next one and UserSessionID, are recorded
    // only when the run goes on, and the trace shows an incomplete run. Once the trigger is
    // dropped, a second run records the failed key once and writes no key twice.
    void failingStepIsNotRecordedAndIsReported()
    {
        QFETCH(QStringList, ddl);
        QFETCH(QString, failingKey);
        QFETCH(QString, nextKey);
        QFETCH(QString, messageStart);
        QFETCH(QString, undo);
        QFETCH(bool, goesOn);
        Trace trace;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        TestDatabase db{TestDatabase::BaseSchema{}, ddl};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));

        upgrade(db);

        QCOMPARE(messages.requests().size(), 1);
        QVERIFY2(messages.requests().at(0).text.startsWith(messageStart), qPrintable(messages.requests().at(0).text));
        QVERIFY(messages.requests().at(0).text.contains("refused by the test"));
        QVERIFY(!recordedKeys(db).contains(failingKey));
        QCOMPARE(recordedKeys(db).contains(nextKey), goesOn);
        QCOMPARE(recordedKeys(db).contains(QStringLiteral("UserSessionID")), goesOn);
        const QString log = trace.text();
        QVERIFY(!log.contains("Process finished Normally."));
        QVERIFY(log.contains("Process did not complete"));
        // The failing key appears in the log in one of two forms, in parentheses or after a colon,
        // and either is accepted.
        QVERIFY2(log.contains(QStringLiteral("(%1) failed:").arg(failingKey))
                     || log.contains(QStringLiteral(": %1 failed:").arg(failingKey)),
                 qPrintable(log));
        QVERIFY(log.contains("refused by the test"));

        // With the cause gone the next start finishes what was begun.
        QVERIFY2(db.exec(undo), qPrintable(db.lastError()));
        // Cleared so the check after the rerun sees only that run's messages.
        messages.clear();
        upgrade(db);
        QVERIFY(messages.requests().isEmpty());
        QCOMPARE(recordedKeys(db).count(failingKey), 1);
        QCOMPARE(recordedKeys(db).count(QStringLiteral("UserSessionID")), 1);
        QVERIFY(trace.text().contains("Process finished Normally."));
    }

    // The login's age refresh looks only at the members whose birthday came
    // since its last run (and at those without an age); a first run, or one
    // after a year, looks at all of them.
    void memberAgesRefreshSinceTheLastRun_data()
    {
        QTest::addColumn<int>("daysSinceLastRun"); // 0: never ran
        QTest::addColumn<QStringList>("refreshed");
        QTest::newRow("never ran: every member") << 0 << QStringList{"yesterday", "last month", "no age"};
        // Two days back, "yesterday" had its birthday since the last run and "last month", 40 days
        // ago, did not. So only that member and the one without an age are refreshed.
        QTest::newRow("ran two days ago") << 2 << QStringList{"yesterday", "no age"};
        // The test clamps -1 to 0 days, so the last run is today and only the member without an
        // age is refreshed.
        QTest::newRow("ran today") << -1 << QStringList{"no age"};
        QTest::newRow("ran a year ago: every member") << 400 << QStringList{"yesterday", "last month", "no age"};
    }
    // The upgrade installs P_UTIL_SET_FM_AGE and GEN_FM_AGE_REFRESH_DAY. The test sets the
    // generator to the day number of the last run, runs the procedure, and collects the members
    // whose age became 30.
    void memberAgesRefreshSinceTheLastRun()
    {
        QFETCH(int, daysSinceLastRun);
        QFETCH(QStringList, refreshed);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        upgrade(db);
        // Ages one year short of the truth: a refresh that looks at the row
        // puts it right. The birthdays are this year's or last year's, so the
        // ages are right in every month of the year.
        const QDate today = QDate::currentDate();
        const struct
        {
            const char *name;
            QDate birthday;
            const char *age;
        } members[] = {
            {"yesterday", today.addDays(-1).addYears(-30), "29"},
            {"last month", today.addDays(-40).addYears(-30), "29"},
            {"no age", today.addDays(-200).addYears(-30), "NULL"},
        };
        int key = 1;
        for (const auto &m : members)
            QVERIFY2(db.exec(QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, DOB, AGE) "
                                            "VALUES (%1, 1, '%2', '%3', %4)")
                                 .arg(key++)
                                 .arg(QLatin1String(m.name), m.birthday.toString(Qt::ISODate),
                                      QLatin1String(m.age))),
                     qPrintable(db.lastError()));
        // Day numbers count days from the fixed reference day used here. The last check shows the
        // procedure stores the same numbering in the generator.
        const qint64 todayNumber = QDate(2000, 1, 1).daysTo(today);
        // 0 leaves the generator at 0, as on a database where the refresh never ran. Otherwise the
        // last run lies that many days back, with -1 clamped by qMax to 0, which is today.
        const qint64 lastRun = daysSinceLastRun == 0 ? 0 : todayNumber - qMax(0, daysSinceLastRun);
        // RESTART WITH sets the generator's current value, which the procedure takes as the day of
        // its last run.
        QVERIFY(db.exec(QStringLiteral("ALTER SEQUENCE GEN_FM_AGE_REFRESH_DAY RESTART WITH %1").arg(lastRun)));
        QVERIFY2(db.exec(QStringLiteral("EXECUTE PROCEDURE P_UTIL_SET_FM_AGE")), qPrintable(db.lastError()));
        QStringList seen;
        for (const auto &m : members)
            if (db.scalar(QStringLiteral("SELECT AGE FROM FAMILYMEMBERS WHERE FIRSTNAME = '%1'")
                              .arg(QLatin1String(m.name)))
                    .toInt()
                == 30)
                seen << QLatin1String(m.name);
        QCOMPARE(seen, refreshed);
        // After the run the generator holds today's number, so the next refresh counts from today.
        QCOMPARE(db.scalar(QStringLiteral("SELECT GEN_ID(GEN_FM_AGE_REFRESH_DAY, 0) FROM RDB$DATABASE")).toLongLong(),
                 todayNumber);
    }

    // Administration passwords kept in the clear by older versions are
    // stored as salted hashes after the upgrade; hashes stay as they are.
    void clearAdminPasswordsBecomeHashes()
    {
        Trace trace;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        const QString hashed = zqx::HashPassword(QStringLiteral("already"));
        TestDatabase db{TestDatabase::BaseSchema{},
                        {"INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (9001, 'ADMINPW', 's3cret!')",
                         "INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (9002, 'ADMINPW', '" + hashed + "')",
                         "INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (9003, 'Sources', 'Walk-in')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        upgrade(db);
        QVERIFY2(messages.requests().isEmpty(), qPrintable(messages.requests().value(0).text));
        const QString first = db.scalar("SELECT ITEM_VALUE FROM Z_LISTS WHERE PK_ID = 9001").toString();
        QVERIFY(zqx::IsPasswordHash(first));
        QVERIFY(zqx::VerifyPassword(QStringLiteral("s3cret!"), first));
        QVERIFY(!zqx::VerifyPassword(QStringLiteral("s3cret"), first));
        QCOMPARE(db.scalar("SELECT ITEM_VALUE FROM Z_LISTS WHERE PK_ID = 9002").toString(), hashed);
        QCOMPARE(db.scalar("SELECT ITEM_VALUE FROM Z_LISTS WHERE PK_ID = 9003").toString(), QStringLiteral("Walk-in"));
    }

    // Names and kinds are matched without regard to case, and the kind must match the object. A
    // view is not found as TABLE, a table not as VIEW, and an index not as TRIGGER.
    void objectExistsInDB_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("found");
        QTest::newRow("table in lower case") << "user_sessions" << "table" << true;
        QTest::newRow("view as table") << "VIEW_POLICY_SUMMARY" << "TABLE" << false;
        QTest::newRow("table as view") << "HOUSEHOLD" << "VIEW" << false;
        QTest::newRow("view") << "view_policy_summary" << "View" << true;
        QTest::newRow("generator") << "GEN_HOUSEHOLD_ID" << "GENERATOR" << true;
        QTest::newRow("trigger") << "BI_HOUSEHOLD" << "TRIGGER" << true;
        QTest::newRow("index") << "IDX_DETA_FK" << "INDEX" << true;
        QTest::newRow("domain") << "D_STR_010" << "DOMAIN" << true;
        QTest::newRow("procedure") << "P_UTIL_SET_FM_AGE" << "PROCEDURE" << true;
        QTest::newRow("constraint") << "PK_HOUSEHOLD" << "CONSTRAINT" << true;
        QTest::newRow("missing table") << "NO_SUCH_TABLE" << "TABLE" << false;
        QTest::newRow("index as trigger") << "IDX_DETA_FK" << "TRIGGER" << false;
    }

    void objectExistsInDB()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, found);
        // The catalogue database is built on the first row and kept in m_catalogue for the
        // remaining rows, so the whole table uses one database. USER_SESSIONS is made by hand
        // because no upgrade runs here.
        if (!m_catalogue) {
            m_catalogue = std::make_unique<TestDatabase>(
                TestDatabase::BaseSchema{}, QStringList{"CREATE TABLE USER_SESSIONS (USER_NAME D_STR_080)"});
            QVERIFY2(m_catalogue->isOpen(), qPrintable(m_catalogue->lastError()));
        }
        QCOMPARE(exists(*m_catalogue, name, kind), found);
    }

    // An unsupported kind throws Error with the kind named in its message. QFAIL is reached only
    // when nothing is thrown.
    void objectExistsInDBRefusesAnUnknownKind()
    {
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        try {
            exists(db, "GEN_HOUSEHOLD_ID", "SEQUENCE");
            QFAIL("no error");
        } catch (const zqx::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Unsupported object type: SEQUENCE"));
        }
    }

    // With only this connection attached, isExclusive returns true, shows nothing and leaves the
    // connection open. With a second connection it returns false, closes this connection, requests
    // termination and shows two messages. The first is a warning that everyone else must log out,
    // the second the list of active connections with one numbered line per attachment.
    void isExclusiveCountsOnlyPeople()
    {
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        QSqlDatabase conn = db.database();

        QVERIFY(zqx::isExclusive(conn));
        QVERIFY(messages.requests().isEmpty());
        QVERIFY(conn.isOpen());
        QVERIFY(!zqx::terminationRequested());

        const QString other = db.openConnection();
        QVERIFY2(QSqlDatabase::database(other, false).isOpen(), qPrintable(db.lastError()));
        QVERIFY(!zqx::isExclusive(conn));
        QVERIFY(!conn.isOpen());
        QVERIFY(zqx::terminationRequested());
        const auto requests = messages.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(0).caption, QStringLiteral("ZQX: A C T I O N    R E Q U I R E D"));
        QCOMPARE(requests.at(0).title, QStringLiteral("I M P O R T A N T:"));
        QCOMPARE(requests.at(0).kind, int(zqx::mtWarning));
        QCOMPARE(requests.at(0).text,
                 QStringLiteral("ALL OTHER USERS MUST LOG OUT OF ZQX.\n\nA database update failed because it requires "
                                "exclusive access. \n\nYOU must make sure nobody else is logged in, or trying to log in."));
        QCOMPARE(requests.at(1).caption, QStringLiteral("Active User Connections"));
        const QStringList lines = requests.at(1).text.split('\n');
        QCOMPARE(lines.size(), 3); // this computer, then both connections
        QVERIFY(lines.at(1).startsWith("1) "));
        QVERIFY(lines.at(2).startsWith("2) "));
    }

    // A server in Super mode keeps attachments of its own (cache writer,
    // garbage collector); they are nobody who must log out.
    void isExclusiveIgnoresTheServersOwnAttachments()
    {
        // Runs only against the server the test scripts start, named by the ZQX_TEST_FB_*
        // variables. The database is created on that server in a new folder under its data path.
        const QString host = qEnvironmentVariable("ZQX_TEST_FB_HOST");
        if (host.isEmpty())
            QSKIP("needs the test server that scripts/test starts");
        const int port = qEnvironmentVariableIntValue("ZQX_TEST_FB_PORT");
        QFile passwordFile(qEnvironmentVariable("ZQX_TEST_FB_PASSWORD_FILE"));
        QVERIFY(passwordFile.open(QIODevice::ReadOnly));
        const QString password = QString::fromUtf8(passwordFile.readAll()).trimmed();
        QTemporaryDir dir(qEnvironmentVariable("ZQX_TEST_FB_DATA") + QStringLiteral("/exclusive-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/x.fdb");
        QString error;
        TestDatabase::engineRoot();
        QVERIFY2(zqx::FirebirdDatabaseFile::create(QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path),
                                                   QStringLiteral("SYSDBA"), password, &error),
                 qPrintable(error));
        // Each call adds a QIBASE connection under its own name to the test server, with the
        // SYSDBA login and the password read from the file.
        auto open = [&](const QString &name) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
            db.setHostName(host);
            db.setPort(port);
            db.setDatabaseName(path);
            db.setUserName(QStringLiteral("SYSDBA"));
            db.setPassword(password);
            db.open();
            return db;
        };
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        {
            QSqlDatabase first = open(QStringLiteral("exclusive_first"));
            QVERIFY2(first.isOpen(), qPrintable(first.lastError().text()));
            {
                QSqlQuery q(first);
                // MON$SYSTEM_FLAG = 1 marks the server's own attachments. At least one must exist,
                // or the next isExclusive check would show nothing.
                QVERIFY(q.exec("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 1") && q.next());
                QVERIFY(q.value(0).toInt() > 0);
            }
            // isExclusive still returns true despite those system attachments; only the second
            // user connection turns it false.
            QVERIFY(zqx::isExclusive(first));
            QVERIFY(messages.requests().isEmpty());

            QSqlDatabase second = open(QStringLiteral("exclusive_second"));
            QVERIFY2(second.isOpen(), qPrintable(second.lastError().text()));
            QVERIFY(!zqx::isExclusive(first));
            QCOMPARE(messages.requests().size(), 2);
            second.close();
        }
        // Both connection handles went out of scope with the block above, so the names can be
        // removed while no handle still uses them.
        QSqlDatabase::removeDatabase(QStringLiteral("exclusive_first"));
        QSqlDatabase::removeDatabase(QStringLiteral("exclusive_second"));
    }

    // An upgrade started while another connection is open runs until step 6, the first step that
    // needs exclusive access. There isExclusive fails, so the session row remover is called,
    // termination is requested and the connection is closed. The recorded keys end at
    // AddDateModtoPendin, step 3, and step 6's COST column is missing. Once the other connection
    // is closed, a second upgrade finishes the full list.
    void exclusiveStepWaitsUntilTheOthersAreGone()
    {
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        TestDatabase db{TestDatabase::BaseSchema{}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        bool sessionRowRemoved = false;
        zqx::setSessionRowRemover([&] { sessionRowRemoved = true; });
        const QString other = db.openConnection();

        upgrade(db);
        // The hook captures sessionRowRemoved by reference, so it is cleared as soon as the
        // upgrade returns.
        zqx::setSessionRowRemover({});

        QVERIFY(zqx::terminationRequested());
        QVERIFY(sessionRowRemoved);
        QSqlDatabase conn = db.database();
        QVERIFY(!conn.isOpen());
        // isExclusive left the default connection closed, so it is reopened to read the keys.
        QVERIFY(conn.open());
        const QStringList keys = recordedKeys(db);
        QCOMPARE(keys.last(), QStringLiteral("AddDateModtoPendin")); // step 6 is the first exclusive one
        QVERIFY(!hasColumn(db, "DETA_ENDORSEMENTS", "COST"));

        QSqlDatabase::database(other, false).close();
        zqx::clearTerminationRequest();
        messages.clear();
        upgrade(db);
        QVERIFY(!zqx::terminationRequested());
        // The full list, each key once, shows that the interrupted run recorded nothing the second
        // run had to repeat.
        QCOMPARE(recordedKeys(db), kRecordedKeys);
    }

private:
    // Created by the first objectExistsInDB row and reused by the later rows; it lives as long as
    // the test object.
    std::unique_ptr<TestDatabase> m_catalogue;
};

ZQX_TEST_CLASS(TestSchemaUpgrader)
#include "tst_schemaupgrader.moc"
