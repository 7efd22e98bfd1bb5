#pragma once
#include <QList>
#include <QSet>
#include <QString>

class QSqlDatabase;
class QSqlQuery;

namespace zqx {

// What the database says about one column of a statement's result: the
// engine's own type codes, which QtSql's record leaves out (a text blob and a
// binary blob look alike there), and the table column it comes from.
struct FirebirdColumn
{
    QString name;          // the column's name in the result (its alias)
    QString sourceColumn;  // the table column it reads; empty for expressions
    QString relation;      // the table or view of sourceColumn; empty for expressions
    int sqlType = 0;       // SQL_VARYING, SQL_LONG, ... without the null flag
    int subType = 0;       // blob subtype (1 = text) or character set
    int scale = 0;         // digits after the decimal point (0 for whole numbers)
    int length = 0;        // characters for text columns, else 0
};

class FirebirdColumns
{
public:
    // Describes the result columns of `query`, a prepared or executed SELECT on
    // a QIBASE connection. Empty when the query has no statement.
    static QList<FirebirdColumn> describe(const QSqlQuery &query);

    // The stored columns of `table` (upper-case name), without computed
    // columns: the ones an INSERT or UPDATE may name.
    static QSet<QString> storedColumns(const QSqlDatabase &db, const QString &table);
};

} // namespace zqx
