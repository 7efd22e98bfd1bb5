#pragma once
#include "BenchReport.h"

#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zqx::bench {

// Start-up of the main program against minimal Qt programs doing the least
// of the same work. Each program is started with ZQX_BENCH_MARKERS=1 and
// timed from the start of its process to the marker lines it prints
// (core/BenchMarker.h), then ended with everything it started.
//
//  - startup.first_window and startup.login_dialog: ZQX3 from process start
//    to its splash and to its login window, against zqx_bench_minimal's time
//    to its window over one connection;
//  - startup.main_window_ready: from the login's acceptance to the main
//    window made with the account screen after it (zqx_bench_login runs the
//    program's start-up with a scripted login of a user the bench gives a
//    password for the time of the runs), against zqx_bench_minimal opening a
//    connection and reading the account list's first row.
//
// The programs run with a throw-away settings and data folder, so the real
// user's settings are never read or written.
class StartupBench
{
public:
    // `programDir` holds ZQX3, zqx_bench_login and zqx_bench_minimal;
    // `connectionName` is the harness's own open connection (administrator
    // login) to `database`. Medians of `repeat` starts after one warm-up start.
    static QList<Figure> run(const QString &programDir, const QString &connectionName, const QString &database,
                             int repeat);

    // The three figures, not measured for `reason`.
    static QList<Figure> notMeasured(const QString &reason);

    // How a timed process is ended once its last point was seen.
    enum class Ending {
        Kill,        // at once, with every process of its session
        WaitForExit, // let it end by itself (it cleans up), killed only past the time limit
    };

    // Milliseconds from starting `program` to each line "ZQX_BENCH_MARK
    // <point>" it printed, for the points given; the run stops at the last of
    // them. A point not reached within the time limit is missing.
    static QHash<QString, double> markerTimes(const QString &program, const QStringList &arguments,
                                              const QProcessEnvironment &environment, const QStringList &points,
                                              Ending ending, QString *errorOutput = nullptr);
};

} // namespace zqx::bench
