/*
 * Reads and writes client invoices through Dataset queries on a named connection, and holds the
 * text rules the editor and the page share for amounts, dates and invoice numbers. SaveInvoice
 * validates the draft first, then inserts the header, its items and a receivable row. It reads
 * back the number the database gave the header. TakeBackInvoice and VoidInvoice later find that
 * receivable row again by the eight-digit InvoiceNumberText of that number, so that form must stay
 * the same everywhere. Each writer runs inside one ScopedTransaction and calls commit only after
 * its last statement.
 */
#include "accounting/InvoiceStore.h"

#include <QDateTime>
#include <QLocale>

#include "core/app/Errors.h"
#include "core/app/Utils.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"

namespace zqx {

namespace {

const QString DateForm = QStringLiteral("MMM d, yyyy");

// Only these exact forms count as blank after trimming: "  $0.00 " is blank, but "0" or "0.0" is
// not.
bool isBlankAmount(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("0.00") || t == QLatin1String("$0.00");
}

// A missing amount becomes a null parameter, so the NUMERIC column stores NULL rather than zero.
QVariant moneyParam(const std::optional<Money> &amount)
{
    return amount ? QVariant(amount->toString()) : QVariant();
}

// The generator name is put into the SQL text, because a sequence cannot be a bound parameter.
qint64 nextKey(const QString &connectionName, const QString &generator)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(generator));
    q.open();
    const qint64 key = q.field(0).asInteger();
    q.close();
    return key;
}

} // namespace

std::optional<Money> InvoiceAmount(const QString &text)
{
    // Blank text yields no value without calling the converter. Any text whose conversion throws
    // Error also yields no value.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return StrDollarsToFloat(text);
    } catch (const Error &) {
        return std::nullopt;
    }
}

QString InvoiceSubTotalText(const QStringList &amounts)
{
    // Entries with no value are skipped, not counted as zero: {"$10.00", "", "5.5"} sums to 15.50.
    Money sum;
    for (const QString &amount : amounts)
        if (const std::optional<Money> value = InvoiceAmount(amount))
            sum += *value;
    return sum.toString();
}

QString InvoiceTotalDueText(const QString &subTotal, const QString &amountPaid)
{
    const std::optional<Money> sub = InvoiceAmount(subTotal);
    // A paid text with no value leaves the sub-total unchanged: "100.00" with "" gives 100.00, and
    // with "25" gives 75.00.
    if (!sub)
        return Money().toString();
    const std::optional<Money> paid = InvoiceAmount(amountPaid);
    return (paid ? *sub - *paid : *sub).toString();
}

QString InvoiceCheckMessage(const QStringList &descriptions, const QStringList &amounts, const QString &subTotal,
                            const QString &totalDue)
{
    // The sub-total is checked first, then the total; only the first doubt found is returned.
    if (isBlankAmount(subTotal))
        return QStringLiteral("Sub-total may be invalid.");
    if (isBlankAmount(totalDue))
        return QStringLiteral("Total Amount Due may be invalid.");
    for (int i = 0; i < descriptions.size(); ++i) {
        if (descriptions.at(i).trimmed().isEmpty() || !isBlankAmount(amounts.value(i)))
            continue;
        const int line = i + 1;
        return QStringLiteral("Line %1 Amount may be invalid.").arg(line) + (line <= 10 ? QStringLiteral(" ") : QString());
    }
    return {};
}

QString InvoiceDateText(const QDate &date)
{
    // The C locale fixes the month abbreviations, so the text does not depend on the user's
    // language settings.
    return QLocale::c().toString(date, DateForm);
}

