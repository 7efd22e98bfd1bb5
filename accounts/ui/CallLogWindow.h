#pragma once
#include "accounts/CallLog.h"

#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSqlQueryModel;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTimeEdit;
class QTimer;
class QWidget;

namespace zqx {
class DataModule;
class LiveSpelling;
} // namespace zqx

namespace zqx::accounts {

// "ZQX Phone Log entry screen": documents one telephone conversation while the
// user keeps working. It times the call, finds the caller by phone number or
// name, shows the account's earlier calls, activity-log entries and tasks, and
// "Log Call" writes the call (CallLog) and closes. A refused or failed log
// keeps the window open with everything typed.
class CallLogWindow : public QWidget
{
    Q_OBJECT
public:
    explicit CallLogWindow(DataModule &dm, QWidget *parent = nullptr);
    ~CallLogWindow() override;

    QLineEdit *edSearch = nullptr;
    QTimeEdit *cxStartTime = nullptr;
    QLineEdit *edDuration = nullptr;
    QPushButton *btnTimerStartStop = nullptr;
    QWidget *pnlCallDirection = nullptr;
    QRadioButton *rbOutgoing = nullptr;
    QRadioButton *rbIncoming = nullptr;
    QCheckBox *cbNonClient = nullptr;
    QLineEdit *edContactName = nullptr;
    QLineEdit *edPhone = nullptr;
    QLineEdit *edAccntNumber = nullptr;
    QLabel *lblCSR = nullptr;
    QPlainTextEdit *mmoDescription = nullptr;
    QPushButton *btnSpellCheck = nullptr;
    QPushButton *btnSpellCheckSmall = nullptr;
    QComboBox *cboCSR = nullptr;
    QDateEdit *cboDueDate = nullptr;
    QComboBox *cboAction = nullptr;
    QComboBox *cboClient = nullptr;
    QCheckBox *ckReminder = nullptr;
    QTimeEdit *cboTime = nullptr;
    QPlainTextEdit *AddictSpellMemo1 = nullptr;
    QPushButton *btnFollowUpSpell = nullptr;
    QPushButton *btnCopy = nullptr;
    QTableWidget *grdLookup = nullptr;
    QPushButton *btnHint = nullptr;
    QTabWidget *pgHistory = nullptr;
    QTableView *grdPriorCalls = nullptr;
    QTableView *grdActivityLog = nullptr;
    QTableView *grdTasks = nullptr;
    QPushButton *btnLogCall = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;
    QTimer *tmrCallTimer = nullptr;
    QTimer *tmrSearchDebounce = nullptr;

    // The steps the controls run; public so a test can drive them.
    void runSearch();                 // the debounce timer fired
    void chooseLookupRow(int row);    // double click on a lookup row
    void followUpChosen(int index);   // "Assigned to:" closed up
    void btnLogCallClick();
    void tick();                      // the call timer
    // Sets the moment the call started (the timer counts from it).
    void setStartTime(const QDateTime &start);

    // After a call was logged: the account screen's tasks and the calendar's
    // to-do pane are reread.
    std::function<void()> afterLogging;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop(class QVBoxLayout *layout);
    QWidget *buildLeft();
    QWidget *buildRight();
    void lookupTextChanged();
    void nonClientToggled(bool checked);
    void loadHistory();
    void fillFollowUpClients();
    void enableFollowUp(int index);
    void copySummary();
    void reminderToggled(bool checked);
    void spellCheck(QPlainTextEdit *edit, bool requireText);
    CallLog::Call collect() const;

    DataModule &m_dm;
    CallLog m_rules;
    QDateTime m_start;
    qint64 m_selectedMember = 0;
    bool m_membersExist = false;
    QList<qint64> m_memberKeys;
    int m_direction = -1;
    QString m_lookupLast;
    QString m_lookupFirst;
    QString m_lookupType;
    QString m_newMemberFirst;
    QString m_newMemberLast;
    QSqlQueryModel *m_priorCalls = nullptr;
    QSqlQueryModel *m_activityLog = nullptr;
    QSqlQueryModel *m_tasks = nullptr;
    LiveSpelling *m_summarySpelling = nullptr;
    LiveSpelling *m_followUpSpelling = nullptr;
    bool m_logged = false;
};

// Ctrl+Shift+P and the call-log commands: the open call log comes to the
// front, else a new one opens.
void ShowCallLog(DataModule &dm, QWidget *mainWindow);

} // namespace zqx::accounts
