/*
 * Finds an account's hidden policies and brings them back, table by table. kTables is the only
 * source of table and column names. find and require match a caller's name against it after
 * trimming and upper-casing, so SQL text is built only from listed names and all values go in as
 * parameters. HiddenPolicies reads rows whose status is one of the hidden ones. RestorePolicies
 * rewrites each given row with its live status and its number stripped of the prefix, all in one
 * transaction, and for the auto table also returns that policy's hidden vehicles. The small
 * helpers build the restored values and the check-list text.
 */
#include "policies/PolicyUndelete.h"

#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/db/ScopedTransaction.h"

namespace zqx {

namespace {

// table and the two column names are pasted into SQL text, so they must be real identifiers; word
// is what the user sees.
struct PolicyTable
{
    const char *table;
    const char *word;
    const char *numberColumn;
    const char *carrierColumn;
};

// The financial line keeps its number as a contract number and names its
// provider, not a carrier.
constexpr PolicyTable kTables[] = {
    {"DETA", "Auto", "POLNUM", "CARRIER"},
    {"DETB", "Boat", "POLNUM", "CARRIER"},
    {"DETC", "Commercial", "POLNUM", "CARRIER"},
    {"DETEQ", "Earthquake", "POLNUM", "CARRIER"},
    {"DETF", "Fire", "POLNUM", "CARRIER"},
    {"DETFLD", "Flood", "POLNUM", "CARRIER"},
    {"DETHLTH", "Health", "POLNUM", "CARRIER"},
    {"DETL", "Life", "POLNUM", "CARRIER"},
    {"DETS", "Surplus (misc.)", "POLNUM", "CARRIER"},
    {"DETU", "Umbrella", "POLNUM", "CARRIER"},
    {"DETW", "Work. Comp.", "POLNUM", "CARRIER"},
    {"DETINVEST", "Financial", "CONTRACT_NUM", "PRODUCTPROVIDER"},
    {"DETFLTR", "Inland Marine", "POLNUM", "CARRIER"},
};

// Trims and upper-cases first, so " deta " finds DETA; gives nullptr for any name not listed.
const PolicyTable *find(const QString &table)
{
    const QString name = table.trimmed().toUpper();
    for (const PolicyTable &t : kTables)
        if (name == QLatin1String(t.table))
            return &t;
    return nullptr;
}

// Throws before any SQL is built, so an unlisted name never reaches a statement.
const PolicyTable &require(const QString &table)
{
    const PolicyTable *t = find(table);
    if (!t)
        throw Error(QStringLiteral("\"%1\" is not a policy table.").arg(table));
    return *t;
}

// The prefix character that marks the number of a hidden policy.
const QChar HiddenPrefix(0x00BB);

} // namespace

const QStringList &UndeletablePolicyTables()
{
    // Built once, on the first call, in kTables order.
    static const QStringList tables = [] {
        QStringList list;
        for (const PolicyTable &t : kTables)
            list << QLatin1String(t.table);
        return list;
    }();
    return tables;
}

QString PolicyLineWord(const QString &table)
{
    const PolicyTable *t = find(table);
    return t ? QLatin1String(t->word) : QStringLiteral("insurance");
}

QString RestoredStatus(const QString &hiddenStatus)
{
    if (hiddenStatus == QLatin1String("D"))
        return QStringLiteral("A");
    if (hiddenStatus == QLatin1String("E"))
        return QStringLiteral("I");
    if (hiddenStatus == QLatin1String("F"))
        return QStringLiteral("P");
    // Any other value, a live status or an empty string included, passes through unchanged: "A"
    // stays "A".
    return hiddenStatus;
}

QString RestoredPolicyNumber(const QString &storedNumber)
{
    QString number = storedNumber.trimmed();
    // Removes the prefix as often as it appears, trimming each time. A number stored with two
    // prefixes and a blank before the digits comes back as the bare number.
    while (number.startsWith(HiddenPrefix))
        number = number.mid(1).trimmed();
    return number;
}

QString HiddenPolicyLine(const HiddenPolicy &policy)
{
    // Shows the number as stored, prefix and all, but shows the status the policy will get back. A
    // row with status E is listed as "[I]".
    return QStringLiteral("Policy ") + policy.number + QStringLiteral(": [") + RestoredStatus(policy.status)
        + QStringLiteral("] - ") + policy.carrier;
}

QList<HiddenPolicy> HiddenPolicies(const QString &connectionName, const QString &table, qint64 accountKey)
{
    // Checked before the query is built, since the table and column names go into the SQL text.
    const PolicyTable &t = require(table);
    Dataset q(connectionName);
    // The aliases NUMBER_ and CARRIER_ let one read loop serve every table, including DETINVEST
    // with its different columns; ordering by PK_ID keeps the list stable.
    q.setSql(QStringLiteral("SELECT PK_ID, STATUS, %1 AS NUMBER_, %2 AS CARRIER_ FROM %3 "
                            "WHERE FK_ID = :FK_ID AND STATUS IN ('D', 'E', 'F') ORDER BY PK_ID")
                 .arg(QLatin1String(t.numberColumn), QLatin1String(t.carrierColumn), QLatin1String(t.table)));
    q.setParam(QStringLiteral("FK_ID"), accountKey);
    q.open();
    QList<HiddenPolicy> result;
    // Each row becomes one HiddenPolicy, with its fields in the order key, status, number,
    // carrier.
    for (q.first(); !q.eof(); q.next())
        result.append({q.field(QStringLiteral("PK_ID")).asInteger(), q.field(QStringLiteral("STATUS")).asString(),
                       q.field(QStringLiteral("NUMBER_")).asString(), q.field(QStringLiteral("CARRIER_")).asString()});
    q.close();
    return result;
}

void RestorePolicies(const QString &connectionName, const QString &table, const QList<HiddenPolicy> &policies)
{
    // The table is checked before the empty-list return, so an unknown table throws even when
    // nothing is to be restored.
    const PolicyTable &t = require(table);
    if (policies.isEmpty())
        return;
    // Every update below runs inside this transaction; commit is reached only when no statement
    // has thrown.
    ScopedTransaction transaction(connectionName);
    for (const HiddenPolicy &p : policies) {
        Dataset u(connectionName);
        u.setSql(QStringLiteral("UPDATE %1 SET STATUS = :STATUS, %2 = :NUMBER WHERE PK_ID = :PK_ID")
                     .arg(QLatin1String(t.table), QLatin1String(t.numberColumn)));
        u.setParam(QStringLiteral("STATUS"), RestoredStatus(p.status));
        u.setParam(QStringLiteral("NUMBER"), RestoredPolicyNumber(p.number));
        u.setParam(QStringLiteral("PK_ID"), p.key);
        u.execute();
        // Only the auto table has vehicle rows to bring back.
        if (qstrcmp(t.table, "DETA") != 0)
            continue;
        // The policy's own key finds its vehicles; its number need not be unique.
        // Only the vehicles hidden with the policy come back: one deleted on
        // its own before stays deleted.
        for (const auto &[hidden, live] : {std::pair{"D", "A"}, std::pair{"E", "I"}, std::pair{"F", "P"}}) {
            Dataset v(connectionName);
            v.setSql(QStringLiteral("UPDATE DETA_AUTOS SET STATUS = :LIVE WHERE FK_ID = :FK_ID AND STATUS = :HIDDEN "
                                    "AND DELETED_ALONE IS DISTINCT FROM 'Y'"));
            v.setParam(QStringLiteral("LIVE"), QLatin1String(live));
            v.setParam(QStringLiteral("HIDDEN"), QLatin1String(hidden));
            v.setParam(QStringLiteral("FK_ID"), p.key);
            v.execute();
        }
    }
    // Committed once, after every policy and its vehicles, so all of them come back together or
    // none do.
    transaction.commit();
}

} // namespace zqx
