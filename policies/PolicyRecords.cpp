// The policy rule set on the data module, and the routines the save rules,
// the screens and the account screen share: hiding, cloning and the
// account's totals.
#include "policies/PolicyDataRules.h"

#include "core/app/Errors.h"
#include "core/data/Dataset.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyChildRules.h"

namespace zqx {

namespace {

// The hooks used while no screen has set its own: the base class's do-nothing defaults, one static
// instance kept for the program's life.
PolicyScreenHooks &silentHooks()
{
    static PolicyScreenHooks hooks;
    return hooks;
}

// The column names of a table in column order, from the catalogue.
QStringList tableColumns(const QString &connectionName, const QString &table)
{
    // Reads the catalogue table RDB$RELATION_FIELDS, which holds names upper-case and
    // blank-padded; hence the upper-cased parameter and the trims. An unknown table gives an empty
    // list.
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T "
                            "ORDER BY RDB$FIELD_POSITION"));
    q.setParam(QStringLiteral("T"), table.toUpper());
    q.open();
    QStringList columns;
    for (q.first(); !q.eof(); q.next())
        columns << q.field(0).asString().trimmed();
    return columns;
}

// Compares the trimmed, upper-cased name with each child table of the line; null when the line has
// no such child.
const PolicyChildTable *childOf(const PolicyLine &line, const QString &childTable)
{
    const QString name = childTable.trimmed().toUpper();
    for (const PolicyChildTable &c : line.children)
        if (name == QLatin1String(c.table))
            return &c;
    return nullptr;
}

// The first line, in policyLines order, that owns the child table. It throws otherwise, so a
// caller may dereference childOf on the returned line.
const PolicyLine &lineOfChild(const QString &childTable)
{
    for (const PolicyLine &line : policyLines())
        if (childOf(line, childTable))
            return line;
    throw Error(QStringLiteral("\"%1\" is not a policy child table.").arg(childTable));
}

} // namespace

// ---- screen hooks: nothing open, nothing shown

PolicyScreenHooks::~PolicyScreenHooks() = default;
bool PolicyScreenHooks::isScreenOpen(PolicyType) const { return false; }
void PolicyScreenHooks::setCountPanel(PolicyType, const QString &) {}
void PolicyScreenHooks::setUndeleteEnabled(PolicyType, bool) {}
std::optional<QString> PolicyScreenHooks::carrierText(PolicyType) const { return std::nullopt; }
void PolicyScreenHooks::synchronizeVehicleTabs() {}
void PolicyScreenHooks::sumVehiclePremiums() {}
void PolicyScreenHooks::showStatusHint(const QString &) {}
void PolicyScreenHooks::showAnnualPremium(const QString &) {}
void PolicyScreenHooks::showTotalActivePolicies(int) {}

// ---- the rule set

PolicyDataRules::PolicyDataRules(DataModule &dm)
    : m_dm(dm)
{
    // One PolicyDataset per line, stored at the slot given by the line's type value.
    for (const PolicyLine &line : policyLines())
        m_lines[size_t(line.type)] = std::make_unique<PolicyDataset>(dm, line, *this);
    m_children = std::make_unique<PolicyChildRules>(dm, *this);
}

PolicyDataRules::~PolicyDataRules() = default;

// Installs each line's rules and then the child rules before handing ownership to the data module,
// where of() later finds the rule set.
void PolicyDataRules::install(DataModule &dm)
{
    auto rules = std::make_unique<PolicyDataRules>(dm);
    for (auto &line : rules->m_lines)
        line->install();
    rules->m_children->install();
    dm.adoptRuleSet(std::move(rules));
}

// Throws when install has not run for this data module.
PolicyDataRules &PolicyDataRules::of(const DataModule &dm)
{
    PolicyDataRules *rules = dm.ruleSet<PolicyDataRules>();
    if (!rules)
        throw Error(QStringLiteral("The policy rules are not installed."));
    return *rules;
}

