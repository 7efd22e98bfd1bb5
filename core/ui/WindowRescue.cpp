/*
 * Implements the rescue key. Registering a window installs an application-wide event filter that
 * catches Ctrl+Shift+F11 and passes kRescueHotkeyId to ZQX_HandleHotkey. The handler tries the
 * current task dialog, then a modal window, and falls back to flashing the taskbar. Bringing a
 * window forward restores it, makes it top-most, moves it onto a monitor, raises it and activates
 * it. The filter is a child of the registered window and is found again by its object name, which
 * blocks double registration and lets unregistering delete it.
 */
#include "WindowRescue.h"

#include "FormHelpers.h"
#include "ScreenGeometry.h"
#include "TaskDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace zqx {

namespace {

const char *const kFilterName = "ZQXRescueHotkey";

class RescueHotkeyFilter : public QObject
{
public:
    explicit RescueHotkeyFilter(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(kFilterName));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only these four modifiers count. Keypad and other event flags do not stop a match, but
        // an extra Alt or Meta does.
        const Qt::KeyboardModifiers mods = key->modifiers()
            & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() != Qt::Key_F11 || mods != (Qt::ControlModifier | Qt::ShiftModifier))
            return false;
        ZQX_HandleHotkey(kRescueHotkeyId);
        // Returning true consumes the key, so the focused widget never receives it.
        return true;
    }
};

void bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    MakeTopMost(window, true);
    EnsureOnScreen(window);
    window->raise();
    window->activateWindow();
    // The window system may refuse activation; the taskbar flash then asks for attention instead.
    if (!window->isActiveWindow())
        FlashAppTaskbar();
}

} // namespace

void ZQX_RegisterRescueHotkey(QWidget *window)
{
    if (!window || !qApp)
        return;
    // A child filter with this name means the key is already registered. A second filter would run
    // the handler twice per press.
    if (window->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly))
        return;
    // The filter is parented to the window, so destroying the window destroys the filter, and Qt
    // drops a destroyed filter from the application.
    qApp->installEventFilter(new RescueHotkeyFilter(window));
}

void ZQX_UnregisterRescueHotkey(QWidget *window)
{
    if (!window)
        return;
    // Deleting the filter also uninstalls it. When none is registered, this deletes null, which
    // does nothing.
    delete window->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly);
}

void ZQX_HandleHotkey(int id)
{
    if (id != kRescueHotkeyId)
        return;
    if (BringTaskDialogIfAny())
        return;
    if (BringModalFormsIfAny())
        return;
    FlashAppTaskbar();
}

void MakeTopMost(QWidget *window, bool on)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (window->isVisible() && window->windowHandle()) {
        // QWidget::setWindowFlags hides the window first, and hiding a
        // dialog ends its modal loop; change the shown window in place.
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return;
    }
    // A window that is not shown gets its flags the usual way. It is then shown with
    // WA_ShowWithoutActivating set, and the attribute's earlier value is restored afterwards.
    window->setWindowFlags(flags);
    const bool wasWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, wasWithoutActivating);
}

void EnsureOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    const QRect moved = placement::ensureRectOnScreen(frame, currentMonitors());
    // Only the position changes, and a window that is already inside keeps its place.
    if (moved.topLeft() != frame.topLeft())
        window->move(moved.topLeft());
}

void FlashAppTaskbar()
{
    if (QWidget *main = mainWindow(); main && main->isVisible()) {
        // A timeout of 0 keeps the alert until the window is activated.
        QApplication::alert(main, 0);
        return;
    }
    const auto windows = QApplication::topLevelWidgets();
    // With no visible main window, every visible top-level window except tooltips and popups is
    // alerted.
    for (QWidget *w : windows)
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            QApplication::alert(w, 0);
}

bool BringTaskDialogIfAny()
{
    QWidget *dialog = CurrentTaskDialogHandle();
    if (!dialog || !dialog->isVisible())
        return false;
    bringForward(dialog);
    return true;
}

bool BringModalFormsIfAny()
{
    QWidget *modal = QApplication::activeModalWidget();
    // If Qt reports no active modal widget, or a hidden one, the top-level windows are scanned.
    // The scan keeps the last visible modal window in topLevelWidgets order.
    if (!modal || !modal->isVisible()) {
        modal = nullptr;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows)
            if (w->isVisible() && w->isModal())
                modal = w;
    }
    if (!modal)
        return false;
    bringForward(modal);
    return true;
}

} // namespace zqx
