/*
 * Runs a query on a named connection and copies every row into a QueryResultTable, which also
 * gives a lookup of columns by field name.
 */
#include "QueryResult.h"

#include "core/app/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zqx::correspondence {

// An exact match wins. Otherwise the first column that is equal when case is ignored is used, so
// "name" finds "NAME".
int QueryResultTable::fieldIndex(const QString &name) const
{
    const int exact = fieldNames.indexOf(name);
    if (exact >= 0)
        return exact;
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QueryResultTable loadQueryResult(const QString &connectionName, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(QSqlDatabase::database(connectionName));
    // Forward-only is enough because the rows are read once, in order, into memory.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    // Values are bound by position, so params must follow the order of the placeholders in sql.
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw Error(q.lastError().text());
    QueryResultTable table;
    const QSqlRecord record = q.record();
    const int n = record.count();
    for (int i = 0; i < n; ++i)
        table.fieldNames << record.fieldName(i);
    // Captions start as the field names, so the grid has headings even without the query's own
    // captions.
    table.captions = table.fieldNames;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        table.rows << row;
    }
    return table;
}

QueryResultTable loadQueryResult(const QString &connectionName, const BuiltInQuery &query)
{
    QueryResultTable table = loadQueryResult(connectionName, query.sql, query.params);
    // The query's captions are used only when their count matches the columns returned; otherwise
    // the field names stay.
    if (query.captions.size() == table.fieldNames.size())
        table.captions = query.captions;
    return table;
}

} // namespace zqx::correspondence
