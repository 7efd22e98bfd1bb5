/*
 * Drives DateRangeDialog through its modal loop with ModalDriver. The driver's callback gets the
 * open dialog, clicks controls and closes it, and the test then checks exec's result and the
 * MinDate and MaxDate the dialog leaves. setToday fixes the reference date, so the shortcut
 * periods are known in advance. cleanup checks that no modal window stays open, so a dialog that
 * failed to close cannot block the next test.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/ui/DateRangeDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

} // namespace

class TestDateRangeSelect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    // Each row gives a today, a shortcut check box and the expected period. Month ends follow the
    // calendar: from 2027-03-15 last month is 1 to 28 February, in 2028 it ends on the 29th, and
    // from 31 January 2027 next month is 1 to 28 February rather than running into March.
    void shortcutsSetThePeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QDate>("beginning");
        QTest::addColumn<QDate>("ending");
        QTest::newRow("today") << d(2027, 3, 15) << "ckToday" << d(2027, 3, 15) << d(2027, 3, 15);
        QTest::newRow("this month") << d(2027, 3, 15) << "ckThisMonth" << d(2027, 3, 1) << d(2027, 3, 31);
        QTest::newRow("next month") << d(2027, 3, 15) << "ckNextMonth" << d(2027, 4, 1) << d(2027, 4, 30);
        QTest::newRow("last month") << d(2027, 3, 15) << "ckLastMonth" << d(2027, 2, 1) << d(2027, 2, 28);
        QTest::newRow("last month, leap year") << d(2028, 3, 15) << "ckLastMonth" << d(2028, 2, 1) << d(2028, 2, 29);
        QTest::newRow("next month on the first") << d(2027, 3, 1) << "ckNextMonth" << d(2027, 4, 1) << d(2027, 4, 30);
        QTest::newRow("last month on the first") << d(2027, 3, 1) << "ckLastMonth" << d(2027, 2, 1) << d(2027, 2, 28);
        QTest::newRow("this month on the first") << d(2027, 3, 1) << "ckThisMonth" << d(2027, 3, 1) << d(2027, 3, 31);
        QTest::newRow("next month on 31 December") << d(2026, 12, 31) << "ckNextMonth" << d(2027, 1, 1)
                                                   << d(2027, 1, 31);
        // At year boundaries, the period falls in the previous or the next year.
        QTest::newRow("last month on 1 January") << d(2027, 1, 1) << "ckLastMonth" << d(2026, 12, 1)
                                                 << d(2026, 12, 31);
        QTest::newRow("next month on 31 January") << d(2027, 1, 31) << "ckNextMonth" << d(2027, 2, 1)
                                                  << d(2027, 2, 28);
    }
    void shortcutsSetThePeriod()
    {
        QFETCH(QDate, today);
        QFETCH(QString, shortcut);
        DateRangeDialog dlg;
        dlg.setToday(today);
        QWidget *focused = nullptr;
        ModalDriver driver([&](QWidget *modal) {
            // The check box is looked up by object name, so each shortcut name in the data must
            // match a child of the dialog.
            modal->findChild<QCheckBox *>(shortcut)->click();
            // Read after the click: choosing a shortcut should move focus to OK.
            focused = modal->focusWidget();
            dlg.OKBtn->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        // A timeout means the callback never ran while the dialog was open.
        QVERIFY(!driver.timedOut());
        QTEST(dlg.MinDate.date(), "beginning");
        QTEST(dlg.MaxDate.date(), "ending");
        QCOMPARE(focused, dlg.OKBtn);
    }

    void clearingAShortcutPutsBackTheDates()
    {
        DateRangeDialog dlg;
        dlg.setToday(d(2027, 3, 15));
        QList<QDate> afterToday;
        bool thisMonthCleared = false;
        // This Month first sets 1 to 31 March. Ticking Today clears This Month and sets both dates
        // to 15 March. Unticking Today should bring the March period back.
        ModalDriver driver([&](QWidget *) {
            dlg.ckThisMonth->click();
            dlg.ckToday->click();
            afterToday = {dlg.BeginningDate->date(), dlg.EndingDate->date()};
            thisMonthCleared = !dlg.ckThisMonth->isChecked() && dlg.ckToday->isChecked();
            dlg.ckToday->click();
            dlg.CancelBtn->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(!driver.timedOut());
        QCOMPARE(afterToday, (QList<QDate>{d(2027, 3, 15), d(2027, 3, 15)}));
        QVERIFY(thisMonthCleared);
        // Cancel fills the results as well.
        QCOMPARE(dlg.MinDate.date(), d(2027, 3, 1));
        QCOMPARE(dlg.MaxDate.date(), d(2027, 3, 31));
    }

    void typedBeginningSetsTheEnding()
    {
        DateRangeDialog dlg;
        dlg.setToday(d(2027, 3, 15));
        bool shortcutsKept = true;
        ModalDriver driver([&](QWidget *) {
            // This Month sets the beginning to 2027-03-01. Typing 05 into the month section and 10
            // into the day section makes it 2027-05-10.
            dlg.ckThisMonth->click();
            dlg.BeginningDate->setFocus();
            dlg.BeginningDate->setSelectedSection(QDateTimeEdit::MonthSection);
            QTest::keyClicks(dlg.BeginningDate, "05");
            dlg.BeginningDate->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(dlg.BeginningDate, "10");
            // Moving focus away commits the typed beginning. The ending then becomes one month
            // later less a day, 2027-06-09, and the shortcuts are cleared.
            dlg.EndingDate->setFocus(); // leaving the beginning
            shortcutsKept = dlg.ckThisMonth->isChecked() || dlg.ckToday->isChecked();
            dlg.OKBtn->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QCOMPARE(dlg.MinDate.date(), d(2027, 5, 10));
        QCOMPARE(dlg.MaxDate.date(), d(2027, 6, 9));
        QVERIFY(!shortcutsKept);
    }
};

ZQX_TEST_CLASS(TestDateRangeSelect)
#include "tst_daterangeselect.moc"
