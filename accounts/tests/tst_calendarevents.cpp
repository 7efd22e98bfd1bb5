/*
 * Tests calendar events against a throwaway database and against libical. Recurrence rules are
 * expanded across a daylight-saving change, and stored series are listed, lose single occurrences
 * and are filtered by resource. Old events are purged by a cut-off, rules are built from their
 * parts, resources get colours, and events are exported to iCalendar text that libical must parse
 * back. initTestCase switches the process time zone to New York for the whole class and
 * cleanupTestCase restores it, so every wall-clock time here is New York local time. Each database
 * test builds its own TestDatabase from the base schema plus the producer rows in kUsers.
 */
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounts/CalendarEvents.h"

#include <libical/ical.h>

#include <QtTest>

#include <ctime>

using namespace zqx;
using namespace zqx::accounts;
using zqx::test::TestDatabase;

namespace {

// Three active producers go into each database; only CDE has a stored SCHEDULERCOLOR, so the
// colour test sees one stored value between two fallbacks.
const QStringList kUsers = {
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('ABC', 'Ann Baker', 'A')"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, SCHEDULERCOLOR) "
                   "VALUES ('CDE', 'Carl Dean', 'A', 255)"),
    QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS) VALUES ('FGH', 'Fay Gold', 'A')"),
};

// Weekly series for ABC starting Monday 3 March 2025, 9:00 to 10:00 local time. Its UNTIL at the
// end of 24 March gives exactly four occurrences, on 3, 10, 17 and 24 March, straddling the 9
// March clock change.
CalendarEvent weeklyMeeting()
{
    CalendarEvent e;
    e.type = CalendarEvent::Pattern;
    e.start = QDateTime(QDate(2025, 3, 3), QTime(9, 0));
    e.finish = QDateTime(QDate(2025, 3, 3), QTime(10, 0));
    e.caption = QStringLiteral("Staff meeting");
    e.rule = QStringLiteral("FREQ=WEEKLY;UNTIL=20250324T235959");
    e.resourceId = QStringLiteral("ABC");
    return e;
}

// Returns every SCHEDULER event id as one comma-separated string such as "2,5,6,7,8". The ordered
// subquery sets the order LIST sees. The const_cast lets scalar be called through the const
// reference.
QString ids(const TestDatabase &db)
{
    return const_cast<TestDatabase &>(db)
        .scalar(QStringLiteral("SELECT LIST(EVENTID) FROM (SELECT EVENTID FROM SCHEDULER ORDER BY EVENTID)"))
        .toString();
}

} // namespace

