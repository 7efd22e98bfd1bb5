/*
 * Builds a fixed-size invoice page from InvoicePageControls(), keeping each edit, memo and label
 * in name-keyed maps so the other methods read and write fields by name. Typing an amount
 * recomputes the subtotal, and subtotal or paid changes recompute the total due, with
 * m_recomputing keeping the paid field's own rewrite from starting another pass. printPreview()
 * checks the figures, saves a new invoice to get its number, renders the page and takes the saved
 * invoice back if nothing was shown; in reprint mode fields are read-only and nothing is saved. On
 * close, changed remark and payment-instruction texts are offered for keeping.
 */
#include "accounting/ui/InvoiceEditor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "accounting/InvoicePage.h"
#include "core/app/AuditLog.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/data/DatasetError.h"
#include "core/report/ReportOutput.h"

namespace zqx {

namespace {
// Registry section shared by loadSettings(), offerToKeepTexts() and printPreview().
const QString RunTimeOptions = QStringLiteral("Run-Time Options");
// Shown in InvoiceNum until a save assigns a number, and put back when a saved invoice is taken
// back.
const QString Automatic = QStringLiteral("    automatic");
} // namespace

InvoiceEditor::InvoiceEditor(const QString &connectionName, qint64 accountKey, const QString &userCode,
                             QWidget *parent)
    : QDialog(parent), m_connectionName(connectionName), m_accountKey(accountKey), m_userCode(userCode)
{
    setObjectName(QStringLiteral("frmInvoice"));
    setWindowTitle(QStringLiteral("Invoice Entry Form"));

    auto *toolBar = new QHBoxLayout;
    auto *preview = new QPushButton(QStringLiteral("&Print Preview"), this);
    preview->setObjectName(QStringLiteral("btnPrintPreview"));
    auto *adjustCaption = new QLabel(QStringLiteral("Adj. Size"), this);
    m_adjust = new QSlider(Qt::Horizontal, this);
    m_adjust->setObjectName(QStringLiteral("RzTbAdjSize"));
    // Slider positions -100..100 are passed to InvoiceScaleText for the label and to the page
    // scale when printing.
    m_adjust->setRange(-100, 100);
    m_adjust->setFixedWidth(200);
    adjustCaption->setBuddy(m_adjust);
    m_scaleLabel = new QLabel(this);
    m_scaleLabel->setObjectName(QStringLiteral("lblScale"));
    toolBar->addWidget(preview);
    toolBar->addSpacing(20);
    toolBar->addWidget(adjustCaption);
    toolBar->addWidget(m_adjust);
    toolBar->addWidget(m_scaleLabel);
    toolBar->addStretch();

    // Created without a parent; QScrollArea::setWidget below takes ownership of it.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("pnlPage"));
    // Fixed size so the absolute geometry of each page control lines up with the page.
    m_page->setFixedSize(InvoicePageWidth, InvoicePageHeight);
    m_page->setAutoFillBackground(true);
    QPalette grey = m_page->palette();
    grey.setColor(QPalette::Window, QColor(0xe8, 0xe8, 0xe8));
    m_page->setPalette(grey);
    // Must run before the InvoiceNum and DueDate lookups below and before loadSettings(), which
    // all expect the named controls to exist.
    buildPage();
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_page);
    m_scroll->setAlignment(Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolBar);
    layout->addWidget(m_scroll, 1);
    resize(InvoicePageWidth + 60, 760);

    connect(preview, &QPushButton::clicked, this, [this] { printPreview(); });
    connect(m_adjust, &QSlider::valueChanged, this, &InvoiceEditor::setAdjustment);

    m_edits.value(QStringLiteral("InvoiceNum"))->setText(Automatic);
    // The due date defaults to 15 days after today.
    m_edits.value(QStringLiteral("DueDate"))->setText(InvoiceDateText(QDate::currentDate().addDays(15)));
    loadSettings();
}

