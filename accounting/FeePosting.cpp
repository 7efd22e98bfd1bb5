/*
 * Checks and posts a policy fee into the reconciliation and receivables tables. ValidPolicyFee
 * reads the fee row and its policy, checks settlement in RECONCILIATION_TBL, and shows whatever
 * FeeProblems finds. PostFee then claims the fee by flipping POSTED from N to Y, writes or
 * rewrites the fee's reconciliation row with the producer's split, and adds an AR row, all in one
 * transaction; ProcessFeePosting shows its outcome. DeleteFeeWarning asks before a posted fee is
 * removed.
 */
#include "accounting/FeePosting.h"

#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyLine.h"

#include <QLocale>

namespace zqx {

namespace {

// The Firebird day zero: a date before it is no date at all.
const QDate kDayZero(1899, 12, 30);

// Quoted name of the line's fee table; every fee query and the posting claim go through it.
QString feeTable(PolicyType line)
{
    return quotedIdentifier(QString::fromLatin1(policyLine(line).feeTable));
}

// Message and database text on separate lines, for a dialog.
QString errorText(const DatasetError &e)
{
    return e.databaseText().isEmpty() ? e.message() : e.message() + QLatin1Char('\n') + e.databaseText();
}

// The percent (ten-thousandths of a percent) as a fraction in plain decimal
// text: 250000 -> "0.250000".
QString fractionText(qint64 tenThousandthsOfPercent)
{
    // The sign is split off first so that v % 1000000 is never negative and pads to six digits:
    // -250000 gives "-0.250000", 1234567 gives "1.234567".
    const bool negative = tenThousandthsOfPercent < 0;
    const qint64 v = negative ? -tenThousandthsOfPercent : tenThousandthsOfPercent;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(v / 1000000)
        .arg(v % 1000000, 6, 10, QLatin1Char('0'));
}

// Only the first reconciliation row for the fee (lowest PK_ID) is read; no row means not settled,
// and only a trimmed "Y" means settled.
bool feeSettled(const QString &connectionName, qint64 feeKey)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIRST 1 HAS_BEEN_SETTLED FROM RECONCILIATION_TBL WHERE FEE_PK = :FEE_PK "
                            "ORDER BY PK_ID"));
    q.setParam(QStringLiteral("FEE_PK"), feeKey);
    q.open();
    return !q.isEmpty() && q.field(0).asString().trimmed() == QLatin1String("Y");
}

} // namespace

// A type with an asterisk anywhere is non-retained; an empty type counts as retained, and
// FeeProblems then reports it as missing.
bool IsRetainedFeeType(const QString &feeType)
{
    return !feeType.contains(QLatin1Char('*'));
}

// The POLTYPE text written to RECONCILIATION_TBL; a value outside the switch yields an empty
// string.
QString FeeLineText(PolicyType line)
{
    switch (line) {
    case ptAuto: return QStringLiteral("AUTO");
    case ptBoat: return QStringLiteral("BOAT");
    case ptCommercial: return QStringLiteral("COMMERCIAL");
    case ptEarthQuake: return QStringLiteral("EARTHQUAKE");
    case ptFire: return QStringLiteral("FIRE");
    case ptFlood: return QStringLiteral("FLOOD");
    case ptHealth: return QStringLiteral("HEALTH");
    case ptLife: return QStringLiteral("LIFE");
    case ptSurplus: return QStringLiteral("SURP");
    case ptUmbrella: return QStringLiteral("UMBRELLA");
    case ptWorkComp: return QStringLiteral("WORK COMP");
    case ptFin: return QStringLiteral("FINANCIAL");
    }
    return {};
}

// A missing row returns a default FeeRow, and found, when given, says whether the row exists. Null
// amount and null commission are kept apart from zero because FeeProblems treats a zero amount as
// present.
FeeRow ReadFeeRow(const QString &connectionName, PolicyType line, qint64 feeKey, bool *found)
{
    Dataset q(connectionName);
    // The commission comes back scaled to a whole number so that no binary
    // fraction ever stands between the column and the sum.
    q.setSql(QStringLiteral("SELECT PK_ID, FK_ID, FEE_TYPE, PRODUCER, AMOUNT, "
                            "CAST(COMMISSION * 10000 AS BIGINT) AS COMMISSION_E4, POSTED FROM ")
             + feeTable(line) + QStringLiteral(" WHERE PK_ID = :PK_ID"));
    q.setParam(QStringLiteral("PK_ID"), feeKey);
    q.open();
    FeeRow fee;
    if (found)
        *found = !q.isEmpty();
    if (q.isEmpty())
        return fee;
    fee.key = q.field(0).asInteger();
    fee.policyKey = q.field(1).asInteger();
    fee.feeType = q.field(2).asString();
    fee.producer = q.field(3).asString();
    fee.amountNull = q.field(4).isNull();
    fee.amount = Money::fromCents(q.field(4).asCents());
    fee.commissionNull = q.field(5).isNull();
    // A COMMISSION of 12.5 reads as 125000.
    fee.commissionTenThousandths = q.field(5).asInteger();
    fee.posted = q.field(6).asString().trimmed();
    return fee;
}

