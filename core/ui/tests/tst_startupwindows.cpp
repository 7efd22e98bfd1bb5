/*
 * Tests the windows shown around start-up and shutdown: the splash screen's cloud-mode decision
 * and labels, the flash window's self-closing timer, the nightly shutdown countdown and its time
 * extension, and the connection-lost warning. Timers are stopped after show() and their slots
 * called by hand. The shutdown dialog takes a clock function, so the test moves time by assigning
 * to a captured QDateTime. cleanup clears the environment variable, session state and terminated
 * flag that these tests change.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "core/data/DataModule.h"
#include "core/app/SessionState.h"
#include "core/app/Startup.h"
#include "core/app/VersionInfo.h"
#include "core/ui/ConnectionWarningDialog.h"
#include "core/ui/FlashWindow.h"
#include "core/ui/ShutdownWarningDialog.h"
#include "core/ui/SplashWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace zqx;
using zqx::test::RecordingMessageService;
using zqx::test::ScopedMessageService;
using zqx::test::TestDatabase;

class TestStartupWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // Each splash row sets this variable, so it is unset to keep it from reaching later tests.
        qunsetenv("ZQXCloud");
        ResetSessionState();
        ResetApplicationTerminated();
    }

    void splashDecidesCloudModeAndShowsTheVersion_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("versionLine");
        // A value of "true" leaves cloud mode off while "1" turns it on. An empty value with the
        // cloud word among the arguments also turns it on.
        QTest::newRow("local") << "true" << QStringList() << "Version:   ";
        QTest::newRow("cloud by variable") << "1" << QStringList() << "ZQX Cloud Version:  ";
        QTest::newRow("cloud by argument") << "" << QStringList({"db", "host", "ZQXCloud"}) << "ZQX Cloud Version:  ";
    }
    void splashDecidesCloudModeAndShowsTheVersion()
    {
        QFETCH(QString, variable);
        QFETCH(QStringList, arguments);
        QFETCH(QString, versionLine);
        qputenv("ZQXCloud", variable.toUtf8());
        SplashWindow splash(arguments);
        // Cloud mode is expected exactly when the version line carries the cloud prefix.
        QCOMPARE(Session.CloudMode, versionLine.startsWith("ZQX Cloud"));
        QCOMPARE(splash.lblVersion->text(), versionLine + ProgramVersion());
        QCOMPARE(splash.findChild<QLabel *>("Label4")->text(), QStringLiteral("ZQX Orvello"));
        QCOMPARE(splash.findChild<QLabel *>("Label5")->text(), QStringLiteral("Processing... Please wait !"));
        QVERIFY(!splash.findChild<QLabel *>("Label3")->text().isEmpty());
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        splash.setProgressText(QStringLiteral("Loading Software"));
        QCOMPARE(splash.Label5->text(), QStringLiteral("Loading Software"));
    }

    void flashClosesItselfWhenItsTimerFires()
    {
        FlashWindow flash;
        // The timer waits 30 seconds by default and does not run until the window is shown.
        QCOMPARE(flash.FlashTimer->interval(), 30000);
        QVERIFY(!flash.FlashTimer->isActive());
        QVERIFY(flash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(flash.Label1->wordWrap());
        flash.FlashTimer->setInterval(5000);
        flash.setWindowTitle(QStringLiteral("ZQX ALREADY OPEN."));
        flash.Label1->setText(QStringLiteral("Opening prior ZQX session. \nOne session allowed."));
        flash.show();
        // Showing starts the timer and keeps the interval set before showing.
        QVERIFY(flash.FlashTimer->isActive());
        QCOMPARE(flash.FlashTimer->interval(), 5000);
        // The slot is called directly instead of waiting, and it both hides the window and stops
        // the timer.
        flash.FlashTimerTimer();
        QVERIFY(!flash.isVisible());
        QVERIFY(!flash.FlashTimer->isActive());
    }

    // Five minutes of ticks with the clock moving: the texts at each minute,
    // then the program closes and this run's session row is gone.
    void nightlyCountdownClosesTheProgram()
    {
        // A second session row lets the final count show that only this run's row is removed.
        TestDatabase db{{"CREATE TABLE USER_SESSIONS (SESSION_ID VARCHAR(64) NOT NULL PRIMARY KEY, "
                         "ACTIVE_FLAG CHAR(1))",
                         "INSERT INTO USER_SESSIONS (SESSION_ID, ACTIVE_FLAG) VALUES ('ME', 'Y')",
                         "INSERT INTO USER_SESSIONS (SESSION_ID, ACTIVE_FLAG) VALUES ('OTHER', 'Y')"}};
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        DataModule dm(db.connectionName());
        // The global pointer is aimed at this stack object and cleared at the end, before dm is
        // destroyed.
        DM = &dm;
        InstallSessionRowRemoval(dm);
        Session.SessionID = QStringLiteral("ME");

        QDateTime now(QDate(2026, 12, 17), QTime(23, 30, 30));
        ShutdownWarningDialog dialog([&] { return now; });
        // 300000 is five minutes in milliseconds, used up by 300 ticks of 1000 ms.
        QCOMPARE(dialog.RzProgressBar1->maximum(), 300000);
        QVERIFY(!dialog.RzProgressBar1->isTextVisible());
        QCOMPARE(dialog.ShutDownTimer->interval(), 1000);
        dialog.show();
        QVERIFY(Session.ShutdownWarningShown);
        QVERIFY(dialog.ShutDownTimer->isActive());
        dialog.ShutDownTimer->stop(); // the test ticks by hand
        QStringList texts{dialog.lblWarning->text()};
        // Each tick moves the clock one second. Text is recorded only when it changes, so one
        // entry per minute is expected.
        for (int tick = 1; tick <= 300; ++tick) {
            now = now.addSecs(1);
            const QString before = dialog.lblWarning->text();
            dialog.ShutDownTimerTimer();
            if (dialog.lblWarning->text() != before)
                texts << dialog.lblWarning->text();
            // Termination has to wait for the 300th tick, not come earlier.
            if (tick < 300)
                QVERIFY(!ApplicationTerminated());
        }
        QCOMPARE(texts, QStringList({
                            "It is now 11:30 pm.\n\nZQX closes in 5 minutes.",
                            "It is now 11:31 pm.\n\nZQX closes in 4 minutes.",
                            "It is now 11:32 pm.\n\nZQX closes in 3 minutes.",
                            "It is now 11:33 pm.\n\nZQX closes in 2 minutes.",
                            "It is now 11:34 pm.\n\nZQX closes in 1 minute.",
                            "It is now 11:35 pm.\n\nZQX is closing now.",
                        }));
        QCOMPARE(dialog.RzProgressBar1->value(), 300000);
        QVERIFY(ApplicationTerminated());
        QVERIFY(!dialog.isVisible());
        // Termination deleted the row whose id matches Session.SessionID and left the other one.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM USER_SESSIONS WHERE SESSION_ID = 'ME'").toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM USER_SESSIONS").toInt(), 1);
        DM = nullptr;
    }

    void timeExtensionByClick()
    {
        RecordingMessageService messages;
        ScopedMessageService scope(&messages);
        QDateTime now(QDate(2026, 12, 17), QTime(23, 40, 0));
        ShutdownWarningDialog dialog([&] { return now; });
        dialog.show();
        dialog.ShutDownTimer->stop();
        // The clock stays fixed, so 61 ticks only advance the countdown, not the displayed time.
        for (int i = 0; i < 61; ++i)
            dialog.ShutDownTimerTimer();
        QTest::mouseClick(dialog.lblGetMoreTime, Qt::LeftButton);
        QCOMPARE(messages.requests().size(), 1);
        QCOMPARE(messages.requests().first().caption, QStringLiteral("ZQX: Time extension"));
        QCOMPARE(messages.requests().first().title, QStringLiteral("You have five more minutes"));
        QCOMPARE(messages.requests().first().text,
                 QStringLiteral("If this isn't enough time, tomorrow is a new day. Hint: it's nearly tormorrow."));
        // The new shutdown time is five minutes after the fixed clock reading.
        QCOMPARE(Settings.ShutdownTime, QTime(23, 45, 0));
        // Clearing the shown flag lets the warning appear again later.
        QVERIFY(!Session.ShutdownWarningShown);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.ShutDownTimer->isActive());
        QVERIFY(!ApplicationTerminated());

        // Shown again later, it starts over at five minutes.
        now = QDateTime(now.date(), QTime(23, 45, 1));
        dialog.show();
        // A fresh show resets the text to five minutes and the progress bar to 0.
        QCOMPARE(dialog.lblWarning->text(), QStringLiteral("It is now 11:45 pm.\n\nZQX closes in 5 minutes."));
        QCOMPARE(dialog.RzProgressBar1->value(), 0);
        dialog.ShutDownTimer->stop();
    }

    void connectionWarningCountsDownAndIgnoresKeys()
    {
        ConnectionWarningDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ZQX Warning"));
        QCOMPARE(dialog.lblClosingMessage->text(), QStringLiteral("Closing in 47 seconds if not restored."));
        QCOMPARE(dialog.lblConnectionLost->text(), QStringLiteral("Connection Lost \u2014"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.UpdateCountdown(12);
        QCOMPARE(dialog.lblClosingMessage->text(), QStringLiteral("Closing in 12 seconds if not restored."));
        // Escape, Return, Space, a letter and F4 are all expected to leave the dialog open.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_F4})
            QTest::keyClick(&dialog, key);
        QTest::keyClick(&dialog, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(dialog.isVisible());
        // A result of 0 confirms that no key, Alt+F4 included, accepted or rejected the dialog.
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.lblClosingMessage->text(), QStringLiteral("Closing in 12 seconds if not restored."));
    }
};

ZQX_TEST_CLASS(TestStartupWindows)
#include "tst_startupwindows.moc"
