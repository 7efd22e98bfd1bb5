#pragma once
#include "core/data/DatasetObserver.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <exception>
#include <functional>

class QItemSelectionModel;

namespace zqx {

class Dataset;

// A dataset as a table for grids: one column per field (or the chosen fields),
// one row per row the dataset holds. Text comes through the fields' get-text
// handlers; an edited cell moves the dataset to its row, puts it into edit and
// stores the text through the field's set-text handler (the row is posted
// when the dataset moves on, as with any edit). The grid reads more rows as it
// scrolls (canFetchMore/fetchMore). With followSelection() the view's current
// row and the dataset's current row follow each other.
class DatasetModel : public QAbstractTableModel, private DatasetObserver
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset &dataset, QObject *parent = nullptr);
    ~DatasetModel() override;

    Dataset &dataset() const { return m_dataset; }
    // Field names shown, in order; empty shows every field. Titles default to
    // the field names (setHeaderData changes them).
    void setColumns(const QStringList &fieldNames);
    QStringList columns() const;
    int fieldIndex(int column) const;    // -1 when the field is missing
    void followSelection(QItemSelectionModel *selection);
    // Receives the failures of edits and moves started from the grid; by
    // default they are written to the log.
    void setErrorHandler(std::function<void(const std::exception &)> handler);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    void datasetAboutToReset(Dataset &) override;
    void datasetReset(Dataset &) override;
    void rowsAboutToBeInserted(Dataset &, int first, int last) override;
    void rowsInserted(Dataset &, int first, int last) override;
    void rowsAboutToBeRemoved(Dataset &, int first, int last) override;
    void rowsRemoved(Dataset &, int first, int last) override;
    void rowChanged(Dataset &, int row) override;
    void currentChanged(Dataset &) override;

    void resolveColumns();
    void syncSelection();
    void viewRowChanged(const QModelIndex &current);
    void report(const std::exception &error) const;

    Dataset &m_dataset;
    QPointer<QObject> m_datasetAlive;
    QStringList m_requested;
    QStringList m_names;          // shown columns
    QList<int> m_fieldIndexes;
    QHash<QString, QString> m_titles;
    int m_rows = 0;
    QPointer<QItemSelectionModel> m_selection;
    bool m_syncing = false;
    bool m_resetting = false;
    std::function<void(const std::exception &)> m_errorHandler;
};

} // namespace zqx
