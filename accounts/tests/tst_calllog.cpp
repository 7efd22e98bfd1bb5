/*
 * Tests the call log against a prepared TaskFixture database. A caller's number is matched to a
 * member through the phone lookup. Logging a call writes the CALL_LOG row, an ACTIVITYLOG entry
 * linked to the member and, when a follow-up is chosen, a PENDING task plus an audit row. Each
 * test starts from aliceCalls, may add a follow-up with followUpFor and changes the fields under
 * test. It then calls CallLog::log with the user code and name and reads the rows back with scalar
 * queries. Failing or invalid calls must leave no rows, and DurationText and MissingParts are
 * checked on their own.
 */
#include "TaskFixture.h"
#include "TestRegistry.h"
#include "accounts/AccountNavigation.h"
#include "accounts/CallLog.h"
#include "core/app/Errors.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TaskFixture;

namespace {

// A call from Alice Harper (account 1, member 11) about her renewal.
CallLog::Call aliceCalls()
{
    CallLog::Call c;
    c.accountNumber = QStringLiteral("1");
    c.direction = 0;
    // Stored in CALL_LOG with the formatting stripped, as 5551234567.
    c.phone = QStringLiteral("(555) 123-4567");
    c.phoneType = QStringLiteral("Cell");
    c.lastName = QStringLiteral("Harper");
    c.firstName = QStringLiteral("Alice");
    c.contactName = QStringLiteral("Alice Harper");
    c.summary = QStringLiteral("Asked about her renewal");
    c.startTime = QTime(9, 30, 0);
    c.duration = QStringLiteral("01:02");
    // Its date is what CALL_LOG's CALL_DATE shows, 2025-04-02.
    c.now = QDateTime(QDate(2025, 4, 2), QTime(9, 31, 2, 500));
    c.memberKey = 11;
    // Account 1 already has members and member 11 is the one chosen, so no new member is made.
    c.membersExist = true;
    return c;
}

// Adds a follow-up due one week after the call, assigned through an entry of the form "CODE  |
// Name". The name part, such as Carl Dean, becomes the task's PNAME.
void followUpFor(CallLog::Call &c, const QString &entry)
{
    c.followUpIndex = 2;
    c.followUpEntry = entry;
    c.dueDate = QDate(2025, 4, 9);
    c.action = QStringLiteral("Task Completed");
    c.client = QStringLiteral("Alice Harper");
    // The straight apostrophe is stored in PENDING as U+2019, but the audit text keeps it as
    // typed.
    c.description = QStringLiteral("Send Alice's quote");
}

} // namespace

