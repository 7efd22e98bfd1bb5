/*
 * Edits the text-messaging service credentials of one user on one connection. The constructor
 * builds the form, and FormShow fills it from the stored values, leaving Save disabled until a
 * credential box is edited. Save checks both credentials are present, then stores them with the
 * add-on text. It also marks the session's vendor, reads the values back as a check and accepts. A
 * failed save keeps the dialog open; a failed read-back is only reported. Cancel rejects without
 * writing, and Help shows the service note.
 */
#include "correspondence/ui/SmsCredentialsDialog.h"

#include "correspondence/CredentialCipher.h"
#include "correspondence/SmsCredentials.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

void ShowTextMessagingHelp()
{
    ZQXTaskDlg(QStringLiteral("ZQX text messaging only sends messages; it does not receive replies. Messages go "
                              "through the Message Media service, for which your agency needs an account. Enter the "
                              "credentials of that account under Setup.\n\nThe ZQX user manual tells more, and the "
                              "sales department of Message Media can help you open an account."),
               mtInformation, tcbOk, {}, QStringLiteral("ZQX Messaging"));
}

SmsCredentialsDialog::SmsCredentialsDialog(const QString &connectionName, const QString &userCode, QWidget *parent)
    : QDialog(parent)
    , m_connection(connectionName)
    , m_user(userCode)
{
    setObjectName(QStringLiteral("dlgSMScredentials"));
    setWindowTitle(QStringLiteral("ZQX Text Messaging Setup"));

    auto *note = new QLabel(QStringLiteral("Please obtain these credentials from the sales department of Message "
                                           "Media. They will be used with ZQX to send your text messages."),
                            this);
    note->setWordWrap(true);

    auto *credentials = new QGroupBox(QStringLiteral(" Enter vendor supplied credentials: "), this);
    edtMMUserName = new QLineEdit(credentials);
    edtMMUserName->setObjectName(QStringLiteral("edtMMUserName"));
    // The user name is capped at 20 characters; the password's limit comes from the cipher that
    // stores it.
    edtMMUserName->setMaxLength(20);
    edtMMPW = new QLineEdit(credentials);
    edtMMPW->setObjectName(QStringLiteral("edtMMPW"));
    edtMMPW->setEchoMode(QLineEdit::Password);
    edtMMPW->setMaxLength(CredentialCipher::MaxPasswordLength);
    imgMM = new QToolButton(credentials);
    imgMM->setObjectName(QStringLiteral("imgMM"));
    imgMM->setText(QStringLiteral("Show"));
    imgMM->setToolTip(QStringLiteral("Show/hide password."));
    auto *passwordRow = new QHBoxLayout;
    passwordRow->addWidget(edtMMPW);
    passwordRow->addWidget(imgMM);
    auto *form = new QFormLayout(credentials);
    form->addRow(QStringLiteral("User Name:"), edtMMUserName);
    form->addRow(QStringLiteral("Password:"), passwordRow);

    auto *addOn = new QGroupBox(QStringLiteral("Optional add-on text:  "), this);
    edtAddOnText = new QLineEdit(addOn);
    edtAddOnText->setObjectName(QStringLiteral("edtAddOnText"));
    edtAddOnText->setMaxLength(SmsAddOnTextMaxLength);
    (new QVBoxLayout(addOn))->addWidget(edtAddOnText);

    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);

    auto *layout = new QVBoxLayout(this);
    setMinimumWidth(400);
    layout->addWidget(note);
    layout->addWidget(credentials);
    layout->addWidget(addOn);
    layout->addLayout(buttons);

    connect(imgMM, &QToolButton::clicked, this, &SmsCredentialsDialog::imgMMClick);
    connect(btnSave, &QPushButton::clicked, this, &SmsCredentialsDialog::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowTextMessagingHelp(); });
    setTabOrder(edtMMUserName, edtMMPW);
    setTabOrder(edtMMPW, edtAddOnText);
    setTabOrder(edtAddOnText, btnSave);

    // Fills the boxes before the edit signals are connected. setText emits no textEdited, so
    // loading never enables Save.
    FormShow();
    // Typing in the user name or password box enables Save; edits to the add-on text alone do not.
    connect(edtMMUserName, &QLineEdit::textEdited, this, [this] { btnSave->setEnabled(true); });
    connect(edtMMPW, &QLineEdit::textEdited, this, [this] { btnSave->setEnabled(true); });
}

void SmsCredentialsDialog::FormShow()
{
    // The answer GetCredentials returns is not used here; only the values it fills are shown.
    SmsCredentialValues values;
    try {
        GetCredentials(m_connection, m_user, values);
    } catch (const std::exception &) {
        // Unreadable credentials are entered anew.
    }
    edtMMUserName->setText(values.userName);
    edtMMPW->setText(values.password);
    edtAddOnText->setText(values.addOnText);
    btnSave->setEnabled(false);
}

void SmsCredentialsDialog::imgMMClick()
{
    // Each click toggles the password between masked and plain text.
    edtMMPW->setEchoMode(edtMMPW->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void SmsCredentialsDialog::btnSaveClick()
{
    // Entries of spaces only count as empty, but the text saved is exactly as typed, spaces
    // included.
    if (edtMMUserName->text().trimmed().isEmpty() || edtMMPW->text().trimmed().isEmpty()) {
        MissingInfoMsg(QStringLiteral("Please complete all vendor credentials."));
        return;
    }
    try {
        SaveMessageMediaCredentials(m_connection, m_user, edtMMUserName->text(), edtMMPW->text(), edtAddOnText->text());
        // Marks the current user as set up for this vendor right after the save, before the
        // read-back.
        grUser.SMSVendor = QString::fromLatin1(SmsVendorName);
        SmsCredentialValues values;
        // Reading the stored values back checks the save. A failure only shows a message, and the
        // dialog still accepts.
        if (!GetCredentials(m_connection, m_user, values))
            ZQXTaskDlg(QStringLiteral("Unable to refresh the changes that were made."), mtError, tcbOk);
    } catch (const std::exception &) {
        // The reason may come from the database driver; it is not shown, so
        // nothing of the credentials can reach the screen.
        ZQXTaskDlg(QStringLiteral("Error saving credentials."), mtError, tcbOk, {}, QStringLiteral("Unexpected error."));
        // On a save error the dialog stays open with the entries kept, so the user can try again.
        return;
    }
    // Reached only after a save that did not throw.
    accept();
}

} // namespace zqx::correspondence::ui
