/*
 * Collects an account review's date, privacy choice, recommendations and client comment in a modal
 * dialog, and callers read them through the getters after OK. The comment memo starts with a grey
 * placeholder. clearPlaceholder() removes it when the memo first gets focus, through the event
 * filter, and again on OK, so an untouched placeholder yields an empty comment. Ticking the
 * suggestions box appends text built by AccountReviewSuggestions from the data module for today
 * and shows a red warning. Unticking it empties the suggestions memo and hides the warning.
 */
#include "accounts/ui/AccountReviewEditor.h"

#include "accounts/AccountReviewSuggestions.h"
#include "core/ui/FormHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::accounts {

AccountReviewEditor::AccountReviewEditor(DataModule &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("dlgAccntReviewEditor"));
    setWindowTitle(QStringLiteral("Account Review Suggestion Editor"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Review Date:"), this));
    // The date is set again on every showing in showEvent, so a dialog reused on a later day still
    // starts at that day.
    cxDateEdit_ReviewDate = new QDateEdit(QDate::currentDate(), this);
    cxDateEdit_ReviewDate->setObjectName(QStringLiteral("cxDateEdit_ReviewDate"));
    cxDateEdit_ReviewDate->setCalendarPopup(true);
    cxDateEdit_ReviewDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    top->addWidget(cxDateEdit_ReviewDate);
    top->addSpacing(16);
    cbIncludePrivacyInfo = new QCheckBox(QStringLiteral("Include Privacy Info."), this);
    cbIncludePrivacyInfo->setObjectName(QStringLiteral("cbIncludePrivacyInfo"));
    // Privacy info is included unless the user unticks it.
    cbIncludePrivacyInfo->setChecked(true);
    top->addWidget(cbIncludePrivacyInfo);
    top->addStretch(1);
    layout->addLayout(top);

    layout->addWidget(new QLabel(QStringLiteral("Enter your recommendations below."), this));
    mmoSuggestions = new QPlainTextEdit(this);
    mmoSuggestions->setObjectName(QStringLiteral("mmoSuggestions"));
    // The stretch factors 3 and 2 split the extra height: the suggestions memo gets three fifths
    // of it and the comments memo two fifths.
    layout->addWidget(mmoSuggestions, 3);
    chkLetZQXdoIt = new QCheckBox(QStringLiteral("Check this box for suggestions."), this);
    chkLetZQXdoIt->setObjectName(QStringLiteral("chkLetZQXdoIt"));
    layout->addWidget(chkLetZQXdoIt);
    lblReviewWarning = new QLabel(
        QStringLiteral("Please review the above recommendations now. Make any necessary changes before printing."),
        this);
    lblReviewWarning->setObjectName(QStringLiteral("lblReviewWarning"));
    lblReviewWarning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblReviewWarning->setWordWrap(true);
    // The warning stays hidden until the suggestions box is ticked.
    lblReviewWarning->setVisible(false);
    layout->addWidget(lblReviewWarning);

    auto *commentHeader = new QLabel(
        QStringLiteral("OPTIONAL: Include recent conversations. Example: upcoming event (college, business expense, "
                       "etc)."),
        this);
    commentHeader->setWordWrap(true);
    layout->addWidget(commentHeader);
    mmoClientComment = new QPlainTextEdit(this);
    mmoClientComment->setObjectName(QStringLiteral("mmoClientComment"));
    // The grey colour marks the placeholder; clearPlaceholder() resets the style so typed text is
    // not grey.
    mmoClientComment->setPlainText(CommentPlaceholder());
    mmoClientComment->setStyleSheet(QStringLiteral("color: gray;"));
    // The filter lets the first focus-in on this memo remove the placeholder.
    mmoClientComment->installEventFilter(this);
    layout->addWidget(mmoClientComment, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(chkLetZQXdoIt, &QCheckBox::toggled, this, &AccountReviewEditor::suggestionsToggled);
    connect(btnOK, &QPushButton::clicked, this, &AccountReviewEditor::okClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 600);
}

QString AccountReviewEditor::CommentPlaceholder()
{
    // The six leading line breaks push the message down inside the memo. clearPlaceholder()
    // recognises the placeholder by the phrase "Leave empty to manually", so any new wording must
    // keep that phrase.
    return QStringLiteral("\n\n\n\n\n\n"
                          "      Leave empty to manually enter \n"
                          "      comments during the interview.\n"
                          "\n"
                          "      What you enter here will be\n"
                          "      printed on the review form.");
}

QDate AccountReviewEditor::reviewDate() const
{
    return cxDateEdit_ReviewDate->date();
}

QString AccountReviewEditor::suggestions() const
{
    return mmoSuggestions->toPlainText();
}

QString AccountReviewEditor::clientComment() const
{
    return mmoClientComment->toPlainText();
}

bool AccountReviewEditor::includePrivacyInfo() const
{
    return cbIncludePrivacyInfo->isChecked();
}

void AccountReviewEditor::clearPlaceholder()
{
    // The memo is scanned line by line for the marker phrase. If found, the whole memo is cleared,
    // including any text the user typed around it. If the phrase is gone, the text and the grey
    // style stay as they are.
    const QStringList lines = mmoClientComment->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Leave empty to manually"))) {
            mmoClientComment->clear();
            mmoClientComment->setStyleSheet(QString());
            return;
        }
    }
}

bool AccountReviewEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus-in on the comment memo is acted on, and the event is still passed to the base
    // class, so the memo receives its focus normally.
    if (watched == mmoClientComment && event->type() == QEvent::FocusIn)
        clearPlaceholder();
    return QDialog::eventFilter(watched, event);
}

void AccountReviewEditor::showEvent(QShowEvent *event)
{
    // The base handler runs first; centring then uses the dialog's shown size, and the date is
    // reset to today.
    QDialog::showEvent(event);
    CenterFormOnMainForm(this);
    cxDateEdit_ReviewDate->setDate(QDate::currentDate());
}

void AccountReviewEditor::suggestionsToggled(bool on)
{
    if (on) {
        // Build's text is appended directly after whatever the memo already holds, with no
        // separator. An empty result changes nothing, but the warning is still shown.
        const QString text = AccountReviewSuggestions::Build(m_dm, QDate::currentDate());
        if (!text.isEmpty())
            mmoSuggestions->setPlainText(mmoSuggestions->toPlainText() + text);
        lblReviewWarning->setVisible(true);
    } else {
        // Unticking empties the memo entirely, including anything typed or pasted there, not only
        // the appended suggestions.
        mmoSuggestions->clear();
        lblReviewWarning->setVisible(false);
    }
}

void AccountReviewEditor::okClicked()
{
    // An untouched placeholder never reaches the review.
    clearPlaceholder();
    accept();
}

} // namespace zqx::accounts
