/*
 * Describes the built-in query catalogue. queryCatalogue gives the categories and the id and title
 * of each query, and queryInputs tells which inputs an id needs (month, exclude, a text box, ages)
 * and what status and hint text it shows. catalogueTitle swaps generic user-field titles for the
 * agency's own captions, which readCatalogueCaptions loads from the database. Ids tie these
 * together: each line's four user-field ids start at the numbers listed in catalogueTitle's table,
 * and the account field ids 311–315 and 321–325 are shared by queryCatalogue and catalogueTitle.
 * Captions are read once and then passed to catalogueTitle for each entry.
 */
#include "QueryCatalogue.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::correspondence {

namespace {

// Four consecutive ids in the fixed order check 1, check 2, text 1, text 2. catalogueTitle turns
// the offset 0..3 from the first id into an index into a line's caption list, so this order has to
// match.
QList<CatalogueQuery> userFields(int first)
{
    return {{first, QStringLiteral("User Defined Check 1")},
            {first + 1, QStringLiteral("User Defined Check 2")},
            {first + 2, QStringLiteral("User Defined Text 1")},
            {first + 3, QStringLiteral("User Defined Text 2")}};
}

} // namespace

QList<CatalogueCategory> queryCatalogue()
{
    // The building query is listed under several categories with one id, so it is defined once and
    // every entry stays identical.
    const CatalogueQuery building{4000, QStringLiteral("Building Construction Information")};
    QList<CatalogueCategory> c;
    // Categories are appended in display order, and each keeps its entries as written rather than
    // sorted by id. One id may appear in more than one category; for example, 5 is under both this
    // category and Auto Related.
    c << CatalogueCategory{QStringLiteral("Activity Logs"),
                           {{3004, QStringLiteral("Accounts selected by Activity Text")},
                            {3003, QStringLiteral("Accounts selected by Last Name")},
                            {3001, QStringLiteral("Accounts showing all Logs")},
                            {3002, QStringLiteral("Count of Activity Logs for each Account")}}};
    c << CatalogueCategory{QStringLiteral("All Policies: Common Queries"),
                           {{1001, QStringLiteral("Account Rounding Aid (Policies Per Household)")},
                            {1002, QStringLiteral("Active Accounts: Carriers listed only once")},
                            {4000, QStringLiteral("All Building Replacement / Construction")},
                            {1000, QStringLiteral("All Policies: Detail Info")},
                            {1003, QStringLiteral("All Policies: Renewals")},
                            {5, QStringLiteral("Auto Renewals")},
                            {102, QStringLiteral("Boat Renewals")},
                            {1004, QStringLiteral("Certificate Holder List")},
                            {205, QStringLiteral("Commercial Renewals")},
                            {405, QStringLiteral("Earthquake Renewals")},
                            {605, QStringLiteral("Fire Renewals")},
                            {651, QStringLiteral("Health Renewals")},
                            {712, QStringLiteral("Life Renewals")},
                            {801, QStringLiteral("Surplus Renewals")},
                            {903, QStringLiteral("Umbrella Renewals")},
                            {953, QStringLiteral("Work Comp Renewals")}}};
    CatalogueCategory autos{QStringLiteral("Auto Related"),
                            {{5, QStringLiteral("Auto Renewals")},
                             {1, QStringLiteral("Auto: All Details (intended for custom filtering).")},
                             {6, QStringLiteral("Collision but no comp")},
                             {8, QStringLiteral("Comp but no collision")},
                             {9, QStringLiteral("Fire Policy: No Auto")},
                             {7, QStringLiteral("Fire Renewal: No Auto")},
                             {17, QStringLiteral("Garaging Adress Vehcle List")},
                             {11, QStringLiteral("Liability Only")},
                             {16, QStringLiteral("Policy List")}}};
    // Auto's user-field ids 12 to 15 come after the listed queries, and 18 comes last.
    autos.queries << userFields(12) << CatalogueQuery{18, QStringLiteral("Vehicle Premium Reconciliation")};
    c << autos;
    // The list is typed explicitly because a bare braced list cannot be an operand of operator+
    // with userFields' result.
    c << CatalogueCategory{QStringLiteral("Boat Related"),
                           QList<CatalogueQuery>{{108, QStringLiteral("Boat Policy List")},
                                                 {102, QStringLiteral("Boat Renewals")}}
                               + userFields(103)};
    c << CatalogueCategory{QStringLiteral("Claims Related"),
                           {{2010, QStringLiteral("Claim Count by Account")},
                            {2000, QStringLiteral("Claim History by Account")}}};
    c << CatalogueCategory{QStringLiteral("Commercial Related"),
                           QList<CatalogueQuery>{{202, QStringLiteral("Commercial Accounts without Work Comp")},
                                                 {211, QStringLiteral("Commercial Policy List")},
                                                 {206, QStringLiteral("Commercial Policy SIC values")},
                                                 {205, QStringLiteral("Commercial Renewals")}}
                               + userFields(207)};
    c << CatalogueCategory{QStringLiteral("Customer and Policy Miscellaneous"),
                           {{301, QStringLiteral("Account reviews due now")},
                            {302, QStringLiteral("All Accounts regardless of status")},
                            {326, QStringLiteral("Annual Premium Ranking")},
                            {316, QStringLiteral("A-Z Select by First Letter of Last Name")},
                            {317, QStringLiteral("Email - Active Customers (incl. Members)")},
                            {9000, QStringLiteral("Final Lapse (dead file maintenance)")},
                            {318, QStringLiteral("Phone Numbers (Main, Other & Cell)")}}};
    c << CatalogueCategory{QStringLiteral("Earthquake Related"),
                           {building,
                            {404, QStringLiteral("Earthquake Policy List")},
                            {405, QStringLiteral("Earthquake Renewals")},
                            {403, QStringLiteral("Fire but not Earthquake")}}};
    c << CatalogueCategory{QStringLiteral("Financial Services Related"),
                           {{1500, QStringLiteral("General Query for Filtering")}}};
    c << CatalogueCategory{QStringLiteral("Fire Related"),
                           QList<CatalogueQuery>{{601, QStringLiteral("Auto no fire")},
                                                 {607, QStringLiteral("Auto renewal but no Fire")},
                                                 building,
                                                 {602, QStringLiteral("Fire Policy List")},
                                                 {605, QStringLiteral("Fire Renewals")},
                                                 {606, QStringLiteral("Tenant without renter policy")}}
                               + userFields(608)};
    c << CatalogueCategory{QStringLiteral("Flood Related"),
                           QList<CatalogueQuery>{building,
                                                 {859, QStringLiteral("Fire Policy Without Flood Cvg.")},
                                                 {858, QStringLiteral("Flood Policy List")},
                                                 {860, QStringLiteral("Flood Policy without Content Cvg.")},
                                                 {851, QStringLiteral("Flood Renewals")}}
                               + userFields(853)};
    c << CatalogueCategory{QStringLiteral("Health Related"),
                           QList<CatalogueQuery>{{652, QStringLiteral("Active Acounts W/O Health")},
                                                 {658, QStringLiteral("Health Policy List")},
                                                 {651, QStringLiteral("Health Renewals")}}
                               + userFields(653)};
    c << CatalogueCategory{QStringLiteral("Life Related"),
                           QList<CatalogueQuery>{{701, QStringLiteral("Has auto and fire but not life")},
                                                 {711, QStringLiteral("Has auto but not life")},
                                                 {702, QStringLiteral("Has fire but not life")},
                                                 {704, QStringLiteral("Has mortgage but not life")},
                                                 {710, QStringLiteral("Life Policy List")},
                                                 {713, QStringLiteral("Life Renewals (Term Expiration)")}}
                               + userFields(706)};
    c << CatalogueCategory{QStringLiteral("Member Related"),
                           {{505, QStringLiteral("All Member Info for filtering")},
                            {504, QStringLiteral("Birthdays")},
                            {501, QStringLiteral("Family Member Age")},
                            {503, QStringLiteral("Occupation")},
                            {502, QStringLiteral("Rewrite within the next 60 days")}}};
    c << CatalogueCategory{QStringLiteral("Surplus or Broker Related"),
                           QList<CatalogueQuery>{{808, QStringLiteral("Surplus Policy List")},
                                                 {801, QStringLiteral("Surplus Renewals")}}
                               + userFields(803)};
    c << CatalogueCategory{QStringLiteral("Umbrella Related"),
                           QList<CatalogueQuery>{{901, QStringLiteral("Auto and fire policies but no umbrella")},
                                                 {910, QStringLiteral("Umbrella Policy List")},
                                                 {903, QStringLiteral("Umbrella Renewals")}}
                               + userFields(905)};
    // Account-level user fields: checks use ids 311–315 and texts 321–325, each titled 1 to 5
    // here. catalogueTitle renumbers the texts 6 to 10 and adds the captions.
    QList<CatalogueQuery> user;
    for (int i = 0; i < 5; ++i)
        user << CatalogueQuery{311 + i, QStringLiteral("Checkbox %1 is checked").arg(i + 1)};
    for (int i = 0; i < 5; ++i)
        user << CatalogueQuery{321 + i, QStringLiteral("Text Field %1").arg(i + 1)};
    c << CatalogueCategory{QStringLiteral("User Defined Fields"), user};
    // Work Comp places its user fields before its listed queries, unlike the other lines.
    c << CatalogueCategory{QStringLiteral("Work Comp Related"),
                           userFields(955)
                               + QList<CatalogueQuery>{{960, QStringLiteral("Work Comp. Policy List")},
                                                       {953, QStringLiteral("Work Comp. Renewals")}}};
    return c;
}

