/*
 * Builds and runs the dialog that writes one activity-log entry for an account. The constructor
 * lays out the widgets, stamps the time and, outside the pending context, loads the account header
 * and members. The first show event then fills the user and activity lists, presets the activity
 * and appends policy lines. Member names in cboMembers pair by index with their keys, held as text
 * in the hidden MemberIDListBox, and iMemberID follows the picked item or drops to 0 when a name
 * is typed. Both log buttons confirm a changed user, validate, write through
 * ActivityLogEntry::Write and close only when the write succeeded. TaskGlobals.ActivityLogContext
 * is shared: "PENDING" leaves account and members to the opener, and a successful write or any
 * close clears it.
 */
#include "ActivityLogDialog.h"

#include "accounts/ActivityLogEntry.h"
#include "accounts/ui/SpellCheckCommand.h"
#include "accounts/AccountNavigation.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ListLookupDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zqx::accounts {

namespace {

const QString Pending = QStringLiteral("PENDING");
const QString EoTitle = QStringLiteral("POSSIBLE E&O VIOLATION");

// True when the shared context is "PENDING". The constructor, FormShow and the member close-up use
// it to skip account loading, list merging and key picking.
bool isPending()
{
    return TaskGlobals.ActivityLogContext == Pending;
}

// Word wrap lets the long step texts fit inside the panel's fixed 320-pixel width.
QLabel *stepLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

ActivityLogDialog::ActivityLogDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgActivityLog"));
    setWindowTitle(QStringLiteral("Activity Log"));
    buildLayout();
    // The stamp shows the time the dialog was created, not the time the row is written.
    lblTimeStamp->setText(ActivityLogEntry::StampText(QDateTime::currentDateTime()));
    resize(440, sizeHint().height());
    // A task's completion brings its own account and members.
    if (isPending())
        return;
    // The household's PK_ID wins whenever the household dataset is open and has a row. Otherwise
    // the session's current account is used, and the header prefers the entity name.
    qint64 key = Session.CurrentAccountID;
    if (m_dm.qHousehold->isActive() && !m_dm.qHousehold->isEmpty())
        key = m_dm.qHousehold->field(QStringLiteral("PK_ID")).asInteger();
    loadAccount(key, true);
}

ActivityLogDialog::~ActivityLogDialog() = default;