std::optional<QDate> InvoiceDateFromText(const QString &text)
{
    // simplified() trims the text and collapses inner runs of spaces before matching the fixed
    // form.
    const QDate date = QLocale::c().toDate(text.simplified(), DateForm);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString InvoiceNumberText(qint64 number)
{
    // The width pads with zeros to eight digits; 1234 gives "00001234". A longer number is kept
    // whole, not cut.
    return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0'));
}

SavedInvoice SaveInvoice(const QString &connectionName, const InvoiceDraft &draft)
{
    // Both dates and every line amount are checked before the transaction opens. A bad draft
    // therefore throws before any statement runs.
    const std::optional<QDate> invoiceDate = InvoiceDateFromText(draft.invoiceDate);
    if (!invoiceDate)
        throw DatasetError(QStringLiteral("Invalid Invoice Date."));
    const std::optional<QDate> dueDate = InvoiceDateFromText(draft.dueDate);
    if (!dueDate)
        throw DatasetError(QStringLiteral("Invalid Due Date."));
    for (int i = 0; i < draft.lines.size(); ++i) {
        const QString &amount = draft.lines.at(i).amount;
        if (!amount.trimmed().isEmpty() && !InvoiceAmount(amount))
            throw DatasetError(QStringLiteral("Line %1: \"%2\" is not an amount.").arg(i + 1).arg(amount.trimmed()));
    }

    SavedInvoice saved;
    ScopedTransaction transaction(connectionName);
    // The header key is taken first so that the header, its items and the later lookups share it.
    // The header amounts are not checked: one that does not read goes in as NULL.
    saved.key = nextKey(connectionName, QStringLiteral("GEN_INVOICE_HEADER_ID"));
    Dataset header(connectionName);
    header.setSql(QStringLiteral(
        "INSERT INTO INVOICE_HEADER (PK_ID, FK_ID, ACCNT_NUM, INVOICE_DATE, DUE_DATE, BILL_TO, SUB_TOT, AMT_PAID, "
        "TOT_AMT_DUE, REMARKS, TAG_LINE) VALUES (:PK_ID, :FK_ID, :ACCNT_NUM, :INVOICE_DATE, :DUE_DATE, :BILL_TO, "
        "CAST(:SUB_TOT AS NUMERIC(18,2)), CAST(:AMT_PAID AS NUMERIC(18,2)), CAST(:TOT_AMT_DUE AS NUMERIC(18,2)), "
        ":REMARKS, :TAG_LINE)"));
    header.setParam(QStringLiteral("PK_ID"), saved.key);
    header.setParam(QStringLiteral("FK_ID"), draft.accountKey);
    header.setParam(QStringLiteral("ACCNT_NUM"), draft.accountNum);
    header.setParam(QStringLiteral("INVOICE_DATE"), *invoiceDate);
    header.setParam(QStringLiteral("DUE_DATE"), *dueDate);
    header.setParam(QStringLiteral("BILL_TO"), draft.billTo);
    header.setParam(QStringLiteral("SUB_TOT"), moneyParam(InvoiceAmount(draft.subTotal)));
    header.setParam(QStringLiteral("AMT_PAID"), moneyParam(InvoiceAmount(draft.amountPaid)));
    header.setParam(QStringLiteral("TOT_AMT_DUE"), moneyParam(InvoiceAmount(draft.totalDue)));
    header.setParam(QStringLiteral("REMARKS"), draft.remark);
    // Longer text is cut rather than refused; the item descriptions and the user name below are
    // cut the same way.
    header.setParam(QStringLiteral("TAG_LINE"), draft.tagLine.left(40));
    header.execute();

    Dataset number(connectionName);
    // The insert does not set INVOICE_NO, so it is read back from the stored row.
    number.setSql(QStringLiteral("SELECT INVOICE_NO FROM INVOICE_HEADER WHERE PK_ID = :PK_ID"));
    number.setParam(QStringLiteral("PK_ID"), saved.key);
    number.open();
    saved.number = number.field(0).asInteger();
    number.close();
    // Zero is taken as no number, and the save stops before any items or receivable row are
    // written.
    if (saved.number == 0)
        throw DatasetError(QStringLiteral("The database gave the invoice no number."));

    Dataset item(connectionName);
    item.setSql(QStringLiteral("INSERT INTO INVOICE_ITEMS (FK_ID, ITEM_NO, ITEM_A, ITEM_B, ITEM_AMT) VALUES "
                               "(:FK_ID, :ITEM_NO, :ITEM_A, :ITEM_B, CAST(:ITEM_AMT AS NUMERIC(18,2)))"));
    int itemNo = 0;
    for (const InvoiceLineText &line : draft.lines) {
        // A line without an amount is not part of the invoice.
        if (line.amount.trimmed().isEmpty())
            continue;
        item.setParam(QStringLiteral("FK_ID"), saved.key);
        item.setParam(QStringLiteral("ITEM_NO"), ++itemNo);
        item.setParam(QStringLiteral("ITEM_A"), line.first.left(75));
        item.setParam(QStringLiteral("ITEM_B"), line.second.left(75));
        item.setParam(QStringLiteral("ITEM_AMT"), moneyParam(InvoiceAmount(line.amount)));
        item.execute();
    }

    // The receivable of the invoice, which a void reverses.
    Dataset receivable(connectionName);
    receivable.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, INVOICENO, TRANSNO, TRANSDATE, TRANSSOURCE, TRANSTYPE, ARAMT, ISRECEIPT, DUEDATE, "
        "ENTEREDBY, ENTEREDDATE, NOTES) VALUES (NEXT VALUE FOR GEN_AR_ID, :INVOICENO, ' ', :TRANSDATE, 'INV', "
        "'INVOICE', CAST(:ARAMT AS NUMERIC(18,2)), 'N', :DUEDATE, :ENTEREDBY, :ENTEREDDATE, :NOTES)"));
    // The invoice number is stored as eight-digit text here; the take-back and void lookups search
    // AR by this same text.
    receivable.setParam(QStringLiteral("INVOICENO"), InvoiceNumberText(saved.number));
    receivable.setParam(QStringLiteral("TRANSDATE"), *invoiceDate);
    // Unlike TOT_AMT_DUE in the header, an unreadable total goes into the receivable as zero, not
    // NULL.
    receivable.setParam(QStringLiteral("ARAMT"), InvoiceAmount(draft.totalDue).value_or(Money()).toString());
    receivable.setParam(QStringLiteral("DUEDATE"), *dueDate);
    receivable.setParam(QStringLiteral("ENTEREDBY"), draft.user.left(3));
    receivable.setParam(QStringLiteral("ENTEREDDATE"), QDateTime::currentDateTime());
    receivable.setParam(QStringLiteral("NOTES"),
                        QStringLiteral("Invoice %1 for account %2").arg(InvoiceNumberText(saved.number), draft.accountNum));
    receivable.execute();

    // Commit is reached only when every statement above has run; an exception thrown earlier skips
    // it.
    transaction.commit();
    return saved;
}

