// The save rules of the twelve policy datasets, written once and made per
// line from the line's descriptor.
#include "policies/PolicyDataRules.h"

#include "accounting/CommissionReceivables.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/SessionState.h"
#include "core/data/ChangeStamp.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/data/SilentAbort.h"
#include "policies/PolicyHelpers.h"
#include "policies/PolicyNumbers.h"

#include <QLocale>

namespace zqx {

namespace {

// A missing field gives an empty string. This lets rules shared by every line ask for columns that
// only some tables have.
QString text(const Dataset &ds, const char *name)
{
    const DatasetField *f = ds.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

// Turns a field value into the text the change lines compare and print. Null and invalid values
// give empty text. Dates and times use fixed formats, so equal values give equal text.
QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

// A null, invalid or unparseable premium all become a default Money.
Money premiumOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return Money::parse(v.toString()).value_or(Money());
}

// A rate typed as a percentage (12.5) is kept as a fraction (0.125): the
// decimal text is shifted two places, exactly.
QString percentToFraction(const QString &decimal)
{
    // Example: "12.5" splits into whole "12" and fraction "5". The whole part is padded to "012",
    // which gives "0" + "." + "12" + "5" = "0.125". Likewise "7" becomes "0.07", and "-150"
    // becomes "-1.50".
    QString t = decimal.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    QString whole = t.section(QLatin1Char('.'), 0, 0);
    const QString fraction = t.section(QLatin1Char('.'), 1);
    whole = whole.rightJustified(3, QLatin1Char('0'));
    const QString shifted = whole.left(whole.size() - 2) + QLatin1Char('.') + whole.right(2) + fraction;
    return (negative ? QStringLiteral("-") : QString()) + shifted;
}

// Only values of 1.00 or more count as typed percentages. A bracket already below one, such as
// 0.25, is left alone, so saving again does not shift it a second time. Unparseable text also
// gives false.
bool atLeastOne(const QString &decimal)
{
    const std::optional<Money> m = Money::parse(decimal);
    return m && m->cents() >= 100;
}

} // namespace

PolicyDataset::PolicyDataset(DataModule &dm, const PolicyLine &line, PolicyDataRules &rules)
    : m_dm(dm), m_line(line), m_rules(rules)
{
}

void PolicyDataset::install()
{
    Dataset &ds = dataset();
    // The core's writer stamp stays the last step of the before-post rule.
    auto stamp = std::move(ds.events.beforePost);
    ds.events.beforePost = [this, stamp](Dataset &d) {
        beforePost(d);
        if (stamp)
            stamp(d);
    };
    // These handlers replace whatever the dataset had before. Only beforePost keeps the earlier
    // handler.
    ds.events.afterPost = [this](Dataset &d) { afterPost(d); };
    ds.events.onPostError = [this](Dataset &d, const QString &reason) { postError(d, reason); };
    ds.events.beforeDelete = [this](Dataset &d) { beforeDelete(d); };
    ds.events.afterScroll = [this](Dataset &d) { afterScroll(d); };
    // Only the boat line opens its children when the policy dataset opens. A child that opens only
    // while used is opened only when something uses it.
    if (m_line.type == ptBoat)
        ds.events.afterOpen = [this](Dataset &) {
            // Any standard exception is swallowed, so a failing child never stops the policy
            // dataset from opening.
            try {
                // A child read on demand opens when its grid is shown.
                for (const PolicyChildTable &c : m_line.children)
                    if (Dataset *child = m_dm.*c.dataset;
                        child && !child->isActive() && (!child->openWhileUsed() || child->useCount() > 0))
                        child->open();
            } catch (const std::exception &) {
                // The boat's children open again with the screen.
            }
        };
}

// ---- before post

void PolicyDataset::beforePost(Dataset &ds)
{
    // During postError's retry this rule is skipped. The number just assigned is not checked
    // again, and the premium change captured on the first attempt is kept.
    if (m_retrying)
        return;
    normalise(ds);
    // The check runs after normalise, so a blank number on a line with temporary numbers is
    // checked as its temporary number.
    const QString number = text(ds, m_line.numberColumn).trimmed();
    if (!number.isEmpty() && numberTakenElsewhere(ds, number)) {
        reportDuplicate(ds, number);
        assignTemporaryNumber(ds, number);
    }
    // The capture comes last, so the change lines include any temporary number or default set
    // above.
    capturePremiumChange(ds);
}

void PolicyDataset::normalise(Dataset &ds)
{
    DatasetField &number = ds.field(QLatin1String(m_line.numberColumn));
    // Only a blank or all-space number gets a temporary one, and only on lines whose descriptor
    // allows it.
    if (m_line.temporaryNumber && number.asString().trimmed().isEmpty())
        number.setAsString(DummyPolnum());
    if (m_line.statusDefault) {
        DatasetField &status = ds.field(QStringLiteral("STATUS"));
        if (status.asString().trimmed().isEmpty())
            status.setAsString(QStringLiteral("P"));
    }
    // Apostrophes are stored as typed: every statement takes its values as
    // parameters, and a rewritten key would no longer match other tables.
    if (m_line.effectiveTime != EffectiveTimeKind::None) {
        if (DatasetField *f = ds.findField(QStringLiteral("EFFECTIVETIME")); f && !f->isNull()) {
            // Fractions of a second are cut off: 09:30:15.250 becomes 09:30:15. A value that is
            // already whole is not set again.
            if (m_line.effectiveTime == EffectiveTimeKind::TimeOfDay) {
                const QTime t = f->asTime();
                const QTime whole(t.hour(), t.minute(), t.second());
                if (t.isValid() && t != whole)
                    f->setAsTime(whole);
            } else {
                const QDateTime t = f->asDateTime();
                const QDateTime whole(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
                if (t.isValid() && t != whole)
                    f->setAsDateTime(whole);
            }
        }
    }
    // Only a null BILLING gets "Direct"; any value already there is kept.
    if (m_line.billingDefault)
        if (DatasetField *billing = ds.findField(QStringLiteral("BILLING")); billing && billing->isNull())
            billing->setAsString(QStringLiteral("Direct"));
    // A tax bracket of at least one is taken as a percentage, so 28 is stored as 0.28.
    if (m_line.isFinancial())
        if (DatasetField *bracket = ds.findField(QStringLiteral("TAXBRACKET"));
            bracket && !bracket->isNull() && atLeastOne(bracket->value().toString()))
            bracket->setAsString(percentToFraction(bracket->value().toString()));
}

void PolicyDataset::capturePremiumChange(Dataset &ds)
{
    // The state is cleared first, so a save off a receivable line, or one without a PREMIUM field,
    // leaves nothing for afterPost.
    m_pending = {};
    const DatasetField *premium = ds.findField(QStringLiteral("PREMIUM"));
    if (!m_line.writesReceivables() || !premium)
        return;
    const bool inserting = ds.state() == Dataset::State::Insert;
    // An insert is compared against a default Money rather than the field's old value.
    m_pending.oldPremium = inserting ? Money() : premiumOf(premium->oldValue());
    m_pending.newPremium = premiumOf(premium->value());
    m_pending.valid = m_pending.oldPremium != m_pending.newPremium;
    if (!m_pending.valid)
        return;
    // Each other changed field is listed, compared as valueText. Calculated fields, PREMIUM itself
    // (it has its own line), USER_FOR_LOGGING and PK_ID are skipped.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const DatasetField &f = ds.field(i);
        const QString name = f.name().toUpper();
        if (f.isCalculated() || name == QLatin1String("PREMIUM") || name == QLatin1String("USER_FOR_LOGGING")
            || name == QLatin1String("PK_ID"))
            continue;
        const QString before = inserting ? QString() : valueText(f.oldValue());
        const QString after = valueText(f.value());
        if (before == after)
            continue;
        // This gives either CARRIER from "ABC" to "XYZ". or CARRIER from ABC to XYZ, as the line's
        // descriptor chooses.
        m_pending.otherFields << (m_line.quotedChangeText
                                      ? name + QStringLiteral(" from \"") + before + QStringLiteral("\" to \"") + after
                                            + QStringLiteral("\".")
                                      : name + QStringLiteral(" from ") + before + QStringLiteral(" to ") + after);
    }
}

bool PolicyDataset::numberTakenElsewhere(Dataset &ds, const QString &number) const
{
    Dataset q(m_dm.IBCConnection1);
    // The PK_ID test keeps the edited row from matching itself, so only another row of this line's
    // table can make the number taken.
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NUMBER AND PK_ID <> :PK_ID")
                 .arg(quotedIdentifier(QLatin1String(m_line.table)), quotedIdentifier(QLatin1String(m_line.numberColumn))));
    q.setParam(QStringLiteral("NUMBER"), number);
    q.setParam(QStringLiteral("PK_ID"), ds.field(QStringLiteral("PK_ID")).asInteger());
    q.open();
    return q.field(0).asInteger() > 0;
}

