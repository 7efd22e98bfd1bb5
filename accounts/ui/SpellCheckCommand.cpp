/*
 * Spell-check commands built on LiveSpelling. One turns live spelling on for a memo that already
 * exists and reports how many words are not in the dictionary. One runs a modal editor over a
 * string and hands back the corrected text only on OK. The third wraps that editor around a
 * dataset field: it posts before reading the field and posts the correction afterwards. The count
 * reported is the size of the list misspelledWords returns for the text at the moment of checking.
 * Corrections made afterwards are not recounted.
 */
#include "accounts/ui/SpellCheckCommand.h"

#include "core/app/MessageService.h"
#include "core/ui/LiveSpelling.h"

#include "core/app/SessionState.h"
#include "core/app/SpellChecker.h"
#include "core/data/Dataset.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace zqx::accounts {

void SpellCheckMemo(LiveSpelling *spelling, QPlainTextEdit *memo)
{
    if (!spelling || !memo)
        return;
    // A false return from setEnabled is treated as "no dictionary". The memo is left as it is and
    // no count is given.
    if (!spelling->setEnabled(true)) {
        ZQXTaskDlg(QStringLiteral("Spell checking is not available: no dictionary was found."), mtInformation, tcbOk,
                   QString(), QStringLiteral("Spell Check"));
        return;
    }
    // The count covers the memo's current text. Focus moves to the memo so the underlines and
    // right-click corrections are at hand once the message closes. For example, a count of 1 reads
    // "1 word is …" and a count of 3 reads "3 words are …".
    const int count = int(spelling->misspelledWords(memo->toPlainText()).size());
    memo->setFocus();
    if (count == 0)
        ZQXTaskDlg(QStringLiteral("No spelling errors were found."), mtInformation, tcbOk, QString(),
                   QStringLiteral("Spell Check"));
    else
        ZQXTaskDlg(QString::number(count)
                       + (count == 1 ? QStringLiteral(" word is") : QStringLiteral(" words are"))
                       + QStringLiteral(" not in the dictionary. They are underlined; right-click one for "
                                        "corrections."),
                   mtInformation, tcbOk, QString(), QStringLiteral("Spell Check"));
}

bool SpellCheckText(QWidget *parent, QString &text)
{
    // The dialog lives on the stack and its widgets are its children. spelling is declared after
    // it, so spelling is destroyed first, while memo still exists.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgSpellCheck"));
    dialog.setWindowTitle(QStringLiteral("Spell Check"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *note = new QLabel(&dialog);
    layout->addWidget(note);
    auto *memo = new QPlainTextEdit(text, &dialog);
    memo->setObjectName(QStringLiteral("mmoSpellCheck"));
    layout->addWidget(memo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Same dictionary setup as the task dialog: en_US, plus the personal word file of the current
    // user's producer code.
    auto checker = std::make_shared<SpellChecker>(SpellChecker::defaultDictionaryFolders(), QStringLiteral("en_US"),
                                                  SpellChecker::personalWordsFileFor(grUser.ProducerCode));
    LiveSpelling spelling(memo, checker);
    if (!spelling.setEnabled(true)) {
        ZQXTaskDlg(QStringLiteral("Spell checking is not available: no dictionary was found."), mtInformation, tcbOk,
                   QString(), QStringLiteral("Spell Check"));
        return false;
    }
    // The memo starts out holding text, so counting text gives the count for what the editor
    // shows.
    const int count = int(spelling.misspelledWords(text).size());
    note->setText(count == 0 ? QStringLiteral("No spelling errors were found.")
                             : QString::number(count)
                                   + QStringLiteral(" word(s) not in the dictionary are underlined; right-click one "
                                                    "for corrections."));
    dialog.resize(520, 260);
    // Cancel or closing the window returns false and leaves text unchanged. Only an accepted
    // dialog overwrites it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = memo->toPlainText();
    return true;
}

void SpellCheckField(QWidget *parent, Dataset &dataset, const QString &field)
{
    // Any pending insert or edit is posted first, so the text read is the stored value and the
    // later edit() starts from Browse.
    if (dataset.state() != Dataset::State::Browse)
        dataset.post();
    QString text = dataset.field(field).asString();
    // On cancel the row stays as the first post left it.
    if (!SpellCheckText(parent, text))
        return;
    dataset.edit();
    dataset.field(field).setAsString(text);
    dataset.post();
}

} // namespace zqx::accounts
