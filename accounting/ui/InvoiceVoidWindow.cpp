/*
 * Lists the invoices returned by LoadLiveInvoices and shows the lines of the selected one, loaded
 * afresh with LoadInvoice. In void mode, "Cancel Invoice" is enabled only for an unpaid invoice.
 * It then needs a reason and a confirmation, passes CheckVoidInvoice, and only then calls
 * VoidInvoice. In reprint mode the selected invoice fills a reprint InvoiceEditor instead. Both
 * ways end with accept(). The constructor loads the list, and the empty-list notice waits for the
 * window's first show.
 */
#include "accounting/ui/InvoiceVoidWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounting/InvoicePage.h"
#include "accounting/ui/InvoiceEditor.h"
#include "core/app/MessageService.h"
#include "core/data/DatasetError.h"

namespace zqx {

InvoiceVoidWindow::InvoiceVoidWindow(const QString &connectionName, const QString &userCode, Mode mode,
                                     QWidget *parent)
    : QDialog(parent), m_connectionName(connectionName), m_userCode(userCode), m_mode(mode)
{
    setObjectName(QStringLiteral("frmCancelInvoice"));
    const bool reprint = mode == Mode::Reprint;
    setWindowTitle(reprint ? QStringLiteral("REPRINT SELECTED INVOICE") : QStringLiteral("Void Invoice"));
    auto *banner = new QLabel(reprint ? QStringLiteral("Please select the invoice to reprint.")
                                      : QStringLiteral("Voiding an invoice is serious. Be precise !  Be careful !"),
                              this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(bannerFont.pointSize() + 2);
    banner->setFont(bannerFont);

    // The seven columns match, in order, the seven cells that load() builds for each invoice.
    m_headers = new QTableWidget(0, 7, this);
    m_headers->setObjectName(QStringLiteral("grdHeaders"));
    m_headers->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Mon."),
                                          QStringLiteral("Yr."), QStringLiteral("Bill To"), QStringLiteral("Amt. Paid"),
                                          QStringLiteral("Tot. Due")});
    m_headers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_headers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_headers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_headers->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    m_headers->verticalHeader()->hide();

    m_items = new QTableWidget(0, 3, this);
    m_items->setObjectName(QStringLiteral("grdItems"));
    m_items->setHorizontalHeaderLabels(
        {QStringLiteral("Item Description"), QStringLiteral("Amount"), QStringLiteral("Description (second line)")});
    m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_items->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_items->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_items->verticalHeader()->hide();

