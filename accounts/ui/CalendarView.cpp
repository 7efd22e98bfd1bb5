/*
 * Paints a calendar widget in day, work-week, week, month, timeline or year form from a list of
 * event occurrences, and turns mouse presses into selection changes and activation signals.
 * setMode and setAnchor fix the shown range through firstDay and dayCount, setResources supplies
 * colours and timeline rows, and setOccurrences supplies what to draw. Each paint pass records
 * every event box in m_hits together with its occurrence index, and hit testing walks that list,
 * so a fresh paint must exist before a click can be resolved. Selection is held as
 * event-id/occurrence-index keys, which lets it survive a new occurrence list.
 */
#include "accounts/ui/CalendarView.h"

#include <QLocale>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace zqx::accounts {

namespace {

// The ruler and the two strips above the hour grid also feed timeAt's mapping from mouse position
// to time.
const int kRuler = 56;   // the time ruler's width
const int kHeader = 22;  // day names
const int kAllDay = 22;  // the all-day strip
// Width of the resource-name column at the left of the timeline.
const int kTimelineNames = 110;

// Weeks start on Sunday, as the agency's wall calendars do.
QDate weekStart(const QDate &d)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday). Taking it modulo 7 turns Sunday into 0, so a
    // Sunday returns itself and a Wednesday (3) steps back three days.
    return d.addDays(-(d.dayOfWeek() % 7));
}

} // namespace

CalendarView::CalendarView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cxScheduler"));
    setMouseTracking(false);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void CalendarView::setMode(Mode mode)
{
    m_mode = mode;
    m_hitsDirty = true;
    updateGeometry();
    // The day-column modes, ordered at or before Week, need the header, the all-day strip and
    // every half-hour row so the surrounding area can scroll. The other modes settle for 200
    // pixels.
    setMinimumHeight(mode <= Week ? kHeader + kAllDay + slotCount() * rowHeight() + 2 : 200);
    update();
}

void CalendarView::setAnchor(const QDate &date)
{
    m_anchor = date;
    m_hitsDirty = true;
    update();
}

int CalendarView::dayCount() const
{
    switch (m_mode) {
    case Day:
        return 1;
    case WorkWeek:
        return 5;
    case Week:
    case Timeline:
        return 7;
    case Month:
        // Month always spans six whole weeks, so a month fits whatever weekday it starts on.
        return 42;
    case Year:
        return m_anchor.daysInYear();
    }
    return 1;
}

QDate CalendarView::firstDay() const
{
    switch (m_mode) {
    case Day:
        return m_anchor;
    case WorkWeek:
        // The work week is Monday to Friday: one day after the Sunday week start.
        return weekStart(m_anchor).addDays(1);
    case Week:
    case Timeline:
        return weekStart(m_anchor);
    case Month:
        return weekStart(QDate(m_anchor.year(), m_anchor.month(), 1));
    case Year:
        return QDate(m_anchor.year(), 1, 1);
    }
    return m_anchor;
}

QDate CalendarView::lastDay() const
{
    return firstDay().addDays(dayCount() - 1);
}

int CalendarView::firstSlot() const
{
    // Slots are half hours, so a slot index is the hour times two; an 8:00 work start gives slot
    // 16. The start's minutes are ignored.
    return workTimeOnly ? workStart.hour() * 2 : 0;
}

int CalendarView::slotCount() const
{
    if (!workTimeOnly)
        return 48;
    // The work end is rounded up to a whole slot, then the slots before the work start are
    // subtracted. For 8:00 to 17:15: (1035 + 29) / 30 = 35, minus 16 gives 19 slots. At least two
    // rows are kept.
    return qMax(2, (workEnd.hour() * 60 + workEnd.minute() + 29) / 30 - firstSlot());
}

QSize CalendarView::sizeHint() const
{
    return {800, m_mode <= Week ? kHeader + kAllDay + slotCount() * rowHeight() + 2 : 500};
}

