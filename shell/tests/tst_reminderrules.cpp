/*
 * Checks the reminder rules against fixed dates and a scratch database, so no result depends on
 * the real clock. The pure rules come first: overdue wording, escalation by reminder count, report
 * phone format and batch start dates. Each data table fills the columns that its paired slot
 * fetches, in the same order. The database tests build a World, which upgrades the schema, seeds
 * two households and opens a DataModule on the same connection; they then check which pending task
 * or buck slip is opened next and how birthdays are counted and reported.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/db/SchemaUpgrader.h"
#include "shell/ReminderRules.h"

#include <QtTest>

#include <memory>

using namespace zqx;
using namespace zqx::shell;
using zqx::test::TestDatabase;

namespace {

// Fixture shared by the database tests: a test database, its upgraded schema, two households and a
// DataModule. The module is created last so that it sees the seeded rows.
struct World
{
    TestDatabase db{TestDatabase::BaseSchema{}};
    std::unique_ptr<DataModule> dm;
    World()
    {
        QSqlDatabase conn = db.database();
        // Runs the schema upgrader before any row is inserted, so the inserts below go into the
        // upgraded tables.
        ModifyDatabaseIfNeeded(conn);
        db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (1, 'A', 'Ames', 'Al')");
        // Household 2 has status 'D'; the birthday test relies on its members not being counted.
        db.exec("INSERT INTO HOUSEHOLD (PK_ID, STATUS, LASTNAME, FIRSTNAME) VALUES (2, 'D', 'Gone', 'Gil')");
        // Opened on the same connection name as the test database, so the rule functions and the
        // test's direct SQL see the same rows.
        dm = std::make_unique<DataModule>(db.connectionName());
    }
    // Inserts a PENDING row for household 1. The extra text is appended to the column list and
    // extraValues to the VALUES list, so both must begin with a comma; for example ",
    // ITEM_SATISFIED" with ", 'Y'" marks the task done. %1 is filled first, then the key into %2,
    // then date, time, owner and extraValues into %3 to %6.
    void task(int key, const QString &date, const QString &time, const QString &owner, const QString &extra = {},
              const QString &extraValues = {})
    {
        QVERIFY2(db.exec(QStringLiteral("INSERT INTO PENDING (PK_ID, FK_ID, DUE_DATE, DUE_TIME, PNAME, CLIENT%1) "
                                        "VALUES (%2, 1, '%3', '%4', '%5', 'Al Ames'%6)")
                             .arg(extra)
                             .arg(key)
                             .arg(date, time, owner, extraValues)),
                 qPrintable(db.lastError()));
    }
    // Reads the key of the row that the last OpenTaskReminder left current in qPendRemind.
    qint64 remindedKey() { return dm->qPendRemind->field(QStringLiteral("PK_ID")).asInteger(); }
};

} // namespace

class TestReminderRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each expected text is only a prefix, checked with startsWith, so a row can pin just the
    // unit. The 61 days from Oct 17 to Dec 17 (31 + 30) read as days at midnight; at noon the same
    // pair is 61.5 days and already reads as months. The last row, 3.5 days, reads as 4 days.
    void overdueText_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("start");
        const QDateTime noon(QDate(2026, 12, 17), QTime(12, 0));
        QTest::newRow("800 days: years") << noon.date().addDays(-800) << QDateTime(noon.date(), QTime(0, 0))
                                         << "2 YEARS overdue. Due date: ";
        QTest::newRow("90 days: months") << QDate(2026, 9, 18) << QDateTime(QDate(2026, 12, 17), QTime(0, 0))
                                         << "2 Months overdue. Due date: September 18, 2026.";
        QTest::newRow("61.5 days: months") << QDate(2026, 10, 17) << noon << "2 Months overdue.";
        QTest::newRow("exactly 61 days: days")
            << QDate(2026, 10, 17) << QDateTime(QDate(2026, 12, 17), QTime(0, 0)) << "61 days overdue.";
        QTest::newRow("a few days") << QDate(2026, 12, 14) << noon << "4 days overdue. Due date: December 14, 2026.";
    }
    void overdueText()
    {
        QFETCH(QDate, due);
        QFETCH(QDateTime, now);
        QFETCH(QString, start);
        // The current time is passed in, so the day count comes from the row's own now and not the
        // system clock.
        const QString text = OverdueText(due, now);
        QVERIFY2(text.startsWith(start), qPrintable(text));
    }

    // The count is how many times the reminder has already appeared, and days is how long it has
    // been overdue. Count 10 cancels for good whatever the days; 8 shows white on red with the
    // auto-cancel warning; 7 shows red; 4 and 6 show navy. The overdue phrase is added at 15 days
    // and more but not at 14, and a plain look with no phrase leaves the text empty.
    void escalation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("days");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("text");
        const int plain = ReminderEscalation::Plain, navy = ReminderEscalation::Navy,
                  red = ReminderEscalation::Red, whiteOnRed = ReminderEscalation::WhiteOnRed;
        QTest::newRow("eleventh, long overdue") << 10 << 20.0 << true << whiteOnRed
                                                << "REMINDER CANCELLED. IGNORED TEN OR MORE TIMES AND IS T";
        QTest::newRow("tenth, recent") << 10 << 2.0 << true << whiteOnRed
                                       << "REMINDER CANCELLED. IGNORED TEN OR MORE TIMES.";
        QTest::newRow("seventh: red") << 7 << 20.0 << false << red << "Over 7 reminders given. Is T Cancellation pending.";
        QTest::newRow("eighth: white on red") << 8 << 2.0 << false << whiteOnRed
                                              << "Over 8 reminders given. This task will be automatically cancelled "
                                                 "soon if not handled.";
        QTest::newRow("fourth: navy") << 4 << 20.0 << false << navy << "This reminder has popped up 4 Times and is T";
        QTest::newRow("sixth, recent") << 6 << 3.0 << false << navy << "This reminder has popped up 6 Times.";
        QTest::newRow("first, two weeks") << 0 << 15.0 << false << plain << "This task is T";
        QTest::newRow("first, recent") << 3 << 14.0 << false << plain << "";
    }
    void escalation()
    {
        QFETCH(int, count);
        QFETCH(double, days);
        QFETCH(bool, cancel);
        QFETCH(int, look);
        QFETCH(QString, text);
        // "T" is passed as the overdue phrase, so the expected texts show exactly where it is
        // spliced in.
        const ReminderEscalation e = EscalationFor(count, days, QStringLiteral("T"));
        QCOMPARE(e.cancelForGood, cancel);
        // Tag is 100 exactly when the reminder is cancelled for good, and 0 otherwise.
        QCOMPARE(e.tag, cancel ? 100 : 0);
        QCOMPARE(int(e.look), look);
        QCOMPARE(e.text, text);
        // The label is shown only when there is text to show.
        QCOMPARE(e.labelVisible, !text.isEmpty());
    }

    // Now is 11:15 on Dec 17. Task 1 is due at midnight, task 2 at noon (not yet due), task 3 at
    // 10:15, and task 4 is a colleague's task due a week earlier.
    void taskReminderChoosesTheOldestOverdue()
    {
        World w;
        const QDateTime now(QDate(2026, 12, 17), QTime(11, 15));
        w.task(1, "2026-12-16", "00:00:00", "Hal Shaw");  // no time of day: never
        w.task(2, "2026-12-17", "12:00:00", "Hal Shaw");  // not yet due
        w.task(3, "2026-12-17", "10:15:00", "Hal Shaw");  // an hour ago
        w.task(4, "2026-12-10", "09:00:00", "Jo Park");   // a colleague's, older
        // With the third argument true, only the user's own tasks qualify, so the due one at 10:15
        // (key 3) is chosen.
        QVERIFY(OpenTaskReminder(*w.dm, QStringLiteral("Hal Shaw"), true, now));
        QCOMPARE(w.remindedKey(), 3);
        // With false, other owners' tasks qualify too, and the colleague's older task 4 wins.
        QVERIFY(OpenTaskReminder(*w.dm, QStringLiteral("hal shaw "), false, now));
        QCOMPARE(w.remindedKey(), 4);
        // The colleague's stopped office-wide reminder is left out; then mine shows.
        QVERIFY(w.db.exec("UPDATE PENDING SET ALARM = 'Y' WHERE PK_ID = 4"));
        QVERIFY(OpenTaskReminder(*w.dm, QStringLiteral("Hal Shaw"), false, now));
        QCOMPARE(w.remindedKey(), 3);
        // My own reminder stopped: nothing for me alone.
        MarkReminderCancelled(w.db.connectionName(), 3);
        QVERIFY(!OpenTaskReminder(*w.dm, QStringLiteral("Hal Shaw"), true, now));
        QVERIFY(!w.dm->qPendRemind->isActive());
        // The count is written straight to REMINDERCOUNT and read back with a scalar query.
        SetReminderCount(w.db.connectionName(), 3, 11);
        QCOMPARE(w.db.scalar("SELECT REMINDERCOUNT FROM PENDING WHERE PK_ID = 3").toInt(), 11);
    }

    void doneTasksNeverRemind()
    {
        World w;
        // ITEM_SATISFIED is 'Y', so the task never reminds, even though it is 16 days overdue.
        w.task(5, "2026-12-01", "08:00:00", "Hal Shaw", ", ITEM_SATISFIED", ", 'Y'");
        QVERIFY(!OpenTaskReminder(*w.dm, QStringLiteral("Hal Shaw"), true, QDateTime(QDate(2026, 12, 17), QTime(9, 0))));
    }

    // Three unread slips go to HSH and one older slip to JOP. The expected order is newest first
    // (3, 2, 1), which puts the urgent slip 1 last; the slip addressed to JOP never appears.
    void buckSlipOrder()
    {
        World w;
        QVERIFY(w.db.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, MSGREAD, URGENT, MSGDATE) VALUES (1, 'HSH', 'N', 'Y', '2026-12-01 08:00')"));
        QVERIFY(w.db.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, MSGREAD, URGENT, MSGDATE) VALUES (2, 'HSH', 'N', 'N', '2026-12-02 08:00')"));
        QVERIFY(w.db.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, MSGREAD, URGENT, MSGDATE) VALUES (3, 'HSH', 'N', NULL, '2026-12-03 08:00')"));
        QVERIFY(w.db.exec("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, MSGREAD, URGENT, MSGDATE) VALUES (4, 'JOP', 'N', NULL, '2026-11-03 08:00')"));
        QList<qint64> order;
        while (OpenNextBuckSlip(*w.dm, QStringLiteral("HSH"))) {
            const qint64 key = w.dm->qbuckPopup->field(QStringLiteral("PK_ID")).asInteger();
            order << key;
            // The popup dataset is closed before the slip is marked read, so the next
            // OpenNextBuckSlip opens it afresh.
            w.dm->qbuckPopup->close();
            // Marking the slip read is what moves the loop on; without it the same slip would come
            // back, and the size check below ends the loop.
            MarkBuckSlipRead(w.db.connectionName(), key);
            QVERIFY(order.size() < 5);
        }
        QCOMPARE(order, (QList<qint64>{3, 2, 1}));
    }

    // Birthdays fall on Dec 27, Dec 28, Dec 31, Jan 1, Jan 3 and Jan 4, to test a window that
    // spans the new year.
    void birthdayWindowAcrossTheYear()
    {
        World w;
        const char *births[] = {"1980-12-27", "1981-12-28", "1990-12-31", "2001-01-01", "1970-01-03", "1970-01-04"};
        int key = 10;
        for (const char *b : births)
            QVERIFY(w.db.exec(QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB) "
                                             "VALUES (%1, 1, 'M', 'N', '%2')").arg(key++).arg(QLatin1String(b))));
        // Dead members and hidden accounts do not count.
        QVERIFY(w.db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB, DEAD) VALUES (30, 1, '1950-12-29', 'Y')"));
        // Member 31 belongs to household 2, whose status is 'D'; member 30 is marked dead.
        QVERIFY(w.db.exec("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, DOB) VALUES (31, 2, '1950-12-29')"));
        // With frequency 0 the window runs from Monday Dec 28 to Jan 3 inclusive, so it counts Dec
        // 28, Dec 31, Jan 1 and Jan 3; Dec 27 and Jan 4 fall outside it.
        const BirthdayWindow weekly = BirthdayWindowFor(QDate(2026, 12, 28), 0);
        QCOMPARE(weekly.end, QDate(2027, 1, 3));
        QCOMPARE(CountBirthdays(w.db.connectionName(), weekly), 4);
        // With frequency 1, starting Dec 1, the window ends Dec 31 and counts Dec 27, Dec 28 and
        // Dec 31.
        const BirthdayWindow monthly = BirthdayWindowFor(QDate(2026, 12, 1), 1);
        QCOMPARE(monthly.end, QDate(2026, 12, 31));
        QCOMPARE(CountBirthdays(w.db.connectionName(), monthly), 3);
        // The count is written out in words, and the dates use the Mon-d-yyyy form.
        QVERIFY(BirthdayNoticeText(4, weekly).startsWith(
                 QStringLiteral("There are at least four people with birthdays between Dec-28-2026 and Jan-3-2027. \r")));
        // The report lists the same four, in birthday order, with its columns.
        Dataset report(w.db.connectionName());
        // The report SQL is separate from its parameters; the window is bound after setSql and
        // before open.
        report.setSql(BirthdayReportSql(weekly));
        BindBirthdayWindow(report, weekly);
        report.open();
        QCOMPARE(report.recordCount(), 4);
        // By birth month, then day: January's come first.
        QCOMPARE(report.field(QStringLiteral("Code")).asString(), QStringLiteral("1.1"));
        QCOMPARE(report.field(QStringLiteral("Birthday Person")).asString(), QStringLiteral("M N"));
        report.last();
        QCOMPARE(report.field(QStringLiteral("Code")).asString(), QStringLiteral("31.90"));
    }

    // Only a ten-digit value is reformatted; every other length, including empty, is returned
    // unchanged.
    void reportPhone_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ten digits") << "5551234567" << "(555) 123 4567";
        QTest::newRow("seven digits kept") << "1234567" << "1234567";
        QTest::newRow("eleven kept whole") << "15551234567" << "15551234567";
        QTest::newRow("empty") << "" << "";
    }
    void reportPhone()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(FormatReportPhone(value), shown);
    }

    // Frequency 0 is weekly and 1 is monthly, and weekdays count from Sunday as 1. For the first
    // row, x goes from Dec 14 to Dec 21 (14 is before the 20th) and then to Dec 28 (21 is on or
    // after the 20th). The monthly rows agree with "the first 1st of a month whose date minus lead
    // is today or later": Dec 1 minus 10 is Nov 21, which is before Nov 25, so the answer is Jan
    // 1; Dec 1 minus 3 is Nov 28, which is after Nov 10, so the answer is Dec 1.
    void nextBatchStart_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        // Sunday 2026-12-20; Monday is weekday 2. x starts on Monday the 14th;
        // it steps a week at a time until x - 7 is today or later.
        QTest::newRow("weekly Monday lead 7 on a Sunday") << 0 << 2 << 7 << QDate(2026, 12, 20) << QDate(2026, 12, 28);
        QTest::newRow("weekly Friday no lead") << 0 << 6 << 0 << QDate(2026, 12, 16) << QDate(2026, 12, 18);
        QTest::newRow("monthly lead 10 on the 25th") << 1 << 1 << 10 << QDate(2026, 11, 25) << QDate(2027, 1, 1);
        QTest::newRow("monthly lead 3 on the 10th") << 1 << 1 << 3 << QDate(2026, 11, 10) << QDate(2026, 12, 1);
    }
    void nextBatchStart()
    {
        QFETCH(int, frequency);
        QFETCH(int, weekday);
        QFETCH(int, lead);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QCOMPARE(GetNextBirthdayBatchStartDate(frequency, weekday, lead, today), start);
    }

    // Stores the date in the M/d/yyyy form, then checks that the first read both returns the date
    // and rewrites the stored value as yyyy-MM-dd. A second read of the rewritten value must give
    // the same date.
    void storedBatchStartReadsLegacyOnce()
    {
        SetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Birthday Reminder Batch Begins"),
                        QStringLiteral("12/28/2026"), rdString);
        QCOMPARE(StoredBirthdayBatchStart(), QDate(2026, 12, 28));
        QVariant v;
        GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("Birthday Reminder Batch Begins"), v);
        QCOMPARE(v.toString(), QStringLiteral("2026-12-28"));
        QCOMPARE(StoredBirthdayBatchStart(), QDate(2026, 12, 28));
    }
};

ZQX_TEST_CLASS(TestReminderRules)
#include "tst_reminderrules.moc"
