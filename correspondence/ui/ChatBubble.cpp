/*
 * Builds one chat bubble. A read-only, frameless, transparent text box without scroll bars holds
 * the message, which bubbleLines splits into lines. Each line goes in as its own paragraph, bold
 * or normal. The box's height comes from the laid-out document, and the widget is that box plus a
 * 12-pixel margin on every side. paintEvent then draws the rounded panel behind the box, grey for
 * the user and white for the assistant, with a light grey outline.
 */
#include "correspondence/ui/ChatBubble.h"

#include "correspondence/AiAssistantRules.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace zqx::correspondence::ui {

namespace {
constexpr int kMargin = 12;
} // namespace

ChatBubble::ChatBubble(const QString &text, bool isUserMessage, int width, QWidget *parent)
    : QWidget(parent)
    , m_isUserMessage(isUserMessage)
{
    setObjectName(isUserMessage ? QStringLiteral("userBubble") : QStringLiteral("assistantBubble"));
    m_box = new QTextEdit(this);
    m_box->setObjectName(QStringLiteral("bubbleText"));
    m_box->setReadOnly(true);
    m_box->setAcceptRichText(false);
    m_box->setFrameShape(QFrame::NoFrame);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_box->setLineWrapMode(QTextEdit::WidgetWidth);
    m_box->viewport()->setAutoFillBackground(false);
    m_box->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: black; }"));
    QFont font(isUserMessage ? QStringLiteral("Arial") : QStringLiteral("Times New Roman"));
    font.setPointSize(11);
    m_box->setFont(font);
    // With no document margin, the document's size is the text alone, so the height worked out
    // below has nothing else in it.
    m_box->document()->setDocumentMargin(0);

    QTextCursor cursor(m_box->document());
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bool first = true;
    for (const BubbleLine &line : bubbleLines(text)) {
        // A block is started only between lines, so the document does not open with an empty
        // paragraph.
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(line.text, line.bold ? bold : normal);
    }

    m_box->setFixedWidth(width);
    m_box->document()->setTextWidth(width);
    // Height is the document's laid-out height plus 8, at least 30: a 50-pixel document gives a
    // 58-pixel box and, with width 300, a 324 by 82 widget.
    const int height = qMax(30, int(m_box->document()->size().height()) + 8);
    m_box->setFixedHeight(height);
    m_box->move(kMargin, kMargin);
    setFixedSize(width + 2 * kMargin, height + 2 * kMargin);
}

void ChatBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the antialiased one-pixel outline inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
    painter.setClipPath(path);
    painter.fillPath(path, m_isUserMessage ? QColor(209, 209, 209) : QColor(Qt::white));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(224, 224, 224), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace zqx::correspondence::ui
