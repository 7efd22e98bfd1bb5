/*
 * Tests window rescue: the hot key that pulls a lost task dialog or modal form back into the work
 * area and on top, the registration of that key, and the MakeTopMost and EnsureOnScreen helpers.
 * Every test runs against the same single fake monitor. Tests that open a modal loop end it from
 * the ModalDriver callback, because cleanup requires that no modal widget remains.
 */
#include "ModalDriver.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenGeometry.h"
#include "core/ui/TaskDialog.h"
#include "core/ui/WindowRescue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWindow>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::ScopedMessageService;

namespace {

MonitorList single()
{
    return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true}};
}

// The work area is the second monitor rectangle, 1920 by 1040; a frame counts as inside only if it
// is wholly contained.
bool insideWorkArea(const QRect &frame)
{
    return QRect(0, 0, 1920, 1040).contains(frame);
}

bool onTop(QWidget *w)
{
    // Both the widget flag and, once a native window exists, the platform window's flag must say
    // stays-on-top; a widget with no native window is judged by its flag alone.
    return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
        && (!w->windowHandle() || w->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

// Counts the F11 presses that reach a widget.
class KeyCounter : public QObject
{
public:
    int count = 0;

protected:
    // Counts F11 presses under any modifiers and returns false so the event still reaches the
    // widget.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F11)
            ++count;
        return false;
    }
};

} // namespace

