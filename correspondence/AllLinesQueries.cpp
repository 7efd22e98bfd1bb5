// The built-in queries over all lines of business at once: the policy
// summary, the rounding aid, carriers, renewals of every line, certificate
// holders and the vehicle premium reconciliation.
#include "QueryBlocks.h"

namespace zqx::correspondence {

using namespace blocks;

namespace {

// The client columns without the leading account key (the unions put the
// policy's own account key first).
QString clientWithoutKey(bool expand)
{
    // Returns the list unchanged unless it starts with exactly this key text. Example: "
    // Household.PK_ID AS "Accnt. No.", Household.X" becomes " Household.X".
    const QString all = clientColumns(expand);
    const QString key = QStringLiteral(" Household.PK_ID AS \"Accnt. No.\",");
    return all.startsWith(key) ? all.mid(key.size()) : all;
}

// One UNION branch: the detail table, the label written into the LOB column, and whether that
// table has a DEDUCTIBLE column.
struct LineOfBusiness
{
    const char *table;
    const char *lob;
    bool hasDeductible;
};

// Builds one SELECT per line, eleven in all, and joins them with UNION. Every branch must
// therefore give the same columns, in the same order, with matching types: key, status, client
// columns, LOB, policy fields, a sortable renewal text and the deductible. renewalInMonth receives
// c and p once per branch, in the order of the table.
QString renewalsOfAllLines(QueryContext &c, QueryParts &p)
{
    static const LineOfBusiness lines[] = {
        {"DETA", "Auto", true},      {"DETB", "Boat", true},      {"DETC", "Commercial", false},
        {"DETEQ", "EQuake", true},   {"DETF", "Fire", true},      {"DETFLD", "Flood", false},
        {"DETHLTH", "Health", true}, {"DETL", "Life", false},     {"DETS", "Surplus", false},
        {"DETU", "Umbrella", false}, {"DETW", "Work Comp", true},
    };
    QStringList branches;
    const QString client = clientWithoutKey(c.choices.expandClient);
    for (const LineOfBusiness &l : lines) {
        const QString T = QString::fromLatin1(l.table);
        // Writes the renewal as year-month-day text with zero-padded month and day, so it sorts
        // correctly as a string; month 3 and day 7 become "03" and "07".
        const QString renewalText =
            QStringLiteral("CAST(EXTRACT(YEAR FROM %1.RENEWAL) AS VARCHAR(4)) || '-' || LPAD(CAST(EXTRACT(MONTH FROM "
                           "%1.RENEWAL) AS VARCHAR(2)), 2, '0') || '-' || LPAD(CAST(EXTRACT(DAY FROM %1.RENEWAL) AS "
                           "VARCHAR(2)), 2, '0')")
                .arg(T);
        // Lines without a deductible column get an empty VARCHAR(40), so the UNION columns still
        // match in type.
        const QString deductible = l.hasDeductible ? QStringLiteral("CAST(%1.DEDUCTIBLE AS VARCHAR(40))").arg(T)
                                                   : QStringLiteral("CAST('' AS VARCHAR(40))");
        // The LOB label is cast to VARCHAR(12), so every branch's literal has the same type
        // whatever its length.
        QString branch = QStringLiteral("Select %1.FK_ID AS \"Accnt. No.\", %1.STATUS AS \"PS\",").arg(T) + client
            + QStringLiteral(", CAST('%1' AS VARCHAR(12)) AS \"LOB\", %2.POLNUM, %2.INCEPTION, %2.EFFECTIVE, "
                             "%2.RENEWAL, ")
                  .arg(QLatin1String(l.lob), T)
            + renewalText
            + QStringLiteral(" AS \"Sort RENWL\", %1.CANCEL, %1.CARRIER, %1.BROKERNAME, %1.POLICYNAME, %1.PRODUCER, "
                             "%1.POLPERIOD, %1.PREMIUM, ")
                  .arg(T)
            + deductible + QStringLiteral(" AS \"DEDUCTIBLE\"");
        // Each branch keeps live accounts, live policies of that line, and renewals that fall in
        // the chosen month.
        branch += QStringLiteral(" From Household Join %1 on Household.PK_ID = %1.FK_ID Where ").arg(T) + accountLive()
            + QStringLiteral(" and ") + liveTest(T + QStringLiteral(".STATUS")) + QStringLiteral(" and ")
            + renewalInMonth(T + QStringLiteral(".RENEWAL"), c, p);
        branches << branch;
    }
    // UNION, not UNION ALL, also drops rows that are identical across branches.
    return branches.join(QStringLiteral(" Union "));
}

// Certificate holders of the auto line plus the five lines listed below, one UNION branch each.
// The column order is: client columns, status, LOB, holder, policy number, carrier and three
// dates.
QString certificateHolders(bool expand)
{
    struct Holders
    {
        const char *table;
        const char *lob;
    };
    static const Holders lines[] = {{"DETB", "BOAT"}, {"DETC", "COMMERCIAL"}, {"DETF", "FIRE"},
                                    {"DETU", "UMBRELLA"}, {"DETW", "WORK COMP"}};
    const QString client = clientColumns(expand);
    QStringList branches;
    // Auto holders belong to the vehicles, the others to the policy.
    branches << QStringLiteral("Select") + client
            + QStringLiteral(", DETA.STATUS AS \"PS\", CAST('AUTO' AS VARCHAR(12)) AS \"LOB\", DETA_HOLDERS.CERTHOLDER, "
                             "DETA.POLNUM, DETA.CARRIER, DETA.INCEPTION, DETA.EFFECTIVE, DETA.RENEWAL From Household "
                             "Join DETA on Household.PK_ID = DETA.FK_ID Join DETA_AUTOS on DETA_AUTOS.FK_ID = "
                             "DETA.PK_ID Join DETA_HOLDERS on DETA_HOLDERS.FK_ID = DETA_AUTOS.PK_ID Where ")
            + accountLive() + QStringLiteral(" and ") + liveTest(QStringLiteral("DETA.STATUS"));
    // For each table T, the holder table's name is built by appending _HOLDERS, and it is joined
    // on T.PK_ID.
    for (const Holders &h : lines) {
        const QString T = QString::fromLatin1(h.table);
        branches << QStringLiteral("Select") + client
                + QStringLiteral(", %1.STATUS AS \"PS\", CAST('%2' AS VARCHAR(12)) AS \"LOB\", %1_HOLDERS.CERTHOLDER, "
                                 "%1.POLNUM, %1.CARRIER, %1.INCEPTION, %1.EFFECTIVE, %1.RENEWAL From Household Join "
                                 "%1 on Household.PK_ID = %1.FK_ID Join %1_HOLDERS on %1_HOLDERS.FK_ID = %1.PK_ID "
                                 "Where ")
                      .arg(T, QLatin1String(h.lob))
                + accountLive() + QStringLiteral(" and ") + liveTest(T + QStringLiteral(".STATUS"));
    }
    return branches.join(QStringLiteral(" Union "));
}

} // namespace

// Gives the parts of a built-in query for the ids handled here, or nullopt for any other id.
std::optional<QueryParts> allLinesQueryParts(int id, QueryContext &c)
{
    const bool expand = c.choices.expandClient;
    QueryParts p;
    switch (id) {
    // Policy summary from the view, aliased V. Live statuses only; rows are made distinct.
    case 1000:
        p.select = QStringLiteral("Select Distinct VIEW_POLICY_SUMMARY.Stat AS \"PS\", VIEW_POLICY_SUMMARY.Veh_Stat "
                                  "AS \"VS\",")
            + clientColumns(expand)
            + QStringLiteral(", V.LOB, V.PolKind, V.PolNum, V.Inception, V.Effective, V.Renewal, EXTRACT(MONTH FROM "
                             "V.Renewal) AS \"Rnw Mon\", V.Auto_Renew AS \"Auto-Rnw\", V.Cancel, V.Risk, V.Covg, "
                             "V.Carrier, V.Broker AS \"Broker Name\", V.Premium, V.ANN_PREMIUM AS \"Annual Prem.\", "
                             "V.Producer");
        // Shortens the first two columns to the alias V used in the From clause. Any other text in
        // the select naming the view is shortened too.
        p.select.replace(QStringLiteral("VIEW_POLICY_SUMMARY."), QStringLiteral("V."));
        p.from = QStringLiteral(" From Household Join VIEW_POLICY_SUMMARY V on Household.PK_ID = V.FK_ID");
        // Adding "_" to the live letters lets lines without vehicles through, since those show "_"
        // as their vehicle status.
        p.where = QStringLiteral(" Where ") + accountLive() + QStringLiteral(" and ") + liveTest(QStringLiteral("V.Stat"))
            + QStringLiteral(" and ('AIP_' containing V.Veh_Stat)");
        return p;
    // One column per line, taken from the Household field for it. Null or zero-length gives an
    // empty cell; anything else, even blanks, gives "Y".
    case 1001: {
        static const char *marks[][2] = {{"sAutoA", "Autos"},  {"sBoatA", "Boats"}, {"sComA", "Cmrcl"},
                                         {"sQuakeA", "Quake"}, {"sFireA", "Fire"},  {"sFloodA", "Flood"},
                                         {"sHealthA", "Hlth"}, {"sLifeA", "Life"},  {"sUmbA", "Umbr"},
                                         {"sWorkA", "W_Comp"}};
        p.select = QStringLiteral("Select Distinct") + clientColumns(expand);
        for (const auto &m : marks)
            p.select += QStringLiteral(", iif(CHAR_LENGTH(COALESCE(Household.%1, '')) = 0, '', 'Y') AS \"%2\"")
                            .arg(QLatin1String(m[0]), QLatin1String(m[1]));
        p.from = QStringLiteral(" From Household");
        p.where = QStringLiteral(" Where ") + accountLive();
        return p;
    }
    case 1002:
        // Lines without vehicles show "_" as their vehicle status: they count.
        p.select = QStringLiteral("Select Distinct") + clientColumns(expand)
            + QStringLiteral(", VIEW_POLICY_SUMMARY.Carrier");
        p.from = QStringLiteral(" From Household Join VIEW_POLICY_SUMMARY on Household.PK_ID = "
                                "VIEW_POLICY_SUMMARY.FK_ID");
        // Tests status 'A' directly rather than through liveTest, so only active accounts and
        // policies count.
        p.where = QStringLiteral(" Where Household.Status = 'A' and VIEW_POLICY_SUMMARY.Stat = 'A' and "
                                 "VIEW_POLICY_SUMMARY.Veh_Stat IN ('A', '_')");
        return p;
    // The whole UNION is built in select, and the from and where of p are not set here. orderBy is
    // cleared so nothing is appended after the last branch.
    case 1003:
        p.select = renewalsOfAllLines(c, p);
        p.orderBy.clear();
        return p;
    case 1004:
        p.select = certificateHolders(expand);
        p.orderBy.clear();
        return p;
    // Lists policies whose premium, rounded to cents, differs from the sum of their active
    // vehicles' premiums. Difference is the vehicle total minus the policy premium: a 500.00
    // policy with vehicles at 200.00 and 250.00 gives -50.00.
    case 18:
        p.select = QStringLiteral(
            "Select DETA.FK_ID AS \"Accnt. No.\", DETA.POLNUM, CAST(DETA.PREMIUM AS DECIMAL(18,2)) AS \"Pol Premium\", "
            "CAST(SUM(DETA_AUTOS.PREMIUM) AS DECIMAL(18,2)) AS \"Total Vehicle Premium\", "
            "CAST(SUM(DETA_AUTOS.PREMIUM) AS DECIMAL(18,2)) - CAST(DETA.PREMIUM AS DECIMAL(18,2)) AS \"Difference\"");
        p.from = QStringLiteral(" From DETA Join DETA_AUTOS on DETA.PK_ID = DETA_AUTOS.FK_ID");
        // Policy numbers containing the escaped character are left out. A null POLNUM counts as
        // not containing it.
        p.where = QStringLiteral(" Where DETA.STATUS = 'A' and DETA_AUTOS.STATUS = 'A' and "
                                 "POSITION('\u00bb' IN COALESCE(DETA.POLNUM, '')) = 0");
        // The STATUS columns are grouped too, but Where fixes both to 'A', so each policy still
        // forms one group. Having keeps only the mismatches.
        p.groupBy = QStringLiteral(" Group By DETA.FK_ID, DETA.POLNUM, DETA.PREMIUM, DETA.STATUS, DETA_AUTOS.STATUS "
                                   "Having CAST(DETA.PREMIUM AS DECIMAL(18,2)) <> CAST(SUM(DETA_AUTOS.PREMIUM) AS "
                                   "DECIMAL(18,2))");
        p.orderBy = QStringLiteral(" Order By DETA.PolNum");
        return p;
    default:
        return std::nullopt;
    }
}

} // namespace zqx::correspondence
