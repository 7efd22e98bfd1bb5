#pragma once
#include "BenchReport.h"

#include <QList>
#include <QString>

namespace zqx::bench {

// Start-up of the main program against a minimal Qt program that opens a
// window and one Firebird connection to the same file. Each program is
// started with ZQX_BENCH_MARKERS=1 and timed from the start of its process to
// the marker line it prints (core/BenchMarker.h), then stopped.
class StartupBench
{
public:
    // `programDir` holds ZQX3 and zqx_bench_minimal. Medians of `repeat` starts.
    static QList<Figure> run(const QString &programDir, const QString &database, int repeat);

    // Milliseconds from starting `program` to its line "ZQX_BENCH_MARK <point>";
    // negative when it did not come within the time limit.
    static double timeToMarker(const QString &program, const QStringList &arguments, const QString &point);
};

} // namespace zqx::bench
