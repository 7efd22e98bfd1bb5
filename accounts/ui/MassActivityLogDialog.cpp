/*
 * Builds the campaign log-entry dialog and keeps its entry within MaxNotesLength characters. The
 * first showing fills in the defaults: the event only if the opener left it empty, the time stamp,
 * and the producer list with the current user selected. Log accepts only when the user, event and
 * entry are all non-blank after trimming. keepWithinLimit cuts over-long text on each change, and
 * the event filter beeps on key releases at the limit.
 */
#include "MassActivityLogDialog.h"

#include "accounts/ActivityLogEntry.h"
#include "core/data/DataModule.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/app/FeatureNotAvailable.h"
#include "core/ui/FormHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

MassActivityLogDialog::MassActivityLogDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgMassActivityLog"));
    setWindowTitle(QStringLiteral("Mass Activity Log"));
    auto *outer = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("You may edit this information to be a more meaningful log entry. This was "
                                           "taken from the campaign name and description."),
                            this);
    note->setWordWrap(true);
    outer->addWidget(note);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edEvent = new QLineEdit(this);
    edEvent->setObjectName(QStringLiteral("edEvent"));
    cboUser = new QComboBox(this);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    lblTimeStamp = new QLabel(this);
    lblTimeStamp->setObjectName(QStringLiteral("lblTimeStamp"));
    mmoNotes = new QPlainTextEdit(this);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    // Tab moves to the next control instead of typing a tab into the entry.
    mmoNotes->setTabChangesFocus(true);
    form->addRow(QStringLiteral("Event:"), edEvent);
    form->addRow(QStringLiteral("Logged By:"), cboUser);
    form->addRow(QStringLiteral("Time stamp:"), lblTimeStamp);
    form->addRow(QStringLiteral("Entry:"), mmoNotes);
    outer->addLayout(form, 1);

    auto *buttons = new QHBoxLayout;
    btnSpellCheck = new QPushButton(QStringLiteral("ABC"), this);
    btnSpellCheck->setObjectName(QStringLiteral("btnSpellCheck"));
    btnSpellCheck->setToolTip(QStringLiteral("Spell Check"));
    // Auto-default is off on ABC and Cancel so that Return in a line edit goes to Log, the default
    // button.
    btnSpellCheck->setAutoDefault(false);
    btnLog = new QPushButton(QStringLiteral("Log"), this);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    btnLog->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnSpellCheck);
    buttons->addStretch(1);
    buttons->addWidget(btnLog);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);

    connect(btnLog, &QPushButton::clicked, this, &MassActivityLogDialog::btnLogClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Spell checking only reports that it is not available.
    connect(btnSpellCheck, &QPushButton::clicked, this, [] { ShowNotAvailable(QStringLiteral("Spell checking")); });
    connect(mmoNotes, &QPlainTextEdit::textChanged, this, &MassActivityLogDialog::keepWithinLimit);
    mmoNotes->installEventFilter(this);
    resize(460, 320);
}

MassActivityLogDialog::~MassActivityLogDialog() = default;

QString MassActivityLogDialog::event() const
{
    return edEvent->text();
}

QString MassActivityLogDialog::user() const
{
    return cboUser->currentText();
}

QString MassActivityLogDialog::notes() const
{
    return mmoNotes->toPlainText();
}

void MassActivityLogDialog::showEvent(QShowEvent *event)
{
    // m_shown makes a later hide and show keep the user's edits and producer choice instead of
    // loading them again.
    if (!m_shown)
        FormShow();
    QDialog::showEvent(event);
}

void MassActivityLogDialog::FormShow()
{
    m_shown = true;
    CenterFormOnMainForm(this);
    // Keeps an event the opener pre-filled and fills in the default only when the field is empty.
    if (edEvent->text().isEmpty())
        edEvent->setText(ActivityLogEntry::UserDefaultEvent());
    lblTimeStamp->setText(ActivityLogEntry::StampText(QDateTime::currentDateTime()));
    cboUser->clear();
    // A failed producer query shows an error but the dialog goes on; the list then holds at most
    // the current user.
    try {
        cboUser->addItems(ActivityLogEntry::ProducerNames(m_dm.IBCConnection1));
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Couldn't get the producer list."), mtError);
    }
    // The current user is appended when missing from the list. An empty name leaves index -1, so
    // nothing is selected, user() is empty and btnLogClick reports it as missing.
    int index = cboUser->findText(grUser.ProducerName);
    if (index < 0 && !grUser.ProducerName.isEmpty()) {
        cboUser->addItem(grUser.ProducerName);
        index = cboUser->count() - 1;
    }
    cboUser->setCurrentIndex(index);
}

void MassActivityLogDialog::btnLogClick()
{
    // Each part is trimmed, so text made only of spaces counts as missing. Any non-empty text from
    // MissingInfoText keeps the dialog open.
    const QString missing = ActivityLogEntry::MissingInfoText(false, user().trimmed().isEmpty(),
                                                              event().trimmed().isEmpty(),
                                                              notes().trimmed().isEmpty());
    if (!missing.isEmpty()) {
        ZQXTaskDlg(missing, mtError, tcbOk, QString(), QStringLiteral("Incomplete"));
        return;
    }
    accept();
}

void MassActivityLogDialog::keepWithinLimit()
{
    const QString text = mmoNotes->toPlainText();
    if (text.size() <= MaxNotesLength)
        return;
    // A paste past the limit keeps what fits.
    QSignalBlocker block(mmoNotes);
    // QSignalBlocker stops setPlainText from firing textChanged back into this slot. For example,
    // a paste that makes the text 1030 characters long keeps the first 1022, and the cursor goes
    // to the end.
    mmoNotes->setPlainText(text.left(MaxNotesLength));
    mmoNotes->moveCursor(QTextCursor::End);
    QApplication::beep();
}

bool MassActivityLogDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Beeps on each key release while the entry is at or over the limit, so a key that added
    // nothing at 1022 characters is still signalled; the event is passed on unchanged.
    if (watched == mmoNotes && event->type() == QEvent::KeyRelease
        && mmoNotes->toPlainText().size() >= MaxNotesLength)
        QApplication::beep();
    return QDialog::eventFilter(watched, event);
}

} // namespace zqx::accounts
