/*
 * Tests PayPeriodDialog, PreparePayPeriods and SavePayPeriods against PAY_PERIODS, whose rows hold
 * a period number and MM/DD start and end texts. The dialog infers its schedule from how many
 * periods are saved. It tracks an unsaved schedule change through isChanged and the enabled state
 * of btnSave. It also writes grid edits row by row. The grid shows one more row than the saved
 * count, and filling both dates of that row appends the next period. A date that does not exist is
 * rejected with a "Save Failed." message, and the grid goes back to the stored values.
 */
#include "RecordingMessageService.h"
#include "ScopedMessageService.h"
#include "TestDatabase.h"
#include "TestRegistry.h"
#include "accounting/ui/PayPeriodDialog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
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
        // With no saved periods the dialog opens on Monthly. Twenty-six saved periods open on
        // BiWeekly, while a count of 30 also opens on Monthly.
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
        QCOMPARE(dialog.savedCount(), saved);
        QCOMPARE(dialog.findChild<QTableWidget *>("grdPeriods")->rowCount(), saved + 1);
    }

    void savesTheChosenScheduleFromOne()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 1, 5));
        // Choosing Weekly marks the dialog changed. Saving it writes 52 periods, the first
        // starting on 01/05 and ending six days later on 01/11.
        dialog.setSchedule(PaySchedule::Weekly);
        QVERIFY(dialog.isChanged());
        QVERIFY(dialog.findChild<QPushButton *>("btnSave")->isEnabled());
        dialog.findChild<QPushButton *>("btnSave")->click();
        QVERIFY(!dialog.isChanged());
        QCOMPARE(dialog.savedCount(), 52);
        QCOMPARE(db.scalar("SELECT PERIOD_START || '-' || PERIOD_END FROM PAY_PERIODS WHERE PERIOD = 1").toString(),
                 QStringLiteral("01/05-01/11"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString shots = qEnvironmentVariable("ZQX_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            dialog.grab().save(shots + QStringLiteral("/dlgPayPeriodWizard.png"));
    }

    void gridEditsAreSavedRowByRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("stored"); // every row, "start-end" joined by ","
        // Prepared monthly periods from Jan 5 are stored as 01/05-02/04 and 02/05-03/04. Row 1's
        // start is edited in each case.
        QTest::newRow("a saved row") << 1 << "02/06" << "03/04" << true << "01/05-02/04,02/06-03/04";
        // 02/29 is accepted even though 2026 has no 29 February, so the MM/DD check is made
        // without a year.
        QTest::newRow("29 February") << 1 << "02/29" << "03/04" << true << "01/05-02/04,02/29-03/04";
        // No February has 30 days, so this edit is refused and row 1 keeps 02/05.
        QTest::newRow("no such day") << 1 << "02/30" << "03/04" << false << "01/05-02/04,02/05-03/04";
        // Month 13 is refused on row 0.
        QTest::newRow("no such month") << 0 << "13/01" << "02/04" << false << "01/05-02/04,02/05-03/04";
        // Row 2 is the empty extra row; both dates are filled, so it is stored as period 3.
        QTest::newRow("appended") << 2 << "03/05" << "04/04" << true << "01/05-02/04,02/05-03/04,03/05-04/04";
    }
    void gridEditsAreSavedRowByRow()
    {
        QFETCH(int, row);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, saved);
        QFETCH(QString, stored);
        TestDatabase db(TestDatabase::BaseSchema{});
        RecordingMessageService messages;
        ScopedMessageService scoped(&messages);
        // mid(0, 2) keeps the first two prepared periods, so the grid has two saved rows plus the
        // empty one.
        SavePayPeriods(db.connectionName(), PreparePayPeriods(PaySchedule::Monthly, QDate(2026, 1, 5)).mid(0, 2));
        PayPeriodDialog dialog(db.connectionName(), QDate(2026, 1, 5));
        auto *grid = dialog.findChild<QTableWidget *>("grdPeriods");
        QCOMPARE(grid->rowCount(), 3);
        // Setting an item's text is enough to trigger the dialog's row save; no button is pressed.
        grid->item(row, 1)->setText(start);
        if (row == 2)
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM PAY_PERIODS").toInt(), 2); // not before both dates are there
        grid->item(row, 2)->setText(end);
        QSqlQuery q(db.database());
        QVERIFY(q.exec("SELECT PERIOD, PERIOD_START || '-' || PERIOD_END FROM PAY_PERIODS ORDER BY PERIOD"));
        QStringList rows;
        int number = 0;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), ++number); // an appended row takes the next number
            rows << q.value(1).toString();
        }
        QCOMPARE(rows.join(u','), stored);
        QCOMPARE(messages.requests().size(), saved ? 0 : 1);
        if (!saved) {
            QCOMPARE(messages.requests().first().title, QStringLiteral("Save Failed."));
            // The grid shows what is saved again.
            QCOMPARE(grid->item(row, 1)->text() + '-' + grid->item(row, 2)->text(), rows.value(row));
        }
        QCOMPARE(dialog.savedCount(), int(rows.size()));
        // The first column numbers the periods, so the last saved row shows the saved count.
        QCOMPARE(grid->item(int(rows.size()) - 1, 0)->text(), QString::number(rows.size()));
    }

    void semiMonthlyAfterTheFifteenthMovesTheStart()
    {
        TestDatabase db(TestDatabase::BaseSchema{});
        // A reference date after the 15th (March 20) moves the semi-monthly start back to March
        // 15.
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
        // Cancel at the unsaved-changes prompt keeps the dialog open and saves nothing.
        messages.queueAnswer(mrCancel);
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.requests().last().title, QStringLiteral("Changes have been made."));
        // Yes saves before closing: a bi-weekly schedule stores 26 periods.
        messages.queueAnswer(mrYes);
        QVERIFY(dialog.close());
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM PAY_PERIODS").toInt(), 26);
    }
};

ZQX_TEST_CLASS(TestPayPeriodDialog)
#include "tst_payperioddialog.moc"
