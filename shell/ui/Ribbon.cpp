/*
 * Builds a ribbon from a tab bar over a stacked widget of pages, where each page is a horizontal
 * row of group frames followed by a stretch. Each group holds a button row, a hidden drop-down
 * button and a caption label, and the helpers below find these parts again by the object names
 * addGroup gives them. addButton puts each action both on a tool button in the row and in the
 * drop-down's menu, so a collapsed group still offers every command. fitGroups runs on tab change,
 * resize and show, and collapses the active page's groups from the right until their summed width
 * fits.
 */
#include "shell/ui/Ribbon.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace zqx {

namespace {

// The row of buttons inside a group.
QWidget *buttonRow(QWidget *group)
{
    // Only direct children are searched, so a widget not made by addGroup yields null and the
    // callers' null checks stop there.
    return group->findChild<QWidget *>(QStringLiteral("buttonRow"), Qt::FindDirectChildrenOnly);
}

QToolButton *collapsedButton(QWidget *group)
{
    return group->findChild<QToolButton *>(QStringLiteral("collapsedGroup"), Qt::FindDirectChildrenOnly);
}

// Does nothing when either part is missing or the group already is in the asked state, since
// row->isHidden() equals collapsed exactly then.
void setCollapsed(QWidget *group, bool collapsed)
{
    QWidget *row = buttonRow(group);
    QToolButton *drop = collapsedButton(group);
    if (!row || !drop || row->isHidden() == collapsed)
        return;
    // The row and the drop-down always swap visibility together, so exactly one of them shows.
    row->setVisible(!collapsed);
    drop->setVisible(collapsed);
    // The drop-down button carries the group's caption itself.
    if (auto *label = group->findChild<QLabel *>(QStringLiteral("groupCaption"), Qt::FindDirectChildrenOnly))
        label->setVisible(!collapsed);
}

// The group's width with its buttons shown.
int expandedWidth(QWidget *group)
{
    // Adds the frame's own margins to its column layout's, which addGroup sets to 3 left and 3
    // right.
    const QMargins m = group->contentsMargins() + group->layout()->contentsMargins();
    int width = buttonRow(group)->sizeHint().width();
    if (auto *label = group->findChild<QLabel *>(QStringLiteral("groupCaption"), Qt::FindDirectChildrenOnly))
        width = qMax(width, label->sizeHint().width());
    // The wider of the button row and the caption, plus the side margins: a row hint of 100 and a
    // caption of 120 with 6 of margins gives 126.
    return width + m.left() + m.right();
}

int collapsedWidth(QWidget *group)
{
    const QMargins m = group->contentsMargins() + group->layout()->contentsMargins();
    // The caption is not measured here because the drop-down button shows it as its own text.
    return collapsedButton(group)->sizeHint().width() + m.left() + m.right();
}

} // namespace

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dxRibbon1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("ribbonTabs"));
    m_pages = new QStackedWidget(this);
    // The groups collapse to whatever width the window leaves; the pages
    // themselves never hold the window wide.
    m_pages->setMinimumWidth(1);
    m_tabs->setMinimumWidth(1);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    // Only the active page is fitted, so every tab switch must refit the page it brings up.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        fitGroups();
    });
    // A fixed vertical policy keeps the ribbon at its hinted height however tall the window is.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Pages and tabs are appended together, so a tab's index is also its page's index in the stack.
// The trailing stretch pushes the groups left and gives addGroup a fixed last item to insert
// before.
int Ribbon::addTab(const QString &name, const QString &caption)
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(name);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addStretch(1);
    m_pages->addWidget(page);
    return m_tabs->addTab(caption);
}

// Returns null for a tab index with no page.
QWidget *Ribbon::addGroup(int tab, const QString &name, const QString &caption)
{
    QWidget *page = m_pages->widget(tab);
    if (!page)
        return nullptr;
    auto *group = new QFrame(page);
    group->setObjectName(name);
    group->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(group);
    column->setContentsMargins(3, 2, 3, 1);
    column->setSpacing(1);
    auto *row = new QWidget(group);
    row->setObjectName(QStringLiteral("buttonRow"));
    auto *buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    auto *label = new QLabel(caption, group);
    label->setObjectName(QStringLiteral("groupCaption"));
    label->setAlignment(Qt::AlignCenter);
    // Stands for the whole group when the ribbon is too narrow for it.
    auto *drop = new QToolButton(group);
    drop->setObjectName(QStringLiteral("collapsedGroup"));
    drop->setText(caption);
    drop->setToolTip(caption);
    drop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    drop->setAutoRaise(true);
    drop->setIconSize(QSize(24, 24));
    drop->setPopupMode(QToolButton::InstantPopup);
    drop->setMenu(new QMenu(drop));
    drop->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    drop->hide();
    column->addWidget(row);
    // The drop-down sits between the hidden row and the caption, both of which it replaces when
    // the group collapses.
    column->addWidget(drop, 0, Qt::AlignHCenter);
    column->addWidget(label);
    // The cast relies on addTab having given every page a QHBoxLayout.
    auto *pageLayout = static_cast<QHBoxLayout *>(page->layout());
    pageLayout->insertWidget(pageLayout->count() - 1, group); // before the stretch
    return group;
}

