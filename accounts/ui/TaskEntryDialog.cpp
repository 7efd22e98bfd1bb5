/*
 * Builds the task-entry dialog in code. The dialog fills its drop-downs from the database at
 * construction, appends the launching screen's policy lines on first show, and on OK validates,
 * posts any pending qPending edit and writes the task. Construction runs buildLayout, which
 * creates the widgets and connections, and then FormCreate, which reads the account key and the
 * lists. The event filter replaces typed apostrophes with TaskEntry::Curly's form and copies the
 * due date into the deadline on a double-click. The description is capped at
 * TaskEntry::DescriptionLength, and lblPct shows TaskEntry::RemainingText for it.
 */
#include "TaskEntryDialog.h"

#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/SpellCheckCommand.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "accounts/TaskHelpers.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/LiveSpelling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

const QString ErrorTitle = QStringLiteral("Error Message");

// Dates show month and day without leading zeros and a four-digit year, with a calendar drop-down.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    return edit;
}

QComboBox *comboBox(QWidget *parent, const char *name, bool editable)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    // NoInsert keeps typed text as the edit text only, without adding it to the list.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

// CustomizeWindowHint together with only WindowTitleHint drops the default title-bar buttons. The
// tool window also stays above other windows.
TaskEntryDialog::TaskEntryDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgPending"));
    setWindowTitle(QStringLiteral("Task Assignment (Things To Do)"));
    setSizeGripEnabled(true);
    setMinimumSize(394, 487);
    setMaximumWidth(468);
    // buildLayout must run first: FormCreate fills the combos and calls descriptionChanged, which
    // writes to lblPct.
    buildLayout();
    FormCreate();
}

TaskEntryDialog::~TaskEntryDialog() = default;

