/*
 * Builds the calendar window and carries the user's actions through to the event store. A
 * CalendarView in a scroll area shows the occurrences; beside it sit a date navigator, a to-do
 * table and a status bar with a clock. Toolbar and menu actions call methods that read or write
 * through m_events and then call RefreshScheduler, which asks the view for its first and last day
 * and loads the occurrences between them. The view's mode and anchor must therefore be set before
 * each refresh. m_shown holds the ids of the calendars on show and m_taskFilter the to-do filter.
 * Closing the window only minimises it.
 */
#include "accounts/ui/CalendarWindow.h"

#include "accounts/ui/CalendarEventDialog.h"
#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// Lower-cases the whole name, splits it on single spaces and upper-cases the first letter of each
// word, so "NORTH WEST OFFICE" becomes "North West Office". Doubled spaces yield empty words,
// which are skipped and then joined back, so the original spacing survives.
QString properCase(const QString &name)
{
    QStringList words = name.toLower().split(QLatin1Char(' '));
    for (QString &w : words)
        if (!w.isEmpty())
            w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// "Your Color selector": the user picks the colour of his calendar from the
// named colours; OK only after a pick.
class UserColorDialog : public QDialog
{
public:
    // The `chosen` flag selects which explanation is shown. The sample is painted with `current`
    // in both cases, while OK stays disabled until the user activates an entry in the colour box.
    UserColorDialog(const QString &name, const QColor &current, bool chosen, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("dlgUserColor"));
        setWindowTitle(QStringLiteral("Your Color selector"));
        auto *layout = new QVBoxLayout(this);
        auto *text = new QLabel(chosen ? QStringLiteral("The color shown in the Color Selector below is the color "
                                                        "currently assigned to ")
                                             + name
                                             + QStringLiteral(". You may change it by picking another from the drop-down "
                                                              "list (lower right). Try not to duplicate a color "
                                                              "already used by someone else.")
                                       : QStringLiteral("No color has been selected for ") + name
                                             + QStringLiteral(". Please use the Color Selector below to pick your "
                                                              "color. Try not to duplicate a color already used by "
                                                              "someone else. "),
                                this);
        text->setWordWrap(true);
        layout->addWidget(text);
        sample = new QLabel(QStringLiteral("Sample Text."), this);
        sample->setObjectName(QStringLiteral("pnlSample"));
        sample->setAlignment(Qt::AlignCenter);
        sample->setMinimumHeight(40);
        sample->setAutoFillBackground(true);
        layout->addWidget(sample);
        colors = new QComboBox(this);
        colors->setObjectName(QStringLiteral("cboColor"));
        // Each named colour gets a 14x14 swatch, and the QColor is stored as item data so the
        // activation handler can read it back.
        for (const QString &n : QColor::colorNames()) {
            QPixmap swatch(14, 14);
            swatch.fill(QColor(n));
            colors->addItem(QIcon(swatch), n, QColor(n));
        }
        // With no current item the box shows nothing until the user picks, which keeps the dialog
        // from offering a colour the user never chose.
        colors->setCurrentIndex(-1);
        layout->addWidget(colors, 0, Qt::AlignRight);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok = buttons->button(QDialogButtonBox::Ok);
        ok->setEnabled(false);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // `activated` fires only on a user pick, not on programmatic index changes. NewColor
        // therefore stays invalid until a real choice, and UserColorsClick relies on that check.
        connect(colors, &QComboBox::activated, this, [this](int index) {
            NewColor = colors->itemData(index).value<QColor>();
            paint(NewColor);
            ok->setEnabled(true);
        });
        paint(current);
    }
    // Only the Window role is changed; the label's autoFillBackground setting is what makes that
    // role visible as the sample's background.
    void paint(const QColor &c)
    {
        QPalette p = sample->palette();
        p.setColor(QPalette::Window, c);
        sample->setPalette(p);
    }
    // Default-constructed, so isValid() is false until a colour has been picked.
    QColor NewColor;
    QLabel *sample = nullptr;
    QComboBox *colors = nullptr;
    QPushButton *ok = nullptr;
};

} // namespace

