/*
 * Builds a message dialog with a "don't show again" check box. It has a bold word-wrapped title, a
 * fixed-width left panel holding four standard 32x32 icons, a read-only message area, the check
 * box, and three buttons. The icons and buttons start hidden, and each button closes the dialog
 * with its own result code. The left panel has no layout, so placeIcons positions the filler and
 * the icons by hand on every show and resize. On a non-spontaneous show, the focus is moved to a
 * 1x1 edit placed behind the other widgets, and the dialog is centred on the main form.
 */
#include "core/ui/CheckboxMessageDialog.h"

#include "core/ui/FormHelpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zqx {

CheckboxMessageDialog::CheckboxMessageDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgMessageBoxWithCheckbox"));
    setMinimumSize(250, 130);
    resize(420, 220);

    Title = new QLabel(this);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Title->setWordWrap(true);
    QFont bold = Title->font();
    bold.setBold(true);
    Title->setFont(bold);

    pnlLeftContainer = new QWidget(this);
    pnlLeftContainer->setObjectName(QStringLiteral("pnlLeftContainer"));
    // The filler covers the top fifth of the left panel. Its geometry is set in placeIcons, not by
    // a layout.
    pnlTopLeftFiller = new QWidget(pnlLeftContainer);
    pnlTopLeftFiller->setObjectName(QStringLiteral("pnlTopLeftFiller"));
    // Each icon label is a child of the left panel and starts hidden; the caller shows the one it
    // needs.
    auto icon = [this](const char *name, QStyle::StandardPixmap pixmap) {
        auto *label = new QLabel(pnlLeftContainer);
        label->setObjectName(QLatin1String(name));
        label->setPixmap(style()->standardIcon(pixmap).pixmap(32, 32));
        label->hide();
        return label;
    };
    imgWarning = icon("imgWarning", QStyle::SP_MessageBoxWarning);
    imgQuestion = icon("imgQuestion", QStyle::SP_MessageBoxQuestion);
    imgError = icon("imgError", QStyle::SP_MessageBoxCritical);
    imgInfo = icon("imgInfo", QStyle::SP_MessageBoxInformation);
    // A 32 px icon in a 48 px panel gets an 8 px margin on each side: (48 - 32) / 2 = 8.
    pnlLeftContainer->setFixedWidth(48);

    redtMsg = new QTextEdit(this);
    redtMsg->setObjectName(QStringLiteral("redtMsg"));
    redtMsg->setReadOnly(true);
    // With no text interaction and no focus, the message area shows no caret and allows no
    // selection.
    redtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redtMsg->setFrameShape(QFrame::NoFrame);
    redtMsg->setTextInteractionFlags(Qt::NoTextInteraction);
    redtMsg->setFocusPolicy(Qt::NoFocus);

    // The edit is not added to any layout; showEvent shrinks it to one pixel and hides it behind
    // its siblings.
    edtLZ = new QLineEdit(this);
    edtLZ->setObjectName(QStringLiteral("edtLZ"));
    edtLZ->setFrame(false);
    edtLZ->setReadOnly(true);
    // Whatever would focus the message focuses the invisible edit instead.
    redtMsg->setFocusProxy(edtLZ);

    chk1 = new QCheckBox(QStringLiteral("Don't show this message again."), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    // Each click calls done(result), so exec() returns Accepted, Rejected or Retry (4) depending
    // on the button pressed.
    auto button = [this](const QString &text, const char *name, int result) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    btn1 = button(QStringLiteral("&OK"), "btn1", QDialog::Accepted);
    btn2 = button(QStringLiteral("&Cancel"), "btn2", QDialog::Rejected);
    btn3 = button(QStringLiteral("&Retry"), "btn3", Retry);

    auto *body = new QHBoxLayout;
    body->addWidget(pnlLeftContainer);
    body->addWidget(redtMsg, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chk1);
    bottom->addStretch(1);
    bottom->addWidget(btn1);
    bottom->addWidget(btn2);
    bottom->addWidget(btn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);

    // The tab chain starts at the invisible edit that holds the first focus, so Tab goes on to the
    // check box and then to the buttons in order.
    setTabOrder(edtLZ, chk1);
    setTabOrder(chk1, btn1);
    setTabOrder(btn1, btn2);
    setTabOrder(btn2, btn3);
}

// All four icons are placed at the same spot, and the caller shows only one of them. For example,
// a panel 100 px high and 48 px wide gives top = 20 and x = (48 - 32) / 2 = 8.
void CheckboxMessageDialog::placeIcons()
{
    const int top = pnlLeftContainer->height() / 5;
    pnlTopLeftFiller->setGeometry(0, 0, pnlLeftContainer->width(), top);
    for (QLabel *img : {imgWarning, imgQuestion, imgError, imgInfo}) {
        img->adjustSize();
        img->move((pnlLeftContainer->width() - img->width()) / 2, top);
    }
}

// Icons are placed on every show. The focus and centring steps run only for shows the application
// requests, not for spontaneous ones that come from the window system, such as restoring a
// minimised window.
void CheckboxMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeIcons();
    if (event->spontaneous())
        return;
    // Lowered below its siblings at 1x1 px, the edit cannot be seen but can still hold the
    // keyboard focus.
    edtLZ->lower();
    edtLZ->setGeometry(0, 0, 1, 1);
    edtLZ->setFocus();
    CenterFormOnMainForm(this);
}

// The left panel's height follows the dialog, so the icons' top offset has to be worked out again.
void CheckboxMessageDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeIcons();
}

} // namespace zqx
