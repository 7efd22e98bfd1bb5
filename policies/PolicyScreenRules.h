#pragma once
#include "core/app/Money.h"
#include "policies/PolicyLine.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// What every policy screen shows and computes the same way, whatever its line:
// the common header fields a line has, the value lists of the header and the
// fee grid, the date shortcuts, the repair of a typed premium and the reading
// of values dragged in from another program. The screens only show these.
namespace zqx {

// ---- the common header

enum class HeaderEditor {
    Status,      // Active / Inactive / Prospect
    Text,
    Date,
    Time,
    Producer,    // a user code from the producers
    Carrier,     // a name from the master carrier list
    PolicyName,  // the carrier's policy names of the line's risk class
    Broker,
    Billing,     // "Direct" / "Agent"
    BusinessType,
    Term,
    Money,
    PaymentMode,
    Flag,        // Y / N check box
};

struct HeaderField
{
    QString objectName; // the control's name, "cboEffectiveDate"
    QString caption;    // "Effective Date "
    QString column;     // "EFFECTIVE"
    HeaderEditor editor;
};

// The common header fields of a line, in screen order: the nineteen of the
// pattern less those the line's table has not got (no time on lines without
// an effective time, no billing where the table has none). The financial line shows its
// contract number and its opening and closing dates instead.
QList<HeaderField> CommonHeaderFields(const PolicyLine &line);

// Whether the line's table has a BILLING column (flood, health, life and
// financial have none).
bool LineHasBilling(const PolicyLine &line);

using ValueChoice = QPair<QString, QVariant>; // text shown, value stored

// "Policy Term": "N/A" = 0, 1 to 11 months, "12 Mo (Annual)" = 12, then the
// longer terms up to the line's longest (24, 36, and 48 and 60 on commercial).
QList<ValueChoice> PolicyTermChoices(const PolicyLine &line);
// "Bus Type": the ten transaction codes.
QList<ValueChoice> BusinessTypeChoices();
// "Payment Mode": 1 "Annual" to 16 "Intermittent".
QList<ValueChoice> PaymentModeChoices();
// "Status": Active A, Inactive I, Prospect P.
QList<ValueChoice> StatusChoices();
// The fee grid's fee types.
QStringList FeeTypeChoices();

// ---- date shortcuts

// The term a shortcut adds: POLPERIOD when it is a number above 0, else the
// line's default (12 months; none is empty or 0).
int ShortcutTermMonths(const QVariant &polPeriod, int defaultMonths = 12);

// `date` plus `months` calendar months; a day that the target month has not
// got becomes its last day (31 January + 1 month is the end of February).
QDate AddMonthsClamped(const QDate &date, int months);

struct ShortcutDates
{
    QDate inception; // null: left as it is
    QDate effective; // null: left as it is
    QDate renewal;
};

// Double-click on the renewal date: with no effective date, effective today
// and renewal today plus the term; else renewal = effective plus the term.
ShortcutDates RenewalShortcut(const QDate &effective, const QVariant &polPeriod, const QDate &today,
                              int defaultMonths = 12);
// Double-click on the inception date: inception and effective today, renewal
// today plus the term.
ShortcutDates InceptionShortcut(const QVariant &polPeriod, const QDate &today, int defaultMonths = 12);

// ---- typed and dropped values

// A premium typed with a currency sign or thousands separators, reduced to a
// plain amount that keeps its sign: "$1,200.50" gives 1200.50, "-$50" and
// "($50)" give -50. Whether the text needed the repair is
// PremiumNeedsRepair; none when no amount is left.
std::optional<Money> RepairPremiumText(const QString &text);
bool PremiumNeedsRepair(const QString &text);
QString PremiumRepairMessage();
QString PremiumRepairTitle();

// A date dragged in as text: "01/15/2025", "01-15-2025", "01.15.2025",
// "January 15, 2025" or "Jan 15, 2025"; null when it is none of these.
QDate ParseDroppedDate(const QString &text);
QString DroppedDateMessage();

enum class DroppedNumberProblem { None, IsDate, HasComma, Duplicate, Invalid };
// Why a text dragged onto the policy number is refused (None: take it).
// `isDuplicate` answers whether another policy has the number.
DroppedNumberProblem CheckDroppedPolicyNumber(const QString &text, const std::function<bool(const QString &)> &isDuplicate);
QString DroppedNumberMessage(DroppedNumberProblem problem);

// A premium dragged in as text ("$1,234.56"); none for words.
std::optional<Money> ParseDroppedPremium(const QString &text);

// ---- the health line's premium tax credit

// The premium the client pays: carrier premium less the credit; none when
// the credit is larger than the premium.
std::optional<Money> AptcRemainder(Money carrierPremium, Money credit);

// ---- renewal preference text

// The explanation of "Do not Auto-Renew this policy", ending with the line's note.
QString RenewalInfoText(const QString &note);

} // namespace zqx
