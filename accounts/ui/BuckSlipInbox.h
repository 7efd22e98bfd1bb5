#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace zqx {
class DatasetModel;
class DataModule;
}

namespace zqx::accounts {

// The user's inbox of internal messages over the data module's qBuckSlip:
// read and unread slips alike (showing them reads nothing), with deleting
// and forwarding to another user.
class BuckSlipInbox : public QDialog
{
    Q_OBJECT
public:
    explicit BuckSlipInbox(DataModule &dm, QWidget *parent = nullptr);
    ~BuckSlipInbox() override;

    // Opens the inbox; false (after "Error acquiring Buckslips.") when it
    // cannot be read, and the window then closes.
    bool FormCreate();
    void FormShow();
    void FormClose();
    void btnDeleteClick();
    void btnForwardClick();
    void DBGrid1DBTableView1SelectionChanged();

    QTableView *grid = nullptr;
    QLabel *lblEmpty = nullptr;
    QPushButton *btnDelete = nullptr;
    QComboBox *cboProducers = nullptr;
    QPushButton *btnForward = nullptr;
    QLabel *lblSent = nullptr;
    QLabel *lblFromValue = nullptr;
    QLabel *lblSubjectValue = nullptr;
    QLabel *lblPhoneValue = nullptr;
    QLabel *lblExtnValue = nullptr;
    QLabel *lblFaxValue = nullptr;
    QCheckBox *chkUrgent = nullptr;
    QCheckBox *chkVisited = nullptr;
    QCheckBox *chkPhoned = nullptr;
    QCheckBox *chkPleaseCall = nullptr;
    QCheckBox *chkWillCall = nullptr;
    QPlainTextEdit *mmoRemarks = nullptr;

protected:
    void done(int result) override;

private:
    void showDetails();
    void updateEmptyText();

    DataModule &m_dm;
    DatasetModel *m_model = nullptr;
    bool m_closed = false;
};

// The "View Inter-office Messages" command: scaled by the zoom factor,
// centred on the main window, modal.
void ViewBuckSlipsCommand(DataModule &dm, int zoom, QWidget *parent = nullptr);

} // namespace zqx::accounts
