/*
 * Runs the built-in queries. composeQuery asks the policy builders, then the account builders, for
 * an id's parts, and joins them into one SQL text with bind values and caption renames.
 * GetQuerySQL first records the id and choices in the shared query state, then prepares and runs
 * the text on the named connection and collects the column captions. Group ids and unknown ids run
 * nothing and show a notice; a builder's refusal returns quietly. A failing statement is logged
 * and written with the id and the support address to SQLError.txt, which is then opened on the
 * desktop.
 */
#include "BuiltInQuery.h"
#include "QueryBlocks.h"

#include "correspondence/LetterPrompts.h"

#include "accounts/TaskHelpers.h"
#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "platform/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

namespace zqx::correspondence {

namespace {

// The single shared state: queryState returns a reference to it, and resetQueryState replaces it
// with defaults.
QueryState g_state;

QString notAvailableText()
{
    return QStringLiteral("The query is not available, or you have selected a Query Group rather than a query. "
                          "Double check your selection.");
}

QString supportAddress()
{
    QVariant value;
    // Empty when the registry value is missing; sqlErrorFileText then names generic support
    // instead.
    if (GetRegistryData(rrMachine, QStringLiteral("Maker Contact"), QStringLiteral("Support E-mail"), value))
        return value.toString().trimmed();
    return {};
}

bool isGroupId(int id)
{
    // Query group headings, which are never run; selecting one shows the notice without a beep.
    static const QList<int> groups{100, 200, 300, 400, 500, 600, 650, 700, 800, 850, 900};
    return groups.contains(id);
}

} // namespace

QueryState &queryState()
{
    return g_state;
}

void resetQueryState()
{
    g_state = QueryState{};
}

// addMonths rolls December over to January (month 1) and clamps the day, so 31 January gives month
// 2.
int getNextMonth(const QDate &today)
{
    return today.addMonths(1).month();
}

// Each caption falls back to its default on its own: when no row is found, the query fails, or the
// stored text is blank after trimming.
PolicyUserCaptions getPolicyUserCaption(const QString &connectionName, const QString &polType)
{
    PolicyUserCaptions c;
    QSqlQuery q(QSqlDatabase::database(connectionName));
    q.prepare(QStringLiteral("SELECT CHECK1, CHECK2, TEXT1, TEXT2 FROM USERDEFINEDPOLICYCAPTIONS WHERE POLTYPE = ?"));
    q.addBindValue(polType);
    if (q.exec() && q.next()) {
        c.check1 = q.value(0).toString().trimmed();
        c.check2 = q.value(1).toString().trimmed();
        c.text1 = q.value(2).toString().trimmed();
        c.text2 = q.value(3).toString().trimmed();
    }
    if (c.check1.isEmpty())
        c.check1 = QStringLiteral("User Defined Check 1");
    if (c.check2.isEmpty())
        c.check2 = QStringLiteral("User Defined Check 2");
    if (c.text1.isEmpty())
        c.text1 = QStringLiteral("User Defined Text 1");
    if (c.text2.isEmpty())
        c.text2 = QStringLiteral("User Defined Text 2");
    return c;
}

// Falls back to the field name itself when there is no row or the caption is blank.
QString getAccntUserCaption(const QString &connectionName, const QString &fieldName)
{
    QSqlQuery q(QSqlDatabase::database(connectionName));
    q.prepare(QStringLiteral("SELECT CAPTION FROM USERDEFINEDCAPTIONS WHERE FIELDNAME = ?"));
    q.addBindValue(fieldName);
    QString caption;
    if (q.exec() && q.next())
        caption = q.value(0).toString().trimmed();
    return caption.isEmpty() ? fieldName : caption;
}

// CONTAINING is a case-insensitive substring test, so the status passes when it occurs within
// "AIP", for example "A", "p" or "IP".
QString liveTest(const QString &statusColumn)
{
    return QStringLiteral("('AIP' containing ") + statusColumn + QLatin1Char(')');
}

// Exactly 10 characters become "(123) 456 7890". Anything else shows the first 3 characters, a
// blank, then the next 4, so "5551234" gives "555 1234".
QString phoneRule(const QString &c)
{
    return QStringLiteral("iif(CHAR_LENGTH(%1) = 10,'(' ||SubString(%1 from 1 for 3)||') '||SubString(%1 from 4 for "
                          "3)||' '||SubString(%1 from 7 for 4), SubString(%1 from 1 for 3)||' '||SubString(%1 from 4 "
                          "for 4))")
        .arg(c);
}

QString quoteAlias(const QString &caption)
{
    // Firebird 3 takes identifiers of at most 31 bytes; longer agency
    // captions are cut (on a whole character) rather than failing the query.
    QString cut = caption;
    // A caption of 35 ASCII letters loses its last 4; captions with multi-byte letters are cut
    // sooner.
    while (cut.toUtf8().size() > 31)
        cut.chop(1);
    // The database drops trailing blanks of a name; so do we, so the name
    // read back is the name given.
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    QString inner = cut;
    // Embedded double quotes are doubled, as SQL requires inside a quoted identifier, so Size "L"
    // becomes "Size ""L""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Day, a dot, then the year within its century, unpadded: day 5 of a 1987 year gives "5.87", and
// of a 2003 year gives "5.3".
QString birthdayCode(const QDate &dob)
{
    if (!dob.isValid())
        return {};
    const int year = dob.year();
    const int twoDigits = year > 1999 ? year - 2000 : year - 1900;
    return QString::number(dob.day()) + QLatin1Char('.') + QString::number(twoDigits);
}

// The ids composeQuery can build, including 701 through 713. Group ids are not in the list.
QList<int> builtInQueryIds()
{
    QList<int> ids;
    ids << 1 << 5 << 6 << 7 << 8 << 9 << 11 << 12 << 13 << 14 << 15 << 16 << 17 << 18;
    ids << 102 << 103 << 104 << 105 << 106 << 108;
    ids << 202 << 205 << 206 << 207 << 208 << 209 << 210 << 211;
    ids << 403 << 404 << 405;
    ids << 601 << 602 << 605 << 606 << 607 << 608 << 609 << 610 << 611;
    ids << 651 << 652 << 653 << 654 << 655 << 656 << 658;
    for (int id = 701; id <= 713; ++id)
        ids << id;
    ids << 801 << 803 << 804 << 805 << 806 << 808;
    ids << 851 << 853 << 854 << 855 << 856 << 858 << 859 << 860;
    ids << 901 << 903 << 905 << 906 << 907 << 908 << 910;
    ids << 953 << 955 << 956 << 957 << 958 << 960;
    ids << 1000 << 1001 << 1002 << 1003 << 1004 << 1500;
    ids << 301 << 302 << 311 << 312 << 313 << 314 << 315 << 316 << 317 << 318;
    ids << 321 << 322 << 323 << 324 << 325 << 326 << 350;
    ids << 501 << 502 << 503 << 504 << 505 << 2000 << 2010 << 3001 << 3002 << 3003 << 3004 << 4000 << 9000;
    return ids;
}

std::optional<BuiltInQuery> composeQuery(const QString &connectionName, int queryId, const QueryChoices &choices,
                                         const QDate &today, bool *refused)
{
    QueryContext context;
    context.connectionName = connectionName;
    context.choices = choices;
    context.today = today;
    // A month outside 1 to 12, such as 0, means next month from today.
    context.month = (choices.month >= 1 && choices.month <= 12) ? choices.month : getNextMonth(today);
    if (refused)
        *refused = false;
    if (isGroupId(queryId))
        return std::nullopt;
    // Account builders are asked only when the policy builders returned nothing and did not
    // refuse.
    std::optional<QueryParts> parts = policyQueryParts(queryId, context);
    if (!parts && !context.refused)
        parts = accountQueryParts(queryId, context);
    // A refusal wins even when parts were returned, and it is reported only through `refused`.
    if (context.refused) {
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    if (!parts)
        return std::nullopt;
    BuiltInQuery query;
    query.id = queryId;
    // With excludePolicyData set, the client-only select is used when the builder supplied one;
    // otherwise the full select is used.
    const QString select =
        (choices.excludePolicyData && !parts->clientOnlySelect.isEmpty()) ? parts->clientOnlySelect : parts->select;
    // The fragments are joined without separators, so each builder's from, where, group and order
    // text must start with its own blank.
    query.sql = select + parts->from + parts->where + parts->groupBy + parts->orderBy;
    query.params = parts->params;
    query.longCaptions = parts->longCaptions;
    return query;
}

QString sqlErrorFileText(int queryId, const QString &sql, const QString &address)
{
    QString text;
    QTextStream out(&text);
    // The first line is the bare id; 43 dashes then separate the notes from the SQL, which is
    // rewritten with CR LF line ends.
    out << queryId << "\r\n";
    out << "Please e-mail this file to " << (address.isEmpty() ? QStringLiteral("your software vendor's support")
                                                               : address)
        << " so that the query can be corrected.\r\n";
    out << "Please also include the text of any other error message. \r\n";
    out << "\r\n\r\n";
    out << QString(43, QLatin1Char('-')) << "\r\n";
    const QStringList lines = sql.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        out << line << "\r\n";
    out.flush();
    return text;
}

std::optional<BuiltInQuery> GetQuerySQL(const QString &connectionName, int queryId, const QueryChoices &choices,
                                        const QDate &today)
{
    // The state is updated before composing, so even a refused or failing query becomes the last
    // query.
    g_state.lastQueryId = queryId;
    TaskGlobals.LastQueryID = queryId; // what "Redo Last Query" reads
    g_state.currentQueryId = queryId;
    g_state.lastChoices = choices;
    bool refused = false;
    std::optional<BuiltInQuery> query = composeQuery(connectionName, queryId, choices, today, &refused);
    // A refusal returns without a beep or a message.
    if (refused)
        return std::nullopt;
    if (!query) {
        // Only unknown ids beep; groups get the notice silently.
        if (!isGroupId(queryId))
            ErrorBeep();
        ZQXTaskDlg(notAvailableText(), mtInformation, tcbOk, QString(), QStringLiteral("Thought you should know."));
        return std::nullopt;
    }
    // The SQL is stored before running, so it is still available after a failure.
    g_state.querySql = query->sql;
    QSqlQuery q(QSqlDatabase::database(connectionName));
    // Set before prepare, as Qt requires for forward-only mode to take effect.
    q.setForwardOnly(true);
    bool ok = q.prepare(query->sql);
    if (ok) {
        for (const QVariant &v : std::as_const(query->params))
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        // The whole SQL is written to SQLError.txt in the user data folder, replacing any earlier
        // file, and that file is opened for the user.
        WriteLog(QStringLiteral("Built-in query %1 failed: %2").arg(queryId).arg(q.lastError().text()));
        const QString path = QDir(paths::userDataDir()).filePath(QStringLiteral("SQLError.txt"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(sqlErrorFileText(queryId, query->sql, supportAddress()).toUtf8());
        file.close();
        platform::DesktopLauncher::openFile(path);
        return std::nullopt;
    }
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        // Captions default to the database's column names. A longCaptions pair whose first element
        // equals the name replaces it; when there are duplicates, the last match wins.
        QString caption = record.fieldName(i);
        for (const auto &lc : std::as_const(query->longCaptions))
            if (lc.first == caption)
                caption = lc.second;
        query->captions << caption;
    }
    return query;
}

} // namespace zqx::correspondence