void InvoiceEditor::buildPage()
{
    // Each control's kind picks its widget and the map it is registered in under c.name; Shape
    // boxes go into no map, so setText() and text() never reach them.
    for (const InvoiceControl &c : InvoicePageControls()) {
        QFont font = m_page->font();
        font.setPointSize(c.pointSize);
        font.setBold(c.bold);
        QWidget *w = nullptr;
        switch (c.kind) {
        case InvoiceControl::Kind::Label: {
            auto *label = new QLabel(c.caption, m_page);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_labels.insert(c.name, label);
            w = label;
            break;
        }
        case InvoiceControl::Kind::Edit: {
            auto *edit = new QLineEdit(m_page);
            edit->setFrame(false);
            if (c.rightAligned)
                edit->setAlignment(Qt::AlignRight);
            m_edits.insert(c.name, edit);
            w = edit;
            break;
        }
        case InvoiceControl::Kind::Memo: {
            auto *memo = new QPlainTextEdit(m_page);
            memo->setFrameShape(QFrame::NoFrame);
            m_memos.insert(c.name, memo);
            w = memo;
            break;
        }
        case InvoiceControl::Kind::Shape: {
            auto *frame = new QFrame(m_page);
            frame->setFrameShape(QFrame::Box);
            // Boxes let clicks pass to the fields they frame.
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);
            w = frame;
            break;
        }
        }
        w->setObjectName(c.name);
        w->setFont(font);
        w->setGeometry(c.geometry);
        if (c.kind == InvoiceControl::Kind::Shape)
            w->lower();
    }
    QLineEdit *number = m_edits.value(QStringLiteral("InvoiceNum"));
    // The invoice number is never typed; it comes only from a save.
    number->setReadOnly(true);
    number->setToolTip(QStringLiteral("Number automatically assigned. Manual entry not allowed."));
    // textEdited fires only for user typing, so setLine() filling amounts does not recompute the
    // subtotal.
    for (int n = 1; n <= InvoiceLineCount; ++n)
        connect(m_edits.value(QStringLiteral("Amt%1").arg(n)), &QLineEdit::textEdited, this,
                &InvoiceEditor::amtValueChanged);
    // textChanged also fires on programmatic text, so a new subtotal cascades into the total due;
    // m_recomputing drops the signal raised by amtPaidValueChanged() rewriting AMTPaid.
    for (const char *name : {"SubTot", "AMTPaid"})
        connect(m_edits.value(QLatin1String(name)), &QLineEdit::textChanged, this, [this] {
            if (!m_recomputing)
                amtPaidValueChanged();
        });
    // Tab order follows the page: dates and account, then each line, then the totals.
    QStringList order{"InvoiceDate", "AccountNum", "DueDate"};
    for (int n = 1; n <= InvoiceLineCount; ++n)
        order << QStringLiteral("ItemA%1").arg(n) << QStringLiteral("ItemB%1").arg(n) << QStringLiteral("Amt%1").arg(n);
    order << "AMTPaid" << "BottomTagLine";
    // Each edit is chained to the next name in the list to set the tab order.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(m_edits.value(order.at(i - 1)), m_edits.value(order.at(i)));
}

void InvoiceEditor::loadSettings()
{
    QVariant step, adjustment, remark;
    // Scale step, micro adjustment and remark are read from the user's run-time options.
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Scale Factor"), step);
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Micro Scale Factor"), adjustment);
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("Invoice Remark"), remark);
    m_scaleFactor = InvoiceScaleFactor(step);
    const int position = InvoiceScaleAdjustment(adjustment);
    m_adjust->setValue(position);
    // Called directly because setValue emits no signal when the position already equals the
    // slider's value, which would leave the scale label empty.
    setAdjustment(position);
    QPlainTextEdit *remarkMemo = m_memos.value(QStringLiteral("mmoBottomRemark"));
    // The stored remark is used only when it is a string; otherwise m_defaultRemark stays empty.
    if (remark.typeId() == QMetaType::QString) {
        m_defaultRemark = remark.toString();
        remarkMemo->setPlainText(m_defaultRemark);
    }
    try {
        m_paymentOriginal = LoadPaymentInstructions(m_connectionName);
    } catch (const DatasetError &) {
        m_paymentOriginal.clear(); // no instructions kept yet
    }
    m_memos.value(QStringLiteral("mmoPaymentInstructions"))->setPlainText(m_paymentOriginal);
    // Connected after the default remark is loaded, so only later edits mark it as changed.
    connect(remarkMemo, &QPlainTextEdit::textChanged, this, [this] { m_remarkChanged = true; });
}

void InvoiceEditor::done(int result)
{
    // Every way of closing passes through done(), so the texts are offered once before the dialog
    // closes.
    offerToKeepTexts();
    QDialog::done(result);
}

