/*
 * Runs the phone-call log window: typing in the lookup field restarts a short timer whose search
 * fills the Select/Confirm grid, and double-clicking a row fixes the account, contact and member,
 * which reloads the three history grids. The user writes a call summary and may add a follow-up
 * task assigned from the "Assigned to:" list, while a one-second timer shows the call's running
 * length measured from m_start. Log Call gathers the whole form into a CallLog::Call, asks
 * CallLog::MissingParts what is lacking, passes the call to m_rules.log, runs afterLogging and
 * closes. ShowCallLog keeps at most one window open through the openCallLog guard.
 */
#include "accounts/ui/CallLogWindow.h"

#include "accounts/ui/SpellCheckCommand.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/app/TraceLog.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/PhoneLookup.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/LiveSpelling.h"
#include "core/ui/SelectMemberDialog.h"
#include "core/ui/TimePickerDialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// The one open window. QPointer becomes null when the window is deleted on close
// (WA_DeleteOnClose), so ShowCallLog then builds a fresh one instead of raising a dead pointer.
QPointer<CallLogWindow> openCallLog;

// Tooltip given to each of the three history grids.
const char *const kEmptyHistory = "<No Previous Conversations recorded>";

// Makes a read-only grid that selects whole rows over the given model. The grid is owned by
// parent, and name becomes its objectName.
QTableView *historyGrid(QWidget *parent, const char *name, QSqlQueryModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->setToolTip(QLatin1String(kEmptyHistory));
    return view;
}

// Sets captions by column position: caption 0 goes on column 0, and so on. loadHistory calls this
// after each setQuery, so the captions are applied to the columns of the query just run.
void setHeaders(QSqlQueryModel *model, const QStringList &captions)
{
    for (int i = 0; i < captions.size(); ++i)
        model->setHeaderData(i, Qt::Horizontal, captions.at(i));
}

} // namespace