void TaskEntryDialog::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto *dueRow = new QHBoxLayout;
    cboDueDate = dateEdit(this, "cboDueDate");
    btnToday = new QPushButton(QStringLiteral("Today"), this);
    btnToday->setObjectName(QStringLiteral("btnToday"));
    // Today, spell check and Cancel are not auto-default, so Enter goes to OK, the one default
    // button.
    btnToday->setAutoDefault(false);
    dueRow->addWidget(cboDueDate, 1);
    dueRow->addWidget(btnToday);
    form->addRow(QStringLiteral("Due Date:"), dueRow);

    auto *reminderRow = new QHBoxLayout;
    ckReminder = new QCheckBox(QStringLiteral("Reminder"), this);
    ckReminder->setObjectName(QStringLiteral("ckReminder"));
    cboTime = new QTimeEdit(this);
    cboTime->setObjectName(QStringLiteral("cboTime"));
    cboTime->setDisplayFormat(QStringLiteral("h:mm AP"));
    // Disabled until Reminder is checked; the toggled connection below keeps the two in step.
    cboTime->setEnabled(false);
    reminderRow->addWidget(ckReminder);
    reminderRow->addWidget(cboTime, 1);
    form->addRow(QString(), reminderRow);

    cboAction = comboBox(this, "cboAction", true);
    // Typing in the action box stops at the column's length.
    cboAction->lineEdit()->setMaxLength(TaskEntry::ActionLength);
    form->addRow(QStringLiteral("Action:"), cboAction);
    cboClient = comboBox(this, "cboClient", true);
    form->addRow(QStringLiteral("Client:"), cboClient);
    cboProducer = comboBox(this, "cboProducer", true);
    form->addRow(QStringLiteral("Assign to:"), cboProducer);
    outer->addLayout(form);

    auto *descriptionHeader = new QHBoxLayout;
    descriptionHeader->addWidget(new QLabel(QStringLiteral("Description:"), this));
    descriptionHeader->addStretch(1);
    lblPct = new QLabel(this);
    lblPct->setObjectName(QStringLiteral("lblPct"));
    descriptionHeader->addWidget(lblPct);
    btnSpellCheck = new QPushButton(QStringLiteral("ABC"), this);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check"));
    btnSpellCheck->setAutoDefault(false);
    descriptionHeader->addWidget(btnSpellCheck);
    outer->addLayout(descriptionHeader);
    mmoDescription = new QPlainTextEdit(this);
    mmoDescription->setObjectName(QStringLiteral("mmoDescription"));
    outer->addWidget(mmoDescription, 1);

    auto *notice = new QGroupBox(this);
    auto *noticeLayout = new QVBoxLayout(notice);
    cxchckbxNoticeRequest = new QCheckBox(QStringLiteral("Task completion notice request."), notice);
    cxchckbxNoticeRequest->setObjectName(QStringLiteral("cxchckbxNoticeRequest"));
    noticeLayout->addWidget(cxchckbxNoticeRequest);
    auto *noticeForm = new QFormLayout;
    noticeForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblReportTo = new QLabel(QStringLiteral("Who to Notify:"), notice);
    lblReportTo->setObjectName(QStringLiteral("lblReportTo"));
    // The box is not editable. Its items carry the producer code as item data, and values() reads
    // that code back.
    cxLucboReportTo = comboBox(notice, "cxLucboReportTo", false);
    noticeForm->addRow(lblReportTo, cxLucboReportTo);
    lblDeadline = new QLabel(QStringLiteral("If not done by:"), notice);
    lblDeadline->setObjectName(QStringLiteral("lblDeadline"));
    cxdtedDeadline = dateEdit(notice, "cxdtedDeadline");
    noticeForm->addRow(lblDeadline, cxdtedDeadline);
    noticeLayout->addLayout(noticeForm);
    auto *note = new QLabel(QStringLiteral("Completion notice is given when task is marked done or on the above "
                                           "data, whichever is first."),
                            notice);
    note->setObjectName(QStringLiteral("lblNoticeNote"));
    note->setWordWrap(true);
    noticeLayout->addWidget(note);
    outer->addWidget(notice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("&OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    // A false result from setEnabled is not acted on here. The spell-check button's SpellCheckMemo
    // tries again and reports a missing dictionary.
    auto checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                  SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    m_spelling = new LiveSpelling(mmoDescription, checker, this);
    m_spelling->setEnabled(true);

    connect(btnToday, &QPushButton::clicked, this, [this] { cboDueDate->setDate(QDate::currentDate()); });
    connect(ckReminder, &QCheckBox::toggled, cboTime, &QWidget::setEnabled);
    connect(cxchckbxNoticeRequest, &QCheckBox::toggled, this, &TaskEntryDialog::NoticeRequestChanged);
    connect(mmoDescription, &QPlainTextEdit::textChanged, this, &TaskEntryDialog::descriptionChanged);
    connect(btnSpellCheck, &QPushButton::clicked, this, [this] { SpellCheckMemo(m_spelling, mmoDescription); });
    connect(OKBtn, &QPushButton::clicked, this, &TaskEntryDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Typed apostrophes become typographic ones in these boxes.
    for (QObject *o : {static_cast<QObject *>(cboAction->lineEdit()), static_cast<QObject *>(cboProducer->lineEdit()),
                       static_cast<QObject *>(mmoDescription)})
        o->installEventFilter(this);
    // A double-click on the date edit's text lands on its inner line edit, so both objects are
    // filtered.
    cxdtedDeadline->installEventFilter(this);
    if (auto *edit = cxdtedDeadline->findChild<QLineEdit *>())
        edit->installEventFilter(this);
}

void TaskEntryDialog::FormCreate()
{
    // An empty or non-numeric key gives 0.
    bool ok = true;
    PK_AtLaunch = TaskGlobals.ActivityLogAccountKey.toLongLong(&ok);
    if (!ok)
        PK_AtLaunch = 0;
    try {
        const QString connection = m_dm.IBCConnection1;
        QStringList actions = ActivityLogEntry::TopicValues(connection, QStringLiteral("Pending"));
        // Actions are sorted case-insensitively. The first is selected, or nothing (-1) when the
        // list is empty.
        actions.sort(Qt::CaseInsensitive);
        cboAction->addItems(actions);
        cboAction->setCurrentIndex(actions.isEmpty() ? -1 : 0);

        const QStringList clients = TaskEntry::ClientNames(connection, PK_AtLaunch);
        cboClient->addItems(clients);
        cboClient->setCurrentIndex(clients.isEmpty() ? -1 : 0);

        // Each producer goes into both boxes: the bare name in "Assign to", and ProducerChoiceText
        // with the code as data in the notice recipient box.
        for (const ProducerChoice &p : TaskEntry::Producers(connection)) {
            cboProducer->addItem(p.name);
            cxLucboReportTo->addItem(TaskEntry::ProducerChoiceText(p), p.code);
        }
        // The current user's name becomes the edit text even when it is not in the list.
        cboProducer->setEditText(grUser.ProducerName);
    } catch (const std::exception &) {
        QString text = QStringLiteral("Errors were encountered while opening the Pending Task window. It will not "
                                      "work properly. Close and try again.");
        if (!Session.CloudMode)
            text += QStringLiteral("\r\rSuggest restarting Windows.");
        ZQXTaskDlg(text, mtError, tcbOk, QString(), ErrorTitle);
    }
    // These steps follow the try block, so the due date, reminder time and label are set even when
    // loading failed.
    cboDueDate->setDate(QDate::currentDate());
    cboTime->setTime(TaskEntry::DefaultReminderTime(QTime::currentTime()));
    descriptionChanged();
    // The key is cleared so a later dialog does not pick up this account.
    TaskGlobals.ActivityLogAccountKey.clear();
}

void TaskEntryDialog::setClients(const QStringList &names, const QString &current)
{
    cboClient->clear();
    cboClient->addItems(names);
    cboClient->setEditText(current);
}

void TaskEntryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes hiding and reshowing the dialog skip FormShow, so the policy lines are not
    // appended twice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TaskEntryDialog::FormShow()
{
    CenterFormOnMainForm(this);
    // Lines are appended after any description an opener preset. A newline is inserted only when
    // the text does not already end with one. For example, "Call" plus the lines "A" and "B" gives
    // "Call\nA\nB".
    const QStringList lines = ActivityLogEntry::PolicyLines(LaunchSource, m_dm);
    if (!lines.isEmpty()) {
        QString text = mmoDescription->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        mmoDescription->setPlainText(text + lines.join(QLatin1Char('\n')));
    }
    // Run once at show so the notice controls start out matching the check box, and the deadline
    // matches any due date an opener preset.
    NoticeRequestChanged();
}

void TaskEntryDialog::selectRecipient(const QString &code)
{
    // findData gives -1 for an unknown code, which leaves no recipient selected.
    const int index = cxLucboReportTo->findData(code);
    cxLucboReportTo->setCurrentIndex(index);
}

void TaskEntryDialog::NoticeRequestChanged()
{
    const bool on = cxchckbxNoticeRequest->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblReportTo), static_cast<QWidget *>(cxLucboReportTo),
                       static_cast<QWidget *>(lblDeadline), static_cast<QWidget *>(cxdtedDeadline)})
        w->setEnabled(on);
    // Every toggle, on or off, resets the recipient and deadline, which discards earlier choices
    // in them.
    selectRecipient(grUser.ProducerCode);
    cxdtedDeadline->setDate(cboDueDate->date());
}

