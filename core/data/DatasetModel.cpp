/*
 * Adapts a dataset to Qt's table model for grids: reads go through displayTextAt and textAt, edits
 * through edit() and the field's setText. The dataset's observer callbacks become Qt's begin and
 * end signals for resets, inserts and removals. m_rows holds the row count the view has been told
 * about and changes only inside those callbacks, so during a change it can differ from the
 * dataset's fetched count. With a selection model attached, moves in the view move the dataset and
 * moves of the dataset move the view, with m_syncing stopping the echo.
 */
#include "DatasetModel.h"

#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"

#include <QItemSelectionModel>
#include <QLoggingCategory>

namespace zqx {

Q_LOGGING_CATEGORY(lcDatasetModel, "zqx.datasetmodel")

DatasetModel::DatasetModel(Dataset &dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset), m_datasetAlive(&dataset)
{
    m_dataset.addObserver(this);
    resolveColumns();
    m_rows = m_dataset.isActive() ? m_dataset.fetchedRowCount() : 0;
}

DatasetModel::~DatasetModel()
{
    if (m_datasetAlive)
        m_dataset.removeObserver(this);
}

void DatasetModel::setColumns(const QStringList &fieldNames)
{
    beginResetModel();
    m_requested.clear();
    for (const QString &name : fieldNames)
        m_requested << name.toUpper();
    resolveColumns();
    endResetModel();
}

QStringList DatasetModel::columns() const
{
    return m_names;
}

int DatasetModel::fieldIndex(int column) const
{
    return m_fieldIndexes.value(column, -1);
}

void DatasetModel::resolveColumns()
{
    // With no chosen columns every field is shown; a chosen name missing from the dataset gets -1
    // and its cells stay empty.
    m_names = m_requested.isEmpty() ? m_dataset.fieldNames() : m_requested;
    m_fieldIndexes.clear();
    for (const QString &name : std::as_const(m_names)) {
        DatasetField *f = m_dataset.findField(name);
        m_fieldIndexes << (f ? f->index() : -1);
    }
}

void DatasetModel::setErrorHandler(std::function<void(const std::exception &)> handler)
{
    m_errorHandler = std::move(handler);
}

void DatasetModel::report(const std::exception &error) const
{
    if (m_errorHandler)
        m_errorHandler(error);
    else
        qCWarning(lcDatasetModel) << error.what();
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    // Both bounds are checked because the view's count and the dataset's rows can differ between
    // the begin and end of a change.
    if (!index.isValid() || index.row() >= m_rows || index.row() >= m_dataset.fetchedRowCount())
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    // Exceptions from get-text handlers are reported and an empty value is returned, so none
    // propagates out of data().
    try {
        switch (role) {
        case Qt::DisplayRole:
            return m_dataset.displayTextAt(index.row(), field);
        case Qt::EditRole:
            return m_dataset.textAt(index.row(), field);
        case Qt::TextAlignmentRole: {
            const auto kind = m_dataset.field(field).kind();
            if (kind == DatasetField::Kind::Integer || kind == DatasetField::Kind::Numeric
                || kind == DatasetField::Kind::Float)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        }
        default:
            return {};
        }
    } catch (const std::exception &e) {
        report(e);
        return {};
    }
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int field = fieldIndex(index.column());
    if (field < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // setRecNo counts from 1, so row 0 is record 1; the recheck catches a move that was
        // refused or ended on another row.
        if (m_dataset.currentRow() != index.row())
            m_dataset.setRecNo(index.row() + 1);
        if (m_dataset.currentRow() != index.row())
            return false;
        m_dataset.edit();
        m_dataset.field(field).setText(value.toString());
        return true;
    } catch (const SilentAbort &) {
        // A silent refusal is not reported; the selection goes back onto the dataset's row.
        syncSelection();
        return false;
    } catch (const std::exception &e) {
        report(e);
        syncSelection();
        return false;
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_names.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // Without a title set through setHeaderData, the field name is shown.
    return m_titles.value(m_names.at(section), m_names.at(section));
}

bool DatasetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0
        || section >= m_names.size())
        return false;
    m_titles.insert(m_names.at(section), value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int field = fieldIndex(index.column());
    if (field >= 0 && !m_dataset.isReadOnly() && !m_dataset.field(field).isCalculated())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataset.isActive() && !m_dataset.allFetched();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    try {
        m_dataset.fetchMore(m_dataset.fetchBatchSize());
    } catch (const std::exception &e) {
        report(e);
    }
}

void DatasetModel::datasetAboutToReset(Dataset &)
{
    // m_resetting pairs begin and end: a second notice before the reset arrives is ignored, and a
    // reset without a notice still begins one, so the two always balance.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DatasetModel::datasetReset(Dataset &)
{
    if (!m_resetting)
        beginResetModel();
    m_resetting = false;
    // A reopen can bring other fields, so column indexes are resolved again.
    resolveColumns();
    m_rows = m_dataset.isActive() ? m_dataset.fetchedRowCount() : 0;
    endResetModel();
    syncSelection();
}

void DatasetModel::rowsAboutToBeInserted(Dataset &, int first, int last)
{
    beginInsertRows({}, first, last);
}

void DatasetModel::rowsInserted(Dataset &, int first, int last)
{
    // The count grows only at the end, keeping rowCount unchanged until endInsertRows.
    m_rows += last - first + 1;
    endInsertRows();
}

void DatasetModel::rowsAboutToBeRemoved(Dataset &, int first, int last)
{
    beginRemoveRows({}, first, last);
}

void DatasetModel::rowsRemoved(Dataset &, int first, int last)
{
    m_rows -= last - first + 1;
    endRemoveRows();
}

void DatasetModel::rowChanged(Dataset &, int row)
{
    // Rows the view has not been told about are ignored.
    if (row < 0 || row >= m_rows || m_names.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_names.size()) - 1));
}

void DatasetModel::currentChanged(Dataset &)
{
    syncSelection();
}

void DatasetModel::followSelection(QItemSelectionModel *selection)
{
    // The old selection model is disconnected first, so only one drives the dataset.
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (selection)
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex &current) { viewRowChanged(current); });
    syncSelection();
}

void DatasetModel::viewRowChanged(const QModelIndex &current)
{
    // Changes that syncSelection itself makes are ignored here while m_syncing is set.
    if (m_syncing || !current.isValid() || current.row() == m_dataset.currentRow())
        return;
    try {
        m_dataset.setRecNo(current.row() + 1);
    } catch (const SilentAbort &) {
    } catch (const std::exception &e) {
        report(e);
    }
    // Back onto the dataset's row when the move was refused or went elsewhere.
    syncSelection();
}

void DatasetModel::syncSelection()
{
    if (!m_selection || m_syncing)
        return;
    const int row = m_dataset.isActive() ? m_dataset.currentRow() : -1;
    m_syncing = true;
    if (row < 0 || row >= m_rows) {
        m_selection->clearCurrentIndex();
    } else if (m_selection->currentIndex().row() != row) {
        // The view keeps its current column, clamped to the shown columns; no current index
        // (column -1) becomes column 0.
        const int column = qMax(0, m_selection->currentIndex().column());
        m_selection->setCurrentIndex(index(row, qMin(column, qMax(0, columnCount() - 1))),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

} // namespace zqx
