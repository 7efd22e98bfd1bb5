#include "accounting/ReceivablesReconciliation.h"

#include "core/app/SessionState.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <QLocale>

namespace zqx {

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
    if (months == 6 && mode == 0)
        return QStringLiteral("Six months of data.");
    return QStringLiteral("%1 months of data.").arg(months);
}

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
    if (view == ReconciliationView::ToBeReconciled)
        sql += QStringLiteral(" AND A.ARAMT <> 0 AND ") + groupSum + QStringLiteral(" <> 0");
    else if (view == ReconciliationView::Reconciled)
        sql += QStringLiteral(" AND A.ARAMT <> 0 AND ") + groupSum + QStringLiteral(" = 0");
    sql += QStringLiteral(" ORDER BY A.DUEDATE, A.TRANSDATE, A.POLNUM");
    return sql;
}

Money ReceivableBalance(const QString &connectionName, const QString &polNum, const QDate &transDate)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT COALESCE(SUM(ARAMT), 0) FROM AR WHERE POLNUM = :POLNUM AND TRANSDATE = :TRANSDATE"));
    q.setParam(QStringLiteral("POLNUM"), polNum);
    q.setParam(QStringLiteral("TRANSDATE"), transDate);
    q.open();
    return Money::fromCents(q.field(0).asCents());
}

QString CurrencyText(Money amount)
{
    const qint64 c = amount.cents();
    const qint64 v = c < 0 ? -c : c;
    const QString whole = QLocale::c().toString(v / 100);
    return (c < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + whole + QLatin1Char('.')
           + QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
}

BalanceDisplay ComputeBalanceDisplay(const BalanceInput &row)
{
    BalanceDisplay d;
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
    if (row.amount.cents() > 0 && row.transType.contains(QLatin1String("CHARGEBACK"), Qt::CaseInsensitive)) {
        d.caption = QStringLiteral("Chargeback");
        d.amountText = CurrencyText(row.amount);
    }
    if (row.notes.contains(QLatin1String("MISSING"), Qt::CaseInsensitive)
        || row.notes.contains(QLatin1String("NOT SETUP"), Qt::CaseInsensitive)) {
        d.caption = QStringLiteral("ERROR");
        d.missingInfo = true;
    }
    return d;
}

PaymentField MissingPaymentField(const PaymentEntry &entry, QString *message)
{
    auto missing = [message](PaymentField field, const char *text) {
        if (message)
            *message = QString::fromLatin1(text);
        return field;
    };
    const std::optional<Money> amount = Money::parse(entry.amountText);
    if (!amount || amount->isZero())
        return missing(PaymentField::Amount, "Missing Amount.");
    if (entry.bank.trimmed().isEmpty())
        return missing(PaymentField::Bank, "Missing Bank information.");
    if (entry.checkNo.trimmed().isEmpty())
        return missing(PaymentField::CheckNo, "Missing check or tracking number.");
    if (!entry.checkDate.isValid())
        return missing(PaymentField::CheckDate, "Missing check or transaction date.");
    if (message)
        message->clear();
    return PaymentField::None;
}

void PostReceivablePayment(const QString &connectionName, qint64 arKey, const PaymentEntry &entry)
{
    const std::optional<Money> amount = Money::parse(entry.amountText);
    if (!amount)
        throw DatasetError(QStringLiteral("The amount is not a number."));
    Dataset insert(connectionName);
    insert.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, CARRIERNO, CARRIER, INVOICENO, TRANSDATE, TRANSSOURCE, ACCTGPERIOD, ACCTGPERIODID, "
        "DUEDATE, POLNUM, TRANSNO, TRANSTYPE, ISRECEIPT, ARAMT, BANK, CHECKNO, CHECKDATE, ENTEREDBY, ENTEREDDATE, NOTES) "
        "SELECT NEXT VALUE FOR GEN_AR_ID, CARRIERNO, CARRIER, INVOICENO, TRANSDATE, TRANSSOURCE, ACCTGPERIOD, "
        "ACCTGPERIODID, DUEDATE, POLNUM, ' ', 'Payment(-) or Chargeback(+)', 'Y', CAST(:ARAMT AS NUMERIC(18,2)), "
        "CAST(:BANK AS VARCHAR(50)), CAST(:CHECKNO AS VARCHAR(30)), CAST(:CHECKDATE AS DATE), "
        "CAST(:ENTEREDBY AS VARCHAR(10)), CAST(:ENTEREDDATE AS TIMESTAMP), CAST(:NOTES AS BLOB SUB_TYPE TEXT) "
        "FROM AR WHERE PK_ID = :PK_ID"));
    insert.setParam(QStringLiteral("ARAMT"), (-*amount).toString());
    insert.setParam(QStringLiteral("BANK"), entry.bank);
    insert.setParam(QStringLiteral("CHECKNO"), entry.checkNo);
    insert.setParam(QStringLiteral("CHECKDATE"), entry.checkDate);
    insert.setParam(QStringLiteral("ENTEREDBY"), grUser.ProducerCode);
    insert.setParam(QStringLiteral("ENTEREDDATE"), QDateTime::currentDateTime());
    insert.setParam(QStringLiteral("NOTES"), entry.comment);
    insert.setParam(QStringLiteral("PK_ID"), arKey);
    if (insert.execute() != 1)
        throw DatasetError(QStringLiteral("The selected receivable is no longer there."));
}

} // namespace zqx