// Logging a phone call: the call row, the activity-log entry and the
// follow-up task.
class TestCallLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The caller's cell number, typed as its first digits, finds the member
    // it belongs to among all accounts' and members' numbers.
    void cellNumberFindsTheMember()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // Gives member 13 of account 2 the cell number that the prefix below matches.
        QVERIFY(f.db.exec(QStringLiteral("UPDATE FAMILYMEMBERS SET CELLPHONE = '5559998888' WHERE PK_ID = 13")));
        // The lookup is filled lazily through this callback, which reads every account's and
        // member's numbers and marks the list loaded.
        f.dm->LoadPhoneLookup = [&f] {
            f.dm->PhoneLookupList = AccountNavigation::ReadPhoneLookup(f.db.connectionName());
            f.dm->PhoneLookupLoaded = true;
        };
        // The first seven digits are enough; only the one number starting with them matches.
        const auto matches = f.dm->FindPhoneMatches(QStringLiteral("5559998"));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first()->PK_ID, qint64(2));
        QCOMPARE(matches.first()->MEM_ID, qint64(13));
        QCOMPARE(matches.first()->PhoneType, QStringLiteral("Cell"));
        QCOMPARE(matches.first()->FirstName, QStringLiteral("Kate"));
    }

    // One call row, one activity-log entry linked to the member, one task for
    // the assignee, one audit row for the call's account.
    void logCallWithFollowUp()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLog::Call c = aliceCalls();
        followUpFor(c, QStringLiteral("CDE  |  Carl Dean"));
        c.remind = true;
        c.remindAt = QTime(14, 15);
        const CallLog::Written w = CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker"));

        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM CALL_LOG")).toInt(), 1);
        // Direction 0 is written as In, the phone as bare digits, the phone type as LOCATION and
        // the follow-up flag as Y. Firebird's || gives null if any part is null, so every column
        // here must be set.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_ID || '/' || CALL_DIRECTION || '/' || CALL_DATE || '/' || PHONE "
                                            "|| '/' || LOCATION || '/' || FULLNAME || '/' || DURATION || '/' || "
                                            "PRODUCER_CODE || '/' || FOLLOW_UP || '/' || SUBJECT FROM CALL_LOG"))
                     .toString(),
                 QStringLiteral("1/In/2025-04-02/5551234567/Cell/Alice Harper/01:02/ABC/Y/Phone Call"));
        // The follow-up's due date and time are both kept.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FOLLOW_UP_DATESTAMP FROM CALL_LOG")).toDateTime(),
                 QDateTime(QDate(2025, 4, 9), QTime(14, 15)));

        // Exactly one entry is expected among the keys below 500.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG WHERE PK_ID < 500")).toInt(), 1);
        // The entry links member 11 and account 1 and is signed with the user name passed to log.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_MEMBER_ID || '/' || FK_ID || '/' || LOGTYPE || '/' || PNAME "
                                            "FROM ACTIVITYLOG WHERE PK_ID = ")
                             + QString::number(w.activityLogKey))
                     .toString(),
                 QStringLiteral("11/1/Phone Call (from Phone Log)/Ann Baker"));

        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt(), 1);
        // The task goes to the name from the follow-up entry, with the alarm on and the reminder
        // time as its due time.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT PNAME || '/' || FK_ID || '/' || ALARM || '/' || DUE_TIME || '/' "
                                            "|| DESCRIPTION FROM PENDING"))
                     .toString(),
                 QStringLiteral("Carl Dean/1/Y/14:15:00.0000/Send Alice") + QChar(0x2019) + QStringLiteral("s quote"));
        // Only the user code and the @ that follows it are checked.
        QVERIFY(f.db.scalar(QStringLiteral("SELECT USER_FOR_LOGGING FROM PENDING")).toString().startsWith(
            QStringLiteral("ABC@")));
        // The audit row for account 1 joins client, assignee and description with » separators.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_ID || '/' || EVENT_DESCRIPTION FROM DATABASE_EVENT_HISTORY "
                                            "WHERE EVENT_GROUP = 'New Pending from Call Log'"))
                     .toString(),
                 QStringLiteral("1/Accnt: Alice Harper» Assign To: Carl Dean» Description: Send Alice's quote"));
    }

    // Without a reminder the task is still stamped with its writer.
    void taskWithoutReminderIsStamped()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLog::Call c = aliceCalls();
        followUpFor(c, QStringLiteral("ABC  |  Ann Baker"));
        CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker"));
        // With remind left false the due time stays null and ALARM is N; TRIM strips any padding
        // around it.
        QVERIFY(f.db.scalar(QStringLiteral("SELECT DUE_TIME FROM PENDING")).isNull());
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT TRIM(ALARM) FROM PENDING")).toString(), QStringLiteral("N"));
        QVERIFY(f.db.scalar(QStringLiteral("SELECT USER_FOR_LOGGING FROM PENDING")).toString().startsWith(
            QStringLiteral("ABC@")));
    }

    void nonClientCallWritesOnlyTheCall()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLog::Call c = aliceCalls();
        followUpFor(c, QStringLiteral("CDE  |  Carl Dean"));
        // Even with a follow-up filled in, a non-client call writes neither a task nor a log
        // entry.
        c.nonClient = true;
        c.accountNumber = QStringLiteral("0");
        CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT STATUS || '/' || FK_ID || '/' || LOCATION || '/' || LASTNAME || "
                                            "'/' || EMAIL || '/' || COALESCE(FOLLOW_UP, '-') FROM CALL_LOG"))
                     .toString(),
                 QStringLiteral("I/0////-"));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM PENDING")).toInt(), 0);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG WHERE PK_ID < 500")).toInt(), 0);
    }

    // An account without members gets its member only when the call is
    // logged, and the entry is linked to it.
    void memberMadeOnlyWhenLogged()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLog::Call c = aliceCalls();
        // Account 3 has no FAMILYMEMBERS rows, as checked before logging.
        c.accountNumber = QStringLiteral("3");
        c.memberKey = 0;
        c.membersExist = false;
        c.newMemberFirstName = QStringLiteral("Jane");
        c.newMemberLastName = QStringLiteral("Harrison");
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM FAMILYMEMBERS WHERE FK_ID = 3")).toInt(), 0);
        const CallLog::Written w = CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker"));
        // The new member's key comes back in Written, and the log entry points at it.
        QVERIFY(w.newMemberKey > 0);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT FK_MEMBER_ID FROM ACTIVITYLOG WHERE PK_ID = ")
                             + QString::number(w.activityLogKey))
                     .toLongLong(),
                 w.newMemberKey);
    }

    // A refused task leaves no call and no entry behind.
    void aFailureWritesNothing()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        // The trigger below raises this exception, so every PENDING insert fails.
        QVERIFY(f.db.exec(QStringLiteral("CREATE EXCEPTION E_NO_TASK 'no tasks'")));
        QVERIFY(f.db.exec(QStringLiteral("CREATE TRIGGER T_NO_TASK FOR PENDING BEFORE INSERT AS BEGIN "
                                         "EXCEPTION E_NO_TASK; END")));
        CallLog::Call c = aliceCalls();
        followUpFor(c, QStringLiteral("CDE  |  Carl Dean"));
        // The exception surfaces from log. Afterwards neither CALL_LOG nor ACTIVITYLOG has a new
        // row, so the call and entry are not kept when the task fails.
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker")));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM CALL_LOG")).toInt(), 0);
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM ACTIVITYLOG WHERE PK_ID < 500")).toInt(), 0);
    }

    void invalidAccountNumber()
    {
        TaskFixture f;
        QVERIFY2(f.ready, qPrintable(f.db.lastError()));
        CallLog::Call c = aliceCalls();
        // An account number that is not all digits throws Error, and no call row is written.
        c.accountNumber = QStringLiteral("1a");
        QVERIFY_THROWS_EXCEPTION(Error, CallLog(f.db.connectionName()).log(c, QStringLiteral("ABC"), QStringLiteral("Ann Baker")));
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT COUNT(*) FROM CALL_LOG")).toInt(), 0);
    }

    void durationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Under an hour the text is minutes and seconds. 3723 s is 1 h, 2 min and 3 s, so an hours
        // field appears.
        QTest::newRow("first second") << qint64(0) << "00:00";
        QTest::newRow("62 s") << qint64(62) << "01:02";
        QTest::newRow("1 h 2 min 3 s") << qint64(3723) << "01:02:03";
    }
    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(CallLog::DurationText(seconds), text);
    }

    void missingParts_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("followUp");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QString>("lines");
        // The same date MissingParts receives as today below, so due dates are judged against 2
        // April 2025.
        const QDate today(2025, 4, 2);
        QTest::newRow("complete") << 1 << "Alice" << "Hi" << 0 << QDate() << "";
        // Direction -1, a blank contact name and an empty summary each add their own line,
        // indented three spaces and ending in a newline, in this order.
        QTest::newRow("everything missing")
            << -1 << " " << "" << 0 << QDate()
            << "   Call Direction (incoming/outgoing).\n   Contact name & Accnt #.\n   Call Summary.\n";
        // A follow-up without a due date, or due before today, is reported with the assignee's
        // name from the entry; one due today passes.
        QTest::newRow("follow-up without due date") << 0 << "Alice" << "Hi" << 1 << QDate()
                                                   << "   Missing Follow-up info for Carl Dean.\n";
        QTest::newRow("follow-up due yesterday") << 0 << "Alice" << "Hi" << 1 << today.addDays(-1)
                                                << "   Missing Follow-up info for Carl Dean.\n";
        QTest::newRow("follow-up due today") << 0 << "Alice" << "Hi" << 1 << today << "";
    }
    void missingParts()
    {
        QFETCH(int, direction);
        QFETCH(QString, contact);
        QFETCH(QString, summary);
        QFETCH(int, followUp);
        QFETCH(QDate, due);
        QFETCH(QString, lines);
        CallLog::Call c = aliceCalls();
        c.direction = direction;
        c.contactName = contact;
        c.summary = summary;
        followUpFor(c, QStringLiteral("CDE  |  Carl Dean"));
        // With index 0 a null due date adds no line, as the first two rows show.
        c.followUpIndex = followUp;
        c.dueDate = due;
        QCOMPARE(CallLog::MissingParts(c, QDate(2025, 4, 2)), lines);
    }
};

ZQX_TEST_CLASS(TestCallLog)
#include "tst_calllog.moc"