void PolicyDataRules::setScreenHooks(PolicyScreenHooks *hooks)
{
    m_hooks = hooks;
}

PolicyScreenHooks &PolicyDataRules::hooks() const
{
    // With no hooks set, calls fall through to the silent defaults, so rule code may call hooks()
    // without checking.
    return m_hooks ? *m_hooks : silentHooks();
}

// ---- hiding

void PolicyDataRules::HidePolicy(Dataset &ds)
{
    // The dataset must be one of the data module's policy datasets, or an Error is thrown.
    const PolicyLine *line = policyLineOf(m_dm, &ds);
    if (!line)
        throw Error(QStringLiteral("%1 holds no policies.").arg(ds.objectName()));
    // An empty dataset has nothing to hide, so no transaction is opened.
    if (ds.isEmpty())
        return;
    {
        // The vehicle updates, the number and status change and the post share this transaction;
        // commit runs only after the post succeeds.
        ScopedTransaction transaction(m_dm.IBCConnection1);
        if (ds.state() == Dataset::State::Browse)
            ds.edit();
        if (line->type == ptAuto) {
            // Only live vehicles go with the policy; a vehicle hidden on its
            // own stays as it was.
            const qint64 key = ds.field(QStringLiteral("PK_ID")).asInteger();
            for (const auto &[live, hidden] : {std::pair{"A", "D"}, std::pair{"I", "E"}}) {
                Dataset v(m_dm.IBCConnection1);
                v.setSql(QStringLiteral("UPDATE DETA_AUTOS SET STATUS = :HIDDEN, DELETED_ALONE = NULL "
                                        "WHERE FK_ID = :FK_ID AND STATUS = :LIVE"));
                v.setParam(QStringLiteral("HIDDEN"), QLatin1String(hidden));
                v.setParam(QStringLiteral("LIVE"), QLatin1String(live));
                v.setParam(QStringLiteral("FK_ID"), key);
                v.execute();
            }
            Dataset v(m_dm.IBCConnection1);
            // Vehicles with no status, a blank one, or P become F.
            v.setSql(QStringLiteral("UPDATE DETA_AUTOS SET STATUS = 'F', DELETED_ALONE = NULL WHERE FK_ID = :FK_ID "
                                    "AND (STATUS IS NULL OR TRIM(STATUS) = '' OR STATUS = 'P')"));
            v.setParam(QStringLiteral("FK_ID"), key);
            v.execute();
        }
        DatasetField &number = ds.field(QLatin1String(line->numberColumn));
        // The number gets HiddenNumberPrefix in front, and the status is swapped for HiddenStatus
        // of the old one.
        number.setAsString(QChar(HiddenNumberPrefix) + number.asString());
        DatasetField &status = ds.field(QStringLiteral("STATUS"));
        status.setAsString(HiddenStatus(status.asString()));
        // A failed post cancels the edit, so the dataset is not left in edit state, and the
        // exception goes on to the caller.
        try {
            ds.post();
        } catch (...) {
            if (ds.state() != Dataset::State::Browse)
                ds.cancel();
            throw;
        }
        transaction.commit();
    }
    // The refresh comes after the transaction block, so the reread row is the committed one. On
    // the auto line qVeh is reread too, because its vehicles changed.
    ds.refresh();
    if (line->type == ptAuto && m_dm.qVeh && m_dm.qVeh->isActive())
        m_dm.qVeh->refresh();
    // Only non-financial lines get the status bar count.
    if (!line->isFinancial())
        UpdatePolicyStatusBarPolicyCounts(line->type);
}

// ---- cloning

