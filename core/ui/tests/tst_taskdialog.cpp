/*
 * Tests the task-dialog message service. A ModalDriver inspects and answers each dialog while its
 * modal loop runs, and the test then compares the returned answer with what was recorded. init
 * installs one fake monitor for every test. cleanup removes it, clears the main window and checks
 * that no task dialog or modal widget is left open, so each test must end every dialog it starts.
 * Seen snapshots a dialog's visible state from inside the driver callback. showAndPress joins that
 * snapshot to a click on one button found by its text, and returns the answer and whether the
 * click ended the dialog.
 */
#include "ModalDriver.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenGeometry.h"
#include "core/ui/TaskDialog.h"
#include "core/ui/TaskDialogWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;
using zqx::test::ScopedMessageService;

// Registers TaskDialogButtons with the meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(zqx::TaskDialogButtons)

namespace {

MonitorList single()
{
    // One monitor, 1920 by 1080, whose second rectangle is 40 pixels shorter; the centring
    // expectations in placementAndOwner are computed from the 1920 by 1080 size.
    return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040), true}};
}

// What the test saw of the dialog while it was open.
struct Seen
{
    QString objectName;
    QString caption;
    QString title;
    bool titleShown = false;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool iconShown = false;
    QStringList buttons;
    QWidget *parent = nullptr;
    QRect frame;
    bool onTop = false;
    QWidget *current = nullptr;

    // With no widget every field keeps its default, which is what showAndPress returns when the
    // driver never sees a dialog.
    explicit Seen(QWidget *modal = nullptr)
    {
        if (!modal)
            return;
        objectName = modal->objectName();
        caption = modal->windowTitle();
        // Labels are found by object name; when one is absent its text stays empty and its flags
        // false, so a missing label fails a comparison instead of crashing.
        auto *titleLabel = modal->findChild<QLabel *>(QStringLiteral("lblTitle"));
        auto *textLabel = modal->findChild<QLabel *>(QStringLiteral("lblText"));
        auto *iconLabel = modal->findChild<QLabel *>(QStringLiteral("lblIcon"));
        title = titleLabel ? titleLabel->text() : QString();
        titleShown = titleLabel && titleLabel->isVisible();
        text = textLabel ? textLabel->text() : QString();
        textFormat = textLabel ? textLabel->textFormat() : Qt::AutoText;
        // An icon counts as shown only if its label exists, is visible and holds a non-null
        // pixmap; a visible but empty label reads as no icon.
        iconShown = iconLabel && iconLabel->isVisible() && !iconLabel->pixmap().isNull();
        // Texts are collected in findChildren order, and the tests compare that order exactly.
        for (QPushButton *b : modal->findChildren<QPushButton *>())
            buttons << b->text();
        parent = modal->parentWidget();
        frame = modal->frameGeometry();
        onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Read while the dialog is open: the tests expect it non-null for a task dialog and null
        // for the classic dialog.
        current = CurrentTaskDialogHandle();
    }
};

// Runs call with a driver that records the dialog and presses the button
// with that text; pressed tells whether that button ended it.
Seen showAndPress(const std::function<int()> &call, const QString &button, int *result, bool *pressed)
{
    // Default-constructed so that a driver that never fires yields an all-default record.
    Seen seen;
    *pressed = false;
    ModalDriver driver([&](QWidget *modal) {
        // The snapshot is taken before the click, because the click ends the dialog's modal loop.
        seen = Seen(modal);
        // When no button carries that text nothing is clicked and pressed stays false.
        if (QAbstractButton *b = ModalDriver::findButton(modal, button)) {
            *pressed = true;
            b->click();
        }
    });
    *result = call();
    *pressed = *pressed && !driver.timedOut();
    return seen;
}

} // namespace

class TestTaskDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every test starts with the single fake monitor as the source of screen geometry.
    void init() { setMonitorProvider([] { return single(); }); }
    void cleanup()
    {
        setMonitorProvider({});
        setMainWindow(nullptr);
        // These checks fail the test that left a task dialog handle or any modal widget behind.
        QCOMPARE(CurrentTaskDialogHandle(), nullptr);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void pressedButtonIsTheAnswer_data()
    {
        // Each row gives the buttons to show, the text of the button to press, the answer expected
        // and the button texts in the order they must appear.
        QTest::addColumn<TaskDialogButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("yes") << TaskDialogButtons(tcbYes | tcbNo) << "Yes" << int(mrYes) << QStringList{"Yes", "No"};
        QTest::newRow("no") << TaskDialogButtons(tcbYes | tcbNo) << "No" << int(mrNo) << QStringList{"Yes", "No"};
        QTest::newRow("ok") << TaskDialogButtons(tcbOk) << "OK" << int(mrOk) << QStringList{"OK"};
        QTest::newRow("cancel") << TaskDialogButtons(tcbOk | tcbCancel) << "Cancel" << int(mrCancel)
                                << QStringList{"OK", "Cancel"};
        // Retry is requested before Cancel yet shown after it: the order of the flags does not set
        // the order of the buttons.
        QTest::newRow("retry") << TaskDialogButtons(tcbRetry | tcbCancel) << "Retry" << int(mrRetry)
                               << QStringList{"Cancel", "Retry"};
        QTest::newRow("close") << TaskDialogButtons(tcbClose) << "Close" << int(mrClose) << QStringList{"Close"};
    }
    void pressedButtonIsTheAnswer()
    {
        QFETCH(TaskDialogButtons, buttons);
        QFETCH(QString, press);
        QFETCH(int, expected);
        QFETCH(QStringList, shown);
        TaskDialog service;
        ScopedMessageService installed(&service);
        int result = -1;
        bool pressed = false;
        const Seen seen = showAndPress(
            [&] {
                // The text holds HTML tags and the caption has spaces around it; the checks below
                // expect the tags shown as plain text and the caption trimmed and prefixed with
                // "ZQX: ".
                return ZQXTaskDlg(QStringLiteral("Delete the <b>Smith</b> account?"), mtConfirmation, buttons,
                                  QStringLiteral(" Delete "), QStringLiteral("Please confirm."));
            },
            press, &result, &pressed);
        QVERIFY(pressed);
        QCOMPARE(result, expected);
        QCOMPARE(seen.objectName, QStringLiteral("TaskDialog"));
        QCOMPARE(seen.caption, QStringLiteral("ZQX: Delete"));
        QCOMPARE(seen.title, QStringLiteral("Please confirm."));
        QVERIFY(seen.titleShown);
        QCOMPARE(seen.text, QStringLiteral("Delete the <b>Smith</b> account?"));
        QCOMPARE(seen.textFormat, Qt::PlainText);
        QVERIFY(seen.iconShown);
        QCOMPARE(seen.buttons, shown);
        QVERIFY(seen.onTop);
        QVERIFY(seen.current != nullptr);
        // Once the call has returned the service must no longer report itself busy.
        QVERIFY(!service.isBusy());
    }

    // Escape and the window's close box both answer Cancel, even when the dialog has no Cancel
    // button.
    void escapeOrCloseAnswersCancel_data()
    {
        QTest::addColumn<TaskDialogButtons>("buttons");
        QTest::addColumn<bool>("viaCloseBox");
        QTest::newRow("Esc, OK only") << TaskDialogButtons(tcbOk) << false;
        QTest::newRow("Esc, yes and no") << TaskDialogButtons(tcbYes | tcbNo) << false;
        QTest::newRow("close box, yes and no") << TaskDialogButtons(tcbYes | tcbNo) << true;
    }
    void escapeOrCloseAnswersCancel()
    {
        QFETCH(TaskDialogButtons, buttons);
        QFETCH(bool, viaCloseBox);
        TaskDialog service;
        ScopedMessageService installed(&service);
        // close() stands for the close box; the other rows send Escape to the dialog.
        ModalDriver driver([&](QWidget *modal) {
            if (viaCloseBox)
                modal->close();
            else
                QTest::keyClick(modal, Qt::Key_Escape);
        });
        QCOMPARE(ZQXTaskDlg(QStringLiteral("Keep going?"), mtWarning, buttons), int(mrCancel));
        // acted together with no time-out shows the dialog was ended by the driver's own action.
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
    }

    void placementAndOwner_data()
    {
        // main is "none", "minimised" or "shown"; ownedByMain says whether the dialog must be
        // parented to the main window. A minimised main window, or one under 10 pixels high,
        // leaves the dialog without a parent.
        QTest::addColumn<QString>("main");
        QTest::addColumn<QRect>("mainGeometry");
        QTest::addColumn<bool>("ownedByMain");
        QTest::newRow("before the main window exists") << "none" << QRect() << false;
        QTest::newRow("main window minimised") << "minimised" << QRect(200, 100, 1000, 700) << false;
        QTest::newRow("main window less than 10 pixels high") << "shown" << QRect(200, 300, 1000, 5) << false;
        QTest::newRow("over the main window") << "shown" << QRect(200, 100, 1000, 700) << true;
        QTest::newRow("main window off the right edge") << "shown" << QRect(1500, 100, 1000, 700) << true;
    }
    void placementAndOwner()
    {
        QFETCH(QString, main);
        QFETCH(QRect, mainGeometry);
        QFETCH(bool, ownedByMain);
        // In the "none" row this widget is never shown or made the main window.
        QWidget mainWindow;
        if (main != QLatin1String("none")) {
            mainWindow.setGeometry(mainGeometry);
            if (main == QLatin1String("minimised"))
                mainWindow.showMinimized();
            else
                mainWindow.show();
            setMainWindow(&mainWindow);
        }
        TaskDialog service;
        ScopedMessageService installed(&service);
        int result = -1;
        bool pressed = false;
        const Seen seen = showAndPress([] { return ZQXTaskDlg(QStringLiteral("Saved."), mtInformation, tcbOk); },
                                       QStringLiteral("OK"), &result, &pressed);
        QVERIFY(pressed);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(seen.parent, ownedByMain ? &mainWindow : nullptr);

        // The expected top-left is centred on the 1920 by 1080 screen when the main window is not
        // shown. Otherwise it is centred on the main window's frame, then pulled left to 20 pixels
        // from the right edge if it would overflow. For a main frame at x 1500, 1000 wide, and a
        // dialog 400 wide: x = 1500 + 300 = 1800; 1800 + 400 > 1920, so x = 1920 - 400 - 20 =
        // 1500. The 5-pixel-high row is "shown", so it too is centred on the main window although
        // it gets no parent.
        const int w = seen.frame.width();
        const int h = seen.frame.height();
        QPoint expected((1920 - w) / 2, (1080 - h) / 2); // centre of the primary screen
        if (main == QLatin1String("shown")) {
            const QRect mf = mainWindow.frameGeometry();
            expected = QPoint(mf.x() + (mf.width() - w) / 2, mf.y() + (mf.height() - h) / 2);
            if (expected.x() + w > 1920)
                expected.setX(1920 - w - 20);
        }
        QCOMPARE(seen.frame.topLeft(), expected);
        // Only the off-the-right-edge row makes this direct check of the clamp.
        if (mainGeometry.x() == 1500)
            QCOMPARE(seen.frame.x() + w, 1900); // 20 pixels inside the work area
    }

    // MyMessageDialog replaces the Yes and No texts with its own and keeps Cancel's. It shows the
    // caption as given, with no prefix and no title, and is parented to the shown main window.
    void classicDialogHasItsOwnCaptionAndButtonTexts()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(200, 100, 1000, 700);
        mainWindow.show();
        setMainWindow(&mainWindow);
        TaskDialog service;
        ScopedMessageService installed(&service);
        int result = -1;
        bool pressed = false;
        const Seen seen = showAndPress(
            [] {
                return MyMessageDialog(QStringLiteral("Merge the two households?"), mtConfirmation,
                                       tcbYes | tcbNo | tcbCancel, QStringLiteral("Merge households"),
                                       {QStringLiteral("&Merge"), QStringLiteral("&Keep both")});
            },
            QStringLiteral("Keep both"), &result, &pressed);
        // pressed is true although the button text carries an ampersand the pressed text lacks;
        // pressing the second custom text answers No.
        QVERIFY(pressed);
        QCOMPARE(result, int(mrNo));
        QCOMPARE(seen.caption, QStringLiteral("Merge households"));
        QCOMPARE(seen.buttons, QStringList({"&Merge", "&Keep both", "Cancel"}));
        QCOMPARE(seen.parent, &mainWindow);
        QVERIFY(!seen.titleShown);
        QVERIFY(seen.onTop);
        QCOMPARE(seen.current, nullptr); // not a task dialog
    }

    // However long the text, the message fits the screen, so its buttons can
    // be reached; what it says is unchanged.
    void longMessagesFitTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("500 characters without a space") << QStringLiteral("No account matches ") + QString(500, u'x');
        QTest::newRow("a long sentence") << QStringLiteral("word ").repeated(200);
    }
    // Builds the window directly from a request, without the service or a modal loop, and checks
    // only its size after adjustSize.
    void longMessagesFitTheScreen()
    {
        QFETCH(QString, text);
        MessageRequest request;
        request.caption = QStringLiteral("Find Account");
        // A 300-character title with no space must fit as well as the text.
        request.title = QString(300, u'T');
        request.text = text;
        request.buttons = tcbOk;
        TaskDialogWindow window(request);
        window.adjustSize();
        // Compared with the real primary screen's available width, not the fake monitor.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(window.width() <= screen.width(), qPrintable(QString::number(window.width())));
        QVERIFY(window.findChild<QPushButton *>(QStringLiteral("btnOk")));
        QString shown = window.findChild<QLabel *>(QStringLiteral("lblText"))->text();
        // The window may insert zero-width spaces (U+200B) as break points; once they are removed
        // the text must equal the input, so nothing else may be added or dropped.
        shown.remove(QChar(0x200B));
        QCOMPARE(shown, text);
    }

    // A message asked for while another is open, as from a timer, must return Cancel at once: the
    // active modal widget during that call is still the first dialog.
    void messageFromATimerWhileOneIsOpenIsRefused()
    {
        TaskDialog service;
        ScopedMessageService installed(&service);
        int second = -1;
        QWidget *modalDuringSecond = nullptr;
        QWidget *first = nullptr;
        ModalDriver driver([&](QWidget *modal) {
            first = modal;
            second = ZQXTaskDlg(QStringLiteral("Reminder due"), mtInformation, tcbOk);
            modalDuringSecond = QApplication::activeModalWidget();
            if (QAbstractButton *ok = ModalDriver::findButton(modal, QStringLiteral("OK")))
                ok->click();
        });
        QCOMPARE(ZQXTaskDlg(QStringLiteral("First message"), mtInformation, tcbOk), int(mrOk));
        QVERIFY(!driver.timedOut());
        QCOMPARE(second, int(mrCancel));
        QCOMPARE(modalDuringSecond, first);
        QVERIFY(!service.isBusy());
    }

    // ShowTaskDialog takes a full request. With no standard buttons only the custom ones appear,
    // the check box reports each click through onVerificationClicked, and a footer label is added.
    void ownButtonsCheckBoxAndFooter()
    {
        TaskDialog service;
        ScopedMessageService installed(&service);
        MessageRequest request;
        request.kind = mtConfirmation;
        request.caption = QStringLiteral("ZQX: Check");
        request.title = QStringLiteral("Title.");
        request.text = QStringLiteral("Stay here?");
        request.icon = MessageIcon::Shield;
        request.buttons = {};
        // "&&" is a literal ampersand in a button text, and the dialog must show it unchanged.
        request.customButtons = {{QStringLiteral("Stay && fix"), mrYes}, {QStringLiteral("Later"), mrNo}};
        request.verificationText = QStringLiteral("Suspend?");
        QList<bool> clicks;
        request.onVerificationClicked = [&clicks](bool checked) { clicks << checked; };
        request.footer = QStringLiteral("A note.");

        QStringList buttons;
        QString footer;
        bool acted = false;
        ModalDriver driver([&](QWidget *modal) {
            for (QPushButton *b : modal->findChildren<QPushButton *>())
                buttons << b->text();
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("lblFooter")))
                footer = label->text();
            if (auto *check = modal->findChild<QAbstractButton *>(QStringLiteral("chkVerification")))
                check->click();
            // btnCustom2 is the second custom button, "Later", whose answer mrNo is the expected
            // result.
            if (auto *later = modal->findChild<QPushButton *>(QStringLiteral("btnCustom2"))) {
                acted = true;
                later->click();
            }
        });
        const int result = ShowTaskDialog(request);
        QVERIFY(acted && !driver.timedOut());
        QCOMPARE(result, int(mrNo));
        QCOMPARE(buttons, (QStringList{"Stay && fix", "Later"}));
        QCOMPARE(footer, QStringLiteral("A note."));
        // The verification callback ran once, with the box checked.
        QCOMPARE(clicks, QList<bool>{true});
    }

    // A custom-kind message with no title gets the "ZQX: Attention" caption, no icon and no title
    // line.
    void untitledCustomMessageHasNoIconOrTitle()
    {
        TaskDialog service;
        ScopedMessageService installed(&service);
        int result = -1;
        bool pressed = false;
        const Seen seen = showAndPress([] { return ZQXTaskDlg(QStringLiteral("Look here"), mtCustom, tcbOk); },
                                       QStringLiteral("OK"), &result, &pressed);
        QVERIFY(pressed);
        QCOMPARE(result, int(mrOk));
        QCOMPARE(seen.caption, QStringLiteral("ZQX: Attention"));
        QVERIFY(!seen.iconShown);
        QVERIFY(!seen.titleShown);
    }
};

// ZQX_TEST_CLASS registers the class with the test registry; the moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
ZQX_TEST_CLASS(TestTaskDialog)
#include "tst_taskdialog.moc"
