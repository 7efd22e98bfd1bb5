#pragma once
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

namespace zqx {
class DataModule;
}

namespace zqx::accounts {

// "Task Reminder": one overdue task of qPendRemind's current row. The user
// snoozes it (a day, a quarter of an hour), stops it, edits its description,
// marks it done or asks to go to its account; both closing buttons save.
// A failed save keeps the pop-up open.
class TaskReminderPopup : public QDialog
{
    Q_OBJECT
public:
    // Fills the controls from qPendRemind's current row; the change flags
    // start cleared.
    explicit TaskReminderPopup(DataModule &dm, QWidget *parent = nullptr);
    ~TaskReminderPopup() override;

    // 100: the reminder was cancelled for good ("&Continue Reminding" is
    // disabled when shown).
    int Tag = 0;
    void setWarningText(const QString &text);

    // What the reminder timer reads back once the pop-up has closed.
    struct Outcome
    {
        bool shown = false; // false when another pop-up was already open
        int result = QDialog::Rejected;
        bool taskDone = false;
        QString action;
        QString client;
        QString description;
    };
    // The timer's entry: the pop-up for qPendRemind's current row, stay on
    // top, marked final (`cancelledForGood`) and with the warning text, shown
    // modally. Only one pop-up at a time.
    static Outcome ShowTaskReminder(DataModule &dm, QWidget *mainWindow, bool cancelledForGood, const QString &warning);

    bool ownReminder() const { return m_own; }
    QColor backgroundColour() const;

    QDateEdit *cboDueDate = nullptr;
    QPushButton *btnAddDay = nullptr;
    QTimeEdit *cboDueTime = nullptr;
    QPushButton *btnAdd15Minutes = nullptr;
    QLineEdit *edClient = nullptr;
    QLineEdit *edAction = nullptr;
    QPlainTextEdit *mmoDescription = nullptr;
    QCheckBox *chkTaskDone = nullptr;
    QCheckBox *chkSwitchAccounts = nullptr;
    QLabel *lblCanSwitchMsg = nullptr;
    QPushButton *btnStopReminders = nullptr;
    QPushButton *btnContinueReminders = nullptr;
    QWidget *pnlBottom = nullptr;
    QLabel *lblMultiReminderWarning = nullptr;

    // The first showing's work: position, buttons, the go-to box's check.
    void FormShow();
    // Saves for "&Stop This Reminder" (stop) or "&Continue Reminding"; closes
    // when saved. Returns whether it saved.
    bool SaveAndExit(bool stop);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildLayout();
    void FormCreate();
    void continueOnly();

    DataModule &m_dm;
    bool m_own = false;
    bool m_shown = false;
    bool m_filling = false;
};

} // namespace zqx::accounts
