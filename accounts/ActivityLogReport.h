#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

#include <functional>

// The activity-log report of the report selector: which entries, in which
// order, as one statement whose values are all parameters and whose order
// comes from a fixed list; and the hand-over of the opened report query to
// the report layer, which prints it.
namespace zqx {
class Dataset;
class DataModule;
}

namespace zqx::accounts {

// The selector's criteria, by their position in its list.
enum class LogCriterion : int { ThisAccount = 0, DateRange = 1, Phrase = 2, AllEntries = 3, ByUser = 4 };
// The sort order, by position: account name first, or entity name first.
enum class LogSortOrder : int { AccountName = 0, EntityName = 1 };

struct LogReportChoice
{
    LogCriterion criterion = LogCriterion::ThisAccount;
    LogSortOrder sortOrder = LogSortOrder::AccountName;
    QDate from;
    QDate to;
    QString phrase;
    QString user;
};

struct LogReportQuery
{
    enum Outcome {
        Statement,      // sql and params hold the report
        CurrentAccount, // no statement: the current account's log is printed at once
        InvalidRange,   // From after To for a date range
        EmptyPhrase,    // a phrase search without a phrase
    };
    Outcome outcome = Statement;
    QString sql;
    QVariantMap params;
};

class ActivityLogReport
{
public:
    // The statement for the choice. A date range covers the whole From and
    // To days. A phrase is found case-sensitively anywhere in the entry, its
    // own % and _ acting as wildcards. By user, the order of the dates is not
    // checked (an inverted range simply finds nothing).
    static LogReportQuery Build(const LogReportChoice &choice);

    // Puts the statement into the data module's qRptActLog (closed).
    static void Apply(DataModule &dm, const LogReportQuery &query);

    // The report layer's printing of the open report query, the page break
    // per account as chosen. Until one is set the default says printing is
    // not available yet. An empty function restores the default.
    using Printer = std::function<void(Dataset &report, bool pageBreakOnAccount)>;
    static void setPrinter(Printer printer);
    static void Print(Dataset &report, bool pageBreakOnAccount);
};

} // namespace zqx::accounts
