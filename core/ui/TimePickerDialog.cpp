/*
 * Lets the user choose a time of day in a modal dialog whose time edit sits above OK (accept) and
 * Cancel (reject). SetInitialTime fills the edit before exec, and GetSelectedTime reads it
 * afterwards. It returns the edit's value whether or not the dialog was accepted, so callers check
 * exec's result first.
 */
#include "core/ui/TimePickerDialog.h"

#include "core/ui/FormHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zqx {

TimePickerDialog::TimePickerDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTimePicker"));
    setWindowTitle(QStringLiteral("Select Time"));

    lblInstruction = new QLabel(QStringLiteral("Please select the desired time:"), this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    RzTimePicker1 = new QTimeEdit(this);
    RzTimePicker1->setObjectName(QStringLiteral("RzTimePicker1"));
    // h:mm AP shows hours 1 to 12 with AM or PM, so 09:30 appears as 9:30 AM.
    RzTimePicker1->setDisplayFormat(QStringLiteral("h:mm AP"));
    lblInstruction->setBuddy(RzTimePicker1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so pressing Enter accepts.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInstruction);
    layout->addWidget(RzTimePicker1);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TimePickerDialog::SetInitialTime(const QTime &time)
{
    RzTimePicker1->setTime(time);
}

QTime TimePickerDialog::GetSelectedTime() const
{
    return RzTimePicker1->time();
}

void TimePickerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events the window system sends on its own, such as a restore, return here. Only a show
    // the program asks for centres the dialog on the main form and focuses the edit.
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    // Focus moves to the edit only while it is enabled.
    if (RzTimePicker1->isEnabled())
        RzTimePicker1->setFocus();
}

} // namespace zqx
