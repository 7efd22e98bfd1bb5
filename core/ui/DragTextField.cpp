/*
 * Shows a read-only line edit with a tooltip-coloured background and a copy button laid inside its
 * right end. Copying puts the full text on the clipboard. In secret mode, a single-shot timer then
 * empties the clipboard if it still holds this text. A left press records its point, and a move
 * beyond the platform drag distance starts a copy drag of the text.
 */
#include "core/ui/DragTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

namespace zqx {

DragTextField::DragTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setCursor(Qt::OpenHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    setPalette(p);
    m_copy = new QToolButton(this);
    m_copy->setObjectName(QStringLiteral("btnCopy"));
    m_copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_copy->setToolTip(QStringLiteral("Click to copy contents to the clipboard"));
    m_copy->setCursor(Qt::ArrowCursor);
    m_copy->setFocusPolicy(Qt::NoFocus);
    connect(m_copy, &QToolButton::clicked, this, &DragTextField::copyToClipboard);
    // The button sits inside the box at its right end.
    auto *layout = new QHBoxLayout(this);
    // The 1-pixel right margin keeps the button just inside the frame.
    layout->setContentsMargins(0, 0, 1, 0);
    layout->addStretch();
    layout->addWidget(m_copy);
    // The 24-pixel right text margin stops text from running under the button.
    setTextMargins(0, 0, 24, 0);
}

void DragTextField::copyToClipboard()
{
    // text() is the real text also for a masked box.
    QGuiApplication::clipboard()->setText(text());
    // The timer exists only in secret mode. Each copy restarts it, so the delay counts from the
    // last copy.
    if (m_clearTimer)
        m_clearTimer->start();
}

void DragTextField::setSecret(bool secret, int clearAfterMs)
{
    setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    if (!secret) {
        // Deleting the timer also cancels any pending clear.
        delete m_clearTimer;
        m_clearTimer = nullptr;
        return;
    }
    if (!m_clearTimer) {
        m_clearTimer = new QTimer(this);
        m_clearTimer->setSingleShot(true);
        connect(m_clearTimer, &QTimer::timeout, this, &DragTextField::clearClipboardIfOurs);
    }
    m_clearTimer->setInterval(clearAfterMs);
}

void DragTextField::clearClipboardIfOurs()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is left alone when something else was copied or the box's text has changed
    // since the copy. An empty box never clears it.
    if (!text().isEmpty() && clipboard->text() == text())
        clipboard->clear();
}

void DragTextField::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_pressAt = event->position().toPoint();
    }
    // The base class still handles every press, for focus and selection.
    QLineEdit::mousePressEvent(event);
}

void DragTextField::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || text().isEmpty()) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    // Below the drag distance the move is swallowed, so the line edit does not start a text
    // selection.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Resetting the flag makes one press produce at most one drag.
    m_pressed = false;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    data->setText(text());
    drag->setMimeData(data);
    // Offering only CopyAction means the box keeps its text. The drag is parented to this widget,
    // and the mime data is handed to the drag.
    drag->exec(Qt::CopyAction);
}

} // namespace zqx
