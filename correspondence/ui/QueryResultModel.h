#pragma once
#include "correspondence/QueryResult.h"

#include <QAbstractTableModel>
#include <QSet>

namespace zqx::correspondence::ui {

// The rows of one query as a table: yes/no columns as check boxes
// ("Checked"/"Not Checked" where a text is needed), money as "$#,###.00",
// headers in proper case but for the status and line abbreviations.
class QueryResultModel : public QAbstractTableModel
{
public:
    QueryResultModel(const QueryResultTable *table, QSet<QString> yesNoNames, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isYesNo(int column) const { return m_yesNo.contains(column); }
    bool isMoney(int column) const { return m_money.contains(column); }
    // The text of a cell as sorting, filtering and the exports see it.
    QString text(int row, int column) const;

    // The fixed yes/no field names, before the agency's captions.
    static QStringList fixedYesNoNames();
    static QSet<QString> yesNoNames(const QString &connectionName);

private:
    const QueryResultTable *m_table;
    QSet<int> m_yesNo;
    QSet<int> m_money;
};

} // namespace zqx::correspondence::ui