void PolicyDataset::reportDuplicate(Dataset &ds, const QString &number)
{
    bool found = false;
    bool accountExists = false;
    QString owner;
    try {
        Dataset q(m_dm.IBCConnection1);
        // FIRST 1 takes any one holder. The LEFT JOIN keeps a policy whose account row is gone,
        // which then reads as found but with no account.
        q.setSql(QStringLiteral("SELECT FIRST 1 P.FK_ID, H.PK_ID AS ACCOUNT_KEY, H.FIRSTNAME, H.LASTNAME, H.ENTITYNAME "
                                "FROM %1 P LEFT JOIN HOUSEHOLD H ON H.PK_ID = P.FK_ID "
                                "WHERE P.%2 = :NUMBER AND P.PK_ID <> :PK_ID")
                     .arg(quotedIdentifier(QLatin1String(m_line.table)),
                          quotedIdentifier(QLatin1String(m_line.numberColumn))));
        q.setParam(QStringLiteral("NUMBER"), number);
        q.setParam(QStringLiteral("PK_ID"), ds.field(QStringLiteral("PK_ID")).asInteger());
        q.open();
        found = !q.isEmpty();
        accountExists = found && !q.field(QStringLiteral("ACCOUNT_KEY")).isNull();
        if (accountExists) {
            // The owner is "First Last" trimmed. When both names are blank, the entity name is
            // used instead.
            owner = (q.field(QStringLiteral("FIRSTNAME")).asString() + QLatin1Char(' ')
                     + q.field(QStringLiteral("LASTNAME")).asString())
                        .trimmed();
            if (owner.isEmpty())
                owner = q.field(QStringLiteral("ENTITYNAME")).asString();
        }
    } catch (const std::exception &) {
        // Reported below as a number whose owner is unknown.
    }
    const QString autoText = QStringLiteral(
        "Duplicate policy numbers are not permitted. If you are trying to add an additional vehicle to an existing "
        "policy, please use the Vehicle Navigator, not the Policy Navigator.");
    // With a known owner, the message names the owner and the function stops there. Life words its
    // own warning; every other line goes through DupBelongsTo.
    if (accountExists) {
        if (m_line.duplicateWording == DuplicateWording::Life)
            ZQXTaskDlg(QStringLiteral("This policy number belongs to ") + owner
                           + QStringLiteral(". Duplicates are not allowed. A temporary one will be assigned."),
                       mtWarning, tcbOk, {}, QStringLiteral("Duplicate policy number."));
        else
            DupBelongsTo(owner);
        return;
    }
    // Without an owner, the wording depends on the line. Auto always gets its vehicle-navigator
    // hint and TempOnly always the temporary-number message. Generic and Life show that message
    // only when a row was found, and a plain refusal otherwise.
    switch (m_line.duplicateWording) {
    case DuplicateWording::Auto:
        ZQXTaskDlg(autoText, mtError, tcbOk, {}, QStringLiteral("Duplicate Policy."));
        break;
    case DuplicateWording::TempOnly:
        DupPolNumWithTempMsg();
        break;
    case DuplicateWording::Generic:
        found ? DupPolNumWithTempMsg() : DupPolNumNotPermitted();
        break;
    case DuplicateWording::Life:
        if (found)
            DupPolNumWithTempMsg();
        else
            ZQXTaskDlg(QStringLiteral("Duplicate policy numbers are not permitted."), mtError, tcbOk, {},
                       QStringLiteral("Duplicate Policy number."));
        break;
    }
}

