// The two views that merge the thirteen policy tables into one list.
//
// Both join their branches with UNION ALL: a plain UNION would fold two
// identical rows (two alike vehicles of one policy, two alike policies of one
// account) into one and lose a premium from every total. Joined texts
// replace each missing piece with an empty text, so one empty column does
// not empty the whole text. Constant texts are cast to VARCHAR: a union of
// plain literals is CHAR and would pad 'Auto' to the longest line name.
#include "SchemaSteps.h"

#include "core/db/SchemaUpgrader.h"
#include "core/app/TraceLog.h"

namespace zqx::schema_steps {

using Rules = SchemaUpgrader::Rules;

namespace {

// A text piece, empty when null.
QString t(const QString &column)
{
    // For example, t("V.BI") gives COALESCE(V.BI, ''), so a null piece adds nothing to a joined
    // text.
    return QStringLiteral("COALESCE(%1, '')").arg(column);
}

// A number as text, empty when null.
QString n(const QString &column)
{
    // The cast lets a numeric column take part in || joins. A null value becomes an empty text,
    // not a null whole text.
    return QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(40)), '')").arg(column);
}

// Treats the period as a number of months: a premium of 600 over a period of 6 gives 600 * 12 / 6
// = 1200. A null or zero period gives 0 instead of dividing by zero.
QString annualPremium(const QString &premium, const QString &period)
{
    // Multiplied before dividing, so a period that divides the year gives
    // the exact amount.
    return QStringLiteral("IIF(COALESCE(%2, 0) = 0, 0, CAST(%1 * 12 / %2 AS NUMERIC(18,2)))").arg(premium, period);
}

// One entry per policy table after the auto line; policySummaryViewSql turns each into one SELECT
// over that table aliased as T.
struct Line
{
    // The table the branch reads, inserted unquoted into FROM.
    const char *table;
    // The line name, cast to VARCHAR(15) as the LOB column.
    const char *lob;
    // polkind, risk and covg are SQL expressions over T that fill the POLKIND, RISK and COVG
    // columns.
    QString polkind;
    QString risk;
    QString covg;
    // Selects which of the four lender expressions lenders() returns.
    enum Lenders { Both, First, None } lenders;
};

// Always returns four expressions, so every branch keeps the view's count of 24 columns. First
// blanks the second lender; None fills all four with 'N/A'.
QString lenders(Line::Lenders kind)
{
    switch (kind) {
    case Line::Both:
        return QStringLiteral("T.LENDER1_NAME, T.LENDER1_LOAN_NUMBER, T.LENDER2_NAME, T.LENDER2_LOAN_NUMBER");
    case Line::First:
        return QStringLiteral("T.LENDER1_NAME, T.LENDER1_LOAN_NUMBER, '', ''");
    case Line::None:
        // None leaves the switch, and so does any value outside the enum; both reach the 'N/A'
        // return.
        break;
    }
    return QStringLiteral("'N/A', 'N/A', 'N/A', 'N/A'");
}

// Five parts joined by two spaces. A part that does not apply yields '', but its separator stays,
// so gaps can widen between the pieces that are shown.
QString commercialCoverage()
{
    // Only when GENLIAB is 'Y'. A missing occurrence or aggregate limit is written as **MISSING**
    // rather than left out.
    const QString gl = QStringLiteral(
        "IIF(T.GENLIAB = 'Y', 'GL: ' || "
        "IIF(COALESCE(T.GL_EA_OCC, '') = '', 'Each Occ: **MISSING** ', 'Each Occ: ' || T.GL_EA_OCC || ' ') || "
        "IIF(COALESCE(T.GL_AGG, '') = '', 'Aggr: **MISSING**', 'Aggr: ' || T.GL_AGG), '')");
    // The CSL flag wins. Otherwise the BI/PD text appears only when CAUTO_BI is not blank, and the
    // PD part falls back to empty.
    const QString autoLiability = QStringLiteral(
        "IIF(T.GL_CSL = 'Y', 'CSL Auto: ' || %1 || '/' || %2, "
        "IIF(COALESCE(T.CAUTO_BI, '') <> '', 'Auto BI/PD: ' || T.CAUTO_BI || '/' || %3, ''))")
                                      .arg(n(QStringLiteral("T.GL_CSL_OCC")), n(QStringLiteral("T.GL_CSL_ANN_AGR_PROD")),
                                           t(QStringLiteral("T.CAUTO_PD")));
    // A null amount makes the > 0 test unknown, and IIF then takes the '' branch.
    const QStringList parts{
        QStringLiteral("IIF(T.BUILDING > 0, 'Bldg: ' || T.BUILDING, '')"),
        QStringLiteral("IIF(T.CONT_AMT > 0, 'Cont: ' || T.CONT_AMT, '')"),
        gl,
        QStringLiteral("IIF(COALESCE(T.GL_PROD_COMP_OPS, '') <> '', 'Prod/Comp-Ops: ' || T.GL_PROD_COMP_OPS, '')"),
        autoLiability,
    };
    return parts.join(QStringLiteral(" || '  ' || "));
}

