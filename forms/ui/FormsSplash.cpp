/*
 * Builds a fixed-size frameless splash window with a large bold title over a "Starting..." note,
 * centred on the primary screen.
 */
#include "FormsSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zqx::forms {

FormsSplash::FormsSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ZQX Insurance Forms"), this);
    QFont font = title->font();
    // The title is six points larger than the label's default font, so it follows the system font
    // size.
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto *note = new QLabel(QStringLiteral("Starting..."), this);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addWidget(note);
    setFixedSize(360, 140);
    // Centring uses the available geometry, which leaves out task bars; with no primary screen the
    // window stays where Qt places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace zqx::forms
