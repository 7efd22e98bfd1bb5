#pragma once

class QObject;

namespace zqx {
class MainWindow;
}

namespace zqx::shell {

class ScreenOpener;
class Wallpaper;

// What the main window carries: its screens, their zoom and the workspace's
// background, joined to the window's shared actions.
struct ShellParts
{
    ScreenOpener *opener = nullptr;
    Wallpaper *wallpaper = nullptr;
};

// Joins the screen opener, the zoom selector and the wallpaper to `form`:
// the window's open actions (ribbon, side bar, menus and their shortcuts)
// open the screens, a missing right shows the window's one permission
// message, opening the campaigns writes its audit row, a click on the zoom
// panel rescales every open screen, and the workspace shows the user's
// background. The parts live as children of the window.
ShellParts attachShell(MainWindow &form);

// The small dialogs of the window's menus: Help > "About ZQX Orvello" (the
// connection count, then the About box) and the tip-of-the-day switch
// (stores "ShowTips"; switched on, the tip is shown at once). attachShell
// calls it.
void attachShellDialogs(MainWindow &form);

} // namespace zqx::shell
