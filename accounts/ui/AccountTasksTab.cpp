/*
 * Builds and runs the account screen's task tab over the data module's qPendGrid dataset. A
 * DatasetModel over that dataset feeds a grid model subclass, and column delegates handle due
 * times, descriptions and drop-downs. Ticking Done writes and posts the row at once, then posts a
 * PendingComplete event back to the tab, so the completion flow runs in the tab's event() after
 * the grid's edit has returned. The owner and horizon choices rebuild the dataset through
 * ReviseTask_SQL, which first runs when the tab is first shown. The client selector and the
 * current account's filter decide which rows are hidden. An event filter on the description editor
 * swallows select-all keystrokes and counts them.
 */
#include "AccountTasksTab.h"

#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/TaskGridModel.h"
#include "accounts/TaskList.h"
#include "accounts/TaskReminders.h"
#include "accounts/ui/TaskListWindow.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "accounts/ui/SpellCheckCommand.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ComboBoxDelegate.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/RadioGroup.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>


namespace zqx::accounts {

namespace {

// Grid column layout as field name, header text and width in pixels. columnOf() finds columns by
// field in this table, so the order here is the model's column order.
const GridColumn kColumns[] = {
    {"ITEM_SATISFIED", "Done", 40},
    {"CLIENT", "Client", 130},
    {"DUE_DATE", "Due Date", 85},
    {"DUE_TIME", "Due Time", 80},
    {"ACTION_REQUIRED", "Action Required", 140},
    {"DESCRIPTION", "Description of Things-to-do   (limit 2000 characters)", 330},
    {"PNAME", "Producer", 120},
    {"USERID", "User ID", 50},
    {"FK_ID", "Account#", 60},
};

// Upper bound on the description editor's text length, applied through QLineEdit::setMaxLength.
constexpr int DescriptionLimit = 2000;

// The completion of a task ticked done, handled after the grid's edit.
class PendingComplete : public QEvent
{
public:
    // The task data is moved in and travels with the event to the tab. Once posted, the event
    // belongs to Qt's queue, which deletes it after delivery.
    explicit PendingComplete(PendingTaskData data)
        : QEvent(QEvent::Type(AccountTasksTab::PendingCompleteEvent))
        , task(std::move(data))
    {
    }
    PendingTaskData task;
};

// The tab's grid model: "Done" posts the row and hands the completion to the
// tab instead of running it inside the grid's edit.
class AccountTaskGridModel : public TaskGridModel
{
public:
    AccountTaskGridModel(DataModule &dm, DatasetModel *source, QObject *receiver)
        : TaskGridModel(dm, source, receiver)
        , m_dm(dm)
        , m_source(source)
        , m_receiver(receiver)
    {
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Only a check-state change on the ITEM_SATISFIED column is handled here; every other edit
        // goes to the base model. QList::value gives an empty string for a column index out of
        // range, so such a column also falls through.
        if (role != Qt::CheckStateRole || m_source->columns().value(index.column()) != u"ITEM_SATISFIED")
            return TaskGridModel::setData(index, value, role);
        Dataset &grid = *m_dm.qPendGrid;
        try {
            // Dataset records are numbered from 1, so grid row 0 is record 1. The cursor is moved
            // only when it is elsewhere.
            if (grid.recNo() != index.row() + 1)
                grid.setRecNo(index.row() + 1);
            const bool done = value.toInt() == Qt::Checked;
            // Edit mode is entered only from Browse, so a row already being edited or inserted
            // keeps its state.
            if (grid.state() == Dataset::State::Browse)
                grid.edit();
            grid.field(QStringLiteral("ITEM_SATISFIED")).setAsString(done ? QStringLiteral("Y") : QStringLiteral("N"));
            // The task snapshot is taken from the row before posting, with ITEM_SATISFIED already
            // set, and it is what the completion flow receives.
            const PendingTaskData task = PendingTaskDataFromRow(grid);
            grid.post();
            // Only ticking the box starts a completion; unticking just posts "N". postEvent queues
            // the event, so the completion runs after this edit returns.
            if (done)
                QCoreApplication::postEvent(m_receiver, new PendingComplete(task));
        } catch (const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                       QStringLiteral("Please report this error message to ZQX."));
            // On failure the error is shown and false tells the view the edit failed; dataChanged
            // is not emitted.
            return false;
        }
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

private:
    DataModule &m_dm;
    DatasetModel *m_source;
    QObject *m_receiver;
};

// Due time in the 12-hour clock; Delete clears it.
class DueTimeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Plain text editor: the typed text is stored as written, and the model or dataset is left to
    // interpret it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setPlaceholderText(QStringLiteral("h:mm AM"));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QTime t = index.data(Qt::EditRole).toTime();
        // A stored time shows in 12-hour form, so 14:05 edits as "2:05 PM"; a null or invalid time
        // gives an empty editor.
        static_cast<QLineEdit *>(editor)->setText(t.isValid() ? t.toString(QStringLiteral("h:mm AP")) : QString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        // Blank or whitespace-only text stores a null value, which clears the due time.
        model->setData(index, text.isEmpty() ? QVariant() : QVariant(text));
    }
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        const QTime t = value.toTime();
        // A value that does not convert to a valid time is shown as its raw text rather than
        // blanked.
        return t.isValid() ? t.toString(QStringLiteral("h:mm AP")) : value.toString();
    }
};

