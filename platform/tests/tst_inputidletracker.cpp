/*
 * Tests InputIdleTracker with a clock the test owns: install is given a function that returns
 * m_now in milliseconds, so time moves only when a test adds to it. Events are posted to a plain
 * object and handed out at once. The idle seconds are checked before and after each event, counted
 * in whole seconds and rounded down.
 */
#include "TestRegistry.h"
#include "platform/InputIdleTracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QtTest>

using zqx::platform::InputIdleTracker;

class TestInputIdleTracker : public QObject
{
    Q_OBJECT
private:
    qint64 m_now = 0;
    QObject m_target;

    void deliver(QEvent::Type type)
    {
        // Posted like the windowing system's events, then handed out by the loop.
        QCoreApplication::postEvent(&m_target, new QEvent(type));
        // sendPostedEvents delivers the event at once, so the tracker has seen it by the time
        // deliver returns.
        QCoreApplication::sendPostedEvents(&m_target);
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from the same clock and a fresh install; cleanup uninstalls so that no
        // tracker is left for the next test.
        m_now = 1'000'000;
        InputIdleTracker::install([this] { return m_now; });
    }

    void cleanup() { InputIdleTracker::uninstall(); }

    void zeroWhenNotInstalled()
    {
        m_now += 60'000;
        InputIdleTracker::uninstall();
        QVERIFY(!InputIdleTracker::isInstalled());
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 0);
    }

    void countsFromInstalling()
    {
        QVERIFY(InputIdleTracker::isInstalled());
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 0);
        // 8,999 ms reads as 8 seconds: the count is rounded down, not to the nearest second.
        m_now += 8'999;
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 8);
    }

    void inputRestartsTheCount_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("key press") << int(QEvent::KeyPress);
        QTest::newRow("key release") << int(QEvent::KeyRelease);
        QTest::newRow("mouse press") << int(QEvent::MouseButtonPress);
        QTest::newRow("mouse move") << int(QEvent::MouseMove);
        QTest::newRow("double click") << int(QEvent::MouseButtonDblClick);
        QTest::newRow("wheel") << int(QEvent::Wheel);
        QTest::newRow("touch") << int(QEvent::TouchBegin);
        QTest::newRow("tablet") << int(QEvent::TabletPress);
    }

    void inputRestartsTheCount()
    {
        QFETCH(int, type);
        m_now += 120'000;
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 120);
        // Each of these input types sets the last input to the current clock, so the count falls
        // from 120 back to 0, and 2,500 ms later it reads 2.
        deliver(QEvent::Type(type));
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 0);
        m_now += 2'500;
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 2);
    }

    void otherEventsDoNotCount_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("timer") << int(QEvent::Timer);
        QTest::newRow("paint") << int(QEvent::Paint);
        QTest::newRow("enter") << int(QEvent::Enter);
        QTest::newRow("user") << int(QEvent::User);
    }

    void otherEventsDoNotCount()
    {
        QFETCH(int, type);
        m_now += 30'000;
        // Timer, paint, enter and user events leave the count at 30.
        deliver(QEvent::Type(type));
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 30);
    }

    void reinstallingReplacesTheTracker()
    {
        m_now += 50'000;
        qint64 other = 5'000;
        // A second install replaces the first along with its clock, and the count starts from the
        // new clock's 5,000, so 3,000 ms later it reads 3 rather than 50.
        InputIdleTracker::install([&] { return other; });
        other += 3'000;
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 3);
        deliver(QEvent::KeyPress);
        QCOMPARE(InputIdleTracker::secondsSinceLastInput(), 0);
        InputIdleTracker::uninstall();
    }
};

ZQX_TEST_CLASS(TestInputIdleTracker)
#include "tst_inputidletracker.moc"