void InvoiceEditor::offerToKeepTexts()
{
    // Reprints never offer, and m_textsOffered keeps a second close from asking again.
    if (m_reprint || m_textsOffered)
        return;
    m_textsOffered = true;
    const QString remark = text(QStringLiteral("mmoBottomRemark")).trimmed();
    // Both an edit and a trimmed text that differs from the default are needed: edited back to the
    // stored wording, nothing is asked.
    if (m_remarkChanged && remark != m_defaultRemark.trimmed()
        && ZQXTaskDlg(QStringLiteral("Save the new bottom text to have it appear on all future invoices."), mtWarning,
                      tcbYes | tcbNo, QStringLiteral("Bottom remark changed."),
                      QStringLiteral("Save Bottom Remarks for future invoices?"))
               == mrYes) {
        try {
            SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("Invoice Remark"), remark, rdString);
        } catch (const Error &e) {
            ZQXShowMessage(e.message(), mtError);
        }
    }
    const QString instructions = text(QStringLiteral("mmoPaymentInstructions"));
    // Payment instructions are compared exactly, untrimmed, against the text loaded at start, with
    // no edit flag.
    if (instructions != m_paymentOriginal
        && ZQXTaskDlg(QStringLiteral("Save the new Payment Instruction to have them appear on all future invoices."),
                      mtWarning, tcbYes | tcbNo, QStringLiteral("Payment Instructions changed."),
                      QStringLiteral("Save Payment Instructions for future invoices?"))
               == mrYes) {
        try {
            SavePaymentInstructions(m_connectionName, instructions);
        } catch (const DatasetError &e) {
            // A failed save is reported and closing goes on.
            ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
        }
    }
}

void InvoiceEditor::setAdjustment(int position)
{
    m_scaleLabel->setText(InvoiceScaleText(position));
}

void InvoiceEditor::setText(const QString &name, const QString &text)
{
    // Edits are searched first, then memos, then labels; an unknown name is ignored here and reads
    // as empty in text().
    if (QLineEdit *e = m_edits.value(name))
        e->setText(text);
    else if (QPlainTextEdit *m = m_memos.value(name))
        m->setPlainText(text);
    else if (QLabel *l = m_labels.value(name))
        l->setText(text);
}

QString InvoiceEditor::text(const QString &name) const
{
    if (QLineEdit *e = m_edits.value(name))
        return e->text();
    if (QPlainTextEdit *m = m_memos.value(name))
        return m->toPlainText();
    if (QLabel *l = m_labels.value(name))
        return l->text();
    return {};
}

void InvoiceEditor::setLine(int n, const QString &first, const QString &second, const QString &amount)
{
    setText(QStringLiteral("ItemA%1").arg(n), first);
    setText(QStringLiteral("ItemB%1").arg(n), second);
    setText(QStringLiteral("Amt%1").arg(n), amount);
}

void InvoiceEditor::setReprint(bool reprint)
{
    m_reprint = reprint;
    // InvoiceNum stays read-only even when reprint is turned off.
    for (QLineEdit *e : std::as_const(m_edits))
        e->setReadOnly(reprint || e->objectName() == QLatin1String("InvoiceNum"));
    for (QPlainTextEdit *m : std::as_const(m_memos))
        m->setReadOnly(reprint);
}

void InvoiceEditor::amtValueChanged()
{
    QStringList amounts;
    for (int n = 1; n <= InvoiceLineCount; ++n)
        amounts << text(QStringLiteral("Amt%1").arg(n));
    setText(QStringLiteral("SubTot"), InvoiceSubTotalText(amounts));
}

void InvoiceEditor::amtPaidValueChanged()
{
    // Set for the whole recompute so the AMTPaid rewrite below does not re-enter through its
    // textChanged connection.
    m_recomputing = true;
    const QString paid = text(QStringLiteral("AMTPaid"));
    setText(QStringLiteral("TotalDue"), InvoiceTotalDueText(text(QStringLiteral("SubTot")), paid));
    // A parseable paid amount is written back in Money's text form; unparseable text is left as
    // typed.
    if (const std::optional<Money> value = InvoiceAmount(paid))
        setText(QStringLiteral("AMTPaid"), value->toString());
    m_recomputing = false;
}

