/*
 * Builds temporary policy numbers from a clock that can be replaced, and checks entered numbers
 * against every line through VIEW_POLICY_SUMMARY. It also checks a carrier name against the master
 * CARRIERS list and looks up the POLICYDAT names of a carrier and risk class. The duplicate and
 * carrier checks each open a short-lived Dataset on DM->IBCConnection1. GetPolicyList and
 * GetPolicyName both reselect the shared DM->qLUPolNames, so whichever runs last decides what that
 * dataset shows. Messages go through ZQXTaskDlg and ZQXShowMessage.
 */
#include "policies/PolicyNumbers.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"

namespace zqx {

namespace {

PolicyClock &clockSlot()
{
    // Holds a default-constructed, empty std::function until setPolicyClock() is called, so
    // policyClockNow() uses the real local time until then.
    static PolicyClock clock;
    return clock;
}

// Offset 0 gives 'A'. Callers keep the offset within 0..25: month 0..11, day minus ten 0..21, year
// 0..25 and hour 0..23.
QChar letter(int offset) { return QChar(QLatin1Char(char('A' + offset))); }

// Names with an apostrophe were refused before any statement was built; the
// users' lists were cleaned up to that rule, so it stays.
bool hasApostrophe(const QString &carrier)
{
    return !carrier.trimmed().isEmpty() && carrier.contains(QLatin1Char('\''));
}

void selectPolicyNames(Dataset &names, const QString &carrier, const QString &riskClass)
{
    names.close();
    // Both sides are upper-cased, so carrier and risk class ignore case, and the rows come in
    // POLNAME order. The values are bound as parameters, not pasted into the text.
    names.setSql(QStringLiteral("SELECT * FROM POLICYDAT WHERE UPPER(CARRIERNAME) = UPPER(:CARRIER) "
                                "AND UPPER(RISKCLASS) = UPPER(:RISKCLASS) ORDER BY POLNAME"));
    names.setParam(QStringLiteral("CARRIER"), carrier);
    names.setParam(QStringLiteral("RISKCLASS"), riskClass);
    names.open();
}

} // namespace

// Passing an empty function makes policyClockNow() fall back to QDateTime::currentDateTime()
// again.
void setPolicyClock(PolicyClock clock) { clockSlot() = std::move(clock); }

QDateTime policyClockNow() { return clockSlot() ? clockSlot()() : QDateTime::currentDateTime(); }

// For example, 15 July 2031 09:30:00.005 gives month 7 as letter(6) "G", day 15 as letter(5) "F",
// year "31", hour 9 as letter(9) "J", then "30", "00" and "005": TEMPGF31J3000005.
QString DummyPolnum(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString s = QStringLiteral("TEMP");
    s += letter(d.month() - 1);
    s += d.day() < 10 ? QString::number(d.day()) : QString(letter(d.day() - 10));
    // Only the last two digits of the year are kept, so 2000 and 2100 both give "A".
    const int year = d.year() % 100;
    // The single letter runs out after "Z" (2025); from there on the year is
    // written as it reads.
    s += year <= 25 ? QString(letter(year)) : QString::number(year);
    s += letter(t.hour());
    s += QStringLiteral("%1%2%3")
             .arg(t.minute(), 2, 10, QLatin1Char('0'))
             .arg(t.second(), 2, 10, QLatin1Char('0'))
             .arg(t.msec(), 3, 10, QLatin1Char('0'));
    return s;
}

QString DummyPolnum() { return DummyPolnum(policyClockNow()); }

bool isDuplicatePolNum(const QString &polNum)
{
    // The number is normalised the same way as the SQL side, with UPPER(TRIM(POLNUM)). A blank
    // number returns false before any query is run.
    const QString wanted = polNum.trimmed().toUpper();
    if (wanted.isEmpty())
        return false;
    Dataset q(DM->IBCConnection1);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE UPPER(TRIM(POLNUM)) = :POLNUM"));
    q.setParam(QStringLiteral("POLNUM"), wanted);
    q.open();
    const bool found = q.field(0).asInteger() > 0;
    q.close();
    return found;
}

QString CarrierNotFoundCaption() { return QStringLiteral("Name not in carrier list"); }

QString CarrierNotFoundTitle() { return QStringLiteral("***  INVALID INSURANCE COMPANY NAME  ***"); }

QString CarrierNotFoundText()
{
    const QString bullet = QStringLiteral("    \u2022   ");
    const QStringList bullets{
        QStringLiteral("The green [+] button beside the Carrier field opens the list."),
        QStringLiteral("Make sure the carrier isn't already in the list."),
        QStringLiteral("Add the carrier -- include Web Address and NAIC if available."),
        QStringLiteral("Check accuracy of the legal trade name."),
        QStringLiteral("Double Check the accuracy of carriers already in the list."),
    };
    QString list;
    // Bullets are separated by "\r", and the first one gets none because the text before it
    // already ends with a line break.
    for (const QString &line : bullets)
        list += (list.isEmpty() ? QString() : QStringLiteral("\r")) + bullet + line;
    return QStringLiteral("CARRIER NOT IN YOUR MASTER CARRIER LIST. Your entry might not be the legal trade name of a "
                          "company your agency represents -- or your list needs attention.\r\r"
                          "Soon ZQX will reject invalid names (names not in your Master Carrier List).\r\r"
                          "To edit the Master Carrier List:\r") +
           list;
}

bool WarnIfCarrierNotFound(const QString &carrierName)
{
    bool found = false;
    try {
        Dataset q(DM->IBCConnection1);
        // The match is exact, with no UPPER or TRIM, so a name that differs only in case or in
        // surrounding blanks counts as not found and raises the warning.
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM CARRIERS WHERE CARRIER = :CARRIER"));
        q.setParam(QStringLiteral("CARRIER"), carrierName);
        q.open();
        found = q.field(0).asInteger() > 0;
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("CARRIER NAME NOT IN YOUR MASTER CARRIER LIST. It may not be the legal trade "
                                      "name of a company your agency represents.."),
                       mtError);
        // A failed lookup returns false, the same as a found carrier, so the caller only learns of
        // the error from the message shown.
        return false;
    }
    if (found)
        return false;
    // The message service draws it as its warning box: caption, red title
    // and the one OK button.
    ZQXTaskDlg(CarrierNotFoundText(), mtWarning, tcbOk, CarrierNotFoundCaption(), CarrierNotFoundTitle());
    return true;
}

