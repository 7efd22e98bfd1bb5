#include "shell/ui/Ribbon.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace zqx {

namespace {

// The row of buttons inside a group.
QWidget *buttonRow(QWidget *group)
{
    return group->findChild<QWidget *>(QStringLiteral("buttonRow"), Qt::FindDirectChildrenOnly);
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
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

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
    column->addWidget(row);
    column->addWidget(label);
    auto *pageLayout = static_cast<QHBoxLayout *>(page->layout());
    pageLayout->insertWidget(pageLayout->count() - 1, group); // before the stretch
    return group;
}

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
    return button;
}

void Ribbon::setTabHeaderVisible(bool visible)
{
    m_tabs->setVisible(visible);
}

bool Ribbon::tabHeaderVisible() const
{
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
