/*
 * Wraps the view's own delegate for one column. The inner delegate draws, sizes and edits the text
 * part of each cell in a rectangle narrowed by the button's width, and the button is drawn in the
 * strip at the right. A left press on the strip records the row, and a release on the strip in
 * that same row passes the row to the callback. m_inner is a QPointer, so once the wrapped
 * delegate is gone each call falls back to nothing or to the base class.
 */
#include "accounts/ui/MemberEmailButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTableView>

namespace zqx::accounts {

namespace {
// Width in pixels of the button strip. The size hint also adds it to the inner delegate's width.
constexpr int kButtonWidth = 20;
}

MemberEmailButton::MemberEmailButton(QAbstractItemDelegate *inner, std::function<void(int)> clicked,
                                     QObject *parent)
    : QAbstractItemDelegate(parent)
    , m_inner(inner)
    , m_clicked(std::move(clicked))
{
    setObjectName(QStringLiteral("MemberEmailButton"));
}

// Returns nullptr for a null view or a negative column. The new delegate is parented to the view
// and wraps whatever general delegate the view has at this moment.
MemberEmailButton *MemberEmailButton::install(QTableView *view, int column, std::function<void(int)> clicked)
{
    if (!view || column < 0)
        return nullptr;
    auto *button = new MemberEmailButton(view->itemDelegate(), std::move(clicked), view);
    view->setItemDelegateForColumn(column, button);
    return button;
}

QRect MemberEmailButton::buttonRect(const QRect &cell)
{
    // Example: a cell spanning x 100..199 gives a width of 20 and a left edge of 199 - 20 + 1 =
    // 180. A cell narrower than 20 pixels is covered entirely by the button.
    const int width = qMin(kButtonWidth, cell.width());
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

QStyleOptionViewItem MemberEmailButton::textPart(const QStyleOptionViewItem &option) const
{
    QStyleOptionViewItem part(option);
    // The text part ends one pixel left of the button; for the cell above, its right edge is 179.
    part.rect.setRight(buttonRect(option.rect).left() - 1);
    return part;
}

void MemberEmailButton::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The inner delegate paints first, so the button is drawn over the text part.
    if (m_inner)
        m_inner->paint(painter, textPart(option), index);
    QStyleOptionButton button;
    // Inset by one pixel on each side so the button's frame stays inside the cell.
    button.rect = buttonRect(option.rect).adjusted(1, 1, -1, -1);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    button.icon = style->standardIcon(QStyle::SP_ArrowRight, nullptr, widget);
    button.iconSize = QSize(12, 12);
    button.palette = option.palette;
    // The whole strip is filled first so that the selection or text does not show around the inset
    // button.
    painter->fillRect(buttonRect(option.rect), option.palette.button());
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

QSize MemberEmailButton::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = m_inner ? m_inner->sizeHint(option, index) : QSize();
    size.rwidth() += kButtonWidth;
    return size;
}

QWidget *MemberEmailButton::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // The editor gets the narrowed rectangle, so it never covers the button while editing.
    return m_inner ? m_inner->createEditor(parent, textPart(option), index) : nullptr;
}

void MemberEmailButton::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_inner)
        m_inner->destroyEditor(editor, index);
    else
        QAbstractItemDelegate::destroyEditor(editor, index);
}

void MemberEmailButton::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (m_inner)
        m_inner->setEditorData(editor, index);
}

void MemberEmailButton::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (m_inner)
        m_inner->setModelData(editor, model, index);
}

void MemberEmailButton::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                             const QModelIndex &index) const
{
    if (m_inner)
        m_inner->updateEditorGeometry(editor, textPart(option), index);
}

bool MemberEmailButton::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Only the left button counts, tested against the same rectangle that paint uses.
        const bool onButton =
            mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint());
        if (onButton) {
            if (type == QEvent::MouseButtonPress) {
                // The callback fires only when press and release both land on the button of one
                // row. A press in one row released over another row's button does nothing.
                m_pressedRow = index.row();
            } else if (type == QEvent::MouseButtonRelease && m_pressedRow == index.row()) {
                m_pressedRow = -1;
                if (m_clicked)
                    m_clicked(index.row());
            }
            // The grid neither edits nor adds a member for a click on the button.
            return true;
        }
        // Any mouse event off the button drops a pending press, so pressing the button and
        // releasing elsewhere never fires.
        m_pressedRow = -1;
    }
    // Other events, and clicks off the button, go to the inner delegate unchanged.
    return m_inner ? m_inner->editorEvent(event, model, option, index) : false;
}

} // namespace zqx::accounts
