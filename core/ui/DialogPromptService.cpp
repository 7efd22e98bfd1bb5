/*
 * Serves each prompt by building its dialog with the main window as parent, filling it from the
 * request, running it modally with exec and reading its controls back into an answer struct.
 * modalResult turns the dialog's exit code into the service's mrOk, mrRetry or mrCancel. The
 * dialogs are stack objects, so each is destroyed when its method returns.
 */
#include "core/ui/DialogPromptService.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"
#include "core/ui/DateRangeDialog.h"
#include "core/ui/CheckboxMessageDialog.h"
#include "core/ui/RadioOrCheckDialog.h"
#include "core/ui/SelectMemberDialog.h"
#include "core/ui/TimePickerDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace zqx {

namespace {

// Accepted maps to mrOk and the checkbox dialog's Retry code maps to mrRetry. Any other code,
// including Rejected, maps to mrCancel.
int modalResult(int dialogResult)
{
    if (dialogResult == QDialog::Accepted)
        return mrOk;
    if (dialogResult == CheckboxMessageDialog::Retry)
        return mrRetry;
    return mrCancel;
}

} // namespace

ChoiceAnswer DialogPromptService::selectChoice(const ChoiceRequest &request)
{
    RadioOrCheckDialog dialog(mainWindow());
    dialog.setWindowTitle(request.caption);
    dialog.Prompt->setText(request.prompt);
    // Multiple choice uses check boxes, and single choice uses the radio group with
    // request.selected preselected.
    if (request.multiple) {
        for (const QString &item : request.items)
            dialog.addCheckItem(item);
        dialog.CheckBoxes->show();
    } else {
        for (const QString &item : request.items)
            dialog.RadioButtons->addItem(item);
        dialog.RadioButtons->setItemIndex(request.selected);
        dialog.RadioButtons->show();
    }
    // OK starts disabled for multiple choice, and for single choice when selected is below zero.
    dialog.btnOK->setEnabled(!request.multiple && request.selected >= 0);
    if (request.vestingOptions)
        dialog.showVestingOptions();

    ChoiceAnswer answer;
    answer.result = modalResult(dialog.exec());
    // The unused half of the answer is a fixed value: selected is -1 for multiple choice, and
    // ticked is empty for single choice.
    answer.selected = request.multiple ? -1 : dialog.RadioButtons->itemIndex();
    answer.ticked = request.multiple ? dialog.checkedItems() : QList<int>{};
    // The option controls are read whether or not they were shown, and whatever the result was.
    answer.accountNameOnly = dialog.chkAccntOnly->isChecked();
    answer.married = dialog.rbMarried->isChecked();
    answer.single = dialog.rbSingle->isChecked();
    answer.jointTenants = dialog.chkJoint->isChecked();
    answer.survivorship = dialog.chkEqual->isChecked();
    answer.interests = dialog.chkInterests->isChecked();
    return answer;
}

CheckedMessageAnswer DialogPromptService::checkedMessage(const CheckedMessageRequest &request)
{
    CheckboxMessageDialog dialog(mainWindow());
    dialog.setWindowTitle(request.caption);
    dialog.Title->setText(request.title);
    // An empty title hides the title label instead of leaving a blank line.
    dialog.Title->setVisible(!request.title.isEmpty());
    dialog.redtMsg->setPlainText(request.text);
    // An icon value outside these four shows no image.
    switch (request.icon) {
    case MessageIcon::Warning: dialog.imgWarning->show(); break;
    case MessageIcon::Error: dialog.imgError->show(); break;
    case MessageIcon::Question: dialog.imgQuestion->show(); break;
    case MessageIcon::Information: dialog.imgInfo->show(); break;
    default: break;
    }
    // Each of the three buttons is visible only when its flag is present in request.buttons.
    dialog.btn1->setVisible(request.buttons.testFlag(tcbOk));
    dialog.btn2->setVisible(request.buttons.testFlag(tcbCancel));
    dialog.btn3->setVisible(request.buttons.testFlag(tcbRetry));
    CheckedMessageAnswer answer;
    answer.result = modalResult(dialog.exec());
    // The check box is read on every outcome, including a cancel.
    answer.dontShowAgain = dialog.chk1->isChecked();
    return answer;
}

PeriodAnswer DialogPromptService::selectPeriod()
{
    DateRangeDialog dialog(mainWindow());
    PeriodAnswer answer;
    answer.result = modalResult(dialog.exec());
    // DateRangeDialog::done fills these dates on Cancel too, so dates come back even with
    // mrCancel.
    answer.minDate = dialog.MinDate.date();
    answer.maxDate = dialog.MaxDate.date();
    return answer;
}

TimeAnswer DialogPromptService::selectTime(const QTime &initial)
{
    TimePickerDialog dialog(mainWindow());
    dialog.SetInitialTime(initial);
    TimeAnswer answer;
    answer.result = modalResult(dialog.exec());
    answer.time = dialog.GetSelectedTime();
    return answer;
}

MemberAnswer DialogPromptService::selectMember(const QList<MemberChoice> &members)
{
    // The dialog receives an empty string as its first argument.
    SelectMemberDialog dialog(QString(), mainWindow());
    for (const MemberChoice &member : members)
        dialog.addMember(member.text, member.key);
    MemberAnswer answer;
    answer.result = modalResult(dialog.exec());
    answer.key = dialog.selectedKey();
    return answer;
}

} // namespace zqx