// m_events works over the data module's IBCConnection1, and the owner is the signed-in user's
// producer code. Both are fixed for the window's lifetime.
CalendarWindow::CalendarWindow(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
    , m_events(dm.IBCConnection1)
    , m_owner(grUser.ProducerCode)
{
    setObjectName(QStringLiteral("frmScheduler"));
    setWindowTitle(QStringLiteral("ZQX Calendar"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_menu = new QMenuBar(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbScheduler"));
    layout->setMenuBar(m_menu);
    layout->addWidget(m_toolBar);

    // The horizontal splitter puts the navigator pane on the left. On the right, a vertical
    // splitter stacks the scrolling view (stretch 4) over the to-do box (stretch 1).
    auto *body = new QSplitter(Qt::Horizontal, this);
    auto *navigatorPane = new QWidget(body);
    auto *navigatorLayout = new QVBoxLayout(navigatorPane);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    m_navigator = new QCalendarWidget(navigatorPane);
    navigatorLayout->addWidget(m_navigator);
    // The stretch keeps the size-capped navigator at the top of its pane.
    navigatorLayout->addStretch(1);
    m_navigator->setObjectName(QStringLiteral("cxDateNavigator"));
    m_navigator->setFirstDayOfWeek(Qt::Sunday);
    m_navigator->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_navigator->setMaximumWidth(260);
    m_navigator->setMaximumHeight(230);
    auto *right = new QSplitter(Qt::Vertical, body);
    right->setObjectName(QStringLiteral("splTodo"));
    m_scroll = new QScrollArea(right);
    // With widgetResizable set, the scroll area sizes the view itself and scrolls whatever height
    // the view asks for.
    m_scroll->setWidgetResizable(true);
    m_view = new CalendarView(m_scroll);
    m_scroll->setWidget(m_view);
    // The day names are painted where the view is scrolled to.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, m_view, [this] { m_view->update(); });
    auto *todoBox = new QWidget(right);
    auto *todoLayout = new QVBoxLayout(todoBox);
    todoLayout->setContentsMargins(0, 0, 0, 0);
    todoLayout->addWidget(new QLabel(QStringLiteral("To Do  (from Pending Tasks)"), todoBox));
    m_todo = new QTableView(todoBox);
    m_todo->setObjectName(QStringLiteral("grdToDo"));
    // Column 0 holds the checkable OK box and carries the task key in Qt::UserRole; the other
    // three columns are read-only text.
    m_todoModel = new QStandardItemModel(0, 4, this);
    m_todoModel->setHorizontalHeaderLabels({QStringLiteral("OK"), QStringLiteral("Due"),
                                            QStringLiteral("Client or ToDo Type"), QStringLiteral("Description")});
    m_todo->setModel(m_todoModel);
    m_todo->horizontalHeader()->setStretchLastSection(true);
    m_todo->verticalHeader()->hide();
    m_todo->setToolTip(QStringLiteral("<No Pending Tasks to Display>"));
    todoLayout->addWidget(m_todo);
    right->addWidget(m_scroll);
    right->addWidget(todoBox);
    right->setStretchFactor(0, 4);
    right->setStretchFactor(1, 1);
    body->addWidget(navigatorPane);
    body->addWidget(right);
    body->setStretchFactor(1, 1);
    layout->addWidget(body, 1);

    auto *status = new QStatusBar(this);
    m_status = new QLabel(status);
    m_clock = new QLabel(status);
    status->addWidget(m_status, 1);
    status->addPermanentWidget(m_clock);
    layout->addWidget(status);
    // The clock ticks every 30 seconds. Its text is also set once straight away so it is not blank
    // until the first timeout.
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        m_clock->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    });
    m_clockTimer->start(30000);
    m_clock->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));

    // The actions must exist before the constructor's later calls; showView and the refreshes use
    // m_view and the toolbar they populate.
    buildActions();
    connect(m_navigator, &QCalendarWidget::clicked, this, [this](const QDate &d) { goToDate(d); });
    connect(m_view, &CalendarView::eventActivated, this, &CalendarWindow::editOccurrence);
    connect(m_view, &CalendarView::slotActivated, this, &CalendarWindow::newEvent);
    // selected() is in selection order, so the status bar shows the caption and start of the most
    // recently selected occurrence, and clears when nothing is selected.
    connect(m_view, &CalendarView::selectionChanged, this, [this] {
        const auto selected = m_view->selected();
        m_status->setText(selected.isEmpty() ? QString()
                                             : selected.last().event.caption + QStringLiteral("  ") +
                                                   QLocale().toString(selected.last().start, QLocale::ShortFormat));
    });
    // itemChanged also fires while readTasks fills the model and when any column changes. The
    // m_loadingTasks flag and the column test let only user toggles of the OK box write to the
    // store. Afterwards the pending-task datasets are refreshed if they are open, so other views
    // show the new state.
    connect(m_todoModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_loadingTasks || item->column() != 0)
            return;
        try {
            m_events.SetTaskDone(item->data(Qt::UserRole).toLongLong(), item->checkState() == Qt::Checked);
            for (Dataset *ds : {m_dm.qPending, m_dm.qPendGrid})
                if (ds && ds->isActive())
                    ds->refresh();
        } catch (const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
        }
    });

    // A failed resource load is logged and reported, but construction goes on; the window then
    // opens with no calendars shown.
    try {
        UpdateResourceList();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Calendar: ") + QString::fromUtf8(e.what()));
        ZQXShowMessage(QStringLiteral("Error while creating Calendar window."), mtError);
    }
    try {
        loadTasks(CalendarEvents::TaskFilter::Pending);
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error opening Pending Tasks."), mtError);
    }
    // showView calls goToDate, which performs the first occurrence load for the day view.
    showView(CalendarView::Day);
    resize(900, 620);
}

