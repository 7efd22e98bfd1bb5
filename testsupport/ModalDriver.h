#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QWidget;

namespace zqx::test {

// Drives the next modal window from inside its own event loop, so a test can
// call a function that shows a dialog modally and still never block: once a
// modal widget is up, the action runs on it (typically clicking a button).
// Should the action not close it, or no modal window turn up at all, the
// safety timeout closes whatever modal window is up and marks the driver as
// timed out, so a broken test fails instead of hanging.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget *modal)>;

    // Once: the next modal window only. EveryModal: each one that comes up
    // while the driver lives (a command that asks several times).
    enum Mode { Once, EveryModal };

    explicit ModalDriver(Action action, int safetyTimeoutMs = 10000);
    ModalDriver(Mode mode, Action action, int safetyTimeoutMs = 10000);

    bool acted() const { return m_acted; }
    // How many modal windows the action ran on.
    int times() const { return m_times; }
    bool timedOut() const { return m_timedOut; }

    // The first button of the widget whose text, without mnemonic ampersands, is text.
    static QAbstractButton *findButton(QWidget *window, const QString &text);

private:
    void poll();
    void giveUp();

    Action m_action;
    Mode m_mode = Once;
    int m_times = 0;
    int m_waitedForActivation = 0;
    QPointer<QWidget> m_last;
    QTimer m_poll;
    QTimer m_safety;
    bool m_acted = false;
    bool m_timedOut = false;
};

} // namespace zqx::test
