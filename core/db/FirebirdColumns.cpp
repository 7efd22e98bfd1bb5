/*
 * Reads the column metadata of a QtSql query's result straight from the Firebird client library,
 * and lists a table's stored columns from the system catalogue. describe takes the engine
 * statement handle out of the QIBASE result and has the engine describe it into an XSQLDA that
 * describe allocates itself. Each XSQLVAR then becomes a FirebirdColumn, with text lengths turned
 * from bytes into characters by bytesPerCharacter. storedColumns stands apart: one catalogue query
 * with the table name bound.
 */
#include "FirebirdColumns.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <ibase.h>

#include <cstdlib>
#include <memory>

namespace zqx {

namespace {

// Only the low byte is taken as the character set. Any set not listed counts one byte per
// character. Example: a UTF8 VARCHAR(10) reports sqllen 40, and 40 / 4 gives a length of 10.
int bytesPerCharacter(int charset)
{
    switch (charset & 0xff) {
    case 3: // UNICODE_FSS
        return 3;
    case 4: // UTF8
        return 4;
    default:
        return 1;
    }
}

// The engine gives a buffer plus a length rather than a terminated string; a negative length is
// read as empty, and surrounding blanks are dropped.
QString trimmed(const char *text, short length)
{
    return QString::fromUtf8(text, qMax<short>(length, 0)).trimmed();
}

} // namespace

QList<FirebirdColumn> FirebirdColumns::describe(const QSqlQuery &query)
{
    QList<FirebirdColumn> columns;
    const QSqlResult *result = query.result();
    if (!result)
        return columns;
    const QVariant handle = result->handle();
    if (!handle.isValid())
        return columns;
    isc_stmt_handle stmt = handle.value<isc_stmt_handle>();
    // A null statement handle means nothing was prepared, so there is nothing to describe.
    if (!stmt)
        return columns;

    // Not query.record(): the driver runs a catalogue query for every scaled
    // (money) column each time it is asked, which made opening a policy
    // table cost tens of milliseconds. A second describe fits a wider result.
    short capacity = 64;
    // The first pass has room for 64 columns. When the engine reports more (sqld above sqln), the
    // second pass allocates exactly sqld, so 80 columns are described with a capacity of 80.
    // Should that still fall short, the loop ends and the list stays empty.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<XSQLDA, decltype(&std::free)> da(static_cast<XSQLDA *>(std::malloc(XSQLDA_LENGTH(capacity))),
                                                        &std::free);
        da->version = SQLDA_VERSION1;
        da->sqln = capacity;
        da->sqld = 0;
        ISC_STATUS_ARRAY status{};
        isc_dsql_describe(status, &stmt, SQLDA_VERSION1, da.get());
        // Any engine error gives an empty list; nothing is raised.
        if (status[0] == 1 && status[1] != 0)
            return columns;
        if (da->sqld > da->sqln) {
            capacity = da->sqld;
            continue;
        }
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR &v = da->sqlvar[i];
            FirebirdColumn c;
            c.name = trimmed(v.aliasname, v.aliasname_length);
            c.relation = trimmed(v.relname, v.relname_length);
            c.sourceColumn = c.relation.isEmpty() ? QString() : trimmed(v.sqlname, v.sqlname_length);
            // The low bit of sqltype only marks a nullable column, so it is cleared and callers
            // can compare directly with SQL_VARYING and the other type codes.
            c.sqlType = v.sqltype & ~1;
            c.subType = v.sqlsubtype;
            // Scaled numbers carry a negative sqlscale, so -2 becomes 2 digits after the point.
            c.scale = v.sqlscale < 0 ? -v.sqlscale : 0;
            if (c.sqlType == SQL_VARYING || c.sqlType == SQL_TEXT)
                c.length = v.sqllen / bytesPerCharacter(v.sqlsubtype);
            if (c.sqlType == SQL_BLOB)
                c.scale = 0; // the engine puts the character set there
            columns.append(c);
        }
        break;
    }
    return columns;
}

// Catalogue names are blank-padded, hence TRIM. The name is compared exactly, so it must match the
// stored upper-case form. A failed query gives an empty set, the same as a table with no stored
// columns.
QSet<QString> FirebirdColumns::storedColumns(const QSqlDatabase &db, const QString &table)
{
    QSet<QString> names;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_SOURCE IS NULL"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            names.insert(q.value(0).toString());
    return names;
}

} // namespace zqx
