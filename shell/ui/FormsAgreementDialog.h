#pragma once
#include <QDialog>

class QPlainTextEdit;

namespace zqx::shell {

// "End User License Agreement": the terms of the insurance forms, read from
// "license.txt" in the program folder, with "Accept" and "I Don't accept".
class FormsAgreementDialog : public QDialog
{
    Q_OBJECT
public:
    // The dialog's results.
    enum Result { Abort = 3, Yes = 6 };

    // Raises zqx::Error when "license.txt" cannot be read: nobody can be asked
    // to accept terms they cannot see.
    explicit FormsAgreementDialog(QWidget *parent = nullptr);

    static constexpr char LicenseFileName[] = "license.txt";
    QString licenseText() const;

protected:
    void showEvent(QShowEvent *event) override;
    // The close box and Esc refuse, like "I Don't accept".
    void reject() override;

private:
    QPlainTextEdit *m_memo = nullptr;
};

// The main window's agreement gate: asked once per database. True when the
// agreement was accepted before or is accepted now (the acceptance is then
// recorded); false when it is refused. Raises when the record cannot be read
// or written, or the terms cannot be read.
bool GetACORDagreement(const QString &connectionName, QWidget *parent);

} // namespace zqx::shell