// The description as one line of at most 2000 characters; the tab filters
// its keys.
class DescriptionDelegate : public QStyledItemDelegate
{
public:
    DescriptionDelegate(QObject *keyFilter, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_keyFilter(keyFilter)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edDescriptionCell"));
        edit->setMaxLength(DescriptionLimit);
        // Installing the tab as the editor's event filter routes its keys through
        // AccountTasksTab::eventFilter, where select-all keys are dropped.
        edit->installEventFilter(m_keyFilter);
        return edit;
    }

private:
    QObject *m_keyFilter;
};

// Keys that would select the whole description (and so let one keystroke
// wipe it): Ctrl+A, Ctrl+Shift+Home/End and Ctrl with keypad 1 or 5.
bool isSelectAllKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Every blocked key needs Ctrl, and Ctrl+Shift+A is not treated as select-all.
    if (!(mods & Qt::ControlModifier))
        return false;
    if (key->key() == Qt::Key_A && !(mods & Qt::ShiftModifier))
        return true;
    if ((mods & Qt::ShiftModifier) && (key->key() == Qt::Key_Home || key->key() == Qt::Key_End))
        return true;
    // With the keypad modifier, Ctrl plus keypad 1, 5, End or Clear is blocked; any other keypad
    // key passes.
    if (mods & Qt::KeypadModifier)
        return key->key() == Qt::Key_1 || key->key() == Qt::Key_5 || key->key() == Qt::Key_End
               || key->key() == Qt::Key_Clear;
    return false;
}

} // namespace

AccountTasksTab::AccountTasksTab(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("AccountTasksTab"));
    // loadChoices sets the widgets that buildLayout creates, so it must run second.
    buildLayout();
    loadChoices();
}

AccountTasksTab::~AccountTasksTab() = default;

