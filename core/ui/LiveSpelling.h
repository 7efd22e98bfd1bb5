#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QPlainTextEdit;
class QPoint;

namespace zqx {

class SpellChecker;

// Spelling while typing in a plain-text memo: misspelt words are underlined
// with a red wave, and the memo's context menu offers the checker's
// corrections for the word under the mouse and "Add to Dictionary". Off
// until enabled; it cannot be enabled while the checker is not available.
class LiveSpelling : public QObject
{
    Q_OBJECT
public:
    LiveSpelling(QPlainTextEdit *edit, std::shared_ptr<SpellChecker> checker, QObject *parent = nullptr);
    ~LiveSpelling() override;

    // Turns it on or off; returns whether it is on (false when the checker is
    // missing or not available).
    bool setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    SpellChecker *checker() const { return m_checker.get(); }

    // Start and length of each misspelt word of the text, in order.
    struct Range
    {
        int start = 0;
        int length = 0;
    };
    QList<Range> misspelledWords(const QString &text) const;

    // The memo's context menu at a point of its viewport: corrections and
    // "Add to Dictionary" for a misspelt word there, then the standard items.
    // The caller owns the menu.
    QMenu *createContextMenu(const QPoint &viewportPos);

private:
    class Highlighter;

    void showContextMenu(const QPoint &viewportPos);

    QPointer<QPlainTextEdit> m_edit;
    std::shared_ptr<SpellChecker> m_checker;
    Highlighter *m_highlighter = nullptr;
    bool m_enabled = false;
};

} // namespace zqx
