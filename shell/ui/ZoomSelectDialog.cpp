/*
 * Builds a modal dialog with a radio group whose button ids 0 to 2 index ZoomChoices, and
 * positions it up and to the left of a remembered mouse point once it is shown. ChooseZoomFactor
 * ties these together: it checks the button for the current factor, runs the dialog and returns
 * the chosen factor only after OK.
 */
#include "shell/ui/ZoomSelectDialog.h"

#include "shell/ui/Zoom.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zqx::shell {

ZoomSelectDialog::ZoomSelectDialog(QWidget *parent)
    : QDialog(parent)
    , m_choices(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("dlgZoomSelect"));
    setWindowTitle(QStringLiteral("Zoom Selector"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Zoom Factor increases the size of commonly used screens."), this);
    label->setWordWrap(true);
    layout->addWidget(label);

    auto *group = new QGroupBox(QStringLiteral("Zoom Factor"), this);
    group->setObjectName(QStringLiteral("rgZoomFactor"));
    auto *groupLayout = new QVBoxLayout(group);
    const QString texts[3] = {QStringLiteral("100%  (Normal)"), QStringLiteral("125%  (Medium)"),
                              QStringLiteral("150%  (Large)")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(texts[i], group);
        groupLayout->addWidget(button);
        // The id doubles as the index into ZoomChoices.
        m_choices->addButton(button, i);
    }
    // A button is checked from the start, so itemIndex normally sees a valid id.
    m_choices->button(0)->setChecked(true);
    layout->addWidget(group);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int ZoomSelectDialog::itemIndex() const
{
    // checkedId is -1 when nothing is checked, which counts as 100 percent.
    return qMax(0, m_choices->checkedId());
}

void ZoomSelectDialog::setItemIndex(int index)
{
    // An index without a button is ignored and the selection stays.
    if (QAbstractButton *button = m_choices->button(index))
        button->setChecked(true);
}

int ZoomSelectDialog::zoomFactor() const
{
    return ZoomChoices[itemIndex()];
}

void ZoomSelectDialog::placeBeside(const QPoint &mouse)
{
    m_mouse = mouse;
}

void ZoomSelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed once its size is final, which is only when it is shown.
    if (m_mouse) {
        const QSize size = frameGeometry().size();
        // The frame size includes window decorations: with the mouse at (800, 600) and a 300x200
        // frame, the dialog moves to (490, 390).
        move(m_mouse->x() - 10 - size.width(), m_mouse->y() - 10 - size.height());
    }
}

std::optional<int> ChooseZoomFactor(QWidget *parent, int current, const QPoint &mouse)
{
    ZoomSelectDialog dialog(parent);
    const int factor = NormalizedZoomFactor(current);
    // Any factor but 125 or 150 was normalized to 100 and selects the first button.
    dialog.setItemIndex(factor == 150 ? 2 : factor == 125 ? 1 : 0);
    dialog.placeBeside(mouse);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.zoomFactor();
}

} // namespace zqx::shell
