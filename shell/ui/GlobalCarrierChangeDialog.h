#pragma once
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace zqx {

// "Global Carrier Change": picks the carrier to replace and either new list
// data for it (option 0) or another carrier of the list (option 1). OK asks
// the warning and runs the change in one transaction on the connection.
class GlobalCarrierChangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GlobalCarrierChangeDialog(const QString &connectionName, QWidget *parent = nullptr);

    qint64 OldCarrierPK = 0;
    QString OldCarrierName;
    qint64 NewCarrierPK = 0;
    QString NewCarrierName;

    QComboBox *cxLuCboCarrierToReplace = nullptr;
    QComboBox *cxLuCboNewCarrier = nullptr;
    QLineEdit *edNewName = nullptr;
    QLineEdit *edAddress1 = nullptr;
    QLineEdit *edAddress2 = nullptr;
    QLineEdit *edAddress3 = nullptr;
    QRadioButton *rbChangeList = nullptr;
    QRadioButton *rbPickFromList = nullptr;
    QGroupBox *grpReplaceWith = nullptr;
    QLabel *lblQuickHelp = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;
    QTimer *tmrEnableOK = nullptr;

    // Applies the chosen option to the controls.
    void applyOption();
    // Keeps OK enabled only while the needed choices are made.
    void updateOK();
    // The OK button: warning, then the change; true when it ran.
    bool runChange();
    void showHelp();

protected:
    void done(int result) override;

private:
    void fillCombo(QComboBox *combo);
    void oldCarrierChosen(int index);
    void newCarrierChosen(int index);
    QString m_connection;
};

} // namespace zqx
