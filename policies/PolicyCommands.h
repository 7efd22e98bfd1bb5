#pragma once
#include "policies/PolicyLine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The commands every policy screen offers beside plain editing: bringing the
// account's hidden policies of the line back or purging them, moving a policy
// to another account and rewriting it as a copy. Each works on the data
// module DM and its dataset of the line; tables come from the line's
// descriptor, values are parameters.
namespace zqx {

class Dataset;

struct HiddenLinePolicy
{
    qint64 key = 0;
    QString number;   // without the hidden prefix, trimmed
    QString status;   // the hidden status (D, E or F)
    QString producer;
    QString carrier;  // the product provider on the financial line
};

// The hidden policies of the account in the line's table, in key order,
// leaving out the one whose number equals `shownNumber` (trimmed).
QList<HiddenLinePolicy> HiddenPoliciesOfLine(const QString &connectionName, const PolicyLine &line, qint64 accountKey,
                                              const QString &shownNumber);

struct UndeleteOutcome
{
    bool restored = false;
    QString number; // the number the policy came back with
    bool temporary = false;
};

// Brings one hidden policy back: its status mapped back (D to A, E to I,
// anything else to P) and its number without the prefix. When another live
// policy has that number meanwhile, `acceptTemporary` is asked with the
// number and a temporary one; on yes the policy comes back under the
// temporary number, on no it stays hidden.
UndeleteOutcome UndeletePolicy(const QString &connectionName, const PolicyLine &line, const HiddenLinePolicy &policy,
                               const std::function<bool(const QString &number, const QString &temporary)> &acceptTemporary);
QString UndeleteTakenNumberQuestion(const QString &number, const QString &temporary);

// Deletes the policies and every child row of theirs (children first), all
// in one transaction: a failure leaves everything as it was and is raised.
void PurgePolicies(const QString &connectionName, const PolicyLine &line, const QList<qint64> &keys);

// Moves the current policy of the line's dataset to another account: a
// pending edit is posted, FK_ID changed and posted (the save rules run), the
// dataset read again. Its fees and other children follow by their FK_ID.
void ReassignPolicy(Dataset &policies, qint64 accountKey);

// Rewrites the current policy as a copy: the copy gets `newNumber` and the
// rows of `childTables` (fees start unposted); the old policy becomes
// inactive through the dataset's save rules. All in one transaction: a
// failure leaves no copy and the old policy as it was, and is raised. The
// dataset is read again and stands on the copy. Returns the copy's key.
qint64 RewritePolicy(Dataset &policies, const PolicyLine &line, const QStringList &childTables, const QString &newNumber);

// ---- messages worded for the line

QString NothingToMoveMessage(const QString &lineWords, bool fullStop = true);
QString NothingToCopyMessage(const QString &lineWords);

} // namespace zqx
