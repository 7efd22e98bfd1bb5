/*
 * Shows a yellow, always-on-top dialog with one centred, word-wrapped label. Each time it is
 * shown, it sizes itself to the text, centres on the main form and starts a 30-second timer whose
 * timeout closes it. Hiding stops the timer.
 */
#include "core/ui/FlashWindow.h"

#include "core/ui/FormHelpers.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace zqx {

FlashWindow *Flash = nullptr;

FlashWindow::FlashWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Flash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 0));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(Label1);
    setMinimumWidth(360);

    FlashTimer = new QTimer(this);
    FlashTimer->setObjectName(QStringLiteral("FlashTimer"));
    FlashTimer->setInterval(30000);
    connect(FlashTimer, &QTimer::timeout, this, &FlashWindow::FlashTimerTimer);
}

void FlashWindow::setFontSize(int pointSize)
{
    QFont font = Label1->font();
    font.setPointSize(pointSize);
    Label1->setFont(font);
}

void FlashWindow::FlashTimerTimer()
{
    close();
}

void FlashWindow::showEvent(QShowEvent *event)
{
    // Resizing happens before centring, so the centring uses the size that fits the current text.
    adjustSize();
    CenterFormOnMainForm(this);
    // Restarting on each show gives every message the full 30 seconds.
    FlashTimer->start();
    QDialog::showEvent(event);
}

void FlashWindow::hideEvent(QHideEvent *event)
{
    // Stopping the timer keeps an old countdown from closing a later showing early.
    FlashTimer->stop();
    QDialog::hideEvent(event);
}

} // namespace zqx
