/*
 * A delegate whose editor is a combo box filled from m_items. setEditorData selects the cell's
 * text, or inserts that text at the top if it is not among the items. A pick commits and closes
 * the editor at once. setModelData writes only when something is selected and the text differs
 * from the model's.
 */
#include "core/ui/ComboBoxDelegate.h"

#include <QComboBox>

namespace zqx {

ComboBoxDelegate::ComboBoxDelegate(const QStringList &items, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_items(items)
{
}

QWidget *ComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cellComboBox"));
    combo->addItems(m_items);
    combo->setMaxVisibleItems(20);
    // A pick is written at once, as the grid's drop-downs always did.
    connect(combo, &QComboBox::activated, this, [this, combo] {
        // createEditor is const, but emitting the delegate's signals needs a non-const object.
        auto *self = const_cast<ComboBoxDelegate *>(this);
        emit self->commitData(combo);
        emit self->closeEditor(combo);
    });
    return combo;
}

void ComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    int at = combo->findText(text);
    // An empty text that is not an item leaves the index at -1, so nothing is selected.
    if (at < 0 && !text.isEmpty()) {
        // A value from before the list changed stays visible.
        combo->insertItem(0, text);
        at = 0;
    }
    combo->setCurrentIndex(at);
}

void ComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *combo = static_cast<QComboBox *>(editor);
    // With no selection there is nothing to write, so the cell keeps its value.
    if (combo->currentIndex() < 0)
        return;
    // An unchanged text makes no setData call on the model.
    if (combo->currentText() != index.data(Qt::EditRole).toString())
        model->setData(index, combo->currentText(), Qt::EditRole);
}

} // namespace zqx
