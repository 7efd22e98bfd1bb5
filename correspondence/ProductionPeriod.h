#pragma once
#include <QDate>

namespace zqx::correspondence {

// The ending date the "Period" dialog proposes for a beginning date: one
// month later less one day (1 March -> 31 March). A beginning on the last
// day of its month ends on the last day of the next month, so that 31
// January covers February to its end rather than stopping on the 27th.
inline QDate productionPeriodEnd(const QDate &begin)
{
    if (!begin.isValid())
        return {};
    if (begin.day() == begin.daysInMonth()) {
        const QDate next = begin.addDays(1);
        return QDate(next.year(), next.month(), next.daysInMonth());
    }
    return begin.addMonths(1).addDays(-1);
}

} // namespace zqx::correspondence
