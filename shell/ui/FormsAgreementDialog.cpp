/*
 * Shows the license text read from the program folder with Accept and refuse buttons. Accept ends
 * the dialog with Yes; refusing, the close box and Esc all end it with Abort. The gate function at
 * the bottom skips the dialog entirely when the connection already has a recorded acceptance, and
 * it records one only after Yes.
 */
#include "shell/ui/FormsAgreementDialog.h"

#include "core/app/AppPaths.h"
#include "core/app/Errors.h"
#include "shell/FormsAgreement.h"
#include "core/ui/FormHelpers.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zqx::shell {

FormsAgreementDialog::FormsAgreementDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEULA"));
    setWindowTitle(QStringLiteral("End User License Agreement"));

    // The file is read before any widget is built. When it cannot be opened, the constructor
    // throws, no dialog exists, and the gate function's caller receives the Error.
    const QString path = paths::programDir() + QString::fromLatin1(LicenseFileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    // The whole file is decoded as UTF-8 and shown unchanged in the read-only memo.
    const QString text = QString::fromUtf8(file.readAll());

    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, Qt::white);
    headerPalette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(headerPalette);
    auto *title = new QLabel(QStringLiteral("License Agreement"), header);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    // The title is drawn bold at 1.2 times the inherited point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto *must = new QLabel(QStringLiteral("You must accept the terms of this License Agreement before continuing."),
                            header);
    must->setObjectName(QStringLiteral("lblMustAccept"));
    must->setWordWrap(true);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->addWidget(title);
    headerLayout->addWidget(must);

    auto *provisions = new QLabel(QStringLiteral("Certain new provisions have been required by ACORD and are for their "
                                                 "benefit. They are enforceable only by ACORD, an intended third-party "
                                                 "beneficiary of those provisions. "),
                                  this);
    provisions->setObjectName(QStringLiteral("lblProvisions"));
    provisions->setWordWrap(true);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setPlainText(text);

    auto *accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("btnAccept"));
    auto *refuse = new QPushButton(QStringLiteral("I &Don't accept"), this);
    refuse->setObjectName(QStringLiteral("btnDontAccept"));
    refuse->setDefault(true); // Enter alone must not accept terms
    // The results are the enum's 6 and 3, not QDialog::Accepted or Rejected, so callers must
    // compare exec() with Yes.
    connect(accept, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(refuse, &QPushButton::clicked, this, [this] { done(Abort); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addWidget(refuse);

    auto *layout = new QVBoxLayout(this);
    // With no outer margins, the header's white background reaches the dialog's edges; the body
    // gets its own margins instead.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(11, 6, 11, 11);
    body->addWidget(provisions);
    // The stretch factor 1 gives the memo all the extra height when the dialog is resized.
    body->addWidget(m_memo, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    resize(600, 460);
}

QString FormsAgreementDialog::licenseText() const
{
    return m_memo->toPlainText();
}

void FormsAgreementDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CenterFormOnMainForm(this);
}

void FormsAgreementDialog::reject()
{
    // Because reject() ends with Abort, exec() never returns QDialog::Rejected (0) here.
    done(Abort);
}

bool GetACORDagreement(const QString &connectionName, QWidget *parent)
{
    // An earlier acceptance returns at once, without reading the license file or showing anything.
    if (FormsAgreementAccepted(connectionName))
        return true;
    FormsAgreementDialog dialog(parent);
    // Abort, or any result other than Yes, returns false and records nothing.
    if (dialog.exec() != FormsAgreementDialog::Yes)
        return false;
    RecordFormsAgreement(connectionName);
    return true;
}

} // namespace zqx::shell