// The lines of business after the auto line, in the views' order.
QList<Line> otherLines()
{
    // The separator placed between two pieces of the risk text.
    const QString blank = QStringLiteral(" || ' ' || ");
    // Eleven entries. The Boat entry puts a backquote and a space between the hull length and the
    // make.
    return {
        {"DETB", "Boat", QStringLiteral("T.BOATTYPE"),
         n(QStringLiteral("T.HULL_YEAR")) + blank + n(QStringLiteral("T.HULL_LENGTH")) + QStringLiteral(" || '` ' || ")
             + t(QStringLiteral("T.HULL_MAKE")),
         QStringLiteral("'Boat Damage: ' || %1 || '  Liability: ' || %2")
             .arg(n(QStringLiteral("T.TOTAL_VALUE")), t(QStringLiteral("T.LIABILITY"))),
         Line::First},
        {"DETF", "Fire", QStringLiteral("T.POLTYPE"), QStringLiteral("T.ADDRESS1"),
         QStringLiteral("'Dwelling: ' || %1 || ', Pers. Prop: ' || %2 || ', Sep. Struc: ' || %3 || ', Liability: ' || %4")
             .arg(n(QStringLiteral("T.DWELLAMT")), n(QStringLiteral("T.PERSPROP")), n(QStringLiteral("T.SEPSTRUC")),
                  n(QStringLiteral("T.LIABILITY"))),
         Line::Both},
        {"DETEQ", "Earthquake", QStringLiteral("T.POLTYPE"), QStringLiteral("T.ADDRESS1"),
         QStringLiteral("'Deduct: ' || ") + n(QStringLiteral("T.DEDUCTIBLE")), Line::Both},
        {"DETFLTR", "Inland Marine", QStringLiteral("'N/A'"), QStringLiteral("'See policy details.'"),
         QStringLiteral("'Deduct: ' || ") + n(QStringLiteral("T.DEDUCTIBLE")), Line::Both},
        {"DETU", "Umbrella", QStringLiteral("T.POLTYPE"), QStringLiteral("'Increased Liab.'"),
         QStringLiteral("'Limit: ' || ") + n(QStringLiteral("T.LIABILITY")), Line::None},
        {"DETL", "Life", QStringLiteral("T.POLICYTYPE"),
         t(QStringLiteral("T.FIRSTNAME")) + blank + t(QStringLiteral("T.LASTNAME")),
         QStringLiteral("'Face: ' || ") + n(QStringLiteral("T.AMTOFINS")), Line::None},
        {"DETC", "Commercial", QStringLiteral("T.POLTYPENAME"),
         t(QStringLiteral("T.DBA")) + QStringLiteral(" || ' - ' || ") + t(QStringLiteral("T.ADDRESS1")),
         commercialCoverage(), Line::Both},
        {"DETW", "WorkComp", QStringLiteral("T.POLICYNAME"),
         t(QStringLiteral("T.DBA")) + QStringLiteral(" || ' - ' || ") + t(QStringLiteral("T.ADDRESS1")),
         QStringLiteral("'See policy for coverage details.'"), Line::None},
        {"DETHLTH", "Health", QStringLiteral("T.POLICYNAME"), QStringLiteral("T.INSDNAME"),
         QStringLiteral("'Group: ' || ") + t(QStringLiteral("T.GROUPNAME")), Line::None},
        {"DETFLD", "Flood", QStringLiteral("T.POLICYNAME"), QStringLiteral("T.ADDRESS1"),
         QStringLiteral("'Bldg: ' || %1 || ' / Cont: ' || %2")
             .arg(n(QStringLiteral("T.BLDGCOVG")), n(QStringLiteral("T.CONTCOVG"))),
         Line::Both},
        {"DETS", "Misc/Surplus ",
         t(QStringLiteral("T.POLICYTYPE")) + QStringLiteral(" || ' - ' || ") + t(QStringLiteral("T.POLICYNAME")),
         t(QStringLiteral("T.COVERAGE_1")) + blank + t(QStringLiteral("T.COVERAGE_2")),
         QStringLiteral("%1 || ': ' || %2 || ' ' || %3 || ': ' || %4")
             .arg(t(QStringLiteral("T.COVERAGE_1")), n(QStringLiteral("T.COVERAGE_1_AMOUNT")),
                  t(QStringLiteral("T.COVERAGE_2")), n(QStringLiteral("T.COVERAGE_2_AMOUNT"))),
         Line::Both},
    };
}