void CalendarView::setResources(const QList<CalendarResource> &resources, const QStringList &shown)
{
    m_resources.clear();
    // Keys are upper-cased so that colorOf and paintTimeline find a resource regardless of how its
    // id is cased.
    for (const CalendarResource &r : resources)
        m_resources.insert(r.id.toUpper(), r);
    m_shown = shown;
    update();
}

void CalendarView::setOccurrences(const QList<CalendarOccurrence> &occurrences)
{
    m_occurrences = occurrences;
    m_hitsDirty = true;
    // Keeps only the selection keys still present in the new list, so the selection survives a
    // refresh but drops vanished occurrences. No selectionChanged is emitted here.
    QList<QString> still;
    for (const CalendarOccurrence &o : occurrences)
        if (m_selected.contains(key(o)))
            still << key(o);
    m_selected = still;
    update();
}

// Two occurrences of one recurring event differ only by index, so both parts are needed to tell
// them apart.
QString CalendarView::key(const CalendarOccurrence &o)
{
    return QString::number(o.event.id) + QLatin1Char('/') + QString::number(o.index);
}

// Returned in the order the keys were selected, each key mapped to the first occurrence that
// carries it.
QList<CalendarOccurrence> CalendarView::selected() const
{
    QList<CalendarOccurrence> list;
    for (const QString &k : m_selected)
        for (const CalendarOccurrence &o : m_occurrences)
            if (key(o) == k) {
                list << o;
                break;
            }
    return list;
}

void CalendarView::clearSelection()
{
    m_selected.clear();
    update();
    Q_EMIT selectionChanged();
}

QColor CalendarView::colorOf(const CalendarOccurrence &o) const
{
    const auto it = m_resources.constFind(o.event.resourceId.toUpper());
    // Occurrences whose resource is unknown are drawn in grey.
    return it == m_resources.cend() ? QColor(0xC0, 0xC0, 0xC0) : it->color;
}

void CalendarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    m_hits.clear();
    // m_hits is rebuilt from scratch on every paint, so it always describes the last picture
    // drawn.
    m_hitsDirty = false;
    switch (m_mode) {
    case Day:
    case WorkWeek:
    case Week:
        // The top of the visible region is how far the widget is scrolled inside its viewport.
        // paintDays draws the header at that offset so it stays in view.
        m_headerOffset = qMax(0, visibleRegion().boundingRect().top());
        paintDays(p);
        break;
    case Month:
        paintMonth(p);
        break;
    case Timeline:
        paintTimeline(p);
        break;
    case Year:
        paintYear(p);
        break;
    }
}

void CalendarView::paintEventBox(QPainter &p, const QRect &r, int index, const QString &text)
{
    // Draws a half-transparent box in the resource colour, outlined thick black when selected, and
    // appends its rectangle to m_hits. Later boxes cover earlier ones, which is why hitAt searches
    // from the end.
    const QBrush before = p.brush();
    const CalendarOccurrence &o = m_occurrences.at(index);
    const bool isSelected = m_selected.contains(key(o));
    QColor fill = colorOf(o);
    fill.setAlpha(150);
    p.setPen(isSelected ? QPen(Qt::black, 2) : QPen(colorOf(o).darker(150)));
    p.setBrush(fill);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    p.setBrush(before);
    m_hits.append({r, index});
}