void ActivityLogDialog::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    lblAccountName = new QLabel(this);
    lblAccountName->setObjectName(QStringLiteral("lblAccountName"));
    lblAccountName->setAlignment(Qt::AlignCenter);
    QFont headerFont = lblAccountName->font();
    headerFont.setBold(true);
    // The header is 1.2 times the default size; for example, 9 pt becomes 10.8 pt.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.2);
    lblAccountName->setFont(headerFont);
    outer->addWidget(lblAccountName);

    auto *row = new QHBoxLayout;
    outer->addLayout(row, 1);

    // The steps for logging to another account, shown on request.
    pnlOtherAccount = new QFrame(this);
    pnlOtherAccount->setObjectName(QStringLiteral("pnlOtherAccount"));
    pnlOtherAccount->setFrameShape(QFrame::StyledPanel);
    pnlOtherAccount->setFixedWidth(320);
    auto *steps = new QVBoxLayout(pnlOtherAccount);
    steps->addWidget(stepLabel(
        QStringLiteral("Enter a log for a different account without going to that account.  Select carefully."),
        pnlOtherAccount));
    steps->addWidget(stepLabel(QStringLiteral("Steps:"), pnlOtherAccount));
    steps->addWidget(stepLabel(QStringLiteral("1. Click the \"Select other account\" button below."), pnlOtherAccount));
    steps->addWidget(stepLabel(QStringLiteral("2. Select the Account to receive the new log. "), pnlOtherAccount));
    steps->addWidget(stepLabel(QStringLiteral("3. If you got the wrong account, repeat 1 & 2."), pnlOtherAccount));
    steps->addWidget(stepLabel(QStringLiteral("4. Make sure to select the other account's member."), pnlOtherAccount));
    btnSelectAccount = new QPushButton(QStringLiteral("Click here to select the other Account"), pnlOtherAccount);
    btnSelectAccount->setObjectName(QStringLiteral("btnSelectAccount"));
    btnSelectAccount->setAutoDefault(false);
    steps->addWidget(btnSelectAccount);
    steps->addStretch(1);
    // Stays hidden until btnChangeAccountsClick(false) shows it and widens the dialog.
    pnlOtherAccount->hide();
    row->addWidget(pnlOtherAccount);

    auto *entry = new QVBoxLayout;
    row->addLayout(entry, 1);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    entry->addLayout(form, 1);

    // NoInsert stops typed text from becoming a new item. This keeps cboMembers' item count equal
    // to MemberIDListBox's rows.
    auto combo = [this](const char *name, bool editable) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(editable);
        box->setMinimumWidth(250);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->setInsertPolicy(QComboBox::NoInsert);
        return box;
    };
    cboMembers = combo("cboMembers", true);
    cboEvents = combo("cboEvents", true);
    cboUser = combo("cboUser", false);
    lblTimeStamp = new QLabel(this);
    lblTimeStamp->setObjectName(QStringLiteral("lblTimeStamp"));
    mmoNotes = new QPlainTextEdit(this);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    mmoNotes->setTabChangesFocus(true);
    mmoNotes->setMinimumHeight(120);
    form->addRow(QStringLiteral("Member:"), cboMembers);
    form->addRow(QStringLiteral("Activity:"), cboEvents);
    form->addRow(QStringLiteral("By:"), cboUser);
    form->addRow(QStringLiteral("Stamp:"), lblTimeStamp);
    form->addRow(QStringLiteral("Entry:"), mmoNotes);

    btnChangeAccounts = new QPushButton(QStringLiteral("Click here to make a Log entry for a different account"), this);
    btnChangeAccounts->setObjectName(QStringLiteral("btnChangeAccounts"));
    btnChangeAccounts->setToolTip(QStringLiteral("Right click for immediate Browse list (faster)."));
    btnChangeAccounts->setAutoDefault(false);
    btnChangeAccounts->setMinimumWidth(250);
    entry->addWidget(btnChangeAccounts);

    // Never added to a layout. Row i holds, as text, the key of cboMembers item i.
    MemberIDListBox = new QListWidget(this);
    MemberIDListBox->setObjectName(QStringLiteral("MemberIDListBox"));
    MemberIDListBox->hide();

    auto *buttons = new QHBoxLayout;
    btnSpellCheck = new QPushButton(QStringLiteral("ABC"), this);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check"));
    btnSpellCheck->setAutoDefault(false);
    btnLogAndFU = new QPushButton(QStringLiteral("Log && Follow-u&p"), this);
    btnLogAndFU->setObjectName(QStringLiteral("btnLogAndFU"));
    btnLogAndFU->setAutoDefault(false);
    btnLogOnly = new QPushButton(QStringLiteral("Log &Only"), this);
    btnLogOnly->setObjectName(QStringLiteral("btnLogOnly"));
    // Only Log Only is the default button; the others have autoDefault off, so Enter still means
    // Log Only whichever button has focus.
    btnLogOnly->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnSpellCheck);
    buttons->addStretch(1);
    buttons->addWidget(btnLogAndFU);
    buttons->addWidget(btnLogOnly);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    connect(btnLogOnly, &QPushButton::clicked, this, &ActivityLogDialog::btnLogOnlyClick);
    connect(btnLogAndFU, &QPushButton::clicked, this, &ActivityLogDialog::btnLogAndFUClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The check works on a copy of the notes, which are replaced only when SpellCheckText returns
    // true.
    connect(btnSpellCheck, &QPushButton::clicked, this, [this] {
        QString text = mmoNotes->toPlainText();
        if (SpellCheckText(this, text))
            mmoNotes->setPlainText(text);
    });
    connect(btnChangeAccounts, &QPushButton::clicked, this, [this] { btnChangeAccountsClick(false); });
    connect(btnSelectAccount, &QPushButton::clicked, this, &ActivityLogDialog::btnSelectAccountClick);
    // activated fires only on a user's pick, so the setCurrentIndex calls in code do not reach
    // these close-ups.
    connect(cboMembers, &QComboBox::activated, this, &ActivityLogDialog::cboMembersCloseUp);
    connect(cboUser, &QComboBox::activated, this, &ActivityLogDialog::cboUserCloseUp);
    // A name typed by hand has no member key.
    connect(cboMembers->lineEdit(), &QLineEdit::textEdited, this, [this] { iMemberID = 0; });
    // Any text in the notes disables the button. Clicking it clears the notes, so an entry in
    // progress cannot be wiped this way.
    connect(mmoNotes, &QPlainTextEdit::textChanged, this,
            [this] { btnChangeAccounts->setEnabled(mmoNotes->document()->isEmpty()); });

    // The filters turn typed apostrophes into backquotes and catch right clicks on the
    // change-accounts button.
    cboMembers->lineEdit()->installEventFilter(this);
    cboEvents->lineEdit()->installEventFilter(this);
    mmoNotes->installEventFilter(this);
    btnChangeAccounts->installEventFilter(this);
}

