#pragma once

class QWidget;

// Bringing back a message or modal window that got lost behind other windows.
//
// The hot key is Ctrl+Shift+F11. This platform has no system-wide hot keys for
// an application, so the key works while any window of the program has the
// keyboard focus (the main window or the lost dialog itself), not while
// another program is in front.
namespace zqx {

constexpr int kRescueHotkeyId = 9002;

// Installs the key for the program while window exists (it goes with it).
void ZQX_RegisterRescueHotkey(QWidget *window);
void ZQX_UnregisterRescueHotkey(QWidget *window);

// For kRescueHotkeyId: brings the task dialog on screen forward, else the
// top modal window, else flashes the taskbar. Other ids are ignored.
void ZQX_HandleHotkey(int id);

// Puts a window into (on) or out of the top-most layer and shows it, without
// activating, moving or resizing it.
void MakeTopMost(QWidget *window, bool on);
// Moves a window into the work area of the monitor nearest to its centre.
void EnsureOnScreen(QWidget *window);
// Asks for attention on the taskbar until the program comes to the front.
void FlashAppTaskbar();

bool BringTaskDialogIfAny();
bool BringModalFormsIfAny();

} // namespace zqx
