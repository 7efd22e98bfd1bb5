/*
 * Builds the Task List screen over the data module's qPendGrid. A DatasetModel wraps the dataset,
 * a TaskGridModel sits between it and the table view, and the filter row hides or finds rows
 * through that proxy. The horizon and owner choices go as indexes to TaskList::ReviseTask_SQL,
 * which reloads the rows; a model reset or row insertion then re-runs the filter and the
 * empty-list label. The first show restores the grid layout and stored choices and loads the rows.
 * Closing posts an unsaved edit, stores the choices and the horizon date, and saves the layout,
 * once only.
 */
#include "TaskListWindow.h"

#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/TaskGridModel.h"
#include "accounts/TaskList.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/ui/GridColumns.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "accounts/ui/SpellCheckCommand.h"
#include "core/ui/ComboBoxDelegate.h"
#include "core/ui/DatasetNavigator.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/GridSettings.h"
#include "core/ui/RadioGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>


namespace zqx::accounts {

namespace {

// The order here is the grid's column order. columnOf looks fields up in this table, and
// SetModelColumns and SetColumnWidths take titles and widths from it, so reordering entries moves
// the columns and every index columnOf returns.
const GridColumn kColumns[] = {
    {"ITEM_SATISFIED", "Done", 40},
    {"CLIENT", "Client", 130},
    {"DATE_ENTERED", "Date Entered", 100},
    {"DUE_DATE", "Due Date", 85},
    {"DUE_TIME", "Due Time", 90},
    {"ACTION_REQUIRED", "Action Required", 140},
    {"PNAME", "Producer", 120},
    {"DESCRIPTION", "Description       (1,000 character limit)", 320},
    {"NOTIFY", "Follow-up set", 100},
    {"FK_ID", "Accnt. No.", 60},
};

} // namespace

TaskListWindow::TaskListWindow(DataModule &dm, QWidget *parent)
    : QWidget(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgPendingGrid"));
    setWindowTitle(QStringLiteral("Task List"));
    buildLayout();
}

TaskListWindow::~TaskListWindow() = default;

void TaskListWindow::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("Change personal preferences:"), this);
    toolbar->addWidget(note);
    auto *horizon = new QGroupBox(QStringLiteral("How far in the future do you want to look?"), this);
    auto *horizonLayout = new QVBoxLayout(horizon);
    cboFutureTasks = new QComboBox(horizon);
    cboFutureTasks->setObjectName(QStringLiteral("cboFutureTasks"));
    // Only the combo's index is ever passed on (to ReviseTask_SQL, Print, SaveChoices and
    // GetPendingThresholdDate), so it is the position in HorizonTexts that carries meaning, not
    // the text.
    cboFutureTasks->addItems(TaskList::HorizonTexts());
    horizonLayout->addWidget(cboFutureTasks);
    toolbar->addWidget(horizon);
    rgTasksFor = new RadioGroup(QStringLiteral("Default Viewing:"), this);
    rgTasksFor->setObjectName(QStringLiteral("rgTasksFor"));
    // Likewise the owner choice is the radio group's item index; FormShow later relabels the first
    // button with the user's producer name.
    for (const QString &owner : TaskList::OwnerTexts())
        rgTasksFor->addItem(owner);
    toolbar->addWidget(rgTasksFor);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    toolbar->addWidget(btnPrint);
    btnViewEvents = new QPushButton(QStringLiteral("View Task Events"), this);
    btnViewEvents->setObjectName(QStringLiteral("btnViewEvents"));
    btnViewEvents->setToolTip(QStringLiteral("See change history for selected task."));
    toolbar->addWidget(btnViewEvents);
    toolbar->addStretch(1);
    outer->addLayout(toolbar);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    cboFilterColumn = new QComboBox(this);
    cboFilterColumn->setObjectName(QStringLiteral("cboFilterColumn"));
    filterRow->addWidget(cboFilterColumn);
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(QStringLiteral("Show only rows containing..."));
    edFilter->setClearButtonEnabled(true);
    filterRow->addWidget(edFilter, 1);
    filterRow->addWidget(new QLabel(QStringLiteral("Find:"), this));
    edFind = new QLineEdit(this);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setPlaceholderText(QStringLiteral("Type the start of a value"));
    filterRow->addWidget(edFind, 1);
    outer->addLayout(filterRow);

    grdTasks = new QTableView(this);
    grdTasks->setObjectName(QStringLiteral("grdTasks"));
    grdTasks->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTasks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With AnyKeyPressed, typing on an editable cell starts editing it straight away; non-editable
    // cells fall through to the double-click handler below.
    grdTasks->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    grdTasks->horizontalHeader()->setSectionsMovable(true);
    grdTasks->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdTasks->setWordWrap(false);
    // The source model works directly on qPendGrid; an exception raised while it reads or writes
    // the dataset is shown as an error message rather than propagated out of the view.
    auto *source = new DatasetModel(*m_dm.qPendGrid, this);
    SetModelColumns(*source, kColumns);
    source->setErrorHandler([](const std::exception &e) { ZQXShowMessage(QString::fromUtf8(e.what()), mtError); });
    m_model = new TaskGridModel(m_dm, source, this);
    grdTasks->setModel(m_model);
    // The view's selection model is handed to the source. The handlers below (double click, spell
    // check, View Task Events) read qPendGrid's current row, not a view index.
    source->followSelection(grdTasks->selectionModel());
    SetColumnWidths(*grdTasks, kColumns);
    // FK_ID stays in the model but is hidden, and it is left out of the filter column list built
    // below.
    grdTasks->setColumnHidden(columnOf(QStringLiteral("FK_ID")), true);
    // This delegate starts with no items; FormShow fills it with the sorted "Pending" topic values
    // once the rows are loaded.
    m_actions = new ComboBoxDelegate({}, grdTasks);
    grdTasks->setItemDelegateForColumn(columnOf(QStringLiteral("ACTION_REQUIRED")), m_actions);
    // Fetching producer names can throw; the delegate is then never installed and the column keeps
    // the default editor.
    try {
        grdTasks->setItemDelegateForColumn(columnOf(QStringLiteral("PNAME")),
                                           new ComboBoxDelegate(ActivityLogEntry::ProducerNames(m_dm.IBCConnection1),
                                                                grdTasks));
    } catch (const std::exception &) {
        // The producer column is then typed by hand.
    }
    outer->addWidget(grdTasks, 1);
    // Only visible columns are offered for filtering. Each item's data is the model column number
    // that applyFilter and incrementalSearch read back. simplified() collapses the run of spaces
    // in the description header.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!grdTasks->isColumnHidden(column))
            cboFilterColumn->addItem(m_model->headerData(column, Qt::Horizontal).toString().simplified(), column);
    // findData gives -1 when Client is not among the items; qMax then falls back to the first
    // entry.
    cboFilterColumn->setCurrentIndex(qMax(0, cboFilterColumn->findData(columnOf(QStringLiteral("CLIENT")))));
    connect(edFilter, &QLineEdit::textChanged, this, &TaskListWindow::applyFilter);
    connect(cboFilterColumn, &QComboBox::currentIndexChanged, this, &TaskListWindow::applyFilter);
    connect(edFind, &QLineEdit::textChanged, this, &TaskListWindow::incrementalSearch);
    // Rows from a reload or an insertion come in unhidden, so the current filter text is
    // re-applied to them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TaskListWindow::applyFilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TaskListWindow::applyFilter);

    // As a child of the viewport, the label sits over the cells at the grid's top-left corner.
    m_emptyText = new QLabel(QStringLiteral("<No tasks to display>"), grdTasks->viewport());
    m_emptyText->setObjectName(QStringLiteral("lblNoTasks"));
    m_emptyText->move(8, 8);
    m_emptyText->adjustSize();
    // This counts model rows, not shown ones, so a filter that hides every row does not bring the
    // label up.
    auto updateEmpty = [this] { m_emptyText->setVisible(m_model->rowCount() == 0); };
    connect(m_model, &QAbstractItemModel::modelReset, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, updateEmpty);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, updateEmpty);
    updateEmpty();

    auto *bottom = new QHBoxLayout;
    navigator = new DatasetNavigator(*m_dm.qPendGrid,
                                     DatasetNavigator::Moves | DatasetNavigator::Delete | DatasetNavigator::Post
                                         | DatasetNavigator::Refresh,
                                     this);
    navigator->setHint(DatasetNavigator::Post, QStringLiteral("Save changes."));
    navigator->setHint(DatasetNavigator::Refresh, QStringLiteral("Refresh records."));
    bottom->addWidget(navigator);
    btnSpellCheck = new QToolButton(this);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setText(QStringLiteral("ABC"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check Description"));
    bottom->addWidget(btnSpellCheck);
    bottom->addStretch(1);
    outer->addLayout(bottom);

    // activated fires only on the user's picks, so the setCurrentIndex calls in FormShow do not
    // trigger an extra reload.
    connect(cboFutureTasks, &QComboBox::activated, this, [this] { ReviseTask_SQL(); });
    connect(rgTasksFor, &RadioGroup::itemClicked, this, [this] { ReviseTask_SQL(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        TaskList::Print(m_dm, cboFutureTasks->currentIndex(), rgTasksFor->itemIndex());
    });
    connect(btnViewEvents, &QPushButton::clicked, this, &TaskListWindow::btnViewEventsClick);
    connect(btnSpellCheck, &QToolButton::clicked, this, [this] {
        // With no task rows there is nothing to check: beep and stop.
        if (m_dm.qPendGrid->isEmpty()) {
            QApplication::beep();
            return;
        }
        spellCheckDescription();
    });
    connect(grdTasks, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on an editable cell edits it; the others go to the account.
        if (!(m_model->flags(index) & Qt::ItemIsEditable))
            grdTasksDblClick();
    });
}

// Walks every model row. A row is hidden when the trimmed filter text is non-empty and the chosen
// column's display text does not contain it, ignoring case. Empty text shows all rows. For
// example, "smi" in Client keeps "Smith" and "Goldsmith".
void TaskListWindow::applyFilter()
{
    const int column = cboFilterColumn->currentData().toInt();
    const QString text = edFilter->text().trimmed();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QString cell = m_model->index(row, column).data(Qt::DisplayRole).toString();
        grdTasks->setRowHidden(row, !text.isEmpty() && !cell.contains(text, Qt::CaseInsensitive));
    }
}

