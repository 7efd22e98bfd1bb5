#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zqx::tools {

// One prepared INSERT for a fixed list of columns, executed once per row.
// Values are bound in the order of the columns; an invalid QVariant stores
// NULL. Lives inside one transaction of the connection.
class TableInserter
{
public:
    TableInserter(const QString &connectionName, const QString &table, const QStringList &columns);

    void insert(const QVariantList &values); // throws zqx::Error

    QString table() const { return m_table; }
    qint64 rowsInserted() const { return m_rows; }

private:
    QSqlQuery m_query;
    QString m_table;
    int m_columnCount;
    qint64 m_rows = 0;
};

} // namespace zqx::tools
