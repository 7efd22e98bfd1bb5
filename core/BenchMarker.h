#pragma once

namespace zqx {

// Tells the benchmark harness (bench/) that a point of the start-up was
// reached: with ZQX_BENCH_MARKERS=1 in the environment, prints the line
// "ZQX_BENCH_MARK <point>" on standard output at once; otherwise does nothing.
// Points: "first-window" today; "login-dialog" and "main-window-ready" when
// those windows exist.
void benchMarker(const char *point);

} // namespace zqx