void PolicyDataset::assignTemporaryNumber(Dataset &ds, const QString &refused)
{
    // Two saves in the same millisecond would give the same number.
    const QDateTime now = policyClockNow();
    QString temp = DummyPolnum(now);
    // Steps forward one millisecond from the same clock reading until the number differs from the
    // refused one and no other row has it. For example, if now and now+1 ms are both taken, now+2
    // ms is used.
    for (int step = 1; temp == refused || numberTakenElsewhere(ds, temp); ++step)
        temp = DummyPolnum(now.addMSecs(step));
    ds.field(QLatin1String(m_line.numberColumn)).setAsString(temp);
}

// ---- post error

void PolicyDataset::postError(Dataset &ds, const QString &reason)
{
    // Only errors whose text contains "duplicate value" are handled. They are never handled during
    // the retry itself, so a second duplicate on the retry reaches the caller as usual.
    if (m_retrying || !reason.contains(QLatin1String("duplicate value"), Qt::CaseInsensitive))
        return;
    const QString number = text(ds, m_line.numberColumn).trimmed();
    reportDuplicate(ds, number);
    assignTemporaryNumber(ds, number);
    // Saved at once under the temporary number; the caller's post ends here
    // without a further message.
    m_retrying = true;
    try {
        ds.post();
    } catch (...) {
        // The flag is cleared on both paths, so the next save runs the full before-post rule
        // again.
        m_retrying = false;
        throw;
    }
    m_retrying = false;
    // SilentAbort ends the caller's post with the row already saved. The commands' postRow tells
    // this apart by the dataset having left edit state.
    throw SilentAbort();
}

