/*
 * Implements the reconciliation screen's logic over the AR table: the months of data for the
 * agency's setting, the select for the grid's three views, a receivable's group balance, the
 * caption for one row, the printed report, and the checking and posting of a carrier's payment. A
 * receivable's group is every AR row with its POLNUM and TRANSDATE. ReconciliationSql and
 * ReceivableBalance both sum over that group. PostReceivablePayment copies POLNUM and TRANSDATE
 * from the receivable, so the new row joins the group and moves its sum toward zero.
 * LoadBalanceInput reads a row for ComputeBalanceDisplay, and all amounts are handled as whole
 * cents.
 */
#include "accounting/ReceivablesReconciliation.h"

#include "core/app/Errors.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/DatasetField.h"

#include <QLocale>

namespace zqx {

// Each mode step adds six months, from 6 for mode 0 to 36 for mode 5; any other value, negative
// ones included, falls back to 18, the same as mode 2.
int ReconciliationMonths(int mode)
{
    switch (mode) {
    case 0: return 6;
    case 1: return 12;
    case 2: return 18;
    case 3: return 24;
    case 4: return 30;
    case 5: return 36;
    default: return 18;
    }
}

QString ReconciliationPeriodText(int mode)
{
    const int months = ReconciliationMonths(mode);
    // Only mode 0 gives six months, and that count is spelled out as a word; mode 3 gives "24
    // months of data." and mode 9 gives "18 months of data.".
    if (months == 6 && mode == 0)
        return QStringLiteral("Six months of data.");
    return QStringLiteral("%1 months of data.").arg(months);
}

// The caller binds :FROM_DATE. The All view adds no filter; the other two views also drop rows
// whose own ARAMT is zero, and they split the rest on whether the group's sum is zero.
QString ReconciliationSql(ReconciliationView view)
{
    // The group sum is taken in NUMERIC, so "reconciled" means exactly zero cents.
    QString sql = QStringLiteral(
        "SELECT A.PK_ID, A.CARRIER, A.POLNUM, A.TRANSDATE, A.TRANSTYPE, A.TRANSSOURCE, A.ARAMT, A.PREMIUM_BEFORE, "
        "A.PREMIUM_AFTER, A.DUEDATE, A.ENTEREDBY, A.ENTEREDDATE, A.CARRIERNO, A.INVOICENO, A.TRANSNO, A.ISRECEIPT, "
        "A.ACCTGPERIOD, A.ACCTGPERIODID, A.BANK, A.CHECKNO, A.CHECKDATE, A.NOTES, "
        "(SELECT SUM(S.ARAMT) FROM AR S WHERE S.POLNUM = A.POLNUM AND S.TRANSDATE = A.TRANSDATE) AS SUM_OF_ARAMT "
        "FROM AR A WHERE A.TRANSDATE >= :FROM_DATE");
    const QString groupSum =
        QStringLiteral("(SELECT COALESCE(SUM(S.ARAMT), 0) FROM AR S WHERE S.POLNUM = A.POLNUM AND "
                       "S.TRANSDATE = A.TRANSDATE)");
    // Example: a 2.00 receivable and a -2.00 payment with the same policy and date sum to 0, so
    // both rows appear under Reconciled and not under ToBeReconciled; a row with ARAMT 0 appears
    // only under All.
    if (view == ReconciliationView::ToBeReconciled)
        sql += QStringLiteral(" AND A.ARAMT <> 0 AND ") + groupSum + QStringLiteral(" <> 0");
    else if (view == ReconciliationView::Reconciled)
        sql += QStringLiteral(" AND A.ARAMT <> 0 AND ") + groupSum + QStringLiteral(" = 0");
    // The earliest due dates come first; ties are ordered by date and then policy, so the rows of
    // one group that share a due date stay next to each other.
    sql += QStringLiteral(" ORDER BY A.DUEDATE, A.TRANSDATE, A.POLNUM");
    return sql;
}

// COALESCE turns a policy and date with no rows into 0 rather than null; the sum is read back in
// cents, so nothing is rounded through floating point.
Money ReceivableBalance(const QString &connectionName, const QString &polNum, const QDate &transDate)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(ARAMT), 0) FROM AR WHERE POLNUM = :POLNUM AND TRANSDATE = :TRANSDATE"));
    q.setParam(QStringLiteral("POLNUM"), polNum);
    q.setParam(QStringLiteral("TRANSDATE"), transDate);
    q.open();
    return Money::fromCents(q.field(0).asCents());
}

