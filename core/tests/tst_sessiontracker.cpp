/*
 * Checks `SessionTracker` and its helpers against the USER_SESSIONS table of a Firebird test
 * database. Building a tracker inserts one row for the run and publishes its id in
 * `Session.SessionID`. Heartbeats refresh the row and remove other stale rows, and destroying the
 * tracker or calling `SetUSER_FLAGtoN` removes the row again. Failures to insert raise, explicit
 * ending raises when the table is gone, and the destructor and `SetUSER_FLAGtoN` stay silent.
 */
#include "LoginFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

class TestSessionTracker : public QObject
{
    Q_OBJECT
    static QString sessionCount(TestDatabase &db, const QString &where = "1 = 1")
    {
        // The where text is joined straight into the SQL. The count comes back as a string, so the
        // comparisons below use "0" and "1".
        return db.scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE " + where).toString();
    }

private Q_SLOTS:
    // Clears `Session.SessionID` and the other globals that a tracker sets, so the next test
    // starts with no session.
    void cleanup() { ResetSessionState(); }

    // A new id is an upper-case hexadecimal GUID inside braces, and two calls give different ids.
    void newIdsAreBracedAndUnique()
    {
        // The pattern requires the 8-4-4-4-12 GUID groups in upper-case hex, wrapped in literal
        // braces.
        const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        const QString a = NewSessionID();
        const QString b = NewSessionID();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != b);
        // The fallback id is the timestamp as yyyyMMddhhmmsszzz followed by a dash and the number
        // passed in: 31 Jan 2026 14:30:05.007 with 4242 gives "20260131143005007-4242".
        QCOMPARE(SessionIDFallback(QDateTime(QDate(2026, 1, 31), QTime(14, 30, 5, 7)), 4242),
                 QStringLiteral("20260131143005007-4242"));
    }

    // The inner block bounds the tracker's life, so the row count can be checked again after its
    // destructor has run.
    void theTrackerOwnsOneRowFromStartToEnd()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The producer name stored with the row is taken from `grUser`; the curly apostrophe
        // checks that non-ASCII text is stored intact.
        grUser.ProducerName = QString::fromUtf8("Pat O’Neil");
        {
            // The constructor inserts the row and sets `Session.SessionID` to the tracker's id.
            SessionTracker tracker(db.connectionName(), "pat", "ws-7");
            QCOMPARE(Session.SessionID, tracker.SessionID());
            QCOMPARE(sessionCount(db), QStringLiteral("1"));
            const QString own = "SESSION_ID = '" + tracker.SessionID() + "'";
            // The four columns are joined with "|" so one scalar query checks user, machine,
            // producer and active flag together.
            QCOMPARE(db.scalar("SELECT USER_NAME || '|' || MACHINE_NAME || '|' || PRODUCER || '|' || ACTIVE_FLAG "
                               "FROM USER_SESSIONS WHERE " + own).toString(),
                     QString::fromUtf8("pat|ws-7|Pat O’Neil|Y"));
            // Time-stamps come from the server.
            QCOMPARE(sessionCount(db, own + " AND LOGIN_TIME IS NOT NULL AND LAST_SEEN >= "
                                            "DATEADD(-5 SECOND TO CURRENT_TIMESTAMP)"),
                     QStringLiteral("1"));
        }
        // Leaving the block destroyed the tracker, and with it the row.
        QCOMPARE(sessionCount(db), QStringLiteral("0"));
    }

    // The tracker is heap-allocated so it can outlive the dropped table and be deleted by hand
    // afterwards.
    void endingIgnoresAMissingTable()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        auto *tracker = new SessionTracker(db.connectionName(), "pat", "ws-7");
        QVERIFY(db.exec("DROP TABLE USER_SESSIONS"));
        // An explicit `EndSession` call raises when the table is missing.
        QVERIFY_THROWS_EXCEPTION(std::exception, tracker->EndSession());
        delete tracker; // the same failure, silently
    }

    // The base schema alone has no USER_SESSIONS table.
    void aFailingInsertRaises()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        // The constructor raises when its insert fails, so no tracker exists without a row.
        QVERIFY_THROWS_EXCEPTION(std::exception, SessionTracker(db.connectionName(), "pat", "ws-7"));
    }

    // The beat marks the own row live, brings it back when another instance
    // swept it away, and sweeps what nobody has seen for two beats.
    void theHeartbeatKeepsTheOwnRowAndSweepsStaleOnes()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        // Last seen 90 seconds ago: this row must survive the sweep.
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                        "VALUES ('{recent}', 'sam', 'ws-2', 'Y', DATEADD(-90 SECOND TO CURRENT_TIMESTAMP))"));
        // Last seen 121 seconds ago: this row must be swept.
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                        "VALUES ('{stale}', 'kim', 'ws-3', 'Y', DATEADD(-121 SECOND TO CURRENT_TIMESTAMP))"));
        // The tracker's own row is inserted now; the update below ages it and marks it inactive.
        SessionTracker tracker(db.connectionName(), "pat", "ws-7");
        const QString own = "SESSION_ID = '" + tracker.SessionID() + "'";
        // The old login time set here must still be there after the heartbeat, which proves the
        // heartbeat updates the row instead of recreating it.
        QVERIFY(db.exec("UPDATE USER_SESSIONS SET ACTIVE_FLAG = 'N', LAST_SEEN = DATEADD(-100 SECOND TO "
                        "CURRENT_TIMESTAMP), LOGIN_TIME = TIMESTAMP '2026-01-02 08:00:00' WHERE " + own));
        // The heartbeat sets the own row back to 'Y' and refreshes LAST_SEEN, while keeping
        // LOGIN_TIME.
        tracker.Heartbeat();
        QCOMPARE(sessionCount(db, own + " AND ACTIVE_FLAG = 'Y' AND LAST_SEEN >= DATEADD(-5 SECOND TO "
                                        "CURRENT_TIMESTAMP) AND LOGIN_TIME = TIMESTAMP '2026-01-02 08:00:00'"),
                 QStringLiteral("1"));
        // Other sessions within the limit are left alone.
        QCOMPARE(sessionCount(db, "SESSION_ID = '{recent}'"), QStringLiteral("1"));
        // The 121-second row is removed by the same heartbeat.
        QCOMPARE(sessionCount(db, "SESSION_ID = '{stale}'"), QStringLiteral("0"));

        // This simulates another instance having swept the own row away.
        QVERIFY(db.exec("DELETE FROM USER_SESSIONS WHERE " + own));
        // With its row gone, the heartbeat inserts it again.
        tracker.Heartbeat();
        QCOMPARE(sessionCount(db, own), QStringLiteral("1"));
    }

    // Only the row of the current session id is removed; rows of other sessions stay.
    void setUserFlagToNRemovesOnlyThisRunsRow()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, ACTIVE_FLAG, LAST_SEEN) "
                        "VALUES ('{other}', 'sam', 'ws-2', 'Y', CURRENT_TIMESTAMP)"));
        // With an empty `Session.SessionID` there is no row to match, so the other session's row
        // stays.
        SetUSER_FLAGtoN(db.connectionName()); // no session id yet: nothing
        QCOMPARE(sessionCount(db), QStringLiteral("1"));
        // Heap allocation lets the tracker be deleted after the row it owns is already gone.
        auto *tracker = new SessionTracker(db.connectionName(), "pat", "ws-7");
        // This removes the tracker's own row, so the count drops from two to one.
        SetUSER_FLAGtoN(db.connectionName());
        // One row is left, and the next check shows it is the other session's row.
        QCOMPARE(sessionCount(db), QStringLiteral("1"));
        QCOMPARE(sessionCount(db, "SESSION_ID = '{other}'"), QStringLiteral("1"));
        delete tracker;

        // A database without USER_SESSIONS, with a session id set, checks that the missing table
        // raises nothing.
        TestDatabase bare(TestDatabase::BaseSchema{});
        Session.SessionID = QStringLiteral("{any}");
        // The call must return without raising even though the table does not exist.
        SetUSER_FLAGtoN(bare.connectionName()); // no table: nothing, no error
    }
};

ZQX_TEST_CLASS(TestSessionTracker)
#include "tst_sessiontracker.moc"