// ---- after post

QString PolicyDataset::premiumChangeLine(Money oldPremium, Money newPremium)
{
    return QStringLiteral("PREMIUM updated from ") + FormatMoney8(oldPremium) + QStringLiteral(" to ")
           + FormatMoney8(newPremium);
}

void PolicyDataset::afterPost(Dataset &ds)
{
    // The pending change is taken out first, so a failure below cannot leave it behind for the
    // next save.
    const PendingPremium pending = std::exchange(m_pending, PendingPremium());
    if (m_line.checksCarrier) {
        // The carrier shown on an open screen wins. With the screen closed, the stored CARRIER is
        // checked instead.
        const std::optional<QString> shown = m_rules.hooks().carrierText(m_line.type);
        WarnIfCarrierNotFound(shown.value_or(text(ds, "CARRIER")));
    }
    try {
        if (m_line.writesHistory())
            writeHistory(ds);
        if (pending.valid) {
            // The pending change is put back only for writeReceivable, which reads m_pending, and
            // is cleared again at once.
            m_pending = pending;
            writeReceivable(ds);
            m_pending = {};
        }
    } catch (...) {
        m_pending = {};
        // The counts and the total stay right even when the receivable failed.
        recount(ds);
        throw;
    }
    recount(ds);
}

void PolicyDataset::writeHistory(Dataset &ds)
{
    const QString prefix = QLatin1String(m_line.historyPrefix);
    // Events read like "Pol: 123 - Producer changed to ABC". Each flag is cleared once logged, so
    // the next save logs only new changes.
    const QString pol = QStringLiteral("Pol: ") + text(ds, m_line.numberColumn);
    if (flags.producerChanged) {
        ProcessPolicyHistoryEvent(m_dm, prefix + QStringLiteral(" Producer Changed"),
                                  pol + QStringLiteral(" - Producer changed to ") + text(ds, "PRODUCER"));
        flags.producerChanged = false;
    }
    if (flags.premiumChanged) {
        ProcessPolicyHistoryEvent(m_dm, prefix + QStringLiteral(" Policy Premium Changed"),
                                  pol + QStringLiteral(" - Premium changed to ") + text(ds, "PREMIUM"));
        flags.premiumChanged = false;
    }
    if (flags.statusChanged) {
        ProcessPolicyHistoryEvent(m_dm, prefix + QStringLiteral(" Policy Status Changed"),
                                  pol + QStringLiteral(" - Status changed to ") + text(ds, "STATUS"));
        flags.statusChanged = false;
    }
    if (flags.cancelDateChanged) {
        const QString date = text(ds, "CANCEL").trimmed();
        // A blank cancel date is logged as removed only on lines with cancelDateRemovedEvent.
        // Other lines log it as changed to an empty date.
        if (!date.isEmpty() || !m_line.cancelDateRemovedEvent)
            ProcessPolicyHistoryEvent(m_dm, prefix + QStringLiteral(" Cancel Date Changed"),
                                      pol + QStringLiteral(" - Can. Date changed to ") + date);
        else
            ProcessPolicyHistoryEvent(m_dm, prefix + QStringLiteral(" Cancel Date Removed"),
                                      pol + QStringLiteral(" - Can. Date deleted ") + date);
        flags.cancelDateChanged = false;
    }
}