void AccountTasksTab::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *choices = new QHBoxLayout;
    rgTasksFor = new RadioGroup(QStringLiteral("Default Viewing:"), this);
    rgTasksFor->setObjectName(QStringLiteral("rgTasksFor"));
    // The owner item order follows TaskList::OwnerTexts, which is the same index stored and passed
    // to ReviseAccountTask_SQL.
    for (const QString &owner : TaskList::OwnerTexts())
        rgTasksFor->addItem(owner);
    choices->addWidget(rgTasksFor);
    auto *horizon = new QGroupBox(QStringLiteral("How far into the future do you want to look?"), this);
    auto *horizonLayout = new QVBoxLayout(horizon);
    cboFutureTasks = new QComboBox(horizon);
    cboFutureTasks->setObjectName(QStringLiteral("cboFutureTasks"));
    cboFutureTasks->addItems(TaskList::HorizonTexts());
    horizonLayout->addWidget(cboFutureTasks);
    choices->addWidget(horizon);
    rgClientFilter = new RadioGroup(QStringLiteral("Client Selector:"), this);
    rgClientFilter->setObjectName(QStringLiteral("rgClientFilter"));
    rgClientFilter->addItem(QStringLiteral("This Client"));
    rgClientFilter->addItem(QStringLiteral("All Clients"));
    choices->addWidget(rgClientFilter);
    choices->addStretch(1);
    outer->addLayout(choices);

    grdTasks = new QTableView(this);
    grdTasks->setObjectName(QStringLiteral("grdTasks"));
    grdTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTasks->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTasks->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    grdTasks->setWordWrap(false);
    // Each row is one line of text plus 8 pixels of padding, matching the disabled word wrap.
    grdTasks->verticalHeader()->setDefaultSectionSize(grdTasks->fontMetrics().height() + 8);
    auto *source = new DatasetModel(*m_dm.qPendGrid, this);
    SetModelColumns(*source, kColumns);
    source->setErrorHandler([](const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                   QStringLiteral("Please report this error message to ZQX."));
    });
    // The tab is the completion receiver, so PendingComplete events land in
    // AccountTasksTab::event.
    m_model = new AccountTaskGridModel(m_dm, source, this);
    grdTasks->setModel(m_model);
    source->followSelection(grdTasks->selectionModel());
    SetColumnWidths(*grdTasks, kColumns);
    // USERID and FK_ID stay in the model but are hidden; applyClientFilter still reads FK_ID for
    // each row.
    grdTasks->setColumnHidden(columnOf(QStringLiteral("USERID")), true);
    grdTasks->setColumnHidden(columnOf(QStringLiteral("FK_ID")), true);
    // The action delegate starts with no items and is filled below, so a failed lookup leaves it
    // empty rather than missing.
    m_actions = new ComboBoxDelegate({}, grdTasks);
    grdTasks->setItemDelegateForColumn(columnOf(QStringLiteral("ACTION_REQUIRED")), m_actions);
    grdTasks->setItemDelegateForColumn(columnOf(QStringLiteral("DUE_TIME")), new DueTimeDelegate(grdTasks));
    grdTasks->setItemDelegateForColumn(columnOf(QStringLiteral("DESCRIPTION")),
                                       new DescriptionDelegate(this, grdTasks));
    try {
        grdTasks->setItemDelegateForColumn(
            columnOf(QStringLiteral("PNAME")),
            new ComboBoxDelegate(ActivityLogEntry::ProducerNames(m_dm.IBCConnection1), grdTasks));
        // The actions are the topic values for "Pending", sorted without regard to case. If the
        // producer lookup throws first, neither the producer delegate nor the action items are
        // set.
        QStringList actions = ActivityLogEntry::TopicValues(m_dm.IBCConnection1, QStringLiteral("Pending"));
        actions.sort(Qt::CaseInsensitive);
        m_actions->setItems(actions);
    } catch (const std::exception &) {
        // The drop-downs then take typed text.
    }
    outer->addWidget(grdTasks, 1);

    auto *bottom = new QHBoxLayout;
    navigator = new DatasetNavigator(*m_dm.qPendGrid,
                                     DatasetNavigator::Moves | DatasetNavigator::Delete | DatasetNavigator::Post
                                         | DatasetNavigator::Refresh,
                                     this);
    navigator->setHint(DatasetNavigator::Delete, QStringLiteral("Delete task."));
    navigator->setHint(DatasetNavigator::Post, QStringLiteral("Save changes."));
    navigator->setHint(DatasetNavigator::Refresh, QStringLiteral("Refresh Tasks"));
    // The delete confirmation always answers yes, so the navigator deletes a task without asking.
    navigator->confirmDelete = [] { return true; };
    navigator->setErrorHandler([](const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                   QStringLiteral("Please report this error message to ZQX."));
    });
    bottom->addWidget(navigator);
    btnSpellCheck = new QToolButton(this);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setText(QStringLiteral("ABC"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check Description"));
    bottom->addWidget(btnSpellCheck);
    btnHistory = new QPushButton(QStringLiteral("View Task Events"), this);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    btnHistory->setToolTip(QStringLiteral("See change history for selected task."));
    bottom->addWidget(btnHistory);
    bottom->addStretch(1);
    outer->addLayout(bottom);
    connect(btnHistory, &QPushButton::clicked, this, [this] {
        // The dialog is shown modally and deleted here, as taskEventsDialog leaves freeing to the
        // caller.
        if (QDialog *d = taskEventsDialog()) {
            d->exec();
            delete d;
        }
    });

    connect(rgTasksFor, &RadioGroup::itemClicked, this, [this] { ownerOrHorizonChosen(); });
    connect(cboFutureTasks, &QComboBox::activated, this, [this] { ownerOrHorizonChosen(); });
    connect(rgClientFilter, &RadioGroup::itemClicked, this, [this](int index) { setClientSelector(index); });
    connect(btnSpellCheck, &QToolButton::clicked, this, [this] {
        // With no open dataset or no tasks there is no description to check, so the button only
        // beeps.
        if (!m_dm.qPendGrid->isActive() || m_dm.qPendGrid->isEmpty()) {
            QApplication::beep();
            return;
        }
        spellCheckDescription();
    });
    // Hidden rows are tracked by row index, so each reset, layout change or insertion needs the
    // filter and the column layout reapplied.
    connect(m_model, &QAbstractItemModel::modelReset, this, &AccountTasksTab::applyClientFilter);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &AccountTasksTab::applyClientFilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AccountTasksTab::applyClientFilter);
}

