/*
 * Reads, checks, writes and deletes the commission setup rows of POLICYDAT. Tiers travel as
 * percent text: LoadCommissionSetup turns stored fractions into strings, CommissionSetupProblem
 * checks the typed strings, and SaveCommissionSetup turns them back into fractions. Column and
 * parameter names are built from the fixed month and fire-limit arrays and from rateColumn and
 * threshColumn. Load must therefore read fields in the same order it lists columns, and save must
 * name each parameter as its assignment does. A save that renames an existing row also renames,
 * before the one commit, the policies that carried the old name.
 */
#include "accounting/CommissionSetup.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ScopedTransaction.h"
#include "policies/PolicyLine.h"

#include <QDate>
#include <QRegularExpression>

namespace zqx {

namespace {

// The index into CommissionSetup::cutoff follows this order, January first.
const char *const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Loaded into fireLimits and saved from it by position in this order.
const char *const kFire[9] = {"SEPSTRUCT", "PERSPROP", "LOSSUSE", "CASH", "COMPUTER",
                              "GUNS", "JEWLFUR", "SECURITIES", "SILVER"};

QString rateColumn(bool renewal, int tier)
{
    // rateColumn(true, 3) gives RENTIER3PCT, and rateColumn(false, 1) gives NEWTIER1PCT.
    return QStringLiteral("%1TIER%2PCT").arg(renewal ? QStringLiteral("REN") : QStringLiteral("NEW")).arg(tier);
}

QString threshColumn(bool renewal, int tier)
{
    // threshColumn(false, 2) gives NEWTIER2THRESH; no tier-1 threshold column is used.
    return QStringLiteral("%1TIER%2THRESH").arg(renewal ? QStringLiteral("REN") : QStringLiteral("NEW")).arg(tier);
}

bool plainNumber(const QString &text)
{
    // Digits with an optional point and more digits, blanks around allowed: "1000.50" and "12."
    // pass, while "-5", ".5" and "1,000" fail.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    return number.match(text).hasMatch();
}

// The stored fraction keeps two decimals: whole percents from 0 to 100.
bool validPercent(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d{1,3}(\\.0*)?\\s*$"));
    // One to three digits and only zeros after a point: "100.0" passes, "12.5" fails the pattern,
    // and "101" fails the comparison.
    return whole.match(text).hasMatch() && text.trimmed().toDouble() <= 100;
}

QString trimmedZero(const QString &text)
{
    // Blank fields count as "0", both for the checks and for the text sent to the casts.
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
}

// The policy table of a setup's type; empty for "Other not listed above".
QString tableOfRiskClass(const QString &riskClass)
{
    // Matched to CommissionRiskClasses by position. "Other not listed above" is index 11, so it
    // falls outside and gets no table.
    static const char *const tables[11] = {"DETA", "DETB", "DETC", "DETEQ", "DETF", "DETFLD",
                                           "DETHLTH", "DETL", "DETS", "DETU", "DETW"};
    const int i = int(CommissionRiskClasses().indexOf(riskClass));
    // An unknown class gives indexOf -1 and so an empty table.
    return i >= 0 && i < 11 ? QString::fromLatin1(tables[i]) : QString();
}

// The policy tables whose policies carry a setup's policy name.
QStringList policyNameTables()
{
    QStringList tables;
    // Financial lines are left out.
    for (const PolicyLine &line : policyLines())
        if (!line.isFinancial())
            tables << QString::fromLatin1(line.table);
    return tables;
}

// Policies find their setup row by carrier and policy name (any case, blanks
// trimmed), whatever their line. A renamed setup takes its policies along, so
// their commission is still found; when another setup row keeps the old name
// only the renamed type's own policies move.
int movePoliciesToNewName(const QString &connectionName, qint64 key, const QString &carrier,
                          const QString &riskClass, const QString &oldName, const QString &newName)
{
    // Counts the other setup rows for the same carrier that still carry the old name, compared
    // trimmed and case-blind, leaving out this key.
    Dataset others(connectionName);
    others.setSql(QStringLiteral("SELECT COUNT(*) FROM POLICYDAT WHERE PK_ID <> :PK_ID AND "
                                 "UPPER(TRIM(CARRIERNAME)) = UPPER(TRIM(:CARRIER)) AND "
                                 "UPPER(TRIM(POLNAME)) = UPPER(TRIM(:POLNAME))"));
    others.setParam(QStringLiteral("PK_ID"), key);
    others.setParam(QStringLiteral("CARRIER"), carrier);
    others.setParam(QStringLiteral("POLNAME"), oldName);
    others.open();
    QStringList tables = policyNameTables();
    // In that case only the renamed type's own table is updated, and for "Other not listed above"
    // nothing moves. Policies of other types keep matching the remaining row.
    if (others.field(0).asInteger() > 0) {
        const QString own = tableOfRiskClass(riskClass);
        tables = own.isEmpty() ? QStringList() : QStringList{own};
    }
    int moved = 0;
    for (const QString &table : std::as_const(tables)) {
        Dataset update(connectionName);
        // The table name comes from the line descriptor, never from input.
        update.setSql(QStringLiteral("UPDATE %1 SET POLICYNAME = :NEWNAME WHERE UPPER(TRIM(CARRIER)) = "
                                     "UPPER(TRIM(:CARRIER)) AND UPPER(TRIM(POLICYNAME)) = UPPER(TRIM(:OLDNAME))")
                          .arg(table));
        update.setParam(QStringLiteral("NEWNAME"), newName);
        update.setParam(QStringLiteral("CARRIER"), carrier);
        update.setParam(QStringLiteral("OLDNAME"), oldName);
        // Sums what each UPDATE's execute reports into the count SaveCommissionSetup returns.
        moved += update.execute();
    }
    return moved;
}

} // namespace

const QStringList &CommissionRiskClasses()
{
    static const QStringList classes{
        QStringLiteral("Auto"),       QStringLiteral("Boat"),          QStringLiteral("Commercial"),
        QStringLiteral("Earthquake"), QStringLiteral("Fire"),          QStringLiteral("Flood"),
        QStringLiteral("Health"),     QStringLiteral("Life"),          QStringLiteral("Surplus (misc.)"),
        QStringLiteral("Umbrella"),   QStringLiteral("Workers Compensation"), QStringLiteral("Other not listed above"),
    };
    return classes;
}

CommissionSetup NewCommissionSetup(const QString &carrier, const QString &riskClass)
{
    CommissionSetup s;
    s.carrier = carrier;
    s.riskClass = riskClass;
    // Only tier 1 gets a rate; tiers 2 to 5 keep "0" for rate and start.
    s.newBusiness[0].ratePercent = QStringLiteral("10");
    s.renewal[0].ratePercent = QStringLiteral("10");
    return s;
}

int LastCutoffDay(int month, int year)
{
    // The month's length, so February of a leap year offers 29.
    return QDate(year, month, 1).daysInMonth();
}

QStringList CommissionCarriers(const QString &connectionName)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("SELECT CARRIER FROM CARRIERS ORDER BY CARRIER, ADDRESS1"));
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

