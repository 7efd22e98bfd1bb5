#pragma once
#include <QWidget>

class QAction;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace zqx {

// A small ribbon: tabs of captioned groups of large buttons. Every button is
// driven by a QAction, so a ribbon button, a menu item and a side-bar item of
// the same command share caption, shortcut, enabled state and handler.
// Groups cannot be closed or customized. When the window is too narrow for
// every group, groups collapse from the right into one button that drops
// down their commands, so no caption is ever cut.
class Ribbon : public QWidget
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    // Adds a tab page; returns its index.
    int addTab(const QString &name, const QString &caption);
    // Adds a group (objectName `name`, caption shown below its buttons) to
    // the tab; returns the group's widget.
    QWidget *addGroup(int tab, const QString &name, const QString &caption);
    // Adds a button for `action` to the group; `caption` replaces the
    // action's text on the button only (the ribbon's short labels).
    QToolButton *addButton(QWidget *group, QAction *action, const QString &caption = {});

    void setTabHeaderVisible(bool visible);
    bool tabHeaderVisible() const;
    void setActiveTab(int index);
    int activeTab() const;
    int tabCount() const;

    // The groups of a tab in order, and the buttons of a group in order.
    QList<QWidget *> groups(int tab) const;
    static QList<QToolButton *> buttons(QWidget *group);
    // A collapsed group shows only its drop-down button.
    static bool isCollapsed(QWidget *group);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Collapses or expands the active page's groups to the ribbon's width.
    void fitGroups();

    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
};

} // namespace zqx
