#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/PayPeriodDialog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace zqx;
using namespace zqx::test;

class TestPayPeriodDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheSavedSchedule_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("schedule");
        QTest::newRow("none") << 0 << int(PaySchedule::Monthly);
        QTest::newRow("26") << 26 << int(PaySchedule::BiWeekly);
        QTest::newRow("30") << 30 << int(PaySchedule::Monthly);
    }
    void opensOnTheSavedSchedule()
    {
        QFETCH(int, saved);
        QFETCH(int, schedule);
        TestDatabase db(TestDatabase::BaseSchema{});
        for (int i = 1; i <= saved; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PAY_PERIODS (PERIOD, PERIOD_START, PERIOD_END) VALUES "
                                           "(%1, '01/01', '01/02')").arg(i)));
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 1, 5));
        QCOMPARE(int(dialog.schedule()), schedule);
        QVERIFY(!dialog.isChanged());
        QVERIFY(!dialog.findChild<QPushButton *>("btnSave")->isEnabled());
        QCOMPARE(dialog.findChild<QTableWidget *>("grdPeriods")->rowCount(), saved);
    }

    void savesTheChosenScheduleFromOne()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 1, 5));
        dialog.setSchedule(PaySchedule::Weekly);
        QVERIFY(dialog.isChanged());
        QVERIFY(dialog.findChild<QPushButton *>("btnSave")->isEnabled());
        dialog.findChild<QPushButton *>("btnSave")->click();
        QVERIFY(!dialog.isChanged());
        QCOMPARE(dialog.findChild<QTableWidget *>("grdPeriods")->rowCount(), 52);
        QCOMPARE(db.scalar("SELECT PERIOD_START || '-' || PERIOD_END FROM PAY_PERIODS WHERE PERIOD = 1").toString(),
                 QStringLiteral("01/05-01/11"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/dlgPayPeriodWizard.png"));
    }

    void semiMonthlyAfterTheFifteenthMovesTheStart()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 3, 20));
        dialog.setSchedule(PaySchedule::SemiMonthly);
        QCOMPARE(dialog.findChild<QDateEdit *>("dePayPeriodStart")->date(), QDate(2026, 3, 15));
    }

    void closingWithChangesAsks()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 1, 5));
        dialog.show();
        dialog.setSchedule(PaySchedule::BiWeekly);
        messages.queueAnswer(mrCancel);
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.requests().last().title, QStringLiteral("Changes have been made."));
        messages.queueAnswer(mrYes);
        QVERIFY(dialog.close());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PAY_PERIODS").toInt(), 26);
    }
};

ZQX_TEST_CLASS(TestPayPeriodDialog)
#include "tst_payperioddialog.moc"
