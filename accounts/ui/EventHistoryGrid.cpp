/*
 * Builds a read-only table over an audit history dataset: a DatasetModel reads the dataset's rows
 * under the field names and titles from FieldNames and Titles, an EventHistoryFilterModel narrows
 * them by one column's text, and a QTableView shows what passes. The filter bar's combo box and
 * line edit both feed setFilter. The filter model's filterChanged signal switches between the
 * table and the empty-text label, refreshes the footer count and re-emits filterChanged to the
 * owning window. Printing and the export file picker go through process-wide function slots, so
 * setPrinter and setFilePicker change them for every grid at once.
 */
#include "accounts/ui/EventHistoryGrid.h"

#include "accounts/ui/EventHistoryFilterModel.h"
#include "accounts/GridCsvExport.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/app/MessageService.h"
#include "core/app/FeatureNotAvailable.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {
// A function-local static, so every grid shares one printer slot; it stays empty until setPrinter
// fills it, and printRows checks it before each call.
EventHistoryGrid::Printer &printerStore()
{
    static EventHistoryGrid::Printer printer;
    return printer;
}
// The shared export picker slot; while it is empty, exportRows falls back to a save-file dialog.
EventHistoryGrid::FilePicker &pickerStore()
{
    static EventHistoryGrid::FilePicker picker;
    return picker;
}
} // namespace

// FieldNames and Titles are parallel lists: index i of one names the column whose header is index
// i of the other. Column indices in the combo box, the header menu and setColumnVisible are these
// positions.
QStringList EventHistoryGrid::FieldNames()
{
    return {QStringLiteral("PRODUCERNAME"), QStringLiteral("EVENT_TIMESTAMP"), QStringLiteral("EVENT_GROUP"),
            QStringLiteral("EVENT_DESCRIPTION"), QStringLiteral("ACCOUNTNAME"), QStringLiteral("ENTITYNAME"),
            QStringLiteral("ADDRESS1"), QStringLiteral("ADDRESS2"), QStringLiteral("CITY"), QStringLiteral("STATE"),
            QStringLiteral("ZIP"), QStringLiteral("PHONE")};
}

