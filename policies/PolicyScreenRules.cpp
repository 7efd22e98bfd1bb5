/*
 * Holds what the policy screens share. It builds the header field lists of each line and the fixed
 * value lists, works out the date shortcuts, and reads typed or dropped text into premiums, dates
 * and policy numbers. The functions keep no state: they read only the line and their arguments and
 * return results that the screens apply. RepairPremiumText works with PremiumNeedsRepair and its
 * message and title, and CheckDroppedPolicyNumber with DroppedNumberMessage.
 */
#include "policies/PolicyScreenRules.h"

#include "core/app/Utils.h"

#include <QLocale>
#include <QRegularExpression>

namespace zqx {

namespace {

// Name and column are taken as Latin-1 and the caption as UTF-8.
HeaderField field(const char *name, const char *caption, const char *column, HeaderEditor editor)
{
    return {QLatin1String(name), QString::fromUtf8(caption), QLatin1String(column), editor};
}

} // namespace

bool LineHasBilling(const PolicyLine &line)
{
    // Flood, health, life and the financial products were never given the
    // column, so their screens have no billing box.
    return line.type != ptFlood && line.type != ptHealth && line.type != ptLife && line.type != ptFin;
}

QList<HeaderField> CommonHeaderFields(const PolicyLine &line)
{
    using E = HeaderEditor;
    // The financial line gets six fields: contract number, opening and closing dates and the
    // producers, with no carrier, term or premium.
    if (line.isFinancial())
        return {
            field("cboStatus", "Status", "STATUS", E::Status),
            field("dePolNum", "Contract Num", "CONTRACT_NUM", E::Text),
            field("cboDateOpen", "Date Opened", "DATE_OPEN", E::Date),
            field("cboDateClosed", "Date Closed", "DATE_CLOSED", E::Date),
            field("cboProducer", "Producer", "PRODUCER", E::Producer),
            field("cboProducerShare", "Shar/W", "PRODUCER_SHARE", E::Producer),
        };
    // Other lines get up to nineteen fields; the time needs an effective time kind other than None
    // and the billing needs LineHasBilling. A line with neither gets seventeen. The trailing
    // blanks in some captions are kept as shown.
    QList<HeaderField> fields = {
        field("cboStatus", "Status", "STATUS", E::Status),
        field("dePolNum", "Policy Number ", "POLNUM", E::Text),
        field("cboInceptionDate", "Inception Date", "INCEPTION", E::Date),
        field("cboEffectiveDate", "Effective Date ", "EFFECTIVE", E::Date),
    };
    if (line.effectiveTime != EffectiveTimeKind::None)
        fields << field("cboEffectiveTime", "Time", "EFFECTIVETIME", E::Time);
    fields << field("cboRenewalDate", "Renewal Date ", "RENEWAL", E::Date)
           << field("cboCanDate", "Cancel Date ", "CANCEL", E::Date)
           << field("cboProducer", "Producer", "PRODUCER", E::Producer)
           << field("cboProducerShare", "Shared/W", "PRODUCER_SHARE", E::Producer)
           << field("cboCarrier", "Carrier", "CARRIER", E::Carrier)
           << field("cboPolName", "Policy Name", "POLICYNAME", E::PolicyName)
           << field("cboBroker", "Broker (if brokered)", "BROKERNAME", E::Broker);
    if (LineHasBilling(line))
        fields << field("cboBilling", "Billing", "BILLING", E::Billing);
    fields << field("cboBusType", "Bus Type", "BUSINESS_TYPE", E::BusinessType)
           << field("cboPolTerm", "Policy Term", "POLPERIOD", E::Term)
           << field("cxDBCurEdtPremium", "Policy Premium ", "PREMIUM", E::Money)
           << field("cboPaymentMode", "Payment Mode", "PAYMENT_MODE", E::PaymentMode)
           << field("cxDBCurEdtPaymentAmt", "Payment Amt.", "PAYMENT_AMT", E::Money)
           << field("chkAutoRenewDefeat", "Do not Auto-Renew this policy", "AUTO_RENEW_DEFEAT", E::Flag);
    return fields;
}

QList<ValueChoice> PolicyTermChoices(const PolicyLine &line)
{
    // The stored values are month counts: 0 for N/A, then 1 to 11 and 12.
    QList<ValueChoice> choices{{QStringLiteral("N/A"), 0}, {QStringLiteral("1 Month"), 1}};
    for (int m = 2; m <= 11; ++m)
        choices << ValueChoice{m == 6 ? QStringLiteral("6 Months ") : QStringLiteral("%1 Months").arg(m), m};
    choices << ValueChoice{QStringLiteral("12 Mo (Annual)"), 12};
    const bool years = line.type == ptCommercial; // commercial words them "(n Years)"
    // With longestTermMonths 60 on commercial this adds "24 Mo (2 Years)" up to "60 Mo (5 Years)";
    // other lines read "(2 Year)". A longest term under 24 adds nothing.
    for (int m = 24; m <= line.longestTermMonths; m += 12)
        choices << ValueChoice{years ? QStringLiteral("%1 Mo (%2 Years)").arg(m).arg(m / 12)
                                     : QStringLiteral("%1 Mo (%2 Year)").arg(m).arg(m / 12),
                               m};
    return choices;
}

QList<ValueChoice> BusinessTypeChoices()
{
    // The three-letter code is what is stored; the text is only shown.
    return {{QStringLiteral("New"), QStringLiteral("NBS")},
            {QStringLiteral("Renewal"), QStringLiteral("RWL")},
            {QStringLiteral("Reinstate"), QStringLiteral("REI")},
            {QStringLiteral("Reissue"), QStringLiteral("RIX")},
            {QStringLiteral("Change"), QStringLiteral("PCH")},
            {QStringLiteral("Anniv.  Re-Rate"), QStringLiteral("ARR")},
            {QStringLiteral("Reverse NonRenew"), QStringLiteral("RNR")},
            {QStringLiteral("NonRenew Client Notice"), QStringLiteral("RWX")},
            {QStringLiteral("NonRenew Agent Notice"), QStringLiteral("NRA")},
            {QStringLiteral("Cancel"), QStringLiteral("XLN")}};
}

QList<ValueChoice> PaymentModeChoices()
{
    // Values come from position, 1 for Annual up to 16 for Intermittent. Inserting or moving a
    // name changes the stored value of every later mode.
    const char *names[] = {"Annual",          "2 Pay (30 day)",  "2 Pay (60 day)", "2 Pay (90)",  "Semi-Annual",
                           "Quarterly",       "Monthly - 12 Mo", "Monthly - 11 Mo", "Monthly - 10 Mo",
                           "Semi-Monthly",    "Bi-Monthly",      "Weekly",          "Semi-Weekly", "Bi-Weekly",
                           "One Time",        "Intermittent"};
    QList<ValueChoice> choices;
    int value = 1;
    for (const char *name : names)
        choices << ValueChoice{QLatin1String(name), value++};
    return choices;
}

QList<ValueChoice> StatusChoices()
{
    return {{QStringLiteral("Active"), QStringLiteral("A")},
            {QStringLiteral("Inactive"), QStringLiteral("I")},
            {QStringLiteral("Prospect"), QStringLiteral("P")}};
}

QStringList FeeTypeChoices()
{
    return {QStringLiteral("* Carrier Fee"),   QStringLiteral("* Policy Fee"),  QStringLiteral("* 3rd Party Broker Fee"),
            QStringLiteral("* Stamp Tax"),     QStringLiteral("* State Tax"),   QStringLiteral("Agency Fee"),
            QStringLiteral("Broker Fee"),      QStringLiteral("Inspection Fee"), QStringLiteral("MVR fee"),
            QStringLiteral("Endorsement fee"), QStringLiteral("Additional ID card fee"), QStringLiteral("Other")};
}

// ---- dates

int ShortcutTermMonths(const QVariant &polPeriod, int defaultMonths)
{
    // POLPERIOD "6" gives 6. Null, "", "0", "-3" or "abc" give defaultMonths, and 12 when that is
    // not above 0.
    bool ok = false;
    const int months = polPeriod.isNull() ? 0 : polPeriod.toString().trimmed().toInt(&ok);
    return ok && months > 0 ? months : (defaultMonths > 0 ? defaultMonths : 12);
}

QDate AddMonthsClamped(const QDate &date, int months)
{
    // An invalid date gives a null date rather than a shifted one.
    if (!date.isValid())
        return {};
    // QDate::addMonths keeps the day when it can and takes the month's last
    // day when it cannot, which is the rule the shortcuts promise.
    return date.addMonths(months);
}

ShortcutDates RenewalShortcut(const QDate &effective, const QVariant &polPeriod, const QDate &today, int defaultMonths)
{
    const int term = ShortcutTermMonths(polPeriod, defaultMonths);
    ShortcutDates dates;
    // With no effective date, effective is today and renewal is today plus the term. Otherwise
    // only the renewal is set, and the null effective leaves the screen's date as it is.
    if (!effective.isValid()) {
        dates.effective = today;
        dates.renewal = AddMonthsClamped(today, term);
    } else {
        dates.renewal = AddMonthsClamped(effective, term);
    }
    return dates;
}

ShortcutDates InceptionShortcut(const QVariant &polPeriod, const QDate &today, int defaultMonths)
{
    const int term = ShortcutTermMonths(polPeriod, defaultMonths);
    // In field order: inception and effective today, renewal today plus the term.
    return {today, today, AddMonthsClamped(today, term)};
}

// ---- typed and dropped values

bool PremiumNeedsRepair(const QString &text)
{
    // Only a dollar sign or a comma flags the text; parentheses or letters alone do not.
    return text.contains(QLatin1Char('$')) || text.contains(QLatin1Char(','));
}

std::optional<Money> RepairPremiumText(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    // Accounting parentheses mark a negative amount.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    QString kept;
    // Digits and dots are kept and everything else is dropped; a minus counts only before the
    // first kept character. "$1,200.50" keeps "1200.50", and "12a3" keeps "123".
    for (const QChar c : t) {
        if (c.isDigit() || c == QLatin1Char('.'))
            kept += c;
        else if (c == QLatin1Char('-') && kept.isEmpty())
            negative = true;
    }
    // Text with no digit, "." alone for one, gives no amount; several dots are left for
    // Money::parse to refuse.
    if (kept.isEmpty() || !kept.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    const std::optional<Money> amount = Money::parse(kept);
    if (!amount)
        return std::nullopt;
    // Parentheses and a minus both just set the flag, so "(-50)" is -50, not 50.
    return negative ? -*amount : *amount;
}

QString PremiumRepairMessage()
{
    return QStringLiteral("Do not enter dollar signs ($) or thousand separators ( , ). They are inserted for you.\r\r"
                          "I will try to fix it, but you need to double-check the value when I'm done.");
}

QString PremiumRepairTitle()
{
    return QStringLiteral("Invalid Premium.\rEnter numbers only (9999.99)");
}

QDate ParseDroppedDate(const QString &text)
{
    QString t = text.trimmed();
    // "01.15.2025" becomes "01/15/2025"; a single dot, as in "1.5", is left alone, so that text
    // matches no format.
    if (OccurrencesOfChar(QLatin1Char('.'), t) > 1)
        t.replace(QLatin1Char('.'), QLatin1Char('/'));
    const QLocale c = QLocale::c();
    // The C locale keeps the month names English whatever the user's locale; the first format that
    // yields a valid date wins.
    for (const char *format : {"M/d/yyyy", "M-d-yyyy", "MMMM d, yyyy", "MMM d, yyyy", "MMMM d yyyy", "MMM d yyyy"}) {
        const QDate d = c.toDate(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QString DroppedDateMessage()
{
    return QStringLiteral("Valid date formats are: mm/dd/yyyy, mm-dd-yyyy, or literal date formats like January 15, "
                          "2025 or Jan 15, 2025.");
}

DroppedNumberProblem CheckDroppedPolicyNumber(const QString &text, const std::function<bool(const QString &)> &isDuplicate)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return DroppedNumberProblem::Invalid;
    // More than one slash: a readable date is IsDate and anything else Invalid. A single slash is
    // accepted.
    if (OccurrencesOfChar(QLatin1Char('/'), t) > 1)
        return ParseDroppedDate(t).isValid() ? DroppedNumberProblem::IsDate : DroppedNumberProblem::Invalid;
    if (t.contains(QLatin1Char(',')))
        return DroppedNumberProblem::HasComma;
    // The duplicate check runs last, on the trimmed text, and only when a callback is given.
    if (isDuplicate && isDuplicate(t))
        return DroppedNumberProblem::Duplicate;
    return DroppedNumberProblem::None;
}

QString DroppedNumberMessage(DroppedNumberProblem problem)
{
    switch (problem) {
    case DroppedNumberProblem::None:
        return {};
    case DroppedNumberProblem::IsDate:
        return QStringLiteral("Dates are not valid in the Policy Number field.");
    case DroppedNumberProblem::HasComma:
        return QStringLiteral("Values with Commas can't be dropped into the Policy Number field. If this carrier needs "
                              "one in their policy number you must enter it manually.");
    case DroppedNumberProblem::Duplicate:
        return QStringLiteral("Dropped value was rejected. It would have duplicated an existing policy number. No "
                              "update was made.");
    // Invalid falls out of the switch to the generic message.
    case DroppedNumberProblem::Invalid:
        break;
    }
    return QStringLiteral("Invalid Drop value. Please try again. No change was made.");
}

std::optional<Money> ParseDroppedPremium(const QString &text)
{
    // Only dollar signs and commas are removed, so letters reach Money::parse and words give none.
    // "($1,234.56)" becomes "-1234.56".
    QString t = text;
    t.remove(QLatin1Char('$'));
    t = t.trimmed();
    t.remove(QLatin1Char(','));
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = QLatin1Char('-') + t.mid(1, t.size() - 2);
    return Money::parse(t);
}

std::optional<Money> AptcRemainder(Money carrierPremium, Money credit)
{
    // A premium of 500.00 with a credit of 450.00 leaves 50.00, and an equal credit leaves 0.00. A
    // credit of 600.00 gives none.
    const Money rest = carrierPremium - credit;
    if (rest.cents() < 0)
        return std::nullopt;
    return rest;
}

QString RenewalInfoText(const QString &note)
{
    // The line's note follows two carriage returns after the fixed explanation.
    return QStringLiteral("Check this box if you DON'T want ZQX to automatically update the renewal and effective dates "
                          "at the next renewal. This only applies to ZQX data and will not change the policy status, "
                          "cancel the policy, or do anything with the carrier. Also, this only effects this policy."
                          "\r\r")
           + note;
}

} // namespace zqx