class TestWindowRescue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { setMonitorProvider([] { return single(); }); }
    void cleanup()
    {
        setMonitorProvider({});
        setMainWindow(nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void nothingToBringBack()
    {
        // With nothing open, both searches report nothing found.
        QVERIFY(!BringTaskDialogIfAny());
        QVERIFY(!BringModalFormsIfAny());
        ZQX_HandleHotkey(kRescueHotkeyId); // only flashes the taskbar
    }

    void hotKeyBringsBackALostMessage()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(100, 100, 800, 600);
        mainWindow.show();
        setMainWindow(&mainWindow);
        ZQX_RegisterRescueHotkey(&mainWindow);
        TaskDialog service;
        ScopedMessageService installed(&service);

        QRect lost, rescued;
        bool wasOnTop = true, nowOnTop = false, stillOpen = false;
        ModalDriver driver([&](QWidget *modal) {
            // Top-most is first turned off so the test can see the rescue turn it back on.
            MakeTopMost(modal, false);
            wasOnTop = onTop(modal);
            modal->move(-3000, 2500);
            lost = modal->frameGeometry();
            // Ctrl+Shift+F11 is sent to the dialog itself. While the key is registered, this
            // rescues the dialog within the call: it is moved into the work area at the same size,
            // is on top again and is still the active modal widget.
            QTest::keyClick(modal, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
            rescued = modal->frameGeometry();
            nowOnTop = onTop(modal);
            stillOpen = modal->isVisible() && QApplication::activeModalWidget() == modal;
            if (QAbstractButton *ok = ModalDriver::findButton(modal, QStringLiteral("OK")))
                ok->click();
        });
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Lost message"), mtWarning, tcbOk), int(mrOk));
        QVERIFY(!driver.timedOut());
        QVERIFY(!insideWorkArea(lost));
        QVERIFY(!wasOnTop);
        QVERIFY(insideWorkArea(rescued));
        QCOMPARE(rescued.size(), lost.size());
        QVERIFY(nowOnTop);
        QVERIFY(stillOpen);
        // Unregistered so the key is not left taken for later tests.
        ZQX_UnregisterRescueHotkey(&mainWindow);
    }

    void hotKeyBringsBackALostModalForm()
    {
        QDialog picker;
        picker.setObjectName(QStringLiteral("dlgTimePicker"));
        picker.resize(300, 200);
        QRect rescued;
        // The form is moved far past the work area and the hot key id is handled directly, without
        // registration. bottomRight is QRect's inclusive corner, so the rescued frame ends exactly
        // on the work area's right and bottom edges.
        ModalDriver driver([&](QWidget *modal) {
            modal->move(5000, 5000);
            ZQX_HandleHotkey(kRescueHotkeyId);
            rescued = modal->frameGeometry();
            static_cast<QDialog *>(modal)->done(QDialog::Accepted);
        });
        QCOMPARE(picker.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(rescued.bottomRight(), QPoint(1919, 1039));
    }

    void otherHotKeysAreIgnored()
    {
        QDialog picker;
        picker.resize(300, 200);
        QPoint after;
        ModalDriver driver([&](QWidget *modal) {
            modal->move(5000, 5000);
            // Any other id must leave the form where it was.
            ZQX_HandleHotkey(kRescueHotkeyId + 1);
            after = modal->pos();
            static_cast<QDialog *>(modal)->done(QDialog::Accepted);
        });
        picker.exec();
        QVERIFY(!driver.timedOut());
        QCOMPARE(after, QPoint(5000, 5000));
    }

    // While registered, Ctrl+Shift+F11 never reaches a widget, while F11 with other modifiers
    // does. Registering twice needs only one unregister, and deleting the main window releases the
    // key.
    void keyIsTheProgramsOnlyWhileRegistered()
    {
        auto *mainWindow = new QWidget;
        KeyCounter counter;
        QWidget target;
        target.installEventFilter(&counter);

        ZQX_RegisterRescueHotkey(mainWindow);
        ZQX_RegisterRescueHotkey(mainWindow); // once is enough
        QTest::keyClick(&target, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(counter.count, 0);
        QTest::keyClick(&target, Qt::Key_F11, Qt::ControlModifier); // not the rescue key
        QCOMPARE(counter.count, 1);
        QTest::keyClick(&target, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QCOMPARE(counter.count, 2);

        ZQX_UnregisterRescueHotkey(mainWindow);
        QTest::keyClick(&target, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(counter.count, 3);

        ZQX_RegisterRescueHotkey(mainWindow);
        delete mainWindow; // the key goes with the window
        QTest::keyClick(&target, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(counter.count, 4);
    }

    // Switching top-most on and off must not end or hide a running modal dialog; exec returning 7
    // from done(7) shows the same loop was still running.
    void topMostDoesNotEndAModalLoop()
    {
        QDialog dialog;
        dialog.resize(200, 100);
        bool on = false, off = true, visibleThroughout = false;
        ModalDriver driver([&](QWidget *modal) {
            MakeTopMost(modal, true);
            on = onTop(modal);
            MakeTopMost(modal, false);
            off = onTop(modal);
            visibleThroughout = modal->isVisible() && QApplication::activeModalWidget() == modal;
            static_cast<QDialog *>(modal)->done(7);
        });
        QCOMPARE(dialog.exec(), 7);
        QVERIFY(!driver.timedOut());
        QVERIFY(on);
        QVERIFY(!off);
        QVERIFY(visibleThroughout);
    }

    void topMostShowsAHiddenWindow()
    {
        QWidget window;
        window.resize(200, 100);
        // MakeTopMost also shows a hidden window.
        MakeTopMost(&window, true);
        QVERIFY(window.isVisible());
        QVERIFY(onTop(&window));
    }

    void ensureOnScreenMovesWithoutResizing()
    {
        QWidget window;
        window.setGeometry(-500, 1000, 400, 300);
        // A 400 by 300 window at -500,1000 is moved to x 0, with its frame's bottom at 1040, the
        // work area's bottom, and its client size is kept. A null widget is accepted.
        EnsureOnScreen(&window);
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(0, 1040 - window.frameGeometry().height()));
        QCOMPARE(window.size(), QSize(400, 300));
        EnsureOnScreen(nullptr);
    }
};

ZQX_TEST_CLASS(TestWindowRescue)
#include "tst_windowrescue.moc"
