/*
 * Exercises the task helpers against one shared test database: producer lookups, the task-owner
 * filter, calendar layout saving, pending-task horizons, activity logs, follow-up tasks, buck-slip
 * notices, calendar cleanup, query replay and X-date reminders. The database is built and upgraded
 * once. Before each test the used tables are emptied, a fresh DataModule becomes the global DM,
 * recording hooks and a fake correspondence service are installed and the logged-in producer is
 * set. Cleanup detaches the fakes before freeing them, deletes the user settings file and resets
 * session and task globals, so no state crosses tests.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/app/Registry.h"
#include "core/db/SchemaUpgrader.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "accounts/TaskHelpers.h"
#include "correspondence/CorrespondenceServices.h"
#include "platform/SettingsStore.h"

#include <QLocale>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace zqx;
using zqx::platform::SettingsRoot;
using zqx::platform::SettingsStore;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

namespace {

// Stands in for the main window: each open request is recorded and reported Done, the calendar
// panel and hidden-grid flag are whatever the test sets, and each menu-check change is appended so
// a test sees every toggle.
class RecordingHooks : public TaskHelperHooks
{
public:
    ServiceResult openFollowupTask(const FollowupTaskRequest &request) override
    {
        followups << request;
        return ServiceResult::Done;
    }
    ServiceResult openActivityLog(const ActivityLogRequest &request) override
    {
        activityLogs << request;
        return ServiceResult::Done;
    }
    CalendarToDoPanel *calendarToDoPanel() override { return calendar; }
    bool hasHiddenQueryGrid() const override { return hiddenGrid; }
    void setXDateRemindersChecked(bool checked) override { menuChecks << checked; }
    // Pops the next queued choice, falling back to Skip once the queue is empty, and writes the
    // test's stop flag into the out parameter on every call, so a repeated dialog gets the same
    // tick.
    XDateReminderChoice askXDateReminder(const XDateReminderRequest &request, bool &stopReminders) override
    {
        reminders << request;
        stopReminders = stop;
        return choices.isEmpty() ? XDateReminderChoice::Skip : choices.takeFirst();
    }

    QList<FollowupTaskRequest> followups;
    QList<ActivityLogRequest> activityLogs;
    CalendarToDoPanel *calendar = nullptr;
    bool hiddenGrid = false;
    QList<bool> menuChecks;
    QList<XDateReminderRequest> reminders;
    QList<XDateReminderChoice> choices;
    bool stop = false;
};

// Logs each save call in order; with failGrid it throws after logging "grid", so the scheduler
// save never runs and the test sees how the helper handles the error. The fixed height is the
// value expected back in settings.
class FakePanel : public CalendarToDoPanel
{
public:
    bool isShowing() const override { return showing; }
    void saveTaskGridLayout() override
    {
        calls << "grid";
        if (failGrid)
            throw std::runtime_error("grid is gone");
    }
    void saveSchedulerLayout(const QString &key) override { calls << "scheduler:" + key; }
    int toDoHeight() const override { return 187; }
    bool showing = true;
    bool failGrid = false;
    QStringList calls;
};

// Runs each report's statement, as the grid would, and keeps its rows.
class FakeCorrespondence : public CorrespondenceServices
{
public:
    // Restore and query reopening only record a call; the query can be made to throw to test error
    // reporting.
    void RestoreHiddenQueryGrid() override { calls << "restore"; }
    ServiceResult OpenQueryIndex(int id) override
    {
        calls << QStringLiteral("query %1").arg(id);
        if (failQuery)
            throw std::runtime_error("the query broke");
        return ServiceResult::Done;
    }
    ServiceResult showQueryResult(const QueryGridRequest &request) override
    {
        requests << request;
        // Captures the shared QuerySQL while the grid is up, so a test can show it held the
        // report's SQL then and was cleared afterwards.
        querySqlWhileShown = TaskGlobals.QuerySQL;
        // Runs on the global DM's connection, so DM must already be set, as init does.
        Dataset ds(DM->IBCConnection1);
        ds.setSql(request.sql);
        ds.open();
        for (ds.first(); !ds.eof(); ds.next()) {
            QStringList row;
            // Seven named columns are joined with '|' per row and the rows sorted, so expectations
            // do not depend on the report's own ordering.
            for (const char *f : {"LOB", "PS", "XDATEMONTH", "POLNUM", "CONTACT", "CITYSTATEZIP", "PHONE"})
                row << ds.field(QString::fromLatin1(f)).asString();
            rows << row.join('|');
        }
        rows.sort();
        return ServiceResult::Done;
    }
    QStringList calls;
    bool failQuery = false;
    QList<QueryGridRequest> requests;
    QString querySqlWhileShown;
    QStringList rows;
};

} // namespace

class TestTaskHelpers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(!TestDatabase::engineRoot().isEmpty());
        addFirebirdConnection(QStringLiteral("taskhelpers_engine_setup"));
        QSqlDatabase::removeDatabase(QStringLiteral("taskhelpers_engine_setup"));
        // Messages raised while the database is created and upgraded go to a recorder nobody
        // reads, so setup never waits on a dialog.
        RecordingMessageService quiet;
        ScopedMessageService scoped(&quiet);
        // Built once for the whole class; every test shares it, which is why init deletes rows and
        // tests drop any constraint or trigger they add.
        m_db = std::make_unique<TestDatabase>(TestDatabase::BaseSchema{});
        QVERIFY2(m_db->isOpen(), qPrintable(m_db->lastError()));
        QSqlDatabase conn = m_db->database();
        ModifyDatabaseIfNeeded(conn);
    }
    void cleanupTestCase() { m_db.reset(); }

    void init()
    {
        // Emptying these tables before every test keeps one test's rows out of the next.
        for (const char *table : {"PENDING", "BUCKSLIPS", "SCHEDULER", "PRODUCERS", "FAMILYMEMBERS", "HOUSEHOLD",
                                  "Z_LISTS", "DETF", "DETU", "DATABASE_EVENT_HISTORY"})
            QVERIFY2(m_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)), qPrintable(m_db->lastError()));
        // A fresh data module per test, published through the global DM that the helpers and
        // FakeCorrespondence read.
        m_dm = std::make_unique<DataModule>(m_db->connectionName());
        DM = m_dm.get();
        m_hooksOwned = std::make_unique<RecordingHooks>();
        m_correspondenceOwned = std::make_unique<FakeCorrespondence>();
        setTaskHelperHooks(m_hooksOwned.get());
        setCorrespondenceServices(m_correspondenceOwned.get());
        // Helpers acting for the logged-in user see code ABC and this name, which the owner
        // filter, notices and calendar scope use.
        grUser.ProducerCode = QStringLiteral("ABC");
        grUser.ProducerName = QStringLiteral("Ann Baker");
        // Notices default to on; the switched-off test turns them off itself.
        TaskGlobals.TaskFollowupNotices = true;
    }
    void cleanup()
    {
        // Globals are detached before the objects they point at are freed, so nothing can reach a
        // deleted fake.
        setTaskHelperHooks(nullptr);
        setCorrespondenceServices(nullptr);
        m_hooksOwned.reset();
        m_correspondenceOwned.reset();
        DM = nullptr;
        m_dm.reset();
        // Removes the user settings file so stored values such as the alarm choice, to-do height
        // and reminder switch do not leak into the next test.
        QFile::remove(SettingsStore::filePath(SettingsRoot::User));
        ResetSessionState();
        ResetTaskGlobals();
    }

    void producerName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("known") << "ABC" << "Ann Baker";
        // A code with no PRODUCERS row yields the fixed text "Unknown" rather than an empty name.
        QTest::newRow("unknown") << "ZZZ" << "Unknown";
    }
    void producerName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QVERIFY(m_db->exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'F')"));
        QCOMPARE(GetProducerName(code), name);
    }

    void lastUsedDateStampsTheLoggedInUser()
    {
        QVERIFY(m_db->exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'F')"));
        QVERIFY(m_db->exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('XYZ', 'Xavier', 'F')"));
        DM->qProducers->open();
        // Positions qProducers on a producer other than the logged-in user's code.
        QVERIFY(DM->qProducers->locate("PK_PRODUCERS", "XYZ"));
        const QDateTime now(QDate(2026, 12, 17), QTime(10, 47, 10));
        // Only the row qProducers is positioned on gets the time stamp; the row matching grUser's
        // code stays NULL.
        SaveLastUsedDate(now);
        QCOMPARE(m_db->scalar("SELECT LASTUSED FROM PRODUCERS WHERE PK_PRODUCERS = 'XYZ'").toDateTime(), now);
        QVERIFY(m_db->scalar("SELECT LASTUSED FROM PRODUCERS WHERE PK_PRODUCERS = 'ABC'").isNull());
    }

    // The filter, bound to the current user's name, keeps his tasks only.
    void alarmSettings_data()
    {
        QTest::addColumn<QVariant>("alarms");
        QTest::addColumn<int>("tasks");
        // Exactly "All" disables the filter and counts all three tasks; lower case, empty and
        // absent values all filter. Of the three owner names only " ann baker " matches, so the
        // filter ignores case and surrounding blanks but not extra letters.
        QTest::newRow("All") << QVariant("All") << 3;
        QTest::newRow("all") << QVariant("all") << 1;
        QTest::newRow("empty") << QVariant("") << 1;
        QTest::newRow("missing") << QVariant() << 1;
    }
    void alarmSettings()
    {
        QFETCH(QVariant, alarms);
        QFETCH(int, tasks);
        if (alarms.isValid())
            SetRegistryData(rrUser, RunTimeOptions, "Alarms", alarms, rdString);
        for (const char *name : {" ann baker ", "Bob", "Ann Bakers"})
            QVERIFY(m_db->exec(QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, PNAME, ITEM_SATISFIED) VALUES "
                                              "(NEXT VALUE FOR GEN_PENDING_ID, 1, '%1', 'N')")
                                   .arg(QLatin1String(name))));
        // A stale value proves GetAlarmSettings overwrites the filter, including clearing it for
        // "All".
        TaskGlobals.TaskOwnerFilter = "stale";
        GetAlarmSettings();
        Dataset count(m_db->connectionName());
        count.setSql("SELECT COUNT(*) AS N FROM PENDING"
                     + (TaskGlobals.TaskOwnerFilter.isEmpty() ? QString() : " WHERE " + TaskGlobals.TaskOwnerFilter));
        // TASK_OWNER is bound only when a filter exists, since the unfiltered statement has no
        // parameter.
        if (!TaskGlobals.TaskOwnerFilter.isEmpty())
            count.setParam("TASK_OWNER", grUser.ProducerName);
        count.open();
        QCOMPARE(int(count.field("N").asInteger()), tasks);
    }

    void calendarToDoSettings_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("failGrid");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QVariant>("height");
        const QStringList all{"grid", QStringLiteral("scheduler:") + SchedulerLayoutKey};
        // Only a showing panel saves both layouts and stores its height; a hidden or absent panel
        // saves nothing. When the grid save throws, the scheduler save and the height are skipped
        // and the error does not escape SaveCalendarToDoSettings.
        QTest::newRow("showing") << true << true << false << all << QVariant(187);
        QTest::newRow("hidden") << true << false << false << QStringList() << QVariant();
        QTest::newRow("no calendar") << false << false << false << QStringList() << QVariant();
        QTest::newRow("error swallowed") << true << true << true << QStringList{"grid"} << QVariant();
    }
    void calendarToDoSettings()
    {
        QFETCH(bool, exists);
        QFETCH(bool, showing);
        QFETCH(bool, failGrid);
        QFETCH(QStringList, calls);
        QFETCH(QVariant, height);
        FakePanel panel;
        panel.showing = showing;
        panel.failGrid = failGrid;
        // A null panel is the "no calendar" case.
        m_hooks().calendar = exists ? &panel : nullptr;
        SaveCalendarToDoSettings();
        QCOMPARE(panel.calls, calls);
        QVariant stored;
        // The height is read back from user settings; an unset value stays an invalid QVariant.
        GetRegistryData(rrUser, RunTimeOptions, "ZQX Calendar TODO Height", stored);
        QCOMPARE(stored, height);
    }

    void thresholdDate_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QDate>("horizon");
        const QDate jan31(2026, 1, 31);
        // Choices 0 to 3 add 0, 7, 14 and 21 days, and 5 adds 42, so the last of January becomes
        // the 14th of March. Month steps clamp to the last day of the target month: the last of
        // January plus one month is the 28th of February, or the 29th in a leap year, and a year
        // after the 29th of February lands on the 28th. Values outside 0 to 11 fall back to today.
        QTest::newRow("0 today") << jan31 << 0 << jan31;
        QTest::newRow("1 week") << jan31 << 1 << QDate(2026, 2, 7);
        QTest::newRow("2 weeks") << jan31 << 2 << QDate(2026, 2, 14);
        QTest::newRow("3 weeks") << jan31 << 3 << QDate(2026, 2, 21);
        QTest::newRow("month, end of January") << jan31 << 4 << QDate(2026, 2, 28);
        QTest::newRow("month, leap year") << QDate(2028, 1, 31) << 4 << QDate(2028, 2, 29);
        QTest::newRow("6 weeks") << jan31 << 5 << QDate(2026, 3, 14);
        QTest::newRow("2 months") << QDate(2026, 12, 31) << 6 << QDate(2027, 2, 28);
        QTest::newRow("3 months") << jan31 << 7 << QDate(2026, 4, 30);
        QTest::newRow("6 months") << jan31 << 8 << QDate(2026, 7, 31);
        QTest::newRow("9 months") << jan31 << 9 << QDate(2026, 10, 31);
        QTest::newRow("year") << QDate(2028, 2, 29) << 10 << QDate(2029, 2, 28);
        // The anytime row expects a fixed far-off horizon.
        QTest::newRow("anytime") << jan31 << 11 << QDate(2192, 9, 30);
        QTest::newRow("12 outside") << jan31 << 12 << jan31;
        QTest::newRow("-1 outside") << jan31 << -1 << jan31;
    }
    void thresholdDate()
    {
        QFETCH(QDate, today);
        QFETCH(int, choice);
        QFETCH(QDate, horizon);
        QCOMPARE(GetPendingThresholdDate(choice, today), horizon);
    }

    void canLogPending_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("result");
        // Account 10 has a member and can log; account 20 has none and key 999 has no household,
        // and both fail with the same message. The member filed under account 30 never counts for
        // any key.
        QTest::newRow("with members") << "10" << true;
        QTest::newRow("without members") << "20" << false;
        QTest::newRow("no account") << "999" << false;
    }
    void canLogPending()
    {
        QFETCH(QString, key);
        QFETCH(bool, result);
        QVERIFY(m_db->exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (10, 'Smith')"));
        QVERIFY(m_db->exec("INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (20, 'Jones')"));
        QVERIFY(m_db->exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME) VALUES (1, 10, 'Al')"));
        QVERIFY(m_db->exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME) VALUES (2, 30, 'Orphan')"));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        QCOMPARE(CanLogPending(key), result);
        // The key is recorded even when logging is refused.
        QCOMPARE(TaskGlobals.ActivityLogAccountKey, key);
        QCOMPARE(messages.requests().size(), result ? 0 : 1);
        if (!result) {
            const MessageRequest &m = messages.requests().at(0);
            QCOMPARE(m.title, QStringLiteral("No Members Found."));
            QCOMPARE(m.kind, int(mtInformation));
            // Lines in the message are separated by bare carriage returns.
            QCOMPARE(m.text, QStringLiteral("Unable to log this activity because no members were found in the "
                                            "account. \r\rEntries are linked to members so that ZQX can keep them "
                                            "together when the \r\"Split Households\" utility is used, or when "
                                            "members are moved to another account."));
        }
    }

    // Members are limited to account 10 and sorted, so the first-inserted Bea still follows Al;
    // events are only the items of the Pending list.
    void completedTaskOpensTheActivityLog()
    {
        QVERIFY(m_db->exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (2, 10, 'Bea', 'Smith')"));
        QVERIFY(m_db->exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (1, 10, 'Al', 'Smith')"));
        QVERIFY(m_db->exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME) VALUES (3, 11, 'Cy', 'Other')"));
        QVERIFY(m_db->exec("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (1, 'Pending', 'Called')"));
        QVERIFY(m_db->exec("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (2, 'Other', 'No')"));
        QVERIFY(m_db->exec("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) VALUES (3, 'Pending', 'Mailed')"));
        LogPendingCompletion("Al Smith", "Bob", "Renew the auto", 10);
        QCOMPARE(m_hooks().activityLogs.size(), 1);
        const ActivityLogRequest &r = m_hooks().activityLogs.at(0);
        QCOMPARE(r.accountKey, qint64(10));
        QVERIFY(r.clearMembers);
        QCOMPARE(r.member, QStringLiteral("Al Smith"));
        QCOMPARE(r.members, (QStringList{"Al Smith", "Bea Smith"}));
        QCOMPARE(r.events, (QStringList{"Called", "Mailed"}));
        QCOMPARE(r.event, QStringLiteral("Task Completed."));
        QCOMPARE(Session.ActivityLogEvent, QStringLiteral("Task Completed."));
        // Notes put the assignee line, a blank line and the task description, separated by CR-LF.
        QCOMPARE(r.notes, QStringLiteral("Task originally assigned to Bob completed.\r\n\r\nRenew the auto"));
        QCOMPARE(TaskGlobals.ActivityLogContext, QStringLiteral("PENDING"));

        // DoLog takes its notes from ActivityLogNote and its event from the argument, and updates
        // the session event the same way.
        TaskGlobals.ActivityLogNote = "Certificates for the condo.";
        DoLog("Condo Certificate(s) Printed");
        QCOMPARE(m_hooks().activityLogs.size(), 2);
        QCOMPARE(m_hooks().activityLogs.at(1).notes, TaskGlobals.ActivityLogNote);
        QCOMPARE(m_hooks().activityLogs.at(1).event, QStringLiteral("Condo Certificate(s) Printed"));
        QCOMPARE(Session.ActivityLogEvent, QStringLiteral("Condo Certificate(s) Printed"));
    }

    void followupTaskIsPrefilled()
    {
        // The action shows the given date as month/day/year while the due date is the day after,
        // so the last day of a year gives a due date on the first of the next.
        CreateFollowupFromLog("Call back", "Smith, Al", "ABC", {"Smith, Al", "Smith, Bea"}, QDate(2026, 12, 31));
        QCOMPARE(m_hooks().followups.size(), 1);
        const FollowupTaskRequest &r = m_hooks().followups.at(0);
        QCOMPARE(r.caption, QStringLiteral("Follow-up task for Smith, Al"));
        QCOMPARE(r.action, QStringLiteral("Follow-up: 12/31/2026"));
        QCOMPARE(r.description, QStringLiteral("Call back"));
        QCOMPARE(r.producer, QStringLiteral("ABC"));
        QCOMPARE(r.client, QStringLiteral("Smith, Al"));
        QCOMPARE(r.clientNames, (QStringList{"Smith, Al", "Smith, Bea"}));
        QCOMPARE(r.dueDate, QDate(2027, 1, 1));
    }

    void taskNotice_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QDate>("notifyDate");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("remarks");
        // Every remark ends with the due date, a Description line and the task text, each ending
        // in CR-LF.
        const QString tail = "Task Due Date: 12/1/2026\r\nDescription:\r\nRenew the auto";
        // A completed task reports the completion date and who completed it; a task not done
        // starts with the asterisk banner and has no Completed by line.
        QTest::newRow("done") << true << "Smith" << QDate(2026, 11, 30) << "Task for Client: Smith"
                              << "Task Completed: 12/17/2026\r\nAssigned to: Bob.\r\nCompleted by: Ann Baker.\r\n"
                                 "Notify Request Date: 11/30/2026.\r\n" + tail;
        QTest::newRow("due, not done") << false << "Smith" << QDate(2026, 11, 30) << "Task for Client: Smith"
                                       << "**** TASK NOT DONE ****\r\nAssigned to: Bob.\r\n"
                                          "Notify Request Date: 11/30/2026.\r\n" + tail;
        // The boundary pair: a notify date on this day prints a fixed text, while the next day
        // prints as a date.
        QTest::newRow("31 Dec 1988") << true << "Smith" << QDate(1988, 12, 31) << "Task for Client: Smith"
                                     << "Task Completed: 12/17/2026\r\nAssigned to: Bob.\r\nCompleted by: Ann Baker.\r\n"
                                        "Notify Request Date: Predates Follow-up System.\r\n" + tail;
        // The subject is capped at 30 characters, so the long client name keeps 13 characters
        // after the 17-character prefix.
        QTest::newRow("1 Jan 1989, long client") << true << "Bartholomew-Fitzgerald, Alexandra" << QDate(1989, 1, 1)
                                                 << "Task for Client: Bartholomew-F"
                                                 << "Task Completed: 12/17/2026\r\nAssigned to: Bob.\r\nCompleted by: "
                                                    "Ann Baker.\r\nNotify Request Date: 1/1/1989.\r\n" + tail;
    }
    void taskNotice()
    {
        QFETCH(bool, done);
        QFETCH(QString, client);
        QFETCH(QDate, notifyDate);
        QFETCH(QString, subject);
        QFETCH(QString, remarks);
        QVERIFY(m_db->exec("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, NOTIFY, NOTICE_SENT) "
                           "VALUES (5, 1, 'Y', 'Y', 'N')"));
        // The recipient " XYZ " is trimmed before it is stored in TOCOL.
        SendTaskConfirmation(client, "Bob", "Renew the auto", " XYZ ", "Ann Baker", 5, QDate(2026, 12, 1), notifyDate,
                             done, QDate(2026, 12, 17));
        Dataset slip(m_db->connectionName());
        slip.setSql("SELECT * FROM BUCKSLIPS");
        slip.open();
        QCOMPARE(slip.recordCount(), 1);
        QCOMPARE(slip.field("TOCOL").asString(), QStringLiteral("XYZ"));
        QCOMPARE(slip.field("FROMCOL").asString(), QStringLiteral("  ZQX task follow-up system"));
        QCOMPARE(slip.field("MSGREAD").asString(), QStringLiteral("N"));
        // MSGDATE is midnight of the passed day, not the current clock time.
        QCOMPARE(slip.field("MSGDATE").asDateTime(), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        QCOMPARE(slip.field("SUBJECT").asString(), subject);
        QCOMPARE(slip.field("REMARKS").asString(), remarks);
        // Sending marks the task's notice as sent so the periodic scan does not send it again.
        QCOMPARE(m_db->scalar("SELECT TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = 5").toString(), QStringLiteral("Y"));
        // The data module's list shows the new slip.
        QVERIFY(DM->qBuckSlip->isActive());
        QCOMPARE(DM->qBuckSlip->recordCount(), 1);
    }

    void noticesSwitchedOffSendNothing()
    {
        // With notices off, neither the direct confirmation nor the periodic scan writes a slip or
        // marks the task, yet the scan still reports success.
        TaskGlobals.TaskFollowupNotices = false;
        QVERIFY(m_db->exec("INSERT INTO PENDING (PK_ID, FK_ID, ITEM_SATISFIED, NOTIFY, NOTIFY_RECIPIENT, "
                           "NOTIFY_DUE_DATE, NOTICE_SENT) VALUES (5, 1, 'N', 'Y', 'ABC', '2026-12-01', 'N')"));
        SendTaskConfirmation("Smith", "Bob", "x", "ABC", "Ann", 5, QDate(2026, 12, 1), QDate(2026, 12, 1), true,
                             QDate(2026, 12, 17));
        QVERIFY(NotifyPendingTaskStatus(QDate(2026, 12, 17)));
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM BUCKSLIPS").toInt(), 0);
        QCOMPARE(m_db->scalar("SELECT TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = 5").toString(), QStringLiteral("N"));
    }

    // Each tick sends the oldest due notice of the current user; the next
    // tick the next one.
    void dueNoticesGoOutOldestFirst()
    {
        // Every row but the first two breaks one condition: a notice goes out only for the
        // logged-in user's code, on an unsatisfied task that asked for notice, not yet sent, with
        // a notify date already passed.
        const QStringList tasks{
            "(1, 'Late', 'N', 'Y', 'ABC', '2026-12-10', 'N')",    // second
            "(2, 'Early', 'N', 'Y', 'ABC', '2026-12-01', 'N')",   // first
            "(3, 'Other', 'N', 'Y', 'XYZ', '2026-11-01', 'N')",   // another user's
            "(4, 'Future', 'N', 'Y', 'ABC', '2026-12-18', 'N')",  // not due yet
            "(5, 'Done', 'Y', 'Y', 'ABC', '2026-11-01', 'N')",    // done
            "(6, 'Sent', 'N', 'Y', 'ABC', '2026-11-01', 'Y')",    // sent
            "(7, 'Unasked', 'N', 'N', 'ABC', '2026-11-01', 'N')", // no notice asked
        };
        for (const QString &t : tasks) {
            QString sql = "INSERT INTO PENDING (PK_ID, CLIENT, ITEM_SATISFIED, NOTIFY, NOTIFY_RECIPIENT, "
                          "NOTIFY_DUE_DATE, NOTICE_SENT, FK_ID, PNAME, DUE_DATE) VALUES " + t;
            // Inserts the shared FK_ID, PNAME and DUE_DATE values before each tuple's closing
            // parenthesis, giving every task the same account, assignee and due date.
            sql.insert(sql.size() - 1, ", 1, 'Bob', '2026-12-20'");
            QVERIFY2(m_db->exec(sql), qPrintable(m_db->lastError()));
        }
        const QDate today(2026, 12, 17);
        QStringList subjects;
        // Three ticks: the first sends Early, the second Late, and the third finds nothing left
        // and adds no slip.
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(NotifyPendingTaskStatus(today));
            subjects << m_db->scalar("SELECT LIST(SUBJECT, '|') FROM (SELECT SUBJECT FROM BUCKSLIPS ORDER BY PK_ID)")
                            .toString();
        }
        QCOMPARE(subjects, (QStringList{"Task for Client: Early", "Task for Client: Early|Task for Client: Late",
                                        "Task for Client: Early|Task for Client: Late"}));
        // A pending task's remark carries the not-done banner and no completion line.
        const QString remarks = m_db->scalar("SELECT FIRST 1 REMARKS FROM BUCKSLIPS").toString();
        QVERIFY2(remarks.startsWith("**** TASK NOT DONE ****\r\nAssigned to: Bob.\r\nNotify Request Date: "),
                 qPrintable(remarks));
        QVERIFY(!remarks.contains("Completed by"));
    }

    void failedNoticeDoesNotBlockTheNext()
    {
        // The database refuses this one notice.
        QVERIFY(m_db->exec("ALTER TABLE BUCKSLIPS ADD CONSTRAINT CHK_TEST_REFUSE CHECK (SUBJECT <> 'Task for Client: Refused')"));
        // Task 1, on account 77, is refused by the constraint; task 2 is fine and due a day later,
        // so it comes second.
        QVERIFY(m_db->exec("INSERT INTO PENDING (PK_ID, FK_ID, CLIENT, ITEM_SATISFIED, NOTIFY, NOTIFY_RECIPIENT, "
                           "NOTIFY_DUE_DATE, NOTICE_SENT) VALUES (1, 77, 'Refused', 'N', 'Y', 'ABC', '2026-12-01', 'N')"));
        QVERIFY(m_db->exec("INSERT INTO PENDING (PK_ID, FK_ID, CLIENT, ITEM_SATISFIED, NOTIFY, NOTIFY_RECIPIENT, "
                           "NOTIFY_DUE_DATE, NOTICE_SENT) VALUES (2, 78, 'Fine', 'N', 'Y', 'ABC', '2026-12-02', 'N')"));
        const QDate today(2026, 12, 17);
        QVERIFY(NotifyPendingTaskStatus(today));
        QVERIFY(NotifyPendingTaskStatus(today));
        // The constraint is dropped before any comparison so a failed check cannot leave it in the
        // shared database.
        const bool dropped = m_db->exec("ALTER TABLE BUCKSLIPS DROP CONSTRAINT CHK_TEST_REFUSE");
        QCOMPARE(m_db->scalar("SELECT LIST(SUBJECT) FROM BUCKSLIPS").toString(), QStringLiteral("Task for Client: Fine"));
        // The refused task ends with NOTIFY and NOTICE_SENT both N, which takes it out of the scan
        // so it cannot block the later one, and the failure is logged against its account.
        QCOMPARE(m_db->scalar("SELECT TRIM(NOTIFY) || TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = 1").toString(),
                 QStringLiteral("NN"));
        QCOMPARE(m_db->scalar("SELECT TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = 2").toString(), QStringLiteral("Y"));
        QVERIFY(m_db->scalar("SELECT EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY WHERE FK_ID = 77")
                    .toString()
                    .startsWith("Task notice could not be sent: "));
        QVERIFY(dropped);
    }

    // The notice is committed; a buck-slip list that cannot be re-read
    // afterwards must not make it count as failed (and be withdrawn).
    void aListThatCannotBeReReadKeepsTheSentNotice()
    {
        // PK_ID - PK_ID is 0 for every row, so this list opens while the table is empty but fails
        // once the notice's slip exists, making the re-read after sending fail.
        DM->qBuckSlip->setSql(QStringLiteral("SELECT * FROM BUCKSLIPS WHERE 1 / (PK_ID - PK_ID) = 0"));
        DM->qBuckSlip->open();
        QVERIFY(m_db->exec("INSERT INTO PENDING (PK_ID, FK_ID, CLIENT, ITEM_SATISFIED, NOTIFY, NOTIFY_RECIPIENT, "
                           "NOTIFY_DUE_DATE, NOTICE_SENT) VALUES (1, 77, 'Smith', 'N', 'Y', 'ABC', '2026-12-01', 'N')"));
        QVERIFY(NotifyPendingTaskStatus(QDate(2026, 12, 17)));
        // Expected: one slip, the task marked sent with notify left on, and no failure logged.
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM BUCKSLIPS").toInt(), 1);
        QCOMPARE(m_db->scalar("SELECT TRIM(NOTIFY) || TRIM(NOTICE_SENT) FROM PENDING WHERE PK_ID = 1").toString(),
                 QStringLiteral("YY"));
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM DATABASE_EVENT_HISTORY WHERE FK_ID = 77").toInt(), 0);
    }

    void deleteCalendarEvents_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("kept");
        // A scope equal to "All Users" in any letter case deletes old events of every resource;
        // any other scope deletes only those of the logged-in user's code. Event 1 is one second
        // before the cut-off and always goes, event 2 starts exactly at the cut-off and stays, and
        // event 4 is old but another user's.
        QTest::newRow("All Users") << "All Users" << "2,3";
        QTest::newRow("all users, any case") << "aLL uSERS" << "2,3";
        QTest::newRow("current user") << "Ann Baker" << "2,3,4";
    }
    void deleteCalendarEvents()
    {
        QFETCH(QString, scope);
        QFETCH(QString, kept);
        // Fourteen days back from the 17th at 10:00 is the 3rd; the cut-off is the start of that
        // day, so the time of day is dropped.
        Settings.CalendarRetentionDays = 14;
        // Now 17 December 10:00, cut-off the start of 3 December.
        QVERIFY(m_db->exec("INSERT INTO SCHEDULER (EVENTID, RESOURCEID, EVENTSTART) VALUES (1, 'ABC', '2026-12-02 23:59:59')"));
        QVERIFY(m_db->exec("INSERT INTO SCHEDULER (EVENTID, RESOURCEID, EVENTSTART) VALUES (2, 'ABC', '2026-12-03 00:00:00')"));
        QVERIFY(m_db->exec("INSERT INTO SCHEDULER (EVENTID, RESOURCEID, EVENTSTART) VALUES (3, 'XYZ', '2026-12-16 08:00:00')"));
        QVERIFY(m_db->exec("INSERT INTO SCHEDULER (EVENTID, RESOURCEID, EVENTSTART) VALUES (4, 'XYZ', '2025-01-01 08:00:00')"));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        DeleteCalendarEvents(scope, QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        QCOMPARE(m_db->scalar("SELECT LIST(EVENTID) FROM (SELECT EVENTID FROM SCHEDULER ORDER BY EVENTID)").toString(),
                 kept);
        QVERIFY(messages.requests().isEmpty());
    }

    void deleteFailureIsReported()
    {
        // A BEFORE DELETE trigger raising a user exception makes every delete fail.
        QVERIFY(m_db->exec("CREATE EXCEPTION E_TEST_KEEP 'kept'"));
        QVERIFY(m_db->exec("CREATE TRIGGER T_TEST_KEEP FOR SCHEDULER BEFORE DELETE AS BEGIN EXCEPTION E_TEST_KEEP; END"));
        QVERIFY(m_db->exec("INSERT INTO SCHEDULER (EVENTID, RESOURCEID, EVENTSTART) VALUES (1, 'ABC', '2020-01-01')"));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        DeleteCalendarEvents("All Users", QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        // Trigger and exception are dropped before the checks so the shared database keeps no
        // trace of them.
        QVERIFY(m_db->exec("DROP TRIGGER T_TEST_KEEP"));
        QVERIFY(m_db->exec("DROP EXCEPTION E_TEST_KEEP"));
        QCOMPARE(messages.requests().size(), 1);
        // The failure is reported as one message with this text and no title, and the row is still
        // there.
        QCOMPARE(messages.requests().at(0).text,
                 QStringLiteral("An error occured while trying to delete. It probably didn't work."));
        QCOMPARE(messages.requests().at(0).title, QString());
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM SCHEDULER").toInt(), 1);
    }

    void replayLastQuery_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("lastId");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("title");
        // A hidden grid is only restored, whatever the last query. Otherwise -1 means no query has
        // run and a titled message is shown; any other id is reopened, and an exception from it is
        // caught and reported with the id in the title.
        QTest::newRow("hidden grid") << true << 7 << false << QStringList{"restore"} << "";
        QTest::newRow("no query yet") << false << -1 << false << QStringList() << "Prior query required";
        QTest::newRow("query again") << false << 7 << false << QStringList{"query 7"} << "";
        QTest::newRow("query fails") << false << 7 << true << QStringList{"query 7"}
                                     << "Error rerunning query number 7.";
    }
    void replayLastQuery()
    {
        QFETCH(bool, hidden);
        QFETCH(int, lastId);
        QFETCH(bool, fails);
        QFETCH(QStringList, calls);
        QFETCH(QString, title);
        m_hooks().hiddenGrid = hidden;
        TaskGlobals.LastQueryID = lastId;
        m_correspondence().failQuery = fails;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ReplayLastQuery();
        QCOMPARE(m_correspondence().calls, calls);
        QCOMPARE(messages.requests().size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(messages.requests().at(0).title, title);
        // The exception's own text follows the message after two carriage returns.
        if (fails)
            QCOMPARE(messages.requests().at(0).text,
                     QStringLiteral("Error while redoing your last query. Please tell ZQX this happened with query "
                                    "number 7.\r\rthe query broke"));
    }

    void xDateReportNeedsTheRight()
    {
        // Without the sales-report right the report is refused with one message and never built.
        grUser.bReportsSales = false;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ShowXDateReport(1);
        QVERIFY(m_correspondence().requests.isEmpty());
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().at(0).title, QStringLiteral("Permission Denied"));
    }

    // The December reminder offers January's X-dates, of any year, and opens
    // the report for month 1.
    void decemberReminderShowsJanuary()
    {
        insertXDatePolicies();
        grUser.bReportsSales = true;
        m_hooks().choices = {XDateReminderChoice::ShowXDates};
        ShowXDateReminder(QDate(2026, 12, 15));
        QCOMPARE(m_hooks().reminders.size(), 1);
        const XDateReminderRequest &r = m_hooks().reminders.at(0);
        QCOMPARE(r.caption, QStringLiteral("X-DATE REMINDER"));
        // The title names next month through the system locale, so the check follows the machine's
        // language.
        QCOMPARE(r.title, "X-Dates coming up in " + QLocale::system().monthName(1) + " (next month). ");
        // Counts are per line of business, two Fire and one Umbrella, one line each, joined by a
        // carriage return.
        QCOMPARE(r.text, XDateReminderLine("Fire", 2) + "\r" + XDateReminderLine("Umbrella", 1));
        QCOMPARE(r.verificationText, QStringLiteral("Stop X-Date reminders."));
        QCOMPARE(r.buttons, (QStringList{"Show X-Dates", "Skip", "Info"}));

        QCOMPARE(m_correspondence().requests.size(), 1);
        QCOMPARE(m_correspondence().requests.at(0).caption, QStringLiteral("X-DateS "));
        // QuerySQL held the report's SQL while the grid was shown and is cleared afterwards.
        QCOMPARE(m_correspondence().querySqlWhileShown, m_correspondence().requests.at(0).sql);
        QCOMPARE(TaskGlobals.QuerySQL, QString());
        // Contact pairs name and phone; the ten-digit phone gets an area code in parentheses, the
        // seven-digit one does not.
        QCOMPARE(m_correspondence().rows,
                 (QStringList{"Fire|I|1|F-2027|Al Smith   -    (800) 555 1234|Springfield, IL  62701|(800) 555 1234",
                              "Fire|P|1|F-2026|Al Smith   -    (800) 555 1234|Springfield, IL  62701|(800) 555 1234",
                              "Umbrella|P|1|U-1|Bea Jones   -    555 1234|Salem, OR  97301|555 1234"}));
        // Showing the report logs one Report event with account key 0.
        QCOMPARE(m_db->scalar("SELECT EVENT_GROUP || ':' || EVENT_DESCRIPTION || ':' || FK_ID "
                              "FROM DATABASE_EVENT_HISTORY").toString(),
                 QStringLiteral("Report:X-Date.:0"));
        QVariant enabled;
        GetRegistryData(rrUser, RunTimeOptions, "XDate Reminder Enabled", enabled);
        // Choosing to show keeps reminders on and ticks the menu once.
        QCOMPARE(enabled.toString(), QStringLiteral("YES"));
        QCOMPARE(m_hooks().menuChecks, QList<bool>{true});
    }

    void reminderInfoAsksAgainAndStopSwitchesOff()
    {
        insertXDatePolicies();
        // Info shows an information message and asks again; the second answer, Skip, ends the
        // reminder without a report.
        m_hooks().choices = {XDateReminderChoice::Info, XDateReminderChoice::Skip};
        // The stop tick is reported on both dialogs, so reminders are switched off in settings and
        // session, and two unchecks reach the menu.
        m_hooks().stop = true;
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        ShowXDateReminder(QDate(2026, 12, 1));
        QCOMPARE(m_hooks().reminders.size(), 2);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().at(0).title, QStringLiteral("ZQX X-Date information."));
        QVERIFY(m_correspondence().requests.isEmpty());
        QVariant enabled;
        GetRegistryData(rrUser, RunTimeOptions, "XDate Reminder Enabled", enabled);
        QCOMPARE(enabled.toString(), QStringLiteral("NO"));
        QVERIFY(!Settings.XDateRemindersOn);
        QCOMPARE(m_hooks().menuChecks, (QList<bool>{false, false}));
    }

    void noXDatesNoReminder()
    {
        insertXDatePolicies();
        // No inserted policy renews in April, the month after this date, so no dialog opens.
        ShowXDateReminder(QDate(2026, 3, 10)); // April: none
        QVERIFY(m_hooks().reminders.isEmpty());
    }

    void reminderLine_data()
    {
        QTest::addColumn<QString>("lob");
        QTest::addColumn<int>("blanks");
        // Each name is indented ten blanks and followed by its own run of blanks before the count;
        // Boat and an empty name, not among the named lines above, both get 20.
        QTest::newRow("Auto") << "Auto" << 21;
        QTest::newRow("Fire") << "Fire" << 24;
        QTest::newRow("Umbrella") << "Umbrella" << 15;
        QTest::newRow("Commercial") << "Commercial" << 10;
        QTest::newRow("Misc") << "Misc/Surplus" << 13;
        QTest::newRow("Boat") << "Boat" << 20;
        QTest::newRow("no name") << "" << 20;
    }
    void reminderLine()
    {
        QFETCH(QString, lob);
        QFETCH(int, blanks);
        QCOMPARE(XDateReminderLine(lob, 12),
                 QString(10, ' ') + lob + ": " + QString(blanks, ' ') + "12 Xdates");
    }

    void xDateColumnWidths_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("width");
        QTest::newRow("LOB") << "LOB" << 45;
        // The field is passed in mixed case as EntityName and still gets 105; PS gets width 0.
        QTest::newRow("ENTITYNAME") << "EntityName" << 105;
        QTest::newRow("XDATEMONTH") << "XDATEMONTH" << 42;
        QTest::newRow("CITYSTATEZIP") << "CITYSTATEZIP" << 155;
        QTest::newRow("PS") << "PS" << 0;
    }
    void xDateColumnWidths()
    {
        QFETCH(QString, field);
        QFETCH(int, width);
        QCOMPARE(XDateReportColumnWidth(field), width);
    }

private:
    // Two households, one with a ten-digit and one with a seven-digit phone, and six policies
    // whose statuses and renewal months let the reminder tests tell included rows from excluded
    // ones.
    void insertXDatePolicies()
    {
        const QStringList rows{
            "INSERT INTO HOUSEHOLD (PK_ID, FIRSTNAME, LASTNAME, PHONE, CITY, STATE, ZIP) "
            "VALUES (1, 'Al', 'Smith', '8005551234', 'Springfield', 'IL', '62701')",
            "INSERT INTO HOUSEHOLD (PK_ID, FIRSTNAME, LASTNAME, PHONE, CITY, STATE, ZIP) "
            "VALUES (2, 'Bea', 'Jones', '5551234', 'Salem', 'OR', '97301')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (1, 1, 'P', 'F-2026', '2026-01-15')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (2, 1, 'I', 'F-2027', '2027-01-31')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (3, 1, 'A', 'F-ACTIVE', '2027-01-10')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (4, 1, 'P', 'F-DEC', '2026-12-31')",
            "INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (5, 1, 'P', 'F-FEB', '2027-02-01')",
            "INSERT INTO DETU (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (1, 2, 'P', 'U-1', '2025-01-01')",
        };
        for (const QString &row : rows)
            QVERIFY2(m_db->exec(row), qPrintable(m_db->lastError()));
    }

    // Shared by all tests; created in initTestCase and freed in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DataModule> m_dm;
    std::unique_ptr<RecordingHooks> m_hooksOwned;
    std::unique_ptr<FakeCorrespondence> m_correspondenceOwned;
    // Valid only between init and cleanup, while the owned fakes exist.
    RecordingHooks &m_hooks() { return *m_hooksOwned; }
    FakeCorrespondence &m_correspondence() { return *m_correspondenceOwned; }
};

ZQX_TEST_CLASS(TestTaskHelpers)
#include "tst_taskhelpers.moc"
