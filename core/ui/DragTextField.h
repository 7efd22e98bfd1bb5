#pragma once
#include <QLineEdit>

class QTimer;
class QToolButton;

namespace zqx {

// A read-only box whose text is meant for another window (a web page): the
// left mouse button drags the text out, the button at its right end copies
// it to the clipboard. A masked box (a password) still drags and copies its
// real text.
class DragTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit DragTextField(QWidget *parent = nullptr);
    QToolButton *copyButton() const { return m_copy; }
    void copyToClipboard();

    // A secret (a password): what it copies is taken off the clipboard again
    // after `clearAfterMs`, unless something else was copied meanwhile.
    void setSecret(bool secret, int clearAfterMs = 30000);
    // Empties the clipboard when it still holds this box's text.
    void clearClipboardIfOurs();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QToolButton *m_copy = nullptr;
    QTimer *m_clearTimer = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace zqx
