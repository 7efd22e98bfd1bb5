#pragma once
#include "correspondence/SmsCredentials.h"
#include "correspondence/SmsSendList.h"
#include "correspondence/SmsSender.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "ZQX Text Messaging": the recipients of the send list in an editable grid,
// the message, and Send: one request per recipient, each row's status, and an
// activity-log row per message sent to a member. The window closes after a
// batch, so another batch starts from a new send list.
namespace zqx::correspondence::ui {

class TextMessageWindow : public QDialog
{
    Q_OBJECT
public:
    // Columns of the recipient table dxmdt_Recipients.
    enum Column { RecpName, RecpPhone, RecpSent, MemberID, Logged, ColumnCount };

    TextMessageWindow(const QString &connectionName, bool employees, QWidget *parent = nullptr);
    ~TextMessageWindow() override;

    // FormShow: reads the credentials (false: the setup dialog was shown and
    // the window is not to be used) and the send list.
    bool prepare();
    // Shows the window modally when prepare() allows it.
    static void run(const QString &connectionName, bool employees, QWidget *parent);

    QPlainTextEdit *mmoMsgOut = nullptr;
    QLabel *lblCharCount = nullptr;
    QCheckBox *chkAddOnText = nullptr;
    QPushButton *btnSendMessage = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *pnlBottom = nullptr;
    QGroupBox *grpRecipients = nullptr;
    QTableView *grdRecipients = nullptr;
    QStandardItemModel *dxmdt_Recipients = nullptr;

    SmsCredentialValues SMSCredentials;
    // The closing note of the last batch (also shown in a self-closing window).
    SmsBatchSummary lastSummary;

    // The sender of a batch; tests shorten its pause.
    std::function<void(SmsSender &)> configureSender;

    void btnSendMessageClick();
    void chkAddOnTextClick();
    void pnlBottomClick();
    void mmoSelectVendor1Click();
    void addRecipient(const SmsRecipient &recipient);

private:
    bool GetCredentials();
    void PopulateClientList();
    void DisplayMessageLength();
    void SetFormCaption();
    void ShowFlashMessage(const SmsBatchSummary &summary);

    QString m_connection;
    bool m_employees = false;
};

} // namespace zqx::correspondence::ui
