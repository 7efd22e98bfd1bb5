// The built-in queries over policies: renewals, policy lists, user fields,
// coverage gaps and the queries over all lines.
#include "QueryBlocks.h"

namespace zqx::correspondence {

using namespace blocks;

namespace {

// One line of business: the detail table joined to Household, and the key under which its
// user-field captions are read.
struct Line
{
    const char *table;
    const char *polType; // key of the user-field captions
};

// Maps an id to its line by range, testing the upper bounds in order; 605 is past 600 and under
// 650, so it gives DETF with Fire, and any id of 950 or more gives DETW.
Line lineFor(int id)
{
    if (id < 100)
        return {"DETA", "Auto"};
    if (id < 200)
        return {"DETB", "Boat"};
    if (id < 400)
        return {"DETC", "Commercial"};
    if (id < 600)
        return {"DETEQ", "Earthquake"};
    if (id < 650)
        return {"DETF", "Fire"};
    if (id < 700)
        return {"DETHLTH", "Health"};
    if (id < 800)
        return {"DETL", "Life"};
    if (id < 850)
        return {"DETS", "Surplus"};
    if (id < 900)
        return {"DETFLD", "Flood"};
    if (id < 950)
        return {"DETU", "Umbrella"};
    return {"DETW", "Work Comp"};
}

QString t(const Line &l)
{
    return QString::fromLatin1(l.table);
}

// An inner join on the household key, so only accounts with at least one row in the table appear,
// one row per policy unless the select is distinct.
QString joinPolicy(const QString &table)
{
    return QStringLiteral(" From Household Join %1 on Household.PK_ID = %1.FK_ID").arg(table);
}

// Policy status test on the table's STATUS column, built by the same liveTest that the vehicle
// status tests use.
QString policyLive(const QString &table)
{
    return liveTest(table + QStringLiteral(".STATUS"));
}

// Renewals: account live, policy live, renewal in the month.
QueryParts renewal(int id, QueryContext &c)
{
    // The id picks the table by range and the columns by case; 712 and 713 both land on DETL but
    // differ in their columns and filters.
    const bool expand = c.choices.expandClient;
    const Line l = lineFor(id);
    const QString T = t(l);
    QueryParts p;
    // Captions are read for the line's key on the query's connection and handed to userFields,
    // which also takes p, so it runs while p is built and before p.select and p.where are set.
    const PolicyUserCaptions captions = getPolicyUserCaption(c.connectionName, QString::fromLatin1(l.polType));
    QString extra;
    // The shared start of most cases: carrier, broker, policy number, renewal, then autoRenewal
    // and term of the table; it has no trailing comma, so each case opens its own part with one.
    const QString common = QStringLiteral("%1.Carrier, %1.BrokerName, %1.PolNum, %1.Renewal, ").arg(T)
        + autoRenewal(T) + QStringLiteral(", ") + term(T);
    switch (id) {
    // Only the auto renewal lists vehicle columns, which needs the DETA_AUTOS join added below.
    case 5:
        extra = common
            + QStringLiteral(", DETA_AUTOS.CarYear AS \"Year\", DETA_AUTOS.VehMake AS \"Make\", DETA_AUTOS.VehModel "
                             "AS \"Model\", DETA.Premium, DETA.Producer AS \"Pol Producer\", DETA.Producer AS "
                             "\"Veh Producer\", ")
            + userFields(T, captions, p);
        break;
    case 205:
        extra = common
            + QStringLiteral(", DETC.Building, DETC.Bldg_Coins, DETC.Bldg_Ded, DETC.Cont_AMT AS \"Contents\", "
                             "DETC.Cont_Coins, DETC.Cont_Ded, DETC.Other_Equip_Amt AS \"Other Equip\", "
                             "DETC.Other_Equip_Coins, DETC.Other_Equip_Ded, DETC.SIC, DETC.Premium, DETC.Producer, ")
            + userFields(T, captions, p);
        break;
    // Fire builds its own list instead of common, putting premium before renewal and adding situs,
    // coverage and lender columns.
    case 605:
        extra = QStringLiteral("DETF.Carrier, DETF.BrokerName, DETF.PolNum, DETF.Premium, DETF.Renewal, ")
            + autoRenewal(T) + QStringLiteral(", ") + term(T)
            + QStringLiteral(", DETF.VestingName, DETF.Address1 AS \"Situs Addr\", DETF.City AS \"Situs City\", "
                             "DETF.State AS \"Sit.ST\", DETF.Zip AS \"Sit.Zip\", DETF.PolType AS \"Policy Type\", "
                             "DETF.PolForm AS \"Policy Form\", DETF.PROTCLASS AS \"Prot Class\", LPAD(DETF.DwellAmt, "
                             "10) AS \"Dwelling\", LPAD(DETF.SepStruc, 10) AS \"Sep Struc\", LPAD(DETF.PersProp, 10) "
                             "AS \"Pers Prop\", LPAD(DETF.Liability, 10) AS \"Liability\", LPAD(DETF.Medical, 10) AS "
                             "\"Medical\", DETF.Producer, DETF.Lender1_Name, DETF.Lender1_Loan_Number, "
                             "DETF.lienholderpays, DETF.Lender2_Name, DETF.Lender2_Loan_Number, ")
            + userFields(T, captions, p);
        break;
    // Health and life pass true to term, as their policy lists do through listHead.
    case 651:
        extra = QStringLiteral("DETHLTH.Carrier, DETHLTH.BrokerName, DETHLTH.PolNum, DETHLTH.PolType AS "
                               "\"Type/Desc\", DETHLTH.Renewal, ")
            + autoRenewal(T) + QStringLiteral(", ") + term(T, true)
            + QStringLiteral(", DETHLTH.Premium, DETHLTH.APTC, DETHLTH.APTCredit AS \"APTC credit\", "
                             "DETHLTH.APTCRemainder AS \"APTC Premium\", DETHLTH.Producer, ")
            + userFields(T, captions, p);
        break;
    case 712:
        // 712 has no userFields, so its column list ends on the premium without a trailing comma.
        extra = QStringLiteral("DETL.Carrier, DETL.BrokerName, DETL.PolNum, DETL.RENEWAL, ") + autoRenewal(T)
            + QStringLiteral(", ") + term(T, true) + QStringLiteral(", DETL.CANCEL, DETL.PREMIUM");
        break;
    case 713:
        extra = QStringLiteral("DETL.Carrier, DETL.BrokerName, DETL.PolNum, DETL.Renewal, ") + autoRenewal(T)
            + QStringLiteral(", ") + term(T, true) + QStringLiteral(", DETL.Premium, DETL.Producer, ")
            + userFields(T, captions, p);
        break;
    case 903:
        extra = QStringLiteral("DETU.Carrier, DETU.BrokerName, DETU.PolNum, DETU.PolType, DETU.Renewal, ")
            + autoRenewal(T) + QStringLiteral(", ") + term(T)
            + QStringLiteral(", DETU.Premium, DETU.Producer, ") + userFields(T, captions, p);
        break;
    // The remaining renewal ids take the common columns plus premium and producer of whichever
    // table lineFor chose.
    default: // 102, 405, 801, 851, 953
        extra = common + QStringLiteral(", %1.Premium, %1.Producer, ").arg(T) + userFields(T, captions, p);
        break;
    }
    // The policy status comes first under the alias PS, then the client columns, then the columns
    // of the case.
    p.select = QStringLiteral("Select Distinct %1.STATUS AS \"PS\",").arg(T) + clientColumns(expand)
        + QStringLiteral(", ") + extra;
    p.from = joinPolicy(T);
    // Only the auto renewal joins the vehicle rows, giving one row per vehicle before Distinct is
    // applied.
    if (id == 5)
        p.from += QStringLiteral(" Join DETA_AUTOS on DETA.PK_ID = DETA_AUTOS.FK_ID");
    // Account and policy must both be live and the renewal must fall in the chosen month;
    // renewalInMonth also receives the context and the parts.
    p.where = QStringLiteral(" Where ") + accountLive() + QStringLiteral(" and ") + policyLive(T)
        + QStringLiteral(" and ") + renewalInMonth(T + QStringLiteral(".RENEWAL"), c, p);
    // 712 alone also requires a renewal date and gets no clientOnlySelect; every other renewal id
    // gets a client-only select over the same client columns.
    if (id == 712)
        p.where += QStringLiteral(" and DETL.RENEWAL is not null");
    else
        p.clientOnlySelect = QStringLiteral("Select Distinct") + clientColumns(expand);
    return p;
}

// The common columns of the policy lists.
QString listHead(const QString &T, bool permanent)
{
    // permanent goes straight to term; the health and life lists pass true and every other list
    // passes false.
    return QStringLiteral("%1.Inception, %1.Effective, %1.Renewal, ").arg(T) + autoRenewal(T) + QStringLiteral(", ")
        + term(T, permanent) + QStringLiteral(", %1.CANCEL, %1.BUSINESS_TYPE AS \"Bus. Type\"").arg(T);
}

QString location(const QString &T)
{
    // Location columns under their own aliases, used by the boat, commercial, earthquake and flood
    // lists.
    return QStringLiteral("%1.Address1 AS \"Loc. Addr.\", %1.City AS \"Loc. City\", %1.State AS \"Loc. St.\", "
                          "%1.Zip AS \"Loc. Zip\"")
        .arg(T);
}

std::optional<QueryParts> policyList(int id, QueryContext &c)
{
    const bool expand = c.choices.expandClient;
    const QString client = clientColumns(expand);
    QueryParts p;
    QString T;
    QString cols;
    // distinct is turned off for 17 and 808, whose selects then keep duplicate rows; excl is
    // turned off for 1, 17 and 1500, which then get no client-only select.
    bool distinct = true;
    bool excl = true;
    // Captions are fetched only in the case that needs them, under that line's key.
    auto captions = [&](const char *polType) { return getPolicyUserCaption(c.connectionName, QLatin1String(polType)); };
    switch (id) {
    case 1:
        // Lists each live vehicle row of a live auto policy; the vehicle join and the vehicle
        // status test are added below for 1 and 17.
        T = QStringLiteral("DETA");
        excl = false;
        cols = QStringLiteral("DETA.STATUS AS \"PS\", DETA_AUTOS.STATUS AS \"VS\",") + client
            + QStringLiteral(", DETA.POLNUM, DETA.Carrier, DETA_AUTOS.FirstName || ' ' || DETA_AUTOS.LastName AS "
                             "\"Rated Driver\", DETA_AUTOS.SEX AS \"Gender\", DETA_AUTOS.DriverAge AS \"Age\", "
                             "DETA_AUTOS.EFFECTIVE, DETA_AUTOS.INCEPTION, DETA.CANCEL, DETA_AUTOS.RATECLASS, "
                             "DETA_AUTOS.DISCOUNT, DETA_AUTOS.CARSYMBOL, DETA_AUTOS.CARYEAR, DETA_AUTOS.VEHMAKE, "
                             "DETA_AUTOS.VEHMODEL, DETA_AUTOS.BI, DETA_AUTOS.PD, DETA_AUTOS.UM, DETA_AUTOS.UMPD, "
                             "DETA_AUTOS.PIP, DETA_AUTOS.GB, DETA_AUTOS.MED, DETA_AUTOS.COMP, DETA_AUTOS.COLL, "
                             "DETA_AUTOS.GLASS, DETA_AUTOS.RENTAL_CAR, DETA_AUTOS.TOWING, DETA_AUTOS.YesDiscoun, "
                             "DETA.PRODUCER AS \"Veh Producer\", ")
            + userFields(T, captions("Auto"), p);
        break;
    // 16 is the auto list without vehicle columns, so it gets no vehicle join and keeps its
    // client-only select.
    case 16:
        T = QStringLiteral("DETA");
        cols = QStringLiteral("DETA.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETA.PolNum, DETA.Carrier, DETA.BrokerName, ") + listHead(T, false)
            + QStringLiteral(", DETA.Premium, DETA.Producer, ") + userFields(T, captions("Auto"), p);
        break;
    // 17 lists garaging addresses and VINs per vehicle, with neither Distinct nor userFields.
    case 17:
        T = QStringLiteral("DETA");
        distinct = false;
        excl = false;
        cols = QStringLiteral("DETA.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETA.Carrier, DETA.BrokerName, DETA.PolNum, DETA.RENEWAL, DETA.EFFECTIVE, "
                             "DETA.INCEPTION, DETA.PREMIUM, DETA.PRODUCER, DETA_AUTOS.Address1 AS \"Gar. "
                             "Addr.\", DETA_AUTOS.City AS \"Gar. City\", DETA_AUTOS.State AS \"Gar. St.\", "
                             "DETA_AUTOS.Zip AS \"Gar. Zip\", DETA_AUTOS.CarYear, DETA_AUTOS.VehMake, "
                             "DETA_AUTOS.VehModel, DETA_AUTOS.VIN");
        break;
    case 108:
        T = QStringLiteral("DETB");
        cols = QStringLiteral("DETB.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETB.PolNum, DETB.Carrier, DETB.BrokerName, ") + listHead(T, false)
            + QStringLiteral(", DETB.Premium, DETB.Producer, ") + location(T) + QStringLiteral(", ")
            + userFields(T, captions("Boat"), p);
        break;
    case 211:
        T = QStringLiteral("DETC");
        cols = QStringLiteral("DETC.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETC.Carrier, DETC.BrokerName, DETC.PolNum, ") + listHead(T, false)
            + QStringLiteral(", DETC.Building, DETC.Bldg_Coins, DETC.Bldg_Ded, DETC.Cont_AMT AS \"Contents\", "
                             "DETC.Cont_Coins, DETC.Cont_Ded, DETC.Other_Equip_Amt AS \"Other Equip\", "
                             "DETC.Other_Equip_Coins, DETC.Other_Equip_Ded, DETC.PREMIUM, DETC.Producer, ")
            + location(T) + QStringLiteral(", ") + userFields(T, captions("Commercial"), p);
        break;
    case 404:
        T = QStringLiteral("DETEQ");
        cols = QStringLiteral("DETEQ.STATUS AS \"PS\",") + client + QStringLiteral(", DETEQ.Carrier, DETEQ.PolNum, ")
            + listHead(T, false)
            + QStringLiteral(", DETEQ.ADDRESS1 AS \"Risk Address\", DETEQ.CITY AS \"Risk City\", DETEQ.STATE AS "
                             "\"Risk State\", DETEQ.ZIP AS \"Risk Zip\", DETEQ.PREMIUM, DETEQ.Producer, ")
            + location(T) + QStringLiteral(", ") + userFields(T, captions("Earthquake"), p);
        break;
    case 602:
        T = QStringLiteral("DETF");
        cols = QStringLiteral("DETF.STATUS AS \"PS\",") + client + QStringLiteral(", DETF.PolNum, ")
            + listHead(T, false)
            + QStringLiteral(", DETF.VestingName, DETF.Address1 AS \"Situs Addr\", DETF.City AS \"Situs City\", "
                             "DETF.State AS \"Sit.ST\", DETF.Zip AS \"Sit.Zip\", LPAD(DETF.DwellAmt, 10) AS "
                             "\"Dwelling\", LPAD(DETF.SepStruc, 10) AS \"Sep Struc\", LPAD(DETF.PersProp, 10) AS "
                             "\"Pers Prop\", LPAD(DETF.LossAssess, 10) AS \"Loss Assmnt\", LPAD(DETF.Liability, 10) "
                             "AS \"Liability\", LPAD(DETF.Medical, 10) AS \"Medical\", LPAD(DETF.LossOfUse, 10) AS "
                             "\"Loss Of Use\", LPAD(DETF.Money, 10) AS \"Cash\", LPAD(DETF.Security, 10) AS "
                             "\"Securities\", LPAD(DETF.ComputCov, 10) AS \"Computer\", LPAD(DETF.Guns, 10) AS "
                             "\"Guns\", LPAD(DETF.Jewelry, 10) AS \"Jewls/Furs\", LPAD(DETF.Silverware, 10) AS "
                             "\"Silverware\", DETF.BldgRepl, DETF.ContentRep, DETF.PROTCLASS AS \"Prot Class\", "
                             "DETF.Premium, DETF.Deductible, DETF.Carrier, DETF.BrokerName, DETF.PolicyName, "
                             "DETF.PolType AS \"Policy Type\", DETF.PolForm AS \"Policy Form\", DETF.RiskClass AS "
                             "\"Risk Class\", DETF.Producer, DETF.Lender1_Name, DETF.Lender1_Loan_Number, "
                             "DETF.lienholderpays, DETF.Lender2_Name, DETF.Lender2_Loan_Number, ")
            + userFields(T, captions("Fire"), p);
        break;
    case 658:
        T = QStringLiteral("DETHLTH");
        cols = QStringLiteral("DETHLTH.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETHLTH.Carrier, DETHLTH.PolicyName AS \"Pol Name\", DETHLTH.PolType AS "
                             "\"Type/Desc.\", DETHLTH.BrokerName, DETHLTH.PolNum, ")
            + listHead(T, true)
            + QStringLiteral(", DETHLTH.Premium, DETHLTH.APTC, DETHLTH.APTCredit AS \"APTC credit\", "
                             "DETHLTH.APTCRemainder AS \"APTC Premium\", DETHLTH.Producer, ")
            + userFields(T, captions("Health"), p);
        break;
    case 710:
        T = QStringLiteral("DETL");
        cols = client + QStringLiteral(", DETL.PolNum, DETL.STATUS AS \"PS\", DETL.Carrier, DETL.BrokerName, ")
            + listHead(T, true)
            + QStringLiteral(", DETL.Insured, DETL.Owner, DETL.Beneficiaries, DETL.PREMIUM, DETL.Producer, ")
            + userFields(T, captions("Life"), p);
        break;
    // Surplus also skips Distinct but keeps its client-only select.
    case 808:
        T = QStringLiteral("DETS");
        distinct = false;
        cols = QStringLiteral("DETS.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETS.Carrier, DETS.BrokerName, DETS.PolNum, DETS.PolicyType, DETS.PolicyName, ")
            + listHead(T, false) + QStringLiteral(", DETS.PREMIUM, DETS.Producer, ")
            + userFields(T, captions("Surplus"), p);
        break;
    case 858:
        T = QStringLiteral("DETFLD");
        cols = QStringLiteral("DETFLD.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETFLD.Carrier, DETFLD.BrokerName, DETFLD.PolNum, ") + listHead(T, false)
            + QStringLiteral(", DETFLD.BldgCovg, DETFLD.BldgDed, DETFLD.ContCovg, DETFLD.ContDed, "
                             "DETFLD.Certificate, DETFLD.SFHA, DETFLD.Zone, DETFLD.PolicyName, DETFLD.Premium, "
                             "DETFLD.Producer, ")
            + location(T) + QStringLiteral(", ") + userFields(T, captions("Flood"), p);
        break;
    case 910:
        T = QStringLiteral("DETU");
        cols = QStringLiteral("DETU.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETU.Carrier, DETU.BrokerName, DETU.PolNum, DETU.PolType, ") + listHead(T, false)
            + QStringLiteral(", DETU.PREMIUM, DETU.Producer, ") + userFields(T, captions("Umbrella"), p);
        break;
    case 960:
        T = QStringLiteral("DETW");
        cols = QStringLiteral("DETW.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETW.Carrier, DETW.BROKERNAME, DETW.PolNum, ") + listHead(T, false)
            + QStringLiteral(", DETW.PREMIUM, DETW.Producer, ") + userFields(T, captions("Work Comp"), p);
        break;
    case 1500:
        // Investments use DETINVEST, a table lineFor does not cover, and put the user fields in
        // the middle of the column list.
        T = QStringLiteral("DETINVEST");
        excl = false;
        cols = QStringLiteral("DETINVEST.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETINVEST.CONTRACT_NUM AS \"Contract Num\", DETINVEST.DATE_OPEN AS \"Date Opened\", "
                             "DETINVEST.DATE_CLOSED AS \"Date Closed\", DETINVEST.CLIENTFULLNAME AS \"Client Name\", "
                             "DETINVEST.ANNINCOME AS \"Annual Income\", DETINVEST.TAXBRACKET AS \"Tax Bracket\", "
                             "DETINVEST.RISKTOLERANCE AS \"Risk Tolerance\", DETINVEST.TOLERANCEASOF AS \"R.T. As "
                             "of\", DETINVEST.RETIREDATE AS \"Retire Date\", DETINVEST.PRODUCTTYPE AS \"Product "
                             "Type\", DETINVEST.PRODUCTNAME AS \"Product Name\", DETINVEST.PRODUCTPROVIDER AS "
                             "\"Provider\", DETINVEST.FUNDVALUE AS \"Fund Value\", DETINVEST.VALUEASOF AS \"Value as "
                             "of\", DETINVEST.SHARETYPE AS \"Share Type\", ")
            + userFields(T, captions("Financial"), p)
            + QStringLiteral(", DETINVEST.Beneficiaries, DETINVEST.Producer");
        break;
    default:
        // An id with no list returns nothing, so policyQueryParts can try the next group.
        return std::nullopt;
    }
    p.select = (distinct ? QStringLiteral("Select Distinct ") : QStringLiteral("Select ")) + cols;
    p.from = joinPolicy(T);
    // Ids 1 and 17 read vehicle columns, so they join DETA_AUTOS and also require a live vehicle.
    if (id == 1 || id == 17)
        p.from += QStringLiteral(" Join DETA_AUTOS on DETA.PK_ID = DETA_AUTOS.FK_ID");
    p.where = QStringLiteral(" Where ") + accountLive() + QStringLiteral(" and ") + policyLive(T);
    if (id == 1 || id == 17)
        p.where += QStringLiteral(" and ") + liveTest(QStringLiteral("DETA_AUTOS.STATUS"));
    if (excl)
        p.clientOnlySelect = QStringLiteral("Select Distinct") + client;
    return p;
}

// The user-field queries: check 1, check 2, text 1, text 2 of each line.
std::optional<QueryParts> userFieldQuery(int id, QueryContext &c)
{
    // The first id of each line's block of four: offsets 0 and 1 filter on check box 1 and 2,
    // offsets 2 and 3 add text field 1 and 2 as a column; 655 is Health offset 2, showing
    // DETHLTH.sUserDefined1 under the caption of text 1.
    static const QList<QPair<int, Line>> firsts{
        {12, {"DETA", "Auto"}},         {103, {"DETB", "Boat"}},     {207, {"DETC", "Commercial"}},
        {608, {"DETF", "Fire"}},        {653, {"DETHLTH", "Health"}}, {706, {"DETL", "Life"}},
        {803, {"DETS", "Surplus"}},     {853, {"DETFLD", "Flood"}},   {905, {"DETU", "Umbrella"}},
        {955, {"DETW", "Work Comp"}},
    };
    for (const auto &f : firsts) {
        const int which = id - f.first;
        // Ids outside every block fall through to nullopt; the blocks do not overlap, so at most
        // one of them matches.
        if (which < 0 || which > 3)
            continue;
        const QString T = t(f.second);
        const PolicyUserCaptions captions = getPolicyUserCaption(c.connectionName, QLatin1String(f.second.polType));
        QueryParts p;
        QString cols = clientColumns(c.choices.expandClient);
        // Only the auto block shows the policy status, ahead of the client columns.
        if (f.first == 12)
            cols = QStringLiteral(" DETA.STATUS AS \"PS\",") + cols;
        // userAlias is given the line's caption for the text field, and p as well.
        if (which == 2)
            cols += QStringLiteral(", %1.sUserDefined1 AS ").arg(T) + userAlias(captions.text1, p);
        if (which == 3)
            cols += QStringLiteral(", %1.sUserDefined2 AS ").arg(T) + userAlias(captions.text2, p);
        // Health adds the carrier before the broker and the APTC columns after it.
        if (f.first == 653)
            cols += QStringLiteral(", DETHLTH.Carrier");
        cols += QStringLiteral(", %1.BrokerName AS \"Broker\"").arg(T);
        if (f.first == 653)
            cols += QStringLiteral(", DETHLTH.APTC, DETHLTH.APTCredit AS \"APTC credit\", DETHLTH.APTCRemainder AS "
                                   "\"APTC Premium\"");
        p.select = QStringLiteral("Select Distinct") + cols;
        p.from = joinPolicy(T);
        p.where = QStringLiteral(" Where ") + accountLive() + QStringLiteral(" and ") + policyLive(T);
        if (which == 0)
            p.where += QStringLiteral(" and %1.bUserDefined1 = 'Y'").arg(T);
        if (which == 1)
            p.where += QStringLiteral(" and %1.bUserDefined2 = 'Y'").arg(T);
        // 708 and 709 are Life offsets 2 and 3; they also filter the shown text column on the
        // user's text, and with no text given any non-null value passes.
        if (id == 708 || id == 709) {
            const QString column = T + (id == 708 ? QStringLiteral(".sUserDefined1") : QStringLiteral(".sUserDefined2"));
            if (c.choices.userText.isEmpty()) {
                p.where += QStringLiteral(" and ") + column + QStringLiteral(" is not null");
            } else {
                // The backslash is escaped first, so the escapes added for % and _ are not
                // doubled; 5%_a becomes 5\%\_a and is bound as %5\%\_a%, a literal substring match
                // under ESCAPE.
                QString pattern = c.choices.userText;
                pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
                pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
                pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
                p.where += QStringLiteral(" and ") + column + QStringLiteral(" LIKE ? ESCAPE '\\'");
                p.params << QStringLiteral("%") + pattern + QStringLiteral("%");
            }
        }
        // 806 is Surplus offset 3 and shows text 2; it also requires check box 1.
        if (id == 806)
            p.where += QStringLiteral(" and DETS.bUserDefined1 = 'Y'");
        return p;
    }
    return std::nullopt;
}

// Coverage gaps: accounts that hold one coverage but not another, judged from policy and vehicle
// rows or from the Household marks tested by markSet and markEmpty.
std::optional<QueryParts> gapQuery(int id, QueryContext &c)
{
    const bool expand = c.choices.expandClient;
    const QString client = clientColumns(expand);
    const QString shortClient = shortClientColumns(expand);
    const QString live = accountLive();
    QueryParts p;
    // Joins all terms with "and" behind a single Where, so each case passes its whole condition
    // list at once.
    auto where = [&](const QStringList &terms) { p.where = QStringLiteral(" Where ") + terms.join(QStringLiteral(" and ")); };
    const QString autosJoin = QStringLiteral(" Join DETA_AUTOS on DETA.PK_ID = DETA_AUTOS.FK_ID");
    const QString vehLive = liveTest(QStringLiteral("DETA_AUTOS.STATUS"));
    switch (id) {
    case 6:
    // 6 lists vehicles with Coll set and Comp empty, 8 the reverse; COALESCE over TRIM counts null
    // and blank as the same empty value.
    case 8: {
        const QString has = id == 6 ? QStringLiteral("Coll") : QStringLiteral("COMP");
        const QString lacks = id == 6 ? QStringLiteral("Comp") : QStringLiteral("COLL");
        p.select = QStringLiteral("Select Distinct DETA_AUTOS.STATUS AS \"VS\", DETA.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETA.Carrier, DETA.PolNum, DETA_AUTOS.%1, DETA_AUTOS.CarYear AS \"Year\", "
                             "DETA_AUTOS.VehMake AS \"Make\", DETA_AUTOS.VehModel AS \"Model\"")
                  .arg(has);
        p.from = joinPolicy(QStringLiteral("DETA")) + autosJoin;
        where({QStringLiteral("COALESCE(TRIM(DETA_AUTOS.%1), '') = ''").arg(lacks),
               QStringLiteral("COALESCE(TRIM(DETA_AUTOS.%1), '') <> ''").arg(has), live, policyLive(QStringLiteral("DETA")),
               vehLive});
        return p;
    }
    // Vehicles with BI but neither COMP nor COLL, on policies whose status is exactly 'A' and
    // which also pass policyLive.
    case 11:
        p.select = QStringLiteral("Select Distinct") + client + QStringLiteral(", DETA.CARRIER, DETA_AUTOS.BI");
        p.from = joinPolicy(QStringLiteral("DETA")) + autosJoin;
        where({QStringLiteral("COALESCE(TRIM(DETA_AUTOS.BI), '') <> ''"), QStringLiteral("DETA.STATUS = 'A'"),
               QStringLiteral("COALESCE(TRIM(DETA_AUTOS.COMP), '') = ''"),
               QStringLiteral("COALESCE(TRIM(DETA_AUTOS.COLL), '') = ''"), live, policyLive(QStringLiteral("DETA")),
               vehLive});
        return p;
    // Household alone: accounts with the fire mark set and the auto mark empty, with the short
    // client columns only.
    case 9:
        p.select = QStringLiteral("Select Distinct") + shortClient;
        p.from = QStringLiteral(" From Household");
        where({markEmpty(QStringLiteral("sAutoA")), markSet(QStringLiteral("sFireA")), live});
        return p;
    // Active fire policies renewing in the month, on accounts whose auto mark is empty; the
    // client-only select uses the short client columns too.
    case 7:
        p.select = QStringLiteral("Select Distinct DETF.STATUS AS \"PS (Fire)\",") + shortClient
            + QStringLiteral(", DETF.Carrier AS \"Carrier (Fire)\", DETF.PolNum AS \"PolNum (Fire)\", DETF.Renewal AS "
                             "\"Renewal (Fire)\", DETF.Premium AS \"Premium (Fire)\", DETF.Producer AS \"Producer "
                             "(Fire)\"");
        p.clientOnlySelect = QStringLiteral("Select Distinct") + shortClient;
        p.from = joinPolicy(QStringLiteral("DETF"));
        where({QStringLiteral("DETF.STATUS = 'A'"), renewalInMonth(QStringLiteral("DETF.Renewal"), c, p),
               markEmpty(QStringLiteral("sAutoA")), live});
        return p;
    case 202:
        p.select = QStringLiteral("Select Distinct DETC.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETC.CARRIER, DETC.SIC, DETC.RENEWAL");
        p.from = joinPolicy(QStringLiteral("DETC"));
        where({live, policyLive(QStringLiteral("DETC")), markSet(QStringLiteral("sComA")),
               markEmpty(QStringLiteral("sWorkA"))});
        return p;
    // Filters SIC by a prefix taken from the user's text, bound as the only parameter of this
    // query.
    case 206:
        p.select = QStringLiteral("Select Distinct DETC.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETC.SIC, Household.EntityType");
        p.from = joinPolicy(QStringLiteral("DETC"));
        where({QStringLiteral("DETC.SIC STARTING WITH ?"), live, policyLive(QStringLiteral("DETC"))});
        p.params << c.choices.userText;
        return p;
    case 403:
        p.select = QStringLiteral("Select Distinct DETF.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETF.PolNum AS \"Fire PolNum\", DETF.CARRIER AS \"Fire Carrier\", DETF.PROTCLASS AS "
                             "\"Prot Class\", DETF.RENEWAL");
        p.from = joinPolicy(QStringLiteral("DETF"));
        where({markSet(QStringLiteral("sFireA")), markEmpty(QStringLiteral("sQuakeA")), live,
               policyLive(QStringLiteral("DETF"))});
        return p;
    case 601:
        p.select = QStringLiteral("Select Distinct") + client
            + QStringLiteral(", DETA.STATUS AS \"Auto PS\", DETA.RENEWAL AS \"Auto Renewal\", DETA.CARRIER AS "
                             "\"Carrier\", DETA.BROKERNAME AS \"Broker\", DETA.PolNum AS \"Auto PolNum\"");
        p.from = joinPolicy(QStringLiteral("DETA"));
        where({markSet(QStringLiteral("sAutoA")), markEmpty(QStringLiteral("sFireA")), QStringLiteral("DETA.STATUS = 'A'"),
               live});
        return p;
    case 606:
        p.select = QStringLiteral("Select Distinct DETF.STATUS AS \"PS\",") + shortClient
            + QStringLiteral(", DETF.PROTCLASS AS \"Prot Class\", DETF.PREMIUM, DETF.RENEWAL, DETF.PolNum, "
                             "DETF.Producer, DETF.Carrier");
        // A left join keeps renters with no fire row at all; for them the DETF columns come back
        // null.
        p.from = QStringLiteral(" From Household Left Join DETF on Household.PK_ID = DETF.FK_ID");
        where({markEmpty(QStringLiteral("sFireA")), QStringLiteral("Household.Renter = 'Y'"), live});
        return p;
    case 607:
        p.select = QStringLiteral("Select Distinct") + shortClient
            + QStringLiteral(", DETA.STATUS AS \"PS Auto\", DETA.Carrier AS \"Auto Carrier\", DETA.BrokerName, "
                             "DETA.PolNum AS \"Auto Pol\", DETA.Renewal AS \"Auto Renewal\", DETA.Premium AS \"Auto "
                             "Premium\", DETA.Producer AS \"Policy Producer\"");
        p.clientOnlySelect = QStringLiteral("Select Distinct") + shortClient;
        p.from = joinPolicy(QStringLiteral("DETA"));
        where({live, policyLive(QStringLiteral("DETA")), renewalInMonth(QStringLiteral("DETA.Renewal"), c, p),
               markEmpty(QStringLiteral("sFireA"))});
        return p;
    case 652:
        p.select = QStringLiteral("Select Distinct") + shortClient;
        p.from = QStringLiteral(" From Household");
        where({markEmpty(QStringLiteral("sHealthA")), live});
        return p;
    case 701:
        // Has auto and fire, no life: the marks say it all; joining the life
        // policies would list only accounts that have one.
        p.select = QStringLiteral("Select Distinct") + shortClient;
        p.from = QStringLiteral(" From Household");
        where({markSet(QStringLiteral("sAutoA")), markSet(QStringLiteral("sFireA")), markEmpty(QStringLiteral("sLifeA")),
               live});
        return p;
    // 702 selects the short client columns but gives its client-only select the full ones, as 711
    // does.
    case 702:
        p.select = QStringLiteral("Select Distinct") + shortClient
            + QStringLiteral(", DETF.Carrier AS \"Fire Carrier\", DETF.BrokerName AS \"Broker\", DETF.PolNum AS "
                             "\"Fire Pol\"");
        p.clientOnlySelect = QStringLiteral("Select Distinct") + client;
        p.from = joinPolicy(QStringLiteral("DETF"));
        where({markSet(QStringLiteral("sFireA")), markEmpty(QStringLiteral("sLifeA")), live,
               policyLive(QStringLiteral("DETF"))});
        return p;
    case 703:
        p.select = QStringLiteral("Select Distinct") + shortClient;
        p.from = QStringLiteral(" From Household");
        where({markSet(QStringLiteral("sLifeA")), live});
        return p;
    // Active fire policies with a non-blank Lender 1 that does not contain 'None', on accounts
    // whose life mark is empty.
    case 704:
        p.select = QStringLiteral("Select Distinct DETF.STATUS AS \"Fire PS\",") + shortClient
            + QStringLiteral(", DETF.PolNum AS \"Fire Polnum\", DETF.Carrier AS \"Fire Carrier\", DETF.Lender1_Name "
                             "AS \"Lender 1\"");
        p.from = joinPolicy(QStringLiteral("DETF"));
        where({live, QStringLiteral("DETF.STATUS = 'A'"), markEmpty(QStringLiteral("sLifeA")),
               QStringLiteral("COALESCE(TRIM(DETF.Lender1_Name), '') <> ''"),
               QStringLiteral("NOT (DETF.Lender1_Name CONTAINING 'None')")});
        return p;
    case 705:
        p.select = QStringLiteral("Select Distinct") + client;
        p.from = joinPolicy(QStringLiteral("DETL"));
        where({markEmpty(QStringLiteral("sLifeA")), live, QStringLiteral("DETL.STATUS IN ('I', 'P')")});
        return p;
    case 711:
        p.select = QStringLiteral("Select Distinct") + shortClient + QStringLiteral(", DETA.PolNum AS \"Auto Pol\"");
        p.clientOnlySelect = QStringLiteral("Select Distinct") + client;
        p.from = joinPolicy(QStringLiteral("DETA"));
        where({markSet(QStringLiteral("sAutoA")), markEmpty(QStringLiteral("sLifeA")), live,
               policyLive(QStringLiteral("DETA"))});
        return p;
    case 859:
        p.select = QStringLiteral("Select Distinct DETF.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETF.CARRIER AS \"Fire Carrier\", DETF.RENEWAL AS \"Fire Renewal\"");
        p.from = joinPolicy(QStringLiteral("DETF"));
        where({markSet(QStringLiteral("sFireA")), markEmpty(QStringLiteral("sFloodA")), QStringLiteral("DETF.STATUS = 'A'"),
               live});
        return p;
    // Active flood policies whose ContCovg is null or zero.
    case 860:
        p.select = QStringLiteral("Select Distinct DETFLD.STATUS AS \"PS\",") + client
            + QStringLiteral(", DETFLD.Carrier, DETFLD.BrokerName, DETFLD.PolNum, DETFLD.Renewal, DETFLD.Producer");
        p.from = joinPolicy(QStringLiteral("DETFLD"));
        where({live, QStringLiteral("DETFLD.STATUS = 'A'"),
               QStringLiteral("(DETFLD.ContCovg is null or DETFLD.ContCovg = 0)")});
        return p;
    // Auto and fire marks set, umbrella mark empty.
    case 901:
        p.select = QStringLiteral("Select Distinct") + shortClient;
        p.from = QStringLiteral(" From Household");
        where({markSet(QStringLiteral("sAutoA")), markSet(QStringLiteral("sFireA")), markEmpty(QStringLiteral("sUMBA")),
               live});
        return p;
    default:
        // Unknown ids return nothing, so the all-lines group can be asked.
        return std::nullopt;
    }
}

} // namespace

// Declared so that policyQueryParts can hand over any id that the groups here do not build.
std::optional<QueryParts> allLinesQueryParts(int id, QueryContext &context);

std::optional<QueryParts> policyQueryParts(int id, QueryContext &c)
{
    // Renewal ids are matched against a list because renewal builds parts for any id; the other
    // groups return nullopt for ids they do not know, and the first one to answer wins.
    static const QList<int> renewals{5, 102, 205, 405, 605, 651, 712, 713, 801, 851, 903, 953};
    if (renewals.contains(id))
        return renewal(id, c);
    if (auto p = policyList(id, c))
        return p;
    if (auto p = userFieldQuery(id, c))
        return p;
    if (auto p = gapQuery(id, c))
        return p;
    // Whatever the groups here do not build goes to the all-lines queries, whose answer, nullopt
    // included, is returned as is.
    return allLinesQueryParts(id, c);
}

} // namespace zqx::correspondence
