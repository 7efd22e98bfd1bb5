#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace zqx {

class RadioGroup;

// Chooses the name and address printed on the commercial liability cards.
// The name choices are the policy's DBA and the account's name, the address
// choices "Address on Policy" and "The Account's Address"; the first of each
// is selected when the dialog is shown. On closing (OK or Cancel) the
// caller's name and address variables receive the chosen texts; the
// city-state-zip variable stays empty.
class CommercialAddressDialog : public QDialog
{
    Q_OBJECT
public:
    // Clears the three variables, which must outlive the dialog.
    CommercialAddressDialog(QWidget *owner, QString &name, QString &address, QString &cityStateZip,
                          const QString &dba, const QString &entityName);

    QLabel *Label1 = nullptr;
    RadioGroup *rgpOtherName = nullptr;
    RadioGroup *rgpOtherAddress = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString &m_name;
    QString &m_address;
};

} // namespace zqx
