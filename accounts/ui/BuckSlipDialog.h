#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// One internal message: composed and sent to another user (ReceivingMail
// false) or an arriving slip shown read-only from the data module's
// qbuckPopup (ReceivingMail true), which is marked read when closed.
class BuckSlipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BuckSlipDialog(DataModule &dm, QWidget *parent = nullptr);

    bool ReceivingMail = false;

    void FormShow();
    void PrepFields(bool readOnly);
    void PopulateBuckslipForm();
    void btnSendClick();
    void btnCancelClick();
    void edPhoneExit(QLineEdit *box);

    // The digits of a phone or fax box, blanks where none was typed (10
    // characters), and the reverse: digits put into the mask from the left.
    static QString maskDigits(const QLineEdit *box);
    static void setMaskDigits(QLineEdit *box, const QString &digits);

    QComboBox *cboUsers = nullptr;
    QLabel *lblTo = nullptr;
    // The chosen recipient's name beside his code.
    QLabel *lblToName = nullptr;
    QLabel *lblHeading = nullptr;
    QLabel *lblDateTime = nullptr;
    QLabel *lblSubject = nullptr;
    QLineEdit *edCaller = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edExt = nullptr;
    QLineEdit *edFax = nullptr;
    QCheckBox *chkVisited = nullptr;
    QCheckBox *chkPhoned = nullptr;
    QCheckBox *chkPleaseCall = nullptr;
    QCheckBox *chkWillCall = nullptr;
    QCheckBox *chkUrgent = nullptr;
    QPlainTextEdit *mmoRemarks = nullptr;
    QLabel *lblFrom = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColour(unsigned bgr);
    void markLabel(QLabel *label, bool error);

    DataModule &m_dm;
    qint64 m_shownKey = 0;
    bool m_shown = false;
};

// The "Send Buck Slip" command: a new slip, scaled by the zoom factor, modal.
void SendBuckSlipCommand(DataModule &dm, int zoom, QWidget *parent = nullptr);
// The arriving slip at qbuckPopup's current row (the reminder tick positions
// it), scaled by the zoom factor, modal; marked read when closed.
void ShowArrivingBuckSlip(DataModule &dm, int zoom, QWidget *parent = nullptr);

} // namespace zqx::accounts
