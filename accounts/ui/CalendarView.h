#pragma once
#include "accounts/CalendarEvents.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QWidget>

namespace zqx::accounts {

// The painted face of the calendar: the day, work-week and week views (days
// side by side on a half-hour time ruler, all-day events on top), the month
// view (six weeks of days), the timeline (one row per calendar across the
// week) and the year view (twelve small months, days with events marked).
// It shows what it is given and reports clicks; it reads nothing itself.
class CalendarView : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Day, WorkWeek, Week, Month, Timeline, Year };

    explicit CalendarView(QWidget *parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setAnchor(const QDate &date);
    QDate anchor() const { return m_anchor; }
    // The days shown, [first, last].
    QDate firstDay() const;
    QDate lastDay() const;

    // Calendars by id: their colours and names (the timeline's rows, in order).
    void setResources(const QList<CalendarResource> &resources, const QStringList &shown);
    void setOccurrences(const QList<CalendarOccurrence> &occurrences);
    const QList<CalendarOccurrence> &occurrences() const { return m_occurrences; }

    // The selected occurrences, in the order they were selected.
    QList<CalendarOccurrence> selected() const;
    void clearSelection();

    bool workTimeOnly = false;
    bool showMinutesOnRuler = true;
    QTime workEnd = QTime(17, 30);
    QTime workStart = QTime(8, 0);

Q_SIGNALS:
    void eventActivated(const zqx::accounts::CalendarOccurrence &occurrence);
    void slotActivated(const QDateTime &start, bool allDay);
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Hit
    {
        QRect rect;
        int index;
    };
    int dayCount() const;
    int rowHeight() const { return 20; }
    int firstSlot() const;
    int slotCount() const;
    QColor colorOf(const CalendarOccurrence &o) const;
    void paintDays(class QPainter &p);
    void paintMonth(class QPainter &p);
    void paintTimeline(class QPainter &p);
    void paintYear(class QPainter &p);
    void paintEventBox(class QPainter &p, const QRect &rect, int index, const QString &text);
    QDateTime timeAt(const QPoint &pos, bool *allDay) const;
    int hitAt(const QPoint &pos);
    static QString key(const CalendarOccurrence &o);

    Mode m_mode = Day;
    QDate m_anchor = QDate::currentDate();
    QList<CalendarOccurrence> m_occurrences;
    QHash<QString, CalendarResource> m_resources;
    QStringList m_shown;
    QList<Hit> m_hits;
    bool m_hitsDirty = true;
    int m_headerOffset = 0; // where the day names are painted while the hours scroll
    QList<QString> m_selected; // keys of selected occurrences
};

} // namespace zqx::accounts
