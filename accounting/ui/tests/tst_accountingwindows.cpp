/*
 * Tests that the daily maintenance, run from the accounting windows, moves an already past policy
 * renewal forward by its period. The test builds a database with one household and one active
 * policy whose renewal was a month ago and whose period is 12. It opens the shared data module and
 * checks the starting date. A modal driver then presses Renew and Close on the maintenance dialog,
 * and the policy summary is expected to show the new renewal date.
 */
#include "ModalDriver.h"
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/AccountingWindows.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"

#include <QPushButton>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

class TestAccountingWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // The test's data module is a local that is destroyed with the test. The global pointer to
        // it is cleared and the session is reset so that the next test does not see either.
        DM = nullptr;
        ResetSessionState();
    }

    // The account's policy summary shows the rolled dates once the daily
    // maintenance closes.
    void thePolicySummaryShowsTheRenewalAfterTheMaintenance()
    {
        const QDate today = QDate::currentDate();
        const QDate renewal = today.addMonths(-1);
        TestDatabase db(TestDatabase::BaseSchema{},
                        {"INSERT INTO HOUSEHOLD (PK_ID, LASTNAME, STATUS) VALUES (7, 'Fowler', 'A')",
                         QStringLiteral("INSERT INTO DETB (PK_ID, FK_ID, STATUS, POLNUM, CARRIER, POLICYNAME, PREMIUM, "
                                        "RENEWAL, POLPERIOD) VALUES (70, 7, 'A', 'BT-1', 'Harbor', 'Std', 100, '%1', 12)")
                             .arg(renewal.toString(Qt::ISODate))});
        QVERIFY2(db.isOpen(), qPrintable(db.lastError()));
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        DataModule dm(db.connectionName());
        // The global DM points at this local module until cleanup clears it.
        DM = &dm;
        dm.qHousehold->open();
        QVERIFY(dm.qHousehold->locate(QStringLiteral("PK_ID"), 7));
        dm.qPolSum->open();
        QVERIFY(dm.qPolSum->locate(QStringLiteral("POLNUM"), QStringLiteral("BT-1")));
        QCOMPARE(dm.qPolSum->field(QStringLiteral("RENEWAL")).asDate(), renewal);

        // The driver acts on the modal maintenance dialog: Renew first, then Close. The test
        // therefore does not depend on the dialog closing by itself.
        ModalDriver driver([](QWidget *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("btnRenew"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        AccountingWindows windows;
        // The flag starts true, so the later check proves that showRenewals wrote false after
        // Renew was chosen.
        bool stop = true;
        QCOMPARE(windows.showRenewals(stop), ServiceResult::Done);
        QVERIFY(driver.acted());
        QVERIFY(!driver.timedOut());
        QVERIFY(!stop);
        QVERIFY(dm.qPolSum->locate(QStringLiteral("POLNUM"), QStringLiteral("BT-1")));
        // The 12-month period from the insert moves the renewal from one month ago to eleven
        // months ahead.
        QCOMPARE(dm.qPolSum->field(QStringLiteral("RENEWAL")).asDate(), renewal.addMonths(12));
    }
};

ZQX_TEST_CLASS(TestAccountingWindows)
#include "tst_accountingwindows.moc"
