#pragma once
#include <QObject>

#include <functional>

namespace zqx::platform {

// Time since the user's last keyboard, mouse, wheel, touch or tablet input.
//
// The desktop gives no portable way to ask for the whole session's idle time,
// so the tracker watches the input that reaches this application: an event
// filter on the application object notes the time of each input event on a
// monotonic clock. Input given to other programs does not count.
//
// The program installs it once, after the application object exists.
class InputIdleTracker : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock; tests pass one they can move.
    using Clock = std::function<qint64()>;

    // Installs the application-wide tracker (again: replaces it). The time of
    // installing counts as the last input.
    static void install(Clock clock = {});
    static void uninstall();
    static bool isInstalled();

    // Whole seconds since the last input; 0 when no tracker is installed.
    static int secondsSinceLastInput();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputIdleTracker(Clock clock);
    Clock m_clock;
    qint64 m_lastInput = 0;
};

} // namespace zqx::platform
