/*
 * Implements the shared policy helpers over DM's datasets and the IBCConnection1 connection. Most
 * helpers open a short-lived Dataset for each statement, through countOf for one-value counts or
 * directly for procedures and updates, then refresh the DM datasets the change touches. The status
 * cascade runs inside one ScopedTransaction and refreshes only after its scope closes. Window
 * effects go through policyHelperUi() and the message service, so the logic also runs with no GUI
 * object registered. GetPolicyUserDefinedCaptions borrows DM->qPolUD and restores its SQL on every
 * path.
 */
#include "policies/PolicyHelpers.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/PluralU.h"
#include "policies/PolicyHelperUi.h"
#include "policies/PolicyLine.h"
#include "core/app/Registry.h"
#include "core/db/ScopedTransaction.h"
#include "core/app/SessionState.h"
#include "core/app/Utils.h"

namespace zqx {

namespace {

// A count from a one-value statement with its parameters.
qint64 countOf(const QString &sql, const QList<std::pair<QString, QVariant>> &params = {})
{
    // Reads field 0 of the first row. A COUNT(*) statement always yields one row, so no matching
    // rows gives 0.
    Dataset q(DM->IBCConnection1);
    q.setSql(sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    q.open();
    return q.field(0).asInteger();
}

// The registry key both Register functions write under.
const char ActiveRecords[] = "ActiveRecords";

} // namespace

void GetPolicyCounts(const QString &lineCode, qint64 accountKey)
{
    // Upper-casing makes the match case-insensitive: "umbr" becomes "UMBR".
    const QString code = lineCode.toUpper();
    // Stops at the first line whose countTag matches, or whose registryWord matches when it is not
    // empty. An empty registryWord is never compared, so an empty code cannot match it.
    for (const PolicyLine &line : policyLines()) {
        // "UMB" is how the registry and the screens name the umbrella line,
        // "UMBR" how the navigator does: both run its counter.
        if (code != QLatin1String(line.countTag)
            && (line.registryWord[0] == '\0' || code != QLatin1String(line.registryWord)))
            continue;
        try {
            Dataset q(DM->IBCConnection1);
            // The procedure name comes from the matched PolicyLine entry, not from the caller's
            // text.
            q.setSql(QStringLiteral("EXECUTE PROCEDURE %1(:ACCOUNT_KEY)").arg(QLatin1String(line.countProcedure)));
            q.setParam(QStringLiteral("ACCOUNT_KEY"), accountKey);
            q.execute();
        } catch (const std::exception &) {
            // The counters are a convenience of the account row; a failure
            // must not stop the save that asked for them.
        }
        // Only the first matching line runs its counter.
        break;
    }
    // Runs whether or not a counter ran. The row is reread only in Browse state with a row
    // present, never while a row is edited or inserted.
    Dataset &account = *DM->qHousehold;
    if (account.state() == Dataset::State::Browse && !account.isEmpty())
        account.refreshRecord();
}

bool SetAccountStatusColor()
{
    Dataset &account = *DM->qHousehold;
    const bool hasRow = account.isActive() && !account.isEmpty();
    // The key is cleared when the dataset is closed or empty, so the previous account's key does
    // not linger.
    Session.CurrentAccountKey = hasRow ? account.field(QStringLiteral("PK_ID")).asString() : QString();
    bool alarm = false;
    // The alarm applies only to an account whose STATUS is "A" and whose count of active policies
    // in the summary view is 0. For example, an active account with two inactive policies gives a
    // count of 0 and an alarm.
    if (hasRow && account.field(QStringLiteral("STATUS")).asString() == QLatin1String("A"))
        alarm = countOf(QStringLiteral("SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :FK_ID AND STAT = 'A'"),
                        {{QStringLiteral("FK_ID"), account.field(QStringLiteral("PK_ID")).asInteger()}})
                == 0;
    // The box is coloured on every call, so a cleared alarm restores the normal colours. The tone
    // needs all three conditions; the default UI returns false, so no tone plays without a
    // registered GUI.
    if (policyHelperUi().showAccountStatusAlarm(alarm) && alarm && Settings.QAWarningsOn)
        policyHelperUi().playTone(800, 190);
    // Returns the alarm even when the account screen is closed and nothing was shown.
    return alarm;
}

QString ActivePoliciesQuestion(int count)
{
    // The placeholders take the count in words, then the form of "policy" and of "it" that
    // PluralEN picks for that count.
    return QStringLiteral("You have %1 active %2 would you like me to make %3 Inactive too?")
        .arg(IntToWords(count), PluralEN(count, QStringLiteral("policy")), PluralEN(count, QStringLiteral("it")));
}

void WarnIfActivePolicies()
{
    try {
        const qint64 n =
            countOf(QStringLiteral("SELECT COUNT(*) FROM VIEW_FOR_CARRIER_REPT WHERE FK_ID = :FK_ID AND STAT = 'A'"),
                    {{QStringLiteral("FK_ID"), Session.CurrentAccountID}});
        // A count of zero asks nothing.
        if (n <= 0)
            return;
        // Any result other than mrYes leaves the policies as they are.
        if (ZQXTaskDlg(ActivePoliciesQuestion(int(n)), mtConfirmation, tcbYes | tcbNo, {},
                       QStringLiteral("ACTIVE POLICIES"))
            != mrYes)
            return;
        // The reminder follows only when the cascade returned without throwing.
        InactivatePolicies(Session.CurrentAccountID, QStringLiteral("I"));
        ZQXTaskDlg(QStringLiteral("Enter a cancellation date."), mtInformation, tcbOk, {}, QStringLiteral("REMINDER"));
    } catch (const std::exception &) {
        // Exceptions from the count, the dialog or the cascade all land here, so a failed cascade
        // shows this message too.
        ZQXShowMessage(QStringLiteral("Error comparing policy and account status."), mtCustom);
    }
}

void InactivatePolicies(qint64 accountKey, const QString &status)
{
    {
        // All lines or none: a half-cascaded account would show active
        // policies under an inactive account with no hint why.
        ScopedTransaction transaction(DM->IBCConnection1);
        // Only rows still 'A' are updated, so a second call with the same account finds nothing to
        // change.
        for (const PolicyLine &line : policyLines()) {
            const char *table = line.table;
            Dataset q(DM->IBCConnection1);
            // The table name is filled only from the policyLines() entries.
            q.setSql(QStringLiteral("UPDATE %1 SET STATUS = :STATUS WHERE FK_ID = :FK_ID AND STATUS = 'A'")
                         .arg(QLatin1String(table)));
            q.setParam(QStringLiteral("STATUS"), status);
            q.setParam(QStringLiteral("FK_ID"), accountKey);
            q.execute();
            // Auto vehicles hang off the DETA row's PK_ID and are reached through a subquery on
            // all of the account's DETA rows. Vehicles still 'A' under policies that were already
            // inactive change too.
            if (qstrcmp(table, "DETA") == 0) {
                Dataset v(DM->IBCConnection1);
                v.setSql(QStringLiteral("UPDATE DETA_AUTOS SET STATUS = :STATUS WHERE STATUS = 'A' "
                                        "AND FK_ID IN (SELECT PK_ID FROM DETA WHERE FK_ID = :FK_ID)"));
                v.setParam(QStringLiteral("STATUS"), status);
                v.setParam(QStringLiteral("FK_ID"), accountKey);
                v.execute();
            }
        }
        // Commits only after every table. An exception before this leaves the transaction
        // uncommitted when its scope ends.
        transaction.commit();
    }
    // Refreshing waits until the transaction scope has closed; datasets that are closed stay
    // closed.
    if (DM->qPolSum->isActive())
        DM->qPolSum->refresh();
    for (const PolicyLine &line : policyLines())
        if (Dataset &ds = line.datasetOf(*DM); ds.isActive())
            ds.refresh();
}

void RegisterActiveAccount(const QString &accountKey)
{
    // Overwrites the previous AccountKey value.
    SetRegistryData(rrUser, QLatin1String(ActiveRecords), QStringLiteral("AccountKey"), accountKey, rdString);
}

void RegisterActivePolicy(const QString &lineCode, const QString &polNum)
{
    // Each call replaces both LOB and PolNum.
    SetRegistryData(rrUser, QLatin1String(ActiveRecords), QStringLiteral("LOB"), lineCode, rdString);
    SetRegistryData(rrUser, QLatin1String(ActiveRecords), QStringLiteral("PolNum"), polNum, rdString);
}

PolicyUserDefinedCaptions GetPolicyUserDefinedCaptions(const QString &policyType)
{
    // The shared dataset's SQL is saved here and put back on success and on failure, and the
    // dataset is left closed either way.
    Dataset &q = *DM->qPolUD;
    const QString sql = q.sql();
    PolicyUserDefinedCaptions c;
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM USERDEFINEDPOLICYCAPTIONS WHERE POLTYPE = :POLTYPE ORDER BY POLTYPE"));
    q.setParam(QStringLiteral("POLTYPE"), policyType);
    try {
        q.open();
        // Only the first row is read. With no row, every caption stays empty and takes its default
        // below.
        if (!q.isEmpty()) {
            c.Check1 = q.field(QStringLiteral("CHECK1")).asString();
            c.Check2 = q.field(QStringLiteral("CHECK2")).asString();
            c.Text1 = q.field(QStringLiteral("TEXT1")).asString();
            c.Text2 = q.field(QStringLiteral("TEXT2")).asString();
        }
    } catch (...) {
        q.close();
        q.setSql(sql);
        throw;
    }
    q.close();
    q.setSql(sql);
    // A caption read as empty is replaced. For example, an unset TEXT2 becomes "User Defined Text
    // 2".
    const auto orDefault = [](QString &value, const char *fallback) {
        if (value.isEmpty())
            value = QLatin1String(fallback);
    };
    orDefault(c.Check1, "User Defined Check 1");
    orDefault(c.Check2, "User Defined Check 2");
    orDefault(c.Text1, "User Defined Text 1");
    orDefault(c.Text2, "User Defined Text 2");
    return c;
}

void GetPolicyUserDefinedCaptions(const QString &policyType, QString &check1, QString &check2, QString &text1,
                                  QString &text2)
{
    // Forwards to the struct form, so both forms share the defaults and the qPolUD handling.
    const PolicyUserDefinedCaptions c = GetPolicyUserDefinedCaptions(policyType);
    check1 = c.Check1;
    check2 = c.Check2;
    text1 = c.Text1;
    text2 = c.Text2;
}

QString GetStateName(const QString &code)
{
    // Lookup is exact with no case folding, so "ca" comes back as "ca".
    static const QHash<QString, QString> names{
        {"AL", "Alabama"},        {"AK", "Alaska"},         {"AZ", "Arizona"},       {"AR", "Arkansas"},
        {"CA", "California"},     {"CO", "Colorado"},       {"CT", "Connecticut"},   {"DE", "Delaware"},
        {"DC", "District of Columbia"}, {"FL", "Florida"},  {"GA", "Georgia"},       {"HI", "Hawaii"},
        {"ID", "Idaho"},          {"IL", "Illinois"},       {"IN", "Indiana"},       {"IA", "Iowa"},
        {"KS", "Kansas"},         {"KY", "Kentucky"},       {"LA", "Louisiana"},     {"ME", "Maine"},
        {"MD", "Maryland"},       {"MA", "Massachusetts"},  {"MI", "Michigan"},      {"MN", "Minnesota"},
        {"MS", "Mississippi"},    {"MO", "Missouri"},       {"MT", "Montana"},       {"NE", "Nebraska"},
        {"NV", "Nevada"},         {"NH", "New Hampshire"},  {"NJ", "New Jersey"},    {"NM", "New Mexico"},
        {"NY", "New York"},       {"NC", "North Carolina"}, {"ND", "North Dakota"},  {"OH", "Ohio"},
        {"OK", "Oklahoma"},       {"OR", "Oregon"},         {"PA", "Pennsylvania"},  {"RI", "Rhode Island"},
        {"SC", "South Carolina"}, {"SD", "South Dakota"},   {"TN", "Tennessee"},     {"TX", "Texas"},
        {"UT", "Utah"},           {"VT", "Vermont"},        {"VA", "Virginia"},      {"WA", "Washington"},
        {"WV", "West Virginia"},  {"WI", "Wisconsin"},      {"WY", "Wyoming"},
    };
    return names.value(code, code);
}

bool Verify_Premium(QString &report)
{
    QString text;
    // Each finding appends a carriage return and one line. An exception from any query drops
    // everything gathered so far and leaves report unchanged.
    try {
        const qint64 inactiveWithVehicles = countOf(QStringLiteral(
            "SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE LOB = 'Auto' AND STAT IN ('I', 'P') AND VEH_STAT = 'A'"));
        if (inactiveWithVehicles > 0) {
            const int n = int(inactiveWithVehicles);
            text += QStringLiteral("\rAUTO:  %1 non-active %2 %3 active vehicles.")
                        .arg(IntToWords(n), PluralEN(n, QStringLiteral("policy")), PluralEN(n, QStringLiteral("has")));
        }

        // The hidden-record mark in front of a policy number.
        const qint64 mismatches = countOf(
            QStringLiteral(
                "SELECT COUNT(*) FROM (SELECT P.FK_ID FROM DETA P JOIN DETA_AUTOS V ON V.FK_ID = P.PK_ID "
                "WHERE P.STATUS = 'A' AND V.STATUS = 'A' AND P.POLNUM NOT CONTAINING :HIDDEN "
                "GROUP BY P.FK_ID, P.POLNUM, P.PREMIUM, P.STATUS, V.STATUS "
                "HAVING CAST(P.PREMIUM AS NUMERIC(18,2)) <> CAST(SUM(V.PREMIUM) AS NUMERIC(18,2)))"),
            {{QStringLiteral("HIDDEN"), QString(QChar(0xBB))}});
        // Counts the groups in which an active auto policy's premium differs from the sum of its
        // active vehicles' premiums, both cast to two decimal places. Policies whose number
        // contains the mark are left out.
        if (mismatches > 0) {
            const int n = int(mismatches);
            text += QStringLiteral("\rAUTO:  Vehicle & policy Premiums don't match in %1 %2.")
                        .arg(IntToWords(n), PluralEN(n, QStringLiteral("account")));
        }

        // Line name as reported, and its LOB in the policy summary (the
        // workers' compensation line is "WorkComp" there).
        static const std::pair<const char *, const char *> lines[] = {
            {"Boat", "Boat"},   {"Commercial", "Commercial"}, {"Earthquake", "Earthquake"},
            {"Fire", "Fire"},   {"Flood", "Flood"},           {"Health", "Health"},
            {"Life", "Life"},   {"Umbrella", "Umbrella"},     {"Work Comp", "WorkComp"},
        };
        Dataset q(DM->IBCConnection1);
        // Counts, for each LOB, the distinct accounts whose STATUS contains no "A" in any case
        // (NULL counts as empty) and that still hold an active policy.
        q.setSql(QStringLiteral("SELECT V.LOB, COUNT(DISTINCT V.FK_ID) FROM VIEW_POLICY_SUMMARY V "
                                "JOIN HOUSEHOLD H ON H.PK_ID = V.FK_ID "
                                "WHERE UPPER(COALESCE(H.STATUS, '')) NOT CONTAINING 'A' AND V.STAT = 'A' "
                                "GROUP BY V.LOB"));
        q.open();
        QHash<QString, int> accountsByLob;
        for (; !q.eof(); q.next())
            accountsByLob.insert(q.field(0).asString().trimmed(), int(q.field(1).asInteger()));
        q.close();
        // Only the nine listed LOBs are reported, in table order; other LOBs are ignored, and a
        // missing one reads as 0. For example, 2 accounts under "WorkComp" are reported as "WORK
        // COMP".
        for (const auto &[name, lob] : lines) {
            const int c = accountsByLob.value(QLatin1String(lob));
            if (c > 0)
                text += QStringLiteral("\r%1:  Active policies found in %2 non-active %3.")
                            .arg(QString::fromLatin1(name).toUpper(), IntToWords(c),
                                 PluralEN(c, QStringLiteral("account")));
        }

        // Counts active policies with a NULL or zero premium.
        const qint64 missing = countOf(QStringLiteral(
            "SELECT COUNT(*) FROM VIEW_POLICY_SUMMARY WHERE STAT = 'A' AND (PREMIUM IS NULL OR PREMIUM = 0)"));
        if (missing > 0) {
            const int h = int(missing);
            text += QStringLiteral("\rALL POLICIES:  There's %1 %2 with missing or invalid %3.")
                        .arg(IntToWords(h), PluralEN(h, QStringLiteral("policy")), PluralEN(h, QStringLiteral("premium")));
        }
    } catch (const std::exception &) {
        return false;
    }
    // The report is written only when the whole scan finished. The result is true when at least
    // one finding was added.
    report = text;
    return !report.isEmpty();
}

} // namespace zqx