// Builds the whole form, wires its signals, loads the assignee and action lists, and starts the
// call clock. m_rules works on the IBCConnection1 database connection.
CallLogWindow::CallLogWindow(DataModule &dm, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dm(dm)
    , m_rules(dm.IBCConnection1)
{
    setObjectName(QStringLiteral("frmCallLog"));
    setWindowTitle(QStringLiteral("ZQX Phone Log entry screen"));
    // Closing deletes the window, which also clears openCallLog.
    setAttribute(Qt::WA_DeleteOnClose);

    // The models must exist before buildRight, because historyGrid attaches them to the grids it
    // creates there.
    m_priorCalls = new QSqlQueryModel(this);
    m_activityLog = new QSqlQueryModel(this);
    m_tasks = new QSqlQueryModel(this);

    // The build steps create every widget the connects below use, so they must run first.
    auto *layout = new QVBoxLayout(this);
    buildTop(layout);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeft());
    splitter->addWidget(buildRight());
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    btnLogCall = new QPushButton(QStringLiteral("Log Call"), this);
    btnLogCall->setObjectName(QStringLiteral("btnLogCall"));
    btnLogCall->setToolTip(QStringLiteral("Log call and exit."));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    bottom->addWidget(btnHelp);
    bottom->addStretch(1);
    bottom->addWidget(btnLogCall);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // The call timer redraws the duration once a second. The search timer is single-shot and
    // restarted on each keystroke, so a search runs only 300 ms after the last key.
    tmrCallTimer = new QTimer(this);
    tmrCallTimer->setObjectName(QStringLiteral("tmrCallTimer"));
    tmrCallTimer->setInterval(1000);
    tmrSearchDebounce = new QTimer(this);
    tmrSearchDebounce->setObjectName(QStringLiteral("tmrSearchDebounce"));
    tmrSearchDebounce->setInterval(300);
    tmrSearchDebounce->setSingleShot(true);

    connect(tmrCallTimer, &QTimer::timeout, this, &CallLogWindow::tick);
    connect(tmrSearchDebounce, &QTimer::timeout, this, &CallLogWindow::runSearch);
    connect(edSearch, &QLineEdit::textChanged, this, &CallLogWindow::lookupTextChanged);
    connect(grdLookup, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseLookupRow(row); });
    connect(cbNonClient, &QCheckBox::toggled, this, &CallLogWindow::nonClientToggled);
    // m_direction is 1 for outgoing and 0 for incoming, set only when a radio button is clicked.
    connect(rbOutgoing, &QRadioButton::clicked, this, [this] { m_direction = 1; });
    connect(rbIncoming, &QRadioButton::clicked, this, [this] { m_direction = 0; });
    // Any change to the account number reloads the history, including changes made by
    // chooseLookupRow and nonClientToggled.
    connect(edAccntNumber, &QLineEdit::textChanged, this, [this] { loadHistory(); });
    connect(cboCSR, &QComboBox::activated, this, &CallLogWindow::followUpChosen);
    connect(ckReminder, &QCheckBox::toggled, this, &CallLogWindow::reminderToggled);
    connect(btnCopy, &QPushButton::clicked, this, &CallLogWindow::copySummary);
    // Stopping freezes the shown duration but leaves m_start alone. If the timer is stopped at
    // 2:00 and restarted a minute later, it shows about 3:00, not 2:00. On start, tick runs first
    // so the display updates at once rather than a second later.
    connect(btnTimerStartStop, &QPushButton::clicked, this, [this] {
        if (tmrCallTimer->isActive()) {
            tmrCallTimer->stop();
            btnTimerStartStop->setText(QStringLiteral("Start Timer"));
        } else {
            tick();
            tmrCallTimer->start();
            btnTimerStartStop->setText(QStringLiteral("Stop Timer"));
        }
    });
    // Only the large summary button refuses to check an empty text; the two small buttons check
    // whatever is there.
    connect(btnSpellCheck, &QPushButton::clicked, this, [this] { spellCheck(mmoDescription, true); });
    connect(btnSpellCheckSmall, &QPushButton::clicked, this, [this] { spellCheck(mmoDescription, false); });
    connect(btnFollowUpSpell, &QPushButton::clicked, this, [this] { spellCheck(AddictSpellMemo1, false); });
    connect(btnHint, &QPushButton::clicked, this, [] {
        ZQXTaskDlg(QStringLiteral("Work or Cell phones are usually more precise than Main and 'Other'.  They all work "
                                  "as long as members have been assigned to the contact's account. Activity Log "
                                  "entries require members."),
                   mtInformation, tcbOk);
    });
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ZQXShowMessage(QStringList{
                           QStringLiteral("ZQX Call Log allows you to document the context of a phone conversation "
                                          "without interrupting your current work in ZQX."),
                           QString(),
                           QStringLiteral("START: Enter the contact's phone number or last name in the \"Lookup\" "),
                           QStringLiteral("             field. You can also enter Last,First to narrow the search. As you "),
                           QStringLiteral("             enter, matching records will show in the Select/Confirm grid."),
                           QStringLiteral("SELECT:  Double-Click the actual contact shown in the grid."),
                           QStringLiteral("REFERENCE: During your conversation, you can refer to prior conversations,"),
                           QStringLiteral("             Activity Logs, or Pending tasks in the expandable grids, located "),
                           QStringLiteral("             in the lower right."),
                           QStringLiteral("SUMMARIZE: Document your conversation in the Call Summary area (upper "),
                           QStringLiteral("             left)."),
                           QStringLiteral("       NOTE: Click the \"Stop Timer\" button if you continue documenting "),
                           QStringLiteral("             your call after you've hung-up. That will help record a more"),
                           QStringLiteral("             accurate call duration."),
                           QString(),
                           QStringLiteral("See the latest User Manual for more detailed information.")}
                           .join(QLatin1Char('\n')),
                       mtCustom);
    });
    connect(btnLogCall, &QPushButton::clicked, this, &CallLogWindow::btnLogCallClick);
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);

    // One checker is shared by both memos, using the current user's personal word list.
    auto checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                  SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    m_summarySpelling = new LiveSpelling(mmoDescription, checker, this);
    m_followUpSpelling = new LiveSpelling(AddictSpellMemo1, checker, this);

    // The numbers are read afresh for each call, at its first search.
    m_dm.PhoneLookupLoaded = false;
    // Open on the Prior Conversations tab. loadHistory may switch to the Activity Log tab later.
    pgHistory->setCurrentIndex(0);

    // "Assigned to:" and "Action:".
    try {
        cboCSR->addItems(m_rules.AssigneeEntries());
        cboAction->addItems(m_rules.PendingActions());
    } catch (const std::exception &e) {
        // If the assignee list failed before filling, a single "NO FOLLOWUP" entry keeps index 0
        // as the no-follow-up choice that enableFollowUp and collect rely on.
        if (cboCSR->count() == 0)
            cboCSR->addItem(QStringLiteral("NO FOLLOWUP"));
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
    }
    // Index 0 means no follow-up task.
    cboCSR->setCurrentIndex(0);
    // With no actions loaded, nothing is selected (-1).
    cboAction->setCurrentIndex(cboAction->count() > 0 ? 0 : -1);
    cboTime->setTime(QTime(0, 0));
    // The follow-up controls start disabled until an assignee other than index 0 is picked.
    enableFollowUp(0);
    // The call is taken to start when the window is built. showEvent starts the ticking.
    setStartTime(QDateTime::currentDateTime());
    lblCSR->setText(grUser.ProducerCode);
    resize(1000, 640);
}

CallLogWindow::~CallLogWindow() = default;

