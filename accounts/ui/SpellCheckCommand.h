#pragma once

class QPlainTextEdit;

namespace zqx {
class LiveSpelling;
}

namespace zqx::accounts {

// A memo's "Spell Check" button: turns live spelling on for the memo (so the
// misspelt words are marked and their context menu offers corrections) and
// says how many words are not in the dictionary. Without a dictionary it says
// that spell checking is not available.
void SpellCheckMemo(LiveSpelling *spelling, QPlainTextEdit *memo);

} // namespace zqx::accounts