    m_reasonLabel = new QLabel(QStringLiteral("Reason for Voiding:"), this);
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("cboReason"));
    m_reason->setEditable(true);
    m_reason->addItems({QStringLiteral("Invoice not delivered."), QStringLiteral("Billed wrong customer."),
                        QStringLiteral("Duplicate invoice."), QStringLiteral("Incorrect amount."),
                        QStringLiteral("Invoice for wrong policy(ies)."), QStringLiteral("Included cancelled policies."),
                        QStringLiteral("Bad Debt.")});
    // A typed reason is capped at 30 characters. Index -1 starts the box empty, so a reason must
    // be chosen or typed, since cancelInvoice refuses an empty one.
    m_reason->lineEdit()->setMaxLength(30);
    m_reason->setCurrentIndex(-1);
    m_reason->setMinimumWidth(260);
    m_reasonLabel->setBuddy(m_reason);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("lblWarning"));
    QPalette red = m_warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_warning->setPalette(red);

    m_cancel = new QPushButton(QStringLiteral("Cancel Invoice"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancelInvoice"));
    auto *close = new QPushButton(QStringLiteral("Just Close"), this);
    close->setObjectName(QStringLiteral("btnJustClose"));
    m_print = new QPushButton(QStringLiteral("Print Invoice"), this);
    m_print->setObjectName(QStringLiteral("btnPrintInvoice"));

    auto *reasonRow = new QHBoxLayout;
    reasonRow->addWidget(m_reasonLabel);
    reasonRow->addWidget(m_reason);
    reasonRow->addWidget(m_warning);
    reasonRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(m_headers, 2);
    layout->addWidget(m_items, 1);
    layout->addLayout(reasonRow);
    layout->addLayout(buttons);
    resize(900, 560);

    // Each mode hides the other mode's button. Both buttons are still enabled or disabled by
    // load() whatever the mode.
    if (reprint) {
        m_cancel->hide();
        m_reasonLabel->hide();
        m_reason->hide();
        m_warning->hide();
        QPalette yellow = palette();
        yellow.setColor(QPalette::Window, QColor(0xff, 0xf5, 0x9d));
        setPalette(yellow);
        setAutoFillBackground(true);
    } else {
        m_print->hide();
    }

    connect(m_cancel, &QPushButton::clicked, this, [this] { cancelInvoice(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printInvoice(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // currentCellChanged fires on every cell move, also within one row, so the item list is
    // reloaded from the store each time.
    connect(m_headers, &QTableWidget::currentCellChanged, this, [this] { currentChanged(); });
    setTabOrder(m_headers, m_items);
    setTabOrder(m_items, m_reason);
    setTabOrder(m_reason, m_cancel);
    // load() runs before the window is shown. The "No Saved Invoices." notice is left to
    // showEvent.
    load();
}

void InvoiceVoidWindow::load()
{
    // Sorting stays off (the QTableWidget default), so table row r is m_invoices[r]. current()
    // relies on this.
    m_invoices = LoadLiveInvoices(m_connectionName);
    m_headers->setRowCount(int(m_invoices.size()));
    for (int r = 0; r < m_invoices.size(); ++r) {
        const StoredInvoice &s = m_invoices.at(r);
        const QStringList cells{InvoiceNumberText(s.number), s.invoiceDate.toString(QStringLiteral("M/d/yyyy")),
                                QString::number(s.invoiceDate.month()), QString::number(s.invoiceDate.year()),
                                s.billTo.simplified(), s.amountPaid, s.totalDue};
        for (int col = 0; col < cells.size(); ++col)
            m_headers->setItem(r, col, new QTableWidgetItem(cells.at(col)));
    }
    // With no invoices both buttons are disabled and no row is selected, so current() yields an
    // empty StoredInvoice.
    const bool any = !m_invoices.isEmpty();
    m_cancel->setEnabled(any);
    m_print->setEnabled(any);
    if (any)
        selectRow(0);
}

void InvoiceVoidWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    announceEmptyList();
}

void InvoiceVoidWindow::announceEmptyList()
{
    // m_announced limits the notice to once per window, even if the window is shown again.
    if (m_invoices.isEmpty() && !m_announced) {
        m_announced = true;
        ZQXTaskDlg(QStringLiteral("No Saved Invoices."), mtInformation, tcbOk, {}, QStringLiteral("Important."));
    }
}

void InvoiceVoidWindow::selectRow(int row)
{
    m_headers->setCurrentCell(row, 0);
    // Called directly as well, so the items refresh even when row was already current and no
    // signal fired.
    currentChanged();
}

StoredInvoice InvoiceVoidWindow::current() const
{
    const int row = m_headers->currentRow();
    // Outside the list a default StoredInvoice is returned; callers tell it apart by its key.
    return row >= 0 && row < m_invoices.size() ? m_invoices.at(row) : StoredInvoice{};
}

void InvoiceVoidWindow::currentChanged()
{
    // The lines come from the store by key, not from the list entry, so they show the invoice as
    // it is saved now.
    const StoredInvoice s = LoadInvoice(m_connectionName, current().key);
    m_items->setRowCount(int(s.lines.size()));
    for (int r = 0; r < s.lines.size(); ++r) {
        m_items->setItem(r, 0, new QTableWidgetItem(s.lines.at(r).first));
        m_items->setItem(r, 1, new QTableWidgetItem(s.lines.at(r).amount));
        m_items->setItem(r, 2, new QTableWidgetItem(s.lines.at(r).second));
    }
    // In reprint mode only the item list changes; the void controls stay hidden.
    if (m_mode == Mode::Reprint)
        return;
    // An amount paid that does not parse falls back to Money() before the zero test. A nonzero
    // amount, such as "25.00", disables cancelling, hides the reason and shows the red warning.
    const bool unpaid = InvoiceAmount(s.amountPaid).value_or(Money()).isZero();
    m_cancel->setEnabled(s.key != 0 && unpaid);
    m_reasonLabel->setVisible(unpaid);
    m_reason->setVisible(unpaid);
    m_warning->setText(unpaid ? QString() : QStringLiteral("Cancellation not allowed when payment has been made."));
    m_warning->setVisible(!unpaid);
}

bool InvoiceVoidWindow::cancelInvoice()
{
    // The invoice comes from the list as loaded; CheckVoidInvoice below rechecks it against the
    // store.
    const StoredInvoice s = current();
    const QString reason = m_reason->currentText().trimmed();
    if (reason.isEmpty()) {
        ZQXTaskDlg(QStringLiteral("Must have a reason."), mtInformation, tcbOk);
        return false;
    }
    if (ZQXTaskDlg(QStringLiteral("This reverses the previous Accounts Receivable entry. Are you sure you want to "
                                  "cancel this invoice?\r\rHave you double checked your selection?"),
                   mtWarning, tcbYes | tcbNo, {}, QStringLiteral("CAUTION: irreversible action."))
        != mrYes) {
        ZQXTaskDlg(QStringLiteral("Not Cancelled. No changes."), mtInformation, tcbOk);
        return false;
    }
    // This check runs after the user said yes, so an invoice paid or removed since the list was
    // loaded is still refused. NoReason and NotFound share one message.
    switch (CheckVoidInvoice(m_connectionName, s.key, reason)) {
    case VoidRefusal::None: break;
    case VoidRefusal::NoReceivable:
        ZQXTaskDlg(QStringLiteral("No matching AR record found for this invoice. Cancellation aborted."), mtError,
                   tcbOk, {}, QStringLiteral("Cannot Cancel"));
        return false;
    case VoidRefusal::Paid:
        ZQXTaskDlg(QStringLiteral("Cancellation not allowed when payment has been made."), mtError, tcbOk, {},
                   QStringLiteral("Cannot Cancel"));
        return false;
    case VoidRefusal::NoReason:
    case VoidRefusal::NotFound:
        ZQXTaskDlg(QStringLiteral("The invoice is no longer there."), mtError, tcbOk, {}, QStringLiteral("Cannot Cancel"));
        return false;
    }
    // A DatasetError is shown with its text, and the window stays open for another try; the user
    // is told that nothing was saved.
    try {
        VoidInvoice(m_connectionName, s.key, reason, m_userCode);
    } catch (const DatasetError &e) {
        ZQXTaskDlg(QStringLiteral("An error occurred during cancellation:\r\r") + QString::fromUtf8(e.what())
                       + QStringLiteral("\r\rNo changes have been saved."),
                   mtError, tcbOk, {}, QStringLiteral("Cancellation Failed - Rolled Back"));
        return false;
    }
    ZQXTaskDlg(QStringLiteral("Invoice has been cancelled successfully."), mtInformation, tcbOk, {},
               QStringLiteral("Cancelled"));
    // Only a successful void closes the window with accept().
    accept();
    return true;
}

void InvoiceVoidWindow::printInvoice()
{
    // Reloaded by key, so the reprint uses the stored lines and totals; with no selection the key
    // is 0 and nothing happens.
    const StoredInvoice s = LoadInvoice(m_connectionName, current().key);
    if (s.key == 0)
        return;
    // Account key 0 is passed; the stored invoice supplies the account number below.
    InvoiceEditor editor(m_connectionName, 0, m_userCode, this);
    editor.setText(QStringLiteral("InvoiceDate"), InvoiceDateText(s.invoiceDate));
    editor.setText(QStringLiteral("DueDate"), InvoiceDateText(s.dueDate));
    editor.setText(QStringLiteral("InvoiceNum"), InvoiceNumberText(s.number));
    editor.setText(QStringLiteral("AccountNum"), s.accountNum);
    editor.setText(QStringLiteral("mmoBillTo"), s.billTo);
    // The invoice as it was sent: its own remark and tag line.
    editor.setText(QStringLiteral("mmoBottomRemark"), s.remark);
    editor.setText(QStringLiteral("BottomTagLine"), s.tagLine);
    for (int n = 1; n <= s.lines.size(); ++n) {
        if (n > InvoiceLineCount) {
            ZQXTaskDlg(QStringLiteral("This invoice has more than 13 line items. Not all items can be displayed on the "
                                      "reprint."),
                       mtWarning, tcbOk, {}, QStringLiteral("Warning"));
            break;
        }
        const InvoiceLineText &line = s.lines.at(n - 1);
        editor.setLine(n, line.first, line.second, line.amount);
    }
    // The stored totals are set as text and not recomputed, so the page shows the amounts that
    // were sent.
    editor.setText(QStringLiteral("SubTot"), s.subTotal);
    editor.setText(QStringLiteral("AMTPaid"), s.amountPaid);
    editor.setText(QStringLiteral("TotalDue"), s.totalDue);
    editor.setReprint(true);
    // m_runEditor lets a caller run the editor its own way; without it the editor is shown
    // modally.
    if (m_runEditor)
        m_runEditor(editor);
    else
        editor.exec();
    // Closing the reprinted invoice closes this window as well.
    accept();
}

} // namespace zqx
