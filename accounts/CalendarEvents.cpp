/*
 * Stores the shared calendar in SCHEDULER and expands its repeating events with libical, using
 * prepared queries on a named connection. Rows of type 0 (or null) are single events, and rows of
 * type 1 are series with a recurrence rule in RECURRENCEINFO. Rows of type 4 mark occurrences
 * removed from a series, through PARENTID and RECURRENCEINDEX. Occurrences combines these three
 * kinds for a time window, and Save, Remove and RemoveOldEvents change a series together with its
 * child rows inside one transaction each. Resource colours in PRODUCERS, the to-do tasks in
 * PENDING and an iCalendar export use the same connection.
 */
#include "accounts/CalendarEvents.h"

#include "core/app/Errors.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"

#include <libical/ical.h>

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cstdlib>

namespace zqx::accounts {

namespace {

// A single message is used for every database failure, and the driver's own error text goes along
// as DatasetError's second argument.
const QString kFailure = QStringLiteral("The calendar could not be read or saved.");

struct Binding
{
    const char *name;
    QVariant value;
};

// Takes the named connection without opening it, prepares the statement, binds each name with a
// leading colon and executes it. A failure to prepare or execute throws, so a returned query has
// always run. The query is forward-only because each caller reads its rows once, in order.
QSqlQuery exec(const QString &connection, const QString &sql, std::initializer_list<Binding> values = {})
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatasetError(kFailure, q.lastError().text());
    for (const Binding &b : values)
        q.bindValue(QLatin1Char(':') + QLatin1String(b.name), b.value);
    if (!q.exec())
        throw DatasetError(kFailure, q.lastError().text());
    return q;
}

// Copies the wall-clock fields with no time zone, so a series is expanded in the local time it was
// stored in; milliseconds are dropped.
icaltimetype floating(const QDateTime &t)
{
    icaltimetype it = icaltime_null_time();
    it.year = t.date().year();
    it.month = t.date().month();
    it.day = t.date().day();
    it.hour = t.time().hour();
    it.minute = t.time().minute();
    it.second = t.time().second();
    it.is_date = 0;
    return it;
}

icaltimetype utc(const QDateTime &t)
{
    // Goes through seconds since the epoch, so the result is the same instant expressed in UTC.
    return icaltime_from_timet_with_zone(time_t(t.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

struct Rule
{
    icalrecurrencetype recur;
};

// Clears libical's error number first. An empty text, or a text from which no frequency can be
// read, throws Error; for example, "FREQ=WEEKLY;COUNT=3" passes.
Rule readRule(const QString &text)
{
    icalerror_clear_errno();
    const QByteArray bytes = text.trimmed().toUtf8();
    Rule r{icalrecurrencetype_from_string(bytes.constData())};
    if (bytes.isEmpty() || r.recur.freq == ICAL_NO_RECURRENCE)
        throw Error(QStringLiteral("The repetition of this event cannot be read: ") + text);
    return r;
}

template <typename Visit>
void iterate(const QString &rule, const QDateTime &start, Visit visit)
{
    const Rule r = readRule(rule);
    // The iterator starts at the series start; each instance is passed to visit with its
    // zero-based index, and visit returns false to stop the walk.
    icalrecur_iterator *it = icalrecur_iterator_new(r.recur, floating(start));
    if (!it)
        throw Error(QStringLiteral("The repetition of this event cannot be read: ") + rule);
    // A series without end is visited only as far as its visitor wants; the
    // cap keeps a mistaken rule from running for ever.
    for (int index = 0; index < 200000; ++index) {
        const icaltimetype t = icalrecur_iterator_next(it);
        // A null time means the rule has no more instances, for example after COUNT or UNTIL is
        // reached.
        if (icaltime_is_null_time(t))
            break;
        const QDateTime when(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        if (!visit(index, when))
            break;
    }
    icalrecur_iterator_free(it);
}

// Columns are looked up by name, so SELECT * works whatever the column order. A null
// RECURRENCEINDEX reads as -1, the index used for a non-series event, and the rule is stored as
// bytes and decoded as UTF-8.
CalendarEvent readEvent(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    const auto value = [&](const char *name) { return q.value(r.indexOf(QLatin1String(name))); };
    CalendarEvent e;
    e.id = value("EVENTID").toLongLong();
    e.start = value("EVENTSTART").toDateTime();
    e.finish = value("EVENTFINISH").toDateTime();
    e.caption = value("EVENTCAPTION").toString();
    e.location = value("EVENTLOCATION").toString();
    e.message = value("EVENTMESSAGE").toString();
    e.type = value("EVENTTYPE").toInt();
    e.options = value("EVENTOPTIONS").toInt();
    e.labelColor = value("EVENTLABELCOLOR").toInt();
    e.parentId = value("PARENTID").toLongLong();
    e.recurrenceIndex = value("RECURRENCEINDEX").isNull() ? -1 : value("RECURRENCEINDEX").toInt();
    e.rule = QString::fromUtf8(value("RECURRENCEINFO").toByteArray());
    e.resourceId = value("RESOURCEID").toString().trimmed();
    return e;
}

QColor fromTColor(qint64 value)
{
    // Stored colours keep red in the low byte, then green, then blue; for example, 0x0000FF gives
    // pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

CalendarEvents::CalendarEvents(const QString &connectionName)
    : m_connection(connectionName)
{
}

QList<CalendarEvents::Start> CalendarEvents::ExpandRule(const QString &rule, const QDateTime &start,
                                                        const QDateTime &from, const QDateTime &to, int limit)
{
    QList<Start> starts;
    // Instances before from are skipped but still counted, so index stays the position within the
    // whole series. The walk stops at the first instance at or after to, or once limit starts have
    // been collected. For example, for a weekly series, a window covering only its third and
    // fourth weeks yields indices 2 and 3.
    iterate(rule, start, [&](int index, const QDateTime &when) {
        if (when >= to)
            return false;
        if (when >= from)
            starts.append({index, when});
        return starts.size() < limit;
    });
    return starts;
}

std::optional<QDateTime> CalendarEvents::LastOccurrence(const QString &rule, const QDateTime &start)
{
    const Rule r = readRule(rule);
    // A rule with neither COUNT nor UNTIL has no last instance, so nullopt is returned without
    // iterating; "FREQ=DAILY" is one such rule.
    if (r.recur.count == 0 && icaltime_is_null_time(r.recur.until))
        return std::nullopt;
    std::optional<QDateTime> last;
    // Each instance, up to iterate's cap, overwrites the previous one, so the value left is the
    // last instance visited.
    iterate(rule, start, [&](int, const QDateTime &when) {
        last = when;
        return true;
    });
    return last;
}

QString CalendarEvents::BuildRule(const QString &frequency, int interval, const QList<int> &days, const QDate &until,
                                  int count)
{
    // For example, "WEEKLY", interval 2, days {3, 1}, no until and count 5 give
    // FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;COUNT=5; an interval of 1 or less is left out.
    QString rule = QStringLiteral("FREQ=") + frequency;
    if (interval > 1)
        rule += QStringLiteral(";INTERVAL=") + QString::number(interval);
    if (frequency == QLatin1String("WEEKLY") && !days.isEmpty()) {
        static const char *const names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
        QStringList byDay;
        QList<int> sorted = days;
        std::sort(sorted.begin(), sorted.end());
        // Days run from 1 for Monday to 7 for Sunday; values outside that range are dropped, and
        // sorting keeps BYDAY in weekday order.
        for (int d : sorted)
            if (d >= 1 && d <= 7)
                byDay << QLatin1String(names[d - 1]);
        rule += QStringLiteral(";BYDAY=") + byDay.join(QLatin1Char(','));
    }
    // UNTIL wins over COUNT when both are given; it names the last second of that day with no zone
    // letter, so it is a floating local time.
    if (until.isValid())
        rule += QStringLiteral(";UNTIL=") + until.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
    else if (count > 0)
        rule += QStringLiteral(";COUNT=") + QString::number(count);
    return rule;
}

QColor CalendarEvents::PaletteColor(int n)
{
    // silver, olive, silver, green, gray, blue, lime, fuchsia, yellow, teal,
    // maroon, purple, aqua (as stored colour values: blue-green-red).
    static const qint64 palette[] = {0xC0C0C0, 0x008080, 0xC0C0C0, 0x008000, 0x808080, 0xFF0000, 0x00FF00,
                                     0xFF00FF, 0x00FFFF, 0x808000, 0x000080, 0x800080, 0xFFFF00};
    // The double modulo also maps negative n into 0 to 12; for example, n = -1 gives index 12 and
    // n = 14 gives index 1.
    return fromTColor(palette[((n % 13) + 13) % 13]);
}

QList<CalendarResource> CalendarEvents::Resources() const
{
    QList<CalendarResource> list;
    QSqlQuery q = exec(m_connection, QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME, SCHEDULERCOLOR FROM PRODUCERS"));
    int next = 0;
    while (q.next()) {
        CalendarResource r;
        r.id = q.value(0).toString().trimmed();
        r.name = q.value(1).toString().trimmed();
        r.storedColor = q.value(2).toLongLong();
        // A producer with a positive stored colour keeps that colour; the others take palette
        // entries in the order rows arrive, so the assigned colours depend on the row order of
        // PRODUCERS.
        r.color = r.storedColor > 0 ? fromTColor(r.storedColor) : PaletteColor(next++);
        list << r;
    }
    return list;
}

void CalendarEvents::SetResourceColor(const QString &resourceId, const QColor &color)
{
    // Packs red into the low byte, then green, then blue, which is the reverse of fromTColor. The
    // producer key is matched without case.
    const qint64 value = qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
    ScopedTransaction transaction(m_connection);
    exec(m_connection, QStringLiteral("UPDATE PRODUCERS SET SCHEDULERCOLOR = :C WHERE UPPER(PK_PRODUCERS) = UPPER(:K)"),
         {{"C", value}, {"K", resourceId}});
    transaction.commit();
}

QList<CalendarOccurrence> CalendarEvents::Occurrences(const QDateTime &from, const QDateTime &to,
                                                      const QStringList &resources) const
{
    QList<CalendarOccurrence> list;
    // An empty resource list accepts every event; otherwise the event's resource id must match a
    // listed one, ignoring case.
    const auto wanted = [&resources](const CalendarEvent &e) {
        return resources.isEmpty() || resources.contains(e.resourceId, Qt::CaseInsensitive);
    };
    // Selects single events that overlap the window: they start before to and end, or when they
    // have no finish start, at or after from.
    QSqlQuery q = exec(m_connection,
                       QStringLiteral("SELECT * FROM SCHEDULER WHERE COALESCE(EVENTTYPE, 0) = 0 AND EVENTSTART < :TO "
                                      "AND COALESCE(EVENTFINISH, EVENTSTART) >= :FROM"),
                       {{"TO", to}, {"FROM", from}});
    while (q.next()) {
        const CalendarEvent e = readEvent(q);
        if (wanted(e))
            list.append({e, -1, e.start, e.finish.isValid() ? e.finish : e.start});
    }
    QSet<QPair<qint64, int>> removed;
    // Every removed occurrence of every series is loaded as a (series id, index) pair to test
    // instances against.
    q = exec(m_connection, QStringLiteral("SELECT PARENTID, RECURRENCEINDEX FROM SCHEDULER WHERE EVENTTYPE = 4"));
    while (q.next())
        removed.insert({q.value(0).toLongLong(), q.value(1).toInt()});
    // Only a series that starts before to can have an instance in the window.
    q = exec(m_connection, QStringLiteral("SELECT * FROM SCHEDULER WHERE EVENTTYPE = 1 AND EVENTSTART < :TO"),
             {{"TO", to}});
    QList<CalendarEvent> patterns;
    while (q.next())
        patterns << readEvent(q);
    for (const CalendarEvent &p : std::as_const(patterns)) {
        if (!wanted(p) || !p.recurring())
            continue;
        // Each instance keeps the series length in seconds, 0 without a finish. For example, with
        // a 2-hour length and a window starting at 09:00, expansion starts at 07:00, so an
        // instance at 07:30 running until 09:30 is included.
        const qint64 length = p.finish.isValid() ? p.start.secsTo(p.finish) : 0;
        // An occurrence that began before the window may still run into it.
        for (const Start &s : ExpandRule(p.rule, p.start, from.addSecs(-length), to)) {
            // An instance whose series and index match a type-4 row is left out.
            if (removed.contains({p.id, s.index}))
                continue;
            const QDateTime finish = s.start.addSecs(length);
            if (finish < from)
                continue;
            list.append({p, s.index, s.start, finish});
        }
    }
    // stable_sort keeps single events ahead of series instances that share the same start, because
    // the single events were appended first.
    std::stable_sort(list.begin(), list.end(),
                     [](const CalendarOccurrence &a, const CalendarOccurrence &b) { return a.start < b.start; });
    return list;
}

std::optional<CalendarEvent> CalendarEvents::Event(qint64 id) const
{
    // Only the first row is read; nullopt is returned when no event has that key.
    QSqlQuery q = exec(m_connection, QStringLiteral("SELECT * FROM SCHEDULER WHERE EVENTID = :K"), {{"K", id}});
    if (!q.next())
        return std::nullopt;
    return readEvent(q);
}

// Fills a blank resource with the default and checks a series rule before any write, so an
// unreadable rule throws with nothing changed. A new event (id 0) takes its key from
// GEN_SCHEDULER_ID and inserts a bare row, and one UPDATE then writes every column for new and
// existing events alike.
qint64 CalendarEvents::Save(CalendarEvent e, const QString &defaultResource)
{
    if (e.resourceId.trimmed().isEmpty())
        e.resourceId = defaultResource;
    if (e.type == CalendarEvent::Pattern && !e.rule.isEmpty())
        readRule(e.rule);
    ScopedTransaction transaction(m_connection);
    if (e.id == 0) {
        QSqlQuery q = exec(m_connection, QStringLiteral("SELECT NEXT VALUE FOR GEN_SCHEDULER_ID FROM RDB$DATABASE"));
        if (!q.next())
            throw DatasetError(kFailure, QStringLiteral("No key for the event."));
        e.id = q.value(0).toLongLong();
        // The key query is finished before the insert runs on the same connection.
        q.finish();
        exec(m_connection, QStringLiteral("INSERT INTO SCHEDULER (EVENTID) VALUES (:K)"), {{"K", e.id}});
    }
    // A parent id of 0 or less, an index below 0 and an empty rule are written as typed nulls,
    // which readEvent reads back as 0, -1 and an empty rule.
    exec(m_connection,
         QStringLiteral("UPDATE SCHEDULER SET EVENTSTART = :START, EVENTFINISH = :FINISH, EVENTCAPTION = :CAPTION, "
                        "EVENTLOCATION = :LOCATION, EVENTMESSAGE = :MESSAGE, EVENTTYPE = :TYPE, EVENTOPTIONS = "
                        ":OPTIONS, EVENTLABELCOLOR = :LABEL, PARENTID = :PARENT, RECURRENCEINDEX = :RINDEX, "
                        "RECURRENCEINFO = :RINFO, RESOURCEID = :RESOURCE WHERE EVENTID = :K"),
         {{"START", e.start}, {"FINISH", e.finish}, {"CAPTION", e.caption}, {"LOCATION", e.location},
          {"MESSAGE", e.message}, {"TYPE", e.type}, {"OPTIONS", e.options}, {"LABEL", e.labelColor},
          {"PARENT", e.parentId > 0 ? QVariant(e.parentId) : QVariant(QMetaType(QMetaType::LongLong))},
          {"RINDEX", e.recurrenceIndex >= 0 ? QVariant(e.recurrenceIndex) : QVariant(QMetaType(QMetaType::Int))},
          {"RINFO", e.rule.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(e.rule.toUtf8())},
          {"RESOURCE", e.resourceId}, {"K", e.id}});
    // A series whose rule changed starts its removed occurrences afresh.
    if (e.type != CalendarEvent::Pattern)
        exec(m_connection, QStringLiteral("DELETE FROM SCHEDULER WHERE PARENTID = :K"), {{"K", e.id}});
    transaction.commit();
    return e.id;
}

void CalendarEvents::Remove(qint64 id)
{
    // The event's child rows are deleted before the event itself, both inside one transaction.
    ScopedTransaction transaction(m_connection);
    exec(m_connection, QStringLiteral("DELETE FROM SCHEDULER WHERE PARENTID = :K"), {{"K", id}});
    exec(m_connection, QStringLiteral("DELETE FROM SCHEDULER WHERE EVENTID = :K"), {{"K", id}});
    transaction.commit();
}

void CalendarEvents::RemoveOccurrence(const CalendarOccurrence &o)
{
    // An index below 0 marks a single event, which is deleted outright. A series instance instead
    // gets a removed-occurrence row carrying its series id and index, which Occurrences then
    // skips.
    if (o.index < 0) {
        Remove(o.event.id);
        return;
    }
    CalendarEvent removed;
    removed.type = CalendarEvent::RemovedOccurrence;
    removed.parentId = o.event.id;
    removed.recurrenceIndex = o.index;
    removed.start = o.start;
    removed.finish = o.finish;
    removed.resourceId = o.event.resourceId;
    Save(removed, o.event.resourceId);
}

// Counts the whole table before and after, so the difference is the number of rows purged; the
// counts cover every resource even when only one resource is being purged.
CalendarEvents::Removal CalendarEvents::RemoveOldEvents(const QDateTime &cutoff, const QString &resourceId)
{
    Removal removal;
    const QString count = QStringLiteral("SELECT COUNT(*) FROM SCHEDULER");
    QSqlQuery q = exec(m_connection, count);
    removal.before = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    const bool all = resourceId.isEmpty();
    const QString mine = all ? QString() : QStringLiteral(" AND RESOURCEID = :R");
    {
        ScopedTransaction transaction(m_connection);
        // Single events.
        if (all)
            exec(m_connection,
                 QStringLiteral("DELETE FROM SCHEDULER WHERE COALESCE(EVENTTYPE, 0) = 0 AND EVENTSTART < :CUTOFF"),
                 {{"CUTOFF", cutoff}});
        else
            exec(m_connection,
                 QStringLiteral("DELETE FROM SCHEDULER WHERE COALESCE(EVENTTYPE, 0) = 0 AND EVENTSTART < :CUTOFF") + mine,
                 {{"CUTOFF", cutoff}, {"R", resourceId}});
        // Series: only those that have ended before the cut-off.
        QList<qint64> ended;
        // A series that starts before the cut-off is a candidate, and it is purged only when its
        // last instance is also before the cut-off.
        q = all ? exec(m_connection,
                       QStringLiteral("SELECT EVENTID, EVENTSTART, RECURRENCEINFO FROM SCHEDULER WHERE EVENTTYPE = 1 "
                                      "AND EVENTSTART < :CUTOFF"),
                       {{"CUTOFF", cutoff}})
                : exec(m_connection,
                       QStringLiteral("SELECT EVENTID, EVENTSTART, RECURRENCEINFO FROM SCHEDULER WHERE EVENTTYPE = 1 "
                                      "AND EVENTSTART < :CUTOFF") + mine,
                       {{"CUTOFF", cutoff}, {"R", resourceId}});
        while (q.next()) {
            const QString rule = QString::fromUtf8(q.value(2).toByteArray());
            // last starts as the series start, so a series without a rule counts as ended once its
            // start has passed.
            std::optional<QDateTime> last = q.value(1).toDateTime();
            try {
                if (!rule.trimmed().isEmpty())
                    last = LastOccurrence(rule, q.value(1).toDateTime());
            } catch (const Error &) {
                // A rule that cannot be read is kept: nobody can tell when
                // it ends.
                last = std::nullopt;
            }
            // A series with no end, or with an unreadable rule, yields nullopt and is never
            // purged.
            if (last && *last < cutoff)
                ended << q.value(0).toLongLong();
        }
        q.finish();
        // Each ended series is deleted together with its removed-occurrence rows.
        for (qint64 id : std::as_const(ended)) {
            exec(m_connection, QStringLiteral("DELETE FROM SCHEDULER WHERE PARENTID = :K"), {{"K", id}});
            exec(m_connection, QStringLiteral("DELETE FROM SCHEDULER WHERE EVENTID = :K"), {{"K", id}});
        }
        // Removed occurrences whose series is gone.
        exec(m_connection,
             QStringLiteral("DELETE FROM SCHEDULER S WHERE S.EVENTTYPE = 4 AND S.EVENTSTART < :CUTOFF AND NOT EXISTS "
                            "(SELECT 1 FROM SCHEDULER P WHERE P.EVENTID = S.PARENTID)"),
             {{"CUTOFF", cutoff}});
        transaction.commit();
    }
    q = exec(m_connection, count);
    // The second count is taken after the commit, so it reflects the purge.
    removal.after = q.next() ? q.value(0).toInt() : 0;
    return removal;
}

QList<CalendarEvents::TodoTask> CalendarEvents::Tasks(const QString &userName, TaskFilter filter) const
{
    QString condition;
    // Pending treats a null ITEM_SATISFIED as not done; any other filter adds no condition and
    // lists both kinds.
    if (filter == TaskFilter::Pending)
        condition = QStringLiteral(" AND COALESCE(ITEM_SATISFIED, 'N') <> 'Y'");
    else if (filter == TaskFilter::Completed)
        condition = QStringLiteral(" AND ITEM_SATISFIED = 'Y'");
    // The user name is bound as a value, and the filter condition comes from fixed text; rows are
    // ordered by the done flag and then by due date. In SQL a null ACTION_REQUIRED or DESCRIPTION
    // makes the joined text null, which reads as an empty string.
    QSqlQuery q = exec(m_connection,
                       QStringLiteral("SELECT PK_ID, ITEM_SATISFIED, DUE_DATE, CLIENT, ACTION_REQUIRED || ' - ' || "
                                      "DESCRIPTION FROM PENDING WHERE PNAME = :NAME")
                           + condition + QStringLiteral(" ORDER BY ITEM_SATISFIED, DUE_DATE"),
                       {{"NAME", userName}});
    QList<TodoTask> list;
    while (q.next())
        list.append({q.value(0).toLongLong(), q.value(1).toString() == QLatin1String("Y"), q.value(2).toDate(),
                     q.value(3).toString(), q.value(4).toString()});
    return list;
}

void CalendarEvents::SetTaskDone(qint64 key, bool done)
{
    ScopedTransaction transaction(m_connection);
    // The flag and the change stamp, built from the stamp user code and the server's time, are
    // written in the same UPDATE.
    exec(m_connection,
         QStringLiteral("UPDATE PENDING SET ITEM_SATISFIED = :DONE, USER_FOR_LOGGING = :STAMP WHERE PK_ID = :K"),
         {{"DONE", done ? QStringLiteral("Y") : QStringLiteral("N")},
          {"STAMP", ChangeStampText(stampUserCode(), ServerTime(m_connection))}, {"K", key}});
    transaction.commit();
}

QString CalendarEvents::ExportICalendar(const QList<CalendarEvent> &events, const QDateTime &now)
{
    // Builds one VCALENDAR with one VEVENT per event, with all times converted to UTC, and returns
    // its text; PRODID carries the time of export.
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    const QByteArray prodid = (QStringLiteral("-//ZQX V3.0//") + now.toString(QStringLiteral("yyyyMMddhhmmss"))).toUtf8();
    icalcomponent_add_property(calendar, icalproperty_new_prodid(prodid.constData()));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    for (const CalendarEvent &e : events) {
        icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        // An all-day event ends at the local midnight that begins its last
        // stored day, so a one-day event runs from midnight to midnight.
        const QDateTime finish = e.allDay() ? QDateTime(e.finish.date(), QTime(0, 0)) : e.finish;
        icalcomponent_add_property(event, icalproperty_new_dtstart(utc(e.start)));
        // An event without a valid finish gets no DTEND.
        if (finish.isValid())
            icalcomponent_add_property(event, icalproperty_new_dtend(utc(finish)));
        // DTSTAMP and CREATED both take the export time, so each export shows the event as created
        // at that moment.
        icalcomponent_add_property(event, icalproperty_new_dtstamp(utc(now)));
        // The same event keeps its UID on every export, so an outside calendar
        // updates it instead of adding it again.
        const QByteArray uid = (QStringLiteral("ZQX3-EVENT-") + QString::number(e.id)).toUtf8();
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_created(utc(now)));
        const QByteArray description = e.message.toUtf8();
        const QByteArray summary = e.caption.toUtf8();
        const QByteArray location = e.location.toUtf8();
        icalcomponent_add_property(event, icalproperty_new_description(description.constData()));
        icalcomponent_add_property(event, icalproperty_new_summary(summary.constData()));
        icalcomponent_add_property(event, icalproperty_new_location(location.constData()));
        if (e.recurring()) {
            // An unreadable rule makes readRule throw Error, which ends the export.
            icalrecurrencetype recur = readRule(e.rule).recur;
            // With a start in UTC the end of the series must be in UTC too.
            if (!icaltime_is_null_time(recur.until) && !recur.until.is_date) {
                const QDateTime until(QDate(recur.until.year, recur.until.month, recur.until.day),
                                      QTime(recur.until.hour, recur.until.minute, recur.until.second));
                // A floating UNTIL is read as local wall-clock time and converted to that instant
                // in UTC, so a rule from BuildRule ends at 23:59:59 local time.
                if (!icaltime_is_utc(recur.until))
                    recur.until = utc(until);
            }
            icalcomponent_add_property(event, icalproperty_new_rrule(recur));
        }
        icalcomponent_add_component(calendar, event);
    }
    // The _r function returns a string the caller owns; it is copied into a QString and then freed
    // with free, and freeing the calendar also frees its events.
    char *text = icalcomponent_as_ical_string_r(calendar);
    const QString result = QString::fromUtf8(text);
    free(text);
    icalcomponent_free(calendar);
    return result;
}

} // namespace zqx::accounts