void AccountTasksTab::loadChoices()
{
    // An index outside the combo's range leaves no current item (-1), and then the default horizon
    // is chosen.
    cboFutureTasks->setCurrentIndex(TaskList::StoredHorizon());
    if (cboFutureTasks->currentIndex() < 0)
        cboFutureTasks->setCurrentIndex(DefaultPendingThresholdChoice);
    rgTasksFor->setItemIndex(TaskList::StoredOwner());
    rgClientFilter->setItemIndex(StoredClientSelector());
}

int AccountTasksTab::columnOf(const QString &field) const
{
    return GridColumnIndex(kColumns, field);
}

int AccountTasksTab::visibleRowCount() const
{
    int n = 0;
    // Counts the rows that applyClientFilter left visible; for example, 10 rows with 7 hidden give
    // 3.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (!grdTasks->isRowHidden(row))
            ++n;
    return n;
}

void AccountTasksTab::ReviseTask_SQL()
{
    // The choices are disabled while the query runs and re-enabled afterwards even on failure,
    // because the exception is caught in between.
    rgTasksFor->setEnabled(false);
    cboFutureTasks->setEnabled(false);
    try {
        ReviseAccountTask_SQL(m_dm, cboFutureTasks->currentIndex(), rgTasksFor->itemIndex());
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error processing pending activity"), mtCustom);
    }
    rgTasksFor->setEnabled(true);
    cboFutureTasks->setEnabled(true);
    // The rebuilt rows start unfiltered, so the client filter is reapplied.
    applyClientFilter();
}

void AccountTasksTab::ownerOrHorizonChosen()
{
    // The task list, when open, follows the owner choice.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *list = qobject_cast<TaskListWindow *>(w))
            list->rgTasksFor->setItemIndex(rgTasksFor->itemIndex());
    // The choices are saved before the dataset is rebuilt, so they persist even if the rebuild
    // fails.
    TaskList::SaveChoices(cboFutureTasks->currentIndex(), rgTasksFor->itemIndex());
    ReviseTask_SQL();
}

void AccountTasksTab::setClientFilter(const std::optional<ClientFilterCriterion> &filter)
{
    m_filter = filter;
    applyClientFilter();
}