// "No" when the policy's renewal is stopped, else "Yes".
QString autoRenew()
{
    // Casting the first result makes the IIF's type VARCHAR, not CHAR. A null flag gives 'Yes'.
    return QStringLiteral("IIF(T.AUTO_RENEW_DEFEAT = 'Y', CAST('No' AS VARCHAR(3)), 'Yes')");
}

// The definition first, then the three grants of viewGrants, run as one list by the caller.
QStringList viewScript(const QString &view, const QString &definition)
{
    QStringList script{definition};
    script << SchemaUpgrader::viewGrants(view);
    return script;
}

} // namespace

// Builds the auto branch, one branch per otherLines entry and a Financial branch, then joins them
// with UNION ALL under one column list.
QString policySummaryViewSql()
{
    QStringList branches;
    // The LEFT OUTER JOIN gives one row per vehicle, and a policy with no vehicles still gets one
    // row whose vehicle columns are null, with '?' as VEH_STAT. The vehicle's premium and producer
    // are used, so a policy's premium is split across its vehicles.
    branches << QStringLiteral("SELECT T.FK_ID, T.STATUS, CAST('Auto' AS VARCHAR(15)), COALESCE(V.STATUS, '?'), "
                               "V.SPECVEH, T.POLNUM, V.EFFECTIVE, T.EFFECTIVE, T.RENEWAL, %6, V.INCEPTION, V.CANCEL, "
                               "%1 || ' ' || COALESCE(V.VEHMAKE, 'Make?') || ' ' || COALESCE(V.VEHMODEL, '?') || "
                               "'  VIN: ' || COALESCE(V.VIN, 'Missing'), "
                               "' BI: ' || %2 || '  PD: ' || COALESCE(V.PD, ' ') || '  UM: ' || COALESCE(V.UM, ' ') || "
                               "' UIM: ' || COALESCE(V.UIM, ' ') || '  UMPD: ' || %3 || "
                               "'  Comp: ' || COALESCE(TRIM(V.COMP), '') || '   Coll: ' || %4, "
                               "T.CARRIER, T.BROKERNAME, V.PRODUCER, V.PREMIUM, T.POLPERIOD, %5, "
                               "V.LENDER1_NAME, V.LENDER1_LOAN_NUMBER, '', '' "
                               "FROM DETA T LEFT OUTER JOIN DETA_AUTOS V ON V.FK_ID = T.PK_ID")
                    .arg(t(QStringLiteral("V.CARYEAR")), t(QStringLiteral("V.BI")), t(QStringLiteral("V.UMPD")),
                         t(QStringLiteral("V.COLL")),
                         annualPremium(QStringLiteral("V.PREMIUM"), QStringLiteral("T.POLPERIOD")), autoRenew());
    // Every branch repeats T.EFFECTIVE for both EFFECTIVE and POLICYEFFDATE and uses '_' as
    // VEH_STAT. %8 takes the autoRenew expression and %7 the table.
    for (const Line &line : otherLines())
        branches << QStringLiteral("SELECT T.FK_ID, T.STATUS, CAST('%1' AS VARCHAR(15)), '_', %2, T.POLNUM, "
                                   "T.EFFECTIVE, T.EFFECTIVE, T.RENEWAL, %8, T.INCEPTION, T.CANCEL, %3, %4, "
                                   "T.CARRIER, T.BROKERNAME, T.PRODUCER, T.PREMIUM, T.POLPERIOD, %5, %6 FROM %7 T")
                        .arg(QLatin1String(line.lob), line.polkind, line.risk, line.covg,
                             annualPremium(QStringLiteral("T.PREMIUM"), QStringLiteral("T.POLPERIOD")),
                             lenders(line.lenders), QLatin1String(line.table), autoRenew());
    // A fund's value is shown in whole units; a value past the range of a
    // 9-digit number must not break the whole list.
    branches << QStringLiteral("SELECT T.FK_ID, T.STATUS, CAST('Financial' AS VARCHAR(15)), '_', T.PRODUCTTYPE, "
                               "T.CONTRACT_NUM, CAST(NULL AS DATE), CAST(NULL AS DATE), CAST(NULL AS DATE), "
                               "CAST('No' AS VARCHAR(3)), T.DATE_OPEN, T.DATE_CLOSED, "
                               "'Tol: ' || COALESCE(T.RISKTOLERANCE, ''), "
                               "'Face: ' || COALESCE(CAST(CAST(T.FUNDVALUE AS NUMERIC(18,0)) AS VARCHAR(40)), ''), "
                               "T.PRODUCTPROVIDER, 'N/A', T.PRODUCER, CAST(NULL AS NUMERIC(18,2)), "
                               "CAST(NULL AS SMALLINT), CAST(NULL AS NUMERIC(18,2)), 'N/A', 'N/A', 'N/A', 'N/A' "
                               "FROM DETINVEST T");
    // CREATE OR ALTER keeps the view's name and grants while its body is replaced, and the column
    // list fixes the 24 names whatever each branch calls its expressions.
    return QStringLiteral("CREATE OR ALTER VIEW VIEW_POLICY_SUMMARY (FK_ID, STAT, LOB, VEH_STAT, POLKIND, POLNUM, "
                          "EFFECTIVE, POLICYEFFDATE, RENEWAL, AUTO_RENEW, INCEPTION, CANCEL, RISK, COVG, CARRIER, "
                          "BROKER, PRODUCER, PREMIUM, POLPERIOD, ANN_PREMIUM, LENDER1, LENDER1_LOAN_NO, LENDER2, "
                          "LENDER2_LOAN_NO) AS\n")
        + branches.join(QStringLiteral("\nUNION ALL\n"));
}

