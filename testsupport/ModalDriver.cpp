#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace zqx::test {

ModalDriver::ModalDriver(Action action, int safetyTimeoutMs)
    : ModalDriver(Once, std::move(action), safetyTimeoutMs)
{
}

ModalDriver::ModalDriver(Mode mode, Action action, int safetyTimeoutMs)
    : m_action(std::move(action))
    , m_mode(mode)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
    m_poll.start();
    m_safety.setSingleShot(true);
    connect(&m_safety, &QTimer::timeout, this, &ModalDriver::giveUp);
    m_safety.start(safetyTimeoutMs);
}

QAbstractButton *ModalDriver::findButton(QWidget *window, const QString &text)
{
    if (!window)
        return nullptr;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        QString shown = b->text();
        shown.remove(QLatin1Char('&'));
        if (shown == text)
            return b;
    }
    return nullptr;
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // The same window still up after the action is not a new one.
    if (m_mode == EveryModal && modal == m_last)
        return;
    // Keys and focus changes reach only the active window; on a busy machine
    // activation lags behind showing, so wait for it a while (not forever:
    // a window that never becomes active is still driven).
    if (!modal->isActiveWindow() && m_waitedForActivation < 40) {
        if (m_waitedForActivation++ == 0)
            modal->activateWindow();
        return;
    }
    m_waitedForActivation = 0;
    if (m_mode == Once)
        m_poll.stop();
    m_last = modal;
    m_acted = true;
    ++m_times;
    m_action(modal);
}

void ModalDriver::giveUp()
{
    m_poll.stop();
    m_timedOut = true;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
}

} // namespace zqx::test
