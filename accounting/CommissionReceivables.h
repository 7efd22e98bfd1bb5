#pragma once
#include "core/app/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Commission receivables: the AR rows that say what a carrier owes the agency
// for a premium change, and the commission look-up behind them.
namespace zqx {

// The business-type codes a receivable accepts: the ten codes the policy
// screens store (NBS, RWL, REI, RIX, PCH, ARR, RNR, RWX, NRA, XLN) and ARK,
// which older rows carry for the anniversary re-rate.
const QStringList &ReceivableBusinessTypes();
// Trimmed, then compared exactly: lower case is not valid.
bool IsValidReceivableBusinessType(const QString &businessType);

// The 15th of the change's month when the change falls on the 15th or
// earlier, else the 15th of the month after (December rolls into January).
QDate ARDueDate(const QDate &changeDate);

// What a premium change carries into the receivable.
struct PremiumChange
{
    QString carrier;
    QString polNum;
    Money newPremium;
    Money oldPremium;
    QString businessType;
    QString description; // "PREMIUM updated from ..." and the other changed fields
    QString lineCode;    // the line's receivable code ("AUTO", "QUAK", "SURPLUS" ...)
    QString policyName;
    QDateTime changeTime;
};

// The problems that keep a receivable from being reconciled, joined into one
// text ("Premium missing, and Policy Number not valid"); empty when none.
// `commission` is what the look-up gave for the change.
QString ReceivableProblems(const PremiumChange &change, const QString &carrierFound, Money commission);

// The commission on a premium change from the database's GETCOMMISSIONAMT
// (carrier, policy name, change, line code; second column of the first row).
// Raises DatasetError when the look-up fails.
Money GetCommissionAmt(const QString &connectionName, const QString &carrier, const QString &policyName,
                       Money premiumChange, const QString &lineCode);

enum class ReceivableResult {
    Written,     // one AR row
    LookupFailed, // the commission look-up failed; the setup error was shown
    Declined,    // problems were shown and the user closed the warning
};

// Writes at most one AR row for a premium change (UpdateAR_via_DM). A failing
// look-up shows the setup error and writes nothing. Problems are shown in the
// receivable warning unless the user hid it ("HideARwarning"); shown, no row
// is written whatever the answer (ticking the box hides it from then on);
// hidden, the row is written with the problems in its notes. An error of the
// insert itself goes on to the caller.
ReceivableResult UpdateAR_via_DM(const QString &connectionName, const PremiumChange &change);

// The text of the receivable warning for the problems.
QString ReceivableWarningText(const QString &problems);

inline constexpr char HideARwarningValue[] = "HideARwarning";

} // namespace zqx
