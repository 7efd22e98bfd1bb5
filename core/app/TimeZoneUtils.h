#pragma once
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace zqx {

// ---- local time to UTC (the calendar export)

// The wall-clock date and time of `local` (whatever zone it is tagged with) read in
// the system's time zone, as UTC, by the zone's real rules (all years, not
// only the current rule).
// A wall-clock time that occurs twice (the hour the clocks go back) is taken
// at its first, daylight-saving occurrence; one that does not exist (the hour
// the clocks go forward) is read with the offset in force before the gap, as
// iCalendar does. Raises SystemInfoError when the zone cannot be read.
QDateTime LocalToUTC(const QDateTime &local);
// The same in a given zone.
QDateTime LocalToUTC(const QDateTime &local, const QTimeZone &zone);

// ---- transition rules of a zone, in the form the system's time-zone record
// gives them: pure routines over wall-clock readings, for tests and tools.

// One transition: absolute (year given: that date) or relative (year 0: the
// `day`-th `dayOfWeek` of `month` every year, day 5 meaning the last one).
// month 0 means the zone has no such transition.
struct TzTransitionRule
{
    int year = 0;      // 0: relative rule
    int month = 0;     // 1..12; 0: no transition
    int dayOfWeek = 0; // 0 = Sunday .. 6 = Saturday (relative rules)
    int day = 0;       // relative: week 1..5 (5 = last); absolute: day of month
    QTime time{0, 0};  // wall-clock time of the change
};

// A zone: UTC = local time + bias (minutes) + the standard or daylight bias.
struct TzInfo
{
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    TzTransitionRule standardDate; // when daylight saving ends
    TzTransitionRule daylightDate; // when daylight saving begins
};

// The date-time of the transition in the year of `when`: an absolute rule
// gives its own date; a relative rule takes the first such weekday of the
// month, adds (week - 1) weeks and steps back a week when that passes the
// month's end. The result is a wall-clock reading in the rule's zone; it
// carries Qt::UTC only so that no local-time rule can move it (the start of
// daylight saving lies in the local gap by definition). Invalid when the
// rule has month 0 or cannot give a date.
QDateTime ComputeTzDate(const TzTransitionRule &rule, const QDateTime &when);

// Whether the wall-clock reading `when` falls in daylight saving time under
// the zone's rules: false when either transition has month 0; otherwise from
// the daylight start up to and including the standard start of that year.
// In a southern-hemisphere zone, where daylight saving spans the new year
// (daylight start after standard start in the year), that is from the
// daylight start to the year's end and from its beginning up to and
// including the standard start.
bool IsDaylightSavingsTime(const TzInfo &zone, const QDateTime &when);

} // namespace zqx
