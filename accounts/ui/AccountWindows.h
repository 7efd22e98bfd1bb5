#pragma once

namespace zqx {
class DataModule;
class MainWindow;
namespace shell {
class ScreenOpener;
}
} // namespace zqx

namespace zqx::accounts {

// Hands the main window the account subsystem's own windows: the household
// split for "Split Household", the phone call log for Ctrl+Shift+P, and the
// card file and the calendar as the screens of fmCardFile and fmCalendar.
void WireAccountWindows(DataModule &dm, MainWindow &mainForm, shell::ScreenOpener &opener);

} // namespace zqx::accounts
