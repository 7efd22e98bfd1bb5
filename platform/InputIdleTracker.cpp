/*
 * Keeps one application-wide event filter that stamps each input event with a clock reading. The
 * static functions install, replace or remove that one tracker and compute whole idle seconds from
 * its last stamp.
 */
#include "InputIdleTracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <chrono>

namespace zqx::platform {

namespace {

QPointer<InputIdleTracker> &current()
{
    // The QPointer turns null when the application deletes the tracker, so the static functions
    // never reach a destroyed object.
    static QPointer<InputIdleTracker> tracker;
    return tracker;
}

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// Without a clock the steady clock is used; the last input starts at construction, so a new
// tracker reads 0 seconds idle.
InputIdleTracker::InputIdleTracker(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(steadyMs))
    , m_lastInput(m_clock())
{
}

void InputIdleTracker::install(Clock clock)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Any earlier tracker is deleted first, so only one filter is installed.
    uninstall();
    // Owned by the application, so it goes with it.
    auto *tracker = new InputIdleTracker(std::move(clock));
    tracker->setParent(app);
    app->installEventFilter(tracker);
    current() = tracker;
}

void InputIdleTracker::uninstall()
{
    delete current().data(); // removes itself from the filter list
    current() = nullptr;
}

bool InputIdleTracker::isInstalled()
{
    return !current().isNull();
}

int InputIdleTracker::secondsSinceLastInput()
{
    const InputIdleTracker *tracker = current().data();
    if (!tracker)
        return 0;
    const qint64 idle = tracker->m_clock() - tracker->m_lastInput;
    // The result is truncated to whole seconds, so 2999 ms gives 2; a clock reading behind the
    // stamp gives 0.
    return idle > 0 ? static_cast<int>(idle / 1000) : 0;
}

bool InputIdleTracker::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here: keep it to one comparison
    // for all but input.
    if (isInput(event->type()))
        m_lastInput = m_clock();
    // The base filter returns false, so every event still reaches its target.
    return QObject::eventFilter(watched, event);
}

} // namespace zqx::platform
