/*
 * Counts the nightly close down in timer ticks and builds the warning texts. start() resets the
 * counter and marks the warning shown, tick() advances it and renews the text at each whole
 * minute, and extend() moves Settings.ShutdownTime so that ShutdownReminderDue can fire again.
 */
#include "core/app/ShutdownCountdown.h"

#include "core/app/SessionState.h"

#include <QLocale>

namespace zqx {

ShutdownCountdown::ShutdownCountdown(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

QString ShutdownCountdown::start()
{
    Session.ShutdownWarningShown = true;
    m_minutesLeft = 5;
    m_elapsedMs = 0;
    return ShutdownWarningText(m_clock().time(), ShutdownClosingText(m_minutesLeft, false));
}

ShutdownCountdown::Tick ShutdownCountdown::tick(int intervalMs)
{
    Tick result;
    m_elapsedMs += intervalMs;
    result.elapsedMs = m_elapsedMs;
    // With 1000 ms ticks, the text changes at 60000, 120000 … ms: 5 goes to 4 first, and at 240000
    // the 2-to-1 step gives "1 minute." rather than "1 minutes.".
    if (m_elapsedMs % MinuteMs == 0) {
        const bool fromTwo = m_minutesLeft == 2;
        --m_minutesLeft;
        result.textChanged = true;
        result.text = ShutdownWarningText(m_clock().time(), ShutdownClosingText(m_minutesLeft, fromTwo));
    }
    // At 300000 ms the minute counter reaches 0, giving "ZQX is closing now.", and finished turns
    // true in the same tick.
    result.finished = m_elapsedMs > TotalMs - 1;
    return result;
}

void ShutdownCountdown::extend()
{
    Settings.ShutdownTime = m_clock().time().addSecs(5 * 60);
    Session.ShutdownWarningShown = false;
}

QString ShutdownWarningText(const QTime &now, const QString &closing)
{
    // Minutes always with two digits: "11:05 pm", never "11:5 pm".
    return QStringLiteral("It is now ") + QLocale::c().toString(now, QStringLiteral("h:mm ap")) + QStringLiteral(".\n\n")
           + closing;
}

QString ShutdownClosingText(int minutesLeft, bool fromTwo)
{
    if (fromTwo)
        return QStringLiteral("ZQX closes in ") + QString::number(minutesLeft) + QStringLiteral(" minute.");
    if (minutesLeft <= 0)
        return QStringLiteral("ZQX is closing now.");
    return QStringLiteral("ZQX closes in ") + QString::number(minutesLeft) + QStringLiteral(" minutes.");
}

bool ShutdownReminderDue(const QTime &now)
{
    return now > Settings.ShutdownTime && !Session.ShutdownWarningShown;
}

} // namespace zqx
