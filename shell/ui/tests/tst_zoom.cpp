/*
 * Checks zooming of MDI screens through ScreenOpener. A hand-placed screen is scaled from its
 * design geometry, never from its last zoom. Its width is capped by an anchor control and its
 * height follows the design ratio. Each test builds a fresh main window and registers the screen
 * factory, with messages captured by a recording service. The tests also cover the stored zoom
 * setting and the picker dialog that ChooseZoomFactor shows.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "shell/ui/ScreenOpener.h"
#include "shell/ui/Zoom.h"
#include "shell/ui/ZoomSelectDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::shell;
using zqx::test::ModalDriver;

namespace {

// A screen laid out by hand, as the older screens are: placed controls with
// their own fonts, one of them the width anchor.
QWidget *boatScreen()
{
    auto *screen = new QWidget;
    screen->setWindowTitle(QStringLiteral("Boat"));
    QFont font = screen->font();
    font.setPointSizeF(9);
    screen->setFont(font);
    auto *label = new QLabel(QStringLiteral("Producer"), screen);
    label->setGeometry(8, 10, 60, 21);
    auto *producer = new QComboBox(screen);
    producer->setObjectName(QStringLiteral("cboProducer"));
    // The anchor ends at 72 + 704 = 776, and 776 + 25 = 801 is the screen's design width.
    producer->setGeometry(72, 10, 704, 21); // right edge + 25 is the design width
    auto *pages = new QWidget(screen);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->setGeometry(0, 300, 801, 216);
    screen->resize(801, 524);
    return screen;
}

// Captures everything zooming may touch: frame size, plus each child's geometry and point size,
// taken in findChildren order.
struct Snapshot
{
    QSize frame;
    QList<QRect> geometries;
    QList<qreal> fonts;
    // The defaulted comparison lets whole snapshots be compared, though the test compares field by
    // field to show which part differs.
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(QMdiSubWindow *sub)
{
    Snapshot s{sub->size(), {}, {}};
    for (QWidget *w : sub->widget()->findChildren<QWidget *>()) {
        s.geometries << w->geometry();
        s.fonts << w->font().pointSizeF();
    }
    return s;
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

    QMainWindow *m_window = nullptr;
    QMdiArea *m_area = nullptr;
    ScreenOpener *m_opener = nullptr;
    int m_zoom = 100;
    test::RecordingMessageService m_messages;
    std::unique_ptr<test::ScopedMessageService> m_scope;

private slots:
    void init()
    {
        // Clears the session state so no zoom or screen carries over between tests.
        ResetSessionState();
        // Routes message requests into m_messages for this test only; cleanup restores the
        // previous service.
        m_scope = std::make_unique<test::ScopedMessageService>(&m_messages);
        m_zoom = 100;
        // Screens for fmBoat are built by boatScreen, and cleanup removes the factory again.
        setScreenFactory(fmBoat, &boatScreen);
        m_window = new QMainWindow;
        m_area = new QMdiArea(m_window);
        m_window->setCentralWidget(m_area);
        // Large enough to hold the boat screen at 150 percent.
        m_window->resize(1800, 1300);
        // The opener asks for the zoom through this lambda when it opens a screen, so a test can
        // set m_zoom first.
        m_opener = new ScreenOpener(m_area, [this] { return m_zoom; }, m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // Deleting the main window also deletes the area and the opener, its children.
        delete m_window;
        setScreenFactory(fmBoat, {});
        m_scope.reset();
    }

    void zoom150ScalesFromDesignAnd100RestoresExactly()
    {
        m_opener->CreateMDIchildren(fmBoat);
        QMdiSubWindow *sub = m_opener->FindForm(fmBoat);
        QWidget *screen = sub->widget();
        QCOMPARE(screen->size(), QSize(801, 524));
        const Snapshot design = snapshot(sub);

        // The first argument is the new factor and the second the current one.
        m_opener->ZoomForms(150, 100);
        auto *producer = screen->findChild<QComboBox *>(QStringLiteral("cboProducer"));
        // Each value is multiplied by 1.5 and rounded, so 21 × 1.5 = 31.5 becomes 32.
        QCOMPARE(producer->geometry(), QRect(108, 15, 1056, 32)); // 72, 10, 704, 21 at 150 percent
        QCOMPARE(producer->font().pointSizeF(), 13.5);
        // The width limit is the anchor's right edge + 25; the height follows the design ratio.
        QCOMPARE(screen->width(), 108 + 1056 + 25);
        // The width is 108 + 1056 + 25 = 1189, and the height is 1189 × 524 / 801 rounded, not 524
        // × 1.5.
        QCOMPARE(screen->height(), qRound(1189.0 * 524 / 801));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("PageControl1"))->height(),
                 qRound(screen->height() * 216.0 / 524));

        // Going from 150 to 125 still scales from design: 9 × 1.25 = 11.25, not 13.5 × 125 / 150
        // rounded.
        m_opener->ZoomForms(125, 150);
        QCOMPARE(producer->font().pointSizeF(), 11.25);
        m_opener->ZoomForms(100, 125);
        const Snapshot restored = snapshot(sub);
        QCOMPARE(restored.frame, design.frame);
        QCOMPARE(restored.geometries, design.geometries);
        QCOMPARE(restored.fonts, design.fonts);
        // Returning to 100 restores the exact design values with no drift left from rounding.
        QCOMPARE(screen->size(), QSize(801, 524));
        // The height is fixed to the design height at 100 percent.
        QCOMPARE(screen->minimumHeight(), 524);
        QCOMPARE(screen->maximumHeight(), 524);
        QVERIFY(m_messages.requests().isEmpty());
    }

    void screenOpensAtTheZoomOfTheSource()
    {
        // The zoom is set before the screen exists, so it opens already scaled.
        m_zoom = 150;
        m_opener->CreateMDIchildren(fmBoat);
        QWidget *screen = m_opener->openScreen(fmBoat);
        QCOMPARE(screen->findChild<QComboBox *>(QStringLiteral("cboProducer"))->geometry(),
                 QRect(108, 15, 1056, 32));
        m_opener->ZoomForms(100, 150);
        QCOMPARE(screen->size(), QSize(801, 524));
    }

    void placeholderScalesWithItsLabel()
    {
        m_opener->CreateMDIchildren(fmLife);
        QWidget *screen = m_opener->openScreen(fmLife);
        // This screen's design size differs from the boat screen's: 759×441.
        QCOMPARE(screen->size(), QSize(759, 441));
        auto *label = screen->findChild<QLabel *>(QStringLiteral("lblNotAvailable"));
        const QFont before = label->font();
        m_opener->ZoomForms(150, 100);
        // 759 × 1.5 = 1138.5, rounded to 1139.
        QCOMPARE(screen->width(), qRound(759 * 1.5));
        // The label's font must grow too. The 1.4 lower bound leaves room for rounding the point
        // size.
        QVERIFY(label->font().pointSizeF() > before.pointSizeF() * 1.4);
        m_opener->ZoomForms(100, 150);
        QCOMPARE(screen->size(), QSize(759, 441));
        QCOMPARE(label->font(), before);
    }

    void zoomSettingSurvivesARestart_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("150") << 150 << 150;
        QTest::newRow("125") << 125 << 125;
        // A stored 0 reads back as 100 and is also written to the registry as 100.
        QTest::newRow("0 counts as 100") << 0 << 100;
        QTest::newRow("100") << 100 << 100;
    }

    void zoomSettingSurvivesARestart()
    {
        QFETCH(int, stored);
        QFETCH(int, read);
        SaveZoomFactor(stored);
        QCOMPARE(LoadZoomFactor(), read);
        QVariant raw;
        QVERIFY(GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QStringLiteral("ZoomFactor"), raw));
        QCOMPARE(raw.toInt(), read);
    }

    void selectorShowsTheCurrentFactorAndAnswersTheChoice_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("checkedIndex");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("answer"); // 0: nothing chosen
        // The choices are 100, 125 and 150 at indices 0 to 2. A current value of 0 checks 100.
        QTest::newRow("0 shows 100, picks 150") << 0 << 0 << "OK" << 2 << 150;
        QTest::newRow("125 kept") << 125 << 1 << "OK" << 1 << 125;
        // Cancel returns no value, which value_or turns into 0.
        QTest::newRow("cancel") << 150 << 2 << "Cancel" << 0 << 0;
    }

    void selectorShowsTheCurrentFactorAndAnswersTheChoice()
    {
        QFETCH(int, current);
        QFETCH(int, checkedIndex);
        QFETCH(QString, button);
        QFETCH(int, pick);
        QFETCH(int, answer);
        int seenChecked = -1;
        QRect seenFrame;
        // The driver runs this when the modal appears, because ChooseZoomFactor blocks until the
        // dialog closes.
        ModalDriver driver([&](QWidget *modal) {
            auto *dialog = qobject_cast<ZoomSelectDialog *>(modal);
            QVERIFY(dialog);
            // The checked index is read before the click changes it.
            seenChecked = dialog->itemIndex();
            seenFrame = dialog->frameGeometry();
            dialog->findChild<QWidget *>(QStringLiteral("rgZoomFactor"))
                ->findChildren<QRadioButton *>()
                .at(pick)
                ->click();
            ModalDriver::findButton(dialog, button)->click();
        });
        // The point passed in is where the dialog's bottom-right corner is placed.
        const std::optional<int> chosen = ChooseZoomFactor(m_window, current, QPoint(1500, 1200));
        QVERIFY(driver.acted());
        QCOMPARE(seenChecked, checkedIndex);
        // right() + 1 gives the frame's outer edge: 1490 and 1190, each 10 pixels in from the
        // point given.
        QCOMPARE(seenFrame.right() + 1, 1490);
        QCOMPARE(seenFrame.bottom() + 1, 1190);
        QCOMPARE(chosen.value_or(0), answer);
    }
};

ZQX_TEST_CLASS(TestZoom)
#include "tst_zoom.moc"
