/*
 * Builds SQL fragments that built-in queries splice together: column lists over Household, the
 * GROUP BY list that matches them, tests on status and marks, policy column expressions, and
 * user-field aliases. clientColumns, shortClientColumns and clientGroupBy each embed
 * clientExpression with the flag they are given. A grouped query must therefore pass the same
 * expand flag to both its select list and its group list, so the Client expression reads alike in
 * both places. userAlias, userFields and renewalInMonth also write into the QueryParts they are
 * handed, so their text has to land in the query in the order in which they are called.
 */
#include "QueryBlocks.h"

namespace zqx::correspondence::blocks {

namespace {
QString bulletPiece(const QString &expression)
{
    // Two blanks, the bullet, two blanks before each part; an empty part
    // keeps its separator so the parts stay where the reader expects them.
    return QStringLiteral(" || '  \u2022  ' || COALESCE(") + expression + QStringLiteral(", '')");
}
} // namespace

QString clientExpression(bool expand)
{
    // In the plain form, a null first or last name makes the whole Client value null, because SQL
    // concatenation with null yields null.
    QString e = QStringLiteral("Household.FirstName || ' ' || Household.LastName");
    if (!expand)
        return e;
    // In the expanded form every part is wrapped in COALESCE, so a missing piece leaves a gap
    // instead of blanking the line. For example, "Ann" with a null last name and City "Reno" still
    // gives "Ann " followed by the bullet parts.
    e = QStringLiteral("COALESCE(Household.FirstName, '') || ' ' || COALESCE(Household.LastName, '')");
    e += bulletPiece(QStringLiteral("Household.Address1"));
    e += bulletPiece(QStringLiteral("Household.City"));
    e += bulletPiece(QStringLiteral("Household.State"));
    e += bulletPiece(QStringLiteral("Household.ZIP"));
    e += bulletPiece(phoneRule(QStringLiteral("Household.Phone")));
    return e;
}

QString clientColumns(bool expand)
{
    return QStringLiteral(" Household.PK_ID AS \"Accnt. No.\", Household.STATUS AS \"AS\", Household.EntityName AS "
                          "\"Entity\", Household.FIRSTNAME AS \"First\", Household.MiddleNAME AS \"Mid\", "
                          "Household.LastNAME AS \"Last\", Household.Salutation AS \"Salutation\", ")
        + clientExpression(expand)
        + QStringLiteral(" AS \"Client\", Household.Address1, Household.Address2, Household.City, Household.State, "
                         "Household.ZIP, Household.AreaCode AS \"Area\", ")
        + phoneRule(QStringLiteral("Household.Phone")) + QStringLiteral(" AS \"Phone\", ")
        + phoneRule(QStringLiteral("Household.OtherPhone"))
        + QStringLiteral(" AS \"Othr_Phn\", Household.Producer AS \"CSR\", Household.EntityType AS \"Type\", "
                         "Household.HH_EMAIL AS \"eMAIL\", Household.MAILING_LIST AS \"Mass Mail\", Household.Renter, "
                         "Household.Source, Household.CustSince AS \"Cust Since\", Household.Inactive_Date AS "
                         "\"Final Lapse\", Household.DataVerifiedDate AS \"Data Verified\"");
}

QString shortClientColumns(bool expand)
{
    return QStringLiteral(" Household.PK_ID AS \"Accnt. No.\", Household.STATUS AS \"AS\", Household.EntityName AS "
                          "\"Entity\", Household.FIRSTNAME AS \"First\", Household.MiddleNAME AS \"Mid\", "
                          "Household.LastNAME AS \"Last\", Household.Salutation AS \"Salutation\", ")
        + clientExpression(expand)
        + QStringLiteral(" AS \"Client\", Household.Address1, Household.Address2, Household.City, Household.State, "
                         "Household.ZIP, Household.AreaCode AS \"AREA\", ")
        + phoneRule(QStringLiteral("Household.Phone"))
        + QStringLiteral(" AS \"Phone\", Household.Producer AS \"CSR\", Household.EntityType AS \"Type\", "
                         "Household.HH_EMAIL AS \"eMAIL\", Household.MAILING_LIST AS \"Mass Mail\", Household.Renter, "
                         "Household.Source, Household.CustSince AS \"Since\", Household.DataVerifiedDate AS "
                         "\"Data Verified\"");
}

// Names every non-aggregated column of clientColumns, including the Client expression itself.
// Because shortClientColumns uses a subset of those columns, this list also serves queries that
// use it.
QString clientGroupBy(bool expand)
{
    return QStringLiteral(" Group By Household.PK_ID, Household.STATUS, Household.EntityName, Household.FIRSTNAME, "
                          "Household.MiddleNAME, Household.LastNAME, Household.Salutation, ")
        + clientExpression(expand)
        + QStringLiteral(", Household.Address1, Household.Address2, Household.City, Household.State, Household.ZIP, "
                         "Household.AreaCode, Household.Phone, Household.OtherPhone, Household.Producer, "
                         "Household.EntityType, Household.HH_EMAIL, Household.MAILING_LIST, Household.Renter, "
                         "Household.Source, Household.CustSince, Household.Inactive_Date, "
                         "Household.DataVerifiedDate");
}

QString accountLive()
{
    return liveTest(QStringLiteral("Household.Status"));
}

// TRIM with COALESCE treats null, '' and a value of blanks alike, so all three count as empty here
// and as not set in markSet.
QString markEmpty(const QString &mark)
{
    return QStringLiteral("(COALESCE(TRIM(Household.") + mark + QStringLiteral("), '') = '')");
}

QString markSet(const QString &mark)
{
    return QStringLiteral("(COALESCE(TRIM(Household.") + mark + QStringLiteral("), '') <> '')");
}

QString autoRenewal(const QString &table)
{
    // Shows "No" only when Auto_Renew_Defeat is 'Y'. Any other value, including null, fails the
    // test and gives "Yes".
    return QStringLiteral("iif(%1.Auto_Renew_Defeat = 'Y', 'No', 'Yes') AS \"Auto-Renewal\"").arg(table);
}

QString term(const QString &table, bool permanentRule)
{
    if (!permanentRule)
        return QStringLiteral("%1.PolPeriod || ' MO' AS \"Term\"").arg(table);
    // With the rule on, a PolPeriod of 254 reads "Permanent" and 12 reads "12 MO"; without it, 254
    // reads "254 MO".
    return QStringLiteral("iif(%1.PolPeriod = 254, 'Permanent', %1.PolPeriod || ' MO') AS \"Term\"").arg(table);
}

// Records a caption in longCaptions under each name the driver might return for it. The first is
// the unquoted alias when it differs from the caption. The second is that alias as it comes back
// once its UTF-8 bytes are read as Latin-1. For example, "Café" stays the same when unquoted, but
// it comes back as a longer Latin-1 string, so only that second form is added.
QString userAlias(const QString &caption, QueryParts &parts)
{
    const QString alias = quoteAlias(caption);
    // Strips the outer quote marks and turns doubled quotes back into single ones, giving the bare
    // name the database will report.
    QString bare = alias.mid(1, alias.size() - 2);
    bare.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // The database driver reads result names as Latin-1, so a name with
    // other letters comes back changed: both forms lead to the caption.
    if (bare != caption)
        parts.longCaptions.append({bare, caption});
    const QString asRead = QString::fromLatin1(bare.toUtf8());
    if (asRead != bare)
        parts.longCaptions.append({asRead, caption});
    return alias;
}

// Each of the four userAlias calls appends to parts as it runs, and the results fill %2 to %5 in
// the order check 1, check 2, text 1, text 2.
QString userFields(const QString &t, const PolicyUserCaptions &c, QueryParts &parts)
{
    return QStringLiteral("%1.bUserDefined1 AS %2, %1.bUserDefined2 AS %3, %1.sUserDefined1 AS %4, "
                          "%1.sUserDefined2 AS %5")
        .arg(t, userAlias(c.check1, parts), userAlias(c.check2, parts), userAlias(c.text1, parts),
             userAlias(c.text2, parts));
}

// The month is appended before the text is returned, so this fragment's "?" must come after any
// placeholder whose value was appended earlier. A month of 3 matches March in any year.
QString renewalInMonth(const QString &column, QueryContext &context, QueryParts &parts)
{
    parts.params << context.month;
    return QStringLiteral("(EXTRACT(MONTH FROM ") + column + QStringLiteral(") = ?)");
}

} // namespace zqx::correspondence::blocks
