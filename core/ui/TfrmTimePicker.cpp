/*
 * A modal time-of-day picker made of a label, a time edit, and OK and Cancel buttons, with OK
 * wired to accept and Cancel to reject. Callers set the starting time with SetInitialTime, run the
 * dialog, and read GetSelectedTime. That getter reads the edit's current value whichever button
 * closed the dialog, so exec's result tells whether to use it.
 */
#include "core/ui/TfrmTimePicker.h"

#include "core/ui/FormHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zqx {

TfrmTimePicker::TfrmTimePicker(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTimePicker"));
    setWindowTitle(QStringLiteral("Select Time"));

    lblInstruction = new QLabel(QStringLiteral("Please select the desired time:"), this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    RzTimePicker1 = new QTimeEdit(this);
    RzTimePicker1->setObjectName(QStringLiteral("RzTimePicker1"));
    // A 12-hour display with an AM/PM marker: 14:45 shows as 2:45 PM.
    RzTimePicker1->setDisplayFormat(QStringLiteral("h:mm AP"));
    lblInstruction->setBuddy(RzTimePicker1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK accepts when Enter is pressed in the time edit.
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

void TfrmTimePicker::SetInitialTime(const QTime &time)
{
    RzTimePicker1->setTime(time);
}

QTime TfrmTimePicker::GetSelectedTime() const
{
    return RzTimePicker1->time();
}

void TfrmTimePicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on a restore from
    // minimised. Only shows the program requests re-centre the dialog and focus the edit.
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    if (RzTimePicker1->isEnabled())
        RzTimePicker1->setFocus();
}

} // namespace zqx
