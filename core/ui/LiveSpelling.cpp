/*
 * Checks spelling while the user types in a plain-text memo, by attaching a syntax highlighter to
 * its document and replacing its context menu. For each text block, the highlighter asks its owner
 * for the misspelt words. These are found as letter runs by one shared pattern and tested one by
 * one against the SpellChecker, and they are underlined only while the owner is enabled.
 * setEnabled rehighlights whenever the state changes. The context-menu handler puts the checker's
 * corrections and an add-to-dictionary item above the standard items.
 */
#include "core/ui/LiveSpelling.h"

#include "core/app/SpellChecker.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

namespace zqx {

namespace {

// A word: letters, with apostrophes (plain or typographic) inside it.
const QRegularExpression &wordPattern()
{
    // "don't" and "don’t" match as one word. "'tis" and "dogs'" match only their letters, because
    // an apostrophe needs letters on both sides. Digits are never part of a word.
    static const QRegularExpression pattern(QStringLiteral("\\p{L}+(?:['\\x{2019}]\\p{L}+)*"));
    return pattern;
}

} // namespace

class LiveSpelling::Highlighter : public QSyntaxHighlighter
{
public:
    Highlighter(QTextDocument *document, LiveSpelling &owner) : QSyntaxHighlighter(document), m_owner(owner) {}

protected:
    void highlightBlock(const QString &text) override
    {
        // While off, no format is set, so a rehighlight clears the underlines from every block.
        if (!m_owner.m_enabled)
            return;
        QTextCharFormat wrong;
        wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        wrong.setUnderlineColor(Qt::red);
        // The ranges are offsets within the block, which are the units setFormat expects.
        for (const Range &r : m_owner.misspelledWords(text))
            setFormat(r.start, r.length, wrong);
    }

private:
    LiveSpelling &m_owner;
};

LiveSpelling::LiveSpelling(QPlainTextEdit *edit, std::shared_ptr<SpellChecker> checker, QObject *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_checker(std::move(checker))
{
    // QSyntaxHighlighter takes the document as its parent, so the highlighter lives as long as the
    // memo's document.
    m_highlighter = new Highlighter(edit->document(), *this);
    // With the custom policy the memo emits customContextMenuRequested instead of showing its own
    // menu.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, &LiveSpelling::showContextMenu);
}

LiveSpelling::~LiveSpelling() = default;

bool LiveSpelling::setEnabled(bool on)
{
    // Asking to enable with no checker, or with one that is not available, leaves spelling off and
    // returns false.
    const bool possible = m_checker && m_checker->isAvailable();
    const bool now = on && possible;
    if (now != m_enabled) {
        m_enabled = now;
        // Rehighlighting only on a change avoids going over the whole document again for a
        // repeated call.
        m_highlighter->rehighlight();
    }
    return m_enabled;
}

QList<LiveSpelling::Range> LiveSpelling::misspelledWords(const QString &text) const
{
    QList<Range> ranges;
    // With no checker, or one that is not available, no word counts as misspelt.
    if (!m_checker || !m_checker->isAvailable())
        return ranges;
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Each word is checked on its own: a block of n words makes n isCorrect calls on each
        // rehighlight.
        if (!m_checker->isCorrect(m.captured()))
            ranges.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return ranges;
}

QMenu *LiveSpelling::createContextMenu(const QPoint &viewportPos)
{
    // The standard menu is built first and the spelling items are inserted at its top, so when
    // spelling is off the menu is returned as it is.
    QMenu *standard = m_edit->createStandardContextMenu(m_edit->viewport()->mapToGlobal(viewportPos));
    if (!m_enabled)
        return standard;
    const QTextCursor at = m_edit->cursorForPosition(viewportPos);
    const QTextBlock block = at.block();
    // The cursor's offset within its block, comparable with the match offsets. A click just after
    // a word's last letter still picks that word, because the end offset counts.
    const int inBlock = at.position() - block.position();
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(block.text());
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (inBlock < m.capturedStart() || inBlock > m.capturedEnd())
            continue;
        const QString word = m.captured();
        // A correct word under the mouse ends the loop and leaves the standard menu unchanged.
        if (m_checker->isCorrect(word))
            break;
        // The word's position in the whole document. It is captured for the correction, because
        // the action runs after the menu closes.
        const int start = block.position() + int(m.capturedStart());
        const int length = int(m.capturedLength());
        QList<QAction *> items;
        // At most the first eight suggestions are offered.
        const QStringList corrections = m_checker->suggestions(word).mid(0, 8);
        QFont bold = standard->font();
        bold.setBold(true);
        for (const QString &correction : corrections) {
            auto *a = new QAction(correction, standard);
            a->setFont(bold);
            a->setObjectName(QStringLiteral("spellCorrection"));
            // The correction replaces the range as it was when the menu opened, in one edit, and
            // leaves the memo's cursor after the new text. The check on edit skips the correction
            // if the memo is gone.
            connect(a, &QAction::triggered, m_edit, [edit = m_edit, start, length, correction] {
                if (!edit)
                    return;
                QTextCursor c(edit->document());
                c.setPosition(start);
                c.setPosition(start + length, QTextCursor::KeepAnchor);
                c.insertText(correction);
                edit->setTextCursor(c);
            });
            items << a;
        }
        if (corrections.isEmpty()) {
            auto *none = new QAction(QStringLiteral("(no suggestions)"), standard);
            none->setEnabled(false);
            items << none;
        }
        auto *add = new QAction(QStringLiteral("Add to Dictionary"), standard);
        add->setObjectName(QStringLiteral("spellAddToDictionary"));
        connect(add, &QAction::triggered, this, [this, word] {
            // After the word is added, the whole document is rehighlighted, so the word's other
            // occurrences are checked again too.
            m_checker->addToPersonalWords(word);
            m_highlighter->rehighlight();
        });
        items << add;
        // value(0) gives null for an empty menu, and insertActions then appends the items.
        QAction *first = standard->actions().value(0);
        standard->insertActions(first, items);
        standard->insertSeparator(first);
        // Only the first word that contains the point is handled.
        break;
    }
    return standard;
}

void LiveSpelling::showContextMenu(const QPoint &viewportPos)
{
    // A scroll area reports the point in its viewport's coordinates.
    QMenu *menu = createContextMenu(viewportPos);
    // The menu deletes itself when it closes, because createContextMenu leaves its ownership with
    // the caller.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_edit->viewport()->mapToGlobal(viewportPos));
}

} // namespace zqx
