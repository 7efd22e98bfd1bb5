/*
 * Checks the shutdown countdown and its texts. A `ShutdownCountdown` reads the time from an
 * injected clock, so the tests move time by hand instead of waiting. Calling `start` sets
 * `Session.ShutdownWarningShown`, which stops `ShutdownReminderDue` from firing again until
 * `extend` moves `Settings.ShutdownTime` and clears the flag. The free functions build the
 * time-of-day and closing texts that the countdown joins together.
 */
#include "TestRegistry.h"
#include "core/app/SessionState.h"
#include "core/app/ShutdownCountdown.h"

#include <QtTest>

using namespace zqx;

// `cleanup` resets `Settings` and `Session`, because the countdown and the extension both change
// them.
class TestShutdownCountdown : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears `ShutdownWarningShown` and restores the default shutdown time after each test.
    void cleanup() { ResetSessionState(); }

    // The text at each whole minute, with the clock moving along: 300 ticks
    // of one second, the last one closes.
    void countdownTexts()
    {
        // The captured `now` is the clock; the lambda returns its current value on every call.
        QDateTime now(QDate(2026, 12, 17), QTime(23, 31, 0));
        // The lambda captures `now` by reference, so moving `now` forward moves the countdown's
        // clock too.
        ShutdownCountdown countdown([&] { return now; });
        QCOMPARE(countdown.start(), QStringLiteral("It is now 11:31 pm.\n\nZQX closes in 5 minutes."));
        // Starting the countdown marks the warning as shown for the rest of the session.
        QVERIFY(Session.ShutdownWarningShown);

        QStringList texts;
        int finishedAt = 0;
        // Each tick adds one second to elapsed time; the text changes at every sixtieth tick and
        // the countdown finishes once, at tick 300.
        for (int tick = 1; tick <= 300; ++tick) {
            now = now.addSecs(1);
            const ShutdownCountdown::Tick t = countdown.tick();
            // Elapsed time counts 1000 ms per tick, independent of the clock.
            QCOMPARE(t.elapsedMs, tick * 1000);
            // Only whole minutes change the text, so ticks 60, 120, 180, 240 and 300 are the only
            // ones that report a new text.
            QCOMPARE(t.textChanged, tick % 60 == 0);
            if (t.textChanged)
                texts << t.text;
            // Checking that `finishedAt` is still 0 proves that finished is reported only once.
            if (t.finished) {
                QCOMPARE(finishedAt, 0);
                finishedAt = tick;
            }
        }
        // The minutes left count down from 4 to 0; "1 minute" is singular, and 0 reads as closing
        // now.
        QCOMPARE(texts, QStringList({
                            "It is now 11:32 pm.\n\nZQX closes in 4 minutes.",
                            "It is now 11:33 pm.\n\nZQX closes in 3 minutes.",
                            "It is now 11:34 pm.\n\nZQX closes in 2 minutes.",
                            "It is now 11:35 pm.\n\nZQX closes in 1 minute.",
                            "It is now 11:36 pm.\n\nZQX is closing now.",
                        }));
        // Five minutes of one-second ticks end on the last tick.
        QCOMPARE(finishedAt, 300);
    }

    // Each row gives the minutes left and the `fromTwo` flag that `ShutdownClosingText` receives.
    void closingText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("fromTwo");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5 << false << "ZQX closes in 5 minutes.";
        QTest::newRow("2") << 2 << false << "ZQX closes in 2 minutes.";
        // At one minute with `fromTwo` set, the text uses the singular "minute".
        QTest::newRow("1 from 2") << 1 << true << "ZQX closes in 1 minute.";
        QTest::newRow("0") << 0 << false << "ZQX is closing now.";
        // A negative count gives the same text as zero.
        QTest::newRow("below 0") << -1 << false << "ZQX is closing now.";
    }
    // Runs once per row of `closingText_data`.
    void closingText()
    {
        QFETCH(int, minutes);
        QFETCH(bool, fromTwo);
        QFETCH(QString, text);
        QCOMPARE(ShutdownClosingText(minutes, fromTwo), text);
    }

    // Each row gives a time of day and the full warning text expected for it, with "x" as the
    // body.
    void warningTimeOfDay_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Minutes are padded to two digits, but the hour is not.
        QTest::newRow("minutes below ten") << QTime(23, 5) << "It is now 11:05 pm.\n\nx";
        QTest::newRow("morning") << QTime(9, 40) << "It is now 9:40 am.\n\nx";
        // Hour 0 is shown as 12 am, on a 12-hour clock.
        QTest::newRow("midnight") << QTime(0, 2) << "It is now 12:02 am.\n\nx";
    }
    void warningTimeOfDay()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        // The time line and the body are joined by a blank line.
        QCOMPARE(ShutdownWarningText(time, "x"), text);
    }

    // The extension moves the close five minutes on and lets the reminder
    // show the warning again once that time has passed; it then starts over
    // at five minutes.
    void timeExtensionRearmsTheWarning()
    {
        // 22:30:00.001 is the value that a stored hour of 22 produces, so at 22:31 the reminder is
        // due.
        Settings.ShutdownTime = QTime(22, 30, 0, 1);
        QDateTime now(QDate(2026, 12, 17), QTime(22, 31, 0));
        // The shutdown time has passed and no warning has been shown yet, so the reminder is due.
        QVERIFY(ShutdownReminderDue(now.time()));
        ShutdownCountdown countdown([&] { return now; });
        countdown.start();
        // `start` sets the shown flag, so the reminder stops being due at the same moment.
        QVERIFY(!ShutdownReminderDue(now.time()));
        for (int i = 0; i < 130; ++i)
            countdown.tick();
        // 130 one-second ticks move the clock to 22:33:10.
        now = now.addSecs(130);
        // The extension sets the shutdown time to the clock plus five minutes, 22:33:10 + 5:00 =
        // 22:38:10, and clears the shown flag.
        countdown.extend();
        // The extended time has no fraction, unlike the 22:30:00.001 set from the stored hour.
        QCOMPARE(Settings.ShutdownTime, QTime(22, 38, 10));
        QVERIFY(!Session.ShutdownWarningShown);
        // The reminder is due only strictly after the shutdown time: not at 22:38:10, but at
        // 22:38:11.
        QVERIFY(!ShutdownReminderDue(QTime(22, 38, 10)));
        QVERIFY(ShutdownReminderDue(QTime(22, 38, 11)));

        now = QDateTime(now.date(), QTime(22, 38, 11));
        // Starting again resets both the minutes left and the elapsed time, so the countdown
        // begins at five minutes.
        QCOMPARE(countdown.start(), QStringLiteral("It is now 10:38 pm.\n\nZQX closes in 5 minutes."));
        QCOMPARE(countdown.minutesLeft(), 5);
        QCOMPARE(countdown.elapsedMs(), 0);
    }
};

ZQX_TEST_CLASS(TestShutdownCountdown)
#include "tst_shutdowncountdown.moc"
