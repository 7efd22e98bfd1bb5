#include "accounting/InvoiceFromPolicies.h"

#include "core/data/Dataset.h"
#include "core/report/BandReport.h"

namespace zqx {

namespace {

// Table names of one line: its policy detail table, its fee table and its endorsement table. An
// empty name means this code reads no such table for the line.
struct LineTables
{
    QString policy;
    QString fees;
    QString endorsements;
};

// The tables of a line, by its cleaned name; empty for the lines without
// fees or endorsements here. Names come from this fixed list only.
LineTables tablesOf(const QString &lob)
{
    const QString name = CleanLineName(lob);
    const QString upper = name.toUpper();
    if (name == QLatin1String("Auto"))
        return {"DETA", "DETA_FEES", "DETA_ENDORSEMENTS"};
    if (name == QLatin1String("Boat"))
        return {"DETB", "DETB_FEES", "DETB_ENDORSEMENTS"};
    if (name == QLatin1String("Commercial"))
        return {"DETC", "DETC_FEES", "DETC_ENDORSEMENTS"};
    if (name == QLatin1String("Earthquake"))
        return {"DETEQ", "DETEQ_FEES", {}};
    if (name == QLatin1String("Fire"))
        return {"DETF", "DETF_FEES", "DETF_ENDORSEMENTS"};
    if (name == QLatin1String("Flood"))
        return {"DETFLD", "DETFLD_FEES", {}};
    if (name == QLatin1String("Health"))
        return {"DETHLTH", "DETHLTH_FEES", {}};
    if (name == QLatin1String("Life"))
        return {"DETL", "DETL_FEES", {}};
    // The match is on "Surp" anywhere in the name and is case-sensitive, unlike the work comp test
    // below.
    if (name.contains(QLatin1String("Surp")))
        return {"DETS", "DETS_FEES", {}};
    if (name == QLatin1String("Umbrella"))
        return {"DETU", "DETU_FEES", {}};
    // Work comp is matched case-insensitively, with or without the blank. Every other name must
    // match its case exactly.
    if (upper == QLatin1String("WORK COMP") || upper == QLatin1String("WORKCOMP"))
        return {"DETW", "DETW_FEES", "DETW_ENDORSEMENTS"};
    // Any other line gets three empty names, and InvoiceCandidates then adds no endorsements or
    // fees for it.
    return {};
}

bool isHealth(const PolicySummaryRow &row)
{
    return CleanLineName(row.lob) == QLatin1String("Health");
}

// Gives the lowest PK_ID of the table's rows with this policy number, or 0 when there is none; a 0
// makes the caller skip endorsements and fees. The table name goes into the SQL text itself, so it
// must come from tablesOf's fixed list; only the number is bound.
qint64 policyKey(const QString &connectionName, const QString &table, const QString &polNum)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIRST 1 PK_ID FROM %1 WHERE POLNUM = :POLNUM ORDER BY PK_ID").arg(table));
    q.setParam(QStringLiteral("POLNUM"), polNum);
    q.open();
    const qint64 key = q.isEmpty() ? 0 : q.field(0).asInteger();
    q.close();
    return key;
}

// Looks the column up in Firebird's system table of relation fields, so an endorsement table
// without COST can still be read.
bool hasColumn(const QString &connectionName, const QString &table, const QString &column)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :T AND "
                            "RDB$FIELD_NAME = :C"));
    q.setParam(QStringLiteral("T"), table);
    q.setParam(QStringLiteral("C"), column);
    q.open();
    // COUNT(*) always returns one row, so field 0 is read without an empty check.
    const bool found = q.field(0).asInteger() > 0;
    q.close();
    return found;
}

} // namespace

