#pragma once
#include "core/app/ScreenIds.h"

#include <QSize>

class QWidget;

// The zoom of the commonly used screens: 100, 125 or 150 percent of their
// design size. Every scaling starts from the design state a screen had when
// it was first zoomed (geometry, size limits and fonts of the screen and of
// each of its child widgets), never from its present state, so rounding never
// accumulates and a return to 100 restores the design exactly.
namespace zqx::shell {

inline constexpr int ZoomChoices[3] = {100, 125, 150};

// The status bar's zoom value as a factor: 0 (and anything but 125 or 150)
// counts as 100.
int NormalizedZoomFactor(int tag);

// "ZoomFactor" of "Run-Time Options", normalized; 100 when missing.
int LoadZoomFactor();
// Stores the factor there as an integer. Raises zqx::Error when the settings
// cannot be written.
void SaveZoomFactor(int factor);

// Scales the screen and its child widgets to `factor` percent of their design
// state, recording that state on the first call. Widgets placed by a layout
// keep their placement to the layout and only get their font scaled. When the
// screen sits in an MDI sub-window, the sub-window follows its size.
void ScaleFromDesign(QWidget *screen, int factor);

// Resizes a screen to `size`; its MDI sub-window, when it has one, grows or
// shrinks by the same amount.
void ResizeScreen(QWidget *screen, QSize size);

// Records the screen's present state as its design unless one is recorded.
void RecordDesign(QWidget *screen);

// Forgets the recorded design state, so the next scaling records the present
// state as the design (for a screen that rebuilt itself).
void ForgetDesign(QWidget *screen);

// The design size (at 100 percent) of a screen of that kind; invalid for the
// screens whose size the screen itself decides.
QSize DesignSize(ScreenId id);

// The screen's own zoom routine: scales it from `oldFactor` to `newFactor`
// and applies its width and height limits (the width anchor's right edge plus
// a margin, the page control's share of the height) where the screen has
// those controls. Shows the screen's own error message on failure ("Boat Zoom
// Error.", ...); the task list and campaigns swallow theirs. Screens that are
// not zoomed are left alone.
void ZoomScreen(ScreenId id, QWidget *screen, int newFactor, int oldFactor);

} // namespace zqx::shell
