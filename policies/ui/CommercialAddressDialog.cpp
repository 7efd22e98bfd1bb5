/*
 * Asks which name and which address go on the cards: the name group holds the DBA and entity name
 * passed in, the address group two fixed captions, and both OK and Cancel end in done(). done()
 * copies the selected text of each group back through the references kept from construction, so
 * the caller's variables are filled however the dialog closes. showEvent centres the dialog and
 * selects the first item of each group, but only on showings the program itself causes.
 */
#include "policies/ui/CommercialAddressDialog.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zqx {

// Only name and address are kept as references; cityStateZip is cleared here and never written
// again.
CommercialAddressDialog::CommercialAddressDialog(QWidget *owner, QString &name, QString &address,
                                             QString &cityStateZip, const QString &dba, const QString &entityName)
    : QDialog(owner)
    , m_name(name)
    , m_address(address)
{
    // Cleared before the dialog is shown, so a caller that reads them before closing sees empty
    // strings rather than stale values.
    name.clear();
    address.clear();
    cityStateZip.clear();
    setObjectName(QStringLiteral("dlgCommAddressSelect"));
    setWindowTitle(QStringLiteral("Address Selector:"));

    Label1 = new QLabel(QStringLiteral("Default selections are from the policy screen. Change if necessary."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    rgpOtherName = new RadioGroup(QStringLiteral(" Name: "), this);
    rgpOtherName->setObjectName(QStringLiteral("rgpOtherName"));
    rgpOtherName->addItem(dba);
    rgpOtherName->addItem(entityName);
    rgpOtherAddress = new RadioGroup(QStringLiteral(" Address: "), this);
    rgpOtherAddress->setObjectName(QStringLiteral("rgpOtherAddress"));
    rgpOtherAddress->addItem(QStringLiteral("Address on Policy"));
    rgpOtherAddress->addItem(QStringLiteral("The Account's Address"));
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(rgpOtherName, 1);
    groups->addWidget(rgpOtherAddress, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    // Both buttons reach done(), which is where the selections are handed back.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void CommercialAddressDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window.
    if (event->spontaneous())
        return;
    CenterFormOnMainForm(this);
    // Once per showing: a choice made and then left for another window and
    // back stays as the user made it.
    rgpOtherName->setItemIndex(0);
    rgpOtherAddress->setItemIndex(0);
}

void CommercialAddressDialog::done(int result)
{
    // Runs for accept and reject alike. The name receives the DBA or entity text itself; the
    // address receives one of the two captions, not an address.
    m_name = rgpOtherName->itemText(rgpOtherName->itemIndex());
    m_address = rgpOtherAddress->itemText(rgpOtherAddress->itemIndex());
    QDialog::done(result);
}

} // namespace zqx
