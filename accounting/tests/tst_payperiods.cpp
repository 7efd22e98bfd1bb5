/*
 * Qt Test cases for pay-period generation and storage. PreparePayPeriods builds one year of
 * periods from a schedule and a start date, and texts() flattens them into "start - end" strings
 * for comparison. ScheduleForCount maps a saved period count back to a schedule. The database
 * cases run SavePayPeriods and LoadPayPeriods against a TestDatabase and show two things: a second
 * save replaces the first list and renumbers it from 1, and a save that fails partway leaves the
 * earlier list untouched.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/PayPeriods.h"

#include <QtTest>

using namespace zqx;
using namespace zqx::test;

namespace {

// Keeps the input order, so list positions match period positions and a whole year can be checked
// with first, at and last.
QStringList texts(const QList<PayPeriod> &periods)
{
    QStringList list;
    for (const PayPeriod &p : periods)
        list << p.startText() + QStringLiteral(" - ") + p.endText();
    return list;
}

} // namespace

class TestPayPeriods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monthlyFromTheFifth()
    {
        // Each monthly period ends the day before the same day of the next month, so a year gives
        // 12 periods and the last one runs into the following January (12/05 - 01/04).
        const QStringList list = texts(PreparePayPeriods(PaySchedule::Monthly, QDate(2026, 1, 5)));
        QCOMPARE(list.size(), 12);
        QCOMPARE(list.first(), QStringLiteral("01/05 - 02/04"));
        QCOMPARE(list.at(1), QStringLiteral("02/05 - 03/04"));
        QCOMPARE(list.last(), QStringLiteral("12/05 - 01/04"));
    }

    void semiMonthlyFromTheFirst()
    {
        // Each month splits at the 15th, and the second half ends on the month's real last day,
        // which is 02/28 in 2026.
        const QStringList list = texts(PreparePayPeriods(PaySchedule::SemiMonthly, QDate(2026, 1, 1)));
        QCOMPARE(list.size(), 24);
        QCOMPARE(list.mid(0, 4), (QStringList{"01/01 - 01/15", "01/16 - 01/31", "02/01 - 02/15", "02/16 - 02/28"}));
        QCOMPARE(list.last(), QStringLiteral("12/16 - 12/31"));
    }

    void semiMonthlyAfterTheFifteenthStartsOnIt()
    {
        // A start on or after the 15th moves back to the 15th, so 03/20 and 03/15 both give 03/15
        // as the start of the first period.
        QCOMPARE(SemiMonthlyStart(QDate(2026, 3, 20)), QDate(2026, 3, 15));
        QCOMPARE(SemiMonthlyStart(QDate(2026, 3, 15)), QDate(2026, 3, 15));
        QCOMPARE(texts(PreparePayPeriods(PaySchedule::SemiMonthly, QDate(2026, 3, 20))).first(),
                 QStringLiteral("03/15 - 03/29"));
    }

    void weeklyAndBiWeekly_data()
    {
        QTest::addColumn<int>("schedule");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        // Periods are 7 days for weekly and 14 days for bi-weekly, starting 01/03. That gives 52
        // and 26 periods, and both years end on 01/01 of the next year.
        QTest::newRow("weekly") << int(PaySchedule::Weekly) << 52 << "01/03 - 01/09" << "01/10 - 01/16"
                                << "12/26 - 01/01";
        QTest::newRow("bi-weekly") << int(PaySchedule::BiWeekly) << 26 << "01/03 - 01/16" << "01/17 - 01/30"
                                   << "12/19 - 01/01";
    }
    void weeklyAndBiWeekly()
    {
        QFETCH(int, schedule);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, last);
        // The schedule goes through the data table as an int and is cast back here.
        const QStringList list = texts(PreparePayPeriods(PaySchedule(schedule), QDate(2026, 1, 3)));
        QCOMPARE(list.size(), count);
        QCOMPARE(list.at(0), first);
        QCOMPARE(list.at(1), second);
        QCOMPARE(list.last(), last);
    }

    void scheduleFromTheSavedCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("schedule"); // -1: none
        QTest::newRow("12") << 12 << int(PaySchedule::Monthly);
        QTest::newRow("24") << 24 << int(PaySchedule::SemiMonthly);
        QTest::newRow("26") << 26 << int(PaySchedule::BiWeekly);
        QTest::newRow("52") << 52 << int(PaySchedule::Weekly);
        // 30 matches none of the four schedules, so ScheduleForCount returns an empty optional.
        QTest::newRow("30") << 30 << -1;
    }
    void scheduleFromTheSavedCount()
    {
        QFETCH(int, count);
        QFETCH(int, schedule);
        const std::optional<PaySchedule> found = ScheduleForCount(count);
        // An empty optional becomes -1, so found and not-found cases compare as plain ints.
        QCOMPARE(found ? int(*found) : -1, schedule);
    }

    void savingTwiceNumbersFromOne()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The weekly list (52 rows) is saved first, then the monthly list, so the checks below
        // show that the second save replaced the first instead of adding to it.
        SavePayPeriods(db.connectionName(), PreparePayPeriods(PaySchedule::Weekly, QDate(2026, 1, 3)));
        SavePayPeriods(db.connectionName(), PreparePayPeriods(PaySchedule::Monthly, QDate(2026, 1, 5)));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PAY_PERIODS").toInt(), 12);
        QCOMPARE(db.scalar("SELECT MIN(PERIOD) FROM PAY_PERIODS").toInt(), 1);
        QCOMPARE(db.scalar("SELECT MAX(PERIOD) FROM PAY_PERIODS").toInt(), 12);
        QCOMPARE(db.scalar("SELECT PERIOD_START || ' - ' || PERIOD_END FROM PAY_PERIODS WHERE PERIOD = 1").toString(),
                 QStringLiteral("01/05 - 02/04"));
        // A row appended by hand takes the next number.
        QCOMPARE(db.scalar("SELECT NEXT VALUE FOR GEN_PAY_PERIODS_ID FROM RDB$DATABASE").toInt(), 13);
        // LoadPayPeriods reads back the same 12 rows that the SQL checks counted.
        QCOMPARE(LoadPayPeriods(db.connectionName()).size(), 12);
    }

    void failedSaveKeepsTheOldList()
    {
        // The trigger rejects any insert with PERIOD above 20. The 12-period monthly save passes,
        // but the 52-period weekly save fails partway through.
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"CREATE EXCEPTION E_NO_PERIOD 'no more periods'",
                         "CREATE TRIGGER PP_REFUSE FOR PAY_PERIODS BEFORE INSERT AS BEGIN "
                         "IF (NEW.PERIOD > 20) THEN EXCEPTION E_NO_PERIOD; END"});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        SavePayPeriods(db.connectionName(), PreparePayPeriods(PaySchedule::Monthly, QDate(2026, 1, 5)));
        bool raised = false;
        try {
            SavePayPeriods(db.connectionName(), PreparePayPeriods(PaySchedule::Weekly, QDate(2026, 1, 3)));
        } catch (const std::exception &) {
            raised = true;
        }
        // The refused insert has to reach the caller as a std::exception, not fail silently.
        QVERIFY(raised);
        // Twelve rows, with period 1 still starting 01/05, show that none of the weekly rows and
        // none of the deletions survived the failed save.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PAY_PERIODS").toInt(), 12);
        QCOMPARE(db.scalar("SELECT PERIOD_START FROM PAY_PERIODS WHERE PERIOD = 1").toString(), QStringLiteral("01/05"));
    }
};

ZQX_TEST_CLASS(TestPayPeriods)
#include "tst_payperiods.moc"