// A smaller view with 7 columns. Unlike the policy summary, the auto line reads DETA directly, so
// each auto policy gives one row with its policy-level annual premium.
QString carrierReportViewSql()
{
    QStringList branches;
    // Twelve lines in total. Each pair gives the table and the LOB text, and every table must have
    // the columns the branch selects.
    const QList<std::pair<const char *, const char *>> lines{
        {"DETA", "Auto"},         {"DETB", "Boat"},       {"DETF", "Fire"},       {"DETEQ", "Earthquake"},
        {"DETFLTR", "Inland Marine"}, {"DETU", "Umbrella"}, {"DETL", "Life"},     {"DETC", "Commercial"},
        {"DETW", "WorkComp"},     {"DETHLTH", "Health"},  {"DETFLD", "Flood"},    {"DETS", "Misc/Surplus"},
    };
    for (const auto &[table, lob] : lines)
        branches << QStringLiteral("SELECT T.FK_ID, T.STATUS, CAST('%1' AS VARCHAR(15)), T.CARRIER, T.BROKERNAME, "
                                   "T.PRODUCER, %2 FROM %3 T")
                        .arg(QLatin1String(lob),
                             annualPremium(QStringLiteral("T.PREMIUM"), QStringLiteral("T.POLPERIOD")),
                             QLatin1String(table));
    // The null premium is cast to the same numeric type the other branches give ANN_PREMIUM.
    branches << QStringLiteral("SELECT T.FK_ID, T.STATUS, CAST('Financial' AS VARCHAR(15)), T.PRODUCTPROVIDER, "
                               "'N/A', T.PRODUCER, CAST(NULL AS NUMERIC(18,2)) FROM DETINVEST T");
    return QStringLiteral("CREATE OR ALTER VIEW VIEW_FOR_CARRIER_REPT (FK_ID, STAT, LOB, CARRIER, BROKER, PRODUCER, "
                          "PREMIUM) AS\n")
        + branches.join(QStringLiteral("\nUNION ALL\n"));
}

// With exclusive set, recordKeyedStep checks isExclusive before the work. When others are
// connected, the user is warned, the connection is closed and termination is requested. The step
// is not recorded, and run() stops either by SilentAbort or by finding the connection closed.
void CreateViewForCarrierReport(SchemaUpgrader &u, const QString &key)
{
    Rules rules;
    rules.exclusive = true;
    u.recordKeyedStep(key, rules, [&u] {
        u.runInTransaction(viewScript(QStringLiteral("VIEW_FOR_CARRIER_REPT"), carrierReportViewSql()));
        return true;
    });
}

void RecreatePolSumView(SchemaUpgrader &u, const QString &key)
{
    // Logged at every start, even when the step is already recorded.
    WriteLog(QStringLiteral("RecreatePolSum"));
    // Runs once per database; later changes to the view's SQL reach existing databases only
    // through a new key.
    u.recordKeyedStep(key, Rules{}, [&u] {
        // Replaced in place rather than dropped first: a missing view is
        // created, and objects that read the old one keep working.
        u.runInTransaction(viewScript(QStringLiteral("VIEW_POLICY_SUMMARY"), policySummaryViewSql()));
        return true;
    });
}

} // namespace zqx::schema_steps