void CalendarView::paintDays(QPainter &p)
{
    const int days = dayCount();
    // Columns are at least 40 pixels wide; on a narrower widget they run past the right edge.
    const int columnWidth = qMax(40, (width() - kRuler) / days);
    const QDate first = firstDay();
    const int top = kHeader + kAllDay;
    const QLocale locale;
    for (int s = 0; s < slotCount(); ++s) {
        const int slot = firstSlot() + s;
        const int y = top + s * rowHeight();
        // Slot 19, for example, is 9:30.
        const QTime t(slot / 2, (slot % 2) * 30);
        // Work hours are shaded lighter only on weekdays; weekend columns stay uniformly grey.
        const bool work = t >= workStart && t < workEnd;
        for (int d = 0; d < days; ++d) {
            const QDate day = first.addDays(d);
            const bool weekend = day.dayOfWeek() >= 6;
            p.fillRect(QRect(kRuler + d * columnWidth, y, columnWidth, rowHeight()),
                       work && !weekend ? QColor(255, 255, 245) : QColor(245, 245, 250));
        }
        p.setPen(QColor(215, 215, 215));
        p.drawLine(kRuler, y, kRuler + days * columnWidth, y);
        p.setPen(Qt::darkGray);
        if (slot % 2 == 0 || showMinutesOnRuler)
            p.drawText(QRect(0, y, kRuler - 4, rowHeight()), Qt::AlignRight | Qt::AlignVCenter,
                       slot % 2 == 0 ? locale.toString(t, QStringLiteral("h AP")) : QStringLiteral(":30"));
    }
    p.setPen(QColor(180, 180, 180));
    for (int d = 0; d <= days; ++d)
        p.drawLine(kRuler + d * columnWidth, 0, kRuler + d * columnWidth, top + slotCount() * rowHeight());
    p.drawLine(kRuler, top, kRuler + days * columnWidth, top);

    // Events, overlapping ones side by side.
    struct AllDayBox
    {
        int day, lane, index;
    };
    QList<AllDayBox> allDay;
    for (int d = 0; d < days; ++d) {
        const QDateTime dayStart(first.addDays(d), QTime(0, 0));
        const QDateTime dayEnd = dayStart.addDays(1);
        QList<int> timed;
        int allDayColumn = 0;
        for (int i = 0; i < m_occurrences.size(); ++i) {
            const CalendarOccurrence &o = m_occurrences.at(i);
            // Overlap test: the occurrence starts before the day ends and either finishes after
            // the day starts or starts within it. The second condition catches zero-length events
            // at midnight.
            if (!(o.start < dayEnd && (o.finish > dayStart || o.start >= dayStart)))
                continue;
            // Events flagged all day, or lasting 24 hours or more, go to the all-day strip, each
            // in its own lane for that day.
            if (o.event.allDay() || o.start.secsTo(o.finish) >= 24 * 3600) {
                allDay.append({d, allDayColumn++, i});
            } else {
                timed << i;
            }
        }
        QList<QDateTime> columnEnds;
        QList<int> columnOf;
        // Lanes are filled in list order: each timed event takes the first lane whose last event
        // finished by its start, or else opens a new lane. Events at 9–10, 9:30–11 and 10–10:30
        // take lanes 0, 1 and 0.
        for (int i : timed) {
            const CalendarOccurrence &o = m_occurrences.at(i);
            int c = 0;
            while (c < columnEnds.size() && columnEnds.at(c) > o.start)
                ++c;
            if (c == columnEnds.size())
                columnEnds << o.finish;
            else
                columnEnds[c] = o.finish;
            columnOf << c;
        }
        // Every timed event of the day gets the same width, the column split over the lanes used.
        const int lanes = qMax(1, int(columnEnds.size()));
        for (int n = 0; n < timed.size(); ++n) {
            const CalendarOccurrence &o = m_occurrences.at(timed.at(n));
            // Minutes from midnight, clamped to the day, then shifted by the first shown slot.
            // With an 8:00 work start, a 9:00 event gives 540 − 480 = 60 minutes, which is two
            // rows down.
            const qint64 fromMinute = qMax<qint64>(0, dayStart.secsTo(o.start) / 60) - firstSlot() * 30;
            const qint64 toMinute = qMin<qint64>(24 * 60, dayStart.secsTo(o.finish) / 60) - firstSlot() * 30;
            const int y1 = top + int(fromMinute * rowHeight() / 30);
            // A box is at least one row tall, less two pixels, so very short events stay visible.
            const int y2 = qMax(y1 + rowHeight() - 2, top + int(toMinute * rowHeight() / 30));
            const int laneWidth = (columnWidth - 6) / lanes;
            const QRect r(kRuler + d * columnWidth + 3 + columnOf.at(n) * laneWidth, y1, laneWidth, y2 - y1);
            paintEventBox(p, r, timed.at(n),
                          locale.toString(o.start.time(), QStringLiteral("h:mm AP")) + QLatin1Char(' ') + o.event.caption
                              + (o.event.location.isEmpty() ? QString() : QStringLiteral("\n") + o.event.location));
        }
    }

    // The day names and the all-day strip stay on top while the hours scroll.
    const int headerTop = m_headerOffset;
    // Painted after the hour grid, at the scroll offset, so the header covers whatever hours
    // scroll beneath it.
    p.fillRect(QRect(0, headerTop, width(), kHeader + kAllDay), Qt::white);
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        const QRect header(kRuler + d * columnWidth, headerTop, columnWidth, kHeader);
        p.fillRect(header, day == QDate::currentDate() ? QColor(255, 235, 160) : QColor(230, 230, 230));
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, locale.toString(day, QStringLiteral("ddd M/d")));
    }
    p.setPen(QColor(180, 180, 180));
    p.drawLine(0, headerTop + kHeader + kAllDay - 1, kRuler + days * columnWidth, headerTop + kHeader + kAllDay - 1);
    for (const AllDayBox &b : std::as_const(allDay)) {
        // Further all-day lanes shift only 12 pixels, so those boxes overlap and the last one
        // drawn lies on top.
        const QRect r(kRuler + b.day * columnWidth + 2 + b.lane * 12, headerTop + kHeader + 2, columnWidth - 4,
                      kAllDay - 4);
        paintEventBox(p, r, b.index, m_occurrences.at(b.index).event.caption);
    }
}

