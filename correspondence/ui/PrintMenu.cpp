/*
 * Builds the Print menu from printMenuItems(), in that list's order, putting each item either
 * straight into the menu or into a submenu named by its submenu text. A click hands a copy of the
 * item to run.
 */
#include "correspondence/ui/PrintMenu.h"

#include <QMap>
#include <QMenu>

namespace zqx::correspondence::ui {

QMenu *createPrintMenu(QWidget *parent, std::function<void(const PrintMenuItem &item)> run)
{
    auto *menu = new QMenu(QStringLiteral("&Print"), parent);
    menu->setObjectName(QStringLiteral("mnuFilePrint"));
    menu->setToolTipsVisible(true);
    QMap<QString, QMenu *> submenus;
    for (const PrintMenuItem &item : printMenuItems()) {
        QMenu *into = menu;
        const QString group = QLatin1String(item.submenu);
        if (!group.isEmpty()) {
            // A submenu is made by the first item that names it and reused by later ones, so items
            // with the same group text share one submenu.
            into = submenus.value(group);
            if (!into) {
                into = menu->addMenu(group);
                submenus.insert(group, into);
            }
        }
        QAction *action = into->addAction(QLatin1String(item.caption));
        action->setObjectName(QLatin1String(item.objectName));
        // An empty hint leaves both the tool tip and the status tip unset.
        if (*item.hint) {
            action->setToolTip(QLatin1String(item.hint));
            action->setStatusTip(QLatin1String(item.hint));
        }
        // The lambda keeps its own copy, so it does not rely on the item list once the menu is
        // built; with menu as the context, the connection ends when the menu is destroyed.
        const PrintMenuItem copy = item;
        QObject::connect(action, &QAction::triggered, menu, [run, copy] { run(copy); });
    }
    return menu;
}

} // namespace zqx::correspondence::ui