// Builds the two rows above the splitter: lookup, start, duration, timer button and direction on
// row 0, then contact, phone, account, the non-client box and the CSR code on row 1.
void CallLogWindow::buildTop(QVBoxLayout *layout)
{
    auto *grid = new QGridLayout;
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setToolTip(QStringLiteral("Find the calling party in the ZQX Database."));
    edSearch->setPlaceholderText(QStringLiteral("Phone num or Last Name"));
    cxStartTime = new QTimeEdit(this);
    cxStartTime->setObjectName(QStringLiteral("cxStartTime"));
    cxStartTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    cxStartTime->setReadOnly(true);
    cxStartTime->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The filter lets a double-click reset the start time, even though the field is read-only.
    cxStartTime->installEventFilter(this);
    edDuration = new QLineEdit(QStringLiteral("0:00"), this);
    edDuration->setObjectName(QStringLiteral("edDuration"));
    edDuration->setReadOnly(true);
    edDuration->setMaximumWidth(90);
    // The starting text "Stop Timer" is what showEvent checks before it starts the timer on first
    // show.
    btnTimerStartStop = new QPushButton(QStringLiteral("Stop Timer"), this);
    btnTimerStartStop->setObjectName(QStringLiteral("btnTimerStartStop"));
    pnlCallDirection = new QWidget(this);
    pnlCallDirection->setObjectName(QStringLiteral("pnlCallDirection"));
    auto *direction = new QHBoxLayout(pnlCallDirection);
    direction->setContentsMargins(0, 0, 0, 0);
    rbOutgoing = new QRadioButton(QStringLiteral("Outgoing"), pnlCallDirection);
    rbOutgoing->setObjectName(QStringLiteral("rbOutgoing"));
    rbIncoming = new QRadioButton(QStringLiteral("Incoming"), pnlCallDirection);
    rbIncoming->setObjectName(QStringLiteral("rbIncoming"));
    direction->addWidget(rbIncoming);
    direction->addWidget(rbOutgoing);
    cbNonClient = new QCheckBox(QStringLiteral(" Call not with or about a client"), this);
    cbNonClient->setObjectName(QStringLiteral("cbNonClient"));
    edContactName = new QLineEdit(this);
    edContactName->setObjectName(QStringLiteral("edContactName"));
    edContactName->setEnabled(false);
    edPhone = new QLineEdit(this);
    edPhone->setObjectName(QStringLiteral("edPhone"));
    // Ten-digit mask by default. chooseLookupRow swaps the mask to fit the chosen number's length.
    edPhone->setInputMask(QStringLiteral("(999) 999-9999;_"));
    edPhone->setEnabled(false);
    // The account number field starts at "0".
    edAccntNumber = new QLineEdit(QStringLiteral("0"), this);
    edAccntNumber->setObjectName(QStringLiteral("edAccntNumber"));
    edAccntNumber->setMaximumWidth(90);
    lblCSR = new QLabel(this);
    lblCSR->setObjectName(QStringLiteral("lblCSR"));

    grid->addWidget(new QLabel(QStringLiteral("Lookup:"), this), 0, 0);
    grid->addWidget(edSearch, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Start:"), this), 0, 2);
    grid->addWidget(cxStartTime, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Duration:"), this), 0, 4);
    grid->addWidget(edDuration, 0, 5);
    grid->addWidget(btnTimerStartStop, 0, 6);
    grid->addWidget(pnlCallDirection, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("Contact:"), this), 1, 0);
    grid->addWidget(edContactName, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Phone:"), this), 1, 2);
    grid->addWidget(edPhone, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Accnt #:"), this), 1, 4);
    grid->addWidget(edAccntNumber, 1, 5);
    grid->addWidget(cbNonClient, 1, 6, 1, 1);
    auto *csr = new QHBoxLayout;
    csr->addWidget(new QLabel(QStringLiteral("CSR:"), this));
    csr->addWidget(lblCSR);
    csr->addStretch(1);
    grid->addLayout(csr, 1, 7);
    grid->setColumnStretch(1, 1);
    edSearch->setMinimumWidth(200);
    edPhone->setMinimumWidth(130);
    edDuration->setMinimumWidth(80);
    cxStartTime->setMinimumWidth(110);
    edContactName->setMinimumWidth(200);
    btnTimerStartStop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addLayout(grid);
}

// Builds the left pane: the call summary with its two spell buttons above the follow-up group. The
// group's controls are switched on and off by enableFollowUp.
QWidget *CallLogWindow::buildLeft()
{
    auto *left = new QWidget(this);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *summaryHeader = new QHBoxLayout;
    summaryHeader->addWidget(new QLabel(QStringLiteral("Call Summary:"), left), 1);
    btnSpellCheckSmall = new QPushButton(QStringLiteral("ABC"), left);
    btnSpellCheckSmall->setObjectName(QStringLiteral("btnSpellCheckSmall"));
    btnSpellCheckSmall->setToolTip(QStringLiteral("Spell Check"));
    btnSpellCheckSmall->setFixedWidth(48);
    summaryHeader->addWidget(btnSpellCheckSmall);
    layout->addLayout(summaryHeader);
    mmoDescription = new QPlainTextEdit(left);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    layout->addWidget(mmoDescription, 1);
    btnSpellCheck = new QPushButton(QStringLiteral("Spell Check"), left);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    layout->addWidget(btnSpellCheck, 0, Qt::AlignLeft);

    auto *group = new QGroupBox(QStringLiteral(" Follow-up  (Pending Task)"), left);
    group->setObjectName(QStringLiteral("grpFollowUp"));
    auto *form = new QFormLayout(group);
    cboCSR = new QComboBox(group);
    cboCSR->setObjectName(QStringLiteral("cboCSR"));
    cboDueDate = new QDateEdit(group);
    cboDueDate->setObjectName(QStringLiteral("cboDueDate"));
    cboDueDate->setCalendarPopup(true);
    cboDueDate->setDate(QDate::currentDate());
    cboAction = new QComboBox(group);
    cboAction->setObjectName(QStringLiteral("cboAction"));
    cboClient = new QComboBox(group);
    cboClient->setObjectName(QStringLiteral("cboClient"));
    cboClient->setEditable(true);
    ckReminder = new QCheckBox(QStringLiteral("Remind at:"), group);
    ckReminder->setObjectName(QStringLiteral("ckReminder"));
    cboTime = new QTimeEdit(group);
    cboTime->setObjectName(QStringLiteral("cboTime"));
    cboTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    cboTime->setWrapping(true);
    auto *remind = new QHBoxLayout;
    remind->addWidget(ckReminder);
    remind->addWidget(cboTime, 1);
    AddictSpellMemo1 = new QPlainTextEdit(group);
    AddictSpellMemo1->setObjectName(QStringLiteral("AddictSpellMemo1"));
    AddictSpellMemo1->setMaximumHeight(90);
    // Truncating calls setPlainText, which fires textChanged again. That second pass sees exactly
    // 1000 characters and does nothing, so it does not loop. The cursor is moved to the end
    // because setPlainText moves it to the start.
    connect(AddictSpellMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // At most 1000 characters, as the task's description holds.
        const QString text = AddictSpellMemo1->toPlainText();
        if (text.size() > 1000) {
            AddictSpellMemo1->setPlainText(text.left(1000));
            AddictSpellMemo1->moveCursor(QTextCursor::End);
        }
    });
    btnFollowUpSpell = new QPushButton(QStringLiteral("ABC"), group);
    btnFollowUpSpell->setObjectName(QStringLiteral("btnFollowUpSpell"));
    btnFollowUpSpell->setToolTip(QStringLiteral("Spell Check"));
    btnFollowUpSpell->setFixedWidth(48);
    btnCopy = new QPushButton(QStringLiteral("Copy"), group);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setToolTip(QStringLiteral("Copy the call summary into the description."));
    auto *descriptionButtons = new QHBoxLayout;
    descriptionButtons->addWidget(btnCopy);
    descriptionButtons->addWidget(btnFollowUpSpell);
    descriptionButtons->addStretch(1);
    form->addRow(QStringLiteral("Assigned to:"), cboCSR);
    form->addRow(QStringLiteral("Due Date:"), cboDueDate);
    form->addRow(QStringLiteral("Action:"), cboAction);
    form->addRow(QStringLiteral("Client:"), cboClient);
    form->addRow(remind);
    form->addRow(QStringLiteral("Description:"), AddictSpellMemo1);
    form->addRow(descriptionButtons);
    layout->addWidget(group);
    return left;
}

// Builds the right pane: the lookup grid above the three history tabs.
QWidget *CallLogWindow::buildRight()
{
    auto *right = new QWidget(this);
    auto *layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("Select/Confirm -- Double-click:"), right), 1);
    btnHint = new QPushButton(QStringLiteral("Hint"), right);
    btnHint->setObjectName(QStringLiteral("btnHint"));
    header->addWidget(btnHint);
    layout->addLayout(header);
    // Four columns. runSearch stores the row's account key and member key on column 0 of each row.
    grdLookup = new QTableWidget(0, 4, right);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setHorizontalHeaderLabels(
        {QStringLiteral("Phone Number"), QStringLiteral("Phone"), QStringLiteral("Last Name"), QStringLiteral("First Name")});
    grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLookup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLookup->verticalHeader()->hide();
    grdLookup->horizontalHeader()->setStretchLastSection(true);
    grdLookup->setToolTip(QStringLiteral("< No members or accounts to display >"));
    layout->addWidget(grdLookup, 2);

    pgHistory = new QTabWidget(right);
    pgHistory->setObjectName(QStringLiteral("pgHistory"));
    grdPriorCalls = historyGrid(pgHistory, "grdPriorCalls", m_priorCalls);
    grdActivityLog = historyGrid(pgHistory, "grdActivityLog", m_activityLog);
    grdTasks = historyGrid(pgHistory, "grdTasks", m_tasks);
    pgHistory->addTab(grdPriorCalls, QStringLiteral("Prior Conversations"));
    pgHistory->addTab(grdActivityLog, QStringLiteral("Activity Log Entries"));
    pgHistory->addTab(grdTasks, QStringLiteral("ToDo (Pending Tasks)"));
    layout->addWidget(pgHistory, 3);
    return right;
}