void CalendarView::paintMonth(QPainter &p)
{
    const QDate first = firstDay();
    const int cellWidth = width() / 7;
    // Six rows fill the height below the header, each at least 40 pixels tall.
    const int cellHeight = qMax(40, (height() - kHeader) / 6);
    const QLocale locale;
    for (int c = 0; c < 7; ++c) {
        const QRect header(c * cellWidth, 0, cellWidth, kHeader);
        p.fillRect(header, QColor(230, 230, 230));
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, locale.dayName(first.addDays(c).dayOfWeek(), QLocale::ShortFormat));
    }
    for (int n = 0; n < 42; ++n) {
        const QDate day = first.addDays(n);
        const QRect cell((n % 7) * cellWidth, kHeader + (n / 7) * cellHeight, cellWidth, cellHeight);
        // Days outside the anchor's month are shaded grey.
        p.fillRect(cell, day.month() == m_anchor.month() ? Qt::white : QColor(240, 240, 240));
        if (day == QDate::currentDate())
            p.fillRect(cell.adjusted(0, 0, 0, -(cellHeight - 16)), QColor(255, 235, 160));
        p.setPen(QColor(190, 190, 190));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        p.setPen(Qt::black);
        p.drawText(cell.adjusted(3, 1, -3, 0), Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
        int line = 0;
        const QDateTime dayStart(day, QTime(0, 0));
        for (int i = 0; i < m_occurrences.size(); ++i) {
            const CalendarOccurrence &o = m_occurrences.at(i);
            if (!(o.start < dayStart.addDays(1) && (o.finish > dayStart || o.start >= dayStart)))
                continue;
            const int y = cell.top() + 16 + line * 16;
            // Events that do not fit in the cell are not drawn, so they cannot be clicked in this
            // view.
            if (y + 15 > cell.bottom())
                break;
            const QString text = o.event.allDay() ? o.event.caption
                                                  : locale.toString(o.start.time(), QStringLiteral("h:mm")) +
                                                        QLatin1Char(' ') + o.event.caption;
            paintEventBox(p, QRect(cell.left() + 2, y, cell.width() - 4, 15), i, text);
            ++line;
        }
    }
}

