/*
 * Shows one reminder pop-up for the task on qPendRemind's current row and writes the user's
 * choices back through SaveReminder. The constructor builds the controls, then fills them with
 * m_filling set, so filling is not recorded; after that, edits of the due date, time and
 * description set flags in Session.TaskChangeFlags. The first show centres the dialog, beeps and
 * checks whether an account switch is allowed. ShowTaskReminder runs it modally, one at a time
 * through a static guarded pointer, and copies the controls' final values into an Outcome.
 */
#include "TaskReminderPopup.h"

#include "accounts/TaskList.h"
#include "accounts/TaskReminders.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

// A cap on the description's length: longer text is cut when the pop-up loads and while the user
// types.
constexpr int DescriptionLimit = 1000;
// The colours of one's own reminder and of a colleague's.
const QColor OwnColour(0xCA, 0xE9, 0xFF);
const QColor ColleagueColour(0xFE, 0xAA, 0xB4);

// Shared by every ShowTaskReminder call; it clears itself when the stack-held pop-up is destroyed
// as that call returns.
QPointer<TaskReminderPopup> &openPopup()
{
    static QPointer<TaskReminderPopup> popup;
    return popup;
}

} // namespace

TaskReminderPopup::TaskReminderPopup(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgTaskRmndr"));
    setWindowTitle(QStringLiteral("Task Reminder"));
    buildLayout();
    // Filling must come after buildLayout: FormCreate writes into the controls, and its m_filling
    // guard only matters once their change handlers are connected.
    FormCreate();
}

TaskReminderPopup::~TaskReminderPopup() = default;