// Starts from QueryInputs' defaults and only switches inputs on; no step clears what an earlier
// one set.
QueryInputs queryInputs(int id)
{
    QueryInputs in;
    // An id absent from this map gets an empty status from value().
    static const QMap<int, QString> statuses{
        {1, QStringLiteral("Lots of Auto information. Great for customizing via Filters && Sorts")},
        {5, QStringLiteral("Policies with missing renewal dates will be ignored.")},
        {6, QStringLiteral("Policies without BI and PD coverage are ignored (excludes layup policies).")},
        {8, QStringLiteral("Policies without BI and PD coverage are ignored (excludes layup policies).")},
        {7, QStringLiteral("Accounts without an active fire policy but auto renews in the selected month.")},
        {9, QStringLiteral("Accounts with an active fire policy but no active auto policies.")},
        {11, QStringLiteral("Accounts without Active Autos with BI but without Comp and Collision.")},
        {18, QStringLiteral("Lists auto policies where policy premium and the sum of active vehicle premiums don't "
                            "match")},
        {102, QStringLiteral("Accounts with active boat policies that renew in the selected month.")},
        {206, QStringLiteral("Enter the SIC code at the right. Note: 2, 3 or all 4 digits will work.")},
        {326, QStringLiteral("Only ACTIVE Policies and Accounts are included. All others are ignored.")},
        {403, QStringLiteral("Fire Policy is active but the Earthquake Policy is not.")},
        {404, QStringLiteral("Earthquake Policy Number must not be the same as the Fire Policy Number.")},
        {1000, QStringLiteral("Shows risk and policy details for each LOB, for all accounts. Use for filtering and "
                              "sorting.")},
        {1001, QStringLiteral("Shows the letter Y for every LOB with active policies and blank for those where an "
                              "opportunity exists.")},
        {1002, QStringLiteral("Shows each carrier in active accounts only, one row per carrier. Policies without "
                              "carriers will also be listed.")},
        {1003, QStringLiteral("Shows policy information for policies that renew during the month selected in the "
                              "upper right.")},
        {3001, QStringLiteral("Read-only query of all Account Activity Logs.")},
        {3003, QStringLiteral("Read-only query of Activity Logs selected by the last name you enter above.")},
        {4000, QStringLiteral("Building Construction information. Typically used for replacement cost "
                              "calculations.")},
    };
    in.status = statuses.value(id);
    // These two loops overwrite the map's status. Policy-list ids show "Policy List", and renewal
    // ids show the month prompt.
    for (int listId : {16, 108, 211, 710, 808, 858})
        if (id == listId)
            in.status = QStringLiteral("Policy List");
    for (int renewalId : {205, 405, 605, 651, 712, 801, 903, 953})
        if (id == renewalId)
            in.status = QStringLiteral("Select the renewal month in the upper right.");

    // Ids in the first list get both the month and exclude inputs, and ids in the second get
    // exclude only. The switch below then adds per-id inputs; for example, 504 gets month and
    // ages, and 1003 gets month while keeping its status from the map.
    static const QList<int> monthAndExclude{5, 7, 102, 205, 405, 605, 607, 651, 712, 713, 801, 851, 903, 953};
    static const QList<int> excludeOnly{16, 108, 211, 404, 602, 658, 702, 710, 711, 808, 858, 910, 960};
    if (monthAndExclude.contains(id)) {
        in.month = true;
        in.exclude = true;
    }
    if (excludeOnly.contains(id))
        in.exclude = true;
    switch (id) {
    case 206:
        in.text = true;
        in.textCaption = QStringLiteral(" SIC Code: ");
        break;
    // Three upper-case characters allow either a single letter or a range such as "A-H".
    case 316:
        in.text = true;
        in.textCaption = QStringLiteral(" Single Letter or Range (A-H); ");
        in.textMaxLength = 3;
        in.upperCase = true;
        break;
    case 301:
    case 1003:
        in.month = true;
        break;
    case 501:
        in.ages = true;
        break;
    case 504:
        in.month = true;
        in.ages = true;
        in.hint = QStringLiteral("Day.Year codes are at the top right of the mailing labels. To remove, hide the "
                                 "\"Code\" column in the grid. In other words, uncheck \"Code\" from the column "
                                 "drop-down list (left side of the grid).");
        break;
    case 3003:
        in.text = true;
        in.textCaption = QStringLiteral("Last Name (or Last,First):");
        in.hint = QStringLiteral("Account name can be entered as \"Lastname\" or \"Lastname,Firstname\"\r\n\r\nFirst "
                                 "name can be the complete name, the first initial, or can be omitted.");
        break;
    case 3004:
        in.text = true;
        in.textCaption = QStringLiteral("Enter Activity:");
        in.hint = QStringLiteral("Enter as much or as little text that will make it unique. You can use a single "
                                 "word, or a partial phrase that would occur anywhere within the activity text.");
        break;
    // 704 needs no input and only gets its hint.
    case 704:
        in.hint = QStringLiteral("Only the first liennolder is considered (first mortgage).\r\n\r\nMortgages on "
                                 "multiple properties will be shown once for each property's policy. This can "
                                 "result in multiple entries. May require special handling.");
        break;
    case 708:
    case 709:
        // Their text filter works only when the box can be typed in.
        in.text = true;
        break;
    default:
        break;
    }
    return in;
}

