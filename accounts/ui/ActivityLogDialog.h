#pragma once
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "Activity Log": one diary entry for an account, written when the user logs
// it, optionally followed by a follow-up task. Created per use: at creation
// it takes the current account (unless the context is "PENDING", whose
// opener fills account and members itself); at its first showing it fills
// the user and activity lists, presets the activity and adds the policy lines
// of the screen it was opened from. Closes with Accepted once a row was
// written (or writing failed and was reported), Rejected on Cancel; either
// way ActivityLogContext is cleared.
class ActivityLogDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ActivityLogDialog(DataModule &dm, QWidget *parent = nullptr);
    ~ActivityLogDialog() override;

    // Set by openers before the dialog is shown.
    QString LaunchSource;  // the screen it was opened from, or "MainForm"
    qint64 KeyValue = 0;   // the account the row is written for
    qint64 iMemberID = 0;  // the picked member's key; 0 for a typed name

    QLabel *lblAccountName = nullptr;
    QComboBox *cboMembers = nullptr;
    QComboBox *cboEvents = nullptr;
    QComboBox *cboUser = nullptr;
    QLabel *lblTimeStamp = nullptr;
    QPlainTextEdit *mmoNotes = nullptr;
    QPushButton *btnLogAndFU = nullptr;
    QPushButton *btnLogOnly = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSpellCheck = nullptr;
    QPushButton *btnChangeAccounts = nullptr;
    QPushButton *btnSelectAccount = nullptr;
    QListWidget *MemberIDListBox = nullptr; // hidden: the keys beside cboMembers' items
    QFrame *pnlOtherAccount = nullptr;      // the steps for another account

    // Fills the member list and MemberIDListBox; a key of 0 marks a name
    // without a key.
    void setMembers(const QStringList &names, const QList<qint64> &keys);
    // Replaces the activity list (kept sorted, a single blank first).
    void setEvents(const QStringList &events);

    // The first showing's work (the show event runs it once).
    void FormShow();

    // The buttons' work, callable by tests.
    void btnLogOnlyClick();
    void btnLogAndFUClick();
    // Left click: the panel with the steps; `immediate` (right click) goes
    // straight to the account list.
    void btnChangeAccountsClick(bool immediate);
    // Opens the account list; on OK the chosen account receives the entry.
    void btnSelectAccountClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    void done(int result) override;

private:
    void buildLayout();
    void loadAccount(qint64 key, bool preferEntity);
    void cboMembersCloseUp(int index);
    void cboUserCloseUp(int index);
    // The second look at another user's credit before writing.
    void confirmCreditedUser();
    bool validEntry();
    bool doLogEntry(); // false: not written, the dialog stays
    void setCurrentUserInBox();

    DataModule &m_dm;
    bool m_shown = false;
};

} // namespace zqx::accounts
