/*
 * Tests the session list rules and texts. Rows inserted into a fresh test database with the login
 * tables are read back through SessionListSql, and the row's SESSION_ID and AGE_SECONDS are passed
 * to IsSessionClearable with the caller's own id. Other tests cover deleting a single session and
 * the confirmation and computer-name texts. Attachment lines are built from hand-filled
 * ServerAttachment values with a fixed current time and fakeLookup in place of a local process
 * lookup.
 */
#include "LoginFixture.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/Dataset.h"
#include "core/app/SessionList.h"

#include <QCoreApplication>
#include <QtTest>

using namespace zqx;
using zqx::test::TestDatabase;

namespace {

// Stands in for a local process lookup: only pid 77 resolves, to localuser on thisbox, and any
// other pid fails with user and domain left untouched.
bool fakeLookup(qint64 pid, QString &user, QString &domain)
{
    if (pid != 77)
        return false;
    user = QStringLiteral("localuser");
    domain = QStringLiteral("thisbox");
    return true;
}

} // namespace

class TestSessionList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The ages come from the server: the rule never reads this computer's clock.
    void clearableRowsAreOthersSeenLongAgo_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("clearable");
        // 90 seconds is too recent and 180 seconds is old enough, so the limit lies between them.
        QTest::newRow("90 s ago") << "DATEADD(-90 SECOND TO CURRENT_TIMESTAMP)" << false << false;
        QTest::newRow("3 min ago") << "DATEADD(-180 SECOND TO CURRENT_TIMESTAMP)" << false << true;
        QTest::newRow("just now") << "CURRENT_TIMESTAMP" << false << false;
        // A row never seen, with LAST_SEEN NULL, counts as clearable.
        QTest::newRow("never seen") << "NULL" << false << true;
        // A row whose id matches the caller's own is never clearable, however old.
        QTest::newRow("own, 3 min ago") << "DATEADD(-180 SECOND TO CURRENT_TIMESTAMP)" << true << false;
        QTest::newRow("own, a day ago") << "DATEADD(-1 DAY TO CURRENT_TIMESTAMP)" << true << false;
    }
    void clearableRowsAreOthersSeenLongAgo()
    {
        QFETCH(QString, lastSeen);
        QFETCH(bool, own);
        QFETCH(bool, clearable);
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        // lastSeen is spliced in as SQL text, so CURRENT_TIMESTAMP and DATEADD are evaluated by
        // the server.
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME, PRODUCER, ACTIVE_FLAG, "
                        "LAST_SEEN, LOGIN_TIME) VALUES ('{row}', 'sam', 'ws-2', 'Sam', 'Y', " + lastSeen
                        + ", CURRENT_TIMESTAMP)"));
        Dataset list(db.connectionName());
        list.setSql(QString::fromLatin1(SessionListSql));
        list.open();
        QCOMPARE(list.recordCount(), 1);
        // Passing '{row}' makes the listed row the caller's own; '{mine}' makes it someone else's.
        QCOMPARE(IsSessionClearable(list.field("SESSION_ID").asString(), list.field("AGE_SECONDS").value(),
                                    own ? QStringLiteral("{row}") : QStringLiteral("{mine}")),
                 clearable);
    }

    void clearingDeletesThatRowOnly()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, zqx::test::loginTablesDdl());
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME) VALUES ('{a}', 'u', 'm')"));
        QVERIFY(db.exec("INSERT INTO USER_SESSIONS (SESSION_ID, USER_NAME, MACHINE_NAME) VALUES ('{b}', 'u', 'm')"));
        ClearSession(db.connectionName(), "{a}");
        // LIST joins the ids left in the table; only '{b}' remains, so the delete matched one id.
        QCOMPARE(db.scalar("SELECT LIST(SESSION_ID) FROM USER_SESSIONS").toString(), QStringLiteral("{b}"));
        // The confirmation wraps the user name in angle brackets and quotes the computer name.
        QCOMPARE(ClearSessionQuestion("Sam Lee", "WS-2"), QStringLiteral("Clear session for <Sam Lee> on computer name \"WS-2\"?"));
    }

    // A remote attachment's process id belongs to another computer: the line
    // names the user and host the server reports, never a local process that
    // happens to have the same id.
    void attachmentLinesNameTheRightUser_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("osUser");
        QTest::addColumn<QString>("host");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QString>("line");
        // This stamp falls on the same day as the fixed current time passed in the test, so it
        // prints as 'today'.
        const QDateTime today(QDate(2026, 12, 17), QTime(9, 5, 7));
        // An empty protocol marks a local attachment; pid 77 resolves through fakeLookup to user
        // and computer.
        QTest::newRow("local, found") << "" << "" << "" << qint64(77) << today
                                      << "3) localuser connected today at 9:05:07.\t   Computer: \"thisbox.\"";
        // Pid 78 fails the lookup, so the line names the remote address and has no computer part.
        QTest::newRow("local, not found") << "" << "" << "" << qint64(78) << today
                                          << "3) 10.0.0.9 connected today at 9:05:07.";
        // A remote attachment uses the server's OS user and host even though pid 77 would resolve
        // locally.
        QTest::newRow("remote, same pid as a local one") << "TCPv4" << "sam" << "frontdesk" << qint64(77) << today
                                                         << "3) sam connected today at 9:05:07.\t   Computer: \"frontdesk.\"";
        // With no OS user, the database user is named; a stamp on another day prints as
        // month/day/year.
        QTest::newRow("remote, no os user") << "TCPv4" << "" << "frontdesk" << qint64(77)
                                            << QDateTime(QDate(2026, 3, 4), QTime(14, 0, 9))
                                            << "3) Z3URER connected on 3/4/2026 at 14:00:09.\t   Computer: \"frontdesk.\"";
    }
    void attachmentLinesNameTheRightUser()
    {
        QFETCH(QString, protocol);
        QFETCH(QString, osUser);
        QFETCH(QString, host);
        QFETCH(qint64, pid);
        QFETCH(QDateTime, stamp);
        QFETCH(QString, line);
        ServerAttachment a;
        a.remoteProtocol = protocol;
        a.remoteOsUser = osUser;
        a.remoteHost = host;
        a.remotePid = pid;
        a.remoteAddress = QStringLiteral("10.0.0.9");
        a.user = QStringLiteral("Z3URER");
        a.timestamp = stamp;
        // The first argument supplies the '3) ' prefix, and the fixed current time decides between
        // 'today' and a printed date.
        QCOMPARE(AttachmentLine(3, a, QDateTime(QDate(2026, 12, 17), QTime(18, 0)), &fakeLookup), line);
    }

    void theServerListsThisTestsOwnAttachment()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        // Asks the live server, which must list at least this test's own connection, numbered from
        // 1.
        const QStringList lines = ActiveConnectionLines(db.connectionName());
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.first().startsWith(QLatin1String("1) ")), qPrintable(lines.first()));
        QVERIFY2(lines.join('\n').contains(QLatin1String(" connected today at ")), qPrintable(lines.join('\n')));
        // The computer name is quoted with the full stop inside the quotes, followed by the
        // duplicate warning.
        QCOMPARE(ComputerNameLine("WS-7"), QStringLiteral(" Your computer's name is \"WS-7.\"   No duplicate computers allowed."));
    }
};

ZQX_TEST_CLASS(TestSessionList)
#include "tst_sessionlist.moc"
