/*
 * Shows the session list in a read-only grid over the caller's dataset, with a clock, and lets a
 * user clear an orphaned session after confirming. Showing the window swaps in the session-list
 * statement, opens it and starts two timers: one reads the list again every 10 seconds, the other
 * updates the clock every 30. Hiding stops both. Every read, selection change and model reset ends
 * in updateButtons, which switches between the grid and an empty-list label and enables Clear only
 * when IsSessionClearable accepts the current row.
 */
#include "core/ui/SessionManagerWindow.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/app/MessageService.h"
#include "core/app/SessionList.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"
#include "core/ui/FormHelpers.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx {

namespace {

// The parts are joined with newline characters into one multi-line text for the Information
// button.
const QString kInformation = QStringList{
    QStringLiteral("An abnormal database disconnect will often leave "),
    QStringLiteral("an \"orphan\" connection. Orphans can block further "),
    QStringLiteral("connections until cleared. They usually clear "),
    QStringLiteral("themselves within two or three minutes but can "),
    QStringLiteral("also be manually cleared by:"),
    QStringLiteral("  1. Select the orphan connection in the list. "),
    QStringLiteral("      It will have a \"Last Connected\" date that "),
    QStringLiteral("      is two or more minutes older than the "),
    QStringLiteral("      curren time."),
    QStringLiteral("  2. Click the \"Clear\" button."),
    QStringLiteral("  3. Return to the blocked computer and login."),
}.join(QLatin1Char('\n'));

} // namespace

