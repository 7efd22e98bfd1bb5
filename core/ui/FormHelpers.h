#pragma once
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QDialog;
class QMdiArea;
class QPainter;
class QWidget;

// Helpers that act on the program's own windows.
namespace zqx {

// The main window, once it exists; set by it when it is created and cleared
// when it is destroyed (a QPointer underneath, so a destroyed one reads null).
QWidget *mainWindow();
void setMainWindow(QWidget *window);

// The main window's frame when windows can be centred over it: it exists, is
// visible and is not minimised.
std::optional<QRect> mainWindowFrameForPlacement();

// Positions a form before it is shown: centred over the main window inside
// its monitor's work area, or on the primary screen; never starting left of
// or above the screen, its width cut to end before the screen's right edge.
void CenterFormOnMainForm(QWidget *form);

// Whether a top-level window with that objectName exists; if so it is moved
// to (20, 20). Form names are unique, as each form instance is named on its
// own; should two windows share one, a visible one is taken.
bool IsFormOpen(const QString &formName);

// Whether the frame has an open screen (sub-window) with that objectName; the
// name of the sub-window and of the screen inside it both count.
bool IsMDIChildOpen(QMdiArea *frame, const QString &formName);

// The query result grid that its user hid to return to it later; null when
// there is none. Its own results: 8 closes it for good, 9 hides it again.
extern QPointer<QDialog> HiddenQueryGrid;
constexpr int kQueryGridFreeResult = 8;
constexpr int kQueryGridHideResult = 9;
// Shows the hidden grid modally again; nothing when there is none.
void RestoreHiddenQueryGrid();

// Before a forced close: every dataset owned by an open window (at any depth)
// drops its pending edit or insert; datasets in browse state are left alone.
void CancelEditsInsertsInOpenForms();

// A modeless "please wait" window with a moving bar, no percentage and no
// buttons. Showing a second one replaces the first.
void ShowProgressDialog(const QString &title, const QString &line);
void HideProgressDialog();

// Draws text with its top-left at (x, y), turned counter-clockwise by angle
// degrees, on a transparent background; the painter's font, transform and
// background mode are as before afterwards.
void AngleTextOut(QPainter &painter, const QString &text, int x, int angle, int y);

} // namespace zqx
