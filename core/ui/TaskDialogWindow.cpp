/*
 * Builds the window for one MessageRequest in its constructor: an icon column beside a title and
 * text, an optional verification check box, a row of buttons and an optional footer. Each button's
 * clicked signal calls done with that button's result, so exec returns that number, and reject
 * turns Esc and the close box into mrCancel. Title, text and footer first pass through wrappable,
 * and the fixed-size layout then sizes the window to its contents. Custom buttons, when the
 * request has any, replace the standard set entirely.
 */
#include "TaskDialogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zqx {

namespace {

// Maps the request's icon to a standard icon of the current style. None, or any value outside the
// switch, gives a null icon, and the constructor then hides the icon label.
QIcon iconFor(MessageIcon icon, const QStyle *style)
{
    switch (icon) {
    case MessageIcon::None:
        return {};
    case MessageIcon::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MessageIcon::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageIcon::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case MessageIcon::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MessageIcon::Shield: {
        // Styles without a shield of their own give a null icon for it.
        const QIcon shield = style->standardIcon(QStyle::SP_VistaShield);
        return shield.isNull() ? style->standardIcon(QStyle::SP_MessageBoxQuestion) : shield;
    }
    }
    return {};
}

// A run of characters without a space (a long search, a pasted path) gives
// the label nowhere to wrap, and the message grows wider than the screen with
// its buttons out of reach: such runs get invisible break points.
QString wrappable(const QString &text)
{
    // Counts non-space characters since the last whitespace. Once a run passes 40, the invisible
    // break character goes in before the next character and the count restarts at 1. Example: 45
    // letters without a space become 40 letters, the break, then 5 letters; 85 letters get breaks
    // before the 41st and 81st. The reserve allows for one extra character per 40.
    constexpr int longestRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / longestRun);
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > longestRun) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

// Object names for the standard buttons, by which tests find them. A value outside these six gets
// an empty name.
QString buttonObjectName(TaskDialogButton button)
{
    switch (button) {
    case tcbOk:
        return QStringLiteral("btnOk");
    case tcbYes:
        return QStringLiteral("btnYes");
    case tcbNo:
        return QStringLiteral("btnNo");
    case tcbCancel:
        return QStringLiteral("btnCancel");
    case tcbRetry:
        return QStringLiteral("btnRetry");
    case tcbClose:
        return QStringLiteral("btnClose");
    }
    return {};
}

} // namespace

// The stays-on-top hint keeps the message above other windows. Minimise and close buttons are
// requested explicitly along with the title and system menu.
TaskDialogWindow::TaskDialogWindow(const MessageRequest &request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TaskDialog"));
    setWindowTitle(request.caption);

    auto *iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("lblIcon"));
    const QIcon icon = iconFor(request.icon, style());
    const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    if (!icon.isNull())
        iconLabel->setPixmap(icon.pixmap(extent, extent));
    // A null icon hides the label, so no empty column takes space beside the text.
    iconLabel->setVisible(!icon.isNull());
    iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Texts are shown as plain text: they may hold names and numbers typed by
    // users, which must never be read as markup.
    auto *titleLabel = new QLabel(wrappable(request.title), this);
    titleLabel->setObjectName(QStringLiteral("lblTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    // The title is 1.2 times the label's default point size: a 10-point font gives a 12-point bold
    // title.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleLabel->setFont(titleFont);
    // An empty title hides its label. The text label stays even when empty.
    titleLabel->setVisible(!request.title.isEmpty());

    auto *textLabel = new QLabel(wrappable(request.text), this);
    textLabel->setObjectName(QStringLiteral("lblText"));
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A floor of 320 pixels keeps short texts from wrapping into a narrow column.
    textLabel->setMinimumWidth(320);

    auto *texts = new QVBoxLayout;
    texts->addWidget(titleLabel);
    texts->addWidget(textLabel);
    // The stretch pushes title and text to the top when the icon is taller than they are.
    texts->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(iconLabel);
    // Stretch factor 1 gives the text column all the width the icon leaves.
    body->addLayout(texts, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    // Custom buttons come in request order and are named btnCustom1 upward. The first is the
    // default and takes focus, so Enter picks it.
    for (int i = 0; i < request.customButtons.size(); ++i) {
        const MessageRequest::CustomButton &custom = request.customButtons[i];
        auto *button = new QPushButton(custom.caption, this);
        button->setObjectName(QStringLiteral("btnCustom%1").arg(i + 1));
        const int result = custom.result;
        // result is captured by value, so each button keeps its own number after the loop moves
        // on.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (i == 0) {
            button->setDefault(true);
            button->setFocus();
        }
        buttonRow->addWidget(button);
    }
    const QList<TaskDialogButton> buttons =
        request.customButtons.isEmpty() ? orderedButtons(request.buttons) : QList<TaskDialogButton>();
    for (int i = 0; i < buttons.size(); ++i) {
        const TaskDialogButton b = buttons[i];
        QString caption = standardButtonCaption(b);
        // Only classic dialogs take caller captions, matched by position: the i-th ordered button
        // gets buttonCaptions[i]. Buttons past the end of that list keep the standard caption.
        if (request.style == MessageStyle::ClassicDialog && i < request.buttonCaptions.size())
            caption = request.buttonCaptions[i];
        auto *button = new QPushButton(caption, this);
        button->setObjectName(buttonObjectName(b));
        const int result = buttonResult(b);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        if (i == 0) {
            button->setDefault(true);
            button->setFocus();
        }
        buttonRow->addWidget(button);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    if (!request.verificationText.isEmpty()) {
        auto *check = new QCheckBox(request.verificationText, this);
        check->setObjectName(QStringLiteral("chkVerification"));
        // The callback is copied into the lambda, so it does not depend on the request after
        // construction. An empty callback makes clicks do nothing.
        const auto onClicked = request.onVerificationClicked;
        connect(check, &QCheckBox::clicked, this, [onClicked](bool checked) {
            if (onClicked)
                onClicked(checked);
        });
        layout->addWidget(check);
    }
    // The verification box sits between the message and the buttons; the footer goes below the
    // buttons.
    layout->addLayout(buttonRow);
    if (!request.footer.isEmpty()) {
        auto *footer = new QLabel(wrappable(request.footer), this);
        footer->setObjectName(QStringLiteral("lblFooter"));
        footer->setTextFormat(Qt::PlainText);
        footer->setWordWrap(true);
        layout->addWidget(footer);
    }
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it and it
    // follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TaskDialogWindow::reject()
{
    // Calls done with mrCancel instead of QDialog::reject, so exec returns mrCancel rather than
    // QDialog::Rejected.
    done(mrCancel);
}

} // namespace zqx
