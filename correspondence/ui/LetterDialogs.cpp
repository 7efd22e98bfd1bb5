/*
 * The window side of the letters' prompts: a one-line input box, a beep, and the Lapse Alert
 * dialog, whose due-date and amount rows appear only when the request asks for them.
 * WindowLetterPrompts runs each dialog modally and returns what the user answered.
 */
#include "correspondence/ui/LetterDialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

LapseAlertDialog::LapseAlertDialog(const LapseAlertRequest &request, QWidget *parent)
    : QDialog(parent ? parent : QApplication::activeWindow())
{
    setObjectName(QStringLiteral("dlgLapseAlert"));
    setWindowTitle(QStringLiteral("Lapse Alert"));
    auto *form = new QFormLayout;
    // Both dates start at today and show the month spelled out.
    auto dateEdit = [this](const char *name) {
        auto *edit = new QDateEdit(QDate::currentDate(), this);
        edit->setObjectName(QLatin1String(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("MMMM d, yyyy"));
        return edit;
    };
    edCanDate = dateEdit("edCanDate");
    form->addRow(QStringLiteral("Cancel Date:"), edCanDate);
    edDueDate = dateEdit("edDueDate");
    Label3 = new QLabel(QStringLiteral("Payment Due Date:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    form->addRow(Label3, edDueDate);
    edAmtDue = new QLineEdit(this);
    edAmtDue->setObjectName(QStringLiteral("edAmtDue"));
    Label2 = new QLabel(QStringLiteral("Amount Due:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    form->addRow(Label2, edAmtDue);
    Label3->setVisible(request.showDueDate);
    edDueDate->setVisible(request.showDueDate);
    Label2->setVisible(request.showAmount);
    edAmtDue->setVisible(request.showAmount);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Any result other than Accepted counts as mrCancel. isVisibleTo checks the field's own shown or
// hidden state within the dialog, so it still works after the dialog has closed, when isVisible
// would be false. The const_cast is needed because isVisibleTo takes a non-const widget. A hidden
// due date leaves dueDate at its default; the amount is always read, empty when its row was
// hidden.
LapseAlertAnswer LapseAlertDialog::answer() const
{
    LapseAlertAnswer a;
    a.result = result() == QDialog::Accepted ? mrOk : mrCancel;
    a.cancelDate = edCanDate->date();
    if (edDueDate->isVisibleTo(const_cast<LapseAlertDialog *>(this)))
        a.dueDate = edDueDate->date();
    a.amount = edAmtDue->text();
    return a;
}

// value supplies the starting text and is replaced only on OK; Cancel leaves it unchanged and
// returns false.
bool WindowLetterPrompts::inputBox(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

LapseAlertAnswer WindowLetterPrompts::lapseAlert(const LapseAlertRequest &request)
{
    // The answer is read after exec returns, while the dialog and its fields still exist.
    LapseAlertDialog dialog(request);
    dialog.exec();
    return dialog.answer();
}

void WindowLetterPrompts::beep()
{
    QApplication::beep();
}

} // namespace zqx::correspondence::ui