void TakeBackInvoice(const QString &connectionName, const SavedInvoice &invoice)
{
    // Key 0 is the default of SavedInvoice, so an invoice that was never saved has nothing to
    // remove.
    if (invoice.key == 0)
        return;
    ScopedTransaction transaction(connectionName);
    Dataset q(connectionName);
    // The items hold the header key in FK_ID, so they are deleted before the header.
    q.setSql(QStringLiteral("DELETE FROM INVOICE_ITEMS WHERE FK_ID = :KEY"));
    q.setParam(QStringLiteral("KEY"), invoice.key);
    q.execute();
    q.setSql(QStringLiteral("DELETE FROM INVOICE_HEADER WHERE PK_ID = :KEY"));
    q.setParam(QStringLiteral("KEY"), invoice.key);
    q.execute();
    // The AR row is found by the eight-digit number text, while INVOICE_LOG below is matched on
    // the number itself.
    q.setSql(QStringLiteral("DELETE FROM AR WHERE INVOICENO = :NO AND TRANSTYPE = 'INVOICE'"));
    q.setParam(QStringLiteral("NO"), InvoiceNumberText(invoice.number));
    q.execute();
    q.setSql(QStringLiteral("UPDATE INVOICE_LOG SET STATUS = 'AVAILABLE', REASON = 'PRINT ABORTED.', FK_ID = NULL, "
                            "LOGDATE = CURRENT_DATE WHERE INV_NUMBER = :NO"));
    q.setParam(QStringLiteral("NO"), invoice.number);
    q.execute();
    transaction.commit();
}

namespace {

// The facts a void needs. found is false when the header is missing, and receivableKey stays 0
// when no INVOICE row exists in AR.
struct VoidTarget
{
    bool found = false;
    qint64 number = 0;
    Money paid;
    qint64 receivableKey = 0;
};

VoidTarget readVoidTarget(const QString &connectionName, qint64 headerKey)
{
    VoidTarget target;
    Dataset h(connectionName);
    // COALESCE and the cast to text deliver AMT_PAID as a string, with NULL read as "0". A text
    // that does not parse also becomes zero.
    h.setSql(QStringLiteral("SELECT INVOICE_NO, CAST(COALESCE(AMT_PAID, 0) AS VARCHAR(24)) FROM INVOICE_HEADER "
                            "WHERE PK_ID = :KEY"));
    h.setParam(QStringLiteral("KEY"), headerKey);
    h.open();
    if (h.isEmpty())
        return target;
    target.found = true;
    target.number = h.field(0).asInteger();
    target.paid = Money::parse(h.field(1).asString()).value_or(Money());
    h.close();
    Dataset ar(connectionName);
    // When several INVOICE rows carry the number, the one with the lowest key is reversed.
    ar.setSql(QStringLiteral("SELECT FIRST 1 PK_ID FROM AR WHERE INVOICENO = :NO AND TRANSTYPE = 'INVOICE' "
                             "ORDER BY PK_ID"));
    ar.setParam(QStringLiteral("NO"), InvoiceNumberText(target.number));
    ar.open();
    if (!ar.isEmpty())
        target.receivableKey = ar.field(0).asInteger();
    ar.close();
    return target;
}

} // namespace

