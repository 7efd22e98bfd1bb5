/*
 * Builds the commission receivable for one premium change. UpdateAR_via_DM asks the database for
 * the commission on the premium difference, looks up the carrier's key and collects the problems
 * that would keep the row from being reconciled. It then either shows the warning and writes
 * nothing, or inserts one AR row with any problems put ahead of the description in its notes. The
 * warning's "don't show again" answer is stored in the user's registry options, and warningHidden
 * reads it back, so from then on rows with problems are written instead of refused.
 */
#include "accounting/CommissionReceivables.h"

#include "core/app/MessageService.h"
#include "core/app/PromptService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

namespace zqx {

namespace {

void appendProblem(QString &problems, const QString &first, const QString &later)
{
    // The first problem goes in as it is and each later one with its ", and" form, giving "Premium
    // missing, and Policy Number not valid".
    problems += problems.isEmpty() ? first : later;
}

bool warningHidden()
{
    QVariant value;
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(HideARwarningValue), value);
    // Hidden only when the value exists and is nonzero; a missing value shows the warning.
    return value.isValid() && value.toInt() != 0;
}

// The carrier's key in CARRIERS by its exact name; 0 when it is not there.
qint64 carrierNumber(const QString &connectionName, const QString &carrier)
{
    Dataset q(connectionName);
    // When several rows carry the name, FIRST 1 with ORDER BY PK_ID returns the lowest key.
    q.setSql(QStringLiteral("SELECT FIRST 1 PK_ID FROM CARRIERS WHERE CARRIER = :CARRIER ORDER BY PK_ID"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

void showLookupFailure(const QString &carrier, const QString &error)
{
    // Any error text that mentions "multiple", in any case, is treated as a duplicate carrier or
    // policy setup and gets the setup hint instead of the raw message.
    if (error.contains(QLatin1String("multiple"), Qt::CaseInsensitive)) {
        ZQXTaskDlg(QStringLiteral("This error results from a mistake made when your office set up carrier and/or "
                                  "policy information.\r\rDuplicate Policy Names (or duplicate entries ) were found "
                                  "for \"")
                       + carrier
                       + QStringLiteral(".\" You must eliminate duplicates before this policy can be properly posted, "
                                        "and to prevent future such errors. HINT: Click \"Carrier List\" or \"Policy "
                                        "List\" under the \"Admin\" menu. Find the duplicate Carrier or Policy Name. "
                                        "Correct or delete the offending records. Admin privileges are required."),
                   mtError, tcbOk, {}, QStringLiteral("Setup error: Carrier/Policy"));
        return;
    }
    ZQXTaskDlg(QStringLiteral("An error occured while attempting to post commission information. The error message "
                              "was: \r------\r")
                   + error,
               mtError, tcbOk, {}, QStringLiteral("Setup error."));
}

} // namespace

const QStringList &ReceivableBusinessTypes()
{
    static const QStringList codes{
        QStringLiteral("NBS"), QStringLiteral("RWL"), QStringLiteral("REI"), QStringLiteral("RIX"),
        QStringLiteral("PCH"), QStringLiteral("ARR"), QStringLiteral("RNR"), QStringLiteral("RWX"),
        QStringLiteral("NRA"), QStringLiteral("XLN"), QStringLiteral("ARK"),
    };
    return codes;
}

bool IsValidReceivableBusinessType(const QString &businessType)
{
    const QString code = businessType.trimmed();
    return !code.isEmpty() && ReceivableBusinessTypes().contains(code);
}

QDate ARDueDate(const QDate &changeDate)
{
    if (!changeDate.isValid())
        return {};
    // Always valid, because every month has a 15th.
    const QDate fifteenth(changeDate.year(), changeDate.month(), 15);
    // Day 15 keeps its month, while day 16 moves to the 15th of the next month; addMonths also
    // carries December into January of the next year.
    return changeDate.day() <= 15 ? fifteenth : fifteenth.addMonths(1);
}

QString ReceivableProblems(const PremiumChange &change, const QString &, Money commission)
{
    QString problems;
    // Checked first, so when it applies it always opens the text without a joining prefix.
    if (change.newPremium.isZero())
        problems = QStringLiteral("Premium missing");
    if (change.carrier.trimmed().isEmpty())
        appendProblem(problems, QStringLiteral("Carrier Name missing"), QStringLiteral(", and Carrier Name missing"));
    if (change.policyName.trimmed().isEmpty())
        appendProblem(problems, QStringLiteral("Policy Name missing"), QStringLiteral(", and Policy Name missing"));
    if (change.polNum.trimmed().isEmpty())
        appendProblem(problems, QStringLiteral("Policy Number missing"),
                      QStringLiteral(", and Policy Number missing"));
    // Any number containing TEMP in any case fails, for example "temp42"; an empty number reports
    // only that it is missing.
    if (change.polNum.contains(QLatin1String("TEMP"), Qt::CaseInsensitive))
        appendProblem(problems, QStringLiteral("Policy Number not valid"),
                      QStringLiteral(", and Policy Number not valid"));
    if (!IsValidReceivableBusinessType(change.businessType))
        appendProblem(problems, QStringLiteral("Business Type is not valid"),
                      QStringLiteral(", and Business Type not valid"));
    // Skipped when the new premium is zero, so that case reports only "Premium missing".
    if (commission.isZero() && !change.newPremium.isZero())
        appendProblem(problems, QStringLiteral("Commission Percentage not setup"),
                      QStringLiteral(", and Commission Percentage not setup"));
    return problems;
}

Money GetCommissionAmt(const QString &connectionName, const QString &carrier, const QString &policyName,
                       Money premiumChange, const QString &lineCode)
{
    // The procedure picks the rate from the commission setup of the carrier
    // and policy name: the first tier, or the highest tier whose threshold
    // the size of the change reaches, and rounds the commission half away
    // from zero to the cent. The change goes in as exact decimal text.
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT COMMISSION_RATE, COMMISSION_AMT FROM GETCOMMISSIONAMT(:CARRIER, :POLICY_NAME, "
                            "CAST(:PREMIUM_CHANGE AS NUMERIC(18,2)), :LINE_CODE)"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.setParam(QStringLiteral("POLICY_NAME"), policyName);
    q.setParam(QStringLiteral("PREMIUM_CHANGE"), premiumChange.toString());
    q.setParam(QStringLiteral("LINE_CODE"), lineCode);
    q.open();
    // An empty result gives zero rather than an error, and ReceivableProblems then reports the
    // commission percentage as not set up.
    const Money amount = q.isEmpty() ? Money() : Money::fromCents(q.field(1).asCents());
    q.close();
    return amount;
}

QString ReceivableWarningText(const QString &problems)
{
    return problems + QStringLiteral("\r\rIf you continue, premium will not be posted to Accounts Receivable. ")
           + QStringLiteral("It will not be possible to reconcile Accounts Receivable or commissions.")
           + QStringLiteral("\r\rThis will be your only warning.");
}

ReceivableResult UpdateAR_via_DM(const QString &connectionName, const PremiumChange &change)
{
    // The commission follows the change, not the premium: a rise from 1000.00 to 1200.00 looks up
    // the rate for 200.00, and a cut passes a negative change.
    const Money difference = change.newPremium - change.oldPremium;
    Money commission;
    try {
        commission = GetCommissionAmt(connectionName, change.carrier, change.policyName, difference, change.lineCode);
    } catch (const DatasetError &e) {
        // The database's own text is searched for "multiple" when there is one; the wrapper
        // message is the fallback.
        showLookupFailure(change.carrier, e.databaseText().isEmpty() ? e.message() : e.databaseText());
        return ReceivableResult::LookupFailed;
    }

    // Looked up whatever the problems are; a name missing from CARRIERS gives 0, and the row
    // stores that 0.
    const qint64 carrierNo = carrierNumber(connectionName, change.carrier);
    const QString problems = ReceivableProblems(change, {}, commission);
    // When the warning is hidden, the code falls through and writes the row with the problems in
    // its notes.
    if (!problems.isEmpty() && !warningHidden()) {
        CheckedMessageRequest request;
        request.caption = QStringLiteral("ZQX: WARNING");
        request.text = ReceivableWarningText(problems);
        request.icon = MessageIcon::Warning;
        request.buttons = tcbOk | tcbCancel;
        const CheckedMessageAnswer answer = CheckedMessage(request);
        // Ticking the box stores 1, which warningHidden reads as hidden on every later change.
        if (answer.dontShowAgain)
            SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QLatin1String(HideARwarningValue), 1, rdInteger);
        // OK and Cancel alike leave the receivable unwritten; the caller's
        // remaining after-save work (counts, totals) still runs.
        return ReceivableResult::Declined;
    }

    // With the problem "Premium missing", the notes start "Premium missing. Correction required.",
    // then a dashed line, then the description.
    const QString notes = problems.isEmpty()
                              ? change.description
                              : problems + QStringLiteral(". Correction required.\r--------------\r") + change.description;
    Dataset insert(connectionName);
    insert.setSql(QStringLiteral(
        "INSERT INTO AR (PK_ID, TRANSDATE, CARRIERNO, CARRIER, INVOICENO, POLNUM, PREMIUM_BEFORE, PREMIUM_AFTER, ARAMT, "
        "ISRECEIPT, TRANSNO, TRANSSOURCE, TRANSTYPE, DUEDATE, ENTEREDDATE, ENTEREDBY, NOTES) VALUES ("
        "NEXT VALUE FOR GEN_AR_ID, :TRANSDATE, :CARRIERNO, :CARRIER, '', :POLNUM, CAST(:BEFORE AS NUMERIC(18,2)), "
        "CAST(:AFTER AS NUMERIC(18,2)), CAST(:ARAMT AS NUMERIC(18,2)), 'N', ' ', :TRANSSOURCE, :TRANSTYPE, :DUEDATE, "
        ":ENTEREDDATE, :ENTEREDBY, :NOTES)"));
    // The transaction date is the day of the change, while ENTEREDDATE below is today at midnight.
    insert.setParam(QStringLiteral("TRANSDATE"), change.changeTime.date());
    insert.setParam(QStringLiteral("CARRIERNO"), carrierNo);
    insert.setParam(QStringLiteral("CARRIER"), change.carrier);
    insert.setParam(QStringLiteral("POLNUM"), change.polNum);
    insert.setParam(QStringLiteral("BEFORE"), change.oldPremium.toString());
    insert.setParam(QStringLiteral("AFTER"), change.newPremium.toString());
    // ARAMT holds the commission, while BEFORE and AFTER keep the two premiums.
    insert.setParam(QStringLiteral("ARAMT"), commission.toString());
    insert.setParam(QStringLiteral("TRANSSOURCE"), change.businessType.trimmed());
    // For example "User input (AUTO)." for the AUTO line.
    insert.setParam(QStringLiteral("TRANSTYPE"), QStringLiteral("User input (") + change.lineCode + QStringLiteral(")."));
    insert.setParam(QStringLiteral("DUEDATE"), ARDueDate(change.changeTime.date()));
    insert.setParam(QStringLiteral("ENTEREDDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    insert.setParam(QStringLiteral("ENTEREDBY"), grUser.ProducerCode);
    insert.setParam(QStringLiteral("NOTES"), notes);
    // An insert error is not caught here and goes on to the caller.
    insert.execute();
    return ReceivableResult::Written;
}

} // namespace zqx
