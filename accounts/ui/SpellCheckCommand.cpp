#include "accounts/ui/SpellCheckCommand.h"

#include "core/app/MessageService.h"
#include "core/ui/LiveSpelling.h"

#include <QPlainTextEdit>

namespace zqx::accounts {

void SpellCheckMemo(LiveSpelling *spelling, QPlainTextEdit *memo)
{
    if (!spelling || !memo)
        return;
    if (!spelling->setEnabled(true)) {
        ZQXTaskDlg(QStringLiteral("Spell checking is not available: no dictionary was found."), mtInformation, tcbOk,
                   QString(), QStringLiteral("Spell Check"));
        return;
    }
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

} // namespace zqx::accounts
