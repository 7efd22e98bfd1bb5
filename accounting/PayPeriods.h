#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The agency's pay periods of one year, as day-and-month ranges ("mm/dd")
// in PAY_PERIODS; their "start - end" texts are the pay-period values of the
// commission reconciliation rows.
namespace zqx {

enum class PaySchedule { Monthly, SemiMonthly, BiWeekly, Weekly };

struct PayPeriod
{
    QDate start;
    QDate end;
    QString startText() const { return start.toString(QStringLiteral("MM/dd")); }
    QString endText() const { return end.toString(QStringLiteral("MM/dd")); }
    bool operator==(const PayPeriod &) const = default;
};

int PeriodsPerYear(PaySchedule schedule);

// The schedule that a saved list of this many periods was made with; no
// result for a number that no schedule gives (the list was edited by hand).
std::optional<PaySchedule> ScheduleForCount(int periods);

// The semi-monthly schedule starts on the 15th or earlier: a later day moves
// to the 15th of its month. Other days come back unchanged.
QDate SemiMonthlyStart(const QDate &start);

// The periods of a year from `start` (semi-monthly: from SemiMonthlyStart).
QList<PayPeriod> PreparePayPeriods(PaySchedule schedule, const QDate &start);

// Replaces every saved period by `periods`, numbered from 1, in one
// transaction; raises DatasetError when anything fails, and then nothing
// was changed.
void SavePayPeriods(const QString &connectionName, const QList<PayPeriod> &periods);

// A day and month as the grid takes them: "mm/dd" with two digits each, a
// day the month has (29 February included).
bool IsPeriodDayText(const QString &text);

// Saves one row edited in the grid: period `period` gets the two texts, or,
// with `period` 0, a row is appended with the next number. Returns the
// row's number. Raises DatasetError when a text is not "mm/dd" or the write
// fails (nothing changed then).
qint64 SavePayPeriodRow(const QString &connectionName, qint64 period, const QString &start, const QString &end);

struct SavedPayPeriod
{
    qint64 period = 0;
    QString start;
    QString end;
};
// The saved periods with their numbers, in the order of their numbers.
QList<SavedPayPeriod> LoadPayPeriodRows(const QString &connectionName);

// The saved periods as (start, end) texts in the order of their numbers.
QList<QPair<QString, QString>> LoadPayPeriods(const QString &connectionName);

} // namespace zqx