void CalendarView::paintTimeline(QPainter &p)
{
    const QDate first = firstDay();
    const int dayWidth = qMax(40, (width() - kTimelineNames) / 7);
    const int rowHeightTimeline = 44;
    const QLocale locale;
    for (int d = 0; d < 7; ++d) {
        const QRect header(kTimelineNames + d * dayWidth, 0, dayWidth, kHeader);
        p.fillRect(header, first.addDays(d) == QDate::currentDate() ? QColor(255, 235, 160) : QColor(230, 230, 230));
        p.setPen(Qt::black);
        p.drawText(header, Qt::AlignCenter, locale.toString(first.addDays(d), QStringLiteral("ddd M/d")));
    }
    // One row per id in m_shown, in that order. An id with no resource record uses a
    // default-constructed resource and shows the id as its name.
    for (int row = 0; row < m_shown.size(); ++row) {
        const QString id = m_shown.at(row);
        const CalendarResource r = m_resources.value(id.toUpper());
        const int y = kHeader + row * rowHeightTimeline;
        p.fillRect(QRect(0, y, kTimelineNames, rowHeightTimeline), r.color.lighter(150));
        p.setPen(Qt::black);
        p.drawText(QRect(4, y, kTimelineNames - 8, rowHeightTimeline), Qt::AlignVCenter | Qt::TextWordWrap,
                   r.name.isEmpty() ? id : r.name);
        p.setPen(QColor(200, 200, 200));
        p.drawLine(0, y + rowHeightTimeline, kTimelineNames + 7 * dayWidth, y + rowHeightTimeline);
        const QDateTime from(first, QTime(0, 0));
        int lane = 0;
        for (int i = 0; i < m_occurrences.size(); ++i) {
            const CalendarOccurrence &o = m_occurrences.at(i);
            // Matches the row's id without regard to case, in line with the upper-cased resource
            // keys.
            if (o.event.resourceId.compare(id, Qt::CaseInsensitive) != 0)
                continue;
            // Positions are measured in days from the week's first midnight and clamped to 0 to 7.
            // Events shorter than 30 minutes are first extended to 30 minutes.
            const double x1 = qMax<qint64>(0, from.secsTo(o.start)) / 86400.0;
            const double x2 = qMin<qint64>(7 * 86400, qMax(from.secsTo(o.finish), from.secsTo(o.start) + 1800)) / 86400.0;
            if (x2 <= 0 || x1 >= 7)
                continue;
            // Successive events alternate between two heights within the row so that neighbours
            // overlap less.
            const QRect box(kTimelineNames + int(x1 * dayWidth), y + 3 + (lane % 2) * 20,
                            // Short events are drawn wide enough to read.
                            qMax(qMin(dayWidth - 6, 90), int((x2 - x1) * dayWidth)), 18);
            paintEventBox(p, box, i, o.event.caption);
            ++lane;
        }
    }
    p.setPen(QColor(180, 180, 180));
    for (int d = 0; d <= 7; ++d)
        p.drawLine(kTimelineNames + d * dayWidth, 0, kTimelineNames + d * dayWidth,
                   kHeader + int(m_shown.size()) * rowHeightTimeline);
}