// Keeps the full date and time in m_start, so secsTo still counts correctly across midnight. The
// field shows only the time.
void CallLogWindow::setStartTime(const QDateTime &start)
{
    m_start = start;
    cxStartTime->setTime(start.time());
}

// Starts the clock on the first show, and centres the window only then. The check on the button
// text means a window whose timer the user stopped stays stopped when it is shown again.
void CallLogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!tmrCallTimer->isActive() && btnTimerStartStop->text() == QLatin1String("Stop Timer")) {
        CenterFormOnMainForm(this);
        tmrCallTimer->start();
    }
}

// Stops the clock before the window goes away.
void CallLogWindow::closeEvent(QCloseEvent *event)
{
    tmrCallTimer->stop();
    QWidget::closeEvent(event);
}

// A double-click on the start time asks before resetting it to now and redrawing the duration. The
// event is swallowed whether the answer is yes or no.
bool CallLogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxStartTime && event->type() == QEvent::MouseButtonDblClick) {
        if (ZQXTaskDlg(QStringLiteral("Do you really want to reset the start time?"), mtConfirmation,
                       tcbYes | tcbNo) == mrYes) {
            setStartTime(QDateTime::currentDateTime());
            tick();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Elapsed seconds since m_start go to CallLog::DurationText. For example, a start at 10:00:00 and
// a time now of 10:02:05 give 125 seconds.
void CallLogWindow::tick()
{
    edDuration->setText(CallLog::DurationText(m_start.secsTo(QDateTime::currentDateTime())));
}

// The contact and phone fields are usable once there is search text or the call is marked
// non-client. Each change restarts the 300 ms wait before runSearch.
void CallLogWindow::lookupTextChanged()
{
    const bool enable = !edSearch->text().isEmpty() || cbNonClient->isChecked();
    edContactName->setEnabled(enable);
    edPhone->setEnabled(enable);
    tmrSearchDebounce->start();
}

// Stops the timer in case this was called directly. The grid is always emptied, so blank text
// leaves an empty grid. Repaints are held off while the rows are filled.
void CallLogWindow::runSearch()
{
    tmrSearchDebounce->stop();
    const QString text = edSearch->text().trimmed();
    grdLookup->setUpdatesEnabled(false);
    grdLookup->setRowCount(0);
    if (!text.isEmpty()) {
        try {
            // Each entry's fields are copied into grid items at once, and the pointers are not
            // kept past this loop.
            const QList<const PhoneLookupEntry *> matches = m_dm.FindPhoneMatches(text);
            grdLookup->setRowCount(int(matches.size()));
            for (int row = 0; row < matches.size(); ++row) {
                const PhoneLookupEntry &e = *matches.at(row);
                const QStringList cells{e.PhoneNumber, e.PhoneType, e.LastName, e.FirstName};
                for (int column = 0; column < cells.size(); ++column) {
                    auto *item = new QTableWidgetItem(cells.at(column));
                    if (column == 0) {
                        // The keys ride on column 0 so chooseLookupRow can read them back without
                        // searching again.
                        item->setData(Qt::UserRole, e.PK_ID);
                        item->setData(Qt::UserRole + 1, e.MEM_ID);
                    }
                    grdLookup->setItem(row, column, item);
                }
            }
            // The first row is only highlighted. Choosing a contact still takes a double-click.
            if (!matches.isEmpty())
                grdLookup->selectRow(0);
        } catch (const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        }
    }
    grdLookup->setUpdatesEnabled(true);
}

// Takes the double-clicked row as the caller. For a main or other phone it then asks which of the
// account's members spoke, and finally fills the follow-up client list. Names from an earlier
// choice of a member still to be created are cleared first.
void CallLogWindow::chooseLookupRow(int row)
{
    if (row < 0 || row >= grdLookup->rowCount())
        return;
    const QString number = grdLookup->item(row, 0)->text();
    const qint64 account = grdLookup->item(row, 0)->data(Qt::UserRole).toLongLong();
    m_selectedMember = grdLookup->item(row, 0)->data(Qt::UserRole + 1).toLongLong();
    m_lookupType = grdLookup->item(row, 1)->text();
    m_lookupLast = grdLookup->item(row, 2)->text();
    m_lookupFirst = grdLookup->item(row, 3)->text();
    m_newMemberFirst.clear();
    m_newMemberLast.clear();
    edContactName->setText(m_lookupFirst + QLatin1Char(' ') + m_lookupLast);
    // Setting this fires textChanged, so loadHistory runs for the new account here.
    edAccntNumber->setText(QString::number(account));
    // The mask follows the number's length: "5551234" gets 999-9999, "5555551234" gets (999)
    // 999-9999, and any other length gets no mask, so it is not forced into one.
    edPhone->setInputMask(number.size() == 7    ? QStringLiteral("999-9999;_")
                          : number.size() == 10 ? QStringLiteral("(999) 999-9999;_")
                                                : QString());
    edPhone->setText(number);

    // For other phone types, such as work or cell, the row's member key already names the person,
    // so no member dialog is needed.
    const QString type = m_lookupType.toLower();
    if (type != QLatin1String("main") && type != QLatin1String("other")) {
        fillFollowUpClients();
        return;
    }
    // An account's phone: the member must be picked.
    QList<CallLog::MemberEntry> members;
    try {
        members = m_rules.Members(account);
        if (members.isEmpty()) {
            // The account's own names are offered as its member; the member
            // is made only when the call is logged.
            const auto [first, last] = m_rules.AccountNames(account);
            if (!first.isEmpty() || !last.isEmpty()) {
                m_newMemberFirst = first;
                m_newMemberLast = last;
                // Key 0 marks a member still to be created. collect passes these names on only
                // while the selected member is 0.
                members.append({0, first + QLatin1Char(' ') + last});
            }
        }
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk);
        return;
    }
    // When there are no members and no names, only a phone log entry is possible. The method
    // returns before the dialog and before the client list is refilled.
    m_membersExist = !members.isEmpty();
    if (!m_membersExist) {
        ZQXTaskDlg(QStringLiteral("If you continue, an entry will be made in the Phone Log, but not the Activity Log."),
                   mtWarning, tcbOk, QString(), QStringLiteral("No members assigned to this account."));
        // Brings the form back to the front after the message.
        activateWindow();
        raise();
        return;
    }
    // The dialog lists the members in the same order as members, so its index maps straight back.
    // If the dialog is cancelled, the contact name and member key keep the row's values.
    SelectMemberDialog dialog(m_dm.IBCConnection1, this);
    for (const CallLog::MemberEntry &m : members)
        dialog.addMember(m.name, int(m.key));
    dialog.cboSelect->setCurrentIndex(0);
    if (dialog.exec() == QDialog::Accepted) {
        const int index = dialog.cboSelect->currentIndex();
        if (index >= 0 && index < members.size()) {
            edContactName->setText(members.at(index).name);
            m_selectedMember = members.at(index).key;
        }
    }
    fillFollowUpClients();
}

// Refills the follow-up client list with the account's members. m_memberKeys runs in step with the
// combo's items. Text that is not an account number leaves the list as it was.
void CallLogWindow::fillFollowUpClients()
{
    const auto account = CallLog::AccountKey(edAccntNumber->text());
    if (!account)
        return;
    cboClient->clear();
    m_memberKeys.clear();
    try {
        const QList<CallLog::MemberEntry> members = m_rules.Members(*account);
        for (const CallLog::MemberEntry &m : members) {
            cboClient->addItem(m.name);
            m_memberKeys << m.key;
        }
        // A member still to be created counts as existing, judged by its last name alone, so a
        // follow-up task stays allowed.
        m_membersExist = !members.isEmpty() || !m_newMemberLast.isEmpty();
        if (members.isEmpty() && !m_newMemberLast.isEmpty()) {
            cboClient->addItem(m_newMemberFirst + QLatin1Char(' ') + m_newMemberLast);
            m_memberKeys << 0;
        }
    } catch (const std::exception &) {
        // Only a message is shown here. The combo keeps whatever was added before the failure.
        ZQXShowMessage(QStringLiteral("error in member list"), mtCustom);
    }
    if (cboClient->count() > 0)
        cboClient->setCurrentIndex(0);
}

// Reruns the three history queries for the account number. Empty text keeps the grids as they are.
// Text that is not a number binds -1, so the grids show nothing rather than the previous account's
// rows.
void CallLogWindow::loadHistory()
{
    const QString text = edAccntNumber->text().trimmed();
    if (text.isEmpty())
        return;
    const auto account = CallLog::AccountKey(text);
    // A number being typed by hand that is not yet a whole number shows
    // nothing rather than the previous account's history.
    const qint64 key = account.value_or(-1);
    // Uses the named connection without opening it, so it must already be open.
    const QSqlDatabase db = QSqlDatabase::database(m_dm.IBCConnection1, false);
    const struct
    {
        QSqlQueryModel *model;
        QString sql;
        QStringList captions;
    } grids[] = {
        {m_priorCalls, CallLog::PriorCallsSql(),
         {QStringLiteral("I/O"), QStringLiteral("Contact"), QStringLiteral("Date"), QStringLiteral("Len."),
          QStringLiteral("CSR"), QStringLiteral("Call Summary")}},
        {m_activityLog, CallLog::ActivityLogSql(),
         {QStringLiteral("Account"), QStringLiteral("Contact"), QStringLiteral("Date Time"), QStringLiteral("Notes"),
          QStringLiteral("CSR")}},
        {m_tasks, CallLog::TasksSql(),
         {QStringLiteral("Contact"), QStringLiteral("Due Date"), QStringLiteral("Due Time"), QStringLiteral("Fin"),
          QStringLiteral("Task Description"), QStringLiteral("CSR")}},
    };
    for (const auto &grid : grids) {
        QSqlQuery q(db);
        q.prepare(grid.sql);
        q.bindValue(QStringLiteral(":ACCOUNT"), key);
        // A failed query empties that grid and is logged, and the other grids still load.
        if (!q.exec()) {
            WriteLog(QStringLiteral("Call log: history not read: ") + q.lastError().text());
            grid.model->clear();
            continue;
        }
        grid.model->setQuery(std::move(q));
        // Every row is fetched so rowCount below is complete; QSqlQueryModel otherwise reports
        // only the rows fetched so far.
        while (grid.model->canFetchMore())
            grid.model->fetchMore();
        setHeaders(grid.model, grid.captions);
    }
    // With no prior calls, the Activity Log tab is shown instead. Nothing switches back to tab 0
    // here.
    if (m_priorCalls->rowCount() == 0)
        pgHistory->setCurrentIndex(1);
}

// Marking a call as not about a client locks out the lookup, the assignee and the prior-call grid.
// lookupTextChanged refreshes the contact and phone fields, and the debounce it starts is stopped
// at once so no search runs. Checking also resets the account to "0", which reloads the history,
// and turns the follow-up off.
void CallLogWindow::nonClientToggled(bool checked)
{
    edSearch->setEnabled(!checked);
    cboCSR->setEnabled(!checked);
    grdLookup->setEnabled(!checked);
    grdPriorCalls->setEnabled(!checked);
    lookupTextChanged();
    tmrSearchDebounce->stop();
    if (checked) {
        edAccntNumber->setText(QStringLiteral("0"));
        cboCSR->setCurrentIndex(0);
        enableFollowUp(0);
        edContactName->setFocus();
    } else {
        edSearch->setFocus();
    }
}

// Index 0 is no follow-up. Any other assignee needs at least one member, otherwise the choice is
// put back to 0 and the form stays without a task.
void CallLogWindow::followUpChosen(int index)
{
    if (index > 0 && !m_membersExist) {
        ZQXTaskDlg(QStringLiteral("Creating a Pending Task requires at least one assigned member."), mtWarning, tcbOk,
                   QString(), QStringLiteral("No members assigned to this account."));
        cboCSR->setCurrentIndex(0);
        activateWindow();
        raise();
        index = 0;
    }
    enableFollowUp(index);
}

// Turns the follow-up controls on for any index above 0. The reminder time is always disabled
// here, because only reminderToggled turns it on. The description background goes grey when the
// follow-up is off.
void CallLogWindow::enableFollowUp(int index)
{
    const bool on = index > 0;
    for (QWidget *w : {static_cast<QWidget *>(cboDueDate), static_cast<QWidget *>(cboAction),
                       static_cast<QWidget *>(cboClient), static_cast<QWidget *>(AddictSpellMemo1),
                       static_cast<QWidget *>(ckReminder), static_cast<QWidget *>(btnCopy)})
        w->setEnabled(on);
    cboTime->setEnabled(false);
    QPalette palette = AddictSpellMemo1->palette();
    palette.setColor(QPalette::Base, on ? QColor(Qt::white) : QColor(0xF0, 0xF0, 0xF0));
    AddictSpellMemo1->setPalette(palette);
}

// Ticking the reminder opens a picker that starts at the call's start time. Cancelling keeps the
// time shown before.
void CallLogWindow::reminderToggled(bool checked)
{
    cboTime->setEnabled(checked);
    if (!checked)
        return;
    TimePickerDialog picker(this);
    picker.SetInitialTime(m_start.time());
    if (picker.exec() == QDialog::Accepted)
        cboTime->setTime(picker.GetSelectedTime());
}

// A blank summary is ignored, and an empty description simply receives it. Otherwise the user
// picks Replace or Append, and any other answer leaves the description unchanged.
void CallLogWindow::copySummary()
{
    const QString summary = mmoDescription->toPlainText();
    if (summary.trimmed().isEmpty())
        return;
    if (AddictSpellMemo1->toPlainText().isEmpty()) {
        AddictSpellMemo1->setPlainText(summary);
        return;
    }
    MessageRequest request;
    request.kind = mtConfirmation;
    request.text = QStringLiteral("Shall I replace the Description with the \nCall Summary, or append it to the Description?");
    request.customButtons = {{QStringLiteral("Replace"), mrYes}, {QStringLiteral("Append"), mrNo}};
    const int answer = ShowTaskDialog(request);
    if (answer == mrYes)
        AddictSpellMemo1->setPlainText(summary);
    else if (answer == mrNo)
        AddictSpellMemo1->setPlainText(AddictSpellMemo1->toPlainText() + QLatin1Char('\n') + summary);
}

// requireText is set only by the large Spell Check button. The LiveSpelling used is the one
// attached to that edit.
void CallLogWindow::spellCheck(QPlainTextEdit *edit, bool requireText)
{
    if (requireText && edit->toPlainText().trimmed().isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Description required for spell checking.\nYou probably know that already."),
                   mtInformation, tcbOk, QString(), QStringLiteral("Empty Description"));
        return;
    }
    SpellCheckMemo(edit == mmoDescription ? m_summarySpelling : m_followUpSpelling, edit);
}

