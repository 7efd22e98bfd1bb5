/*
 * Checks the MDI window layouts. CascadePosition gives the offset for the n-th open window from a
 * fixed list of steps that starts over once it runs out. TileHorizontally stacks the subwindows
 * full-width, and CascadeWindows places them at those cascade positions.
 */
#include "TestRegistry.h"
#include "shell/ui/WindowArrangement.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace zqx::shell;

class TestWindowArrangement : public QObject
{
    Q_OBJECT

private slots:
    void cascadeWrapsAroundPastItsEnd_data()
    {
        QTest::addColumn<int>("open");
        QTest::addColumn<QPoint>("position");
        // The first window sits at the origin, and each later one takes the next list entry.
        QTest::newRow("first") << 1 << QPoint(0, 0);
        QTest::newRow("second") << 2 << QPoint(22, 29);
        QTest::newRow("fourteenth") << 14 << QPoint(286, 367);
        QTest::newRow("last entry") << 17 << QPoint(336, 427);
        // The list holds 17 positions, so the 18th window reuses the first.
        QTest::newRow("eighteenth starts over") << 18 << QPoint(0, 0);
        QTest::newRow("nineteenth") << 19 << QPoint(22, 29);
        // Zero open windows is treated like the first and gives the origin.
        QTest::newRow("none open") << 0 << QPoint(0, 0);
    }

    void cascadeWrapsAroundPastItsEnd()
    {
        QFETCH(int, open);
        QFETCH(QPoint, position);
        QCOMPARE(CascadePosition(open), position);
    }

    void tileStacksScreensAcrossTheWholeWidth()
    {
        QMdiArea area;
        area.resize(900, 600);
        QList<QMdiSubWindow *> subs;
        for (int i = 0; i < 3; ++i) {
            subs << area.addSubWindow(new QWidget);
            // Sizes smaller than the area, so tiling visibly has to change them.
            subs.last()->resize(200, 100);
        }
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        TileHorizontally(&area);
        const QSize space = area.viewport()->size();
        QSet<int> tops;
        for (QMdiSubWindow *sub : subs) {
            QCOMPARE(sub->width(), space.width());
            // Three windows share the viewport height in equal integer thirds.
            QCOMPARE(sub->height(), space.height() / 3);
            tops << sub->y();
        }
        // Three distinct tops mean the windows are stacked, not overlapping.
        QCOMPARE(tops.size(), 3);

        CascadeWindows(&area);
        QList<QPoint> positions;
        for (QMdiSubWindow *sub : subs)
            positions << sub->pos();
        // Only membership is checked, so the order in which windows receive the positions does not
        // matter.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(positions.contains(CascadePosition(n)));
    }
};

ZQX_TEST_CLASS(TestWindowArrangement)
#include "tst_windowarrangement.moc"
