/*
 * Implements the commands declared beside it with plain Dataset statements built from the line's
 * descriptor. Table and column names come from the PolicyLine and are quoted; keys, accounts,
 * numbers and statuses go in as parameters. Listing hidden policies and undeleting one run single
 * statements on a named connection, and purging wraps all of its deletes in one ScopedTransaction.
 * Moving and rewriting work through the line's own dataset so its save rules run, and both post a
 * pending edit first. postRow lets a save that ended in the silent abort count as done.
 */
#include "policies/PolicyCommands.h"

#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/data/SilentAbort.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyDataRules.h"
#include "policies/PolicyNumbers.h"
#include "policies/PolicyUndelete.h"

namespace zqx {

namespace {

// The financial line keeps its provider in PRODUCTPROVIDER. The hidden-policy query aliases either
// column as CARRIER, so its reader needs only one name.
QString carrierColumn(const PolicyLine &line)
{
    return line.isFinancial() ? QStringLiteral("PRODUCTPROVIDER") : QStringLiteral("CARRIER");
}

// True only for an open dataset holding an unposted edit or insert. A closed dataset never counts
// as editing, whatever its state says.
bool editing(const Dataset &ds)
{
    return ds.isActive() && (ds.state() == Dataset::State::Edit || ds.state() == Dataset::State::Insert);
}

// A post that ends in the silent abort of the duplicate rule has still
// saved the row (under a temporary number).
void postRow(Dataset &ds)
{
    try {
        ds.post();
    } catch (const SilentAbort &) {
        // If the dataset has left edit or insert, the row was written, so the abort is swallowed.
        // If it is still editing, nothing was saved and the abort goes on to the caller.
        if (editing(ds))
            throw;
    }
}

} // namespace

QList<HiddenLinePolicy> HiddenPoliciesOfLine(const QString &connectionName, const PolicyLine &line, qint64 accountKey,
                                              const QString &shownNumber)
{
    Dataset q(connectionName);
    // D, E and F are the hidden status codes. They are bound as parameters like the account, and
    // the rows come back in key order.
    q.setSql(QStringLiteral("SELECT PK_ID, %2 AS NUM, %3 AS CARRIER, PRODUCER, STATUS FROM %1 "
                            "WHERE FK_ID = :ACCOUNT AND STATUS IN (:D, :E, :F) ORDER BY PK_ID")
                 .arg(quotedIdentifier(QLatin1String(line.table)), quotedIdentifier(QLatin1String(line.numberColumn)),
                      quotedIdentifier(carrierColumn(line))));
    q.setParam(QStringLiteral("ACCOUNT"), accountKey);
    q.setParam(QStringLiteral("D"), QStringLiteral("D"));
    q.setParam(QStringLiteral("E"), QStringLiteral("E"));
    q.setParam(QStringLiteral("F"), QStringLiteral("F"));
    q.open();
    QList<HiddenLinePolicy> hidden;
    const QString shown = shownNumber.trimmed();
    for (q.first(); !q.eof(); q.next()) {
        HiddenLinePolicy p;
        p.key = q.field(QStringLiteral("PK_ID")).asInteger();
        p.number = RestoredPolicyNumber(q.field(QStringLiteral("NUM")).asString());
        p.status = q.field(QStringLiteral("STATUS")).asString().trimmed();
        p.producer = q.field(QStringLiteral("PRODUCER")).asString().trimmed();
        p.carrier = q.field(QStringLiteral("CARRIER")).asString().trimmed();
        // An empty shownNumber skips this filter, so every hidden row is returned. Otherwise the
        // row whose restored number equals the trimmed shown number is dropped: a shown " 123 "
        // drops the row restored as 123.
        if (!shown.isEmpty() && p.number == shown)
            continue;
        hidden << p;
    }
    return hidden;
}

QString UndeleteTakenNumberQuestion(const QString &number, const QString &temporary)
{
    return QStringLiteral("The policy number %1 is now used by another policy.\r\rUndelete this policy with the "
                          "temporary number %2? You can enter its right number later.")
        .arg(number, temporary);
}

UndeleteOutcome UndeletePolicy(const QString &connectionName, const PolicyLine &line, const HiddenLinePolicy &policy,
                               const std::function<bool(const QString &, const QString &)> &acceptTemporary)
{
    UndeleteOutcome outcome;
    outcome.number = policy.number;
    // A number given to a live policy meanwhile would break the unique
    // number: the user may take a temporary one instead.
    if (!policy.number.isEmpty() && isDuplicatePolNum(policy.number)) {
        const QString temporary = DummyPolnum();
        // With no callback, or when the callback refuses, the function returns with restored false
        // and nothing is written.
        if (!acceptTemporary || !acceptTemporary(policy.number, temporary))
            return outcome;
        outcome.number = temporary;
        outcome.temporary = true;
    }
    Dataset update(connectionName);
    update.setSql(QStringLiteral("UPDATE %1 SET STATUS = :STATUS, %2 = :NUM WHERE PK_ID = :KEY")
                      .arg(quotedIdentifier(QLatin1String(line.table)), quotedIdentifier(QLatin1String(line.numberColumn))));
    // Status and number change in one UPDATE keyed by PK_ID. When no temporary number was needed,
    // the number written is the restored one.
    update.setParam(QStringLiteral("STATUS"), RestoredStatus(policy.status));
    update.setParam(QStringLiteral("NUM"), outcome.number);
    update.setParam(QStringLiteral("KEY"), policy.key);
    update.execute();
    outcome.restored = true;
    return outcome;
}

void PurgePolicies(const QString &connectionName, const PolicyLine &line, const QList<qint64> &keys)
{
    // For each key the child rows are deleted before the policy row. If any execute throws, commit
    // is never reached. An empty key list commits an empty transaction.
    ScopedTransaction transaction(connectionName);
    for (const qint64 key : keys) {
        for (const PolicyChildTable &child : line.children) {
            Dataset del(connectionName);
            del.setSql(QStringLiteral("DELETE FROM %1 WHERE FK_ID = :KEY").arg(quotedIdentifier(QLatin1String(child.table))));
            del.setParam(QStringLiteral("KEY"), key);
            del.execute();
        }
        Dataset del(connectionName);
        del.setSql(QStringLiteral("DELETE FROM %1 WHERE PK_ID = :KEY").arg(quotedIdentifier(QLatin1String(line.table))));
        del.setParam(QStringLiteral("KEY"), key);
        del.execute();
    }
    transaction.commit();
}

void ReassignPolicy(Dataset &policies, qint64 accountKey)
{
    // The pending edit is posted first, so that edit() starts from the saved row.
    if (editing(policies))
        postRow(policies);
    policies.edit();
    policies.field(QStringLiteral("FK_ID")).setAsInteger(accountKey);
    postRow(policies);
    // The dataset is reread, so it shows what the save rules wrote.
    policies.refresh();
}

qint64 RewritePolicy(Dataset &policies, const PolicyLine &line, const QStringList &childTables, const QString &newNumber)
{
    if (editing(policies))
        postRow(policies);
    // oldKey is kept to find the row again, both in the transaction and after a failure.
    const qint64 oldKey = policies.field(QStringLiteral("PK_ID")).asInteger();
    PolicyDataRules &rules = PolicyDataRules::of(*DM);
    qint64 newKey = -1;
    try {
        ScopedTransaction transaction(policies.connectionName());
        newKey = rules.ClonePolicy(QLatin1String(line.table), oldKey, newNumber);
        // Zero or below means no row carries newNumber. The function returns at once, without
        // commit, refresh or locate.
        if (newKey <= 0)
            return newKey;
        for (const QString &child : childTables)
            rules.CloneChildRecords(child, oldKey, newKey);
        // If the old row can no longer be found, the thrown Error unwinds through the catch below,
        // like any other failure.
        if (!policies.locate(QStringLiteral("PK_ID"), oldKey))
            throw Error(QStringLiteral("The policy to rewrite is gone."));
        policies.edit();
        policies.field(QStringLiteral("STATUS")).setAsString(QStringLiteral("I"));
        postRow(policies);
        transaction.commit();
    } catch (...) {
        // Rolled back: the screen shows the rows as they are again.
        if (editing(policies))
            policies.cancel();
        // The refresh and locate put the grid back on the old policy before the error is rethrown.
        policies.refresh();
        policies.locate(QStringLiteral("PK_ID"), oldKey);
        throw;
    }
    // Only after the commit does the reread include the copy, and the cursor then moves to newKey.
    policies.refresh();
    policies.locate(QStringLiteral("PK_ID"), newKey);
    return newKey;
}

QString NothingToMoveMessage(const QString &lineWords, bool fullStop)
{
    // With fullStop false the final period is dropped, as in "No auto policies. Nothing to move".
    return QStringLiteral("No %1 policies. Nothing to move").arg(lineWords) + (fullStop ? QStringLiteral(".") : QString());
}

QString NothingToCopyMessage(const QString &lineWords)
{
    return QStringLiteral("No %1 policies. Nothing to copy.").arg(lineWords);
}

} // namespace zqx