qint64 PolicyDataRules::ClonePolicy(const QString &table, qint64 sourceKey, const QString &newNumber)
{
    // Copies the source row into a new row with a key from the line's generator, status 'A' and
    // the new number, then looks that row up by number; -1 when it is not found.
    const PolicyLine *line = policyLineByTable(table);
    if (!line)
        throw Error(QStringLiteral("\"%1\" is not a policy table.").arg(table));
    const QString number = QLatin1String(line->numberColumn);
    QStringList copied;
    // The column list comes from the catalogue at run time, so the copy follows the table's
    // current columns, less the three set here.
    for (const QString &c : tableColumns(m_dm.IBCConnection1, QLatin1String(line->table)))
        if (c != QLatin1String("PK_ID") && c != QLatin1String("STATUS") && c != number)
            copied << quotedIdentifier(c);
    const QString t = quotedIdentifier(QLatin1String(line->table));
    Dataset insert(m_dm.IBCConnection1);
    // For a table with PK_ID, STATUS, POLNUM, CARRIER and PREMIUM this becomes INSERT INTO t
    // (PK_ID, STATUS, POLNUM, CARRIER, PREMIUM) SELECT NEXT VALUE FOR gen, 'A', :NUMBER, CARRIER,
    // PREMIUM FROM t WHERE PK_ID = :SOURCE. A missing source inserts nothing.
    insert.setSql(QStringLiteral("INSERT INTO %1 (PK_ID, STATUS, %2, %3) SELECT NEXT VALUE FOR %4, 'A', :NUMBER, %3 "
                                 "FROM %1 WHERE PK_ID = :SOURCE")
                      .arg(t, quotedIdentifier(number), copied.join(QStringLiteral(", ")),
                           quotedIdentifier(QLatin1String(line->generator))));
    insert.setParam(QStringLiteral("NUMBER"), newNumber);
    insert.setParam(QStringLiteral("SOURCE"), sourceKey);
    insert.execute();
    Dataset q(m_dm.IBCConnection1);
    // The new row is found by its number alone; if other rows have that number, the first one read
    // is returned.
    q.setSql(QStringLiteral("SELECT PK_ID FROM %1 WHERE %2 = :NUMBER").arg(t, quotedIdentifier(number)));
    q.setParam(QStringLiteral("NUMBER"), newNumber);
    q.open();
    return q.isEmpty() ? -1 : q.field(0).asInteger();
}

void PolicyDataRules::CloneChildRecords(const QString &childTable, qint64 sourceKey, qint64 targetKey)
{
    const PolicyLine &line = lineOfChild(childTable);
    const QString table = QLatin1String(childOf(line, childTable)->table);
    // Only the line's fee table gets the POSTED and POST_DATE substitutions below.
    const bool fees = table == QLatin1String(line.feeTable);
    QStringList targets;
    QStringList sources;
    for (const QString &c : tableColumns(m_dm.IBCConnection1, table)) {
        if (c == QLatin1String("PK_ID") || c == QLatin1String("FK_ID"))
            continue;
        targets << quotedIdentifier(c);
        // A copied fee is a new fee: never posted, so neither copy is posted twice.
        if (fees && c == QLatin1String("POSTED"))
            sources << QStringLiteral("'N'");
        else if (fees && c == QLatin1String("POST_DATE"))
            sources << QStringLiteral("NULL");
        else
            sources << quotedIdentifier(c);
    }
    // A table with no column besides PK_ID and FK_ID, or an unknown one, copies nothing.
    if (targets.isEmpty())
        return;
    Dataset insert(m_dm.IBCConnection1);
    // Every row with FK_ID = source gets a new key from the generator GEN_<table>_ID and FK_ID =
    // target. Target and source column lists stay parallel because both are built in the same
    // loop.
    insert.setSql(QStringLiteral("INSERT INTO %1 (PK_ID, FK_ID, %2) SELECT NEXT VALUE FOR %3, :TARGET, %4 FROM %1 "
                                 "WHERE FK_ID = :SOURCE")
                      .arg(quotedIdentifier(table), targets.join(QStringLiteral(", ")),
                           quotedIdentifier(QStringLiteral("GEN_") + table + QStringLiteral("_ID")),
                           sources.join(QStringLiteral(", "))));
    insert.setParam(QStringLiteral("TARGET"), targetKey);
    insert.setParam(QStringLiteral("SOURCE"), sourceKey);
    insert.execute();
}

