#pragma once
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zqx::accounts {

// The agency's calendar: one SCHEDULER row per event, each in the calendar of
// one user (RESOURCEID, the producer code).
//
// Storage of the kinds of rows (EVENTTYPE):
//   0  a single event;
//   1  the pattern of a recurring series: RECURRENCEINFO holds its rule as an
//      iCalendar RRULE value (UTF-8), e.g. "FREQ=WEEKLY;UNTIL=20250331T090000",
//      expanded from EVENTSTART in local wall-clock time, so a series keeps
//      its hour across daylight-saving changes;
//   4  a removed occurrence of a series: PARENTID the pattern,
//      RECURRENCEINDEX the occurrence's number (0 the first), EVENTSTART its
//      start.
// EVENTOPTIONS 3 marks an all-day event.
struct CalendarEvent
{
    enum Type { Single = 0, Pattern = 1, RemovedOccurrence = 4 };

    qint64 id = 0;
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
    QString message;
    int type = Single;
    int options = 0;
    int labelColor = 0;
    qint64 parentId = 0;
    int recurrenceIndex = -1;
    QString rule; // RRULE value of a pattern
    QString resourceId;

    bool allDay() const { return options == 3; }
    bool recurring() const { return type == Pattern && !rule.isEmpty(); }
};

// One showing of an event in a view: a single event, or one occurrence of a
// series (its pattern's values at the occurrence's time).
struct CalendarOccurrence
{
    CalendarEvent event;
    int index = -1; // the occurrence's number in its series; -1 for a single event
    QDateTime start;
    QDateTime finish;
};

// A user's calendar.
struct CalendarResource
{
    QString id;   // producer code
    QString name; // producer name
    QColor color;
    qint64 storedColor = 0; // SCHEDULERCOLOR; 0 when none was chosen
};

class CalendarEvents
{
public:
    explicit CalendarEvents(const QString &connectionName);

    // The starts of a series' occurrences from `start` by its RRULE that
    // begin in [from, to), with their occurrence numbers, at most `limit`.
    // Throws zqx::Error for a rule that cannot be read.
    struct Start
    {
        int index = 0;
        QDateTime start;
    };
    static QList<Start> ExpandRule(const QString &rule, const QDateTime &start, const QDateTime &from,
                                   const QDateTime &to, int limit = 5000);
    // The start of a series' last occurrence; nothing when it never ends.
    static std::optional<QDateTime> LastOccurrence(const QString &rule, const QDateTime &start);
    // "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20250331T235959" and the like,
    // from the event editor's choices. frequency: "DAILY", "WEEKLY",
    // "MONTHLY", "YEARLY"; days: 1 Monday .. 7 Sunday (weekly only); until
    // invalid and count 0: no end.
    static QString BuildRule(const QString &frequency, int interval, const QList<int> &days, const QDate &until,
                             int count);

    // The calendars: every user in the order read, with his colour or, when
    // he has none, the next of the fixed palette.
    QList<CalendarResource> Resources() const;
    static QColor PaletteColor(int n);
    // Stores a user's calendar colour.
    void SetResourceColor(const QString &resourceId, const QColor &color);

    // The events of the given calendars (all when empty) showing in
    // [from, to), series expanded, removed occurrences left out, by start.
    QList<CalendarOccurrence> Occurrences(const QDateTime &from, const QDateTime &to,
                                          const QStringList &resources = {}) const;
    std::optional<CalendarEvent> Event(qint64 id) const;

    // Saves an event (inserts when its id is 0) and returns its id. An event
    // without a calendar gets `defaultResource`.
    qint64 Save(CalendarEvent event, const QString &defaultResource);
    // Deletes an event; a pattern goes with its removed occurrences.
    void Remove(qint64 id);
    // Leaves one occurrence of a series out.
    void RemoveOccurrence(const CalendarOccurrence &occurrence);

    // "Remove old events": the events that start before `cutoff`, of one
    // calendar (empty: everyone's). A series goes only when its last
    // occurrence is before the cut-off, and then with its removed
    // occurrences; a series that still has occurrences on or after the
    // cut-off stays whole. One transaction.
    struct Removal
    {
        int before = 0;
        int after = 0;
    };
    Removal RemoveOldEvents(const QDateTime &cutoff, const QString &resourceId = {});

    // The to-do pane: the user's tasks (PNAME his name), all, open or done,
    // open ones first, by due date.
    enum class TaskFilter { All, Pending, Completed };
    struct TodoTask
    {
        qint64 key = 0;
        bool done = false;
        QDate due;
        QString client;
        QString task; // action - description
    };
    QList<TodoTask> Tasks(const QString &userName, TaskFilter filter) const;
    // Ticks a task done or open again, stamped with its writer.
    void SetTaskDone(qint64 key, bool done);

    // The iCalendar text of the given events (RFC 5545: UTC times, escaped
    // and folded text, one UID per event that stays the same on every export,
    // the series' rule). `now` is the export's moment.
    static QString ExportICalendar(const QList<CalendarEvent> &events, const QDateTime &now);

private:
    QString m_connection;
};

} // namespace zqx::accounts
