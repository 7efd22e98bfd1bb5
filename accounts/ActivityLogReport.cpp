/*
 * Turns the report selector's choice into one SQL statement with named parameters, loads that
 * statement into the data module's report dataset, and hands printing to a replaceable function.
 * Build changes no state and returns an outcome, and only the Statement outcome carries sql and
 * params, so Apply should only receive that outcome. The printer is kept in a function-local
 * static, so setPrinter and Print share it across calls.
 */
#include "ActivityLogReport.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/FeatureNotAvailable.h"

namespace zqx::accounts {

namespace {

// The account column is "Last, First  —  Account <key>" (an em dash between
// two blanks on each side); a missing name part reads as empty rather than
// blanking the whole column.
const char kSelect[] =
    "SELECT DISTINCT HOUSEHOLD.ENTITYNAME, "
    "COALESCE(HOUSEHOLD.LASTNAME, '') || ', ' || COALESCE(HOUSEHOLD.FIRSTNAME, '') || '  \u2014  Account ' "
    "|| HOUSEHOLD.PK_ID AS ACCOUNT, "
    "HOUSEHOLD.PK_ID, ACTIVITYLOG.DATESTAMP, ACTIVITYLOG.LOGTYPE, ACTIVITYLOG.NOTES, ACTIVITYLOG.PNAME, "
    "ACTIVITYLOG.MEMBERNAME "
    "FROM HOUSEHOLD JOIN ACTIVITYLOG ON HOUSEHOLD.PK_ID = ACTIVITYLOG.FK_ID";

// By position in the select list: 1 entity name, 2 account, 4 the time.
const char *const kOrders[] = {
    " ORDER BY 2, 1, 4 DESC", // account name
    " ORDER BY 1, 2, 4 DESC", // entity name
};

// The range is half-open, with the upper bound at the start of the day after To, so every time on
// the To day, including its last second, falls inside.
const char kRange[] = "ACTIVITYLOG.DATESTAMP >= :DATE_FROM AND ACTIVITYLOG.DATESTAMP < :DATE_AFTER";

void putRange(LogReportQuery &q, const QDate &from, const QDate &to)
{
    q.params.insert(QStringLiteral("DATE_FROM"), QDateTime(from, QTime(0, 0)));
    // For example, From and To on the same day give that day's midnight and the next midnight,
    // which covers exactly one whole day.
    q.params.insert(QStringLiteral("DATE_AFTER"), QDateTime(to.addDays(1), QTime(0, 0)));
}

// A function-local static exists on first use, whatever the order of static initialisation; it
// starts as an empty function, which Print treats as not set.
ActivityLogReport::Printer &printerStore()
{
    static ActivityLogReport::Printer printer;
    return printer;
}

} // namespace

LogReportQuery ActivityLogReport::Build(const LogReportChoice &choice)
{
    LogReportQuery q;
    QString where;
    switch (choice.criterion) {
    case LogCriterion::ThisAccount:
        q.outcome = LogReportQuery::CurrentAccount;
        return q;
    case LogCriterion::DateRange:
        // A range whose From is later than To is refused before any SQL is built; equal dates are
        // allowed and cover that one day.
        if (choice.from > choice.to) {
            q.outcome = LogReportQuery::InvalidRange;
            return q;
        }
        where = QString::fromLatin1(kRange);
        putRange(q, choice.from, choice.to);
        break;
    case LogCriterion::Phrase:
        if (choice.phrase.isEmpty()) {
            q.outcome = LogReportQuery::EmptyPhrase;
            return q;
        }
        where = QStringLiteral("ACTIVITYLOG.NOTES LIKE :PHRASE");
        // The phrase is wrapped in % on both sides so LIKE finds it anywhere in NOTES, and it is
        // bound as a value rather than pasted into the statement.
        q.params.insert(QStringLiteral("PHRASE"), QLatin1Char('%') + choice.phrase + QLatin1Char('%'));
        break;
    case LogCriterion::AllEntries:
        break;
    case LogCriterion::ByUser:
        where = QStringLiteral("ACTIVITYLOG.PNAME = :PNAME AND ") + QString::fromLatin1(kRange);
        q.params.insert(QStringLiteral("PNAME"), choice.user);
        putRange(q, choice.from, choice.to);
        break;
    }
    q.sql = QString::fromUtf8(kSelect);
    if (!where.isEmpty())
        q.sql += QStringLiteral(" WHERE ") + where;
    // The order clause is picked from the fixed list and never built from input; any value other
    // than EntityName falls back to account-name order.
    q.sql += QString::fromLatin1(kOrders[choice.sortOrder == LogSortOrder::EntityName ? 1 : 0]);
    return q;
}

void ActivityLogReport::Apply(DataModule &dm, const LogReportQuery &query)
{
    Dataset &report = *dm.qRptActLog;
    // The dataset is closed before its SQL and parameters change, and it is left closed for the
    // caller to open.
    report.close();
    report.setSql(query.sql);
    for (auto it = query.params.cbegin(); it != query.params.cend(); ++it)
        report.setParam(it.key(), it.value());
}

void ActivityLogReport::setPrinter(Printer printer)
{
    printerStore() = std::move(printer);
}

void ActivityLogReport::Print(Dataset &report, bool pageBreakOnAccount)
{
    // An empty std::function tests false, so after setPrinter with an empty function Print shows
    // the not-available message again.
    if (printerStore())
        printerStore()(report, pageBreakOnAccount);
    else
        ShowNotAvailable(QStringLiteral("The printed activity log"));
}

} // namespace zqx::accounts
