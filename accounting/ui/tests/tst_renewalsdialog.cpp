/*
 * Drives RenewalsDialog against a fresh TestDatabase for the date 2024-03-20 in three ways: its
 * first look, a renewal run that locks itself and arms a close timer, and a stop that leaves the
 * day's maintenance still due. Widgets are found by object name, so those names must match the
 * dialog's.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/RenewalsDialog.h"
#include "core/app/SessionState.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

class TestRenewalsDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after every test function, so session state set by one test never leaks
    // into the next.
    void cleanup() { ResetSessionState(); }

    void showsTheDateAndWaits()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RenewalsDialog dialog(db.connectionName(), QDate(2024, 3, 20));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Automatic Data Maintenance"));
        // Compared exactly, leading blanks and trailing question mark included.
        QCOMPARE(dialog.findChild<QLabel *>("lblDate")->text(), QStringLiteral("  Wednesday,  March 20, 2024 ?"));
        QVERIFY(!dialog.findChild<QPushButton *>("btnClose")->isEnabled());
        QVERIFY(dialog.findChild<QPushButton *>("btnInfo")->isDefault());
        // The close timer only starts after a renewal run, so it must be idle here.
        QVERIFY(!dialog.findChild<QTimer *>("CloseTimer")->isActive());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Screenshots are taken only when this variable names a folder; otherwise the test skips
        // the save.
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/dlgRenewalsForm.png"));
    }

    void renewRunsAndClosesItselfLater()
    {
        // One account (key 7) with one active boat policy renewing on 2024-03-15, before the
        // dialog's date of 2024-03-20, so the run is expected to renew exactly this one policy.
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO HOUSEHOLD (PK_ID, LASTNAME) VALUES (7, 'Fowler')",
                         "INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, PREMIUM, RENEWAL, "
                         "POLPERIOD) VALUES (70, 7, 'A', 'BT-1', 'Nobody', 'Std', 100, '2024-03-15', 12)"});
        RecordingMessageService messages;
        // Routes message requests to `messages` for this scope, so the check below can prove that
        // the run asked the user nothing.
        ScopedMessageService scoped(&messages);
        RenewalsDialog dialog(db.connectionName(), QDate(2024, 3, 20));
        dialog.show();
        dialog.findChild<QPushButton *>("btnRenew")->click();
        QVERIFY(dialog.report().ran);
        QCOMPARE(dialog.report().renewed, 1);
        QVERIFY(dialog.findChild<QPushButton *>("btnClose")->isEnabled());
        QVERIFY(!dialog.findChild<QPushButton *>("btnRenew")->isEnabled());
        QVERIFY(dialog.findChild<QTimer *>("CloseTimer")->isActive());
        // 20000 ms, so the dialog closes itself 20 seconds after finishing.
        QCOMPARE(dialog.findChild<QTimer *>("CloseTimer")->interval(), 20000);
        QCOMPARE(dialog.findChild<QLabel *>("lblCaution")->text(), QStringLiteral("Renewal/Cancellation Finished"));
        const QString memo = dialog.findChild<QPlainTextEdit *>("mmoProgress")->toPlainText();
        QVERIFY(memo.contains(QStringLiteral("Renewing boat policies.")));
        QVERIFY(memo.endsWith(QStringLiteral("Finished.")));
        QVERIFY(messages.requests().isEmpty());
        // The single renewal leaves exactly one row in AR.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM AR").toInt(), 1);
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/dlgRenewalsForm-finished.png"));
    }

    void dontRenewStopsWithoutRecordingTheDay()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RenewalsDialog dialog(db.connectionName(), QDate(2024, 3, 20));
        dialog.show();
        dialog.findChild<QPushButton *>("btnStop")->click();
        QVERIFY(dialog.stopRequested());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Still due for the same date, so stopping did not record the day as done.
        QVERIFY(MaintenanceDue(db.connectionName(), QDate(2024, 3, 20)));
    }
};

ZQX_TEST_CLASS(TestRenewalsDialog)
#include "tst_renewalsdialog.moc"