// Ids that fall inside a line's four user-field ids take the agency's caption for that field. Ids
// 311–315 and 321–325 become numbered account-field titles. Every other id keeps defaultTitle.
QString catalogueTitle(int id, const QString &defaultTitle, const CatalogueCaptions &captions)
{
    struct LineIds
    {
        int first;
        const char *key;
    };
    static const LineIds lines[] = {{12, "Auto"},   {103, "Boat"},    {207, "Commercial"}, {608, "Fire"},
                                    {653, "Health"}, {706, "Life"},   {803, "Surplus"},    {853, "Flood"},
                                    {905, "Umbrella"}, {955, "Work Comp"}};
    for (const LineIds &l : lines) {
        // Offset into the line's four fields. For example, 209 minus Commercial's 207 gives 2,
        // which selects TEXT1's caption.
        const int which = id - l.first;
        if (which < 0 || which > 3)
            continue;
        // The caption key only has to start with the line name, ignoring case. QMap walks keys in
        // ascending order, so the lowest matching key is used, and an empty caption there still
        // falls back to defaultTitle without trying later keys.
        for (auto it = captions.policyLines.begin(); it != captions.policyLines.end(); ++it) {
            if (!it.key().startsWith(QLatin1String(l.key), Qt::CaseInsensitive))
                continue;
            const QString caption = it.value().value(which).trimmed();
            return caption.isEmpty() ? defaultTitle : caption;
        }
        // When no caption row names the line, the title falls back at once. No other line can
        // match, since the four-id ranges in the table do not overlap.
        return defaultTitle;
    }
    // 311 gives "  1: " followed by the first check caption. value() yields an empty string past
    // the list's end, which leaves only the number.
    if (id >= 311 && id <= 315)
        return QStringLiteral("  %1: ").arg(id - 310) + captions.accountChecks.value(id - 311);
    if (id >= 321 && id <= 325) {
        // Account texts carry on from the five checks: 321 is 6 and 325 is 10. Ten gets one
        // leading blank instead of two, so " 10: " lines up at the colon with "  6: ".
        const int n = id - 315; // 6..10
        return (n < 10 ? QStringLiteral("  %1: ") : QStringLiteral(" %1: ")).arg(n)
            + captions.accountTexts.value(id - 321);
    }
    return defaultTitle;
}

