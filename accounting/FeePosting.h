#pragma once
#include "core/app/Money.h"
#include "policies/PolicyType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Fees of a policy and their posting: a retained fee, once posted, becomes a
// commission reconciliation row (the producer's share) and one receivable.
namespace zqx {

// One fee row as the checks see it. The commission is a percent (25 = 25 %)
// kept exactly as the database's NUMERIC(9,4): in ten-thousandths.
struct FeeRow
{
    qint64 key = 0;
    qint64 policyKey = 0;
    QString feeType;
    QString producer;
    bool amountNull = true;
    Money amount;
    bool commissionNull = true;
    qint64 commissionTenThousandths = 0;
    QString posted; // "Y" / "N"
};

// The fee's policy as the checks see it; `found` false when the row is gone.
struct FeePolicy
{
    bool found = false;
    qint64 accountKey = 0;
    QString carrier;
    QString businessType;
    QString polNum;
    int polPeriod = 0;
    QDate renewal;
    QDate inception;
};

// A fee type with "*" is collected for somebody else (a carrier fee, a tax).
bool IsRetainedFeeType(const QString &feeType);

// The "POLTYPE" text that a posted fee writes for its line ("BOAT" ...).
QString FeeLineText(PolicyType line);

// Reads the fee row (by key, from the line's fee table) and its policy.
// Raise DatasetError on a database failure; `found` tells whether the fee is there.
FeeRow ReadFeeRow(const QString &connectionName, PolicyType line, qint64 feeKey, bool *found = nullptr);
FeePolicy ReadFeePolicy(const QString &connectionName, PolicyType line, qint64 policyKey);

// The messages of the fee checks in the order they are shown; empty when the
// fee may be posted. `settled` tells that the fee's reconciliation row has
// been settled already.
QStringList FeeProblems(PolicyType line, const FeeRow &fee, const FeePolicy &policy, bool settled);

// ValidPolicyFee: the checks with their messages ("Action not allowed." for a
// settled fee, "Can't post." for every other problem, one after the other).
bool ValidPolicyFee(const QString &connectionName, PolicyType line, qint64 feeKey);

enum class FeePostResult {
    Posted,        // the fee is marked posted, one reconciliation and one receivable row written
    AlreadyPosted, // somebody (this click before, another workstation) posted it first
    Failed,        // nothing written; the error text says why
};

struct FeePostOutcome
{
    FeePostResult result = FeePostResult::Failed;
    QString error;
};

// The posting without any message: claims the fee (POSTED 'N' -> 'Y' with a
// row count check), writes or rewrites its reconciliation row and adds one
// receivable, all in one transaction on the connection, so a repeated or a
// concurrent posting writes nothing and a failure leaves nothing behind.
FeePostOutcome PostFee(const QString &connectionName, PolicyType line, qint64 feeKey, const QDateTime &postTime);

// ProcessFeePosting: PostFee with its messages ("This record has already been
// Posted." titled "Operation Canceled.", or the error titled "Error while posting").
FeePostResult ProcessFeePosting(const QString &connectionName, PolicyType line, qint64 feeKey,
                                const QDateTime &postTime);

// "Retained fee entered by ... on Mar 5, 2026 @ 2:07 p".
QString RetainedFeeComment(const QString &userName, const QDateTime &when);

// DeleteFeeWarning: true when the delete must be cancelled (a posted fee and
// the user did not answer Yes).
bool DeleteFeeWarning(const QString &posted);

} // namespace zqx