void AccountTasksTab::setClientSelector(int selector)
{
    // Any value other than AllClients maps to ThisClient, so 5 or -1 both select "This Client".
    rgClientFilter->setItemIndex(selector == AllClients ? AllClients : ThisClient);
    SaveClientSelector(rgClientFilter->itemIndex());
    applyClientFilter();
}

QDialog *AccountTasksTab::taskEventsDialog()
{
    Dataset &grid = *m_dm.qPendGrid;
    // With a closed or empty dataset, the history is empty and the list shows whatever
    // HistoryLines gives for an empty string.
    const QString history = grid.isActive() && !grid.isEmpty() ? grid.field(QStringLiteral("HISTORY")).asString()
                                                               : QString();
    // Parented to the tab but returned undeleted; the History button's handler deletes it after
    // exec().
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("dlgListViewSelect"));
    dialog->setWindowTitle(QStringLiteral("Changes made after task creation."));
    dialog->setFixedWidth(600);
    QFont font = dialog->font();
    font.setPointSize(9);
    dialog->setFont(font);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(
        QStringLiteral("Note: Changes were not logged prior to the release of ZQX Version 2.29.91.585."), dialog));
    auto *list = new QTreeWidget(dialog);
    list->setObjectName(QStringLiteral("lstChanges"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("Changes made:")});
    list->setColumnWidth(0, 500);
    for (const QString &line : TaskList::HistoryLines(history))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    CenterFormOnMainForm(dialog);
    return dialog;
}

void AccountTasksTab::spellCheckDescription()
{
    try {
        SpellCheckField(this, *m_dm.qPendGrid, QStringLiteral("DESCRIPTION"));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                   QStringLiteral("Please report this error message to ZQX."));
    }
}

void AccountTasksTab::applyClientFilter()
{
    const bool filtered = rgClientFilter->itemIndex() == ThisClient;
    // One client's tasks need no client column; all clients' show it second.
    const int client = columnOf(QStringLiteral("CLIENT"));
    // "This Client" hides the client column; "All Clients" shows it and moves it to visual
    // position 1, the second column.
    grdTasks->setColumnHidden(client, filtered);
    if (!filtered)
        grdTasks->horizontalHeader()->moveSection(grdTasks->horizontalHeader()->visualIndex(client), 1);
    const int accountColumn = columnOf(QStringLiteral("FK_ID"));
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool shown = true;
        if (filtered) {
            const QVariant key = m_model->index(row, accountColumn).data(Qt::EditRole);
            // With "This Client" chosen and no filter set, every row is hidden; otherwise a row is
            // shown only when its FK_ID passes the filter.
            shown = m_filter && ClientFilterAccepts(*m_filter, key);
        }
        grdTasks->setRowHidden(row, !shown);
    }
}

void AccountTasksTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The task query runs only on the first show; later shows keep the current rows until a choice
    // or refresh changes them.
    if (!m_shown) {
        m_shown = true;
        ReviseTask_SQL();
    }
}

bool AccountTasksTab::event(QEvent *event)
{
    if (event->type() == QEvent::Type(PendingCompleteEvent)) {
        try {
            // Runs the completion that the grid model deferred, now outside the grid's edit.
            // Errors are reported, and the event is always consumed.
            RunPendingCompletion(static_cast<PendingComplete *>(event)->task);
        } catch (const std::exception &e) {
            ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                       QStringLiteral("Please report this error message to ZQX."));
        }
        return true;
    }
    return QWidget::event(event);
}

bool AccountTasksTab::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is accepted too, so a select-all key is not taken as a shortcut elsewhere
    // before the KeyPress is swallowed.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        if (isSelectAllKey(static_cast<QKeyEvent *>(event))) {
            if (event->type() == QEvent::KeyPress) {
                // Only KeyPress is counted, so each blocked keystroke adds one even though its
                // ShortcutOverride is also caught.
                ++m_blockedKeys;
                if (statusText)
                    statusText(QStringLiteral("Select-All keystrokes blocked (%1)").arg(m_blockedKeys));
            }
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zqx::accounts