QStringList EventHistoryGrid::Titles()
{
    return {QStringLiteral("User Name"), QStringLiteral("Event Time"), QStringLiteral("Event Type"),
            QStringLiteral("Details"), QStringLiteral("Account"), QStringLiteral("Entity"),
            QStringLiteral("Address 1"), QStringLiteral("Address 2"), QStringLiteral("City"),
            QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Phone")};
}

EventHistoryGrid::EventHistoryGrid(Dataset &history, const QStringList &hidden, const QString &emptyText,
                                   QWidget *parent)
    : QWidget(parent)
{
    m_model = new DatasetModel(history, this);
    m_model->setColumns(FieldNames());
    const QStringList titles = Titles();
    for (int i = 0; i < titles.size(); ++i)
        m_model->setHeaderData(i, Qt::Horizontal, titles.at(i));
    // The filters and the footer count the whole history, not what was read.
    while (m_model->canFetchMore({}))
        m_model->fetchMore({});
    m_filter = new EventHistoryFilterModel(*m_model, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *filterBar = new QHBoxLayout;
    filterBar->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    m_filterColumn = new QComboBox(this);
    m_filterColumn->setObjectName(QStringLiteral("cboFilterColumn"));
    // The combo box's items are the titles in column order, so its currentIndex is a column index
    // that can go straight to setFilter.
    m_filterColumn->addItems(titles);
    filterBar->addWidget(m_filterColumn);
    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("edFilter"));
    m_filterText->setClearButtonEnabled(true);
    m_filterText->setPlaceholderText(QStringLiteral("mm/dd/yyyy or text"));
    filterBar->addWidget(m_filterText, 1);
    layout->addLayout(filterBar);

    // The stack holds the table and the empty-text label, and only one of them shows at a time,
    // chosen by whether any row passes the filter.
    auto *stack = new QStackedLayout;
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grdEvents"));
    m_view->setModel(m_filter);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    // Each row is one text line high plus 6 pixels of padding, which matches word wrap being off.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    // A right click on the header opens showHeaderMenu at that point, where the user toggles
    // columns.
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &EventHistoryGrid::showHeaderMenu);
    // Columns are matched by title, not by field name, so `hidden` must hold entries such as "Zip"
    // rather than "ZIP".
    for (int i = 0; i < titles.size(); ++i)
        m_view->setColumnHidden(i, hidden.contains(titles.at(i)));
    m_empty = new QLabel(emptyText, this);
    m_empty->setObjectName(QStringLiteral("lblEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_view);
    stack->addWidget(m_empty);
    layout->addLayout(stack, 1);

    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("lblRowCount"));
    layout->addWidget(m_footer);

    // Both controls call setFilter with the combo box's current column and the edit's current
    // text, so a change to either re-applies the pair.
    auto apply = [this] { setFilter(m_filterColumn->currentIndex(), m_filterText->text()); };
    connect(m_filterText, &QLineEdit::textChanged, this, apply);
    connect(m_filterColumn, &QComboBox::currentIndexChanged, this, apply);
    // Runs after every filter change: it shows the empty label when no row passes, refreshes the
    // footer and passes the signal on.
    connect(m_filter, &EventHistoryFilterModel::filterChanged, this, [this, stack] {
        stack->setCurrentWidget(visibleRows() == 0 ? static_cast<QWidget *>(m_empty) : m_view);
        updateFooter();
        emit filterChanged();
    });
    // The same choice is made once here, because no filterChanged has fired yet at construction.
    stack->setCurrentWidget(visibleRows() == 0 ? static_cast<QWidget *>(m_empty) : m_view);
    // Column widths are fitted once to the fully fetched rows; later filtering does not resize
    // them.
    m_view->resizeColumnsToContents();
    updateFooter();
}

EventHistoryGrid::~EventHistoryGrid() = default;

int EventHistoryGrid::totalRows() const
{
    // Counts every row the model holds, which after the constructor's fetch loop is the whole
    // history; visibleRows counts only the rows that pass the filter.
    return m_model->rowCount();
}

int EventHistoryGrid::visibleRows() const
{
    return m_filter->rowCount();
}

QList<int> EventHistoryGrid::visibleColumns() const
{
    // Returns the filter model's column indices still shown in the view, in order; exportRows
    // writes only these columns.
    QList<int> columns;
    for (int i = 0; i < m_filter->columnCount(); ++i)
        if (!m_view->isColumnHidden(i))
            columns << i;
    return columns;
}

void EventHistoryGrid::setColumnVisible(int column, bool visible)
{
    m_view->setColumnHidden(column, !visible);
}

void EventHistoryGrid::setFilter(int column, const QString &text)
{
    // A control is written only when it differs, so a call made from the controls' own signals
    // leaves them as they are, and an outside call brings them in line.
    if (m_filterColumn->currentIndex() != column)
        m_filterColumn->setCurrentIndex(column);
    if (m_filterText->text() != text)
        m_filterText->setText(text);
    // The comparison uses the trimmed text, so " Smith " against a stored "Smith" in the same
    // column does not apply the filter again.
    if (m_filter->filterColumn() != column || m_filter->filterText() != text.trimmed())
        m_filter->setColumnFilter(column, text);
}

void EventHistoryGrid::showHeaderMenu(const QPoint &at)
{
    // The menu is a local object and exec blocks until it closes, so its actions and their
    // connections go away with it.
    QMenu menu(this);
    const QStringList titles = Titles();
    for (int i = 0; i < titles.size(); ++i) {
        QAction *item = menu.addAction(titles.at(i));
        item->setCheckable(true);
        item->setChecked(!m_view->isColumnHidden(i));
        // Each action shows or hides its column as soon as it is toggled; i is captured by value
        // for that action.
        connect(item, &QAction::toggled, this, [this, i](bool on) { setColumnVisible(i, on); });
    }
    menu.exec(m_view->horizontalHeader()->mapToGlobal(at));
}

void EventHistoryGrid::updateFooter()
{
    // Shows the filtered count, for example "Count: 12" when 12 rows pass the filter.
    m_footer->setText(QStringLiteral("Count: %1").arg(visibleRows()));
}

bool EventHistoryGrid::exportRows()
{
    const QString suggested = QDir::home().filePath(QStringLiteral("EventHistory.csv"));
    // A picker set through setFilePicker takes the place of the save-file dialog. Either way, an
    // empty path means cancel, and the function returns false without writing.
    const QString path = pickerStore() ? pickerStore()(this, suggested)
                                       : QFileDialog::getSaveFileName(this, QStringLiteral("Export"), suggested,
                                                                      QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return false;
    QString error;
    // Writes from the filter model rather than the source, so only the rows that pass the filter
    // and the shown columns reach the file; Write's error text goes into the message.
    if (!GridCsvExport::Write(*m_filter, visibleColumns(), path, &error)) {
        ZQXShowMessage(QStringLiteral("The file could not be written: %1").arg(error), mtError);
        return false;
    }
    return true;
}

void EventHistoryGrid::printRows(const QString &reportTitle, const QString &printTitle)
{
    // Without a printer, the user gets the not-available notice and nothing is printed.
    if (printerStore())
        printerStore()(*this, reportTitle, printTitle);
    else
        ShowNotAvailable(QStringLiteral("Printing the event history"));
}

void EventHistoryGrid::setPrinter(Printer printer)
{
    // Replaces the shared slot for every grid; an empty function brings back the not-available
    // notice.
    printerStore() = std::move(printer);
}

void EventHistoryGrid::setFilePicker(FilePicker picker)
{
    pickerStore() = std::move(picker);
}

} // namespace zqx::accounts
