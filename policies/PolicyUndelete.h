#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Bringing an account's hidden policies back: which policy tables hold them,
// how they are offered and how one is restored. A hidden policy carries the
// status D (was A), E (was I) or F (was P) and the prefix "»" on its number.
// Tables are named only from the fixed list here; values are parameters.
namespace zqx {

struct HiddenPolicy
{
    qint64 key = 0;
    QString status; // the hidden status as stored (D, E or F)
    QString number; // as stored, with its prefix
    QString carrier;
};

// Every table that holds policies, in the order they are offered: the eleven
// lines with screens, then the financial line (DETINVEST) and inland marine
// (DETFLTR), whose policies are hidden with the account just the same.
const QStringList &UndeletablePolicyTables();

// The word the check list names a table's policies by ("Auto", "Boat", ...);
// "insurance" for a table without one.
QString PolicyLineWord(const QString &table);

// D gives A, E gives I, F gives P; anything else comes back unchanged.
QString RestoredStatus(const QString &hiddenStatus);

// The number without the hidden prefix (any number of them), trimmed.
QString RestoredPolicyNumber(const QString &storedNumber);

// "Policy <number>: [<restored status>] - <carrier>".
QString HiddenPolicyLine(const HiddenPolicy &policy);

// The hidden policies of the account in that table (upper-cased first).
// Raises zqx::Error for a table that is not in UndeletablePolicyTables(), and
// DatasetError when the database refuses.
QList<HiddenPolicy> HiddenPolicies(const QString &connectionName, const QString &table, qint64 accountKey);

// Restores the given policies of that table in one transaction: status back
// to live, number without its prefix; for auto policies their hidden vehicles
// come back too (D to A, E to I, F to P). Nothing is changed when any
// statement fails (a restored number that is already taken, say); the
// failure is raised.
void RestorePolicies(const QString &connectionName, const QString &table, const QList<HiddenPolicy> &policies);

} // namespace zqx
