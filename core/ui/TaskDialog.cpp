#include "TaskDialog.h"

#include "FormHelpers.h"
#include "ScreenGeometry.h"
#include "TaskDialogWindow.h"
#include "WindowRescue.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace zqx {

namespace {

QPointer<QWidget> g_currentTaskDialog;

// Forgets the dialog however showing it ends.
class CurrentDialogGuard
{
public:
    explicit CurrentDialogGuard(QWidget *dialog, bool remember)
        : m_remember(remember)
    {
        if (m_remember)
            g_currentTaskDialog = dialog;
    }
    ~CurrentDialogGuard()
    {
        if (m_remember)
            g_currentTaskDialog.clear();
    }
    CurrentDialogGuard(const CurrentDialogGuard &) = delete;
    CurrentDialogGuard &operator=(const CurrentDialogGuard &) = delete;

private:
    bool m_remember;
};

QWidget *ownerFor(const MessageRequest &request)
{
    QWidget *main = mainWindow();
    if (request.style == MessageStyle::ClassicDialog)
        return main;
    if (!main || main->isMinimized() || main->height() < 10)
        return nullptr;
    return main;
}

// The size the dialog will have on screen, frame included. The frame is known
// once the native window exists; creating it early lets the dialog be centred
// by its outer size before it first appears.
QSize expectedFrameSize(QWidget *dialog)
{
    dialog->winId();
    const QWindow *window = dialog->windowHandle();
    return window ? dialog->size().grownBy(window->frameMargins()) : dialog->frameGeometry().size();
}

} // namespace

QWidget *CurrentTaskDialogHandle()
{
    return g_currentTaskDialog.data();
}

int TaskDialog::present(const MessageRequest &request)
{
    // On the heap and watched: should the owner go away while the dialog is
    // open, it takes the dialog with it.
    QPointer<TaskDialogWindow> dialog = new TaskDialogWindow(request, ownerFor(request));
    struct Deleter
    {
        QPointer<TaskDialogWindow> &d;
        ~Deleter() { delete d.data(); }
    } deleter{dialog};

    dialog->adjustSize();
    dialog->move(placement::dialogPosition(expectedFrameSize(dialog), mainWindowFrameForPlacement(),
                                           currentMonitors()));
    const CurrentDialogGuard current(dialog, request.style == MessageStyle::TaskDialog);
    if (!QApplication::activeWindow())
        FlashAppTaskbar();
    const int result = dialog->exec();
    return result == QDialog::Rejected ? int(mrCancel) : result;
}

} // namespace zqx
