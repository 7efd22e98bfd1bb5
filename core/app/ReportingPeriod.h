#pragma once
#include <QDate>

namespace zqx {

// The date arithmetic of the reporting-period picker. Adding a month is a
// calendar month with the day clipped to the month's end.
class ReportingPeriod
{
public:
    static QDate firstOfMonth(const QDate &date);
    // The ending that follows a beginning: one month on, less a day.
    static QDate endingFor(const QDate &beginning);
    // First day of the month that contains today.
    static QDate thisMonth(const QDate &today);
    // First day of the calendar month after today's, on every day of the month
    // (the first included).
    static QDate nextMonth(const QDate &today);
    // First day of the calendar month before today's, on every day of the month
    // (the first included).
    static QDate lastMonth(const QDate &today);
};

} // namespace zqx