void TaskReminderPopup::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto *dueRow = new QHBoxLayout;
    cboDueDate = new QDateEdit(this);
    cboDueDate->setObjectName(QStringLiteral("cboDueDate"));
    cboDueDate->setCalendarPopup(true);
    btnAddDay = new QPushButton(QStringLiteral("+ 1 day"), this);
    btnAddDay->setObjectName(QStringLiteral("btnAddDay"));
    dueRow->addWidget(cboDueDate, 1);
    dueRow->addWidget(btnAddDay);
    form->addRow(QStringLiteral("Due Date:"), dueRow);

    auto *timeRow = new QHBoxLayout;
    cboDueTime = new QTimeEdit(this);
    cboDueTime->setObjectName(QStringLiteral("cboDueTime"));
    cboDueTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    cboDueTime->setToolTip(QStringLiteral("Remind in 15 minutes."));
    btnAdd15Minutes = new QPushButton(QStringLiteral("+ 15 Minutes"), this);
    btnAdd15Minutes->setObjectName(QStringLiteral("btnAdd15Minutes"));
    timeRow->addWidget(cboDueTime, 1);
    timeRow->addWidget(btnAdd15Minutes);
    form->addRow(QStringLiteral("Remind @:"), timeRow);

    edClient = new QLineEdit(this);
    edClient->setObjectName(QStringLiteral("edClient"));
    edClient->setReadOnly(true);
    form->addRow(QStringLiteral("Regarding:"), edClient);
    edAction = new QLineEdit(this);
    edAction->setObjectName(QStringLiteral("edAction"));
    edAction->setReadOnly(true);
    form->addRow(QStringLiteral("Action:"), edAction);
    mmoDescription = new QPlainTextEdit(this);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    mmoDescription->setMinimumHeight(90);
    form->addRow(QStringLiteral("Description:"), mmoDescription);
    outer->addLayout(form);

    chkTaskDone = new QCheckBox(QStringLiteral("Task Completed"), this);
    chkTaskDone->setObjectName(QStringLiteral("chkTaskDone"));
    outer->addWidget(chkTaskDone);
    chkSwitchAccounts = new QCheckBox(this);
    chkSwitchAccounts->setObjectName(QStringLiteral("chkSwitchAccounts"));
    outer->addWidget(chkSwitchAccounts);
    lblCanSwitchMsg = new QLabel(this);
    lblCanSwitchMsg->setObjectName(QStringLiteral("lblCanSwitchMsg"));
    lblCanSwitchMsg->setWordWrap(true);
    outer->addWidget(lblCanSwitchMsg);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnStopReminders = new QPushButton(QStringLiteral("&Stop This Reminder"), this);
    btnStopReminders->setObjectName(QStringLiteral("btnStopReminders"));
    btnContinueReminders = new QPushButton(QStringLiteral("&Continue Reminding"), this);
    btnContinueReminders->setObjectName(QStringLiteral("btnContinueReminders"));
    btnContinueReminders->setDefault(true);
    buttons->addWidget(btnStopReminders);
    buttons->addWidget(btnContinueReminders);
    outer->addLayout(buttons);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    lblMultiReminderWarning = new QLabel(pnlBottom);
    lblMultiReminderWarning->setObjectName(QStringLiteral("lblMultiReminderWarning"));
    lblMultiReminderWarning->setWordWrap(true);
    bottom->addWidget(lblMultiReminderWarning);
    pnlBottom->hide();
    outer->addWidget(pnlBottom);
    setMinimumWidth(460);

    // The session's flags are captured by reference in the handlers below; FormCreate resets them
    // after filling.
    TaskChanges &flags = Session.TaskChangeFlags;
    connect(btnAddDay, &QPushButton::clicked, this, [this] {
        cboDueDate->setDate(cboDueDate->date().addDays(1));
        // Snoozing leaves only continuing open: "Stop This Reminder" and "Task Completed" stay
        // disabled from then on.
        continueOnly();
    });
    connect(btnAdd15Minutes, &QPushButton::clicked, this, [this] {
        cboDueTime->setTime(cboDueTime->time().addSecs(15 * 60));
        continueOnly();
    });
    // While "Task Completed" is ticked, the pop-up can only close through "Stop This Reminder".
    connect(chkTaskDone, &QCheckBox::toggled, this, [this](bool on) { btnContinueReminders->setEnabled(!on); });
    connect(mmoDescription, &QPlainTextEdit::textChanged, this, [this, &flags] {
        if (m_filling)
            return;
        // Text over the limit is cut to its first 1,000 characters, so a paste of 1,200 keeps the
        // first 1,000, and the cursor goes to the end. setPlainText fires this handler again,
        // which then finds the text within the limit.
        if (mmoDescription->toPlainText().size() > DescriptionLimit) {
            QTextCursor cursor = mmoDescription->textCursor();
            mmoDescription->setPlainText(mmoDescription->toPlainText().left(DescriptionLimit));
            cursor.setPosition(DescriptionLimit);
            mmoDescription->setTextCursor(cursor);
        }
        btnContinueReminders->setEnabled(true);
        flags.Description = flags.AnyChange = true;
    });
    connect(cboDueDate, &QDateEdit::dateChanged, this, [this, &flags] {
        if (!m_filling)
            flags.DueDate = flags.AnyChange = true;
    });
    connect(cboDueTime, &QTimeEdit::timeChanged, this, [this, &flags] {
        if (!m_filling)
            flags.DueTime = flags.AnyChange = true;
    });
    connect(btnStopReminders, &QPushButton::clicked, this, [this] { SaveAndExit(true); });
    connect(btnContinueReminders, &QPushButton::clicked, this, [this] { SaveAndExit(false); });
}

void TaskReminderPopup::FormCreate()
{
    m_filling = true;
    const Dataset &task = *m_dm.qPendRemind;
    // Reads a field of the current row as a string.
    const auto text = [&](const char *name) { return task.field(QString::fromLatin1(name)).asString(); };
    const QString assignee = text("PNAME").trimmed();
    const QString client = text("CLIENT");
    if (!assignee.isEmpty()) {
        setWindowTitle(QStringLiteral("Reminder For: ") + assignee);
        // This decides the background colour below: the own-reminder colour or the colleague's.
        m_own = IsOwnReminder(assignee, grUser.ProducerName);
        chkSwitchAccounts->setText(QStringLiteral("Go to the ") + client + QStringLiteral(" account when done."));
    } else {
        setWindowTitle(QStringLiteral("Unassigned Reminder"));
        // A task with no assignee gets the colleague's colour.
        m_own = false;
        chkSwitchAccounts->setText(QStringLiteral("Go to this task's account when done."));
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_own ? OwnColour : ColleagueColour);
    setPalette(pal);
    setAutoFillBackground(true);

    edClient->setText(client);
    const QDate due = task.field(QStringLiteral("DUE_DATE")).asDate();
    // A task without a valid due date starts at today's date.
    cboDueDate->setDate(due.isValid() ? due : QDate::currentDate());
    cboDueTime->setTime(task.field(QStringLiteral("DUE_TIME")).asTime());
    edAction->setText(text("ACTION_REQUIRED"));
    mmoDescription->setPlainText(text("DESCRIPTION").left(DescriptionLimit));
    // The flags are cleared after the controls are filled, so only the user's edits from here on
    // are recorded.
    Session.TaskChangeFlags = TaskChanges();
    m_filling = false;
}