// Financial lines read DETINVEST and fill only account, provider (into carrier) and contract
// number (into polNum); other lines read their policy table with business type, term and dates.
// found stays false when no row matches.
FeePolicy ReadFeePolicy(const QString &connectionName, PolicyType line, qint64 policyKey)
{
    FeePolicy policy;
    const PolicyLine &l = policyLine(line);
    Dataset q(connectionName);
    if (l.isFinancial()) {
        q.setSql(QStringLiteral("SELECT FK_ID, PRODUCTPROVIDER, CONTRACT_NUM FROM DETINVEST WHERE PK_ID = :PK_ID"));
    } else {
        q.setSql(QStringLiteral("SELECT FK_ID, CARRIER, POLNUM, BUSINESS_TYPE, POLPERIOD, RENEWAL, INCEPTION FROM ")
                 + quotedIdentifier(QString::fromLatin1(l.table)) + QStringLiteral(" WHERE PK_ID = :PK_ID"));
    }
    q.setParam(QStringLiteral("PK_ID"), policyKey);
    q.open();
    if (q.isEmpty())
        return policy;
    policy.found = true;
    policy.accountKey = q.field(0).asInteger();
    policy.carrier = q.field(1).asString();
    policy.polNum = q.field(2).asString();
    if (!l.isFinancial()) {
        policy.businessType = q.field(3).asString();
        policy.polPeriod = int(q.field(4).asInteger());
        policy.renewal = q.field(5).asDate();
        policy.inception = q.field(6).asDate();
    }
    return policy;
}

// Order matters: a settled, unposted fee returns only the settlement message, a non-retained type
// only its own message, and only after both are all remaining checks gathered so the user sees
// every missing item at once.
QStringList FeeProblems(PolicyType line, const FeeRow &fee, const FeePolicy &policy, bool settled)
{
    if (fee.posted != QLatin1String("Y") && settled)
        return {QStringLiteral("You have tried to alter a fee that has already been settled.")};

    if (!IsRetainedFeeType(fee.feeType)) {
        // A fee collected for somebody else earns no commission and is never
        // posted: the screens say so in the fee tab's legend.
        if (fee.commissionTenThousandths > 0)
            return {QStringLiteral("Commission is not allowed for non-retained fees. Please remove or set to 0.0.")};
        return {QStringLiteral("Not a retained fee. Either change the Fee Type, or do not post. Posting is only "
                               "allowed for retained fees.")};
    }

    QStringList problems;
    if (fee.feeType.trimmed().isEmpty())
        problems << QStringLiteral("Fee Type is missing.");
    if (fee.producer.trimmed().isEmpty())
        problems << QStringLiteral("Producer is missing.");
    if (fee.amountNull)
        problems << QStringLiteral("Amount is missing.");
    if (fee.commissionNull || fee.commissionTenThousandths == 0)
        problems << QStringLiteral("Commission is missing.");

    // For ptFin "Unknown fee dataset." is always added and the policy checks are skipped, so the
    // list is never empty for that line.
    if (line == ptFin) {
        problems << QStringLiteral("Unknown fee dataset.");
        return problems;
    }
    if (policy.carrier.trimmed().isEmpty())
        problems << QStringLiteral("Carrier is missing.");
    if (policy.businessType.trimmed().isEmpty())
        problems << QStringLiteral("Business Type is missing.");
    if (policy.polNum.contains(QLatin1String("TEMP"), Qt::CaseInsensitive))
        problems << QStringLiteral("Temporary Policy Number not allowed.");
    if (policy.polPeriod < 1)
        problems << QStringLiteral("Policy Period/Term is missing.");
    // A date before day zero counts as missing, like an invalid one.
    if (!policy.renewal.isValid() || policy.renewal < kDayZero)
        problems << QStringLiteral("Invalid or missing policy Renewal Date.");
    if (!policy.inception.isValid() || policy.inception < kDayZero)
        problems << QStringLiteral("Invalid or missing policy Inception Date.");
    return problems;
}

