#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

namespace zqx {

// A grid column edited through a drop-down list of fixed items. The chosen
// item's text is written through the model at once; a text that is not an
// item is shown as it is until the user picks another.
class ComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ComboBoxDelegate(const QStringList &items, QObject *parent = nullptr);

    void setItems(const QStringList &items) { m_items = items; }
    QStringList items() const { return m_items; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    QStringList m_items;
};

} // namespace zqx