// Takes a snapshot of the form for validation and logging. It reads only the widgets and member
// fields and changes nothing.
CallLog::Call CallLogWindow::collect() const
{
    CallLog::Call c;
    c.nonClient = cbNonClient->isChecked();
    c.accountNumber = edAccntNumber->text();
    c.direction = m_direction;
    c.phone = edPhone->text();
    c.phoneType = m_lookupType;
    c.lastName = m_lookupLast;
    c.firstName = m_lookupFirst;
    c.contactName = edContactName->text();
    c.summary = mmoDescription->toPlainText();
    // Rebuilt from hour, minute and second so the milliseconds are dropped.
    c.startTime = QTime(m_start.time().hour(), m_start.time().minute(), m_start.time().second());
    c.duration = edDuration->text();
    c.now = QDateTime::currentDateTime();
    c.memberKey = m_selectedMember;
    c.membersExist = m_membersExist;
    if (m_selectedMember == 0) {
        c.newMemberFirstName = m_newMemberFirst;
        c.newMemberLastName = m_newMemberLast;
    }
    // A non-client call never carries a follow-up, whatever the combo shows.
    c.followUpIndex = c.nonClient ? 0 : cboCSR->currentIndex();
    c.followUpEntry = cboCSR->currentText();
    c.dueDate = cboDueDate->date();
    c.action = cboAction->currentText();
    c.client = cboClient->currentText();
    c.description = AddictSpellMemo1->toPlainText();
    c.remind = ckReminder->isChecked();
    c.remindAt = cboTime->time();
    return c;
}

