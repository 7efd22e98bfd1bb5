/*
 * Builds a year of pay periods for a chosen schedule and keeps the list in PAY_PERIODS.
 * PreparePayPeriods computes the start and end of each period in memory. SavePayPeriods then
 * replaces the table with those rows, numbered 1 upward, and moves the key generator to the last
 * number. That lets SavePayPeriodRow give a row added later the next number, or update a row that
 * already has one. Both loaders return the rows in period order.
 */
#include "accounting/PayPeriods.h"

#include <QRegularExpression>

#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"

namespace zqx {

int PeriodsPerYear(PaySchedule schedule)
{
    switch (schedule) {
    case PaySchedule::Monthly: return 12;
    case PaySchedule::SemiMonthly: return 24;
    case PaySchedule::BiWeekly: return 26;
    case PaySchedule::Weekly: return 52;
    }
    // Reached only for a value outside the four enumerators.
    return 12;
}

std::optional<PaySchedule> ScheduleForCount(int periods)
{
    // A count that matches no schedule, such as 10, gives no value; 26 gives BiWeekly.
    for (PaySchedule s : {PaySchedule::Monthly, PaySchedule::SemiMonthly, PaySchedule::BiWeekly, PaySchedule::Weekly})
        if (PeriodsPerYear(s) == periods)
            return s;
    return std::nullopt;
}

QDate SemiMonthlyStart(const QDate &start)
{
    // A start after the 15th moves back to the 15th of its month: the 20th becomes the 15th, and
    // the 10th stays.
    return start.day() > 15 ? QDate(start.year(), start.month(), 15) : start;
}

namespace {

// Thirteen month starts: each one calendar month after the one before (a day
// the month lacks becomes its last day, and the later starts keep it).
QList<QDate> monthStarts(const QDate &start)
{
    QList<QDate> starts{start};
    for (int i = 0; i < 12; ++i)
        starts << starts.last().addMonths(1);
    return starts;
}

} // namespace

QList<PayPeriod> PreparePayPeriods(PaySchedule schedule, const QDate &start)
{
    QList<PayPeriod> periods;
    if (!start.isValid())
        return periods;
    switch (schedule) {
    case PaySchedule::Monthly: {
        const QList<QDate> starts = monthStarts(start);
        // Thirteen starts give twelve periods, each ending the day before the next start.
        for (int k = 0; k < 12; ++k)
            periods << PayPeriod{starts[k], starts[k + 1].addDays(-1)};
        break;
    }
    case PaySchedule::SemiMonthly: {
        const QDate first = SemiMonthlyStart(start);
        // The half length comes from the first month and stays for the year.
        const int half = first.daysInMonth() / 2;
        const QList<QDate> starts = monthStarts(first);
        for (int k = 0; k < 12; ++k) {
            const QDate secondHalf = starts[k].addDays(half);
            periods << PayPeriod{starts[k], secondHalf.addDays(-1)}
                    << PayPeriod{secondHalf, starts[k + 1].addDays(-1)};
        }
        break;
    }
    case PaySchedule::BiWeekly:
    case PaySchedule::Weekly: {
        const int days = schedule == PaySchedule::Weekly ? 7 : 14;
        // Period k runs from start + days*k to the day before the next start, so 52 weeks cover
        // 364 days and 26 fortnights the same.
        for (int k = 0; k < PeriodsPerYear(schedule); ++k)
            periods << PayPeriod{start.addDays(qint64(days) * k), start.addDays(qint64(days) * (k + 1) - 1)};
        break;
    }
    }
    return periods;
}

void SavePayPeriods(const QString &connectionName, const QList<PayPeriod> &periods)
{
    ScopedTransaction transaction(connectionName);
    Dataset clear(connectionName);
    // Every existing row goes, so the new list is numbered from 1 with no gaps.
    clear.setSql(QStringLiteral("DELETE FROM PAY_PERIODS"));
    clear.execute();
    Dataset insert(connectionName);
    insert.setSql(QStringLiteral("INSERT INTO PAY_PERIODS (PERIOD, PERIOD_START, PERIOD_END) "
                                 "VALUES (:PERIOD, :PERIOD_START, :PERIOD_END)"));
    qint64 number = 0;
    for (const PayPeriod &p : periods) {
        insert.setParam(QStringLiteral("PERIOD"), ++number);
        insert.setParam(QStringLiteral("PERIOD_START"), p.startText());
        insert.setParam(QStringLiteral("PERIOD_END"), p.endText());
        insert.execute();
    }
    transaction.commit();
    // The key generator continues after the last number, so a row appended
    // in the grid gets the next one. Generators stand outside transactions:
    // it is set once the rows are saved.
    Dataset generator(connectionName);
    // GEN_ID adds its increment to the generator. Adding LAST minus the current value sets it to
    // LAST: a generator at 40 with 24 rows saved moves by -16 to 24, so the next value is 25.
    generator.setSql(QStringLiteral("SELECT GEN_ID(GEN_PAY_PERIODS_ID, CAST(:LAST AS BIGINT) - "
                                    "GEN_ID(GEN_PAY_PERIODS_ID, 0)) FROM RDB$DATABASE"));
    generator.setParam(QStringLiteral("LAST"), number);
    generator.open();
    generator.close();
}

bool IsPeriodDayText(const QString &text)
{
    // Both parts must be exactly two digits, so "2/9" fails.
    static const QRegularExpression form(QStringLiteral("^(\\d{2})/(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    // A leap year, so that 02/29 is a day the list may name.
    return m.hasMatch() && QDate(2000, m.captured(1).toInt(), m.captured(2).toInt()).isValid();
}

qint64 SavePayPeriodRow(const QString &connectionName, qint64 period, const QString &start, const QString &end)
{
    if (!IsPeriodDayText(start) || !IsPeriodDayText(end))
        throw DatasetError(QStringLiteral("Enter the dates as mm/dd, a month and a day."));
    Dataset write(connectionName);
    // A positive period updates an existing row and must touch exactly one row. Zero or less asks
    // for a new row.
    if (period > 0) {
        write.setSql(QStringLiteral("UPDATE PAY_PERIODS SET PERIOD_START = :PERIOD_START, PERIOD_END = :PERIOD_END "
                                    "WHERE PERIOD = :PERIOD"));
        write.setParam(QStringLiteral("PERIOD"), period);
        write.setParam(QStringLiteral("PERIOD_START"), start);
        write.setParam(QStringLiteral("PERIOD_END"), end);
        if (write.execute() != 1)
            throw DatasetError(QStringLiteral("Pay period %1 is no longer saved.").arg(period));
        return period;
    }
    Dataset next(connectionName);
    // The new number comes from the generator that SavePayPeriods left at the last saved number.
    next.setSql(QStringLiteral("SELECT NEXT VALUE FOR GEN_PAY_PERIODS_ID FROM RDB$DATABASE"));
    next.open();
    const qint64 number = next.field(0).asInteger();
    next.close();
    write.setSql(QStringLiteral("INSERT INTO PAY_PERIODS (PERIOD, PERIOD_START, PERIOD_END) "
                                "VALUES (:PERIOD, :PERIOD_START, :PERIOD_END)"));
    write.setParam(QStringLiteral("PERIOD"), number);
    write.setParam(QStringLiteral("PERIOD_START"), start);
    write.setParam(QStringLiteral("PERIOD_END"), end);
    write.execute();
    return number;
}

QList<SavedPayPeriod> LoadPayPeriodRows(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT PERIOD, PERIOD_START, PERIOD_END FROM PAY_PERIODS ORDER BY PERIOD"));
    q.open();
    QList<SavedPayPeriod> list;
    // first() moves back to the first row before the loop reads forward.
    for (q.first(); !q.eof(); q.next())
        list << SavedPayPeriod{q.field(0).asInteger(), q.field(1).asString(), q.field(2).asString()};
    return list;
}

QList<QPair<QString, QString>> LoadPayPeriods(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT PERIOD_START, PERIOD_END FROM PAY_PERIODS ORDER BY PERIOD"));
    q.open();
    QList<QPair<QString, QString>> list;
    // Only the start and end texts are kept, in period order; the period numbers are dropped.
    for (q.first(); !q.eof(); q.next())
        list << qMakePair(q.field(0).asString(), q.field(1).asString());
    return list;
}

} // namespace zqx
