#pragma once

namespace zqx {

// Tells the benchmark harness (bench/) that a point of the start-up was
// reached: with ZQX_BENCH_MARKERS=1 in the environment, prints the line
// "ZQX_BENCH_MARK <point>" on standard output at once; otherwise does nothing.
// Points of the main program: "first-window" (its splash), "login-dialog"
// (the login window first shown), "main-window-ready" (the main window made,
// logged in, its data open) and "account-screen-ready" (the account screen
// made after it). The bench's own programs add points of their floors.
void benchMarker(const char *point);

} // namespace zqx
