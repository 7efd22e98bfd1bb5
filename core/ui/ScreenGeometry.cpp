/*
 * Does the placement arithmetic for windows over a MonitorList, in which each entry holds a
 * geometry, a work area and a primary flag. The list comes from an installed provider if there is
 * one, otherwise from Qt's screens. The placement functions read only the list they are given, so
 * any list can be fed in. Each function that picks a monitor returns its index, or -1 when the
 * list offers none.
 */
#include "ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace zqx {

namespace {

std::function<MonitorList()> &provider()
{
    // Stays empty until setMonitorProvider is called; setting an empty function falls back to Qt's
    // screens again.
    static std::function<MonitorList()> p;
    return p;
}

qint64 area(const QRect &r)
{
    // Widened to 64 bits before multiplying, so large rectangles cannot overflow an int.
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// How far a point lies outside a rectangle along one axis.
qint64 outside(int p, int start, int length)
{
    // For a start of 100 and a length of 50, the covered range is 100..149. A point at 160 lies 11
    // outside, one at 90 lies 10 outside, and one at 120 lies 0 outside.
    if (p < start)
        return start - p;
    if (p >= start + length)
        return p - (start + length - 1);
    return 0;
}

qint64 distanceSquared(const QPoint &p, const QRect &r)
{
    const qint64 dx = outside(p.x(), r.x(), r.width());
    const qint64 dy = outside(p.y(), r.y(), r.height());
    return dx * dx + dy * dy;
}

qint64 gapSquared(const QRect &a, const QRect &b)
{
    const auto gap = [](int aStart, int aLen, int bStart, int bLen) -> qint64 {
        // The ends are exclusive: a rectangle at x 0 with width 100 and one starting at x 100
        // touch, so their gap is 0.
        if (aStart + aLen <= bStart)
            return bStart - (aStart + aLen);
        if (bStart + bLen <= aStart)
            return aStart - (bStart + bLen);
        return 0;
    };
    const qint64 dx = gap(a.x(), a.width(), b.x(), b.width());
    const qint64 dy = gap(a.y(), a.height(), b.y(), b.height());
    return dx * dx + dy * dy;
}

} // namespace

MonitorList currentMonitors()
{
    if (provider())
        return provider()();
    MonitorList list;
    // Without a QGuiApplication, for example in a console-only process, there are no screens to
    // ask, so the list is empty.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return list;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens())
        list << MonitorInfo{screen->geometry(), screen->availableGeometry(), screen == primary};
    return list;
}

void setMonitorProvider(std::function<MonitorList()> p)
{
    provider() = std::move(p);
}

namespace placement {

int primaryMonitor(const MonitorList &monitors)
{
    for (int i = 0; i < monitors.size(); ++i)
        if (monitors[i].primary)
            return i;
    // With no entry flagged primary, the first entry stands in; an empty list gives -1.
    return monitors.isEmpty() ? -1 : 0;
}

int monitorFromRect(const QRect &rect, const MonitorList &monitors)
{
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 a = area(rect.intersected(monitors[i].geometry));
        // The strict comparison gives ties to the lower index. A rectangle that overlaps no
        // monitor keeps -1.
        if (a > bestArea) {
            best = i;
            bestArea = a;
        }
    }
    return best;
}

int nearestMonitor(const QRect &rect, const MonitorList &monitors)
{
    // Overlap decides first. Only a rectangle lying wholly off every monitor falls back to the
    // smallest squared gap between edges.
    const int touching = monitorFromRect(rect, monitors);
    if (touching >= 0)
        return touching;
    int best = -1;
    qint64 bestGap = std::numeric_limits<qint64>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 g = gapSquared(rect, monitors[i].geometry);
        if (g < bestGap) {
            best = i;
            bestGap = g;
        }
    }
    return best;
}