// Validates, logs and closes. Text from MissingParts lists what is lacking and stops here. A
// logging failure keeps the window open with its input: Error shows its own message, and other
// exceptions are also written to the trace log.
void CallLogWindow::btnLogCallClick()
{
    const CallLog::Call call = collect();
    const QString missing = CallLog::MissingParts(call, QDate::currentDate());
    if (!missing.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Required:\n") + missing, mtConfirmation, tcbOk);
        return;
    }
    try {
        m_rules.log(call, grUser.ProducerCode, grUser.ProducerName);
    } catch (const Error &e) {
        ZQXTaskDlg(e.message(), mtError, tcbOk);
        return;
    } catch (const std::exception &e) {
        // Nothing was written: the window stays with what was typed.
        WriteLog(QStringLiteral("Call log: not logged: ") + QString::fromUtf8(e.what()));
        ZQXTaskDlg(QStringLiteral("The call was not logged; nothing was saved. You may try again.\n\n")
                       + QString::fromUtf8(e.what()),
                   mtError, tcbOk, QString(), QStringLiteral("Error Posting."));
        return;
    }
    // Only a successful log reaches this point: it marks the window, lets the caller refresh, then
    // closes and so deletes the window.
    m_logged = true;
    if (afterLogging)
        afterLogging();
    close();
}

// Opens the call log, or restores and raises the one already open. The window has the main window
// as its parent but is a top-level window because of Qt::Window.
void ShowCallLog(DataModule &dm, QWidget *mainWindow)
{
    if (openCallLog) {
        openCallLog->showNormal();
        openCallLog->raise();
        openCallLog->activateWindow();
        return;
    }
    auto *window = new CallLogWindow(dm, mainWindow);
    DataModule *data = &dm;
    // After a call is logged, each of the three pending-task datasets is refreshed if it is
    // active. A failure is logged per dataset, so the others still refresh. The DataModule must
    // outlive the window, since only a pointer to it is captured.
    window->afterLogging = [data] {
        for (Dataset *ds : {data->qPendGrid, data->qSchedPending, data->qPending}) {
            try {
                if (ds && ds->isActive())
                    ds->refresh();
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("Call log: tasks not refreshed: ") + QString::fromUtf8(e.what()));
            }
        }
    };
    openCallLog = window;
    window->show();
}

} // namespace zqx::accounts
