/*
 * Builds the "Select" dialog and wires it so that OK is enabled only once something is chosen.
 * Which list is in use is decided by the caller making it visible. While CheckBoxes stays hidden,
 * radio clicks govern OK; otherwise each change of a tick recounts the ticked items. That count
 * drives OK, the marital-status radios, the three phrase boxes and the list's "Tag" property.
 * "Account Name Only" overrides all of them by enabling or disabling the list and the other
 * vesting controls together.
 */
#include "core/ui/RadioOrCheckDialog.h"

#include "core/ui/FormHelpers.h"
#include "core/ui/RadioGroup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zqx {

// A QPointer becomes null by itself when the dialog it points to is destroyed, so callers can test
// it after freeing the dialog.
QPointer<RadioOrCheckDialog> dlgRadioOrCheck;

RadioOrCheckDialog::RadioOrCheckDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgRadioOrCheck"));
    setWindowTitle(QStringLiteral("Select"));

    Prompt = new QLabel(this);
    Prompt->setObjectName(QStringLiteral("Prompt"));
    Prompt->setWordWrap(true);
    QFont bold = Prompt->font();
    bold.setBold(true);
    Prompt->setFont(bold);

    CheckBoxes = new QListWidget(this);
    CheckBoxes->setObjectName(QStringLiteral("CheckBoxes"));
    // Starts at 0 and is rewritten by checksChanged with the number of ticked items.
    CheckBoxes->setProperty("Tag", 0);
    CheckBoxes->hide();
    RadioButtons = new RadioGroup({}, this);
    RadioButtons->setObjectName(QStringLiteral("RadioButtons"));
    RadioButtons->hide();

    // Each vesting control gets its name, its starting tick and whether it is enabled, and it
    // starts hidden; only showVestingOptions makes them visible. "Account Name Only" starts ticked
    // and enabled, the two status radios start unchecked and disabled, and the three phrases start
    // ticked but disabled. Married and Single share this parent and no button group, so as radio
    // buttons they exclude each other.
    auto vesting = [this](QAbstractButton *b, const char *name, bool checked, bool enabled) {
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        b->setEnabled(enabled);
        b->hide();
    };
    chkAccntOnly = new QCheckBox(QStringLiteral("Account Name Only"), this);
    vesting(chkAccntOnly, "chkAccntOnly", true, true);
    rbMarried = new QRadioButton(QStringLiteral("Married"), this);
    vesting(rbMarried, "rbMarried", false, false);
    rbSingle = new QRadioButton(QStringLiteral("Single"), this);
    vesting(rbSingle, "rbSingle", false, false);
    chkJoint = new QCheckBox(QStringLiteral("Joint Tenants"), this);
    vesting(chkJoint, "chkJoint", true, false);
    chkEqual = new QCheckBox(QStringLiteral("Survivorship Clause"), this);
    vesting(chkEqual, "chkEqual", true, false);
    chkInterests = new QCheckBox(QStringLiteral("as interests may apply"), this);
    vesting(chkInterests, "chkInterests", true, false);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // As the default button, OK is what Enter presses.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *status = new QHBoxLayout;
    status->addWidget(rbMarried);
    status->addWidget(rbSingle);
    status->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(CheckBoxes, 1);
    layout->addWidget(RadioButtons, 1);
    layout->addWidget(chkAccntOnly);
    layout->addLayout(status);
    layout->addWidget(chkJoint);
    layout->addWidget(chkEqual);
    layout->addWidget(chkInterests);
    layout->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(RadioButtons, &RadioGroup::itemClicked, this, &RadioOrCheckDialog::radioClicked);
    // itemChanged fires on a change of check state, but not while addCheckItem is filling the
    // list.
    connect(CheckBoxes, &QListWidget::itemChanged, this, &RadioOrCheckDialog::checksChanged);
    connect(chkAccntOnly, &QCheckBox::clicked, this, &RadioOrCheckDialog::accountOnlyClicked);
}

void RadioOrCheckDialog::addCheckItem(const QString &text, bool checked)
{
    // Blocking signals keeps filling the list from running checksChanged. As a result, items added
    // already ticked leave OK and "Tag" unchanged until the user changes a tick.
    const QSignalBlocker block(CheckBoxes);
    auto *item = new QListWidgetItem(text, CheckBoxes);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> RadioOrCheckDialog::checkedItems() const
{
    QList<int> ticked;
    for (int i = 0; i < CheckBoxes->count(); ++i) {
        if (CheckBoxes->item(i)->checkState() == Qt::Checked)
            ticked << i;
    }
    return ticked;
}

void RadioOrCheckDialog::showVestingOptions()
{
    for (QWidget *w : {static_cast<QWidget *>(chkAccntOnly), static_cast<QWidget *>(rbMarried),
                       static_cast<QWidget *>(rbSingle), static_cast<QWidget *>(chkJoint),
                       static_cast<QWidget *>(chkEqual), static_cast<QWidget *>(chkInterests)})
        w->show();
}

void RadioOrCheckDialog::radioClicked()
{
    // Only when the radio list is the one in use; with the check list visible, OK follows the
    // ticks instead.
    if (CheckBoxes->isHidden())
        btnOK->setEnabled(RadioButtons->itemIndex() >= 0);
}

void RadioOrCheckDialog::checksChanged()
{
    // With 3 items ticked, OK is enabled, Married is chosen, the phrases are ticked and enabled,
    // and Tag becomes 3. With 0 ticked, OK is disabled, the status radios are left as they were,
    // the phrases are cleared and disabled, and Tag becomes 0.
    const int n = int(checkedItems().size());
    btnOK->setEnabled(n > 0);
    if (n > 1)
        rbMarried->setChecked(true);
    else if (n == 1)
        rbSingle->setChecked(true);
    for (QCheckBox *phrase : {chkJoint, chkEqual, chkInterests}) {
        phrase->setEnabled(n > 1);
        phrase->setChecked(n > 1);
    }
    CheckBoxes->setProperty("Tag", n);
}

void RadioOrCheckDialog::accountOnlyClicked()
{
    // Ticking "Account Name Only" disables the list and the five other vesting controls; unticking
    // it enables all of them together, whatever the current tick count.
    const bool enable = !chkAccntOnly->isChecked();
    CheckBoxes->setEnabled(enable);
    for (QWidget *w : {static_cast<QWidget *>(rbMarried), static_cast<QWidget *>(rbSingle),
                       static_cast<QWidget *>(chkJoint), static_cast<QWidget *>(chkEqual),
                       static_cast<QWidget *>(chkInterests)})
        w->setEnabled(enable);
}

void RadioOrCheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only show events raised by the program, not spontaneous ones from the window system, centre
    // the dialog. Re-showing it after it was minimised therefore leaves it where the user put it.
    if (!event->spontaneous())
        CenterFormOnMainForm(this);
}

} // namespace zqx
