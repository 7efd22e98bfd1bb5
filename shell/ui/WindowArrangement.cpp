/*
 * Positions MDI sub-windows from a fixed table of cascade offsets: new screens by the count of
 * sub-windows in the area, and the Window menu's cascade and tile commands over the visible,
 * non-minimised ones. Both commands first return maximised windows to their normal state.
 */
#include "shell/ui/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace zqx::shell {

namespace {

constexpr QPoint Cascade[CascadeEntryCount] = {
    {0, 0},     {22, 29},   {44, 58},   {66, 87},   {88, 116},  {110, 145}, {132, 174}, {154, 203}, {176, 232},
    {198, 261}, {220, 290}, {242, 319}, {264, 348}, {286, 367}, {306, 387}, {326, 407}, {336, 427},
};

QList<QMdiSubWindow *> arrangeable(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    // Stacking order puts the topmost window last, so it gets the last cascade offset used.
    for (QMdiSubWindow *w : area->subWindowList(QMdiArea::StackingOrder))
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    return windows;
}

} // namespace

QPoint CascadePosition(int openScreens)
{
    // For example, 18 open screens give (18 - 1) % 17 = 0, the first entry.
    const int index = openScreens < 1 ? 0 : (openScreens - 1) % CascadeEntryCount;
    return Cascade[index];
}

void PositionForms(QMdiArea *area, QMdiSubWindow *screen, bool cascaded)
{
    if (!area || !screen || !cascaded)
        return;
    // The count includes every sub-window of the area, minimised or hidden ones too.
    screen->move(CascadePosition(int(area->subWindowList().size())));
}

void CascadeWindows(QMdiArea *area)
{
    int n = 0;
    for (QMdiSubWindow *w : arrangeable(area)) {
        if (w->isMaximized())
            w->showNormal();
        w->move(CascadePosition(++n));
    }
}

void TileHorizontally(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = arrangeable(area);
    if (windows.isEmpty())
        return;
    const QSize space = area->viewport()->size();
    // Integer division: 500 pixels for 3 screens gives 166 each, leaving 2 pixels unused at the
    // bottom.
    const int h = space.height() / int(windows.size());
    int top = 0;
    for (QMdiSubWindow *w : windows) {
        if (w->isMaximized())
            w->showNormal();
        // A screen's minimum size may keep it larger than its share.
        w->setGeometry(0, top, space.width(), h);
        top += h;
    }
}

} // namespace zqx::shell