// The calendar's events: series, the clean-up and the iCalendar export.
class TestCalendarEvents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A zone with a daylight-saving change on 9 March 2025.
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        // tzset makes the C library re-read TZ, so local-time conversions follow New York from
        // here on.
        tzset();
    }
    void cleanupTestCase()
    {
        // An empty saved value is treated as TZ having been unset, so TZ is removed rather than
        // set to an empty string.
        if (m_oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldTz);
        tzset();
    }

    // A weekly 9:00 meeting stays at 9:00 on the wall clock after the clocks
    // change, and ends with its end date.
    void weeklySeriesAcrossDaylightSaving()
    {
        const CalendarEvent e = weeklyMeeting();
        // The window covers all of 2025, wider than the series, so the four results are bounded by
        // the rule's UNTIL and not by the window.
        const auto starts = CalendarEvents::ExpandRule(e.rule, e.start, QDateTime(QDate(2025, 1, 1), QTime(0, 0)),
                                                       QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        QList<QDateTime> expected;
        for (int day : {3, 10, 17, 24})
            expected << QDateTime(QDate(2025, 3, day), QTime(9, 0));
        QList<QDateTime> got;
        for (const auto &s : starts)
            got << s.start;
        QCOMPARE(got, expected);
        // Before the change 9:00 is 14:00 UTC, after it 13:00 UTC.
        QCOMPARE(got.first().toUTC().time(), QTime(14, 0));
        QCOMPARE(got.last().toUTC().time(), QTime(13, 0));
        // Occurrence indices count from zero, so the fourth start, 24 March, has index 3.
        QCOMPARE(starts.last().index, 3);
    }

    void occurrencesOfAStoredSeries()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kUsers);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        CalendarEvents calendar(db.connectionName());
        // Save returns the new row's id, which each listed occurrence carries back in event.id.
        const qint64 id = calendar.Save(weeklyMeeting(), QStringLiteral("ABC"));
        // The week of the change shows the one meeting of that week.
        auto list = calendar.Occurrences(QDateTime(QDate(2025, 3, 9), QTime(0, 0)),
                                         QDateTime(QDate(2025, 3, 16), QTime(0, 0)));
        // The 9 to 16 March window holds only the 10 March start; 3 and 17 March fall outside it.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().start, QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        QCOMPARE(list.first().finish, QDateTime(QDate(2025, 3, 10), QTime(10, 0)));
        QCOMPARE(list.first().event.id, id);
        // One occurrence left out; the others stay.
        calendar.RemoveOccurrence(list.first());
        // All of March would give four starts; after the removal three remain.
        list = calendar.Occurrences(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0)));
        QCOMPARE(list.size(), 3);
        // Another user's calendar does not show it.
        QVERIFY(calendar.Occurrences(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 4, 1), QTime(0, 0)),
                                     {QStringLiteral("CDE")})
                    .isEmpty());
    }

    void eventWithoutCalendarGoesToTheUser()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kUsers);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        CalendarEvent e;
        e.start = QDateTime(QDate(2025, 5, 1), QTime(8, 0));
        e.finish = e.start.addSecs(1800);
        // The event has no resourceId of its own, so Save stores the user passed as its second
        // argument, CDE, as RESOURCEID.
        const qint64 id = CalendarEvents(db.connectionName()).Save(e, QStringLiteral("CDE"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT RESOURCEID FROM SCHEDULER WHERE EVENTID = ") + QString::number(id))
                     .toString(),
                 QStringLiteral("CDE"));
    }

    // Cut-off 1 April 2025: the old single event goes, the series that ended
    // in March goes with its left-out occurrence, the series that runs on
    // (without end, or ending in May) stays, newer events stay.
    void removeOldEventsKeepsLiveSeries()
    {
        // Rows 4 and 7 point through PARENTID at series 3 and 6. Row 6's 200 daily occurrences
        // from 1 January run past the cut-off, row 5 has no end, and row 8 belongs to CDE.
        TestDatabase db(TestDatabase::BaseSchema{}, kUsers + QStringList{
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID) VALUES (1, 0, '2025-03-01 10:00', 'ABC')"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID) VALUES (2, 0, '2025-04-02 10:00', 'ABC')"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, RECURRENCEINFO) VALUES "
                           "(3, 1, '2025-01-06 09:00', 'ABC', 'FREQ=WEEKLY;UNTIL=20250324T235959')"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, PARENTID, RECURRENCEINDEX) "
                           "VALUES (4, 4, '2025-01-13 09:00', 'ABC', 3, 1)"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, RECURRENCEINFO) VALUES "
                           "(5, 1, '2024-01-01 09:00', 'ABC', 'FREQ=MONTHLY')"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, RECURRENCEINFO) VALUES "
                           "(6, 1, '2025-01-01 09:00', 'ABC', 'FREQ=DAILY;COUNT=200')"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID, PARENTID, RECURRENCEINDEX) "
                           "VALUES (7, 4, '2025-01-02 09:00', 'ABC', 6, 1)"),
            QStringLiteral("INSERT INTO SCHEDULER (EVENTID, EVENTTYPE, EVENTSTART, RESOURCEID) VALUES (8, 0, '2025-02-01 10:00', 'CDE')"),
        });
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        CalendarEvents calendar(db.connectionName());
        const QDateTime cutoff(QDate(2025, 4, 1), QTime(0, 0));
        auto removal = calendar.RemoveOldEvents(cutoff, QStringLiteral("ABC"));
        // For ABC, event 1 goes, series 3 goes together with its child 4, and 2, 5, 6 and 7 stay;
        // CDE's row 8 is untouched.
        QCOMPARE(ids(db), QStringLiteral("2,5,6,7,8"));
        // before and after count every SCHEDULER row, CDE's included: eight before, five after.
        QCOMPARE(removal.before, 8);
        QCOMPARE(removal.after, 5);
        // Without a resource the purge covers every user, so CDE's February event 8 goes too.
        removal = calendar.RemoveOldEvents(cutoff);
        QCOMPARE(ids(db), QStringLiteral("2,5,6,7"));
    }

    void buildRule_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("rule");
        // A count of 0 and a null until add nothing, and an interval of 1 is left out of the rule.
        QTest::newRow("daily") << "DAILY" << 1 << QList<int>{} << QDate() << 0 << "FREQ=DAILY";
        // Days given as {3, 1} come out as MO,WE, so they are ordered, and the until date becomes
        // that day's 23:59:59.
        QTest::newRow("every 2 weeks on Monday and Wednesday until")
            << "WEEKLY" << 2 << QList<int>{3, 1} << QDate(2025, 6, 30) << 0
            << "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20250630T235959";
        QTest::newRow("monthly, ten times") << "MONTHLY" << 1 << QList<int>{} << QDate() << 10 << "FREQ=MONTHLY;COUNT=10";
    }
    void buildRule()
    {
        QFETCH(QString, frequency);
        QFETCH(int, interval);
        QFETCH(QList<int>, days);
        QFETCH(QDate, until);
        QFETCH(int, count);
        QFETCH(QString, rule);
        QCOMPARE(CalendarEvents::BuildRule(frequency, interval, days, until, count), rule);
    }

    void resourcesTakeTheirColourOrThePalette()
    {
        TestDatabase db(TestDatabase::BaseSchema{}, kUsers);
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        // The stored 255 comes out as pure red; the two producers without a colour get palette
        // colours instead.
        const auto list = CalendarEvents(db.connectionName()).Resources();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).color, QColor(0xC0, 0xC0, 0xC0)); // silver
        QCOMPARE(list.at(1).color, QColor(255, 0, 0));       // stored: red
        QCOMPARE(list.at(2).color, QColor(0x80, 0x80, 0x00)); // olive
    }

    // The export parses; all-day events run midnight to midnight; text is
    // escaped; the UID follows the event; the series keeps its rule.
    void exportParsesWithLibical()
    {
        CalendarEvent meeting = weeklyMeeting();
        meeting.id = 41;
        // The newline, comma and semicolon must appear escaped as \n, \, and \; in the exported
        // DESCRIPTION, as checked below.
        meeting.message = QStringLiteral("Bring the numbers, please\nand the coffee; thanks");
        meeting.location = QStringLiteral("Room 1, upstairs");
        CalendarEvent holiday;
        holiday.id = 42;
        holiday.options = 3;
        holiday.caption = QStringLiteral("Closed");
        // Midnight to the next midnight, local time, in July, when New York is four hours behind
        // UTC.
        holiday.start = QDateTime(QDate(2025, 7, 4), QTime(0, 0));
        holiday.finish = QDateTime(QDate(2025, 7, 5), QTime(0, 0));
        const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
        const QString text = CalendarEvents::ExportICalendar({meeting, holiday}, now);
        QVERIFY(text.contains(QStringLiteral("DESCRIPTION:Bring the numbers\\, please\\nand the coffee\\; thanks")));
        QVERIFY(!text.contains(QStringLiteral("Action-Required")));
        // Each physical line, split on CRLF, may be at most 75 bytes in UTF-8, so long lines such
        // as the description must be folded.
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            QVERIFY2(line.toUtf8().size() <= 75, qPrintable(line));

        // A null result means the text did not parse. The parsed tree is freed with
        // icalcomponent_free at the end.
        icalcomponent *calendar = icalparser_parse_string(text.toUtf8().constData());
        QVERIFY(calendar);
        QCOMPARE(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), 2);
        icalcomponent *first = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
        QCOMPARE(QString::fromUtf8(icalcomponent_get_uid(first)), QStringLiteral("ZQX3-EVENT-41"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_description(first)),
                 QStringLiteral("Bring the numbers, please\nand the coffee; thanks"));
        QCOMPARE(QString::fromUtf8(icalcomponent_get_location(first)), QStringLiteral("Room 1, upstairs"));
        const icaltimetype start = icalcomponent_get_dtstart(first);
        // The series start is written in UTC, so 9:00 local on 3 March, before the change, becomes
        // 14:00.
        QVERIFY(icaltime_is_utc(start));
        QCOMPARE(start.hour, 14); // 9:00 New York in winter
        icalproperty *rrule = icalcomponent_get_first_property(first, ICAL_RRULE_PROPERTY);
        QVERIFY(rrule);
        QCOMPARE(icalproperty_get_rrule(rrule).freq, ICAL_WEEKLY_RECURRENCE);

        // get_next continues from the component get_first returned, giving the holiday.
        icalcomponent *second = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT);
        const icaltimetype dayStart = icalcomponent_get_dtstart(second);
        const icaltimetype dayEnd = icalcomponent_get_dtend(second);
        // Local midnight on 4 and 5 July is 04:00 UTC under daylight saving, so both ends keep
        // their dates at hour 4.
        QCOMPARE(dayStart.day, 4);
        QCOMPARE(dayStart.hour, 4); // local midnight in summer, in UTC
        QCOMPARE(dayEnd.day, 5);
        QCOMPARE(dayEnd.hour, 4);
        icalcomponent_free(calendar);
    }

private:
    // The TZ value found at start, empty when TZ was unset.
    QByteArray m_oldTz;
};

ZQX_TEST_CLASS(TestCalendarEvents)
#include "tst_calendarevents.moc"