// The sign is put before the "$" and the digits are formatted from the absolute value. Example:
// -123450 cents gives whole 1234, shown as "1,234", and fraction 50, so the result is
// "-$1,234.50"; 5 cents gives "$0.05".
QString CurrencyText(Money amount)
{
    const qint64 c = amount.cents();
    const qint64 v = c < 0 ? -c : c;
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions(QLocale::DefaultNumberOptions); // the C locale leaves out the thousands separator
    const QString whole = grouped.toString(v / 100);
    return (c < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + whole + QLatin1Char('.')
           + QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

// Later checks override earlier ones. The balance step chooses "Balance:", "Amount Due:",
// "Reconciled" or no caption; a chargeback then replaces the caption and the amount; notes that
// mention MISSING or NOT SETUP finally replace the caption with ERROR. A zero due with a null or
// zero premium-after leaves the caption and amount empty while shown is true.
BalanceDisplay ComputeBalanceDisplay(const BalanceInput &row)
{
    BalanceDisplay d;
    // A blank policy number returns the default display (shown false) and also skips the
    // chargeback and ERROR checks.
    if (row.polNum.trimmed().isEmpty())
        return d;
    d.shown = true;
    if (row.due.cents() < 0) {
        d.caption = QStringLiteral("Balance:");
        d.amountText = CurrencyText(row.due);
        d.emphasised = true;
    } else if (row.due.cents() > 0) {
        d.caption = QStringLiteral("Amount Due:");
        d.amountText = CurrencyText(row.due);
        d.emphasised = true;
    } else if (!row.premiumAfterNull && row.premiumAfter.cents() > 0) {
        // Exactly zero cents. No writer marks a receivable's TRANSNO, so the
        // zero balance alone makes it reconciled.
        d.caption = QStringLiteral("Reconciled");
        d.amountText = CurrencyText(row.due);
        d.canSaveCommission = true;
    }
    // This matches rows whose own ARAMT is positive and whose type contains CHARGEBACK.
    // PostReceivablePayment stores a chargeback typed as -25 as +25 with a type that contains
    // "Chargeback", so it matches; a posted payment is stored negative and does not. The
    // emphasised and canSaveCommission flags keep their values from the balance step.
    if (row.amount.cents() > 0 && row.transType.contains(QLatin1String("CHARGEBACK"), Qt::CaseInsensitive)) {
        d.caption = QStringLiteral("Chargeback");
        d.amountText = CurrencyText(row.amount);
    }
    // ERROR keeps amountText from the earlier steps, so bottomText can read "ERROR $20.00".
    if (row.notes.contains(QLatin1String("MISSING"), Qt::CaseInsensitive)
        || row.notes.contains(QLatin1String("NOT SETUP"), Qt::CaseInsensitive)) {
        d.caption = QStringLiteral("ERROR");
        d.missingInfo = true;
    }
    return d;
}

std::optional<BalanceInput> LoadBalanceInput(const QString &connectionName, qint64 arKey)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT POLNUM, TRANSDATE, NOTES, TRIM(TRANSNO), PREMIUM_AFTER, ARAMT, TRANSTYPE "
                            "FROM AR WHERE PK_ID = :PK_ID"));
    q.setParam(QStringLiteral("PK_ID"), arKey);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    BalanceInput in;
    in.polNum = q.field(0).asString();
    in.notes = q.field(2).asString();
    // ComputeBalanceDisplay checks this flag before it uses premiumAfter, so a null premium-after
    // is kept apart from a zero one.
    in.premiumAfterNull = q.field(4).isNull();
    in.premiumAfter = Money::fromCents(q.field(4).asCents());
    in.amount = Money::fromCents(q.field(5).asCents());
    in.transType = q.field(6).asString();
    // Rows without a policy number keep the default due, because ComputeBalanceDisplay shows
    // nothing for them.
    if (!in.polNum.trimmed().isEmpty())
        in.due = ReceivableBalance(connectionName, in.polNum, q.field(1).asDate());
    return in;
}

