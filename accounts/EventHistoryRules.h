#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

// The rules of the two audit-history windows that need no window: the
// account block above the account's history, the row counts of the all-users
// history and the date comparison of their filters.
namespace zqx {
class Dataset;
}

namespace zqx::accounts {

// The account's name and address as the history rows carry them.
struct AccountBlockSource
{
    QString accountName; // "last, first middle"
    QString entityName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString phone;       // the phone as the account screen shows it
};

class EventHistoryRules
{
public:
    enum class Check {
        Show,           // there is something to show
        NoRows,         // the account has no audit rows: the window is not shown
        UnknownAccount, // neither a person's nor an entity's name: the user is told, nothing shown
    };

    // The account block from the current row of an open history dataset (the
    // phone is given, as the screen shows it).
    static AccountBlockSource SourceFromRow(Dataset &history, const QString &phone);
    // Whether the history can be shown; reads the current row.
    static Check CheckAccount(Dataset &history);
    static Check CheckSource(bool hasRows, const AccountBlockSource &source);

    // A nine-character zip as "12345-6789"; anything else unchanged.
    static QString FormatZip(const QString &zip);
    // city + ", " + state + two blanks + zip.
    static QString CityLine(const QString &city, const QString &state, const QString &zip);
    // The account name without a leading comma (a name with no last name)
    // and trimmed.
    static QString CleanAccountName(const QString &accountName);
    // Always six lines; those not needed are empty and come last.
    static QStringList AccountBlockLines(const AccountBlockSource &source);
    // The title of the printed account history.
    static QString AccountHistoryTitle(const QStringList &blockLines);

    // The all-users history's status text: the total when every row is
    // visible, else the visible rows.
    static QString TransactionsText(int visibleRows, int totalRows);

    // Whether an event time matches a filter date: the day alone counts.
    static bool SameDay(const QDateTime &eventTime, const QDate &filterDate);
    // The date format of the history grids.
    static QString DateFormat() { return QStringLiteral("MM/dd/yyyy"); }
};

} // namespace zqx::accounts
