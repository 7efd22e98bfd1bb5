/*
 * Builds the dialog for choosing one user-defined field to empty. It has an instruction label, a
 * combo of field captions, a warning note, and "Empty Now" / "Don't Empty" buttons that map to
 * accept and reject. The constructor loads the captions once into m_fields and adds them to the
 * combo in the same order, so columnAt() can turn the chosen combo index back into a column name.
 * "Empty Now" is kept in step with the combo's current index by updateEmptyNow.
 */
#include "accounts/ui/ClearUserFieldsDialog.h"

#include "core/app/MessageService.h"
#include "core/ui/FormHelpers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace zqx {

ClearUserFieldsDialog::ClearUserFieldsDialog(const QString &connectionName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgClearUserFields"));
    setWindowTitle(QStringLiteral("Empty User Defined Fields"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Use to clear all check marks or text entered into a User Defined Check "
                                            "Box or Text Field. \n\nSelect the field you wish to clear. "),
                             this);
    intro->setObjectName(QStringLiteral("lblInstructions"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    cboFieldNames = new QComboBox(this);
    cboFieldNames->setObjectName(QStringLiteral("cboFieldNames"));
    layout->addWidget(cboFieldNames);

    auto *note = new QLabel(QStringLiteral("Note: Do this if you wish to reuse a field previously used for something "
                                           "else. It removes all the values previously assigned to the selected "
                                           "field, for all accounts."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QDialogButtonBox(this);
    btnEmptyNow = buttons->addButton(QStringLiteral("&Empty Now"), QDialogButtonBox::AcceptRole);
    btnEmptyNow->setObjectName(QStringLiteral("btnEmptyNow"));
    btnEmptyNow->setDefault(true);
    btnDontEmpty = buttons->addButton(QStringLiteral("&Don't Empty"), QDialogButtonBox::RejectRole);
    btnDontEmpty->setObjectName(QStringLiteral("btnDontEmpty"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    // Any std::exception while reading the captions clears both m_fields and the combo together,
    // so list indices and combo indices stay aligned. The user sees "Could not load field names."
    // and the dialog still opens, with nothing to choose.
    try {
        m_fields = UserFieldCaptionsInColumnOrder(connectionName);
        for (const UserFieldCaption &field : m_fields)
            cboFieldNames->addItem(field.caption, field.column);
    } catch (const std::exception &) {
        m_fields.clear();
        cboFieldNames->clear();
        ZQXShowMessage(QStringLiteral("Could not load field names."), mtError);
    }
    // Nothing is chosen until the user chooses.
    cboFieldNames->setCurrentIndex(-1);
    // The connection is made only after the combo has been reset to -1, so that reset does not
    // call updateEmptyNow. The direct call on the next line sets the button's starting state,
    // which is disabled.
    connect(cboFieldNames, &QComboBox::currentIndexChanged, this, &ClearUserFieldsDialog::updateEmptyNow);
    updateEmptyNow();
    CenterFormOnMainForm(this);
}

QString ClearUserFieldsDialog::columnAt(int index) const
{
    // Returns an empty string for -1 (nothing chosen) or any index past the list. For example,
    // index 2 with ten loaded fields returns m_fields[2].column.
    return index >= 0 && index < m_fields.size() ? m_fields.at(index).column : QString();
}

void ClearUserFieldsDialog::updateEmptyNow()
{
    // The button is enabled only for a real selection; after a failed load the index stays -1, so
    // the button stays disabled.
    btnEmptyNow->setEnabled(cboFieldNames->currentIndex() >= 0);
}

} // namespace zqx
