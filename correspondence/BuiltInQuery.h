#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The built-in queries: a query id and the user's few choices become one
// statement with bound parameters. Nothing the user types ever becomes SQL
// text; column and table names come only from the fixed lists of the builder.
namespace zqx::correspondence {

// The choices of the catalogue (or of whoever runs a query).
struct QueryChoices
{
    bool excludePolicyData = false; // "Exclude policy data (no duplicate accounts)"
    bool expandClient = false;      // the Client column with address and phone
    int minAge = 35;
    int maxAge = 75;
    int month = 0;                  // 1..12; anything else: next month
    QString userText;
    // Final lapse: the date asked for; null means "ask the user".
    QDate finalLapseBefore;
};

// One ready statement: its SQL with "?" placeholders, the values in order,
// the column captions the grid shows and the id it was built for.
struct BuiltInQuery
{
    int id = 0;
    QString sql;
    QVariantList params;
    // Column alias -> full caption, for agency captions cut to the database's
    // limit on identifiers.
    QList<QPair<QString, QString>> longCaptions;
    QStringList captions; // filled by the test-open, one per result column
};

// The whole program's query state: the last id asked for, with the choices
// it was asked with, so that "Redo Last Query" repeats it as it was.
struct QueryState
{
    int currentQueryId = 0;
    int lastQueryId = -1;
    QueryChoices lastChoices;
    QString querySql; // the statement of the grid being shown
};
QueryState &queryState();
void resetQueryState();

// The month after today's (1..12).
int getNextMonth(const QDate &today = QDate::currentDate());

// The four captions of a policy line's user fields, trimmed, with the
// defaults "User Defined Check 1" .. "User Defined Text 2" for blanks.
struct PolicyUserCaptions
{
    QString check1, check2, text1, text2;
};
PolicyUserCaptions getPolicyUserCaption(const QString &connectionName, const QString &polType);
// The caption of an account user field ("bUser1".."sUser5"), trimmed; the
// field name when blank.
QString getAccntUserCaption(const QString &connectionName, const QString &fieldName);

// The live test: status contained in "AIP" (so empty passes, D/E/F do not).
QString liveTest(const QString &statusColumn);
// The phone display rule in SQL on one phone column.
QString phoneRule(const QString &column);
// A column alias in double quotes, inner quotes doubled, cut to the
// database's 31-byte limit on identifiers.
QString quoteAlias(const QString &caption);

// The birthday code of the labels: day, a point, the year of birth in two
// digits without leading zero (7 May 1962 -> "7.62", 9 March 2005 -> "9.5").
QString birthdayCode(const QDate &dob);

// The pieces of one query before assembly; public for the query files.
struct QueryParts
{
    QString select;   // with "Select" / "Select Distinct"
    QString from;
    QString where;
    QString groupBy;
    QString orderBy = QStringLiteral(" Order By Household.LastName, Household.FirstName");
    QVariantList params;
    // The client-only select of queries that may leave out policy data;
    // empty when the query has no such variant.
    QString clientOnlySelect;
    QList<QPair<QString, QString>> longCaptions;
};

// How a query id is answered: the parts, or nothing for an unknown id. A
// query that asks and refuses (the letter rule, a bad date, a negative age)
// sets `refused` after telling the user why.
struct QueryContext
{
    QString connectionName;
    QueryChoices choices;
    int month = 1; // after the next-month rule
    QDate today;
    bool refused = false;
};

std::optional<QueryParts> policyQueryParts(int id, QueryContext &context);
std::optional<QueryParts> accountQueryParts(int id, QueryContext &context);

// Every id the builder knows (catalogue or not).
QList<int> builtInQueryIds();

// GetQuerySQL: builds the query, proves it by running it once and returns
// it; nothing when the id has no query (after the "not available" message),
// when a check refused, or when the test-open failed (SQLError.txt written
// in the program folder and opened).
std::optional<BuiltInQuery> GetQuerySQL(const QString &connectionName, int queryId, const QueryChoices &choices,
                                        const QDate &today = QDate::currentDate());
// The same without the test-open and its messages (for the catalogue's own
// checks and the benchmarks); refused or unknown: nothing.
std::optional<BuiltInQuery> composeQuery(const QString &connectionName, int queryId, const QueryChoices &choices,
                                         const QDate &today, bool *refused = nullptr);

// The file SQLError.txt for a failed statement, as written.
QString sqlErrorFileText(int queryId, const QString &sql, const QString &supportAddress);

} // namespace zqx::correspondence