void PolicyDataset::writeReceivable(Dataset &ds)
{
    // A health policy with APTC "Y" writes no receivable.
    if (m_line.type == ptHealth && text(ds, "APTC").trimmed() == QLatin1String("Y"))
        return;
    PremiumChange change;
    change.carrier = text(ds, "CARRIER");
    change.polNum = text(ds, m_line.numberColumn);
    change.newPremium = m_pending.newPremium;
    change.oldPremium = m_pending.oldPremium;
    change.businessType = text(ds, "BUSINESS_TYPE");
    change.description = premiumChangeLine(m_pending.oldPremium, m_pending.newPremium);
    for (const QString &line : m_pending.otherFields)
        change.description += QStringLiteral("\r\n") + line;
    change.lineCode = QLatin1String(m_line.receivableCode);
    change.policyName = text(ds, "POLICYNAME");
    // The server's clock is preferred; if it cannot be read, the local time is used.
    try {
        change.changeTime = ServerTime(m_dm.IBCConnection1);
    } catch (const std::exception &) {
        change.changeTime = QDateTime::currentDateTime();
    }
    UpdateAR_via_DM(m_dm.IBCConnection1, change);
}

void PolicyDataset::recount(Dataset &ds)
{
    // The counts are requested for the policy's own FK_ID.
    GetPolicyCounts(QLatin1String(m_line.countTag), ds.field(QStringLiteral("FK_ID")).asInteger());
    try {
        if (m_dm.qPolSum && m_dm.qPolSum->isActive())
            m_dm.qPolSum->refresh();
    } catch (const std::exception &) {
        // The summary is read again with the next account move.
    }
    // The financial line skips the count panel but still has its annual premium recalculated.
    if (!m_line.isFinancial())
        m_rules.UpdatePolicyStatusBarPolicyCounts(m_line.type);
    m_rules.CalcAnnualPremiun();
}

// ---- delete, scroll, refresh

void PolicyDataset::beforeDelete(Dataset &ds)
{
    // Without delete rights, only the message is shown and the delete stops.
    if (!grUser.bDelete) {
        DeleteAccessDeniedMsg();
        throw SilentAbort();
    }
    // A delete never removes the row. HidePolicy marks it hidden, and the abort stops the
    // dataset's own delete without a further message.
    m_rules.HidePolicy(ds);
    throw SilentAbort();
}

