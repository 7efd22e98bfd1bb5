#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QVBoxLayout;

namespace zqx {

// The side bar: a store of named items, each bound to an action, and the
// groups that show some of them top to bottom. An item removed from the store
// disappears from every group (per-workstation hiding for one run).
class SideBar : public QWidget
{
    Q_OBJECT
public:
    explicit SideBar(QWidget *parent = nullptr);

    // Adds an item to the store; `caption` is what the bar shows.
    void addStoreItem(const QString &name, const QString &caption, QAction *action);
    void removeStoreItem(const QString &name);
    QStringList storeItems() const { return m_order; }
    bool hasStoreItem(const QString &name) const { return m_actions.contains(name); }
    QString itemCaption(const QString &name) const { return m_captions.value(name); }

    // Adds a visible group showing these store items in this order.
    void addGroup(const QString &caption, const QStringList &itemNames);
    // The captions the bar shows now, top to bottom, over all groups.
    QStringList visibleCaptions() const;

private:
    void rebuild();

    struct Group
    {
        QString caption;
        QStringList items;
    };
    QList<Group> m_groups;
    QStringList m_order;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QString> m_captions;
    QWidget *m_content = nullptr;
};

} // namespace zqx
