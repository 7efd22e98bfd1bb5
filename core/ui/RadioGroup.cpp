/*
 * Keeps a QButtonGroup and a vertical layout in step, so that each button's id in the group is its
 * position. checkedId() then serves directly as the chosen index, and it is -1 when no button is
 * checked. Clicks reach callers as itemClicked carrying that same id.
 */
#include "core/ui/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zqx {

RadioGroup::RadioGroup(const QString &title, QWidget *parent)
    : QGroupBox(title, parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QVBoxLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::addItem(const QString &text)
{
    auto *button = new QRadioButton(text, this);
    // The name and id come from count() before the button joins the group, so the third item added
    // becomes "item2" with id 2.
    button->setObjectName(QStringLiteral("item%1").arg(count()));
    m_group->addButton(button, count());
    m_layout->addWidget(button);
}

// Each button is deleted as well as removed, which also takes it out of the layout. Afterwards
// count() is 0, and new items are numbered from 0 again.
void RadioGroup::clear()
{
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

int RadioGroup::count() const
{
    return int(m_group->buttons().size());
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

// An index with no button behind it, such as -1 or one past the end, clears the choice instead of
// being ignored.
void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // Clearing an exclusive group takes turning exclusivity off for a moment.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QString RadioGroup::itemText(int index) const
{
    QAbstractButton *button = m_group->button(index);
    return button ? button->text() : QString();
}

} // namespace zqx
