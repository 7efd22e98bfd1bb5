#include "shell/ui/MainStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace zqx {

namespace {

struct PanelDesign
{
    const char *text;
    int width;
    Qt::Alignment alignment;
};

// Design texts and widths; panel 5 is the minimum of a stretching panel.
constexpr PanelDesign Designs[MainStatusBar::PanelCount] = {
    {"9999 of 99999", 85, Qt::AlignCenter},
    {"Workers Comp", 85, Qt::AlignLeft | Qt::AlignVCenter},
    {"Progress", 120, Qt::AlignLeft | Qt::AlignVCenter},
    {"", 100, Qt::AlignLeft | Qt::AlignVCenter},
    {"", 100, Qt::AlignLeft | Qt::AlignVCenter},
    {"", 300, Qt::AlignLeft | Qt::AlignVCenter},
    {"Zoom: 100%", 83, Qt::AlignRight | Qt::AlignVCenter},
    {"Version", 110, Qt::AlignCenter},
};

} // namespace

MainStatusBar::MainStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("dxStatusBar"));
    setSizeGripEnabled(true);
    for (int i = 0; i < PanelCount; ++i) {
        auto *label = new QLabel(QString::fromLatin1(Designs[i].text), this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setAlignment(Designs[i].alignment);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // The design widths were for another font: never narrower than the
        // design text itself.
        const int width = std::max(Designs[i].width, label->fontMetrics().horizontalAdvance(label->text()) + 12);
        if (i == 5)
            // It stretches on a wide window and gives way on a narrow one,
            // so the panels to its right keep their texts whole.
            label->setMinimumWidth(100);
        else
            label->setFixedWidth(width);
        m_panels[i] = label;
        if (i == 2) {
            m_progress = new QProgressBar(label);
            m_progress->setObjectName(QStringLiteral("cxProgressBar1"));
            m_progress->setGeometry(2, 2, Designs[i].width - 4, 16);
            m_progress->setTextVisible(false);
            m_progress->hide();
        }
        addPermanentWidget(label, i == 5 ? 1 : 0);
    }
    m_panels[ZoomPanel]->installEventFilter(this);
}

QLabel *MainStatusBar::Panels(int index) const
{
    return index >= 0 && index < PanelCount ? m_panels[index] : nullptr;
}

QString MainStatusBar::panelText(int index) const
{
    QLabel *label = Panels(index);
    return label ? label->text() : QString();
}

void MainStatusBar::setPanelText(int index, const QString &text)
{
    if (QLabel *label = Panels(index))
        label->setText(text);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panels[ZoomPanel] && event->type() == QEvent::MouseButtonRelease)
        emit zoomPanelClicked();
    return QStatusBar::eventFilter(watched, event);
}

} // namespace zqx