// Returns null when the group has no button row or no action is given.
QToolButton *Ribbon::addButton(QWidget *group, QAction *action, const QString &caption)
{
    QWidget *row = group ? buttonRow(group) : nullptr;
    if (!row || !action)
        return nullptr;
    auto *button = new QToolButton(row);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(48);
    button->setIconSize(QSize(24, 24));
    // Never narrower than its label: the ribbon grows instead of clipping.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!caption.isEmpty()) {
        // The button keeps its short label when the action's text changes.
        button->setText(caption);
        connect(action, &QAction::changed, button, [button, caption] { button->setText(caption); });
    }
    button->setObjectName(action->objectName() + QStringLiteral("_button"));
    row->layout()->addWidget(button);
    if (QToolButton *drop = collapsedButton(group)) {
        // The same action also goes into the drop-down menu. The first added action whose icon is
        // not null gives the drop-down its icon.
        drop->menu()->addAction(action);
        if (drop->icon().isNull())
            drop->setIcon(action->icon());
    }
    return button;
}

// isHidden reflects the explicit hide from setCollapsed, so this also answers for groups on pages
// not shown.
bool Ribbon::isCollapsed(QWidget *group)
{
    QWidget *row = group ? buttonRow(group) : nullptr;
    return row && row->isHidden();
}

void Ribbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitGroups();
}

void Ribbon::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitGroups();
}

// The total counts each group's expanded width plus one spacing. With widths 200, 150 and 100,
// each collapsing to 60, spacing 2 and 400 available: the total of 456 drops to 416 after
// collapsing the last group, then to 326, so only the first group keeps its buttons. If even
// all-collapsed is too wide, the loop stops at keep 0.
void Ribbon::fitGroups()
{
    const int tab = m_tabs->currentIndex();
    QWidget *page = m_pages->widget(tab);
    if (!page)
        return;
    const QList<QWidget *> all = groups(tab);
    const int spacing = page->layout()->spacing();
    const int available = m_pages->width() - page->contentsMargins().left() - page->contentsMargins().right();
    QList<int> expanded;
    QList<int> collapsed;
    int total = 0;
    for (QWidget *g : all) {
        expanded << expandedWidth(g);
        collapsed << collapsedWidth(g);
        total += expanded.last() + spacing;
    }
    // From the right, the groups give up their buttons until the rest fit.
    int keep = int(all.size());
    while (total > available && keep > 0) {
        --keep;
        total -= expanded[keep] - collapsed[keep];
    }
    for (int i = 0; i < all.size(); ++i)
        setCollapsed(all[i], i >= keep);
}

void Ribbon::setTabHeaderVisible(bool visible)
{
    m_tabs->setVisible(visible);
}

bool Ribbon::tabHeaderVisible() const
{
    // isHidden gives the requested state even before the ribbon is first shown.
    return !m_tabs->isHidden();
}

void Ribbon::setActiveTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

int Ribbon::activeTab() const
{
    return m_tabs->currentIndex();
}

int Ribbon::tabCount() const
{
    return m_tabs->count();
}

// Returns an empty list for an invalid tab, and the page's stretch is skipped because it has no
// widget.
QList<QWidget *> Ribbon::groups(int tab) const
{
    QList<QWidget *> result;
    QWidget *page = m_pages->widget(tab);
    if (!page)
        return result;
    for (int i = 0; i < page->layout()->count(); ++i)
        if (QWidget *w = page->layout()->itemAt(i)->widget())
            result << w;
    return result;
}

QList<QToolButton *> Ribbon::buttons(QWidget *group)
{
    QList<QToolButton *> result;
    QWidget *row = group ? buttonRow(group) : nullptr;
    if (!row)
        return result;
    for (int i = 0; i < row->layout()->count(); ++i)
        if (auto *b = qobject_cast<QToolButton *>(row->layout()->itemAt(i)->widget()))
            result << b;
    return result;
}

} // namespace zqx
