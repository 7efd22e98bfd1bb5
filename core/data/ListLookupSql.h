#pragma once
#include <QString>
#include <QStringList>

namespace zqx {

// The ordering that the list lookup puts on its caller's statement. The
// statement itself is kept as the caller wrote it (case, quoted values and
// all); only a trailing ORDER BY clause of the outer query is replaced, and
// the ordering names a column only when it is one of `columns` (the result
// columns of the statement, as the dataset reports them) and a plain SQL
// identifier, so nothing typed or clicked ever reaches the SQL text.
class ListLookupSql
{
public:
    // The statement without its outer ORDER BY clause (and whatever follows
    // it). A word that merely contains ORDER, an ORDER BY in a sub-query,
    // a quoted text or a comment is not a cut point.
    static QString withoutOrderBy(const QString &statement);

    // Ordering for the chosen search field: LASTNAME orders by last then first
    // name, CSZ (the computed city-state-zip column) by city, state and zip,
    // any other allowed column by itself (case-blind for text columns). An
    // unknown field leaves the statement unordered.
    static QString searchStatement(const QString &statement, const QString &searchField, const QStringList &columns,
                                   const QStringList &textColumns);

    // Ordering for a click on a column title: ascending, or descending when the
    // statement's current outer ordering is ascending, so repeated clicks on a
    // title alternate. LASTNAME and CSZ (any case) order as above.
    static QString sortStatement(const QString &statement, const QString &title, const QStringList &columns,
                                 const QStringList &textColumns);

    // Whether the statement's outer ORDER BY clause orders ascending (its last
    // direction word is ASC).
    static bool isOrderedAscending(const QString &statement);

    // The allowed column of that name (case-blind), in the spelling of
    // `columns`; empty when it is not allowed.
    static QString allowedColumn(const QString &name, const QStringList &columns);

private:
    static int orderByPosition(const QString &statement);
    static QString orderBy(const QString &field, const QStringList &columns, const QStringList &textColumns,
                           const QString &direction);
};

} // namespace zqx