// Looks the action up by the object name given in buildActions; returns null for an unknown name.
QAction *CalendarWindow::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

void CalendarWindow::buildActions()
{
    // Each action is parented to the window, and its object name is what action() searches for.
    // The slot may take the `checked` bool that triggered() carries, as the two checkable toggles
    // below do.
    const auto make = [this](const char *name, const QString &text, const QString &hint, auto slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction *preview = make("actPreview", QStringLiteral("Preview"), QStringLiteral("Preview the printed calendar."),
                            [] { ZQXTaskDlg(QStringLiteral("Printing the calendar is not available yet."), mtInformation, tcbOk); });
    QAction *print = make("actPrint", QStringLiteral("Print"), QStringLiteral("Print calendar "),
                          [] { ZQXTaskDlg(QStringLiteral("Printing the calendar is not available yet."), mtInformation, tcbOk); });
    QAction *day = make("actDay", QStringLiteral("Day"), QStringLiteral("View one day"), [this] { showView(CalendarView::Day); });
    QAction *work = make("actWork", QStringLiteral("Work"), QStringLiteral("View 5 day work week"),
                         [this] { showView(CalendarView::WorkWeek); });
    QAction *week = make("actWeek", QStringLiteral("Week"), QStringLiteral("View entire week"),
                         [this] { showView(CalendarView::Week); });
    QAction *month = make("actMonth", QStringLiteral("Month"), QStringLiteral("View one month"),
                          [this] { showView(CalendarView::Month); });
    QAction *timeline = make("actTimeline", QStringLiteral("Timeline"), QStringLiteral("View the calendars side by side"),
                             [this] { showView(CalendarView::Timeline); });
    QAction *year = make("actYear", QStringLiteral("Year"), QStringLiteral("View year"),
                         [this] { showView(CalendarView::Year); });
    // The mode is set directly on the view rather than through showView, so the scroll position
    // and the navigator pane's visibility are left as they were.
    QAction *today = make("actToday", QStringLiteral("Today"), QStringLiteral("Go to Today's Date"), [this] {
        m_view->setMode(CalendarView::Day);
        goToDate(QDate::currentDate());
    });
    QAction *closeCalendar = make("actClose", QStringLiteral("Close Calendar"), QString(), [this] { close(); });
    // Every known calendar is listed, ticked if its id is in m_shown (case-insensitive), with the
    // id kept in UserRole. On OK the ticked ids replace m_shown wholesale; ticking none leaves the
    // view empty. Cancel changes nothing.
    QAction *others = make("actOthers", QStringLiteral("Others"), QStringLiteral("View other calendars"), [this] {
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Calendars shown"));
        auto *l = new QVBoxLayout(&dialog);
        auto *list = new QListWidget(&dialog);
        for (const CalendarResource &r : std::as_const(m_resources)) {
            auto *item = new QListWidgetItem(r.name, list);
            item->setData(Qt::UserRole, r.id);
            item->setCheckState(m_shown.contains(r.id, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
        }
        l->addWidget(list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        l->addWidget(buttons);
        if (dialog.exec() != QDialog::Accepted)
            return;
        QStringList ids;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ids << list->item(i)->data(Qt::UserRole).toString();
        setShownCalendars(ids);
    });
    QAction *dateNav = make("actDateNav", QStringLiteral("Date Nav"), QString(),
                            [this] { m_navigator->setVisible(!m_navigator->isVisible()); });
    QAction *refresh = make("actRefresh", QStringLiteral("Refresh"), QString(), [this] { RefreshScheduler(); });
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    QAction *exportIcs = make("btnICALexport", QStringLiteral("Export"),
                              QStringLiteral("Click to export selected events into an external calendar (i.e. Google "
                                             "Calendar)."),
                              [this] { btnICALexportClick(); });
    QAction *goTo = make("actGoToDate", QStringLiteral("Go to date..."), QString(), [this] {
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Go to date"));
        auto *l = new QVBoxLayout(&dialog);
        auto *edit = new QDateEdit(m_view->anchor(), &dialog);
        edit->setCalendarPopup(true);
        l->addWidget(edit);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        l->addWidget(buttons);
        if (dialog.exec() == QDialog::Accepted)
            goToDate(edit->date());
    });
    goTo->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    // The flag is a plain field of the view. So, unlike the minutes toggle, which only repaints,
    // it is followed by a setMode call with the mode unchanged.
    QAction *workTime = make("actWorkTimeOnly", QStringLiteral("Work time only"), QString(), [this](bool on) {
        m_view->workTimeOnly = on;
        m_view->setMode(m_view->mode());
    });
    workTime->setCheckable(true);
    QAction *minutes = make("actMinutesOnRuler", QStringLiteral("Display Minutes On Time Ruler"), QString(),
                            [this](bool on) {
                                m_view->showMinutesOnRuler = on;
                                m_view->update();
                            });
    minutes->setCheckable(true);
    minutes->setChecked(true);
    QAction *colors = make("actUserColors", QStringLiteral("User Colors..."), QString(), [this] { UserColorsClick(); });
    QAction *removeOld = make("Removeoldevents1", QStringLiteral("Remove old events"), QString(),
                              [this] { Removeoldevents1Click(); });
    QAction *allTasks = make("actAllMyTasks", QStringLiteral("All My Tasks"), QString(),
                             [this] { loadTasks(CalendarEvents::TaskFilter::All); });
    QAction *pendingTasks = make("actPendingOnly", QStringLiteral("Pending Only"), QString(),
                                 [this] { loadTasks(CalendarEvents::TaskFilter::Pending); });
    QAction *doneTasks = make("actCompletedOnly", QStringLiteral("Completed Only"), QString(),
                              [this] { loadTasks(CalendarEvents::TaskFilter::Completed); });
    QAction *deleteEvent = make("actDeleteEvent", QStringLiteral("Delete event"), QString(), [this] { deleteSelected(); });
    // WidgetWithChildrenShortcut makes Delete act only while focus is inside this window, so the
    // key pressed elsewhere in the application does not delete events.
    deleteEvent->setShortcut(QKeySequence::Delete);
    deleteEvent->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding these actions to the window itself keeps their shortcuts live whenever the window has
    // focus, whether or not a menu or toolbar is showing them.
    addAction(deleteEvent);
    addAction(refresh);
    addAction(goTo);

    // The toolbar carries only the view and navigation actions; the task filters, day-view
    // toggles, colours and old-event removal are reachable only from the menus.
    for (QAction *a : {preview, print, day, work, week, month, timeline, year, today, others, dateNav, refresh,
                       exportIcs, closeCalendar})
        m_toolBar->addAction(a);
    QMenu *file = m_menu->addMenu(QStringLiteral("&File"));
    file->addActions({preview, print});
    QMenu *view = m_menu->addMenu(QStringLiteral("&View"));
    view->addActions({day, work, week, month, timeline, year, today, goTo, refresh});
    QMenu *tasks = view->addMenu(QStringLiteral("My Tasks"));
    tasks->addActions({allTasks, pendingTasks, doneTasks});
    QMenu *edit = m_menu->addMenu(QStringLiteral("&Edit"));
    QMenu *dayView = edit->addMenu(QStringLiteral("Day View"));
    dayView->addActions({workTime, minutes});
    edit->addActions({colors, deleteEvent});
    edit->addSeparator();
    edit->addAction(removeOld);
}

// m_shown is filled only when it is empty: on first load, or after the user unticked every
// calendar. It then holds just the owner's own calendar, and stays empty if no resource id matches
// the owner. A later call, such as after a colour change, keeps the user's choice and only
// refreshes names and colours.
void CalendarWindow::UpdateResourceList()
{
    m_resources = m_events.Resources();
    if (m_shown.isEmpty())
        for (const CalendarResource &r : std::as_const(m_resources))
            if (r.id.compare(m_owner, Qt::CaseInsensitive) == 0)
                m_shown << r.id;
    m_view->setResources(m_resources, m_shown);
    RefreshScheduler();
}

void CalendarWindow::setShownCalendars(const QStringList &ids)
{
    m_shown = ids;
    m_view->setResources(m_resources, m_shown);
    RefreshScheduler();
}

// The range runs from midnight of the first shown day to midnight after the last. For a week view
// this covers all seven days, including everything on the final one.
void CalendarWindow::RefreshScheduler()
{
    const QDateTime from(m_view->firstDay(), QTime(0, 0));
    const QDateTime to(m_view->lastDay().addDays(1), QTime(0, 0));
    try {
        // With no calendars shown, the store is not queried and the view is cleared. On an error
        // the message is shown and the view keeps what it had.
        m_view->setOccurrences(m_shown.isEmpty() ? QList<CalendarOccurrence>()
                                                 : m_events.Occurrences(from, to, m_shown));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
    }
}

void CalendarWindow::showView(CalendarView::Mode mode)
{
    // The date navigator is hidden in the year view and shown in the others.
    m_navigator->parentWidget()->setVisible(mode != CalendarView::Year);
    m_view->setMode(mode);
    // Re-anchoring on the navigator's date reloads occurrences, because the new mode changes the
    // first and last day the refresh reads.
    goToDate(m_navigator->selectedDate());
    // The day's views open at the start of the working day.
    if (mode <= CalendarView::Week)
        m_scroll->verticalScrollBar()->setValue(m_view->workTimeOnly ? 0 : 44 + 2 * m_view->workStart.hour() * 20 - 20);
    else
        m_scroll->verticalScrollBar()->setValue(0);
}

// The anchor must be set before RefreshScheduler, since firstDay() and lastDay() derive from it.
void CalendarWindow::goToDate(const QDate &date)
{
    m_navigator->setSelectedDate(date);
    m_view->setAnchor(date);
    RefreshScheduler();
}

// A clicked slot yields a 30-minute event, or a one-day event with options 3 when all-day, owned
// by the current user. Index -1 marks it as outside any series, and the event id is left at its
// default.
void CalendarWindow::newEvent(const QDateTime &start, bool allDay)
{
    CalendarEvent e;
    e.start = start;
    e.finish = allDay ? start.addDays(1) : start.addSecs(1800);
    e.options = allDay ? 3 : 0;
    e.resourceId = m_owner;
    editOccurrence({e, -1, e.start, e.finish});
}

// Only events with a nonzero id are reloaded from the store. If the store returns nothing, the
// clicked copy is edited. A load error aborts before the dialog opens. When emptyCaption is unset,
// the dialog receives an empty string.
void CalendarWindow::editOccurrence(const CalendarOccurrence &occurrence)
{
    CalendarEvent event = occurrence.event;
    if (event.id != 0) {
        // The stored row, as a colleague may have changed it.
        try {
            if (const auto stored = m_events.Event(event.id))
                event = *stored;
        } catch (const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
            return;
        }
    }
    CalendarEventDialog dialog(event, m_resources, emptyCaption ? emptyCaption() : QString(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        if (dialog.deleteRequested()) {
            // The per-occurrence question is asked only for occurrences with an index. Answering
            // No, or deleting an item with index -1, removes the whole event by id.
            if (occurrence.index >= 0
                && ZQXTaskDlg(QStringLiteral("Delete only this occurrence? \"No\" deletes the whole series."),
                              mtConfirmation, tcbYes | tcbNo) == mrYes)
                m_events.RemoveOccurrence(occurrence);
            else
                m_events.Remove(event.id);
        } else {
            CalendarEvent edited = dialog.event();
            // The warning only informs the user; Save is called with the current user's code
            // whether or not a resource was chosen.
            if (edited.resourceId.trimmed().isEmpty())
                ZQXTaskDlg(QStringLiteral("No User has been selected. This event will be assigned to ") + grUser.ProducerCode
                               + QStringLiteral(". Change it later if necessary."),
                           mtWarning, tcbOk, QString(), QStringLiteral("Automatic re-assignment."));
            m_events.Save(edited, grUser.ProducerCode);
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
    }
    // The view is reloaded after a successful or failed save or delete, but not after Cancel,
    // which returns earlier.
    RefreshScheduler();
}

// Removal stops at the first failure, so occurrences handled before it stay removed; the refresh
// afterwards shows what is actually left.
void CalendarWindow::deleteSelected()
{
    const auto selected = m_view->selected();
    if (selected.isEmpty())
        return;
    if (ZQXTaskDlg(QStringLiteral("Delete the selected event(s)?"), mtConfirmation, tcbYes | tcbNo) != mrYes)
        return;
    try {
        for (const CalendarOccurrence &o : selected)
            m_events.RemoveOccurrence(o);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
    }
    RefreshScheduler();
}

// The filter is remembered so that later reloads through readTasks keep showing the same set.
void CalendarWindow::loadTasks(CalendarEvents::TaskFilter filter)
{
    m_taskFilter = filter;
    readTasks();
}

// The guard flag spans both the clearing and the refilling, so none of the itemChanged signals
// they cause are written back. Tasks are fetched by the user's producer name, not the code.
void CalendarWindow::readTasks()
{
    m_loadingTasks = true;
    m_todoModel->removeRows(0, m_todoModel->rowCount());
    const QList<CalendarEvents::TodoTask> tasks = m_events.Tasks(grUser.ProducerName, m_taskFilter);
    for (const CalendarEvents::TodoTask &t : tasks) {
        auto *done = new QStandardItem;
        done->setCheckable(true);
        done->setCheckState(t.done ? Qt::Checked : Qt::Unchecked);
        done->setData(t.key, Qt::UserRole);
        auto *due = new QStandardItem(QLocale().toString(t.due, QLocale::ShortFormat));
        auto *client = new QStandardItem(t.client);
        auto *task = new QStandardItem(t.task);
        for (QStandardItem *item : {due, client, task})
            item->setEditable(false);
        m_todoModel->appendRow({done, due, client, task});
    }
    m_loadingTasks = false;
}

// One fixed file name, truncated on each export, so every export replaces the last.
QString CalendarWindow::exportFile() const
{
    return paths::userDataDir() + QStringLiteral("Calendar_Export/ZQXiCalendar.ics");
}

void CalendarWindow::btnICALexportClick()
{
    // Nothing happens without a selection, and the user-history entry is logged before the export
    // is attempted, so a failed export is still recorded.
    const auto selected = m_view->selected();
    if (selected.isEmpty()) {
        ZQXShowMessage(QStringLiteral("Please select the event, or events, you wish to export."), mtInformation);
        return;
    }
    LogUserHistory(m_dm.IBCConnection1, grUser.ProducerCode, QStringLiteral("ZQX Calendar"),
                   QStringLiteral("Exported ZQX Calendar Events."), 0);
    try {
        QList<CalendarEvent> events;
        QList<qint64> seen;
        // Occurrences of one series share an event id, so each event is exported once. It is
        // reloaded from the store and skipped if it no longer exists.
        for (const CalendarOccurrence &o : selected) {
            if (seen.contains(o.event.id))
                continue;
            seen << o.event.id;
            if (const auto stored = m_events.Event(o.event.id))
                events << *stored;
        }
        const QString file = exportFile();
        const QString folder = QFileInfo(file).absolutePath();
        // A missing folder is created with all its parents. If creation fails the export stops
        // after a message, without reaching the catch.
        if (!QDir(folder).exists()) {
            if (QDir().mkpath(folder)) {
                ZQXShowMessage(QStringLiteral("A new Calendar Export Directory was created."), mtInformation);
            } else {
                ZQXShowMessage(QStringLiteral("Directory creation failed with error ") + folder, mtError);
                return;
            }
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(out.errorString().toStdString());
        const QByteArray text = CalendarEvents::ExportICalendar(events, QDateTime::currentDateTime()).toUtf8();
        // A short write or failed flush is turned into an exception, so the catch below logs it
        // and shows a single failure message.
        if (out.write(text) != text.size() || !out.flush())
            throw std::runtime_error(out.errorString().toStdString());
        out.close();
        ZQXTaskDlg(QStringLiteral("\"ZQXiCalendar.ics\" may be imported into your 3rd party calendar from: ") + folder
                       + QStringLiteral(".\n\nSearch the web for \"how to import icalendar files\" if you don't "
                                        "already know how."),
                   mtInformation, tcbOk, QString(), QStringLiteral("Success."));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Calendar export failed: ") + QString::fromUtf8(e.what()));
        ZQXShowMessage(QStringLiteral("Export Failed."), mtError);
    }
}

void CalendarWindow::Removeoldevents1Click()
{
    // Manual deletion is refused while the auto-delete setting is exactly "YES".
    if (Settings.CalendarAutoDelete == QLatin1String("YES")) {
        ZQXTaskDlg(QStringLiteral("It is not possible to manually delete events while Auto-Delete is on."),
                   mtInformation, tcbOk, QStringLiteral("Important"), QStringLiteral("AUTO-DELETE IS ON"));
        return;
    }
    const bool all = Settings.CalendarDeleteUser.trimmed() == QLatin1String("All Users");
    const QString whose = all ? QStringLiteral("all users") : properCase(grUser.ProducerName);
    // Retention days are subtracted from now, then the cutoff is cut back to that day's midnight.
    // With 90 days, at any time today, events before midnight 90 days ago are targeted.
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-Settings.CalendarRetentionDays);
    if (ZQXTaskDlg(QStringLiteral("All events prior to ") + QLocale().toString(cutoff.date(), QLocale::LongFormat)
                       + QStringLiteral(" will be deleted.  Use Tools & Settings > Program Preferences > Global "
                                        "Preferences to change these delete settings. \n\nDelete now?"),
                   mtConfirmation, tcbYes | tcbNo, QStringLiteral("Important"),
                   QStringLiteral("Deleting events for ") + whose)
        != mrYes)
        return;
    try {
        // An empty user string is passed when the setting names all users; otherwise only the
        // current producer's events are targeted. The count of deleted events is derived as before
        // minus after.
        const CalendarEvents::Removal r =
            m_events.RemoveOldEvents(QDateTime(cutoff.date(), QTime(0, 0)), all ? QString() : grUser.ProducerCode);
        ZQXTaskDlg(QStringLiteral("Event count before: \t") + QString::number(r.before)
                       + QStringLiteral("\nEvents deleted:      \t") + QString::number(r.before - r.after)
                       + QStringLiteral("\n\nEvents remaining:    \t") + QString::number(r.after),
                   mtInformation, tcbOk, QString(), QStringLiteral("Delete Results"));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QStringLiteral("An error occured while trying to delete. It probably didn't work.\n\n")
                       + QString::fromUtf8(e.what()),
                   mtError, tcbOk);
    }
    RefreshScheduler();
}

// If no resource matches the owner, `mine` stays default: the owner code stands in for the name,
// and a storedColor of zero selects the "no colour yet" text.
void CalendarWindow::UserColorsClick()
{
    CalendarResource mine;
    for (const CalendarResource &r : std::as_const(m_resources))
        if (r.id.compare(m_owner, Qt::CaseInsensitive) == 0)
            mine = r;
    UserColorDialog dialog(mine.name.isEmpty() ? m_owner : mine.name, mine.color, mine.storedColor > 0, this);
    CenterFormOnMainForm(&dialog);
    // Cancel, or OK without a valid pick, leaves the stored colour alone. After a save, the
    // resource list is reloaded so the new colour reaches the view.
    if (dialog.exec() != QDialog::Accepted || !dialog.NewColor.isValid())
        return;
    try {
        m_events.SetResourceColor(m_owner, dialog.NewColor);
        UpdateResourceList();
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), QStringLiteral("Error Message:"));
    }
}

void CalendarWindow::closeEvent(QCloseEvent *event)
{
    // The calendar lives for the whole run: closing only minimises it.
    event->ignore();
    // Inside an MDI area it is the sub-window frame that must be minimised; otherwise the widget
    // minimises itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->showMinimized();
    else
        showMinimized();
}

void CalendarWindow::changeEvent(QEvent *event)
{
    // Colleagues' changes appear whenever the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RefreshScheduler();
    QWidget::changeEvent(event);
}

} // namespace zqx::accounts