qint64 PolicyDataRules::ClonePolicyWithChildren(const QString &table, qint64 sourceKey, const QString &newNumber)
{
    const PolicyLine *line = policyLineByTable(table);
    if (!line)
        throw Error(QStringLiteral("\"%1\" is not a policy table.").arg(table));
    // Policy and children are copied in one transaction, committed only after every child table. A
    // -1 from ClonePolicy returns before the commit.
    ScopedTransaction transaction(m_dm.IBCConnection1);
    const qint64 key = ClonePolicy(table, sourceKey, newNumber);
    if (key < 0)
        return -1;
    for (const PolicyChildTable &c : line->children)
        CloneChildRecords(QLatin1String(c.table), sourceKey, key);
    transaction.commit();
    return key;
}

// ---- totals

std::optional<Money> PolicyDataRules::AnnualPremium() const
{
    // With no account row or no account key there is no total, not a zero.
    const Dataset *account = m_dm.qHousehold;
    if (!account || !account->isActive() || account->isEmpty() || account->field(QStringLiteral("PK_ID")).isNull())
        return std::nullopt;
    // Sums only rows with STAT 'A' and VEH_STAT 'A' or '_', for the account's PK_ID.
    Dataset q(m_dm.IBCConnection1);
    // ANN_PREMIUM is NUMERIC(18,2), so the sum is exact to the cent.
    q.setSql(QStringLiteral("SELECT SUM(ANN_PREMIUM) FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :FK_ID AND STAT = 'A' "
                            "AND VEH_STAT IN ('A', '_')"));
    q.setParam(QStringLiteral("FK_ID"), account->field(QStringLiteral("PK_ID")).asInteger());
    q.open();
    return Money::fromCents(q.field(0).asCents());
}

std::optional<QString> PolicyDataRules::CalcAnnualPremiun()
{
    // Any std::exception from the query gives no result and leaves the display unchanged; a total
    // is formatted by FormatMoney8 and shown through the hooks.
    std::optional<Money> total;
    try {
        total = AnnualPremium();
    } catch (const std::exception &) {
        return std::nullopt;
    }
    if (!total)
        return std::nullopt;
    const QString text = FormatMoney8(*total);
    hooks().showAnnualPremium(text);
    return text;
}

std::optional<int> PolicyDataRules::TotalActivePolicies()
{
    const Dataset *account = m_dm.qHousehold;
    if (!account || !account->isActive() || account->isEmpty())
        return std::nullopt;
    int total = 0;
    for (const PolicyLine &line : policyLines()) {
        // Each line's active count is read from the account column named by accountCounter plus
        // "A". A missing column or a non-number drops the whole total; a blank counts as zero.
        const DatasetField *f = account->findField(QLatin1String(line.accountCounter) + QLatin1Char('A'));
        if (!f)
            return std::nullopt;
        const QString value = f->asString().trimmed();
        if (value.isEmpty())
            continue;
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok)
            return std::nullopt;
        total += n;
    }
    // The total is shown only when every line's column could be read.
    hooks().showTotalActivePolicies(total);
    return total;
}

void PolicyDataRules::UpdatePolicyStatusBarPolicyCounts(PolicyType type)
{
    try {
        Dataset &ds = policyLine(type).datasetOf(m_dm);
        if (!ds.isActive() || ds.isEmpty() || !hooks().isScreenOpen(type))
            return;
        // On the 3rd of 12 rows the panel reads "3 of 12 Policies". It is skipped when the dataset
        // is closed or empty or the screen is not open.
        hooks().setCountPanel(type, QStringLiteral("%1 of %2 Policies").arg(ds.recNo()).arg(ds.recordCount()));
    } catch (const std::exception &) {
        // A counter is a convenience.
    }
}

} // namespace zqx
