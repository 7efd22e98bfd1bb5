/*
 * Drives the radio-or-check dialog through its vesting options and its radio list, and compares
 * widget snapshots with expected values. Modal cases run inside a ModalDriver callback while
 * exec() blocks. Each callback ends by clicking Cancel or OK, so exec() returns and the test can
 * check the result code and that the driver did not time out. The seen helper folds the three
 * vesting check boxes into single ticked and enabled flags and reads the list's "Tag" property.
 * The tick helper clicks a list row's indicator only when its state has to change.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/RadioOrCheckDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zqx;
using zqx::test::ModalDriver;

namespace {

// What the vesting options show at one moment.
struct Vesting
{
    // phrasesTicked and phrasesEnabled are true only when all three of the joint, equal and
    // interests boxes are ticked or enabled.
    bool okEnabled, married, single, phrasesTicked, phrasesEnabled;
    // The list widget's "Tag" property, read as an int.
    int tag;
    // The defaulted equality lets QCOMPARE check a whole snapshot at once.
    bool operator==(const Vesting &) const = default;
};

Vesting seen(RadioOrCheckDialog &dlg)
{
    // Because these are joined with &&, one unticked box makes the whole flag false.
    const bool ticked = dlg.chkJoint->isChecked() && dlg.chkEqual->isChecked() && dlg.chkInterests->isChecked();
    const bool enabled = dlg.chkJoint->isEnabled() && dlg.chkEqual->isEnabled() && dlg.chkInterests->isEnabled();
    return {dlg.btnOK->isEnabled(), dlg.rbMarried->isChecked(), dlg.rbSingle->isChecked(), ticked, enabled,
            dlg.CheckBoxes->property("Tag").toInt()};
}

void tick(RadioOrCheckDialog &dlg, int row, bool on)
{
    QListWidgetItem *item = dlg.CheckBoxes->item(row);
    const QRect rect = dlg.CheckBoxes->visualItemRect(item);
    // The check indicator sits at the item's left edge.
    if ((item->checkState() == Qt::Checked) != on)
        QTest::mouseClick(dlg.CheckBoxes->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
}

} // namespace

class TestRadioOrCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function, so a dialog left modal by a failed callback fails here
    // instead of blocking later tests.
    void cleanup() { QCOMPARE(QApplication::activeModalWidget(), nullptr); }

    void vestingFollowsTheTickedMembers()
    {
        RadioOrCheckDialog dlg;
        dlg.Prompt->setText("Whose names go on the title?");
        for (const char *name : {"Ann", "Bo", "Cy"})
            dlg.addCheckItem(name);
        // The list is shown before exec() so its rows have on-screen rectangles for tick's mouse
        // clicks.
        dlg.CheckBoxes->show();
        dlg.showVestingOptions();
        QList<Vesting> states;
        ModalDriver driver([&](QWidget *) {
            dlg.chkAccntOnly->click(); // cleared: the members and options open up
            for (int row : {0, 1, 2})
                tick(dlg, row, true);
            states << seen(dlg);
            tick(dlg, 2, false);
            tick(dlg, 1, false);
            states << seen(dlg);
            tick(dlg, 0, false);
            states << seen(dlg);
            dlg.btnCancel->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(!driver.timedOut());
        QCOMPARE(states.size(), 3);
        // With all three rows ticked, married is chosen, the phrases are ticked and enabled, and
        // the tag is 3. With one row left, single is chosen, the phrases are cleared and disabled,
        // and the tag is 1. With none ticked, OK turns off and the tag is 0.
        QCOMPARE(states[0], (Vesting{true, true, false, true, true, 3}));
        QCOMPARE(states[1], (Vesting{true, false, true, false, false, 1}));
        QCOMPARE(states[2], (Vesting{false, false, true, false, false, 0}));
    }

    void accountNameOnlyLocksTheOptions_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("enabled");
        // One click clears the account-name-only box and opens the options. A second click ticks
        // it again and locks them.
        QTest::newRow("cleared") << 1 << true;
        QTest::newRow("ticked again") << 2 << false;
    }
    void accountNameOnlyLocksTheOptions()
    {
        QFETCH(int, clicks);
        QFETCH(bool, enabled);
        RadioOrCheckDialog dlg;
        dlg.showVestingOptions();
        for (int i = 0; i < clicks; ++i)
            dlg.chkAccntOnly->click();
        QCOMPARE(dlg.CheckBoxes->isEnabled(), enabled);
        QCOMPARE(dlg.rbMarried->isEnabled(), enabled);
        QCOMPARE(dlg.chkInterests->isEnabled(), enabled);
    }

    void radioChoiceEnablesOk()
    {
        RadioOrCheckDialog dlg;
        for (const char *item : {"Home", "Office"})
            dlg.RadioButtons->addItem(item);
        dlg.RadioButtons->show();
        // OK starts disabled, so the captured flag shows that the radio click alone turned it on.
        dlg.btnOK->setEnabled(false);
        bool enabledAfterClick = false;
        ModalDriver driver([&](QWidget *) {
            // The child named "item1" is the second entry, "Office", which is why the chosen index
            // checked afterwards is 1.
            dlg.RadioButtons->findChild<QRadioButton *>("item1")->click();
            enabledAfterClick = dlg.btnOK->isEnabled();
            dlg.btnOK->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        QVERIFY(!driver.timedOut());
        QVERIFY(enabledAfterClick);
        QCOMPARE(dlg.RadioButtons->itemIndex(), 1);
    }
};

ZQX_TEST_CLASS(TestRadioOrCheck)
#include "tst_radioorcheck.moc"
