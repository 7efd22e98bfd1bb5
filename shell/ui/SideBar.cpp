/*
 * Keeps a store of named items, each an action and a caption, plus groups that name items. The
 * whole column of headers and buttons is rebuilt after every change, so the shown buttons always
 * follow the store, and a group entry whose name is not in the store is skipped.
 */
#include "shell/ui/SideBar.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zqx {

SideBar::SideBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dxSideBar1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedWidth(150);
    setAutoFillBackground(true);
}

void SideBar::addStoreItem(const QString &name, const QString &caption, QAction *action)
{
    // Adding a name again replaces its action and caption but keeps its first place in the order.
    if (!m_actions.contains(name))
        m_order << name;
    m_actions.insert(name, action);
    m_captions.insert(name, caption);
    rebuild();
}

void SideBar::removeStoreItem(const QString &name)
{
    // Groups keep the name, but rebuild and visibleCaptions skip it because the store no longer
    // has an action for it.
    m_order.removeAll(name);
    m_actions.remove(name);
    m_captions.remove(name);
    rebuild();
}

void SideBar::addGroup(const QString &caption, const QStringList &itemNames)
{
    m_groups.append({caption, itemNames});
    rebuild();
}

QStringList SideBar::visibleCaptions() const
{
    QStringList result;
    for (const Group &g : m_groups)
        for (const QString &item : g.items)
            if (m_actions.contains(item))
                result << m_captions.value(item);
    return result;
}

void SideBar::rebuild()
{
    // The old column and its buttons go with it, along with their connections to the actions.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    for (const Group &g : m_groups) {
        auto *header = new QLabel(g.caption, m_content);
        header->setObjectName(QStringLiteral("groupHeader"));
        header->setAlignment(Qt::AlignCenter);
        header->setFrameShape(QFrame::StyledPanel);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        column->addWidget(header);
        for (const QString &item : g.items) {
            QAction *action = m_actions.value(item);
            if (!action)
                continue;
            auto *button = new QToolButton(m_content);
            button->setObjectName(item);
            button->setDefaultAction(action);
            // A caption's "&" is a character, not a mnemonic.
            const QString caption = QString(m_captions.value(item)).replace(QLatin1Char('&'), QStringLiteral("&&"));
            button->setText(caption);
            button->setAutoRaise(true);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The button re-reads its text from the default action whenever the action changes, so
            // this puts the side bar's own caption back.
            connect(action, &QAction::changed, button, [button, caption] { button->setText(caption); });
            column->addWidget(button);
        }
    }
    column->addStretch(1);
    layout()->addWidget(m_content);
}

} // namespace zqx