void GetPolicyList(const QString &carrierName, const QString &riskClass)
{
    Dataset &names = *DM->qLUPolNames;
    if (hasApostrophe(carrierName)) {
        // Closing and reopening keeps the statement qLUPolNames already had, so it refreshes its
        // previous selection instead of selecting this carrier.
        names.close();
        names.open();
        ZQXTaskDlg(QStringLiteral("1) Edit Carrier Names, and remove all characters that are not alpha-numeric, such "
                                  "as apostrophes (') used for plurals.\r"
                                  "2) Reassign the carrier name to this policy (without apostrophes).\r"
                                  "3) Delete the Carrier or Policy name if they contain apostrophes."),
                   mtInformation, tcbOk, {}, QStringLiteral("Invalid characters found in Carrier Name or policy name. "));
        return;
    }
    selectPolicyNames(names, carrierName, riskClass);
    if (names.isEmpty())
        ZQXTaskDlg(QStringLiteral("Reconciation is not possible.\r\rYou, or your office administrator, must enter "
                                  "policy info using the Admin menu on the main Account Screen."),
                   mtWarning, tcbOk, {}, QStringLiteral("MISSING POLICY INFO FOR THIS CARRIER. Commission, "));
}

QString GetPolicyName(const QString &carrierName, const QString &riskClass)
{
    if (hasApostrophe(carrierName))
        return {};
    Dataset &names = *DM->qLUPolNames;
    selectPolicyNames(names, carrierName, riskClass);
    // Zero rows and several rows both give an empty string without any message, unlike
    // GetPolicyList.
    return names.recordCount() == 1 ? names.field(QStringLiteral("POLNAME")).asString() : QString();
}

} // namespace zqx
