/*
 * Tests three time-zone helpers: LocalToUTC, ComputeTzDate and IsDaylightSavingsTime. LocalToUTC
 * is checked in two ways: against named zones through QTimeZone, and against the process zone
 * chosen by setting TZ and calling tzset. initTestCase saves TZ and cleanupTestCase puts it back,
 * so the zone switching here does not leak into other test classes. The rule-based helpers are fed
 * hand-built TzInfo values, US Eastern and Sydney, made from relative() rules.
 */
#include "TestRegistry.h"
#include "core/app/TimeZoneUtils.h"
#include "core/app/Errors.h"

#include <QtTest>

#include <ctime>

using namespace zqx;

namespace {

// The rule fields are taken from the tests below: dayOfWeek runs from 0 for Sunday to 6 for
// Saturday, and day is a week number where 5 means the last such weekday. The year field is not
// set here; computeTzDate assigns it after the call.
TzTransitionRule relative(int month, int dayOfWeek, int week, QTime time)
{
    TzTransitionRule r;
    r.month = month;
    r.dayOfWeek = dayOfWeek;
    r.day = week;
    r.time = time;
    return r;
}

// Eastern time since 2007: daylight from the second Sunday of March, standard
// from the first Sunday of November, both at 2:00.
TzInfo usEastern()
{
    TzInfo z;
    // The biases are minutes. 300 puts the zone five hours behind UTC, and daylight shifts it by
    // one hour.
    z.bias = 300;
    z.daylightBias = -60;
    z.daylightDate = relative(3, 0, 2, QTime(2, 0));
    z.standardDate = relative(11, 0, 1, QTime(2, 0));
    return z;
}

// Sydney: daylight from the first Sunday of October at 2:00 to the first
// Sunday of April at 3:00, across the new year.
TzInfo sydney()
{
    TzInfo z;
    // A negative bias puts the zone ahead of UTC, here by ten hours.
    z.bias = -600;
    z.daylightBias = -60;
    z.daylightDate = relative(10, 0, 1, QTime(2, 0));
    z.standardDate = relative(4, 0, 1, QTime(3, 0));
    return z;
}

// Every value is tagged UTC. The tests use these values both as wall-clock inputs and as expected
// UTC results.
QDateTime at(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

class TestTimeZone : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Both the value and whether TZ was set at all are kept, so the restore can tell an unset
    // variable from an empty one.
    void initTestCase() { m_savedTz = qgetenv("TZ"); m_hadTz = qEnvironmentVariableIsSet("TZ"); }
    void cleanupTestCase()
    {
        if (m_hadTz)
            qputenv("TZ", m_savedTz);
        else
            qunsetenv("TZ");
        // The C library reads TZ again only when tzset is called, so it follows the restore.
        tzset();
    }

    void localToUtcInZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QDateTime>("utc");
        // New York is four hours behind UTC in summer, so 12:00 becomes 16:00. In winter it is
        // five hours behind, so 12:00 becomes 17:00.
        QTest::newRow("New York summer") << QByteArray("America/New_York") << at(2024, 7, 1, 12)
                                         << at(2024, 7, 1, 16);
        QTest::newRow("New York winter") << QByteArray("America/New_York") << at(2024, 1, 15, 12)
                                         << at(2024, 1, 15, 17);
        // Before 2007 daylight saving began in April: the rules of the date's
        // own year count, not today's.
        QTest::newRow("New York March 2006") << QByteArray("America/New_York") << at(2006, 3, 20, 12)
                                             << at(2006, 3, 20, 17);
        // Berlin is two hours ahead of UTC in summer (12:00 becomes 10:00) and one hour ahead in
        // winter (12:00 becomes 11:00).
        QTest::newRow("Berlin summer") << QByteArray("Europe/Berlin") << at(2024, 7, 1, 12)
                                       << at(2024, 7, 1, 10);
        QTest::newRow("Berlin winter") << QByteArray("Europe/Berlin") << at(2024, 12, 1, 12)
                                       << at(2024, 12, 1, 11);
        // January falls in Sydney's daylight time, eleven hours ahead of UTC, so 12:00 becomes
        // 01:00. July is standard time, ten hours ahead, so 12:00 becomes 02:00.
        QTest::newRow("Sydney January") << QByteArray("Australia/Sydney") << at(2024, 1, 15, 12)
                                        << at(2024, 1, 15, 1);
        QTest::newRow("Sydney July") << QByteArray("Australia/Sydney") << at(2024, 7, 15, 12)
                                     << at(2024, 7, 15, 2);
        // 1:30 on 3 November 2024 happens twice; the earlier, daylight reading gives 1:30 + 4 h =
        // 5:30 UTC.
        QTest::newRow("hour that occurs twice: first occurrence")
            << QByteArray("America/New_York") << at(2024, 11, 3, 1, 30) << at(2024, 11, 3, 5, 30);
        // 2:30 on 10 March 2024 is skipped; the standard offset from before the jump gives 2:30 +
        // 5 h = 7:30 UTC.
        QTest::newRow("hour that does not exist: offset before the gap")
            << QByteArray("America/New_York") << at(2024, 3, 10, 2, 30) << at(2024, 3, 10, 7, 30);
    }
    void localToUtcInZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, local);
        QFETCH(QDateTime, utc);
        const QTimeZone tz(zone);
        // A host without data for the zone fails here, rather than at the comparison with a
        // confusing result.
        QVERIFY(tz.isValid());
        const QDateTime result = LocalToUTC(local, tz);
        // QDateTime equality compares instants only, so the UTC tag of the result is checked
        // separately.
        QCOMPARE(result.timeSpec(), Qt::UTC);
        QCOMPARE(result, utc);
    }

    void localToUtcUsesTheSystemZone()
    {
        qputenv("TZ", "Europe/Berlin");
        // Without tzset the new TZ value would not be seen by local-time conversions.
        tzset();
        // The wall clock counts, whatever zone the value is tagged with.
        QCOMPARE(LocalToUTC(QDateTime(QDate(2024, 7, 1), QTime(12, 0))), at(2024, 7, 1, 10));
        QCOMPARE(LocalToUTC(at(2024, 12, 1, 12)), at(2024, 12, 1, 11));
        qputenv("TZ", "America/New_York");
        tzset();
        QCOMPARE(LocalToUTC(QDateTime(QDate(2024, 7, 1), QTime(12, 0))), at(2024, 7, 1, 16));
    }

    void localToUtcRaisesForAnUnknownZone()
    {
        // The id does not name a zone, so the QTimeZone is invalid and LocalToUTC must throw
        // rather than guess an offset.
        QVERIFY_THROWS_EXCEPTION(SystemInfoError,
                                 LocalToUTC(at(2024, 7, 1, 12), QTimeZone("Nowhere/Atlantis")));
    }

    void computeTzDate_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("dayOfWeek");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QDateTime>("expected");
        const QTime two(2, 0);
        // A year of 0 makes the rule relative, resolved in the year of "when". In the 2023 row,
        // "when" is 31 December 2023, so the last Sunday of October 2023, the 29th, is returned.
        QTest::newRow("last Sunday of October 2024")
            << 0 << 10 << 0 << 5 << at(2024, 1, 1, 0) << QDateTime(QDate(2024, 10, 27), two, Qt::UTC);
        QTest::newRow("last Sunday of October 2023")
            << 0 << 10 << 0 << 5 << at(2023, 12, 31, 23) << QDateTime(QDate(2023, 10, 29), two, Qt::UTC);
        // March 2024 has Sundays on the 3rd, 10th, 17th, 24th and 31st, so the last one falls on
        // the month's final day.
        QTest::newRow("last Sunday of March on the 31st")
            << 0 << 3 << 0 << 5 << at(2024, 6, 1, 0) << QDateTime(QDate(2024, 3, 31), two, Qt::UTC);
        QTest::newRow("fifth Sunday that exists")
            << 0 << 9 << 0 << 5 << at(2024, 6, 1, 0) << QDateTime(QDate(2024, 9, 29), two, Qt::UTC);
        // February 2023 has Tuesdays on the 7th, 14th, 21st and 28th and no fifth one, so "last"
        // resolves to the 28th.
        QTest::newRow("last Tuesday of February steps back")
            << 0 << 2 << 2 << 5 << at(2023, 6, 1, 0) << QDateTime(QDate(2023, 2, 28), two, Qt::UTC);
        QTest::newRow("second Sunday of March")
            << 0 << 3 << 0 << 2 << at(2024, 6, 1, 0) << QDateTime(QDate(2024, 3, 10), two, Qt::UTC);
        QTest::newRow("first Sunday of November")
            << 0 << 11 << 0 << 1 << at(2024, 6, 1, 0) << QDateTime(QDate(2024, 11, 3), two, Qt::UTC);
        QTest::newRow("first Saturday on the 1st")
            << 0 << 6 << 6 << 1 << at(2024, 6, 1, 0) << QDateTime(QDate(2024, 6, 1), two, Qt::UTC);
        // With a year set, day is read as a day of the month, 4 April 2010, whatever "when" is.
        QTest::newRow("absolute rule") << 2010 << 4 << 0 << 4 << at(2024, 6, 1, 0)
                                       << QDateTime(QDate(2010, 4, 4), two, Qt::UTC);
        // Month 0 means there is no transition, and the result is an invalid QDateTime.
        QTest::newRow("no transition") << 0 << 0 << 0 << 5 << at(2024, 6, 1, 0) << QDateTime();
    }
    void computeTzDate()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, dayOfWeek);
        QFETCH(int, day);
        QFETCH(QDateTime, when);
        QFETCH(QDateTime, expected);
        TzTransitionRule rule = relative(month, dayOfWeek, day, QTime(2, 0));
        rule.year = year;
        const QDateTime result = ComputeTzDate(rule, when);
        // The value is compared only when a transition is expected; otherwise matching invalidity
        // is enough.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(result, expected);
    }

    void isDaylightSavingsTime_data()
    {
        QTest::addColumn<bool>("southern");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<bool>("expected");
        QTest::newRow("US July") << false << at(2024, 7, 1, 12) << true;
        QTest::newRow("US January") << false << at(2024, 1, 15, 12) << false;
        // "when" is compared with the rule times as given, with no bias applied. Daylight begins
        // exactly at 2:00 on 10 March, so 1:59 is still standard time.
        QTest::newRow("US just before the start") << false << at(2024, 3, 10, 1, 59) << false;
        QTest::newRow("US at the start") << false << at(2024, 3, 10, 2) << true;
        // The end is inclusive: 2:00 on 3 November still counts as daylight, and 2:01 does not.
        QTest::newRow("US at the end") << false << at(2024, 11, 3, 2) << true;
        QTest::newRow("US just after the end") << false << at(2024, 11, 3, 2, 1) << false;
        // Sydney's daylight start month is later than its end month, so daylight covers the turn
        // of the year. January and December are daylight, and July is not.
        QTest::newRow("Sydney January") << true << at(2024, 1, 15, 12) << true;
        QTest::newRow("Sydney July") << true << at(2024, 7, 15, 12) << false;
        QTest::newRow("Sydney December") << true << at(2024, 12, 25, 12) << true;
        // The first Sunday of April 2024 is the 7th; 3:00 still counts as daylight, and 3:01 does
        // not.
        QTest::newRow("Sydney at the end") << true << at(2024, 4, 7, 3) << true;
        QTest::newRow("Sydney after the end") << true << at(2024, 4, 7, 3, 1) << false;
    }
    void isDaylightSavingsTime()
    {
        QFETCH(bool, southern);
        QFETCH(QDateTime, when);
        QFETCH(bool, expected);
        QCOMPARE(IsDaylightSavingsTime(southern ? sydney() : usEastern(), when), expected);
    }

    // If either rule has month 0, no time is ever daylight, even mid-July.
    void zoneWithoutDaylightRuleIsNeverDaylight()
    {
        TzInfo z = usEastern();
        z.standardDate.month = 0;
        QVERIFY(!IsDaylightSavingsTime(z, at(2024, 7, 1, 12)));
        z = usEastern();
        z.daylightDate.month = 0;
        QVERIFY(!IsDaylightSavingsTime(z, at(2024, 7, 1, 12)));
    }

private:
    QByteArray m_savedTz;
    bool m_hadTz = false;
};

ZQX_TEST_CLASS(TestTimeZone)
#include "tst_timezone.moc"
