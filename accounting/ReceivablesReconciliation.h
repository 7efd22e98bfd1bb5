#pragma once
#include "core/app/Money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Receivables reconciliation: the receivables of a recent period, the
// balance of one receivable (its expected commission and the payments and
// chargebacks against it) and the posting of a carrier's payment.
namespace zqx {

class Dataset;

enum class ReconciliationView { All, ToBeReconciled, Reconciled };

// Months of data for the agency's setting 0..5 (6, 12 ... 36); anything
// else gives 18.
int ReconciliationMonths(int mode);
// "Six months of data." ... "36 months of data."
QString ReconciliationPeriodText(int mode);

// The view's select over AR: rows with TRANSDATE on or after :FROM_DATE,
// with SUM_OF_ARAMT, ordered by DUEDATE, TRANSDATE, POLNUM.
QString ReconciliationSql(ReconciliationView view);

// The balance of a receivable: ARAMT summed exactly over the rows of the
// policy number and transaction date.
Money ReceivableBalance(const QString &connectionName, const QString &polNum, const QDate &transDate);

// What the selected row shows.
struct BalanceInput
{
    QString polNum;
    QString notes;
    Money due;            // ReceivableBalance of the row
    bool premiumAfterNull = true;
    Money premiumAfter;
    Money amount;         // the row's own ARAMT
    QString transType;
};

struct BalanceDisplay
{
    bool shown = false;          // false: a row without a policy number shows its notes only
    QString caption;             // "Balance:", "Amount Due:", "Reconciled", "Chargeback", "ERROR" or empty
    QString amountText;          // "$20.00", "-$30.00"; empty when nothing is shown
    bool emphasised = false;     // red and bold
    bool canSaveCommission = false;
    bool missingInfo = false;    // "Missing info results in a false balance."
    QString bottomText() const { return caption + QLatin1Char(' ') + amountText; }
};

BalanceDisplay ComputeBalanceDisplay(const BalanceInput &row);

// The row `arKey` as the balance needs it, read again from AR (the grid may
// hold an edit or be out of date), with its due summed over its group.
// No result when the row is gone.
std::optional<BalanceInput> LoadBalanceInput(const QString &connectionName, qint64 arKey);

// The printed report of the loaded rows, as rich text: the title, one line
// per receivable with its notes and bank line below it. The rows are read
// from the dataset's first row on; its current row is kept.
QString ReconciliationReportHtml(Dataset &rows);

// Currency text of an amount: "$1,234.50", "-$30.00".
QString CurrencyText(Money amount);

// A carrier's payment (a positive amount) or chargeback (a negative one).
struct PaymentEntry
{
    QString amountText; // as typed
    QString bank;
    QString checkNo;
    QDate checkDate;
    QString comment;
};

enum class PaymentField { None, Amount, Bank, CheckNo, CheckDate };

// The first missing entry (in the order amount, bank, check number, check
// date) and its message; None and an empty text when all are there.
PaymentField MissingPaymentField(const PaymentEntry &entry, QString *message);

// Adds the payment row against the receivable `arKey`: its carrier, policy,
// dates and periods, ARAMT = the amount with the sign turned (a payment
// lowers what the carrier owes, a chargeback typed negative raises it).
// Raises DatasetError on failure (nothing written then).
void PostReceivablePayment(const QString &connectionName, qint64 arKey, const PaymentEntry &entry);

} // namespace zqx
