/*
 * Tests for ScreenOpener, which opens each screen at most once as an MDI sub-window, built by the
 * factory registered for that screen id. init builds a fresh main window, MDI area and opener with
 * a zoom of 100 and sends message requests to a recorder; cleanup deletes the window, delivers
 * deferred deletes and clears every factory. The tests open screens by action, shortcut or direct
 * call and check cascade placement, the return to page one, permission messages and audit calls,
 * errors thrown by factories, and the calendar and card-file rules.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestRegistry.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "shell/ui/ScreenOpener.h"
#include "core/app/FeatureNotAvailable.h"
#include "shell/ui/WindowArrangement.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QtTest>

#include <stdexcept>

using namespace zqx;
using namespace zqx::shell;

namespace {

// A policy screen as its subsystem would build it: a page control that does
// not start on its first page, so the opener's turn to page one shows.
QWidget *screenWithPages()
{
    auto *screen = new QWidget;
    screen->setWindowTitle(QStringLiteral("Auto"));
    auto *pages = new QTabWidget(screen);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(new QWidget, QStringLiteral("Policy"));
    pages->addTab(new QWidget, QStringLiteral("Vehicles"));
    // Left on the second page so that a screen opened on page one shows the opener turned it.
    pages->setCurrentIndex(1);
    screen->resize(700, 400);
    return screen;
}

void flushDeletes()
{
    // Closed sub-windows are deleted late, so this delivers the pending deletes before the test
    // looks again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestScreenOpener : public QObject
{
    Q_OBJECT

    QMainWindow *m_window = nullptr;
    // The area and the opener are children of m_window, so deleting the window in cleanup frees
    // them too.
    QMdiArea *m_area = nullptr;
    ScreenOpener *m_opener = nullptr;
    test::RecordingMessageService m_messages;
    // Created in init and reset in cleanup, so message requests are recorded only for the length
    // of one test.
    std::unique_ptr<test::ScopedMessageService> m_scope;

private slots:
    void init()
    {
        ResetSessionState();
        m_messages.clear();
        m_scope = std::make_unique<test::ScopedMessageService>(&m_messages);
        m_window = new QMainWindow;
        m_area = new QMdiArea(m_window);
        m_window->setCentralWidget(m_area);
        m_window->resize(1400, 1000);
        // The zoom function always returns 100 here.
        m_opener = new ScreenOpener(m_area, [] { return 100; }, m_window);
        m_opener->createActions(m_window);
        m_window->show();
        // Waiting for exposure makes positions and activation settle before any test measures
        // them.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        delete m_window;
        flushDeletes();
        // Clears every factory so one set by a test, such as a throwing one, cannot reach the next
        // test.
        for (int id = 0; id < ScreenIdCount; ++id)
            setScreenFactory(ScreenId(id), {});
        m_scope.reset();
    }

    void eachWayOpensOneInstanceAndBringsItForward_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("action") << "action";
        QTest::newRow("shortcut") << "shortcut";
        QTest::newRow("open routine") << "routine";
    }

    // Each way of opening gives one instance on page one at the second cascade slot, brings it
    // forward when triggered again, and opens a fresh one after close.
    void eachWayOpensOneInstanceAndBringsItForward()
    {
        QFETCH(QString, way);
        setScreenFactory(fmAuto, &screenWithPages);
        auto open = [&] {
            if (way == QLatin1String("action"))
                m_opener->action(QStringLiteral("ActionOpenAutoForm"))->trigger();
            else if (way == QLatin1String("shortcut"))
                QTest::keySequence(m_window, QKeySequence(QStringLiteral("Ctrl+A")));
            else
                m_opener->ActionOpenAutoFormExecute();
        };
        // The shortcut only reaches the window's actions when the window is active.
        if (way == QLatin1String("shortcut")) {
            m_window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_window));
        }
        // Another screen first, so the auto screen lands on the second entry.
        m_opener->CreateMDIchildren(fmBoat);
        open();
        QMdiSubWindow *first = m_opener->FindForm(fmAuto);
        QVERIFY(first);
        QCOMPARE(first->pos(), CascadePosition(2));
        QCOMPARE(first->widget()->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), 0);

        // A second trigger brings the open one forward, with no second instance.
        m_opener->CreateMDIchildren(fmBoat);
        QCOMPARE(m_area->activeSubWindow(), m_opener->FindForm(fmBoat));
        first->widget()->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        open();
        QCOMPARE(m_area->subWindowList().size(), 2);
        QCOMPARE(m_opener->FindForm(fmAuto), first);
        QCOMPARE(m_area->activeSubWindow(), first);

        // Closed and opened again: a new instance on its first page.
        QPointer<QMdiSubWindow> closed = first;
        first->close();
        flushDeletes();
        QVERIFY(closed.isNull());
        // After the close and the deletes, the opener no longer knows the auto screen.
        QVERIFY(!m_opener->openScreen(fmAuto));
        open();
        QMdiSubWindow *again = m_opener->FindForm(fmAuto);
        QVERIFY(again);
        QCOMPARE(again->widget()->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->currentIndex(), 0);
        // The boat screen is still open, so the new instance takes slot 2 again.
        QCOMPARE(again->pos(), CascadePosition(2));
        QVERIFY(m_messages.requests().isEmpty());
    }

    // A screen with no factory opens as a placeholder titled with its screen name, holding the
    // not-available label at the screen's design size.
    void placeholderIsTitledWithTheScreenName()
    {
        m_opener->action(QStringLiteral("ActionOpenFinForm"))->trigger();
        m_opener->CreateMDIchildren(fmAccnt); // not zoomed on creation, still at its design size
        QCOMPARE(m_opener->openScreen(fmAccnt)->size(), QSize(729, 582));
        QWidget *screen = m_opener->openScreen(fmFin);
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("frmFin"));
        QCOMPARE(screen->size(), QSize(759, 471)); // its design size
        QCOMPARE(m_opener->FindForm(fmFin)->windowTitle(), QStringLiteral("Financial Securities"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("lblNotAvailable")));
    }

    // The buck slip list adds no sub-window to the area.
    void buckSlipListOpensNothing()
    {
        m_opener->CreateMDIchildren(fmViewBuckSlipList);
        QVERIFY(m_area->subWindowList().isEmpty());
    }

    void commandWithoutItsRightShowsOnePermissionMessage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("screen");
        QTest::newRow("receipts") << "mnuReceipt" << int(fmReceiptMgr);
        // The action name to trigger and the screen it opens once the right is given.
        QTest::newRow("campaigns") << "mnuCampaignsCreateorEditCampaigns1" << int(fmCampaign);
    }

    // Without the right, one Permission Denied message and nothing opened; with it, the screen
    // opens with no new message, and only campaigns make an audit call.
    void commandWithoutItsRightShowsOnePermissionMessage()
    {
        QFETCH(QString, action);
        QFETCH(int, screen);
        QStringList audit;
        m_opener->setAuditHandler([&](const QString &group, const QString &) { audit << group; });
        m_opener->action(action)->trigger();
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(m_messages.requests().first().title, QStringLiteral("Permission Denied"));
        QVERIFY(m_area->subWindowList().isEmpty());
        QVERIFY(audit.isEmpty());

        // Both rights are set so the same line serves either row.
        grUser.bReceipts = grUser.bCampaigns = true;
        m_opener->action(action)->trigger();
        QVERIFY(m_opener->openScreen(ScreenId(screen)));
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(audit.size(), screen == fmCampaign ? 1 : 0);
    }

    // A set permission handler is called instead of showing the denial message.
    void permissionHookReplacesTheMessage()
    {
        int denied = 0;
        m_opener->setPermissionDeniedHandler([&] { ++denied; });
        m_opener->mnuReceiptClick();
        QCOMPARE(denied, 1);
        QVERIFY(m_messages.requests().isEmpty());
    }

    void creationErrorIsReportedAndRegistersNothing_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("details");
        // The expected text is the exception message followed by a fixed suffix for each screen.
        QTest::newRow("auto") << int(fmAuto) << "\r\rCreateMDIchildren (Auto2)";
        QTest::newRow("boat") << int(fmBoat) << "\r\rCreateMDIchildren (Boat2)";
    }

    // A factory that throws gives one message with the error text and leaves no sub-window and no
    // registered screen.
    void creationErrorIsReportedAndRegistersNothing()
    {
        QFETCH(int, screen);
        QFETCH(QString, details);
        const auto id = ScreenId(screen);
        setScreenFactory(id, []() -> QWidget * { throw std::runtime_error("no dataset"); });
        m_opener->CreateMDIchildren(id);
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(m_messages.requests().first().text, QStringLiteral("no dataset") + details);
        QVERIFY(!m_opener->openScreen(id));
        QVERIFY(m_area->subWindowList().isEmpty());
    }

    // Without a stored choice the built-in calendar is used; stored 0 asks the appointment
    // handler, and a false answer switches to the built-in calendar and stores 1.
    void calendarFollowsTheStoredChoice()
    {
        UseBuiltInCalendar = false;
        const QString section = QString::fromLatin1(RunTimeOptions);
        // No choice stored means the built-in calendar; while none is
        // installed the user is told so instead of nothing happening.
        QVERIFY(!RegistryValueExists(RunTimeOptions, "ZQX Calendar"));
        // cleanup cleared every factory, so there is no calendar to open yet and the user is told
        // it is not available.
        m_opener->action(QStringLiteral("Action_Calendar"))->trigger();
        QVERIFY(!m_opener->openScreen(fmCalendar));
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(m_messages.requests().first().text, NotAvailableText(QStringLiteral("The calendar")));
        m_messages.clear();
        setScreenFactory(fmCalendar, [] { return CreatePlaceholderScreen(fmCalendar); });
        m_opener->action(QStringLiteral("Action_Calendar"))->trigger();
        QVERIFY(m_opener->openScreen(fmCalendar));
        QVERIFY(m_messages.requests().isEmpty());
        m_opener->FindForm(fmCalendar)->close();
        flushDeletes();

        // The desktop client's calendar, which cannot make appointments here:
        // the user is switched to the own calendar once.
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar"), 0, rdInteger);
        bool asked = false;
        // Returning false means appointments cannot be made there, so the opener falls back to the
        // built-in calendar.
        m_opener->setAppointmentHandler([&] { asked = true; return false; });
        m_opener->Action_CalendarExecute();
        QVERIFY(asked);
        QCOMPARE(m_messages.requests().size(), 1);
        QCOMPARE(m_messages.requests().first().title, QStringLiteral("Outlook Calendar Unavailable"));
        QVERIFY(UseBuiltInCalendar);
        QVariant stored;
        GetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar"), stored);
        QCOMPARE(stored.toInt(), 1);
        QVERIFY(m_opener->openScreen(fmCalendar));

        // From now on the own calendar, placed by its stored geometry.
        m_opener->FindForm(fmCalendar)->close();
        flushDeletes();
        // The stored width of 5000 is wider than the window, and a left of 0 is moved to 10.
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar Left"), 0, rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar Top"), 50, rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar Width"), 5000, rdInteger);
        SetRegistryData(rrUser, section, QStringLiteral("ZQX Calendar Height"), 300, rdInteger);
        m_opener->Action_CalendarExecute();
        QCOMPARE(m_messages.requests().size(), 1);
        // The geometry comes out at left 10, the stored top and height, and a width of the
        // window's width minus 40.
        QCOMPARE(m_opener->FindForm(fmCalendar)->geometry(), QRect(10, 50, m_window->width() - 40, 300));
        // The global is restored so later tests start on the default choice.
        UseBuiltInCalendar = false;
    }

    // The card file opens only when the account screen exists, even minimized, and is placed
    // inside the area's viewport.
    void cardFileOpensOnlyWhileTheAccountScreenIsShown()
    {
        m_opener->Action_CardFileExecute();
        QVERIFY(!m_opener->openScreen(fmCardFile));
        m_opener->CreateMDIchildren(fmAccnt);
        m_opener->FindForm(fmAccnt)->showMinimized();
        m_opener->Action_CardFileExecute();
        QMdiSubWindow *cards = m_opener->FindForm(fmCardFile);
        QVERIFY(cards);
        QVERIFY(QRect(QPoint(0, 0), m_area->viewport()->size()).contains(cards->pos()));
    }
};

ZQX_TEST_CLASS(TestScreenOpener)
#include "tst_screenopener.moc"
