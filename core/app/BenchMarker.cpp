/*
 * Prints a start-up marker line when ZQX_BENCH_MARKERS is 1; the variable is read once per
 * process.
 */
#include "BenchMarker.h"

#include <QtGlobal>

#include <cstdio>

namespace zqx {

void benchMarker(const char *point)
{
    static const bool enabled = qEnvironmentVariableIntValue("ZQX_BENCH_MARKERS") == 1;
    if (!enabled)
        return;
    std::printf("ZQX_BENCH_MARK %s\n", point);
    std::fflush(stdout);
}

} // namespace zqx