QColor TaskReminderPopup::backgroundColour() const
{
    return palette().color(QPalette::Window);
}

void TaskReminderPopup::setWarningText(const QString &text)
{
    // Empty text hides the warning panel; any other text shows it.
    lblMultiReminderWarning->setText(text);
    pnlBottom->setVisible(!text.isEmpty());
}

void TaskReminderPopup::continueOnly()
{
    btnContinueReminders->setEnabled(true);
    btnStopReminders->setEnabled(false);
    chkTaskDone->setEnabled(false);
}

void TaskReminderPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TaskReminderPopup::FormShow()
{
    CenterFormOnMainForm(this);
    // Tag is set by ShowTaskReminder before exec, so 100 is already in place at the first show and
    // disables continuing.
    btnContinueReminders->setEnabled(Tag != 100);
    QApplication::beep();
    // A non-empty text lists why an account switch is not possible. The box is then unticked and
    // disabled, and the text is shown with carriage returns turned into line breaks.
    const QString reasons = CanSwitchAccounts(m_dm);
    chkSwitchAccounts->setEnabled(reasons.isEmpty());
    if (!reasons.isEmpty())
        chkSwitchAccounts->setChecked(false);
    lblCanSwitchMsg->setText(QString(reasons).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    lblCanSwitchMsg->setVisible(!reasons.isEmpty());
}

// Gathers the controls into ReminderEdits and hands them to SaveReminder, which returns the task's
// account number. On an exception the user is told and the dialog stays open. After a save, the
// account switch happens only if the box is enabled and ticked; then qPendRemind is closed and the
// dialog accepted.
bool TaskReminderPopup::SaveAndExit(bool stop)
{
    ReminderEdits edits;
    edits.dueDate = cboDueDate->date();
    edits.dueTime = cboDueTime->time();
    edits.action = edAction->text();
    edits.description = mmoDescription->toPlainText();
    edits.regarding = edClient->text();
    edits.taskDone = chkTaskDone->isChecked();
    edits.stopReminding = stop;
    qint64 account = 0;
    try {
        account = SaveReminder(m_dm, edits);
    } catch (const std::exception &) {
        ZQXTaskDlg(QStringLiteral("Changes to this task might not have been saved."), mtError, tcbOk, QString(),
                   QStringLiteral("Error encountered while saving."));
        return false;
    }
    if (chkSwitchAccounts->isEnabled() && chkSwitchAccounts->isChecked())
        TaskList::GoToAccount(m_dm, account);
    m_dm.qPendRemind->close();
    accept();
    return true;
}

TaskReminderPopup::Outcome TaskReminderPopup::ShowTaskReminder(DataModule &dm, QWidget *mainWindow, bool cancelledForGood,
                                                       const QString &warning)
{
    Outcome outcome;
    // While a pop-up is open, this returns an Outcome with shown false and leaves the dataset and
    // the open pop-up untouched.
    if (openPopup())
        return outcome;
    // The pop-up lives on this stack frame, so its controls are still readable after exec returns.
    TaskReminderPopup popup(dm, mainWindow);
    openPopup() = &popup;
    popup.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (cancelledForGood)
        popup.Tag = 100;
    popup.setWarningText(warning);
    outcome.shown = true;
    // result is Accepted only after a successful SaveAndExit; closing the window or pressing
    // Escape gives Rejected.
    outcome.result = popup.exec();
    // These are read whether or not the save happened, so after a rejection they hold the unsaved
    // values.
    outcome.taskDone = popup.chkTaskDone->isChecked();
    outcome.action = popup.edAction->text();
    outcome.client = popup.edClient->text();
    outcome.description = popup.mmoDescription->toPlainText();
    return outcome;
}

} // namespace zqx::accounts