void PolicyDataset::afterScroll(Dataset &ds)
{
    if (m_line.isFinancial())
        return;
    const Dataset *account = m_dm.qHousehold;
    // Nothing runs unless an open account row with a key is current.
    if (!account || !account->isActive() || account->isEmpty()
        || account->field(QStringLiteral("PK_ID")).isNull())
        return;
    try {
        PolicyScreenHooks &hooks = m_rules.hooks();
        if (hooks.isScreenOpen(m_line.type)) {
            m_rules.UpdatePolicyStatusBarPolicyCounts(m_line.type);
            // An empty registryWord skips the registration.
            if (m_line.registryWord[0] != '\0')
                RegisterActivePolicy(QLatin1String(m_line.registryWord), text(ds, m_line.numberColumn));
            Dataset q(m_dm.IBCConnection1);
            // The undelete item is enabled when the account has any hidden summary row whose LOB
            // contains the line's hiddenWord, in any letter case.
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :FK_ID "
                                    "AND STAT IN ('D', 'E', 'F') AND UPPER(LOB) CONTAINING UPPER(:WORD)"));
            q.setParam(QStringLiteral("FK_ID"), account->field(QStringLiteral("PK_ID")).asInteger());
            q.setParam(QStringLiteral("WORD"), QLatin1String(m_line.hiddenWord));
            q.open();
            hooks.setUndeleteEnabled(m_line.type, q.field(0).asInteger() > 0);
        }
        // The vehicle tabs synchronise on every auto scroll, whether or not the screen reports
        // itself open.
        if (m_line.type == ptAuto)
            hooks.synchronizeVehicleTabs();
    } catch (const std::exception &) {
        // A scroll never stops on its conveniences.
    }
}

void PolicyDataset::afterRefresh(Dataset &)
{
    for (const PolicyChildTable &c : m_line.children) {
        try {
            Dataset *child = m_dm.*c.dataset;
            // A child is skipped when it is not in the data module, or when it opens only while
            // used, has no users and is closed. Otherwise a closed child is opened and an open one
            // reread.
            if (!child || (child->openWhileUsed() && child->useCount() == 0 && !child->isActive()))
                continue;
            if (!child->isActive())
                child->open();
            else
                child->refresh();
        } catch (const std::exception &) {
            // The child grid is read again when it is shown.
        }
    }
}

// ---- shared

QString FormatMoney8(Money amount)
{
    const bool negative = amount.cents() < 0;
    const QString digits = (negative ? -amount : amount).toString();
    const QString whole = digits.section(QLatin1Char('.'), 0, 0);
    const QString cents = digits.section(QLatin1Char('.'), 1);
    // Only the whole part is grouped, always with US separators whatever the system locale. For
    // -1234.50 this gives 1,234, and the result is -$1,234.50.
    const QString grouped = QLocale(QLocale::English, QLocale::UnitedStates).toString(whole.toLongLong());
    const QString text = (negative ? QStringLiteral("-$") : QStringLiteral("$")) + grouped + QLatin1Char('.') + cents;
    // Text shorter than eight characters gets leading blanks: $5.00 gets three, while -$1,234.50
    // is already longer and gets none.
    return text.rightJustified(8, QLatin1Char(' '));
}

void ProcessPolicyHistoryEvent(const DataModule &dm, const QString &eventGroup, const QString &description)
{
    const Dataset *hh = dm.qHousehold;
    QString label;
    // The session's account wins; the household row's key is used only when that account is 0.
    qint64 account = Session.CurrentAccountID;
    if (hh && hh->isActive() && !hh->isEmpty()) {
        const QString entity = text(*hh, "ENTITYNAME");
        // When no household row is open, the label stays empty and the text begins with ": ".
        label = !entity.trimmed().isEmpty() ? entity + QStringLiteral(" (") + text(*hh, "LASTNAME") + QLatin1Char(')')
                                            : text(*hh, "LASTNAME") + QStringLiteral(", ") + text(*hh, "FIRSTNAME");
        if (account == 0)
            account = hh->field(QStringLiteral("PK_ID")).asInteger();
    }
    // Without a producer code, nothing is logged.
    if (grUser.ProducerCode.trimmed().isEmpty())
        return;
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, eventGroup, label + QStringLiteral(": ") + description,
                   account);
}

} // namespace zqx
