/*
 * Extends the account fixture's rows with producers, event vocabularies and activity-log entries,
 * then sets up the session around them. It resets the session and task globals, deletes the stored
 * user settings file, sets the logged-in producer and opens a data module on account 1, published
 * through the global DM. The destructor clears DM and resets the globals again. newRows reads back
 * what the code under test wrote to ACTIVITYLOG, and titles lists the titles of the messages it
 * raised.
 */
#pragma once
#include "AccountsFixture.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "platform/SettingsStore.h"

#include <QFile>

#include <QSqlQuery>
#include <QVariant>

// The small agency of the account tests with users, the activity
// vocabularies and a few diary entries at the edges of their days.
namespace zqx::test {

inline QStringList ActivityLogFixtureRows()
{
    // Takes a copy of the shared list, so these additions never change AccountsFixtureRows itself.
    QStringList rows = AccountsFixtureRows;
    // Member 15's first name carries surrounding spaces. Entry 502 falls on the first second of a
    // day, 503 on the last second of a leap day with a percent sign in its notes, and 504 on the
    // last second of a year with member key 0.
    rows << QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (15, 1, ' Zed ', 'Harper')")
         << QStringLiteral("UPDATE DETA_AUTOS SET CARYEAR = '2019', VEHMAKE = 'Honda', VEHMODEL = 'Accord' "
                           "WHERE PK_ID = 110")
         << QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'A')")
         << QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('CDE', 'Carl Dean', 'A')")
         << QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (1, 'AccountEvents', "
                           "'Phone Conversation')")
         << QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (2, 'AccountEvents', "
                           "'Office Visit')")
         << QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (3, 'Pending', 'Task Completed')")
         << QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, DATESTAMP, LOGTYPE, NOTES, PNAME, "
                           "MEMBERNAME) VALUES (501, 1, 11, '2024-01-15 10:00:00', 'Phone', 'Renewal quote sent', "
                           "'Ann Baker', 'Alice Harper')")
         << QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, DATESTAMP, LOGTYPE, NOTES, PNAME, "
                           "MEMBERNAME) VALUES (502, 2, 13, '2024-02-01 00:00:00', 'Phone', 'called about renewal', "
                           "'Carl Dean', 'Kate Smithers')")
         << QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, DATESTAMP, LOGTYPE, NOTES, PNAME, "
                           "MEMBERNAME) VALUES (503, 2, 13, '2024-02-29 23:59:59', 'Claim', 'Claim 100% paid', "
                           "'Ann Baker', 'Kate Smithers')")
         << QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, DATESTAMP, LOGTYPE, NOTES, PNAME, "
                           "MEMBERNAME) VALUES (504, 3, 0, '2023-12-31 23:59:59', 'Phone', 'Left message', "
                           "'Carl Dean', 'Jane Harrison')");
    return rows;
}

// The data module over that agency, on account 1 (Alice Harper, members
// Alice and Zed), the user Ann Baker (ABC) logged in.
struct ActivityLogFixture
{
    ActivityLogFixture()
        : db(TestDatabase::BaseSchema{}, ActivityLogFixtureRows())
        , scoped(&messages)
    {
        // Reset before anything else, so that globals left behind by an earlier test do not reach
        // this one.
        ResetSessionState();
        ResetTaskGlobals();
        // Each test starts from settings never stored.
        QFile::remove(platform::SettingsStore::filePath(platform::SettingsRoot::User));
        if (!db.isOpen())
            return;
        // Matches the PRODUCERS row ABC, so the logged-in user is a known producer.
        grUser.ProducerCode = QStringLiteral("ABC");
        grUser.ProducerName = QStringLiteral("Ann Baker");
        dm = std::make_unique<DataModule>(db.connectionName());
        DM = dm.get();
        dm->qHousehold->open();
        dm->qHousehold->locate(QStringLiteral("PK_ID"), 1);
    }
    ~ActivityLogFixture()
    {
        // Clears DM only if it still points at this fixture's module. This runs before dm is
        // destroyed, because members are destroyed after the destructor body.
        if (DM == dm.get())
            DM = nullptr;
        ResetSessionState();
        ResetTaskGlobals();
    }

    // The rows written by the dialogs (the fixture's own have keys from 500).
    struct Row
    {
        qint64 account = 0;
        qint64 member = 0;
        // Filled by position from the SELECT in newRows, so stamp takes USER_FOR_LOGGING and
        // producer takes PNAME.
        QString memberName, logType, notes, producer, stamp;
        QDateTime time;
    };
    QList<Row> newRows() const
    {
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("SELECT FK_ID, FK_MEMBER_ID, MEMBERNAME, LOGTYPE, NOTES, PNAME, USER_FOR_LOGGING, "
                              "DATESTAMP FROM ACTIVITYLOG WHERE PK_ID < 500 ORDER BY PK_ID"));
        QList<Row> rows;
        // A failed query leaves the list empty, since next() then returns false.
        while (q.next())
            rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                         q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                         q.value(7).toDateTime()});
        return rows;
    }
    QStringList titles() const
    {
        QStringList list;
        // Titles come in the order the service recorded the requests.
        for (const MessageRequest &r : messages.requests())
            list << r.title;
        return list;
    }

    TestDatabase db;
    RecordingMessageService messages;
    ScopedMessageService scoped;
    std::unique_ptr<DataModule> dm;
};

} // namespace zqx::test
