/*
 * Builds one INSERT with a placeholder per column, prepares it once in the constructor and runs it
 * for each row; insert binds values by position and counts the rows that succeed. A prepare that
 * fails throws with the SQL text, so a bad table or column shows up before any row is written.
 */
#include "TableInserter.h"

#include "core/app/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace zqx::tools {

TableInserter::TableInserter(const QString &connectionName, const QString &table, const QStringList &columns)
    : m_query(QSqlDatabase::database(connectionName, false))
    , m_table(table)
    , m_columnCount(int(columns.size()))
{
    // Three columns give "?, ?, ?".
    QStringList marks;
    for (int i = 0; i < m_columnCount; ++i)
        marks << QStringLiteral("?");
    // Table and column names are the generator's own constants.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!m_query.prepare(sql))
        throw Error(QStringLiteral("%1: %2").arg(sql, m_query.lastError().text()));
}

void TableInserter::insert(const QVariantList &values)
{
    // A wrong number of values throws before anything is bound, so no half-bound row runs.
    if (int(values.size()) != m_columnCount)
        throw Error(QStringLiteral("%1: %2 values for %3 columns").arg(m_table).arg(values.size()).arg(m_columnCount));
    int i = 0;
    for (const QVariant &value : values)
        m_query.bindValue(i++, value);
    if (!m_query.exec())
        throw Error(QStringLiteral("Insert into %1 failed: %2").arg(m_table, m_query.lastError().text()));
    // Counted only after a successful exec, so rowsInserted equals the rows written.
    ++m_rows;
}

} // namespace zqx::tools
