#pragma once
#include <QSortFilterProxyModel>

namespace zqx {
class DatasetModel;
}

namespace zqx::accounts {

// The history grids' view of their dataset: event times as "MM/dd/yyyy" and
// the time of day, and one column filter. A filter on the event time that
// reads as a date matches the whole day; any other filter matches rows whose
// text contains it, in any case.
class EventHistoryFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit EventHistoryFilterModel(DatasetModel &source, QObject *parent = nullptr);

    void setColumnFilter(int column, const QString &text);
    int filterColumn() const { return m_column; }
    QString filterText() const { return m_text; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void filterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool isTimeColumn(int column) const;
    QVariant sourceValue(int sourceRow, int column) const;

    DatasetModel &m_source;
    int m_column = -1;
    QString m_text;
    QDate m_date;
};

} // namespace zqx::accounts