void TaskEntryDialog::descriptionChanged()
{
    const QString text = mmoDescription->toPlainText();
    if (text.length() > TaskEntry::DescriptionLength) {
        // Pasted text beyond the column's length is cut, as typing stops there.
        QSignalBlocker block(mmoDescription);
        mmoDescription->setPlainText(text.left(TaskEntry::DescriptionLength));
        mmoDescription->moveCursor(QTextCursor::End);
    }
    lblPct->setText(TaskEntry::RemainingText(mmoDescription->toPlainText()));
}

bool TaskEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The keypress is consumed, so only the curly form is inserted. Any filtered QLineEdit is
    // handled this way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == u"'") {
        if (auto *line = qobject_cast<QLineEdit *>(watched)) {
            line->insert(TaskEntry::Curly(QStringLiteral("'")));
            return true;
        }
        if (watched == mmoDescription) {
            mmoDescription->insertPlainText(TaskEntry::Curly(QStringLiteral("'")));
            return true;
        }
    }
    // Losing focus converts the whole text, which catches apostrophes that arrived by pasting. The
    // event still passes on.
    if (event->type() == QEvent::FocusOut && watched == mmoDescription) {
        const QString text = mmoDescription->toPlainText();
        if (text.contains(QLatin1Char('\'')))
            mmoDescription->setPlainText(TaskEntry::Curly(text));
    }
    // Whether the double-click lands on the date edit or its inner line edit, the deadline takes
    // the due date. The event is not consumed.
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == cxdtedDeadline || watched == cxdtedDeadline->findChild<QLineEdit *>()))
        cxdtedDeadline->setDate(cboDueDate->date());
    return QDialog::eventFilter(watched, event);
}

PendingTaskValues TaskEntryDialog::values() const
{
    PendingTaskValues task;
    task.accountKey = PK_AtLaunch;
    task.action = cboAction->currentText();
    task.client = cboClient->currentText();
    task.producer = cboProducer->currentText();
    task.description = mmoDescription->toPlainText();
    task.dueDate = cboDueDate->date();
    task.reminder = ckReminder->isChecked();
    // Seconds are dropped. Without a reminder the time is an invalid QTime.
    task.reminderTime = task.reminder ? QTime(cboTime->time().hour(), cboTime->time().minute()) : QTime();
    task.notice = cxchckbxNoticeRequest->isChecked();
    // The recipient is the selected item's producer code. It is empty when nothing is selected.
    task.notifyRecipient = cxLucboReportTo->currentData().toString();
    task.notifyDueDate = cxdtedDeadline->date();
    return task;
}

void TaskEntryDialog::OKBtnClick()
{
    const PendingTaskValues task = values();
    // A refusal is shown as a warning and the dialog stays open.
    if (const auto refusal = TaskEntry::Check(task)) {
        ZQXTaskDlg(refusal->text, mtWarning, tcbOk, QString(), refusal->title);
        return;
    }
    // A pending qPending edit is posted before writing. A failure is reported, but the write is
    // still attempted.
    try {
        if (!m_dm.qPending->isActive())
            m_dm.qPending->open();
        if (m_dm.qPending->state() != Dataset::State::Browse)
            m_dm.qPending->post();
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), ErrorTitle);
    }
    // The boxes show what is stored.
    cboClient->setEditText(TaskEntry::Curly(cboClient->currentText()));
    cboProducer->setEditText(TaskEntry::Curly(cboProducer->currentText()));
    if (mmoDescription->toPlainText().contains(QLatin1Char('\'')))
        mmoDescription->setPlainText(TaskEntry::Curly(mmoDescription->toPlainText()));
    try {
        // A failed write is reported, and the dialog still closes with accept.
        TaskEntry::Write(m_dm, task);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, QString(), ErrorTitle);
    }
    accept();
}

} // namespace zqx::accounts
