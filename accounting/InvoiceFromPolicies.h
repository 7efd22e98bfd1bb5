#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "accounting/InvoiceStore.h"

// An invoice started from the account's policies: the rows of the policy
// summary, each followed by its endorsements and fees, as the user picks
// them, and the lines and activity note they make.
namespace zqx {

struct PolicySummaryRow
{
    QString status;
    QDate renewal;
    QString carrier;
    QString polKind;
    QString lob;
    QString polNum;
    QString risk;
    QString premium; // "1234.00"; empty when none
    QString polPeriod;
};

// The account's live policy rows (status A, I, P or none; no hidden
// vehicle), ordered by status, line, vehicle status and number.
QList<PolicySummaryRow> LoadPolicySummary(const QString &connectionName, qint64 accountKey);

// The line's name without "(A)", "(I)", "(P)", trimmed.
QString CleanLineName(const QString &lob);

// The amount a policy is invoiced for: its premium, or for a health policy
// with the premium tax credit its remainder.
Money InvoicedPolicyAmount(const QString &connectionName, const PolicySummaryRow &row);

// The one line of an account with a single policy.
InvoiceLineText SinglePolicyLine(const QString &connectionName, const PolicySummaryRow &row);

// One row of the picker: its seven columns (Status, Renewal, Carrier or
// Description, Type, Policy No, AMT, Period) and the line it makes.
struct InvoiceCandidate
{
    QStringList columns;
    InvoiceLineText line;
};
QList<InvoiceCandidate> InvoiceCandidates(const QString &connectionName, const QList<PolicySummaryRow> &rows);

// The checked rows placed on the page: at most thirteen lines; `overflow`
// when more were checked.
struct PlacedLines
{
    QList<InvoiceLineText> lines;
    bool overflow = false;
};
PlacedLines PlaceCheckedLines(const QList<InvoiceLineText> &checked);

// "Invoice for: " + line break + the first descriptions of the placed lines
// (each followed by a blank) + line break + "Total: $" + the total due.
QString InvoiceActivityNote(const QList<InvoiceLineText> &placed, const QString &totalDue);

} // namespace zqx