SessionManagerWindow::SessionManagerWindow(Dataset &sessions, QWidget *parent)
    : QDialog(parent)
    , m_sessions(sessions)
{
    setObjectName(QStringLiteral("frmActiveSessions"));
    setWindowTitle(QStringLiteral("Session Manager"));

    auto *clockRow = new QHBoxLayout;
    auto *clockLabel = new QLabel(QStringLiteral("Current Time:"), this);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("lblCurrentTime"));
    clockRow->addWidget(clockLabel);
    clockRow->addWidget(m_clock);
    clockRow->addStretch();

    auto *caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblCaption"));
    caption->setTextFormat(Qt::RichText);
    caption->setWordWrap(true);
    caption->setText(QStringLiteral(
        "<span style=\"color:black\">Fix \"<span style=\"color:#00008b\">Duplicate Session Detected</span>\" on a "
        "different computer from here. Click the \"Information\" button for instructions.</span>"));

    // The dataset is read-only and the grid has no edit triggers, so rows cannot be edited here; a
    // session is removed only through ClearSession.
    m_sessions.setReadOnly(true);
    m_model = new DatasetModel(m_sessions, this);
    // The header titles below are set by position, so their order must follow these four field
    // names.
    m_model->setColumns({QStringLiteral("PRODUCER"), QStringLiteral("USER_NAME"), QStringLiteral("MACHINE_NAME"),
                         QStringLiteral("LAST_SEEN")});
    const QStringList titles{QStringLiteral("ZQX User"), QStringLiteral("Windows Login Name"),
                             QStringLiteral("Computer Name"), QStringLiteral("Last Connected")};
    for (int i = 0; i < titles.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, titles[i]);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("grdSessions"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_model->followSelection(m_grid->selectionModel());
    m_empty = new QLabel(QStringLiteral("<No connections to display>"), this);
    m_empty->setObjectName(QStringLiteral("lblNoConnections"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    // The stack holds the grid at index 0 and the empty-list label at index 1; updateButtons picks
    // between them.
    m_stack = new QStackedLayout;
    m_stack->addWidget(m_grid);
    m_stack->addWidget(m_empty);

    auto *hint = new QLabel(QStringLiteral("HINT: Orphan connections are two or more minutes older than the current "
                                           "time. Active ones are within one minute."),
                            this);
    hint->setWordWrap(true);

    m_clear = new QPushButton(QStringLiteral("Clear Session"), this);
    m_clear->setObjectName(QStringLiteral("btnClearSession"));
    m_clear->setDefault(true);
    auto *info = new QPushButton(QStringLiteral("Information"), this);
    info->setObjectName(QStringLiteral("btnInformation"));
    auto *exit = new QPushButton(QStringLiteral("E&xit"), this);
    exit->setObjectName(QStringLiteral("btnExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addWidget(info);
    buttons->addWidget(exit);

    auto *main = new QVBoxLayout(this);
    main->addLayout(clockRow);
    main->addWidget(caption);
    main->addLayout(m_stack, 1);
    main->addWidget(hint);
    main->addLayout(buttons);
    resize(720, 360);

    connect(m_clear, &QPushButton::clicked, this, &SessionManagerWindow::btnClearSessionClick);
    connect(info, &QPushButton::clicked, this, &SessionManagerWindow::btnInformationClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SessionManagerWindow::updateButtons);
    connect(m_model, &QAbstractItemModel::modelReset, this, &SessionManagerWindow::updateButtons);

    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setObjectName(QStringLiteral("tmrRefresh"));
    m_refreshTimer->setInterval(10000);
    connect(m_refreshTimer, &QTimer::timeout, this, &SessionManagerWindow::refreshList);
    m_clockTimer = new QTimer(this);
    // Read every 30 seconds, so the shown time can lag the real time by up to 30 seconds.
    m_clockTimer->setInterval(30000);
    connect(m_clockTimer, &QTimer::timeout, this, &SessionManagerWindow::updateClock);
}

SessionManagerWindow::~SessionManagerWindow() = default;

void SessionManagerWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // There is no spontaneous check here, so every show, a restore included, recentres the window
    // and reads the list afresh.
    CenterFormOnMainForm(this);
    updateClock();
    // Closed before the statement is replaced, so the open below runs the session-list query from
    // scratch.
    m_sessions.close();
    m_sessions.setSql(QString::fromLatin1(SessionListSql));
    // A failed read is only traced. The dataset stays inactive, and updateButtons then shows the
    // empty-list label with Clear disabled.
    try {
        m_sessions.open();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Session list not read: %1").arg(QString::fromUtf8(e.what())));
    }
    // The first row is selected before updateButtons so Clear reflects that row at once.
    m_grid->selectRow(0);
    updateButtons();
    m_refreshTimer->start();
    m_clockTimer->start();
}

void SessionManagerWindow::hideEvent(QHideEvent *event)
{
    // Stopping the timers keeps a hidden window from querying the server; showEvent starts them
    // again.
    m_refreshTimer->stop();
    m_clockTimer->stop();
    QDialog::hideEvent(event);
}

void SessionManagerWindow::updateClock()
{
    m_clock->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void SessionManagerWindow::refreshList()
{
    try {
        // refresh reuses an open query. A list whose earlier open failed is opened instead, so a
        // failed read can recover on the next 10-second tick.
        if (m_sessions.isActive())
            m_sessions.refresh();
        else
            m_sessions.open();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Session list not read: %1").arg(QString::fromUtf8(e.what())));
    }
    updateButtons();
}

bool SessionManagerWindow::selectedRowClearable() const
{
    // With no readable rows there is nothing to clear. Otherwise the current record's id and age
    // are judged by IsSessionClearable together with this run's own Session.SessionID.
    if (!m_sessions.isActive() || m_sessions.isEmpty())
        return false;
    return IsSessionClearable(m_sessions.field(QStringLiteral("SESSION_ID")).asString(),
                              m_sessions.field(QStringLiteral("AGE_SECONDS")).value(), Session.SessionID);
}

void SessionManagerWindow::updateButtons()
{
    // This is the same emptiness test that selectedRowClearable uses, so whenever the empty-list
    // label shows, Clear is disabled.
    const bool empty = !m_sessions.isActive() || m_sessions.isEmpty();
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_empty) : m_grid);
    m_clear->setEnabled(selectedRowClearable());
}

void SessionManagerWindow::btnClearSessionClick()
{
    // The handler is public and may be called directly, so the checks are repeated instead of
    // relying on the button's enabled state.
    if (!m_sessions.isActive() || m_sessions.isEmpty())
        return;
    if (!selectedRowClearable()) {
        ZQXShowMessageT(QStringLiteral("This session appears active and cannot be cleared manually."),
                        QStringLiteral("Cannot Clear Active Sessions"), QStringLiteral("W"));
        return;
    }
    // The id and names are read before the confirmation, so the session cleared is the one named
    // in the question.
    const QString id = m_sessions.field(QStringLiteral("SESSION_ID")).asString();
    const QString question = ClearSessionQuestion(m_sessions.field(QStringLiteral("PRODUCER")).asString(),
                                                  m_sessions.field(QStringLiteral("MACHINE_NAME")).asString());
    if (ZQXTaskDlg(question, mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Select Carefully:")) != mrYes)
        return;
    try {
        ClearSession(m_sessions.connectionName(), id);
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    refreshList();
}

void SessionManagerWindow::btnInformationClick()
{
    ZQXShowMessageT(kInformation, QStringLiteral("Duplicate Session Detected -- Fix."), QStringLiteral("I"));
}

} // namespace zqx
