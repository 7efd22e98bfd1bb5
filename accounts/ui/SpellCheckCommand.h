#pragma once

class QPlainTextEdit;
class QString;
class QWidget;

namespace zqx {
class Dataset;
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

// The same for a field of a dataset's current row: a pending edit is posted
// first, and the corrected text is posted on OK. Errors of the dataset are
// thrown to the caller.
void SpellCheckField(QWidget *parent, Dataset &dataset, const QString &field);

} // namespace zqx::accounts
