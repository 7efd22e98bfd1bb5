#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

// Where windows go: the monitors present now and the arithmetic that centres
// dialogs, keeps them inside a monitor's work area and brings lost windows
// back. The arithmetic is pure (rectangles in, rectangle out) so it can be
// checked for any monitor arrangement without having those monitors.
//
// Rectangles are in virtual-desktop coordinates; a rectangle's right edge is
// x() + width() and its bottom y() + height() (not QRect::right()).
namespace zqx {

struct MonitorInfo
{
    QRect geometry; // the whole monitor
    QRect workArea; // less panels and task bars
    bool primary = false;
};
using MonitorList = QList<MonitorInfo>;

// The monitors present now: those set by setMonitorProvider(), else the
// application's screens.
MonitorList currentMonitors();
// Replaces the real screens (tests); an empty function returns to them.
void setMonitorProvider(std::function<MonitorList()> provider);

namespace placement {

// Distance a window keeps from a work area edge it would otherwise pass.
constexpr int kWorkAreaMargin = 20;

// Index of the primary monitor (the first one when none says so); -1 when
// there are none.
int primaryMonitor(const MonitorList &monitors);
// The monitor that shares most of the rectangle; -1 when it touches none.
int monitorFromRect(const QRect &rect, const MonitorList &monitors);
// As monitorFromRect, but falls back to the monitor closest to the rectangle.
int nearestMonitor(const QRect &rect, const MonitorList &monitors);
int nearestMonitorToPoint(const QPoint &point, const MonitorList &monitors);

// Top-left that centres a window of size over frame (integer division
// truncating toward zero).
QPoint centerOver(const QSize &size, const QRect &frame);

// Keeps a window 20 pixels inside the work area on each side it would pass:
// left, top, right, bottom in that order. A window larger than the work area
// keeps its top-left corner (title bar, close box) 20 pixels inside.
QPoint clampIntoWorkArea(const QPoint &pos, const QSize &size, const QRect &workArea);

// Centre of the primary monitor's whole screen.
QPoint centerOnPrimaryScreen(const QSize &size, const MonitorList &monitors);

// Where a message dialog goes: centred over the main window's frame and kept
// inside the work area of the monitor nearest to it; centred on the primary
// screen when there is no usable main window (none, hidden or minimised).
QPoint dialogPosition(const QSize &size, const std::optional<QRect> &mainFrame, const MonitorList &monitors);

// Where a small form goes before it is shown: as dialogPosition(); then no
// left edge before 1 pixel into the screen it lands on, the width cut so the
// form ends 1 pixel before that screen's right edge, no top above it.
QRect centerFormGeometry(const QSize &size, const std::optional<QRect> &mainFrame, const MonitorList &monitors);

// Shifts a window into the work area of the monitor nearest to its centre:
// right, down, left, up as needed; a window larger than the work area keeps
// its top-left corner inside. Unchanged when there are no monitors.
QRect ensureRectOnScreen(const QRect &rect, const MonitorList &monitors);

} // namespace placement
} // namespace zqx
