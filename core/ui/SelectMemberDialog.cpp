/*
 * Builds a modal picker with a label, a combo box and OK/Cancel buttons, plus a Dataset on the
 * given connection that is left for the caller. The caller adds items with integer keys. Choosing
 * an item copies its key into the combo box's "Tag" property, which selectedKey reads back after
 * the dialog closes.
 */
#include "core/ui/SelectMemberDialog.h"

#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zqx {

SelectMemberDialog::SelectMemberDialog(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSelectMember"));
    setWindowTitle(QStringLiteral("Select Member"));

    Label1 = new QLabel(QStringLiteral("Please select the actual contact person."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboSelect = new QComboBox(this);
    cboSelect->setObjectName(QStringLiteral("cboSelect"));
    cboSelect->setMinimumWidth(260);
    Label1->setBuddy(cboSelect);
    q = new Dataset(connectionName, this);
    q->setObjectName(QStringLiteral("q"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cboSelect);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's choice, not when items are added. Until the user picks one,
    // the property is unset and selectedKey returns 0.
    connect(cboSelect, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            cboSelect->setProperty("Tag", cboSelect->itemData(index));
    });
}

void SelectMemberDialog::addMember(const QString &text, int key)
{
    cboSelect->addItem(text, key);
}

int SelectMemberDialog::selectedKey() const
{
    return cboSelect->property("Tag").toInt();
}

void SelectMemberDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, so the dialog is centred
    // only when the program itself shows it.
    if (!event->spontaneous())
        CenterFormOnMainForm(this);
}

} // namespace zqx