// Returns true only when FeeProblems finds nothing. A missing fee row is shown as a missing fee
// type; a sole settlement problem gets its own "Action not allowed." dialog; every other problem
// goes through CantPost, and a database error is shown and counts as invalid.
bool ValidPolicyFee(const QString &connectionName, PolicyType line, qint64 feeKey)
{
    try {
        bool found = false;
        const FeeRow fee = ReadFeeRow(connectionName, line, feeKey, &found);
        if (!found) {
            CantPost(QStringLiteral("Fee Type is missing."));
            return false;
        }
        const bool settled = feeSettled(connectionName, feeKey);
        // ptFin skips the policy read; FeeProblems never looks at the policy for that line.
        const FeePolicy policy = line == ptFin ? FeePolicy{} : ReadFeePolicy(connectionName, line, fee.policyKey);
        const QStringList problems = FeeProblems(line, fee, policy, settled);
        if (problems.isEmpty())
            return true;
        if (problems.size() == 1 && settled && fee.posted != QLatin1String("Y")) {
            ZQXTaskDlg(problems.first(), mtError, tcbOk, {}, QStringLiteral("Action not allowed."));
            return false;
        }
        for (const QString &problem : problems)
            CantPost(problem);
        return false;
    } catch (const DatasetError &e) {
        ZQXTaskDlg(errorText(e), mtError, tcbOk, {}, QStringLiteral("Error while posting"));
        return false;
    }
}

// The C locale keeps the month name out of the user's language; the hour is on a 12-hour clock
// with "a" or "p", so 14:30 prints as "2:30 p" and both 0 and 12 print as 12.
QString RetainedFeeComment(const QString &userName, const QDateTime &when)
{
    const QLocale c = QLocale::c();
    const QTime t = when.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("Retained fee entered by ") + userName + QStringLiteral(" on ")
           + c.toString(when.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" @ ")
           + QStringLiteral("%1:%2 %3").arg(hour12).arg(t.minute()).arg(t.hour() < 12 ? QLatin1Char('a')
                                                                                       : QLatin1Char('p'));
}