QList<PolicySummaryRow> LoadPolicySummary(const QString &connectionName, qint64 accountKey)
{
    QList<PolicySummaryRow> rows;
    Dataset q(connectionName);
    q.setSql(QStringLiteral(
        "SELECT STAT, RENEWAL, CARRIER, POLKIND, LOB, POLNUM, RISK, CAST(PREMIUM AS VARCHAR(24)), POLPERIOD "
        "FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :FK_ID AND (STAT IN ('A', 'I', 'P') OR STAT IS NULL OR STAT = '') "
        "AND VEH_STAT NOT IN ('D', 'E', 'F') ORDER BY STAT, LOB, VEH_STAT, POLNUM"));
    q.setParam(QStringLiteral("FK_ID"), accountKey);
    q.open();
    for (; !q.eof(); q.next()) {
        PolicySummaryRow r;
        // Trimmed so that a padded status compares equal to "A", "I" or "P" later.
        r.status = q.field(0).asString().trimmed();
        r.renewal = q.field(1).value().toDate();
        r.carrier = q.field(2).asString();
        r.polKind = q.field(3).asString();
        r.lob = q.field(4).asString();
        r.polNum = q.field(5).asString();
        r.risk = q.field(6).asString();
        r.premium = q.field(7).asString();
        r.polPeriod = q.field(8).asString();
        rows << r;
    }
    q.close();
    return rows;
}

// Each marker is removed wherever it stands, e.g. "Auto (A)" becomes "Auto " and then "Auto".
QString CleanLineName(const QString &lob)
{
    QString name = lob;
    for (const char *mark : {"(A)", "(I)", "(P)"})
        name.remove(QLatin1String(mark));
    return name.trimmed();
}

Money InvoicedPolicyAmount(const QString &connectionName, const PolicySummaryRow &row)
{
    // An empty or unparsable premium counts as zero.
    const Money premium = Money::parse(row.premium).value_or(Money());
    if (!isHealth(row))
        return premium;
    // Only the first DETHLTH row with this number (lowest PK_ID) counts. When its APTC is "Y", the
    // remainder replaces the premium, and an empty remainder gives zero.
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT FIRST 1 APTC, CAST(APTCREMAINDER AS VARCHAR(24)) FROM DETHLTH "
                            "WHERE POLNUM = :POLNUM ORDER BY PK_ID"));
    q.setParam(QStringLiteral("POLNUM"), row.polNum);
    q.open();
    Money amount = premium;
    if (!q.isEmpty() && q.field(0).asString() == QLatin1String("Y"))
        amount = Money::parse(q.field(1).asString()).value_or(Money());
    q.close();
    return amount;
}

InvoiceLineText SinglePolicyLine(const QString &connectionName, const PolicySummaryRow &row)
{
    // Uses the line name as stored, status marker included, whereas InvoiceCandidates uses the
    // cleaned name.
    return {row.carrier + QStringLiteral(", ") + row.lob + QStringLiteral(" Policy # ") + row.polNum, row.risk,
            InvoicedPolicyAmount(connectionName, row).toString()};
}

