#pragma once
#include "accounts/TaskEntry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

namespace zqx {
class DataModule;
class LiveSpelling;
}

namespace zqx::accounts {

// "Task Assignment (Things To Do)": creates one task for the account whose
// key the opener put into ActivityLogAccountKey (taken over and cleared at
// creation). OK checks the task, writes it with its audit row and closes;
// a refused task keeps the dialog open. Openers may preset the caption,
// description, action, client, producer and due date before showing it, and
// LaunchSource (the screen it was opened from) adds that screen's policy
// lines to the description at the first showing.
class TaskEntryDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TaskEntryDialog(DataModule &dm, QWidget *parent = nullptr);
    ~TaskEntryDialog() override;

    QString LaunchSource;
    qint64 PK_AtLaunch = 0;

    QDateEdit *cboDueDate = nullptr;
    QPushButton *btnToday = nullptr;
    QCheckBox *ckReminder = nullptr;
    QTimeEdit *cboTime = nullptr;
    QComboBox *cboAction = nullptr;
    QComboBox *cboClient = nullptr;
    QComboBox *cboProducer = nullptr;
    QPlainTextEdit *mmoDescription = nullptr;
    QPushButton *btnSpellCheck = nullptr;
    QLabel *lblPct = nullptr;
    QCheckBox *cxchckbxNoticeRequest = nullptr;
    QLabel *lblReportTo = nullptr;
    QComboBox *cxLucboReportTo = nullptr;
    QLabel *lblDeadline = nullptr;
    QDateEdit *cxdtedDeadline = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The values the controls hold, as they would be written.
    PendingTaskValues values() const;
    // Sets the client box's text and its drop-down.
    void setClients(const QStringList &names, const QString &current);

    // The first showing's work (the show event runs it once).
    void FormShow();
    // The notice controls follow the notice box: enabled while it is
    // checked, the recipient reset to the current user and the deadline to
    // the due date.
    void NoticeRequestChanged();
    // Checks, writes and closes; a refused task leaves it open.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void FormCreate();
    void selectRecipient(const QString &code);
    void descriptionChanged();

    DataModule &m_dm;
    LiveSpelling *m_spelling = nullptr;
    bool m_shown = false;
};

} // namespace zqx::accounts
