#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// "ZQX Text Messaging Setup": the user's text-message service credentials and
// the optional add-on text. Save stores them (the password encrypted) in the
// user's row and closes with OK; nothing is stored on Cancel.
namespace zqx::correspondence::ui {

class SmsCredentialsDialog : public QDialog
{
    Q_OBJECT
public:
    SmsCredentialsDialog(const QString &connectionName, const QString &userCode, QWidget *parent = nullptr);

    QLineEdit *edtMMUserName = nullptr;
    QLineEdit *edtMMPW = nullptr;
    QToolButton *imgMM = nullptr;
    QLineEdit *edtAddOnText = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    void btnSaveClick();
    void imgMMClick();

private:
    void FormShow();
    QString m_connection;
    QString m_user;
};

// The help message of the text-message windows.
void ShowTextMessagingHelp();

} // namespace zqx::correspondence::ui
