#pragma once
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

// The nightly close: five minutes counted in one-second ticks, the warning
// text at each whole minute, and the time extension. The countdown window
// drives it with its timer; a test calls tick() as often as it likes and
// sets the clock, so nobody waits five minutes.
namespace zqx {

class ShutdownCountdown
{
public:
    // The current date and time; the system clock unless a test sets one.
    using Clock = std::function<QDateTime()>;

    static constexpr int TotalMs = 300000;
    static constexpr int TickMs = 1000;
    static constexpr int MinuteMs = 60000;

    explicit ShutdownCountdown(Clock clock = {});

    // The countdown starts: five minutes left, nothing elapsed, the warning
    // counts as shown for this run (Session.ShutdownWarningShown). Returns
    // the first warning text.
    QString start();

    struct Tick
    {
        int elapsedMs = 0;
        bool textChanged = false; // a whole minute passed: `text` is new
        QString text;
        bool finished = false;    // the five minutes are over: close now
    };
    // One timer tick of `intervalMs`.
    Tick tick(int intervalMs = TickMs);

    // The time extension: the close begins five minutes from now
    // (Settings.ShutdownTime) and the warning may be shown again.
    void extend();

    int minutesLeft() const { return m_minutesLeft; }
    int elapsedMs() const { return m_elapsedMs; }
    QDateTime now() const { return m_clock(); }

private:
    Clock m_clock;
    int m_minutesLeft = 5;
    int m_elapsedMs = 0;
};

// "It is now 11:05 pm." + two line breaks + `closing`.
QString ShutdownWarningText(const QTime &now, const QString &closing);
// "ZQX closes in 5 minutes.", "... 1 minute.", "ZQX is closing now." for the
// minutes left (`fromTwo`: the counter just went from 2 to 1).
QString ShutdownClosingText(int minutesLeft, bool fromTwo);

// The reminder timer's test: the time of day is past Settings.ShutdownTime
// and the warning has not been shown in this run.
bool ShutdownReminderDue(const QTime &now);

} // namespace zqx