// Missing keys are padded with 0. For example, names {A, B} with keys {7} give rows "7" and "0";
// applyRequest passes no keys, so every row is 0. The box ends with no selection and empty text.
void ActivityLogDialog::setMembers(const QStringList &names, const QList<qint64> &keys)
{
    cboMembers->clear();
    MemberIDListBox->clear();
    for (int i = 0; i < names.size(); ++i) {
        cboMembers->addItem(names.at(i));
        MemberIDListBox->addItem(QString::number(i < keys.size() ? keys.at(i) : 0));
    }
    cboMembers->setCurrentIndex(-1);
    cboMembers->setEditText(QString());
}

// Blank or whitespace-only entries and exact duplicates are dropped, but sorting ignores case, so
// "call" and "Call" both stay. The typed text survives the clear, and item 0 is a single space.
void ActivityLogDialog::setEvents(const QStringList &events)
{
    QStringList sorted;
    for (const QString &e : events) {
        if (!e.trimmed().isEmpty() && !sorted.contains(e))
            sorted << e;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    const QString text = cboEvents->currentText();
    cboEvents->clear();
    cboEvents->addItem(QStringLiteral(" "));
    cboEvents->addItems(sorted);
    cboEvents->setEditText(text);
}

// iMemberID is reset because a key picked earlier belongs to the previous account.
void ActivityLogDialog::loadAccount(qint64 key, bool preferEntity)
{
    KeyValue = key;
    lblAccountName->setText(ActivityLogEntry::AccountHeader(m_dm.IBCConnection1, key, preferEntity));
    QStringList names;
    QList<qint64> keys;
    for (const ActivityLogMember &m : ActivityLogEntry::Members(m_dm.IBCConnection1, key)) {
        names << m.name;
        keys << m.key;
    }
    setMembers(names, keys);
    iMemberID = 0;
}

// m_shown makes FormShow run only on the first show, not again after hide() and a later show.
void ActivityLogDialog::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void ActivityLogDialog::FormShow()
{
    // Also set here, so a direct call made before the dialog is shown stops the show event from
    // running FormShow a second time.
    m_shown = true;
    CenterFormOnMainForm(this);
    // Failures in the pending datasets' checkBrowseMode are swallowed, and the dialog opens
    // anyway.
    for (Dataset *tasks : {m_dm.qPending, m_dm.qPendGrid}) {
        try {
            if (tasks->isActive())
                tasks->checkBrowseMode();
        } catch (const std::exception &) {
            // The task's own rules told the user why it was not saved.
        }
    }
    const QString userDefault = ActivityLogEntry::UserDefaultEvent();

    cboUser->clear();
    try {
        // If loading the names fails, the box stays empty and setCurrentUserInBox still adds the
        // current user.
        cboUser->addItems(ActivityLogEntry::ProducerNames(m_dm.IBCConnection1));
    } catch (const std::exception &) {
        // The current user is still offered below.
    }
    setCurrentUserInBox();

    // Outside the pending context, existing items after the blank at index 0 are merged with the
    // AccountEvents topic values and deduplicated. In the pending context, the opener's list is
    // kept, and an empty box gets only the lone blank.
    if (!isPending()) {
        QStringList events;
        for (int i = 1; i < cboEvents->count(); ++i)
            events << cboEvents->itemText(i);
        events << ActivityLogEntry::TopicValues(m_dm.IBCConnection1, QStringLiteral("AccountEvents"));
        setEvents(events);
    } else if (cboEvents->count() == 0) {
        setEvents({});
    }
    // The preset is chosen from the context, the user's default event and any event the opener
    // left in Session.ActivityLogEvent.
    cboEvents->setEditText(
        ActivityLogEntry::PresetEvent(TaskGlobals.ActivityLogContext, userDefault, Session.ActivityLogEvent));
    // The opener's event is for this entry only.
    Session.ActivityLogEvent.clear();

    // The policy lines go after any notes already present, such as an opener's notes, and always
    // start on a fresh line.
    const QStringList lines = ActivityLogEntry::PolicyLines(LaunchSource, m_dm);
    if (!lines.isEmpty()) {
        QString notes = mmoNotes->toPlainText();
        if (!notes.isEmpty() && !notes.endsWith(QLatin1Char('\n')))
            notes += QLatin1Char('\n');
        mmoNotes->setPlainText(notes + lines.join(QLatin1Char('\n')));
    }
    cboMembers->setFocus();
}

// Uses an exact text match. A missing, non-empty name is appended and selected; an empty name that
// matches nothing leaves index -1, which clears the selection.
void ActivityLogDialog::setCurrentUserInBox()
{
    int index = cboUser->findText(grUser.ProducerName);
    if (index < 0 && !grUser.ProducerName.isEmpty()) {
        cboUser->addItem(grUser.ProducerName);
        index = cboUser->count() - 1;
    }
    cboUser->setCurrentIndex(index);
}

bool ActivityLogDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A typed apostrophe is inserted as a backquote in the two combo edits and in the notes.
        // Returning true keeps the original key from reaching them.
        if (key->text() == u"'") {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                edit->insert(QStringLiteral("`"));
                return true;
            }
            if (watched == mmoNotes) {
                mmoNotes->textCursor().insertText(QStringLiteral("`"));
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == mmoNotes) {
        // Pasted text keeps its apostrophes until the entry is left.
        const QString notes = mmoNotes->toPlainText();
        // The notes are rewritten only when they contain an apostrophe, so leaving the notes
        // otherwise does not reset their cursor.
        if (notes.contains(QLatin1Char('\'')))
            mmoNotes->setPlainText(ActivityLogEntry::BackQuoted(notes));
    } else if (event->type() == QEvent::MouseButtonPress && watched == btnChangeAccounts) {
        // A right click skips the steps panel, but only while the button is enabled. Returning
        // true stops the press from also reaching the button.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && btnChangeAccounts->isEnabled()) {
            btnChangeAccountsClick(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ActivityLogDialog::cboMembersCloseUp(int index)
{
    // In the pending context the picked member's key is not taken, and iMemberID keeps its value.
    if (isPending() || index < 0 || index >= MemberIDListBox->count())
        return;
    iMemberID = MemberIDListBox->item(index)->text().toLongLong();
}

void ActivityLogDialog::cboUserCloseUp(int)
{
    if (cboUser->currentText() == grUser.ProducerName)
        return;
    // Picking anyone other than the current user asks first; any answer but Yes puts the current
    // user back.
    const int answer = ZQXTaskDlg(grUser.ProducerName + QStringLiteral(" is the current user. Do you really want to "
                                                                       "make this change?"),
                                  mtWarning, tcbYes | tcbNo, QString(), EoTitle);
    if (answer != mrYes)
        setCurrentUserInBox();
}

// Asks again at write time. On No the box reverts to the current user and the write goes on,
// credited to them.
void ActivityLogDialog::confirmCreditedUser()
{
    const QString name = cboUser->currentText();
    if (name == grUser.ProducerName)
        return;
    const int answer = ZQXTaskDlg(grUser.ProducerName + QStringLiteral(" is the current user. You are trying to "
                                                                       "credit this entry to ")
                                      + name + QStringLiteral(". Do you really want to do that?"),
                                  mtWarning, tcbYes | tcbNo, QString(), EoTitle);
    if (answer != mrYes)
        setCurrentUserInBox();
}

bool ActivityLogDialog::validEntry()
{
    // Each of the four fields counts as missing when empty after trimming. An empty message means
    // nothing is missing.
    const QString missing = ActivityLogEntry::MissingInfoText(
        cboMembers->currentText().trimmed().isEmpty(), cboUser->currentText().trimmed().isEmpty(),
        cboEvents->currentText().trimmed().isEmpty(), mmoNotes->toPlainText().trimmed().isEmpty());
    if (missing.isEmpty())
        return true;
    ZQXTaskDlg(missing, mtInformation, tcbOk, QString(), QStringLiteral("Incomplete"));
    return false;
}

bool ActivityLogDialog::doLogEntry()
{
    // memberKey stays 0 when the member name was typed rather than picked.
    ActivityLogRow row;
    row.accountKey = KeyValue;
    row.memberKey = iMemberID;
    row.memberName = cboMembers->currentText();
    row.logType = cboEvents->currentText();
    row.notes = mmoNotes->toPlainText();
    row.producerName = cboUser->currentText();
    try {
        ActivityLogEntry::Write(m_dm, row);
    } catch (const std::exception &) {
        // The dialog stays open with the entry, so the user can try again.
        ZQXTaskDlg(QStringLiteral("Activity log probably not saved"), mtInformation, tcbOk, QString(),
                   QStringLiteral("Error Posting."));
        return false;
    }
    // The context is cleared only after a successful write; on failure it stays until done() runs.
    TaskGlobals.ActivityLogContext.clear();
    return true;
}

void ActivityLogDialog::btnLogOnlyClick()
{
    confirmCreditedUser();
    if (!validEntry())
        return;
    if (doLogEntry())
        accept();
}

void ActivityLogDialog::btnLogAndFUClick()
{
    confirmCreditedUser();
    if (!validEntry())
        return;
    if (!doLogEntry())
        return;
    // The dialog hides before the follow-up starts. TaskGlobals.ActivityLogAccountKey is set to
    // this entry's account before CreateFollowupFromLog runs.
    hide();
    TaskGlobals.ActivityLogAccountKey = QString::number(KeyValue);
    QStringList clients;
    // Every member name in the box is passed as a client, not only the one picked.
    for (int i = 0; i < cboMembers->count(); ++i)
        clients << cboMembers->itemText(i);
    try {
        // The notes and the member name are backquoted before they are passed on; the user name is
        // not.
        CreateFollowupFromLog(ActivityLogEntry::BackQuoted(mmoNotes->toPlainText()),
                              ActivityLogEntry::BackQuoted(cboMembers->currentText()), cboUser->currentText(), clients);
    } catch (const std::exception &) {
        // The entry is saved; a follow-up that could not be offered costs
        // the user only the shortcut.
    }
    accept();
}

void ActivityLogDialog::btnChangeAccountsClick(bool immediate)
{
    // The notes are cleared on both paths, before any account is chosen.
    mmoNotes->clear();
    if (immediate) {
        CenterFormOnMainForm(this);
        btnSelectAccountClick();
        return;
    }
    pnlOtherAccount->show();
    // 780 pixels leaves room for the 320-pixel steps panel beside the entry fields.
    resize(780, height());
    CenterFormOnMainForm(this);
}

void ActivityLogDialog::btnSelectAccountClick()
{
    // The deleted-accounts flag picks both the browse SQL and the window title.
    const bool deleted = Session.ShowingDeletedAccounts;
    ListLookupDialog lookup(m_dm.IBCConnection1, this);
    lookup.setWindowTitle(deleted ? QStringLiteral("Browse Deleted Accounts") : QStringLiteral("Browse Accounts"));
    qint64 chosen = 0;
    // The button stays disabled while the lookup runs, so the lookup cannot be opened a second
    // time from inside it.
    btnSelectAccount->setEnabled(false);
    try {
        lookup.qListLookup->setSql(AccountNavigation::BrowseSql(deleted));
        lookup.qListLookup->open();
        lookup.DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lookup.rebuildColumns();
        // Column 0 is hidden. The widths fill columns 1 to 6 only where the result has them; for
        // example, 4 fields give columns 1 to 3 the widths 100, 100 and 145.
        lookup.DBGrid1->setColumnHidden(0, true);
        const int widths[] = {100, 100, 145, 120, 120, 120};
        for (int i = 0; i < 6 && i + 1 < lookup.qListLookup->fieldCount(); ++i)
            lookup.DBGrid1->setColumnWidth(i + 1, widths[i]);
        lookup.fillSearchFields(true);
        lookup.btnOK->setDefault(true);
        lookup.resize(790, lookup.height());
        if (lookup.exec() == QDialog::Accepted && !lookup.qListLookup->isEmpty())
            chosen = lookup.qListLookup->field(QStringLiteral("PK_ID")).asInteger();
    } catch (const std::exception &e) {
        ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
    }
    // The lookup is closed and the button re-enabled even after an exception. A chosen key of 0
    // means cancel, an empty result or an error, and the account stays as it was.
    lookup.qListLookup->close();
    btnSelectAccount->setEnabled(true);
    if (chosen != 0)
        loadAccount(chosen, false);
}

// Every way of closing, including Accept, Cancel and Esc, clears the shared context.
void ActivityLogDialog::done(int result)
{
    TaskGlobals.ActivityLogContext.clear();
    QDialog::done(result);
}

} // namespace zqx::accounts
