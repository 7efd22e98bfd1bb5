#include "core/app/ReportingPeriod.h"

namespace zqx {

QDate ReportingPeriod::firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QDate ReportingPeriod::endingFor(const QDate &beginning)
{
    return beginning.addMonths(1).addDays(-1);
}

QDate ReportingPeriod::thisMonth(const QDate &today)
{
    return firstOfMonth(today);
}

// Counting from the first of today's month keeps the first of a month from
// falling into the wrong month.
QDate ReportingPeriod::nextMonth(const QDate &today)
{
    return firstOfMonth(today).addMonths(1);
}

QDate ReportingPeriod::lastMonth(const QDate &today)
{
    return firstOfMonth(today).addMonths(-1);
}

} // namespace zqx