// The claim, the reads, the reconciliation write and the AR insert share one ScopedTransaction and
// commit together or not at all.
FeePostOutcome PostFee(const QString &connectionName, PolicyType line, qint64 feeKey, const QDateTime &postTime)
{
    FeePostOutcome outcome;
    const PolicyLine &l = policyLine(line);
    try {
        ScopedTransaction transaction(connectionName);

        // Claim the fee first: only the one posting that turns N into Y goes on.
        Dataset claim(connectionName);
        claim.setSql(QStringLiteral("UPDATE ") + feeTable(line)
                     + QStringLiteral(" SET POSTED = 'Y', POST_DATE = CURRENT_TIMESTAMP "
                                      "WHERE PK_ID = :PK_ID AND POSTED = 'N'"));
        claim.setParam(QStringLiteral("PK_ID"), feeKey);
        // Zero rows covers a fee already posted and any fee whose POSTED is not N.
        if (claim.execute() != 1) {
            outcome.result = FeePostResult::AlreadyPosted;
            return outcome; // the transaction rolls back: nothing was written
        }

        // Read after the claim, so the values come from the row this transaction now holds.
        const FeeRow fee = ReadFeeRow(connectionName, line, feeKey);
        const FeePolicy policy = ReadFeePolicy(connectionName, line, fee.policyKey);

        Dataset account(connectionName);
        account.setSql(QStringLiteral("SELECT LASTNAME, FIRSTNAME FROM HOUSEHOLD WHERE PK_ID = :PK_ID"));
        account.setParam(QStringLiteral("PK_ID"), policy.accountKey);
        account.open();
        // "LAST, FIRST"; an account key with no household row gives an empty name.
        const QString hhName = account.isEmpty()
                                   ? QString()
                                   : account.field(0).asString() + QStringLiteral(", ") + account.field(1).asString();
        account.close();

        // The producer's share: amount x percent / 100, to the cent.
        const Money split = fee.amount.multipliedByDecimal(fee.commissionTenThousandths, 6);

        Dataset existing(connectionName);
        existing.setSql(QStringLiteral("SELECT FIRST 1 PK_ID FROM RECONCILIATION_TBL WHERE FEE_PK = :FEE_PK "
                                       "ORDER BY PK_ID"));
        existing.setParam(QStringLiteral("FEE_PK"), feeKey);
        existing.open();
        // An existing reconciliation row for the fee (lowest PK_ID) is updated in place, so
        // posting the fee again adds no second row.
        const bool rewrite = !existing.isEmpty();
        const qint64 reconKey = rewrite ? existing.field(0).asInteger() : 0;
        existing.close();

        const bool autoLine = line == ptAuto;
        // One SET list for the UPDATE, mirrored by the INSERT's column list; a column added to one
        // needs the same parameter name in the other.
        const QString columns = QStringLiteral(
            "POLTYPE = :POLTYPE, HOUSEHOLD_PK_ID = :HOUSEHOLD_PK_ID, CARRIER = :CARRIER, POLNUM = :POLNUM, "
            "RENEWAL = :RENEWAL, POLPERIOD = :POLPERIOD, RENEWAL_MONTH = :RENEWAL_MONTH, INCEPTION = :INCEPTION, "
            "BUSINESS_TYPE = :BUSINESS_TYPE, HH_NAME = :HH_NAME, FEE_PK = :FEE_PK, PRODUCER_SPLIT = :PRODUCER, "
            "POLNAME = :POLNAME, COMMISSION_SPLIT_PCT = CAST(:SPLIT_PCT AS NUMERIC(18,6)), "
            "COMMISSION_SPLIT_AMT = CAST(:SPLIT_AMT AS NUMERIC(18,2)), "
            "COMMISSION_AGENCY_AMT = CAST(:AGENCY_AMT AS NUMERIC(18,2)), EFFECTIVE = :EFFECTIVE, "
            "COMMENTS = :COMMENTS, CHANGES = :CHANGES, CHANGE_SOURCE = :CHANGE_SOURCE");
        Dataset write(connectionName);
        if (rewrite) {
            write.setSql(QStringLiteral("UPDATE RECONCILIATION_TBL SET ") + columns
                         + QStringLiteral(" WHERE PK_ID = :RECON_KEY"));
            write.setParam(QStringLiteral("RECON_KEY"), reconKey);
        } else {
            write.setSql(QStringLiteral(
                "INSERT INTO RECONCILIATION_TBL (PK_ID, POLTYPE, HOUSEHOLD_PK_ID, CARRIER, POLNUM, RENEWAL, POLPERIOD, "
                "RENEWAL_MONTH, INCEPTION, BUSINESS_TYPE, HH_NAME, FEE_PK, PRODUCER_SPLIT, POLNAME, "
                "COMMISSION_SPLIT_PCT, COMMISSION_SPLIT_AMT, COMMISSION_AGENCY_AMT, EFFECTIVE, COMMENTS, CHANGES, "
                "CHANGE_SOURCE) VALUES (NEXT VALUE FOR GEN_RECONCILIATION_TBL_ID, :POLTYPE, :HOUSEHOLD_PK_ID, "
                ":CARRIER, :POLNUM, :RENEWAL, :POLPERIOD, :RENEWAL_MONTH, :INCEPTION, :BUSINESS_TYPE, :HH_NAME, "
                ":FEE_PK, :PRODUCER, :POLNAME, CAST(:SPLIT_PCT AS NUMERIC(18,6)), CAST(:SPLIT_AMT AS NUMERIC(18,2)), "
                "CAST(:AGENCY_AMT AS NUMERIC(18,2)), :EFFECTIVE, :COMMENTS, :CHANGES, :CHANGE_SOURCE)"));
        }
        write.setParam(QStringLiteral("POLTYPE"), FeeLineText(line));
        write.setParam(QStringLiteral("HOUSEHOLD_PK_ID"), policy.accountKey);
        write.setParam(QStringLiteral("CARRIER"), policy.carrier);
        write.setParam(QStringLiteral("POLNUM"), policy.polNum);
        // Typed null variants tell the driver the column type; financial fees write no renewal,
        // and only auto writes term, renewal month, inception and business type.
        write.setParam(QStringLiteral("RENEWAL"), l.isFinancial() ? QVariant(QMetaType(QMetaType::QDate))
                                                                 : QVariant(policy.renewal));
        write.setParam(QStringLiteral("POLPERIOD"),
                       autoLine ? QVariant(policy.polPeriod) : QVariant(QMetaType(QMetaType::Int)));
        write.setParam(QStringLiteral("RENEWAL_MONTH"), autoLine && policy.renewal.isValid()
                                                            ? QVariant(policy.renewal.month())
                                                            : QVariant(QMetaType(QMetaType::Int)));
        write.setParam(QStringLiteral("INCEPTION"),
                       autoLine ? QVariant(policy.inception) : QVariant(QMetaType(QMetaType::QDate)));
        write.setParam(QStringLiteral("BUSINESS_TYPE"),
                       autoLine ? QVariant(policy.businessType) : QVariant(QMetaType(QMetaType::QString)));
        write.setParam(QStringLiteral("HH_NAME"), hhName);
        write.setParam(QStringLiteral("FEE_PK"), feeKey);
        write.setParam(QStringLiteral("PRODUCER"), fee.producer);
        write.setParam(QStringLiteral("POLNAME"), fee.feeType);
        // SPLIT_PCT goes in as fraction text and is cast to NUMERIC(18,6).
        write.setParam(QStringLiteral("SPLIT_PCT"), fractionText(fee.commissionTenThousandths));
        // The producer's share: amount 200.00 at a commission of 25 (stored 250000) gives 50.00;
        // AGENCY_AMT is the whole fee.
        write.setParam(QStringLiteral("SPLIT_AMT"), split.toString());
        write.setParam(QStringLiteral("AGENCY_AMT"), fee.amount.toString());
        // EFFECTIVE is the caller's post time, while the comment below is stamped with the current
        // time.
        write.setParam(QStringLiteral("EFFECTIVE"), postTime);
        write.setParam(QStringLiteral("COMMENTS"), RetainedFeeComment(grUser.ProducerName, QDateTime::currentDateTime()));
        write.setParam(QStringLiteral("CHANGES"), QStringLiteral("FEES: Collected Retained Fee."));
        write.setParam(QStringLiteral("CHANGE_SOURCE"), grUser.ProducerCode);
        write.execute();

        Dataset ar(connectionName);
        ar.setSql(QStringLiteral(
            "INSERT INTO AR (PK_ID, CARRIER, POLNUM, TRANSDATE, TRANSSOURCE, TRANSTYPE, PREMIUM_BEFORE, PREMIUM_AFTER, "
            "ARAMT, ENTEREDBY, ENTEREDDATE) VALUES (NEXT VALUE FOR GEN_AR_ID, :CARRIER, :POLNUM, :TRANSDATE, 'FEE', "
            ":TRANSTYPE, 0, CAST(:AFTER AS NUMERIC(18,2)), CAST(:ARAMT AS NUMERIC(18,2)), :ENTEREDBY, :ENTEREDDATE)"));
        const QDateTime now = QDateTime::currentDateTime();
        // The carrier is prefixed "FEE / ", the premium goes from 0 to the fee amount, and ARAMT
        // is the producer's split.
        ar.setParam(QStringLiteral("CARRIER"), QStringLiteral("FEE / ") + policy.carrier);
        ar.setParam(QStringLiteral("POLNUM"), policy.polNum);
        ar.setParam(QStringLiteral("TRANSDATE"), now.date());
        ar.setParam(QStringLiteral("TRANSTYPE"), fee.feeType);
        ar.setParam(QStringLiteral("AFTER"), fee.amount.toString());
        ar.setParam(QStringLiteral("ARAMT"), split.toString());
        ar.setParam(QStringLiteral("ENTEREDBY"), grUser.ProducerCode);
        ar.setParam(QStringLiteral("ENTEREDDATE"), now);
        ar.execute();

        transaction.commit();
        outcome.result = FeePostResult::Posted;
    } catch (const DatasetError &e) {
        // A concurrent posting that holds the claim shows up here as a lock
        // conflict; either way this posting saved nothing.
        outcome.result = FeePostResult::Failed;
        outcome.error = errorText(e);
    }
    return outcome;
}

