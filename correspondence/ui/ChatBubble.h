#pragma once
#include <QWidget>

class QTextEdit;

// One chat bubble of the AI assistant: a rounded panel (grey for the user,
// white for the assistant) holding the text. The text is inserted as plain
// text with bold option headers only, never interpreted as markup.
namespace zqx::correspondence::ui {

class ChatBubble : public QWidget
{
    Q_OBJECT
public:
    // `width` is the width of the text box; the panel adds its margins.
    ChatBubble(const QString &text, bool isUserMessage, int width, QWidget *parent);

    int CornerRadius() const { return m_cornerRadius; }
    bool IsUserMessage() const { return m_isUserMessage; }
    QTextEdit *textBox() const { return m_box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_cornerRadius = 16;
    bool m_isUserMessage = false;
    QTextEdit *m_box = nullptr;
};

} // namespace zqx::correspondence::ui
