/*
 * Shows a frameless, always-on-top "Connection Lost" notice. Its background is translucent, so
 * only the rounded yellow Shape1 frame is visible. The frame holds two large heading labels side
 * by side, a countdown label whose text UpdateCountdown replaces through ConnectionClosingMessage,
 * and a note. Every key press is swallowed. Each show sizes the dialog to its contents and centres
 * it on the primary screen's available area before the base class handles the show.
 */
#include "core/ui/ConnectionWarningDialog.h"

#include "core/app/Startup.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zqx {

ConnectionWarningDialog::ConnectionWarningDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("dlgConnectionWarning"));
    setWindowTitle(QStringLiteral("ZQX Warning"));
    // Only the rounded yellow shape shows; the corners around it are clear.
    setAttribute(Qt::WA_TranslucentBackground);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The ID selector gives the yellow fill, border and rounded corners to Shape1 alone. The
    // QLabel rule makes every label inside the frame black.
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background-color: #ffff80; border: 2px solid #806000; "
                                         "border-radius: 18px; } QLabel { color: black; }"));

    lblConnectionLost = new QLabel(QStringLiteral("Connection Lost \u2014"), Shape1);
    lblConnectionLost->setObjectName(QStringLiteral("lblConnectionLost"));
    lblAttemptingToReconnect = new QLabel(QStringLiteral("Attempting to Reconnect"), Shape1);
    lblAttemptingToReconnect->setObjectName(QStringLiteral("lblAttemptingToReconnect"));
    // Both heading labels share one font: 6 points above the default, and bold.
    QFont big = lblConnectionLost->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblConnectionLost->setFont(big);
    lblAttemptingToReconnect->setFont(big);

    // This text stays until the first call to UpdateCountdown.
    lblClosingMessage = new QLabel(QStringLiteral("Closing in 47 seconds if not restored."), Shape1);
    lblClosingMessage->setObjectName(QStringLiteral("lblClosingMessage"));
    QFont bold = lblClosingMessage->font();
    bold.setPointSize(bold.pointSize() + 2);
    bold.setBold(true);
    lblClosingMessage->setFont(bold);

    Label1 = new QLabel(QStringLiteral("This is a network or Internet issue not an ZQX Bug."), Shape1);
    Label1->setObjectName(QStringLiteral("Label1"));

    auto *heading = new QHBoxLayout;
    heading->addWidget(lblConnectionLost);
    heading->addWidget(lblAttemptingToReconnect);
    heading->addStretch();
    auto *inner = new QVBoxLayout(Shape1);
    inner->setContentsMargins(28, 20, 28, 20);
    inner->setSpacing(10);
    inner->addLayout(heading);
    inner->addWidget(lblClosingMessage, 0, Qt::AlignCenter);
    inner->addWidget(Label1, 0, Qt::AlignCenter);
    auto *outer = new QVBoxLayout(this);
    // With no outer margin, Shape1 fills the whole dialog, and only the corners outside its border
    // radius are transparent.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Shape1);
}

void ConnectionWarningDialog::UpdateCountdown(int seconds)
{
    lblClosingMessage->setText(ConnectionClosingMessage(seconds));
}

// The event is accepted without calling QDialog, whose handler would otherwise close the dialog on
// Escape.
void ConnectionWarningDialog::keyPressEvent(QKeyEvent *event)
{
    // Not even Escape: the dialog goes when the main window says so.
    event->accept();
}

void ConnectionWarningDialog::showEvent(QShowEvent *event)
{
    // The size is fixed first so that frameGeometry gives the final size to centre. Without a
    // primary screen, the position is left unchanged.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace zqx