void CalendarView::paintYear(QPainter &p)
{
    const int monthWidth = width() / 4;
    const int monthHeight = height() / 3;
    QSet<QDate> busy;
    for (const CalendarOccurrence &o : m_occurrences)
        for (QDate d = o.start.date(); d <= o.finish.date() && d.year() == m_anchor.year(); d = d.addDays(1))
            busy.insert(d);
    const QLocale locale;
    for (int m = 1; m <= 12; ++m) {
        const QRect area(((m - 1) % 4) * monthWidth, ((m - 1) / 4) * monthHeight, monthWidth, monthHeight);
        p.setPen(Qt::black);
        p.drawText(area.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, locale.monthName(m));
        const QDate firstOfMonth(m_anchor.year(), m, 1);
        const QDate start = weekStart(firstOfMonth);
        const int cw = (area.width() - 8) / 7;
        const int ch = (area.height() - 22) / 6;
        for (int n = 0; n < 42; ++n) {
            const QDate day = start.addDays(n);
            // Each mini month uses a 6×7 grid but shows only its own days.
            if (day.month() != m)
                continue;
            const QRect cell(area.left() + 4 + (n % 7) * cw, area.top() + 20 + (n / 7) * ch, cw, ch);
            if (busy.contains(day))
                p.fillRect(cell, QColor(190, 215, 250));
            QFont f = font();
            f.setBold(busy.contains(day));
            p.setFont(f);
            p.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
        p.setFont(font());
    }
}

void CalendarView::resizeEvent(QResizeEvent *event)
{
    // A new size moves every box, so the recorded hits are stale until the next paint.
    m_hitsDirty = true;
    QWidget::resizeEvent(event);
}

int CalendarView::hitAt(const QPoint &pos)
{
    // The boxes are where the last painting put them; a click that comes
    // before the window was painted again lays them out first.
    if (m_hitsDirty && !size().isEmpty()) {
        // Rendering into a throwaway image runs paintEvent, which refills m_hits for the current
        // size.
        QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
        render(&scratch);
    }
    // Searched from the last box drawn, so the topmost of overlapping boxes wins.
    for (int i = int(m_hits.size()) - 1; i >= 0; --i)
        if (m_hits.at(i).rect.contains(pos))
            return m_hits.at(i).index;
    return -1;
}

// Maps a point to a start time for a new event. Day columns give the half-hour slot, or midnight
// with *allDay set for the header area. Month and timeline give 9:00 on the clicked day, and year
// gives 9:00 on the anchor. allDay must point to a bool.
QDateTime CalendarView::timeAt(const QPoint &pos, bool *allDay) const
{
    *allDay = false;
    if (m_mode <= Week) {
        const int columnWidth = qMax(40, (width() - kRuler) / dayCount());
        const int d = qBound(0, (pos.x() - kRuler) / columnWidth, dayCount() - 1);
        const QDate day = firstDay().addDays(d);
        if (pos.y() < m_headerOffset + kHeader + kAllDay) {
            *allDay = true;
            return QDateTime(day, QTime(0, 0));
        }
        const int slot = firstSlot() + (pos.y() - kHeader - kAllDay) / rowHeight();
        // With the first slot at 16, a click 3.5 rows into the grid gives slot 19, which is 9:30.
        return QDateTime(day, QTime(qBound(0, slot, 47) / 2, (slot % 2) * 30));
    }
    if (m_mode == Month) {
        const int cellWidth = width() / 7;
        const int cellHeight = qMax(40, (height() - kHeader) / 6);
        const int n = qBound(0, (pos.y() - kHeader) / cellHeight, 5) * 7 + qBound(0, pos.x() / cellWidth, 6);
        return QDateTime(firstDay().addDays(n), QTime(9, 0));
    }
    if (m_mode == Timeline) {
        const int dayWidth = qMax(40, (width() - kTimelineNames) / 7);
        return QDateTime(firstDay().addDays(qBound(0, (pos.x() - kTimelineNames) / dayWidth, 6)), QTime(9, 0));
    }
    return QDateTime(m_anchor, QTime(9, 0));
}

void CalendarView::mousePressEvent(QMouseEvent *event)
{
    const int hit = hitAt(event->pos());
    // Without Ctrl, a press replaces the selection, and on empty space it clears it. With Ctrl, it
    // toggles the box under the pointer. selectionChanged fires on every press.
    if (!(event->modifiers() & Qt::ControlModifier))
        m_selected.clear();
    if (hit >= 0) {
        const QString k = key(m_occurrences.at(hit));
        if (m_selected.contains(k))
            m_selected.removeAll(k);
        else
            m_selected << k;
    }
    update();
    Q_EMIT selectionChanged();
}

void CalendarView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int hit = hitAt(event->pos());
    // A double click on a box activates that occurrence. Anywhere else it offers the clicked time
    // for a new event.
    if (hit >= 0) {
        Q_EMIT eventActivated(m_occurrences.at(hit));
        return;
    }
    bool allDay = false;
    const QDateTime start = timeAt(event->pos(), &allDay);
    Q_EMIT slotActivated(start, allDay);
}

} // namespace zqx::accounts
