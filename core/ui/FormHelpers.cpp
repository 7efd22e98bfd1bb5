/*
 * Holds the program-wide pointers to the main window, the hidden query grid and the progress
 * dialog, and the helpers that act on top-level windows through them. CenterFormOnMainForm asks
 * mainWindowFrameForPlacement for a frame and passes it, with the current monitors, to the
 * placement geometry. The dialogs are held in QPointers, which read null once destroyed, so each
 * helper checks them before use. ShowProgressDialog and HideProgressDialog work on one dialog at a
 * time.
 */
#include "FormHelpers.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetHelpers.h"

#include "ScreenGeometry.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressDialog>
#include <QWidget>

namespace zqx {

QPointer<QDialog> HiddenQueryGrid;

namespace {

QPointer<QWidget> g_mainWindow;
QPointer<QProgressDialog> g_progress;

// Only top-level widgets of plain window or dialog type count, so popups, tool tips and other
// top-level helper widgets are skipped when searching by name.
bool isForm(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

QWidget *mainWindow()
{
    return g_mainWindow.data();
}

void setMainWindow(QWidget *window)
{
    g_mainWindow = window;
}

std::optional<QRect> mainWindowFrameForPlacement()
{
    const QWidget *main = mainWindow();
    // A missing, hidden or minimised main window gives no frame, and centring then does not use
    // the main window.
    if (!main || !main->isVisible() || main->isMinimized())
        return std::nullopt;
    return main->frameGeometry();
}

void CenterFormOnMainForm(QWidget *form)
{
    if (!form)
        return;
    const QRect r = placement::centerFormGeometry(form->frameGeometry().size(), mainWindowFrameForPlacement(),
                                                  currentMonitors());
    form->move(r.topLeft());
    // The frame is wider than the form by its borders.
    const int frameExtra = form->frameGeometry().width() - form->width();
    // Example: a frame 810 wide around an 800-wide form gives frameExtra 10; if the placement cut
    // the frame to 700, the form is resized to 690.
    if (r.width() != form->frameGeometry().width())
        form->resize(r.width() - frameExtra, form->height());
}

bool IsFormOpen(const QString &formName)
{
    QWidget *found = nullptr;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!isForm(w) || w->objectName() != formName)
            continue;
        // The first match is kept unless a visible one follows a hidden one; a later visible match
        // never replaces an earlier visible one.
        if (!found || (w->isVisible() && !found->isVisible()))
            found = w;
    }
    if (!found)
        return false;
    found->move(20, 20);
    return true;
}

bool IsMDIChildOpen(QMdiArea *frame, const QString &formName)
{
    if (!frame)
        return false;
    const auto children = frame->subWindowList();
    for (const QMdiSubWindow *sub : children) {
        if (sub->objectName() == formName || (sub->widget() && sub->widget()->objectName() == formName))
            return true;
    }
    return false;
}

void RestoreHiddenQueryGrid()
{
    // exec() runs a nested event loop in which the grid can be destroyed; this QPointer then reads
    // null, which the check after exec() tests.
    const QPointer<QDialog> grid = HiddenQueryGrid;
    if (!grid)
        return;
    const int result = grid->exec();
    if (!grid)
        return; // it closed itself for good
    if (result == kQueryGridFreeResult) {
        // The global is cleared before the grid is deleted; any result other than 8 or 9 leaves
        // the grid as it is.
        HiddenQueryGrid.clear();
        delete grid.data();
    } else if (result == kQueryGridHideResult) {
        grid->hide();
    }
}

void ShowProgressDialog(const QString &title, const QString &line)
{
    // An earlier dialog is deleted first, so one progress dialog exists at a time.
    if (g_progress)
        HideProgressDialog();
    auto *dialog = new QProgressDialog;
    dialog->setObjectName(QStringLiteral("ZQXProgressDialog"));
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setWindowTitle(title);
    dialog->setLabelText(line);
    dialog->setCancelButton(nullptr);
    dialog->setRange(0, 0); // a moving bar without a percentage
    // A zero minimum duration shows it at once; with auto close and reset off it stays until
    // HideProgressDialog.
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    g_progress = dialog;
}

void HideProgressDialog()
{
    // Deleting a null pointer does nothing, so this also works when no dialog is shown.
    delete g_progress.data();
    g_progress.clear();
}

void AngleTextOut(QPainter &painter, const QString &text, int x, int angle, int y)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.translate(x, y);
    painter.rotate(-angle); // the painter turns clockwise, the stamp counter-clockwise
    const QFontMetrics metrics(painter.font(), painter.device());
    // drawText places the baseline at the point, so moving down by the ascent puts the text's top
    // at (x, y).
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.restore();
}

void CancelEditsInsertsInOpenForms()
{
    QList<QObject *> forms;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Every top-level widget goes into the list, forms or not.
    for (QWidget *window : windows)
        forms << window;
    CancelEditsInsertsInDatamodules(forms);
}

} // namespace zqx
