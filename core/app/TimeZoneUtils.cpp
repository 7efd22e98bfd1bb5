#include "TimeZoneUtils.h"

#include "Errors.h"

namespace zqx {

namespace {

// The wall-clock reading alone, tagged as UTC so no zone rule can shift it.
QDateTime wallClock(const QDateTime &dt)
{
    return QDateTime(dt.date(), dt.time(), Qt::UTC);
}

} // namespace

QDateTime LocalToUTC(const QDateTime &local)
{
    return LocalToUTC(local, QTimeZone::systemTimeZone());
}

QDateTime LocalToUTC(const QDateTime &local, const QTimeZone &zone)
{
    if (!zone.isValid())
        throw SystemInfoError(QStringLiteral("Cannot read the time zone \"%1\"")
                                  .arg(QString::fromUtf8(zone.id())));
    if (!local.isValid())
        throw SystemInfoError(QStringLiteral("Not a valid date-time"));

    // The wall-clock numbers taken as if they were UTC; the real instant is
    // that minus the zone's offset at the instant. Offsets a day before and a
    // day after cover both sides of any transition near this time.
    const QDateTime naive = wallClock(local);
    const int before = zone.offsetFromUtc(naive.addDays(-1));
    const int after = zone.offsetFromUtc(naive.addDays(1));

    QDateTime best;
    for (int offset : {before, after}) {
        const QDateTime candidate = naive.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) != offset)
            continue; // this offset is not in force at that instant
        if (!best.isValid() || candidate < best)
            best = candidate; // of two readings, the first occurrence
    }
    if (!best.isValid())
        best = naive.addSecs(-before); // in the gap: the offset before it
    return best;
}

QDateTime ComputeTzDate(const TzTransitionRule &rule, const QDateTime &when)
{
    if (rule.month < 1 || rule.month > 12 || !rule.time.isValid())
        return {};
    if (rule.year != 0) {
        const QDate date(rule.year, rule.month, rule.day);
        return date.isValid() ? QDateTime(date, rule.time, Qt::UTC) : QDateTime();
    }
    if (rule.dayOfWeek < 0 || rule.dayOfWeek > 6 || rule.day < 1 || rule.day > 5)
        return {};

    const QDate first(when.date().year(), rule.month, 1);
    // Qt counts Monday = 1 .. Sunday = 7; the rule counts Sunday = 0 .. Saturday = 6.
    const int firstDow = first.dayOfWeek() % 7;
    QDate date = first.addDays((rule.dayOfWeek - firstDow + 7) % 7 + (rule.day - 1) * 7);
    if (date.month() != rule.month)
        date = date.addDays(-7);
    return QDateTime(date, rule.time, Qt::UTC);
}

bool IsDaylightSavingsTime(const TzInfo &zone, const QDateTime &when)
{
    if (zone.standardDate.month == 0 || zone.daylightDate.month == 0)
        return false;
    const QDateTime daylightStart = ComputeTzDate(zone.daylightDate, when);
    const QDateTime standardStart = ComputeTzDate(zone.standardDate, when);
    if (!daylightStart.isValid() || !standardStart.isValid())
        return false;
    const QDateTime t = wallClock(when);
    if (daylightStart <= standardStart)
        return daylightStart <= t && t <= standardStart;
    return t >= daylightStart || t <= standardStart;
}

} // namespace zqx
