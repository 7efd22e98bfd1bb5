#pragma once
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace zqx {

// Spelling of one language through hunspell, with the user's own words.
//
// The dictionary (<language>.aff and .dic) is looked for in the folders
// given, in order; when none holds it the checker is not available and says
// why, and every word then counts as correct. The user's own words are one
// per line (UTF-8) in a file of his own; words he adds are written there at
// once, so they hold in the next run too.
class SpellChecker
{
public:
    SpellChecker(const QStringList &dictionaryFolders, const QString &language, const QString &personalWordsFile);
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    bool isAvailable() const { return m_engine != nullptr; }
    // Why it is not available ("The spelling dictionary en_US is not installed."); empty when it is.
    QString unavailableReason() const { return m_reason; }
    QString language() const { return m_language; }
    QString personalWordsFile() const { return m_personalFile; }

    // A word (letters with inner apostrophes, either ' or U+2019) the
    // dictionary or the user's own words know. True when not available.
    bool isCorrect(const QString &word) const;
    // Corrections the dictionary offers, best first; none when not available.
    QStringList suggestions(const QString &word) const;
    // Accepts the word from now on and appends it to the user's file. False
    // when the file could not be written (the word still holds for this run).
    bool addToPersonalWords(const QString &word);

    // The system's hunspell folders.
    static QStringList defaultDictionaryFolders();
    // The file of the user's own words in the per-user data folder, named
    // after the program user's code (characters other than letters, digits,
    // '-' and '_' left out, so no code reaches outside that folder).
    static QString personalWordsFileFor(const QString &userCode);

private:
    std::string encode(const QString &word) const;
    QString decode(const std::string &word) const;

    std::unique_ptr<Hunspell> m_engine;
    bool m_latin1 = false; // the dictionary's encoding: ISO8859-1, else UTF-8
    QString m_language;
    QString m_personalFile;
    QString m_reason;
};

} // namespace zqx
