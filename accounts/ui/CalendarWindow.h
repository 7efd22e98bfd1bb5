#pragma once
#include "accounts/CalendarEvents.h"
#include "accounts/ui/CalendarView.h"

#include <QWidget>

class QAction;
class QCalendarWidget;
class QLabel;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "ZQX Calendar": the agency's shared appointment book, one calendar per user,
// with the day, work-week, week, month, timeline and year views, the date
// navigator, the to-do pane of the user's tasks, the event editor with
// repetition, the users' colours, the iCalendar export and "Remove old
// events". Closing only minimises it; it lives for the whole run.
class CalendarWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CalendarWindow(DataModule &dm, QWidget *parent = nullptr);

    CalendarView *scheduler() const { return m_view; }
    QCalendarWidget *dateNavigator() const { return m_navigator; }
    QTableView *todoGrid() const { return m_todo; }
    QAction *action(const QString &name) const;

    // The calendar's owner: the current user's code when it was made.
    QString owner() const { return m_owner; }
    // The calendars shown (the owner's at first).
    QStringList shownCalendars() const { return m_shown; }
    void setShownCalendars(const QStringList &ids);

    // Rebuilds the calendars from the users and rereads the events.
    void UpdateResourceList();
    void RefreshScheduler();
    void showView(CalendarView::Mode mode);
    void goToDate(const QDate &date);

    // The commands, public so a test can run them.
    void btnICALexportClick();
    void Removeoldevents1Click();
    void UserColorsClick();
    void editOccurrence(const CalendarOccurrence &occurrence);
    void newEvent(const QDateTime &start, bool allDay);
    void loadTasks(CalendarEvents::TaskFilter filter);

    // The caption of an event left without one: the current account's name.
    std::function<QString()> emptyCaption;
    // The file the export writes; the per-user folder's
    // "Calendar_Export/ZQXiCalendar.ics" unless set.
    QString exportFile() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void readTasks();
    void deleteSelected();

    DataModule &m_dm;
    CalendarEvents m_events;
    QString m_owner;
    QList<CalendarResource> m_resources;
    QStringList m_shown;
    CalendarEvents::TaskFilter m_taskFilter = CalendarEvents::TaskFilter::Pending;
    CalendarView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QCalendarWidget *m_navigator = nullptr;
    QTableView *m_todo = nullptr;
    QStandardItemModel *m_todoModel = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenuBar *m_menu = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_clock = nullptr;
    QTimer *m_clockTimer = nullptr;
    bool m_loadingTasks = false;
};

} // namespace zqx::accounts