QHash<QString, QString> InvoiceEditor::pageTexts() const
{
    QHash<QString, QString> texts;
    // Edits, memos and labels are merged into one map keyed by control name.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
        texts.insert(it.key(), it.value()->toPlainText());
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

bool InvoiceEditor::printPreview()
{
    QStringList descriptions, amounts;
    for (int n = 1; n <= InvoiceLineCount; ++n) {
        descriptions << text(QStringLiteral("ItemA%1").arg(n));
        amounts << text(QStringLiteral("Amt%1").arg(n));
    }
    const QString doubt =
        InvoiceCheckMessage(descriptions, amounts, text(QStringLiteral("SubTot")), text(QStringLiteral("TotalDue")));
    // A non-empty InvoiceCheckMessage only asks; answering Yes prints anyway.
    if (!doubt.isEmpty()
        && ZQXTaskDlg(doubt + QStringLiteral("\r\rContinue anyway?"), mtConfirmation, tcbYes | tcbNo) != mrYes)
        return false;

    // New invoices are saved before rendering so the assigned number appears on the printed page.
    if (!m_reprint) {
        InvoiceDraft draft;
        draft.accountKey = m_accountKey;
        draft.accountNum = text(QStringLiteral("AccountNum"));
        draft.invoiceDate = text(QStringLiteral("InvoiceDate"));
        draft.dueDate = text(QStringLiteral("DueDate"));
        draft.billTo = text(QStringLiteral("mmoBillTo"));
        draft.remark = text(QStringLiteral("mmoBottomRemark"));
        draft.tagLine = text(QStringLiteral("BottomTagLine"));
        draft.subTotal = text(QStringLiteral("SubTot"));
        draft.amountPaid = text(QStringLiteral("AMTPaid"));
        draft.totalDue = text(QStringLiteral("TotalDue"));
        draft.user = m_userCode;
        for (int n = 1; n <= InvoiceLineCount; ++n)
            draft.lines << InvoiceLineText{text(QStringLiteral("ItemA%1").arg(n)), text(QStringLiteral("ItemB%1").arg(n)),
                                           text(QStringLiteral("Amt%1").arg(n))};
        try {
            m_saved = SaveInvoice(m_connectionName, draft);
        } catch (const DatasetError &e) {
            // An invoice that is not on record is not printed either.
            const QString message = QString::fromUtf8(e.what());
            // Messages starting with "Invalid " are shown as information, all others as errors.
            const bool date = message.startsWith(QLatin1String("Invalid "));
            ZQXShowMessage(message, date ? mtInformation : mtError);
            return false;
        }
        setText(QStringLiteral("InvoiceNum"), InvoiceNumberText(m_saved.number));
    }

    // The page is built from the current field texts, including the number just assigned, at the
    // stored step and current slider position.
    report::ReportDocument page =
        BuildInvoicePage(pageTexts(), InvoiceScale{m_scaleFactor, m_adjust->value()});
    if (!report::reportOutput().show(page, report::PreviewRequest{QStringLiteral("Invoice"), true})) {
        // Nothing reached the user: the stored invoice is taken back and its
        // number is free again.
        if (!m_reprint && m_saved.key != 0) {
            try {
                TakeBackInvoice(m_connectionName, m_saved);
            } catch (const DatasetError &e) {
                ZQXShowMessage(QString::fromUtf8(e.what()), mtError);
            }
            // Cleared so a later preview saves a fresh invoice.
            m_saved = {};
            setText(QStringLiteral("InvoiceNum"), Automatic);
        }
        return false;
    }
    m_printed = true;
    try {
        // Only the slider position is stored; the scale step is left as read.
        SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("EMF Micro Scale Factor"), m_adjust->value(), rdInteger);
    } catch (const Error &) {
        // The size setting is a convenience; the invoice is printed all the same.
    }
    // History is logged for new invoices only, with the total due as shown.
    if (!m_reprint)
        LogUserHistory(m_connectionName, m_userCode, QStringLiteral("Invoice"),
                       QStringLiteral("Invoice printed for a total of $") + text(QStringLiteral("TotalDue")) +
                           QStringLiteral("."),
                       m_accountKey);
    // accept() goes through done(), which offers to keep changed texts.
    accept();
    return true;
}

} // namespace zqx
