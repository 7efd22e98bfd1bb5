/*
 * Builds the appointment dialog: a grid with the person, date, time and location, and a location
 * button that switches the text between Here and There. The button caption follows whatever isHere
 * says of the text. OK builds an Appointment from the account, product title and producer name
 * given at construction plus the current field values, passes it to showAppointment and closes
 * with accept. Cancel rejects without building anything.
 */
#include "correspondence/ui/AppointmentDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

AppointmentDialog::AppointmentDialog(const AppointmentAccount &account, const QString &productTitle,
                                     const QString &producerName, QWidget *parent)
    : QDialog(parent)
    , m_account(account)
    , m_productTitle(productTitle)
    , m_producerName(producerName)
{
    setObjectName(QStringLiteral("dlgOlook"));
    setWindowTitle(QStringLiteral("Outlook Appointment"));
    // The customize hint with only the title hint keeps a title bar without the usual system
    // buttons, leaving OK and Cancel on screen as the ways to end the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    edWith = new QLineEdit(this);
    edWith->setObjectName(QStringLiteral("edWith"));
    edWith->setReadOnly(true);
    // Read-only and out of the focus chain, so Tab never lands here; the tab order set below
    // starts at the date.
    edWith->setFocusPolicy(Qt::NoFocus);
    // The date starts one day ahead, and the time below starts at 8:00 AM.
    dtpDate = new QDateEdit(QDate::currentDate().addDays(1), this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpTime = new QTimeEdit(QTime(8, 0), this);
    dtpTime->setObjectName(QStringLiteral("dtpTime"));
    dtpTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    cmdLocation = new QPushButton(QStringLiteral("Location is &Here:"), this);
    cmdLocation->setObjectName(QStringLiteral("cmdLocation"));
    // Without auto-default, focusing this button doesn't make it take Return; Return still reaches
    // OK, the default button.
    cmdLocation->setAutoDefault(false);
    edLocation = new QLineEdit(QStringLiteral("Here"), this);
    edLocation->setObjectName(QStringLiteral("edLocation"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Appointment with:"), this), 0, 0);
    grid->addWidget(edWith, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Appointment Date:"), this), 1, 0);
    grid->addWidget(dtpDate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 2);
    grid->addWidget(dtpTime, 1, 3);
    grid->addWidget(cmdLocation, 2, 0);
    grid->addWidget(edLocation, 2, 1, 1, 3);
    auto *note = new QLabel(QStringLiteral("This info creates an Outlook appointment when you click OK."), this);
    note->setObjectName(QStringLiteral("lblNote"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &AppointmentDialog::okClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cmdLocation, &QPushButton::clicked, this, &AppointmentDialog::cmdLocationClick);
    // editingFinished fires on Return or when focus leaves, so a typed location gets the matching
    // caption.
    connect(edLocation, &QLineEdit::editingFinished, this, &AppointmentDialog::edLocationExit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setTabOrder(dtpDate, dtpTime);
    setTabOrder(dtpTime, cmdLocation);
    setTabOrder(cmdLocation, edLocation);
    setTabOrder(edLocation, ok);
}

void AppointmentDialog::SetCmdLocationCaption()
{
    cmdLocation->setText(isHere(edLocation->text()) ? QStringLiteral("Location is &Here:")
                                                    : QStringLiteral("Location is &There:"));
}

void AppointmentDialog::cmdLocationClick()
{
    // Flips the text between the two words: text that isHere accepts becomes "There" and anything
    // else becomes "Here". The caption is then recomputed from the new text.
    edLocation->setText(isHere(edLocation->text()) ? QStringLiteral("There") : QStringLiteral("Here"));
    SetCmdLocationCaption();
}

void AppointmentDialog::edLocationExit()
{
    SetCmdLocationCaption();
}

Appointment AppointmentDialog::appointment() const
{
    // Reads the widgets at call time, so it reflects edits made since the dialog opened; the
    // account, title and producer are the copies taken at construction.
    return makeAppointment(m_account, edLocation->text(), dtpDate->date(), dtpTime->time(), m_productTitle,
                           m_producerName);
}

void AppointmentDialog::okClick()
{
    // The appointment goes to showAppointment before accept closes the dialog with the Accepted
    // result.
    showAppointment(appointment());
    accept();
}

} // namespace zqx::correspondence::ui