VoidRefusal CheckVoidInvoice(const QString &connectionName, qint64 headerKey, const QString &reason)
{
    // The reason is checked before any query runs. The others follow in order: missing header,
    // then payment, then missing receivable. So a paid invoice without an AR row reports Paid.
    if (reason.trimmed().isEmpty())
        return VoidRefusal::NoReason;
    const VoidTarget target = readVoidTarget(connectionName, headerKey);
    if (!target.found)
        return VoidRefusal::NotFound;
    if (!target.paid.isZero())
        return VoidRefusal::Paid;
    if (target.receivableKey == 0)
        return VoidRefusal::NoReceivable;
    return VoidRefusal::None;
}

void VoidInvoice(const QString &connectionName, qint64 headerKey, const QString &reason, const QString &user)
{
    // Every refusal throws before the transaction opens, so nothing is written.
    switch (CheckVoidInvoice(connectionName, headerKey, reason)) {
    case VoidRefusal::None: break;
    case VoidRefusal::NoReason: throw DatasetError(QStringLiteral("Must have a reason."));
    case VoidRefusal::NotFound: throw DatasetError(QStringLiteral("The invoice is no longer there."));
    case VoidRefusal::Paid: throw DatasetError(QStringLiteral("Cancellation not allowed when payment has been made."));
    case VoidRefusal::NoReceivable:
        throw DatasetError(QStringLiteral("No matching AR record found for this invoice. Cancellation aborted."));
    }
    // The reason is stored as typed; the statements take it as a parameter.
    const QString why = reason.trimmed().left(30);
    ScopedTransaction transaction(connectionName);
    // The target is read again inside the transaction, so the number and AR key used by the writes
    // come from the same transaction as the writes.
    const VoidTarget target = readVoidTarget(connectionName, headerKey);
    Dataset q(connectionName);
    q.setSql(QStringLiteral("UPDATE INVOICE_HEADER SET STATUS = :STATUS WHERE PK_ID = :KEY"));
    // The status always contains "CANCELLED", and that is what LoadLiveInvoices filters out.
    q.setParam(QStringLiteral("STATUS"), QStringLiteral("CANCELLED - ") + why);
    q.setParam(QStringLiteral("KEY"), headerKey);
    q.execute();
    q.setSql(QStringLiteral("UPDATE INVOICE_LOG SET STATUS = 'CANCELLED', REASON = :REASON, LOGDATE = CURRENT_DATE "
                            "WHERE INV_NUMBER = :NO"));
    q.setParam(QStringLiteral("REASON"), why);
    q.setParam(QStringLiteral("NO"), target.number);
    q.execute();
    // The reversing row copies the original receivable row's account fields. It negates ARAMT, so
    // 125.00 becomes -125.00, and marks the row with TRANSNO '-1' and type CANCELLATION.
    q.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, CARRIERNO, INVOICENO, TRANSNO, TRANSDATE, TRANSSOURCE, TRANSTYPE, ARAMT, DUEDATE, "
        "ACCTGPERIOD, ACCTGPERIODID, ENTEREDBY, ENTEREDDATE, NOTES) "
        "SELECT NEXT VALUE FOR GEN_AR_ID, CARRIERNO, INVOICENO, '-1', TRANSDATE, TRANSSOURCE, 'CANCELLATION', -ARAMT, "
        "DUEDATE, ACCTGPERIOD, ACCTGPERIODID, :ENTEREDBY, :ENTEREDDATE, :NOTES FROM AR WHERE PK_ID = :AR"));
    q.setParam(QStringLiteral("ENTEREDBY"), user.left(3));
    q.setParam(QStringLiteral("ENTEREDDATE"), QDateTime::currentDateTime());
    q.setParam(QStringLiteral("NOTES"), QStringLiteral("CANCELLED: ") + why);
    q.setParam(QStringLiteral("AR"), target.receivableKey);
    q.execute();
    transaction.commit();
}