// An empty search text leaves the current cell alone. Otherwise rows are scanned from the top,
// skipping those the filter hid, and the first cell in the filter column that starts with the text
// becomes current and is scrolled into view. For example, "go" finds "Goldsmith" but not "Smith".
void TaskListWindow::incrementalSearch(const QString &text)
{
    if (text.isEmpty())
        return;
    const int column = cboFilterColumn->currentData().toInt();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (grdTasks->isRowHidden(row))
            continue;
        if (m_model->index(row, column).data(Qt::DisplayRole).toString().startsWith(text, Qt::CaseInsensitive)) {
            grdTasks->setCurrentIndex(m_model->index(row, column));
            grdTasks->scrollTo(m_model->index(row, column));
            return;
        }
    }
    // Reached only when no shown row matches.
    QApplication::beep();
}

void TaskListWindow::spellCheckDescription()
{
    try {
        // Checks the DESCRIPTION field of qPendGrid's current row. A failure is reported in a
        // dialog rather than thrown out of the button handler.
        SpellCheckField(this, *m_dm.qPendGrid, QStringLiteral("DESCRIPTION"));
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                   QStringLiteral("Error while Spell Check Description"));
    }
}

int TaskListWindow::columnOf(const QString &field) const
{
    return GridColumnIndex(kColumns, field);
}

void TaskListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag limits FormShow to the first show; showing again after a hide or restore does
    // nothing more.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TaskListWindow::FormShow()
{
    try {
        // If restoring fails, the grid keeps the widths and order set in buildLayout.
        RestoreGridSettings(grdTasks);
    } catch (const std::exception &) {
    }
    // The first radio button is relabelled with the user's producer name, or keeps the first owner
    // text when the user has none.
    if (auto *mine = rgTasksFor->findChildren<QAbstractButton *>().value(0))
        mine->setText(grUser.ProducerName.isEmpty() ? TaskList::OwnerTexts().first() : grUser.ProducerName);
    // An index outside the combo's range leaves it at -1, which the next check replaces with the
    // default choice.
    cboFutureTasks->setCurrentIndex(TaskList::StoredHorizon());
    if (cboFutureTasks->currentIndex() < 0)
        cboFutureTasks->setCurrentIndex(DefaultPendingThresholdChoice);
    rgTasksFor->setItemIndex(TaskList::StoredOwner());
    try {
        // Rows load before the action list. An exception from either is shown and skips what
        // follows, so a failed reload also leaves the action delegate empty.
        ReviseTask_SQL();
        QStringList actions = ActivityLogEntry::TopicValues(m_dm.IBCConnection1, QStringLiteral("Pending"));
        actions.sort(Qt::CaseInsensitive);
        m_actions->setItems(actions);
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
}

void TaskListWindow::ReviseTask_SQL()
{
    TaskList::ReviseTask_SQL(m_dm, cboFutureTasks->currentIndex(), rgTasksFor->itemIndex());
}

void TaskListWindow::FormClose()
{
    // m_closed makes the save work happen once, however many close events arrive.
    if (m_closed)
        return;
    m_closed = true;
    try {
        // An edit or insert still open on the dataset is posted so it is not lost. A failed post
        // is reported, and closing goes on to store the choices anyway.
        if (m_dm.qPendGrid->isActive() && m_dm.qPendGrid->state() != Dataset::State::Browse)
            m_dm.qPendGrid->post();
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(),
                   QStringLiteral("Error trying to save for you."));
    }
    TaskList::SaveChoices(cboFutureTasks->currentIndex(), rgTasksFor->itemIndex());
    // The date for the chosen horizon is also left in the session.
    Session.TaskHorizonDate = GetPendingThresholdDate(cboFutureTasks->currentIndex());
    SaveGridSettings(grdTasks);
}

void TaskListWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TaskListWindow::grdTasksDblClick()
{
    Dataset &grid = *m_dm.qPendGrid;
    // Does nothing on an inactive or empty dataset.
    if (!grid.isActive() || grid.isEmpty())
        return;
    // When GoToAccount returns false, the list stays open.
    if (!TaskList::GoToAccount(m_dm, grid.field(QStringLiteral("FK_ID")).asInteger()))
        return;
    // Inside the workspace the sub-window is what closes.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TaskListWindow::btnViewEventsClick()
{
    try {
        Dataset &grid = *m_dm.qPendGrid;
        // With no current task the history is empty, and the dialog opens with an empty change
        // list.
        const QString history = grid.isActive() && !grid.isEmpty() ? grid.field(QStringLiteral("HISTORY")).asString()
                                                                   : QString();
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Changes made after task creation."));
        dialog.setFixedWidth(600);
        QFont font = dialog.font();
        font.setPointSize(9);
        dialog.setFont(font);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(
            QStringLiteral("Note: Changes were not logged prior to the release of ZQX Version 2.29.91.585."), &dialog));
        auto *list = new QTreeWidget(&dialog);
        list->setObjectName(QStringLiteral("lstChanges"));
        list->setRootIsDecorated(false);
        list->setHeaderLabels({QStringLiteral("CHANGE LIST")});
        list->setColumnWidth(0, 500);
        // Each line HistoryLines splits from the history text becomes one row of the list.
        for (const QString &line : TaskList::HistoryLines(history))
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{line}));
        layout->addWidget(list);
        auto *buttons = new QDialogButtonBox(&dialog);
        buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        layout->addWidget(buttons);
        dialog.exec();
    } catch (const std::exception &e) {
        // Any exception while reading the field or building the dialog is shown as an error, and
        // no dialog remains open.
        ZQXShowMessage(QStringLiteral("Error: ") + QString::fromUtf8(e.what()), mtError);
    }
}

} // namespace zqx::accounts