// Posted shows nothing; AlreadyPosted shows a warning, Failed an error dialog with the database's
// text.
FeePostResult ProcessFeePosting(const QString &connectionName, PolicyType line, qint64 feeKey,
                                const QDateTime &postTime)
{
    const FeePostOutcome outcome = PostFee(connectionName, line, feeKey, postTime);
    if (outcome.result == FeePostResult::AlreadyPosted)
        ZQXTaskDlg(QStringLiteral("This record has already been Posted."), mtWarning, tcbOk, {},
                   QStringLiteral("Operation Canceled."));
    else if (outcome.result == FeePostResult::Failed)
        ZQXTaskDlg(outcome.error, mtError, tcbOk, {}, QStringLiteral("Error while posting"));
    return outcome.result;
}

// True means stop the delete: only a fee whose trimmed POSTED is "Y" asks, and any answer but Yes
// stops it; an unposted fee gets false with no dialog.
bool DeleteFeeWarning(const QString &posted)
{
    if (posted.trimmed() != QLatin1String("Y"))
        return false;
    const int answer = ZQXTaskDlg(QStringLiteral("This fee has been posted. If you continue, an administrator will be "
                                                 "needed to delete it from Reconciliation Data.\r\rDo you still wish "
                                                 "to delete it from here?"),
                                  mtWarning, tcbYes | tcbNo, {}, QStringLiteral("Answer carfully!"));
    return answer != mrYes;
}

} // namespace zqx
