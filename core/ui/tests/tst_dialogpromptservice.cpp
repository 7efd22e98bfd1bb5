/*
 * Checks DialogPromptService's dialogs by making each request while ModalDriver works the window
 * that opens. The driver finds children by object name, reads what they show, changes them and
 * presses a button; the test then checks the returned answer. The last test installs
 * RecordingPromptService through ScopedPromptService and shows that SelectPeriod and SelectTime
 * answer from it without opening a window. cleanup checks that no modal window is left open after
 * each test.
 */
#include "ModalDriver.h"
#include "RecordingPromptService.h"
#include "TestRegistry.h"
#include "core/ui/DialogPromptService.h"
#include "core/ui/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;

// Registers the button flags as a meta type so they can be a column of test data.
Q_DECLARE_METATYPE(zqx::TaskDialogButtons)

namespace {

template <typename T>
T *child(QWidget *modal, const char *name)
{
    // A missing child is logged by name before null is returned, so a renamed widget shows up in
    // the test output.
    T *w = modal->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning("no %s", name);
    return w;
}

} // namespace

class TestDialogPromptService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void checkedMessageAnswersButtonAndBox_data()
    {
        QTest::addColumn<TaskDialogButtons>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("shown");
        // btn1, btn2 and btn3 stand for OK, Cancel and Retry: OK alone shows btn1, OK and Cancel
        // show btn1 and btn2, and Retry and Cancel show btn2 and btn3. chk1 is ticked only in rows
        // whose tick column is true.
        QTest::newRow("ok ticked") << TaskDialogButtons(tcbOk) << "btn1" << true << int(mrOk) << QStringList{"btn1"};
        QTest::newRow("cancel") << TaskDialogButtons(tcbOk | tcbCancel) << "btn2" << false << int(mrCancel)
                                << QStringList{"btn1", "btn2"};
        QTest::newRow("retry ticked") << TaskDialogButtons(tcbRetry | tcbCancel) << "btn3" << true << int(mrRetry)
                                      << QStringList{"btn2", "btn3"};
    }
    void checkedMessageAnswersButtonAndBox()
    {
        QFETCH(TaskDialogButtons, buttons);
        QFETCH(QString, press);
        QFETCH(bool, tick);
        QFETCH(QStringList, shown);
        DialogPromptService service;
        QStringList visible;
        QString focused;
        QString text;
        bool iconShown = false;
        ModalDriver driver([&](QWidget *modal) {
            for (const char *name : {"btn1", "btn2", "btn3"}) {
                // Visibility is read while the dialog is open, so buttons outside the requested
                // set are left out of the list.
                if (child<QPushButton>(modal, name)->isVisible())
                    visible << name;
            }
            text = child<QTextEdit>(modal, "redtMsg")->toPlainText();
            iconShown = child<QLabel>(modal, "imgWarning")->isVisible();
            // The message box asks for focus, yet the check below expects edtLZ to hold it.
            child<QTextEdit>(modal, "redtMsg")->setFocus();
            focused = modal->focusWidget() ? modal->focusWidget()->objectName() : QString();
            if (tick)
                child<QCheckBox>(modal, "chk1")->click();
            modal->findChild<QPushButton *>(press)->click();
        });
        const CheckedMessageAnswer answer =
            service.checkedMessage({"ZQX: Carrier", "Carrier not found", "Add it to the list?", MessageIcon::Warning,
                                    buttons});
        QVERIFY(!driver.timedOut());
        QTEST(answer.result, "result");
        // dontShowAgain follows the chk1 tick, whichever button closed the dialog.
        QCOMPARE(answer.dontShowAgain, tick);
        QCOMPARE(visible, shown);
        QCOMPARE(text, QString("Add it to the list?"));
        QVERIFY(iconShown);
        QCOMPARE(focused, QString("edtLZ"));
    }

    void choiceReadsTheTickedItems()
    {
        DialogPromptService service;
        QString caption;
        ModalDriver driver([&](QWidget *modal) {
            caption = modal->windowTitle();
            auto *list = child<QListWidget>(modal, "CheckBoxes");
            // Ticking items 0 and 2 (Ann and Cy) gives ticked {0, 2}, indexes into request.items.
            list->item(0)->setCheckState(Qt::Checked);
            list->item(2)->setCheckState(Qt::Checked);
            child<QPushButton>(modal, "btnOK")->click();
        });
        ChoiceRequest request;
        request.prompt = "Members";
        request.items = {"Ann", "Bo", "Cy"};
        request.multiple = true;
        request.vestingOptions = true;
        const ChoiceAnswer answer = service.selectChoice(request);
        QVERIFY(!driver.timedOut());
        QCOMPARE(caption, QString("Select"));
        QCOMPARE(answer.result, int(mrOk));
        QCOMPARE(answer.ticked, (QList<int>{0, 2}));
        // With vestingOptions set, married and jointTenants come back true even though the driver
        // never touches them.
        QVERIFY(answer.married);
        QVERIFY(answer.jointTenants);
    }

    void timePickerStartsAtTheInitialTime_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << "btnOK" << int(mrOk);
        QTest::newRow("cancel") << "btnCancel" << int(mrCancel);
    }
    void timePickerStartsAtTheInitialTime()
    {
        QFETCH(QString, press);
        DialogPromptService service;
        QTime shown;
        QString focused;
        ModalDriver driver([&](QWidget *modal) {
            auto *picker = child<QTimeEdit>(modal, "RzTimePicker1");
            shown = picker->time();
            focused = modal->focusWidget() ? modal->focusWidget()->objectName() : QString();
            picker->setTime(QTime(14, 45));
            modal->findChild<QPushButton *>(press)->click();
        });
        const TimeAnswer answer = service.selectTime(QTime(9, 30));
        QVERIFY(!driver.timedOut());
        QCOMPARE(shown, QTime(9, 30));
        QCOMPARE(focused, QString("RzTimePicker1"));
        QTEST(answer.result, "result");
        // Both rows expect 14:45, so the picked time is returned even when Cancel closes the
        // dialog.
        QCOMPARE(answer.time, QTime(14, 45));
    }

    void memberPickerGivesTheChosenKey_data()
    {
        QTest::addColumn<int>("choose");
        QTest::addColumn<int>("key");
        // One Key_Down should select Bo Carter (key 42). Leaving the combo untouched gives key 0,
        // not Ann's 17.
        QTest::newRow("second") << 1 << 42;
        QTest::newRow("none chosen") << -1 << 0;
    }
    void memberPickerGivesTheChosenKey()
    {
        QFETCH(int, choose);
        DialogPromptService service;
        ModalDriver driver([&](QWidget *modal) {
            auto *combo = child<QComboBox>(modal, "cboSelect");
            if (choose >= 0) {
                combo->setFocus();
                for (int i = 0; i < choose; ++i)
                    QTest::keyClick(combo, Qt::Key_Down);
            }
            // OK is pressed in both rows, so result is mrOk even when nothing was chosen.
            child<QPushButton>(modal, "btnOK")->click();
        });
        const MemberAnswer answer = service.selectMember({{"Ann Carter", 17}, {"Bo Carter", 42}});
        QVERIFY(!driver.timedOut());
        QCOMPARE(answer.result, int(mrOk));
        QTEST(answer.key, "key");
    }

    // The test service answers without a window and keeps the question.
    void recordingServiceAnswersWithoutShowing()
    {
        zqx::test::RecordingPromptService recording;
        zqx::test::ScopedPromptService scope(&recording);
        // A canned answer: SelectPeriod returns it unchanged and the call is counted in periods.
        recording.periodAnswer = {mrOk, QDate(2027, 3, 1), QDate(2027, 3, 31)};
        const PeriodAnswer period = SelectPeriod();
        QCOMPARE(period.maxDate, QDate(2027, 3, 31));
        QCOMPARE(recording.periods, 1);
        // With no time answer set, SelectTime returns mrCancel and the requested time is recorded.
        QCOMPARE(SelectTime(QTime(8, 0)).result, int(mrCancel));
        QCOMPARE(recording.times, (QList<QTime>{QTime(8, 0)}));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

ZQX_TEST_CLASS(TestDialogPromptService)
#include "tst_dialogpromptservice.moc"
