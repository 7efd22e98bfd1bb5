#pragma once
#include <QLineEdit>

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
    void copyToClipboard() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QToolButton *m_copy = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
};

} // namespace zqx
