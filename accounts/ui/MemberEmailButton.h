#pragma once
#include <QAbstractItemDelegate>
#include <QPointer>

#include <functional>

class QTableView;

namespace zqx::accounts {

// The button at the right of the member grid's "Email" cells: a click on it
// hands the row to the e-mail sender. Everything else about the cell (its
// look, its editor) stays with the grid's own delegate, which this one wraps.
class MemberEmailButton : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    // Puts the button into `column` of the view; `clicked` receives the row.
    static MemberEmailButton *install(QTableView *view, int column, std::function<void(int row)> clicked);

    // Where the button is drawn in a cell.
    static QRect buttonRect(const QRect &cell);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    MemberEmailButton(QAbstractItemDelegate *inner, std::function<void(int)> clicked, QObject *parent);
    QStyleOptionViewItem textPart(const QStyleOptionViewItem &option) const;

    QPointer<QAbstractItemDelegate> m_inner;
    std::function<void(int)> m_clicked;
    int m_pressedRow = -1;
};

} // namespace zqx::accounts
