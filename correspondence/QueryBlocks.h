#pragma once
#include "BuiltInQuery.h"

// The building blocks many built-in queries share: the account columns, the
// group list that matches them, the Client column (plain or expanded), the
// common policy columns and the user fields of a policy line.
namespace zqx::correspondence::blocks {

QString clientExpression(bool expand);
// "client": the standard account columns (with leading blank, no comma).
QString clientColumns(bool expand);
// "short client": without Othr_Phn and "Final Lapse"; "AREA" and "Since".
QString shortClientColumns(bool expand);
QString clientGroupBy(bool expand);

// Account live, policy live etc. as "(...)" tests.
QString accountLive();
// "<mark> is empty" / "is not empty" on a line's active-policy mark.
QString markEmpty(const QString &mark);
QString markSet(const QString &mark);

QString autoRenewal(const QString &table);
QString term(const QString &table, bool permanentRule = false);

// The four user fields of a policy table, aliased by the line's captions.
QString userFields(const QString &table, const PolicyUserCaptions &captions, QueryParts &parts);
// An alias for an agency caption; keeps the full caption for the grid.
QString userAlias(const QString &caption, QueryParts &parts);

// The renewal month test, with its parameter appended.
QString renewalInMonth(const QString &column, QueryContext &context, QueryParts &parts);

} // namespace zqx::correspondence::blocks
