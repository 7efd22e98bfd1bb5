/*
 * Tests the pure placement functions against fixed monitor lists instead of the real screens. Each
 * MonitorInfo holds a full geometry, a work area and a primary flag. The cases cover centring a
 * dialog over an optional main-window frame or the primary monitor, clamping into the work area
 * with a 20-pixel margin, shrinking forms that do not fit, pulling rectangles back on screen, and
 * choosing a monitor for a rectangle. The last test swaps in a monitor provider and checks that
 * clearing it brings back the real screens.
 */
#include "TestRegistry.h"
#include "core/ui/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace zqx;
using namespace zqx::placement;

using OptionalRect = std::optional<QRect>;
// Registering these types lets them be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(OptionalRect)
Q_DECLARE_METATYPE(zqx::MonitorList)

namespace {

// 1920x1080 with a 40-pixel task bar at the bottom.
MonitorInfo primary()
{
    // Full geometry first, then a work area 40 pixels shorter, then the primary flag.
    return {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true};
}

MonitorList single()
{
    return {primary()};
}

// A 1280x1024 monitor to the right of the primary one.
MonitorList withRightMonitor()
{
    return {primary(), {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024), false}};
}

// The same monitor to the left, listed first.
MonitorList withLeftMonitor()
{
    return {{QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024), false}, primary()};
}

MonitorList small()
{
    return {{QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), true}};
}

} // namespace

class TestScreenGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dialogPosition_data()
    {
        QTest::addColumn<MonitorList>("monitors");
        QTest::addColumn<OptionalRect>("mainFrame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        // With no frame, the dialog is centred on the primary monitor's full geometry, not its
        // work area. That gives (1920-400)/2 = 760 and (1080-200)/2 = 440.
        QTest::newRow("no main window: primary screen centre") << single() << OptionalRect() << QSize(400, 200)
                                                               << QPoint(760, 440);
        // The same point as the single-monitor case shows that the primary flag, not list
        // position, picks the monitor.
        QTest::newRow("no main window, primary listed second") << withLeftMonitor() << OptionalRect() << QSize(400, 200)
                                                               << QPoint(760, 440);
        // Over the frame, y is (1040-200)/2 = 420.
        QTest::newRow("over a maximised main window") << single() << OptionalRect(QRect(0, 0, 1920, 1040))
                                                      << QSize(400, 200) << QPoint(760, 420);
        // The centred x of 1500+300 = 1800 is clamped to 1920-400-20 = 1500. y is 100+(700-200)/2
        // = 350.
        QTest::newRow("main window off the right edge") << single() << OptionalRect(QRect(1500, 100, 1000, 700))
                                                        << QSize(400, 200) << QPoint(1500, 350);
        // The centred point (-300,-50) is clamped up to the 20-pixel margin on both axes.
        QTest::newRow("main window off the left and top") << single() << OptionalRect(QRect(-600, -300, 1000, 700))
                                                          << QSize(400, 200) << QPoint(20, 20);
        // The centred y of 800+250 = 1050 is pulled up to 1040-200-20 = 820. x stays at 200+300 =
        // 500.
        QTest::newRow("main window over the task bar") << single() << OptionalRect(QRect(200, 800, 1000, 700))
                                                       << QSize(400, 200) << QPoint(500, 820);
        QTest::newRow("main window on the right monitor") << withRightMonitor() << OptionalRect(QRect(2000, 100, 1000, 700))
                                                          << QSize(400, 200) << QPoint(2300, 350);
        // The frame mostly overlaps the right monitor, so that monitor bounds it. The centred x of
        // 2900 is clamped to 3200-400-20 = 2780.
        QTest::newRow("mostly on the right monitor, kept inside it")
            << withRightMonitor() << OptionalRect(QRect(2600, 100, 1000, 700)) << QSize(400, 200) << QPoint(2780, 350);
        // A monitor at negative coordinates works the same way: -1200+(1000-400)/2 = -900.
        QTest::newRow("main window on the left monitor") << withLeftMonitor() << OptionalRect(QRect(-1200, 100, 1000, 700))
                                                         << QSize(400, 200) << QPoint(-900, 350);
        // (301-400)/2 is -49 under C++ truncation, giving 100-49 = 51. Flooring would give 50. The
        // y axis gives the same 51 from (101-200)/2.
        QTest::newRow("division truncates toward zero") << single() << OptionalRect(QRect(100, 100, 301, 101))
                                                        << QSize(400, 200) << QPoint(51, 51);
        // The centred point (-40,-80) would push the right and bottom edges out anyway. Clamping
        // keeps the top-left at the margin rather than the far edges.
        QTest::newRow("larger than the work area: top-left stays inside")
            << single() << OptionalRect(QRect(0, 0, 1920, 1040)) << QSize(2000, 1200) << QPoint(20, 20);
    }
    void dialogPosition()
    {
        QFETCH(MonitorList, monitors);
        QFETCH(OptionalRect, mainFrame);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(placement::dialogPosition(size, mainFrame, monitors), expected);
    }

    void centerFormGeometry_data()
    {
        QTest::addColumn<MonitorList>("monitors");
        QTest::addColumn<OptionalRect>("mainFrame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        // The form keeps its 20-pixel top-left margin. Its width is cut to 1899 while its height
        // stays at 1200.
        QTest::newRow("larger than the work area over a maximised main window")
            << single() << OptionalRect(QRect(0, 0, 1920, 1040)) << QSize(2000, 1200) << QRect(20, 20, 1899, 1200);
        QTest::newRow("no usable main window") << single() << OptionalRect() << QSize(400, 200)
                                               << QRect(760, 440, 400, 200);
        // On an 800-wide screen the width shrinks to 798 at x 1, and y is (600-300)/2 = 150.
        QTest::newRow("wider than a small screen") << small() << OptionalRect() << QSize(900, 300)
                                                   << QRect(1, 150, 798, 300);
        // Height is not shrunk: it stays 700 with y pinned at 0, while x is (800-400)/2 = 200.
        QTest::newRow("taller than a small screen") << small() << OptionalRect() << QSize(400, 700)
                                                    << QRect(200, 0, 400, 700);
        QTest::newRow("over a main window on the right monitor keeps its width")
            << withRightMonitor() << OptionalRect(QRect(2000, 100, 1000, 700)) << QSize(400, 200)
            << QRect(2300, 350, 400, 200);
        QTest::newRow("over a main window on the left monitor stays there")
            << withLeftMonitor() << OptionalRect(QRect(-1200, 100, 1000, 700)) << QSize(400, 200)
            << QRect(-900, 350, 400, 200);
        // A form that fits is only centred: 100+(1000-300)/2 = 450 and 100+(700-100)/2 = 400.
        QTest::newRow("fits: untouched") << single() << OptionalRect(QRect(100, 100, 1000, 700)) << QSize(300, 100)
                                         << QRect(450, 400, 300, 100);
    }
    void centerFormGeometry()
    {
        QFETCH(MonitorList, monitors);
        QFETCH(OptionalRect, mainFrame);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        QCOMPARE(placement::centerFormGeometry(size, mainFrame, monitors), expected);
    }

    void ensureRectOnScreen_data()
    {
        QTest::addColumn<MonitorList>("monitors");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("already visible") << single() << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
        // Unlike dialog placement, no margin applies here: the rectangle moves just to the
        // work-area edge.
        QTest::newRow("off the left") << single() << QRect(-500, 100, 400, 300) << QRect(0, 100, 400, 300);
        QTest::newRow("off the top") << single() << QRect(100, -250, 400, 300) << QRect(100, 0, 400, 300);
        // 1920-400 = 1520 and 1040-300 = 740 put the rectangle flush with the work area's
        // bottom-right.
        QTest::newRow("under the task bar") << single() << QRect(1800, 1000, 400, 300) << QRect(1520, 740, 400, 300);
        // The nearest monitor is the right one, so the rectangle lands at 3200-400 = 2800.
        QTest::newRow("far away: nearest monitor") << withRightMonitor() << QRect(5000, 100, 400, 300)
                                                   << QRect(2800, 100, 400, 300);
        QTest::newRow("larger than the work area") << single() << QRect(-100, -100, 2000, 1200)
                                                   << QRect(0, 0, 2000, 1200);
        // With an empty list there is nothing to clamp against, so the rectangle comes back
        // unchanged.
        QTest::newRow("no monitors") << MonitorList() << QRect(-5000, 0, 10, 10) << QRect(-5000, 0, 10, 10);
    }
    void ensureRectOnScreen()
    {
        QFETCH(MonitorList, monitors);
        QFETCH(QRect, rect);
        QFETCH(QRect, expected);
        QCOMPARE(placement::ensureRectOnScreen(rect, monitors), expected);
    }

    void monitorChoice_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("fromRect");
        QTest::addColumn<int>("nearest");
        // monitorFromRect picks by overlap and returns -1 when the rectangle touches no monitor.
        // nearestMonitor always returns an index.
        QTest::newRow("inside primary") << QRect(10, 10, 100, 100) << 0 << 0;
        // Across 1800..2200, 120 pixels fall on the primary monitor and 280 on the right one.
        QTest::newRow("straddling, more on the right") << QRect(1800, 10, 400, 100) << 1 << 1;
        // Across 1700..2100 the split is 220 against 180, so the primary monitor wins.
        QTest::newRow("straddling, more on the primary") << QRect(1700, 10, 400, 100) << 0 << 0;
        QTest::newRow("below both, nearer the right") << QRect(2500, 1500, 100, 100) << -1 << 1;
        QTest::newRow("left of everything") << QRect(-900, 10, 100, 100) << -1 << 0;
    }
    void monitorChoice()
    {
        QFETCH(QRect, rect);
        QFETCH(int, fromRect);
        QFETCH(int, nearest);
        QCOMPARE(monitorFromRect(rect, withRightMonitor()), fromRect);
        QCOMPARE(nearestMonitor(rect, withRightMonitor()), nearest);
    }

    void providerReplacesAndReturnsToRealScreens()
    {
        // The provider is process-wide, so the test clears it again before returning so later
        // tests see real screens.
        setMonitorProvider([] { return withRightMonitor(); });
        QCOMPARE(currentMonitors().size(), 2);
        QCOMPARE(currentMonitors().at(1).geometry, QRect(1920, 0, 1280, 1024));
        setMonitorProvider({});
        const MonitorList real = currentMonitors();
        QCOMPARE(real.size(), QGuiApplication::screens().size());
        // primaryMonitor returns an index into the list, which is used here to reach that
        // monitor's geometry.
        QCOMPARE(real.at(primaryMonitor(real)).geometry, QGuiApplication::primaryScreen()->geometry());
    }
};

ZQX_TEST_CLASS(TestScreenGeometry)
#include "tst_screengeometry.moc"