// Each receivable becomes three table rows: the eleven cells, then its trimmed notes, then the
// bank line, and every text is HTML-escaped.
QString ReconciliationReportHtml(Dataset &rows)
{
    auto esc = [](const QString &t) { return t.toHtmlEscaped(); };
    auto date = [](const DatasetField &f) {
        return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("M/d/yyyy"));
    };
    auto money = [](const DatasetField &f) {
        return f.isNull() ? QString() : CurrencyText(Money::fromCents(f.asCents()));
    };
    QString html = QStringLiteral(
        "<html><body style=\"font-family: sans-serif; font-size: 8pt;\">"
        "<h2 align=\"center\">Accounts Receivable  Reconciliation Report</h2>"
        "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
    // Heading i is the title of cells[i]; the two arrays must stay in the same order.
    const char *const heads[11] = {"Carrier", "Policy", "Renewal Date", "Bus. Type", "Source/Action",
                                   "Estimated Commission", "Premium Before", "Premium After",
                                   "Estimated Due Date", "Posted By", "Date Posted"};
    for (const char *h : heads)
        html += QStringLiteral("<th align=\"left\" style=\"border-bottom: 1px solid black;\">%1</th>")
                    .arg(QString::fromLatin1(h));
    html += QStringLiteral("</tr>");
    // The loop leaves the cursor at the end, so the row position is saved first and restored
    // afterwards; a saved position of 0 or less is not restored.
    const int keep = rows.recNo();
    for (rows.first(); !rows.eof(); rows.next()) {
        auto f = [&rows](const char *name) -> DatasetField & { return rows.field(QString::fromLatin1(name)); };
        html += QStringLiteral("<tr>");
        const QString cells[11] = {esc(f("CARRIER").asString()), esc(f("POLNUM").asString()),
                                   date(f("TRANSDATE")),          esc(f("TRANSSOURCE").asString()),
                                   esc(f("TRANSTYPE").asString()), money(f("ARAMT")),
                                   money(f("PREMIUM_BEFORE")),     money(f("PREMIUM_AFTER")),
                                   date(f("DUEDATE")),             esc(f("ENTEREDBY").asString()),
                                   date(f("ENTEREDDATE"))};
        // Indexes 5 to 7 are the three money columns (commission, premium before and premium
        // after), which are right-aligned.
        for (int i = 0; i < 11; ++i)
            html += (i >= 5 && i <= 7 ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + cells[i]
                    + QStringLiteral("</td>");
        html += QStringLiteral("</tr><tr><td></td><td colspan=\"10\">%1</td></tr>")
                    .arg(esc(f("NOTES").asString().trimmed()));
        html += QStringLiteral("<tr><td></td><td colspan=\"10\" style=\"border-bottom: 1px solid #c0c0c0;\">"
                               " Bank Info: %1 &nbsp; Chk. No: %2 &nbsp; Chk. Date: %3</td></tr>")
                    .arg(esc(f("BANK").asString()), esc(f("CHECKNO").asString()), date(f("CHECKDATE")));
    }
    if (keep > 0)
        rows.setRecNo(keep);
    html += QStringLiteral("</table></body></html>");
    return html;
}

namespace {

// A typed amount as the money fields take it: "$1,234.50" or "-25".
std::optional<Money> paymentAmount(const QString &text)
{
    // Blank text and text that StrDollarsToFloat rejects both give no result, so callers handle a
    // single kind of failure.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        return StrDollarsToFloat(text);
    } catch (const ConvertError &) {
        return std::nullopt;
    }
}

} // namespace