QList<InvoiceCandidate> InvoiceCandidates(const QString &connectionName, const QList<PolicySummaryRow> &rows)
{
    QList<InvoiceCandidate> list;
    for (const PolicySummaryRow &row : rows) {
        // Rows with an empty status are skipped here, so they never appear in the picker.
        if (row.status != QLatin1String("A") && row.status != QLatin1String("I") && row.status != QLatin1String("P"))
            continue;
        const QString upperKind = row.polKind.toUpper();
        QString type = CleanLineName(row.lob);
        // For Fire and Life kinds the Type column shows the kind's first four characters; for Surp
        // kinds it shows everything after the first six. Otherwise it shows the cleaned line name.
        if (upperKind.contains(QLatin1String("FIRE")) || upperKind.contains(QLatin1String("LIFE")))
            type = row.polKind.left(4);
        else if (upperKind.contains(QLatin1String("SURP")))
            type = row.polKind.mid(6);
        const Money amount = InvoicedPolicyAmount(connectionName, row);
        InvoiceCandidate policy;
        policy.columns = {row.status, row.renewal.toString(QStringLiteral("M/d/yyyy")), row.carrier, type, row.polNum,
                          amount.toString(), row.polPeriod};
        // A health policy's amount keeps Money::toString form; all other amounts go through
        // report::formatDollars.
        policy.line = {row.carrier + QStringLiteral(", ") + CleanLineName(row.lob) + QStringLiteral(" Policy # ")
                           + row.polNum,
                       row.risk, isHealth(row) ? amount.toString() : report::formatDollars(amount)};
        list << policy;

        // tablesOf cleans the name itself, so the raw line name can be passed.
        const LineTables tables = tablesOf(row.lob);
        if (tables.policy.isEmpty())
            continue;
        const qint64 key = policyKey(connectionName, tables.policy, row.polNum);
        if (key == 0)
            continue;
        if (!tables.endorsements.isEmpty()) {
            // Endorsement tables that keep no cost give the line no amount.
            const bool cost = hasColumn(connectionName, tables.endorsements, QStringLiteral("COST"));
            // When COST is absent, the NULL cast gives an empty string, which parses to zero.
            Dataset e(connectionName);
            e.setSql(QStringLiteral("SELECT FRMNO, FNAME, %1 FROM %2 WHERE FK_ID = :KEY ORDER BY PK_ID")
                         .arg(cost ? QStringLiteral("CAST(COST AS VARCHAR(24))") : QStringLiteral("CAST(NULL AS VARCHAR(24))"),
                              tables.endorsements));
            e.setParam(QStringLiteral("KEY"), key);
            e.open();
            for (; !e.eof(); e.next()) {
                const QString frmNo = e.field(0).asString();
                const QString fName = e.field(1).asString();
                const Money value = Money::parse(e.field(2).asString()).value_or(Money());
                InvoiceCandidate c;
                // Sub-rows show placeholders in the status, renewal and period columns, and put
                // the form number and name in the Carrier or Description column.
                c.columns = {QStringLiteral("--"), QStringLiteral("-----------"), frmNo + QLatin1Char(' ') + fName,
                             QStringLiteral("+ Endrsmnt"), row.polNum, value.toString(), QStringLiteral("-")};
                c.line = {QStringLiteral("      Endorsement ") + frmNo + QStringLiteral("  ") + fName
                              + QStringLiteral(" for policy ") + row.polNum + QLatin1Char('.'),
                          QString(), report::formatDollars(value)};
                list << c;
            }
            e.close();
        }
        // Runs for every mapped line, since each of them has a fee table.
        Dataset f(connectionName);
        f.setSql(QStringLiteral("SELECT FEE_TYPE, CAST(AMOUNT AS VARCHAR(24)) FROM %1 WHERE FK_ID = :KEY ORDER BY PK_ID")
                     .arg(tables.fees));
        f.setParam(QStringLiteral("KEY"), key);
        f.open();
        for (; !f.eof(); f.next()) {
            const QString feeType = f.field(0).asString();
            const Money value = Money::parse(f.field(1).asString()).value_or(Money());
            InvoiceCandidate c;
            c.columns = {QStringLiteral("--"), QStringLiteral("-----------"), feeType, QStringLiteral("+ Fee"),
                         row.polNum, value.toString(), QStringLiteral("-")};
            c.line = {QStringLiteral("      ") + feeType + QStringLiteral(" for policy ") + row.polNum + QLatin1Char('.'),
                      QString(), report::formatDollars(value)};
            list << c;
        }
        f.close();
    }
    return list;
}

PlacedLines PlaceCheckedLines(const QList<InvoiceLineText> &checked)
{
    PlacedLines placed;
    // E.g. with 15 checked lines, the first 13 are kept and overflow is true.
    placed.lines = checked.mid(0, 13);
    placed.overflow = checked.size() > 13;
    return placed;
}

// Only each line's first text, the description, is used, and each is followed by a blank. E.g.
// "A", "B" and "10.00" give "Invoice for: \nA B \nTotal: $10.00".
QString InvoiceActivityNote(const QList<InvoiceLineText> &placed, const QString &totalDue)
{
    QString texts;
    for (const InvoiceLineText &line : placed)
        texts += line.first + QLatin1Char(' ');
    return QStringLiteral("Invoice for: \n") + texts + QStringLiteral("\nTotal: $") + totalDue;
}

} // namespace zqx
