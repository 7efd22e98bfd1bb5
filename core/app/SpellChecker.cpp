/*
 * Wraps a Hunspell engine for one language. The constructor finds the .aff/.dic pair in the given
 * folders, accepts only UTF-8 or ISO-8859-1 dictionaries and adds the user's personal words from a
 * one-word-per-line file. When no engine is made, m_reason says why and every check passes, so
 * callers work without spelling. Words go through encode and decode in the dictionary's encoding,
 * with typographic apostrophes made plain first.
 */
#include "core/app/SpellChecker.h"

#include "core/app/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <hunspell.hxx>

namespace zqx {

namespace {

// The dictionaries spell the typographic apostrophe that the screens store
// for a typed one as the plain one.
QString plainApostrophes(const QString &word)
{
    QString w = word;
    w.replace(QChar(0x2019), QLatin1Char('\''));
    return w;
}

} // namespace

SpellChecker::SpellChecker(const QStringList &dictionaryFolders, const QString &language,
                           const QString &personalWordsFile)
    : m_language(language)
    , m_personalFile(personalWordsFile)
{
    QString aff, dic;
    // Folders are tried in order, and the first one holding both files wins; with
    // defaultDictionaryFolders that is /usr/share/hunspell first.
    for (const QString &folder : dictionaryFolders) {
        const QDir dir(folder);
        if (dir.exists(language + QStringLiteral(".aff")) && dir.exists(language + QStringLiteral(".dic"))) {
            aff = dir.filePath(language + QStringLiteral(".aff"));
            dic = dir.filePath(language + QStringLiteral(".dic"));
            break;
        }
    }
    if (aff.isEmpty()) {
        m_reason = QStringLiteral("The spelling dictionary %1 is not installed.").arg(language);
        return;
    }
    auto engine = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    const QString encoding = QString::fromStdString(engine->get_dict_encoding()).toUpper();
    // A dictionary naming any other encoding is refused and its engine is discarded, leaving
    // m_engine empty.
    if (encoding == QLatin1String("ISO8859-1") || encoding == QLatin1String("ISO-8859-1")) {
        m_latin1 = true;
    } else if (encoding != QLatin1String("UTF-8")) {
        m_reason = QStringLiteral("The spelling dictionary %1 uses the encoding %2, which is not supported.")
                       .arg(language, encoding);
        return;
    }
    m_engine = std::move(engine);

    QFile own(m_personalFile);
    // An empty path or a file that cannot be opened is passed over silently, and blank lines are
    // skipped.
    if (!m_personalFile.isEmpty() && own.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&own);
        while (!in.atEnd()) {
            const QString word = in.readLine().trimmed();
            if (!word.isEmpty())
                m_engine->add(encode(word));
        }
    }
}

SpellChecker::~SpellChecker() = default;

std::string SpellChecker::encode(const QString &word) const
{
    const QString plain = plainApostrophes(word);
    // In Latin-1 mode the word becomes Latin-1 bytes; isCorrect screens out characters above 0xFF
    // before this is reached.
    return m_latin1 ? plain.toLatin1().toStdString() : plain.toStdString();
}

QString SpellChecker::decode(const std::string &word) const
{
    return m_latin1 ? QString::fromLatin1(word.data(), qsizetype(word.size()))
                    : QString::fromUtf8(word.data(), qsizetype(word.size()));
}

bool SpellChecker::isCorrect(const QString &word) const
{
    if (!m_engine || word.isEmpty())
        return true;
    // A word the dictionary's encoding cannot hold is not the dictionary's
    // language: it is left alone.
    if (m_latin1)
        for (const QChar c : plainApostrophes(word))
            if (c.unicode() > 0xFF)
                return true;
    return m_engine->spell(encode(word));
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    QStringList out;
    if (!m_engine || word.isEmpty())
        return out;
    // Each suggestion is decoded in the same encoding the word was encoded in.
    for (const std::string &s : m_engine->suggest(encode(word)))
        out << decode(s);
    return out;
}

bool SpellChecker::addToPersonalWords(const QString &word)
{
    const QString w = word.trimmed();
    if (w.isEmpty())
        return false;
    // The engine accepts the word for this run even when writing the file then fails and false is
    // returned.
    if (m_engine)
        m_engine->add(encode(w));
    if (m_personalFile.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_personalFile).absolutePath());
    QFile own(m_personalFile);
    if (!own.open(QIODevice::Append | QIODevice::Text))
        return false;
    // No check is made for an existing entry, so a word added twice appears twice in the file; the
    // result is true only when the whole line was written.
    const QByteArray line = w.toUtf8() + '\n';
    return own.write(line) == line.size();
}

QStringList SpellChecker::defaultDictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

QString SpellChecker::personalWordsFileFor(const QString &userCode)
{
    QString safe;
    // Only letters, digits, '-' and '_' are kept: " a.b/c " gives "abc_spelling.dic", and a code
    // with none of them gives "user_spelling.dic".
    for (const QChar c : userCode.trimmed())
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            safe += c;
    if (safe.isEmpty())
        safe = QStringLiteral("user");
    return paths::userDataDir() + safe + QStringLiteral("_spelling.dic");
}

} // namespace zqx