namespace {

// The amounts are cast to text so they arrive as strings such as "125.00", and a NULL amount
// arrives as an empty string. readHeader reads the columns by position, so their order here must
// match it.
const QString HeaderColumns = QStringLiteral(
    "PK_ID, INVOICE_NO, INVOICE_DATE, DUE_DATE, ACCNT_NUM, BILL_TO, REMARKS, TAG_LINE, "
    "CAST(SUB_TOT AS VARCHAR(24)), CAST(AMT_PAID AS VARCHAR(24)), CAST(TOT_AMT_DUE AS VARCHAR(24))");

StoredInvoice readHeader(const Dataset &q)
{
    StoredInvoice s;
    s.key = q.field(0).asInteger();
    s.number = q.field(1).asInteger();
    s.invoiceDate = q.field(2).value().toDate();
    s.dueDate = q.field(3).value().toDate();
    s.accountNum = q.field(4).asString();
    s.billTo = q.field(5).asString();
    s.remark = q.field(6).asString();
    s.tagLine = q.field(7).asString();
    s.subTotal = q.field(8).asString();
    s.amountPaid = q.field(9).asString();
    s.totalDue = q.field(10).asString();
    return s;
}

} // namespace

QList<StoredInvoice> LoadLiveInvoices(const QString &connectionName)
{
    QList<StoredInvoice> list;
    Dataset q(connectionName);
    // STATUS IS NULL is needed, because NOT CONTAINING on a NULL status is not true and would hide
    // every invoice never voided.
    q.setSql(QStringLiteral("SELECT %1 FROM INVOICE_HEADER WHERE STATUS IS NULL OR STATUS NOT CONTAINING 'CANCELLED' "
                            "ORDER BY INVOICE_DATE DESC, INVOICE_NO DESC")
                 .arg(HeaderColumns));
    q.open();
    for (; !q.eof(); q.next())
        list << readHeader(q);
    q.close();
    return list;
}

StoredInvoice LoadInvoice(const QString &connectionName, qint64 headerKey)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT %1 FROM INVOICE_HEADER WHERE PK_ID = :KEY").arg(HeaderColumns));
    q.setParam(QStringLiteral("KEY"), headerKey);
    q.open();
    // A missing header returns a default StoredInvoice, whose key 0 is how callers see the
    // absence.
    if (q.isEmpty())
        return {};
    StoredInvoice s = readHeader(q);
    q.close();
    Dataset items(connectionName);
    items.setSql(QStringLiteral("SELECT ITEM_A, ITEM_B, CAST(ITEM_AMT AS VARCHAR(24)) FROM INVOICE_ITEMS "
                                "WHERE FK_ID = :KEY ORDER BY ITEM_NO"));
    items.setParam(QStringLiteral("KEY"), headerKey);
    items.open();
    for (; !items.eof(); items.next())
        s.lines << InvoiceLineText{items.field(0).asString(), items.field(1).asString(), items.field(2).asString()};
    items.close();
    return s;
}

QString LoadPaymentInstructions(const QString &connectionName)
{
    Dataset q(connectionName);
    // The instructions live in one row of USER_TEXT under a fixed ID.
    q.setSql(QStringLiteral("SELECT FIRST 1 USER_TEXT_FIELD FROM USER_TEXT WHERE ID = 'InvPayInstructn'"));
    q.open();
    const QString text = q.isEmpty() ? QString() : q.field(0).asString();
    q.close();
    return text;
}

void SavePaymentInstructions(const QString &connectionName, const QString &text)
{
    ScopedTransaction transaction(connectionName);
    Dataset q(connectionName);
    q.setSql(QStringLiteral("UPDATE USER_TEXT SET USER_TEXT_FIELD = :T WHERE ID = 'InvPayInstructn'"));
    q.setParam(QStringLiteral("T"), text);
    // No row updated means the row does not exist yet, so it is inserted in the same transaction.
    if (q.execute() == 0) {
        q.setSql(QStringLiteral("INSERT INTO USER_TEXT (ID, USER_TEXT_FIELD) VALUES ('InvPayInstructn', :T)"));
        q.setParam(QStringLiteral("T"), text);
        q.execute();
    }
    transaction.commit();
}

} // namespace zqx
