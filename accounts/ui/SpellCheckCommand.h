#pragma once

class QPlainTextEdit;
class QString;
class QWidget;

namespace zqx {
class LiveSpelling;
}

namespace zqx::accounts {

// A memo's "Spell Check" button: turns live spelling on for the memo (so the
// misspelt words are marked and their context menu offers corrections) and
// says how many words are not in the dictionary. Without a dictionary it says
// that spell checking is not available.
void SpellCheckMemo(LiveSpelling *spelling, QPlainTextEdit *memo);

// A grid cell's "Spell Check": the text in a small editor with live spelling
// on, where the user corrects it. True, with the corrected text, on OK.
bool SpellCheckText(QWidget *parent, QString &text);

} // namespace zqx::accounts
