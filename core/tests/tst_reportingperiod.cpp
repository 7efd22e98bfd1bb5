/*
 * Table tests of the static date helpers of ReportingPeriod. thisMonth, nextMonth and lastMonth
 * turn any day into the first day of its own, the following or the previous month. endingFor gives
 * the last day of a period that starts on a given day.
 */
#include "TestRegistry.h"
#include "core/app/ReportingPeriod.h"

#include <QtTest>

using zqx::ReportingPeriod;

class TestReportingPeriod : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Days at the start, middle and end of a month all give the same results, so only the month
    // counts. The January and December rows check that the year rolls back or forward, and the
    // leap row checks that 29 February is accepted.
    void shortcuts_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("thisMonth");
        QTest::addColumn<QDate>("nextMonth");
        QTest::addColumn<QDate>("lastMonth");
        auto d = [](int y, int m, int day) { return QDate(y, m, day); };
        QTest::newRow("15 March") << d(2027, 3, 15) << d(2027, 3, 1) << d(2027, 4, 1) << d(2027, 2, 1);
        QTest::newRow("1 March") << d(2027, 3, 1) << d(2027, 3, 1) << d(2027, 4, 1) << d(2027, 2, 1);
        QTest::newRow("31 March") << d(2027, 3, 31) << d(2027, 3, 1) << d(2027, 4, 1) << d(2027, 2, 1);
        QTest::newRow("31 January") << d(2027, 1, 31) << d(2027, 1, 1) << d(2027, 2, 1) << d(2026, 12, 1);
        QTest::newRow("1 January") << d(2027, 1, 1) << d(2027, 1, 1) << d(2027, 2, 1) << d(2026, 12, 1);
        QTest::newRow("31 December") << d(2026, 12, 31) << d(2026, 12, 1) << d(2027, 1, 1) << d(2026, 11, 1);
        QTest::newRow("29 February leap") << d(2028, 2, 29) << d(2028, 2, 1) << d(2028, 3, 1) << d(2028, 1, 1);
        QTest::newRow("30 April") << d(2027, 4, 30) << d(2027, 4, 1) << d(2027, 5, 1) << d(2027, 3, 1);
    }
    void shortcuts()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, thisMonth);
        QFETCH(QDate, nextMonth);
        QFETCH(QDate, lastMonth);
        QCOMPARE(ReportingPeriod::thisMonth(today), thisMonth);
        QCOMPARE(ReportingPeriod::nextMonth(today), nextMonth);
        QCOMPARE(ReportingPeriod::lastMonth(today), lastMonth);
    }

    // The rows agree with adding one month, clipped to that month's last day, then stepping back
    // one day. A 10th ends on the 9th of the next month, and a 1st ends on the last day of its own
    // month. 31 January gives 28 February, less a day, so the 27th.
    void endingFollowsBeginning_data()
    {
        QTest::addColumn<QDate>("beginning");
        QTest::addColumn<QDate>("ending");
        QTest::newRow("10 May") << QDate(2027, 5, 10) << QDate(2027, 6, 9);
        QTest::newRow("1 February") << QDate(2027, 2, 1) << QDate(2027, 2, 28);
        QTest::newRow("1 February leap") << QDate(2028, 2, 1) << QDate(2028, 2, 29);
        QTest::newRow("31 January clipped") << QDate(2027, 1, 31) << QDate(2027, 2, 27);
        QTest::newRow("1 December") << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    }
    void endingFollowsBeginning()
    {
        QFETCH(QDate, beginning);
        QFETCH(QDate, ending);
        QCOMPARE(ReportingPeriod::endingFor(beginning), ending);
    }
};

ZQX_TEST_CLASS(TestReportingPeriod)
#include "tst_reportingperiod.moc"
