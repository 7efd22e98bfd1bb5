#pragma once
#include "BenchReport.h"

#include <QList>
#include <QString>

namespace zqx {
class DataModule;
}

namespace zqx::bench {

// The data module's account dataset qHousehold against the same SELECT run on
// a plain QtSql query: open and show the first row, move to the last row, 1,000 single-row
// moves; and the resident memory of a process that has just opened it.
class AccountDatasetBench
{
public:
    // Timings on the open connection `connectionName`; medians of `repeat` runs
    // after one warm-up.
    static QList<Figure> timings(const QString &connectionName, int repeat);

    // What a user feels on the account list, each beside the same reads on
    // plain queries: the next account with the details the start opens (per
    // move), and opening an account by key and F4 by last name at 1, 50 and
    // 99 % of the list on a freshly opened list.
    static QList<Figure> accountTimings(DataModule &dm, const QString &connectionName, int repeat);

    // Starts this program again as a child (--memory-child) for the dataset and
    // for the floor, each opening `database` on its own, and reads their memory.
    static QList<Figure> memory(const QString &program, const QString &database);

    // The child's side: opens `database`, opens the dataset ("dataset") or the
    // plain query ("floor"), shows the first row and prints its memory. Returns
    // the process's exit code.
    static int memoryChild(const QString &what, const QString &database);

    // Opens `database` (a file, embedded engine) as `connectionName`.
    static bool openDatabase(const QString &connectionName, const QString &database, QString *error);
};

} // namespace zqx::bench
