#pragma once
#include <QPoint>

class QMdiArea;
class QMdiSubWindow;

// Where newly opened screens go, and the Window menu's arrangements.
namespace zqx::shell {

inline constexpr int CascadeEntryCount = 17;

// The cascade entry for the screen that makes `openScreens` screens open
// (itself included): entry openScreens - 1. Past the last entry the table
// starts over at its first, so an eighteenth screen sits where the first did
// rather than somewhere undefined; a count below 1 gives the first entry.
QPoint CascadePosition(int openScreens);

// Places a newly opened screen of the cascaded kinds (see ScreenInfo::positioned)
// by the number of screens now open in the area; others are left where they are.
void PositionForms(QMdiArea *area, QMdiSubWindow *screen, bool cascaded);

// "&Cascade": every screen that is not minimised, in the area's stacking
// order, on the next cascade entry.
void CascadeWindows(QMdiArea *area);

// "Tile &Horizontally": the screens that are not minimised one above another,
// each as wide as the workspace and sharing its height equally.
void TileHorizontally(QMdiArea *area);

} // namespace zqx::shell