// Only the first missing entry is reported. An amount that parses to zero, such as "0" or "$0.00",
// counts as missing. A null message pointer is allowed and only the returned field is used then.
PaymentField MissingPaymentField(const PaymentEntry &entry, QString *message)
{
    auto missing = [message](PaymentField field, const char *text) {
        if (message)
            *message = QString::fromLatin1(text);
        return field;
    };
    const std::optional<Money> amount = paymentAmount(entry.amountText);
    if (!amount || amount->isZero())
        return missing(PaymentField::Amount, "Missing Amount.");
    if (entry.bank.trimmed().isEmpty())
        return missing(PaymentField::Bank, "Missing Bank information.");
    if (entry.checkNo.trimmed().isEmpty())
        return missing(PaymentField::CheckNo, "Missing check or tracking number.");
    if (!entry.checkDate.isValid())
        return missing(PaymentField::CheckDate, "Missing check or transaction date.");
    // The message is cleared on success so that text from an earlier failed check does not stay.
    if (message)
        message->clear();
    return PaymentField::None;
}

// Only an amount that is not a number is refused here; the other entry rules are in
// MissingPaymentField.
void PostReceivablePayment(const QString &connectionName, qint64 arKey, const PaymentEntry &entry)
{
    const std::optional<Money> amount = paymentAmount(entry.amountText);
    if (!amount)
        throw DatasetError(QStringLiteral("The amount is not a number."));
    Dataset insert(connectionName);
    // INSERT ... SELECT copies the carrier, invoice, dates, periods and POLNUM from the
    // receivable, so the payment lands in the receivable's group. It also sets TRANSNO to a single
    // blank and ISRECEIPT to 'Y'. When no row has this PK_ID, nothing is inserted.
    insert.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, CARRIERNO, CARRIER, INVOICENO, TRANSDATE, TRANSSOURCE, ACCTGPERIOD, ACCTGPERIODID, "
        "DUEDATE, POLNUM, TRANSNO, TRANSTYPE, ISRECEIPT, ARAMT, BANK, CHECKNO, CHECKDATE, ENTEREDBY, ENTEREDDATE, NOTES) "
        "SELECT NEXT VALUE FOR GEN_AR_ID, CARRIERNO, CARRIER, INVOICENO, TRANSDATE, TRANSSOURCE, ACCTGPERIOD, "
        "ACCTGPERIODID, DUEDATE, POLNUM, ' ', 'Payment(-) or Chargeback(+)', 'Y', CAST(:ARAMT AS NUMERIC(18,2)), "
        "CAST(:BANK AS VARCHAR(50)), CAST(:CHECKNO AS VARCHAR(30)), CAST(:CHECKDATE AS DATE), "
        "CAST(:ENTEREDBY AS VARCHAR(10)), CAST(:ENTEREDDATE AS TIMESTAMP), CAST(:NOTES AS BLOB SUB_TYPE TEXT) "
        "FROM AR WHERE PK_ID = :PK_ID"));
    // The sign is turned: a typed 150.00 payment is stored as -150.00, and a typed -25 chargeback
    // is stored as 25.00. The amount is sent as text and cast to NUMERIC(18,2) so the cents stay
    // exact.
    insert.setParam(QStringLiteral("ARAMT"), (-*amount).toString());
    insert.setParam(QStringLiteral("BANK"), entry.bank);
    insert.setParam(QStringLiteral("CHECKNO"), entry.checkNo);
    insert.setParam(QStringLiteral("CHECKDATE"), entry.checkDate);
    insert.setParam(QStringLiteral("ENTEREDBY"), grUser.ProducerCode);
    insert.setParam(QStringLiteral("ENTEREDDATE"), QDateTime::currentDateTime());
    insert.setParam(QStringLiteral("NOTES"), entry.comment);
    insert.setParam(QStringLiteral("PK_ID"), arKey);
    // A count of 1 means the receivable was found and copied; 0 means its row has been deleted
    // since it was loaded.
    if (insert.execute() != 1)
        throw DatasetError(QStringLiteral("The selected receivable is no longer there."));
}

} // namespace zqx