QStringList ExistingPolicyNames(const QString &connectionName, const QString &carrier, const QString &riskClass)
{
    Dataset q(connectionName);
    // STARTING WITH matches by prefix, so any stored type that begins with the caption is listed
    // too; the carrier must match exactly.
    q.setSql(QStringLiteral("SELECT POLNAME FROM POLICYDAT WHERE CARRIERNAME = :CARRIER AND RISKCLASS STARTING WITH "
                            ":RISKCLASS ORDER BY POLNAME"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.setParam(QStringLiteral("RISKCLASS"), riskClass);
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

std::optional<CommissionSetup> LoadCommissionSetup(const QString &connectionName, const QString &carrier,
                                                   const QString &riskClass, const QString &policyName)
{
    // Column order: these four, then rate and threshold for tiers 1 to 5 of new business and then
    // of renewal, then the twelve cutoffs, then the nine fire limits. The reading loops below walk
    // the same order from field 4.
    QStringList columns{QStringLiteral("PK_ID"), QStringLiteral("NUMNEWTIERS"), QStringLiteral("NUMRENTIERS"),
                        QStringLiteral("AUTO_UPDATE_RENEWALS")};
    for (bool ren : {false, true})
        for (int t = 1; t <= 5; ++t) {
            // Shown as percents: the fraction times 100, exactly.
            columns << QStringLiteral("CAST(COALESCE(%1, 0) * 100 AS NUMERIC(9,2))").arg(rateColumn(ren, t));
            // Tier 1 has no threshold column, so a literal 0 keeps the rate and threshold pairs
            // aligned.
            columns << (t == 1 ? QStringLiteral("0") : QStringLiteral("COALESCE(%1, 0)").arg(threshColumn(ren, t)));
        }
    for (const char *m : kMonths)
        columns << QString::fromLatin1(m) + QStringLiteral("CUTOFF");
    for (const char *f : kFire)
        columns << QString::fromLatin1(f);
    Dataset q(connectionName);
    // When rows are duplicated, FIRST 1 with ORDER BY PK_ID takes the lowest key.
    q.setSql(QStringLiteral("SELECT FIRST 1 ") + columns.join(QStringLiteral(", "))
             + QStringLiteral(" FROM POLICYDAT WHERE CARRIERNAME = :CARRIER AND RISKCLASS = :RISKCLASS AND "
                              "POLNAME = :POLNAME ORDER BY PK_ID"));
    q.setParam(QStringLiteral("CARRIER"), carrier);
    q.setParam(QStringLiteral("RISKCLASS"), riskClass);
    q.setParam(QStringLiteral("POLNAME"), policyName);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    CommissionSetup s;
    s.carrier = carrier;
    s.riskClass = riskClass;
    s.policyName = policyName;
    s.key = q.field(0).asInteger();
    // Clamped so a stored 0 reads as one tier and a stored 7 as five.
    s.newTiers = qBound(1, int(q.field(1).asInteger()), 5);
    s.renewalTiers = qBound(1, int(q.field(2).asInteger()), 5);
    // Anything other than "N" after trimming turns the updates on.
    s.autoUpdateRenewals = q.field(3).asString().trimmed() != QLatin1String("N");
    int i = 4;
    auto number = [](const QString &t) {
        // "10.00" -> "10", "12.50" -> "12.5"
        QString s = t;
        // Only text with a point is stripped, so "100" keeps its zeros, and "0.00" ends as "0".
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s.isEmpty() ? QStringLiteral("0") : s;
    };
    for (bool ren : {false, true})
        for (int t = 0; t < 5; ++t) {
            // Tiers are 0-based here but 1-based in the column names.
            CommissionTier &tier = ren ? s.renewal[t] : s.newBusiness[t];
            tier.ratePercent = number(q.field(i++).asString());
            tier.starts = number(q.field(i++).asString());
        }
    for (int m = 0; m < 12; ++m) {
        const int day = int(q.field(i++).asInteger());
        // A stored day of 0 or less keeps the default cutoff for that month.
        if (day > 0)
            s.cutoff[m] = day;
    }
    for (int f = 0; f < 9; ++f)
        s.fireLimits << q.field(i++).asString();
    return s;
}

QString CommissionSetupProblem(const CommissionSetup &setup)
{
    static const char *const renewalWords[5] = {"Tier one Renewal info missing.", "Tier 2 Renewal info missing.",
                                                "Tier 3 Renewal info missing", "Tier 4 Renewal info missing",
                                                "Tier 5 Renewal info missing."};
    static const char *const newWords[5] = {
        "Tier one New Business info missing.", "Tier two New Business info missing.",
        "Tier three New Business info missing.", "Tier four New Business info missing.",
        "Tier five New Business info missing."};
    auto check = [](int tiers, const CommissionTier *list, const char *const *words) -> QString {
        // Only the top active tier is checked: with three renewal tiers, renewal[2] needs a
        // nonzero rate and start. A single tier needs only its rate.
        const int n = qBound(1, tiers, 5);
        const CommissionTier &top = list[n - 1];
        if (trimmedZero(top.ratePercent) == QLatin1String("0") || (n > 1 && trimmedZero(top.starts) == QLatin1String("0")))
            return QString::fromLatin1(words[n - 1]);
        return {};
    };
    // Renewal is checked first, so when both groups fail only the renewal message is returned.
    QString problem = check(setup.renewalTiers, setup.renewal, renewalWords);
    if (problem.isEmpty())
        problem = check(setup.newTiers, setup.newBusiness, newWords);
    if (!problem.isEmpty())
        return problem;
    // The format check covers all five tiers of both groups, active or not; the default "0"
    // passes.
    for (const CommissionTier *list : {setup.newBusiness, setup.renewal})
        for (int t = 0; t < 5; ++t) {
            if (!validPercent(trimmedZero(list[t].ratePercent)))
                return QStringLiteral("Commission rates are whole percents from 0 to 100.");
            if (!plainNumber(trimmedZero(list[t].starts)))
                return QStringLiteral("Tier starts are premium amounts.");
        }
    if (setup.policyName.trimmed().isEmpty())
        return QStringLiteral("Policy Name Required.");
    return {};
}

QString FireLimitsProblem(const QStringList &limits)
{
    // Fewer than nine is missing information; with more than nine, every entry must still be
    // filled.
    if (limits.size() < 9)
        return QStringLiteral("Missing Information.");
    for (const QString &limit : limits)
        if (limit.trimmed().isEmpty())
            return QStringLiteral("Missing Information.");
    return {};
}

int SaveCommissionSetup(const QString &connectionName, const CommissionSetup &setup)
{
    // Every save also sets the bonuses, PCT500, NOTES and POLTYPE to zero or empty.
    QStringList assignments{QStringLiteral("CARRIERNAME = :CARRIER"), QStringLiteral("RISKCLASS = :RISKCLASS"),
                            QStringLiteral("POLNAME = :POLNAME"), QStringLiteral("NUMNEWTIERS = :NUMNEWTIERS"),
                            QStringLiteral("NUMRENTIERS = :NUMRENTIERS"),
                            QStringLiteral("AUTO_UPDATE_RENEWALS = :AUTO_UPDATE"),
                            QStringLiteral("NEWFLAT_BONUS = 0"), QStringLiteral("RENFLAT_BONUS = 0"),
                            QStringLiteral("ADJUSTFLAT = 0"), QStringLiteral("PCT500 = 0"),
                            QStringLiteral("NOTES = ''"), QStringLiteral("POLTYPE = ''")};
    for (bool ren : {false, true})
        for (int t = 1; t <= 5; ++t) {
            // Percent typed, fraction kept: the division is done in exact decimals.
            assignments << QStringLiteral("%1 = CAST(:%1 AS NUMERIC(9,4)) / 100").arg(rateColumn(ren, t));
            // Tier 1 has no threshold written, matching the literal 0 that load reads for it.
            if (t > 1)
                assignments << QStringLiteral("%1 = CAST(:%1 AS NUMERIC(18,2))").arg(threshColumn(ren, t));
        }
    for (const char *m : kMonths)
        assignments << QStringLiteral("%1CUTOFF = :%1CUTOFF").arg(QString::fromLatin1(m));
    // Limits are written only for the exact type "Fire"; for other types the stored limit columns
    // are left as they are.
    const bool fire = setup.riskClass == QLatin1String("Fire");
    if (fire)
        for (const char *f : kFire)
            assignments << QStringLiteral("%1 = :%1").arg(QString::fromLatin1(f));

    // Every statement below, the policy renames included, runs before the single commit() at the
    // end.
    ScopedTransaction transaction(connectionName);
    qint64 key = setup.key;
    QString storedName;
    if (key != 0) {
        // The stored name is read before the update so that a rename can be detected afterwards.
        Dataset stored(connectionName);
        stored.setSql(QStringLiteral("SELECT POLNAME FROM POLICYDAT WHERE PK_ID = :PK_ID"));
        stored.setParam(QStringLiteral("PK_ID"), key);
        stored.open();
        if (stored.isEmpty())
            throw DatasetError(QStringLiteral("The commission setup was deleted at another workstation."));
        storedName = stored.field(0).asString();
    }
    if (key == 0) {
        // A new row takes the next generator key and is inserted empty, so that the one UPDATE
        // below fills new and existing rows alike.
        Dataset next(connectionName);
        next.setSql(QStringLiteral("SELECT NEXT VALUE FOR GEN_POLICYDAT_ID FROM RDB$DATABASE"));
        next.open();
        key = next.field(0).asInteger();
        next.close();
        Dataset insert(connectionName);
        insert.setSql(QStringLiteral("INSERT INTO POLICYDAT (PK_ID) VALUES (:PK_ID)"));
        insert.setParam(QStringLiteral("PK_ID"), key);
        insert.execute();
    }
    Dataset update(connectionName);
    update.setSql(QStringLiteral("UPDATE POLICYDAT SET ") + assignments.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE PK_ID = :PK_ID"));
    update.setParam(QStringLiteral("CARRIER"), setup.carrier);
    update.setParam(QStringLiteral("RISKCLASS"), setup.riskClass);
    // Saved trimmed, and the rename check below compares trimmed names too.
    update.setParam(QStringLiteral("POLNAME"), setup.policyName.trimmed());
    update.setParam(QStringLiteral("NUMNEWTIERS"), qBound(1, setup.newTiers, 5));
    update.setParam(QStringLiteral("NUMRENTIERS"), qBound(1, setup.renewalTiers, 5));
    update.setParam(QStringLiteral("AUTO_UPDATE"), setup.autoUpdateRenewals ? QStringLiteral("Y") : QStringLiteral("N"));
    for (bool ren : {false, true})
        for (int t = 1; t <= 5; ++t) {
            const CommissionTier &tier = ren ? setup.renewal[t - 1] : setup.newBusiness[t - 1];
            // The rate is sent as text for the cast: "12.5" is stored as 0.125.
            update.setParam(rateColumn(ren, t), trimmedZero(tier.ratePercent));
            if (t > 1)
                update.setParam(threshColumn(ren, t), trimmedZero(tier.starts));
        }
    for (int m = 0; m < 12; ++m)
        update.setParam(QString::fromLatin1(kMonths[m]) + QStringLiteral("CUTOFF"), setup.cutoff[m]);
    if (fire)
        for (int f = 0; f < 9; ++f)
            update.setParam(QString::fromLatin1(kFire[f]), setup.fireLimits.value(f).trimmed());
    update.setParam(QStringLiteral("PK_ID"), key);
    update.execute();
    int moved = 0;
    // Only an existing row whose name changed other than in case or surrounding blanks moves
    // policies: "Acme " to "acme" moves nothing.
    if (setup.key != 0 && storedName.trimmed().compare(setup.policyName.trimmed(), Qt::CaseInsensitive) != 0)
        moved = movePoliciesToNewName(connectionName, key, setup.carrier, setup.riskClass, storedName,
                                      setup.policyName.trimmed());
    transaction.commit();
    return moved;
}

void DeleteCommissionSetup(const QString &connectionName, const QString &carrier, const QString &riskClass,
                           const QString &policyName)
{
    Dataset del(connectionName);
    // Deletes every row that matches exactly, with no transaction; policies that carry the name
    // are left as they are.
    del.setSql(QStringLiteral("DELETE FROM POLICYDAT WHERE CARRIERNAME = :CARRIER AND RISKCLASS = :RISKCLASS AND "
                              "POLNAME = :POLNAME"));
    del.setParam(QStringLiteral("CARRIER"), carrier);
    del.setParam(QStringLiteral("RISKCLASS"), riskClass);
    del.setParam(QStringLiteral("POLNAME"), policyName);
    del.execute();
}

} // namespace zqx