int nearestMonitorToPoint(const QPoint &point, const MonitorList &monitors)
{
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < monitors.size(); ++i) {
        const qint64 d = distanceSquared(point, monitors[i].geometry);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QPoint centerOver(const QSize &size, const QRect &frame)
{
    // For a frame of 0,0,1000x800 and a size of 400x300, the result is (300,250). A size larger
    // than the frame gives a negative offset, so the window sticks out on both sides.
    return {frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2};
}

QPoint clampIntoWorkArea(const QPoint &pos, const QSize &size, const QRect &work)
{
    const int workRight = work.x() + work.width();
    const int workBottom = work.y() + work.height();
    int x = pos.x();
    int y = pos.y();
    // Each edge that had to be pulled in is placed kWorkAreaMargin inside the work area, not flush
    // with it.
    if (x < work.x())
        x = work.x() + kWorkAreaMargin;
    if (y < work.y())
        y = work.y() + kWorkAreaMargin;
    if (x + size.width() > workRight)
        x = workRight - size.width() - kWorkAreaMargin;
    if (y + size.height() > workBottom)
        y = workBottom - size.height() - kWorkAreaMargin;
    // Pulling a window larger than the work area back from the right or
    // bottom pushed its title bar out at the other side, where it could no
    // longer be moved or closed.
    if (x < work.x())
        x = work.x() + kWorkAreaMargin;
    if (y < work.y())
        y = work.y() + kWorkAreaMargin;
    return {x, y};
}

QPoint centerOnPrimaryScreen(const QSize &size, const MonitorList &monitors)
{
    const int p = primaryMonitor(monitors);
    if (p < 0)
        return {0, 0};
    return centerOver(size, monitors[p].geometry);
}

QPoint dialogPosition(const QSize &size, const std::optional<QRect> &mainFrame, const MonitorList &monitors)
{
    if (!mainFrame)
        return centerOnPrimaryScreen(size, monitors);
    // The window is centred over the main window and then clamped into the work area of the
    // monitor nearest that window. Without a main window it is centred on the primary screen's
    // full geometry and not clamped at all.
    const QPoint centred = centerOver(size, *mainFrame);
    const int m = nearestMonitor(*mainFrame, monitors);
    if (m < 0)
        return centred;
    return clampIntoWorkArea(centred, size, monitors[m].workArea);
}

QRect centerFormGeometry(const QSize &size, const std::optional<QRect> &mainFrame, const MonitorList &monitors)
{
    QRect r(dialogPosition(size, mainFrame, monitors), size);
    // The screen the form lands on: the one of the main window's work area,
    // or the primary one. Measuring against the primary screen alone would
    // collapse the width of a form centred over a main window on a monitor
    // to the right of it, and pull one on a monitor to the left over.
    const int m = mainFrame ? nearestMonitor(*mainFrame, monitors) : primaryMonitor(monitors);
    if (m < 0)
        return r;
    const QRect screen = monitors[m].geometry;
    // The left edge is kept at least one pixel inside the screen, and the width is cut so that one
    // pixel stays free on the right. For a screen spanning x 0..1919 and a form at x 1600 with
    // width 500, room is 1920-1600-1 = 319, so the width becomes 319. The top is only kept from
    // rising above the screen, and the bottom is not adjusted.
    if (r.x() < screen.x() + 1)
        r.moveLeft(screen.x() + 1);
    const int room = screen.x() + screen.width() - r.x() - 1;
    if (room < r.width())
        r.setWidth(room);
    if (r.y() < screen.y())
        r.moveTop(screen.y());
    return r;
}

QRect ensureRectOnScreen(const QRect &rect, const MonitorList &monitors)
{
    // The monitor is chosen by the squared distance from the rectangle's centre. The rectangle is
    // then only moved, never resized. One larger than the work area ends with its top-left corner
    // at the work area's top-left.
    const int m = nearestMonitorToPoint(rect.center(), monitors);
    if (m < 0)
        return rect;
    const QRect work = monitors[m].workArea;
    QRect r = rect;
    if (r.x() < work.x())
        r.moveLeft(work.x());
    if (r.y() < work.y())
        r.moveTop(work.y());
    if (r.x() + r.width() > work.x() + work.width())
        r.moveLeft(work.x() + work.width() - r.width());
    if (r.y() + r.height() > work.y() + work.height())
        r.moveTop(work.y() + work.height() - r.height());
    // As in clampIntoWorkArea: the title bar must stay reachable.
    if (r.x() < work.x())
        r.moveLeft(work.x());
    if (r.y() < work.y())
        r.moveTop(work.y());
    return r;
}

} // namespace placement
} // namespace zqx
