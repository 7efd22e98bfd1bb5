/*
 * Shows a LenderPage in four editable fixed-pitch text areas and prints whatever they hold when
 * Print is clicked, so the user's corrections reach the paper. letterText joins the areas in
 * screen order and is what gets printed.
 */
#include "correspondence/ui/LenderPageDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zqx::correspondence::ui {

LenderPageDialog::LenderPageDialog(const LenderPage &page, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLenderLetter"));
    setWindowTitle(QStringLiteral("Lienholder Payment Instructions"));
    // Joins the page's lines with newlines and turns wrapping off, so lines break only where the
    // page breaks them. The minimum height is rows lines of the fixed font plus 12 pixels; at a
    // line spacing of 15, six rows give 102.
    auto area = [this](const char *name, const QStringList &lines, int rows) {
        auto *edit = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
        edit->setObjectName(QLatin1String(name));
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * rows + 12);
        return edit;
    };
    mmoReturnAddress = area("mmoReturnAddress", page.returnAddress, 6);
    mmoInsideAddress = area("mmoInsideAddress", page.insideAddress, 5);
    mmoRegarding = area("mmoRegarding", page.regarding, 4);
    // The address and regarding blocks keep their size; the letter body takes the rest.
    for (QPlainTextEdit *fixed : {mmoReturnAddress, mmoInsideAddress, mmoRegarding})
        fixed->setMaximumHeight(fixed->minimumHeight());
    // The body is made after the size caps, so it keeps only a minimum height and takes the
    // layout's stretch of 1.
    mmoBody = area("mmoBody", page.body, 18);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *print = buttons->addButton(QStringLiteral("&Print..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("btnPrint"));
    buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, &LenderPageDialog::printLetter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmoReturnAddress);
    layout->addWidget(mmoInsideAddress);
    layout->addWidget(mmoRegarding);
    layout->addWidget(mmoBody, 1);
    layout->addWidget(buttons);
    resize(720, 860);
}

QString LenderPageDialog::letterText() const
{
    // Two newlines leave one blank line between the blocks.
    const QString gap = QStringLiteral("\n\n");
    return mmoReturnAddress->toPlainText() + gap + mmoInsideAddress->toPlainText() + gap + mmoRegarding->toPlainText()
           + gap + mmoBody->toPlainText();
}

void LenderPageDialog::printLetter()
{
    // Cancelling the printer choice prints nothing. The document uses the same fixed font as the
    // areas, so columns lined up on screen stay lined up on paper.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog pick(&printer, this);
    if (pick.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setPlainText(letterText());
    document.print(&printer);
}

} // namespace zqx::correspondence::ui