// Each of the two reads is independent: if a statement fails, its part stays empty and no error is
// reported. One QSqlQuery runs both statements in turn. Values are trimmed, and when two POLTYPE
// values trim to the same key, the later row replaces the earlier one.
CatalogueCaptions readCatalogueCaptions(const QString &connectionName)
{
    CatalogueCaptions c;
    QSqlQuery q(QSqlDatabase::database(connectionName));
    if (q.exec(QStringLiteral("SELECT POLTYPE, CHECK1, CHECK2, TEXT1, TEXT2 FROM USERDEFINEDPOLICYCAPTIONS")))
        while (q.next())
            c.policyLines.insert(q.value(0).toString().trimmed(),
                                 {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                  q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    QMap<QString, QString> account;
    if (q.exec(QStringLiteral("SELECT FIELDNAME, CAPTION FROM USERDEFINEDCAPTIONS")))
        while (q.next())
            account.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    // Always fills exactly five check and five text captions, using an empty string where a
    // FIELDNAME is missing. The lookup keys must match "bUser1"…"sUser5" exactly, including case.
    for (int i = 1; i <= 5; ++i) {
        c.accountChecks << account.value(QStringLiteral("bUser%1").arg(i));
        c.accountTexts << account.value(QStringLiteral("sUser%1").arg(i));
    }
    return c;
}

} // namespace zqx::correspondence
