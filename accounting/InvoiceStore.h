#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/app/Money.h"

// Client invoices in the database: the sums of the editor, the dates and
// numbers as the page shows them, and the writing, taking back and voiding
// of an invoice (header, lines, number pool and its receivable row), each in
// one transaction.
namespace zqx {

// A typed amount ("$1,234.50", "1,234.5", "-50.00"): its value, the sign
// kept; no value for a blank text or one that is not an amount.
std::optional<Money> InvoiceAmount(const QString &text);
// The sum of the amounts that read as amounts, as "1234.50".
QString InvoiceSubTotalText(const QStringList &amounts);
// Sub-total less amount paid; the sub-total alone when nothing was paid;
// "0.00" when the sub-total is not an amount.
QString InvoiceTotalDueText(const QString &subTotal, const QString &amountPaid);
// The doubt to ask about before printing, empty when there is none: the
// sub-total's, else the total's, else the lowest line whose description has
// no amount.
QString InvoiceCheckMessage(const QStringList &descriptions, const QStringList &amounts, const QString &subTotal,
                            const QString &totalDue);

// "Mar 19, 2026" and back (no result for anything else); fixed English
// month names, whatever the computer's settings.
QString InvoiceDateText(const QDate &date);
std::optional<QDate> InvoiceDateFromText(const QString &text);
// Eight digits with leading zeros.
QString InvoiceNumberText(qint64 number);

struct InvoiceLineText
{
    QString first;
    QString second;
    QString amount;
};

struct InvoiceDraft
{
    qint64 accountKey = 0;
    QString accountNum;
    QString invoiceDate; // as typed
    QString dueDate;
    QString billTo;
    QString remark;
    QString tagLine;
    QString subTotal;
    QString amountPaid;
    QString totalDue;
    QList<InvoiceLineText> lines; // in page order, up to thirteen
    QString user;
};

struct SavedInvoice
{
    qint64 key = 0;
    qint64 number = 0;
};

// Stores a new invoice: the header (the database gives its number), one
// item for every line with an amount, numbered 1, 2, 3 in page order, and
// the receivable row of type "INVOICE" that a void reverses. All or nothing.
// Raises DatasetError naming "Invalid Invoice Date." or "Invalid Due Date."
// before anything is written when a date does not read, and DatasetError
// when the database refuses (then nothing was stored).
SavedInvoice SaveInvoice(const QString &connectionName, const InvoiceDraft &draft);

// Takes back an invoice whose print was abandoned: its header, items and
// receivable row go, its number becomes "AVAILABLE" ("PRINT ABORTED.").
void TakeBackInvoice(const QString &connectionName, const SavedInvoice &invoice);

enum class VoidRefusal { None, NoReason, Paid, NoReceivable, NotFound };
// Why the invoice may not be voided with this reason (None: it may).
VoidRefusal CheckVoidInvoice(const QString &connectionName, qint64 headerKey, const QString &reason);
// Voids the invoice: header status "CANCELLED - " + reason, its number
// "CANCELLED" with the reason, and a reversing receivable row, in one
// transaction. Raises DatasetError when refused (nothing written) or when
// the database fails (everything rolled back).
void VoidInvoice(const QString &connectionName, qint64 headerKey, const QString &reason, const QString &user);

// The payment instructions printed on every invoice (empty when none are
// kept), and keeping new ones (the row is made when there is none).
QString LoadPaymentInstructions(const QString &connectionName);
void SavePaymentInstructions(const QString &connectionName, const QString &text);

// A saved invoice as the void and reprint window lists it.
struct StoredInvoice
{
    qint64 key = 0;
    qint64 number = 0;
    QDate invoiceDate;
    QDate dueDate;
    QString accountNum;
    QString billTo;
    QString remark;
    QString tagLine;
    QString subTotal;   // "125.00"; empty when not stored
    QString amountPaid;
    QString totalDue;
    QList<InvoiceLineText> lines; // in item order
};
// The invoices not voided, newest first, without their lines.
QList<StoredInvoice> LoadLiveInvoices(const QString &connectionName);
// One invoice with its lines; key 0 when it is not there.
StoredInvoice LoadInvoice(const QString &connectionName, qint64 headerKey);

} // namespace zqx
