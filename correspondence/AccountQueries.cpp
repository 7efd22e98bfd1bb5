// The built-in queries over accounts, members, activity logs, claims and
// buildings, with the checks of the values they take.
#include "QueryBlocks.h"

#include "correspondence/LetterPrompts.h"

#include "core/app/MessageService.h"

namespace zqx::correspondence {

using namespace blocks;

namespace {

// Only these uppercase letters count as letters in letterRule; contains is case-sensitive, so "a"
// or "a-h" is refused.
const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Household address and phone columns followed by the member's phones, each phone passed through
// phoneRule. cellAlias names the cell phone column, and mailingAlias gives MAILING_LIST the "Mass
// Mail" alias; otherwise it keeps its own name. The text has no leading or trailing comma, so
// callers put ", " on both sides.
QString memberColumns(const QString &cellAlias, bool mailingAlias)
{
    return QStringLiteral("Household.Address1, Household.ADDRESS2, Household.City, Household.State, Household.ZIP, "
                          "Household.AreaCode, ")
        + phoneRule(QStringLiteral("Household.Phone")) + QStringLiteral(" AS \"Home\", ")
        + phoneRule(QStringLiteral("FamilyMembers.CellPhone")) + QStringLiteral(" AS \"") + cellAlias
        + QStringLiteral("\", ") + phoneRule(QStringLiteral("FamilyMembers.WorkPhone"))
        + QStringLiteral(" AS \"Work_Num\", ") + phoneRule(QStringLiteral("FamilyMembers.Pager"))
        + QStringLiteral(" AS \"Pager\", FamilyMembers.Email, Household.MAILING_LIST")
        + (mailingAlias ? QStringLiteral(" AS \"Mass Mail\"") : QString());
}

// Last columns of the member queries, with no leading comma.
QString memberTail()
{
    return QStringLiteral("FamilyMembers.Points, FamilyMembers.Relationship, FamilyMembers.Dead AS \"Deceased\", "
                          "Household.Producer AS \"CSR\"");
}

// Head columns shared by the member queries; they read from both Household and FamilyMembers, so
// they need kMembersFrom.
const QString kMemberHead = QStringLiteral(
    "Household.STATUS AS \"AS\", Household.PK_ID AS \"Accnt. No.\", FamilyMembers.PK_ID AS \"Mmbr ID\"");
const QString kAccountName =
    QStringLiteral("Household.LastName || ', ' || Household.FirstName AS \"Account\"");
// Inner join, so an account without any member row gives no rows to the member queries; the
// leading space lets it follow the select text directly.
const QString kMembersFrom =
    QStringLiteral(" From Household Join FamilyMembers on Household.PK_ID = FamilyMembers.FK_ID");

// Columns of the activity-log queries; the leading space lets them follow "Select" directly.
QString logColumns()
{
    return QStringLiteral(" Household.PK_ID AS \"Accnt. No.\", Household.STATUS AS \"AS\", Household.EntityName AS "
                          "\"Entity\", Household.FirstName || ' ' || Household.LastName AS \"Client\", "
                          "Household.Address1, Household.Address2, Household.City, Household.State, Household.ZIP, ")
        + phoneRule(QStringLiteral("Household.Phone")) + QStringLiteral(" AS \"Phone\", ")
        + phoneRule(QStringLiteral("Household.OtherPhone"))
        + QStringLiteral(" AS \"Othr_Phn\", ACTIVITYLOG.MemberName AS \"Logged for\", ACTIVITYLOG.DATESTAMP AS "
                         "\"Log Date Stamp\", ACTIVITYLOG.LOGTYPE AS \"Activity\", ACTIVITYLOG.PNAME AS \"Logged "
                         "by\", ACTIVITYLOG.NOTES AS \"Log Notes\"");
}

// Shown for any input letterRule refuses; the caller then marks the query refused.
void wrongFormat()
{
    ZQXTaskDlg(QStringLiteral("Wrong selection format. Use a single letter or use a range as \"A-H\" (without the "
                              "quotes)."),
               mtInformation, tcbOk);
}

// 316: one letter, or a range "A-H".
bool letterRule(const QString &typed, QueryParts &p)
{
    // The input is trimmed first. One letter X adds LastName LIKE 'X%'. A range adds BETWEEN plus
    // a LIKE on its last letter, because BETWEEN alone ends at the bare letter and would miss
    // names that sort after it. For "C-F" the parameters are C, F and F%, so "Fox" matches through
    // the LIKE although it sorts after "F".
    const QString text = typed.trimmed();
    auto isLetter = [](QChar ch) { return kAlphabet.contains(ch); };
    if (text.size() == 1 && isLetter(text.at(0))) {
        // Both clauses begin with " and" because p.where already holds the live-account filter.
        p.where += QStringLiteral(" and Household.LastName LIKE ?");
        p.params << text + QLatin1Char('%');
        return true;
    }
    if (text.size() == 3 && text.at(1) == QLatin1Char('-') && isLetter(text.at(0)) && isLetter(text.at(2))) {
        p.where += QStringLiteral(" and (Household.LastName BETWEEN ? AND ? or Household.LastName LIKE ?)");
        p.params << QString(text.at(0)) << QString(text.at(2)) << QString(text.at(2)) + QLatin1Char('%');
        return true;
    }
    // Any other shape, such as "AB" or "A - H", shows the format message and returns false with p
    // unchanged.
    wrongFormat();
    return false;
}

QDate parseDate(const QString &text)
{
    // Formats are tried in order, each first as a date-time and then as a bare date; the first
    // valid result wins and only its date part is kept. Input matching no format, empty input
    // included, gives an invalid QDate.
    static const QStringList formats{QStringLiteral("M/d/yyyy"),        QStringLiteral("M/d/yy"),
                                     QStringLiteral("yyyy-MM-dd"),      QStringLiteral("M-d-yyyy"),
                                     QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
                                     QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm")};
    const QString t = text.trimmed();
    for (const QString &f : formats) {
        QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

// Fills the query parts for built-in query id. Every case starts from a distinct select of the
// client columns over Household, filtered by accountLive, then adds to or replaces parts. Each "?"
// in the text gets a value appended to params in the same order. nullopt means either an unknown
// id, with c.refused untouched, or input refused after a message, with c.refused set, so callers
// can tell the two apart.
std::optional<QueryParts> accountQueryParts(int id, QueryContext &c)
{
    // Passed to every client helper below, so a query's select and group by build the client
    // columns the same way.
    const bool expand = c.choices.expandClient;
    const QString client = clientColumns(expand);
    const QString live = accountLive();
    QueryParts p;
    p.select = QStringLiteral("Select Distinct") + client;
    p.from = QStringLiteral(" From Household");
    p.where = QStringLiteral(" Where ") + live;
    switch (id) {
    case 301:
        // Query 301 drops the live filter and keeps only status 'A' accounts whose DateLast falls
        // in c.month.
        p.where = QStringLiteral(" Where Household.Status = 'A' and EXTRACT(MONTH FROM Household.DateLast) = ?");
        p.params << c.month;
        return p;
    case 302: {
        p.select += QStringLiteral(", Household.OtherPhone, Household.CustSince AS \"Since\", Household.AgencyID, "
                                   "Household.Source, Household.COMPPLAN AS \"PLAN\", Household.HH_LANGUAGE AS "
                                   "\"Language\", Household.DataVerified AS \"Verified\", Household.DataVerifiedDate AS "
                                   "\"Date Verified\"");
        // Query 302 adds the five bUserDefined and five sUserDefined columns; column i takes its
        // alias from caption i + 1, so bUserDefined0 is aliased by the bUser1 caption.
        for (int i = 0; i < 5; ++i)
            p.select += QStringLiteral(", Household.bUserDefined%1 AS ").arg(i)
                + userAlias(getAccntUserCaption(c.connectionName, QStringLiteral("bUser%1").arg(i + 1)), p);
        for (int i = 0; i < 5; ++i)
            p.select += QStringLiteral(", Household.sUserDefined%1 AS ").arg(i)
                + userAlias(getAccntUserCaption(c.connectionName, QStringLiteral("sUser%1").arg(i + 1)), p);
        return p;
    }
    case 311:
    case 312:
    case 313:
    case 314:
    case 315:
        // Queries 311 to 315 test bUserDefined0 to bUserDefined4: 313 - 311 = 2, so query 313
        // keeps accounts whose bUserDefined2 is 'Y'.
        p.where += QStringLiteral(" and Household.bUserDefined%1 = 'Y'").arg(id - 311);
        return p;
    case 321:
    case 322:
    case 323:
    case 324:
    case 325:
        // Queries 321 to 325 add one sUserDefined column: query 323 shows sUserDefined2 under the
        // sUser3 caption (323 - 321 = 2, 323 - 320 = 3).
        p.select += QStringLiteral(", Household.sUserDefined%1 AS ").arg(id - 321)
            + userAlias(getAccntUserCaption(c.connectionName, QStringLiteral("sUser%1").arg(id - 320)), p);
        return p;
    case 316:
        // letterRule has already shown its message, so only the refusal is recorded here.
        if (!letterRule(c.choices.userText, p)) {
            c.refused = true;
            return std::nullopt;
        }
        return p;
    case 326:
        // Query 326 sums each active account's annual premium over its policy summary rows; iif
        // returns NULL for rows that are not active, and SUM skips NULLs.
        p.select = QStringLiteral(
                       "Select Household.PK_ID AS \"Accnt. No.\", Household.EntityName AS \"Entity\", "
                       "Household.FIRSTNAME AS \"First\", Household.MiddleNAME AS \"Mid\", Household.LastNAME AS "
                       "\"Last\", Household.Salutation AS \"Salutation\", ")
            + clientExpression(expand)
            + QStringLiteral(" AS \"Client\", Household.Address1, Household.Address2, Household.City, "
                             "Household.State, Household.ZIP, Household.AreaCode AS \"Area\", ")
            + phoneRule(QStringLiteral("Household.Phone"))
            + QStringLiteral(" AS \"Phone\", Household.Producer AS \"CSR\", Household.HH_EMAIL AS \"eMAIL\", "
                             "Household.MAILING_LIST AS \"Mass Mail\", Household.Renter, Household.Source, "
                             "Household.CustSince AS \"Since\", SUM(iif(V.Stat = 'A' and V.Veh_Stat IN ('A', '_'), "
                             "CAST(V.ANN_PREMIUM AS NUMERIC(15,2)), NULL)) AS \"Annual Prem.\"");
        // Inner join: accounts with no policy summary row do not appear. The where replaces the
        // live filter with status 'A'.
        p.from = QStringLiteral(" From Household Join VIEW_POLICY_SUMMARY V on Household.PK_ID = V.FK_ID");
        p.where = QStringLiteral(" Where Household.Status = 'A'");
        // Every select column that is not the sum must be repeated here; the phone is grouped by
        // its raw column while the select shows it through phoneRule.
        p.groupBy = QStringLiteral(" Group By Household.PK_ID, Household.EntityName, Household.FIRSTNAME, "
                                   "Household.MiddleNAME, Household.LastNAME, Household.Salutation, ")
            + clientExpression(expand)
            + QStringLiteral(", Household.Address1, Household.Address2, Household.City, Household.State, "
                             "Household.ZIP, Household.AreaCode, Household.Phone, Household.Producer, "
                             "Household.HH_EMAIL, Household.MAILING_LIST, Household.Renter, Household.Source, "
                             "Household.CustSince");
        // Column 21 is "Annual Prem.", counting "Accnt. No." as 1, so the largest premiums come
        // first. Adding or removing a select column before it changes which column this sorts.
        p.orderBy = QStringLiteral(" Order By 21 Desc");
        return p;
    case 350:
        // Query 350 adds the source column and clears the where, so it lists every account, live
        // or not.
        p.select += QStringLiteral(", Household.SOURCE");
        p.where.clear();
        p.orderBy.clear();
        return p;
    case 9000: {
        // Query 9000 takes the date from the choices; when none is set it asks, proposing the date
        // 36 months before today in M/d/yyyy form.
        QDate before = c.choices.finalLapseBefore;
        if (!before.isValid()) {
            const QString proposal = c.today.addMonths(-36).toString(QStringLiteral("M/d/yyyy"));
            before = parseDate(InputBox(QStringLiteral("Date"), QStringLiteral("Final Lapse prior to what date?"),
                                        proposal));
        }
        // An answer that parseDate cannot read, empty included, ends here with an error message
        // and a refusal.
        if (!before.isValid()) {
            ZQXTaskDlg(QStringLiteral("Invalid Date or invalid date format."), mtError, tcbOk);
            c.refused = true;
            return std::nullopt;
        }
        // Strictly before: an Inactive_Date equal to the chosen date is left out.
        p.where += QStringLiteral(" and Household.Inactive_Date < ?");
        p.params << before;
        return p;
    }
    case 317:
    // Queries 317 and 318 replace the whole statement with a union of branches. Each branch is a
    // complete select from its own source, filtered by the live rule and its own condition.
    case 318: {
        // Every branch casts its texts so the union has one type per column.
        auto branch = [&](const QString &first, const QString &last, const QString &client, const QString &phnType,
                          const QString &phone, const QString &mail, const QString &source, const QString &from,
                          const QString &condition) {
            const QString typeCol = QStringLiteral("CAST('") + phnType + QStringLiteral("' AS VARCHAR(12)) AS \"Phn Type\"");
            const QString phoneCol = QStringLiteral("CAST(") + phone + QStringLiteral(" AS VARCHAR(20)) AS \"Phone\"");
            const QString mailCol = QStringLiteral("CAST(") + mail + QStringLiteral(" AS VARCHAR(100)) AS \"eMail\"");
            QString s = QStringLiteral("Select Household.STATUS AS \"AS\", CAST('' AS VARCHAR(80)) AS \"Entity\", ")
                + QStringLiteral("CAST(") + first + QStringLiteral(" AS VARCHAR(40)) AS \"First\", Household.MiddleName "
                                                    "AS \"Mid\", CAST(")
                + last + QStringLiteral(" AS VARCHAR(40)) AS \"Last\", Household.Salutation, CAST(") + client
                + QStringLiteral(" AS VARCHAR(90)) as Client, Household.Address1, Household.ADDRESS2, Household.City, "
                                 "Household.State, Household.ZIP, Household.AreaCode, ");
            // Query 317 puts the type, phone and e-mail columns in that order, and 318 puts e-mail
            // first; all branches of one query share the order, which the union needs.
            s += id == 317 ? typeCol + QStringLiteral(", ") + phoneCol + QStringLiteral(", ") + mailCol
                           : mailCol + QStringLiteral(", ") + typeCol + QStringLiteral(", ") + phoneCol;
            s += QStringLiteral(", CAST('") + source + QStringLiteral("' AS VARCHAR(20)) AS \"Source\"") + from
                + QStringLiteral(" Where ") + live + QStringLiteral(" and ") + condition;
            return s;
        };
        const QString memberName = QStringLiteral("FamilyMembers.FirstName || ' ' || FamilyMembers.LastName");
        const QString accountName = QStringLiteral("Household.FirstName || ' ' || Household.LastName");
        QStringList branches;
        // Query 317 keeps members and accounts whose e-mail contains '@'. Query 318 keeps members
        // with a cell phone and accounts with a main or other phone, each non-blank after
        // trimming, so one account can give up to two account rows.
        if (id == 317) {
            branches << branch(QStringLiteral("FamilyMembers.FirstName"), QStringLiteral("FamilyMembers.LastName"),
                               memberName, QStringLiteral("Cellphone"), phoneRule(QStringLiteral("FamilyMembers.CellPhone")),
                               QStringLiteral("FamilyMembers.eMail"), QStringLiteral("Members Tab"), kMembersFrom,
                               QStringLiteral("FamilyMembers.eMail CONTAINING '@'"));
            branches << branch(QStringLiteral("Household.FirstName"), QStringLiteral("Household.LastName"), accountName,
                               QStringLiteral("Main"), phoneRule(QStringLiteral("Household.Phone")),
                               QStringLiteral("Household.HH_eMail"), QStringLiteral("Account Screen"),
                               QStringLiteral(" From Household"), QStringLiteral("Household.HH_eMail CONTAINING '@'"));
        } else {
            branches << branch(QStringLiteral("FamilyMembers.FirstName"), QStringLiteral("FamilyMembers.LastName"),
                               memberName, QStringLiteral("Cellphone"), phoneRule(QStringLiteral("FamilyMembers.CellPhone")),
                               QStringLiteral("FamilyMembers.eMail"), QStringLiteral("Members Tab"), kMembersFrom,
                               QStringLiteral("COALESCE(TRIM(FamilyMembers.CellPhone), '') <> ''"));
            branches << branch(QStringLiteral("Household.FirstName"), QStringLiteral("Household.LastName"), accountName,
                               QStringLiteral("Main"), phoneRule(QStringLiteral("Household.Phone")),
                               QStringLiteral("Household.HH_eMail"), QStringLiteral("Account Screen"),
                               QStringLiteral(" From Household"), QStringLiteral("COALESCE(TRIM(Household.PHONE), '') <> ''"));
            branches << branch(QStringLiteral("Household.FirstName"), QStringLiteral("Household.LastName"), accountName,
                               QStringLiteral("Other"), phoneRule(QStringLiteral("Household.OtherPhone")),
                               QStringLiteral("Household.HH_eMail"), QStringLiteral("Account Screen"),
                               QStringLiteral(" From Household"),
                               QStringLiteral("COALESCE(TRIM(Household.OtherPHONE), '') <> ''"));
        }
        // Union without ALL drops rows repeated across branches. Because select now holds the
        // whole statement, from, where and order by are cleared so that nothing is appended after
        // the last branch.
        p.select = branches.join(QStringLiteral(" Union "));
        p.from.clear();
        p.where.clear();
        p.orderBy.clear();
        return p;
    }
    case 501:
        // Query 501 refuses a negative bound with a message before any part is built.
        if (c.choices.minAge < 0 || c.choices.maxAge < 0) {
            ZQXTaskDlg(QStringLiteral("Negative age is not allowed"), mtError, tcbOk);
            c.refused = true;
            return std::nullopt;
        }
        p.select = QStringLiteral("Select ") + kMemberHead
            + QStringLiteral(", Household.EntityName AS \"Entity\", FamilyMembers.FirstName || ' ' || "
                             "FamilyMembers.LastName AS \"Family Member\", FamilyMembers.FirstName AS \"First\", "
                             "FamilyMembers.LastName AS \"Last\", FamilyMembers.DOB, FamilyMembers.AGE, "
                             "FamilyMembers.Gender, FamilyMembers.Occupation, FamilyMembers.MaritalStatus, ")
            + kAccountName + QStringLiteral(", ") + memberColumns(QStringLiteral("Cellphone"), true)
            + QStringLiteral(", Household.Renter, ") + memberTail();
        p.from = kMembersFrom;
        // BETWEEN includes both ages; a minimum above the maximum gives no rows.
        p.where += QStringLiteral(" and FamilyMembers.AGE between ? and ?");
        p.params << c.choices.minAge << c.choices.maxAge;
        p.orderBy = QStringLiteral(" Order By FamilyMembers.LastName, FamilyMembers.FirstName, Household.Address1, "
                                   "Household.ADDRESS2");
        return p;
    case 502:
        // Query 502 lists members of live accounts who are not deceased and whose SR22Date falls
        // from today to 60 days later, both ends included. The replace gives Household.AreaCode
        // the "AREA" alias and works only while memberColumns contains that exact text.
        p.select = QStringLiteral("Select Distinct ") + kMemberHead
            + QStringLiteral(", FamilyMembers.LastName || ', ' || FamilyMembers.FirstName AS \"Member to rewrite\", "
                             "FamilyMembers.FirstName AS \"First\", FamilyMembers.LastName AS \"Last\", "
                             "FamilyMembers.Occupation, FamilyMembers.MaritalStatus, FamilyMembers.Gender, "
                             "FamilyMembers.SR22Date AS \"Rewrite\", ")
            + kAccountName + QStringLiteral(", ")
            + memberColumns(QStringLiteral("Cellphone"), true)
                  .replace(QStringLiteral("Household.AreaCode, "), QStringLiteral("Household.AreaCode AS \"AREA\", "))
            + QStringLiteral(", ") + memberTail();
        p.from = kMembersFrom;
        p.where += QStringLiteral(" and FamilyMembers.SR22Date between ? and ? and FamilyMembers.Dead = 'N'");
        p.params << c.today << c.today.addDays(60);
        p.orderBy = QStringLiteral(" Order By FamilyMembers.LastName, FamilyMembers.FirstName");
        return p;
    case 503:
        // Query 503 lists every member of a live account with no further filter.
        p.select = QStringLiteral("Select Distinct ") + kMemberHead
            + QStringLiteral(", FamilyMembers.FirstName AS \"First\", FamilyMembers.LastName AS \"Last\", "
                             "FamilyMembers.Occupation, FamilyMembers.MaritalStatus, FamilyMembers.Gender, ")
            + kAccountName + QStringLiteral(", ") + memberColumns(QStringLiteral("Cellphone"), true)
            + QStringLiteral(", ") + memberTail();
        p.from = kMembersFrom;
        p.orderBy = QStringLiteral(" Order By FamilyMembers.LastName, FamilyMembers.FirstName");
        return p;
    case 504:
        // Query 504 lists birthdays in c.month for members with a date of birth and an age in
        // range, sorted by day of month. The Code column is the day, a dot, and the year less
        // 1900, or less 2000 above 1999, with no leading zero. On day 4, a year part of 85 gives
        // "4.85" and a year part of 3 gives "4.3".
        p.select = QStringLiteral("Select Distinct ") + kMemberHead
            + QStringLiteral(", FamilyMembers.FirstName || ' ' || FamilyMembers.LastName AS \"Birthday Person\", "
                             "'Dear ' || FamilyMembers.FirstName AS \"Salutation\", FamilyMembers.FirstName AS "
                             "\"First\", FamilyMembers.LastName AS \"Last\", FamilyMembers.DOB, FamilyMembers.AGE, "
                             "FamilyMembers.Gender, FamilyMembers.Occupation, FamilyMembers.MaritalStatus, ")
            + kAccountName + QStringLiteral(", ") + memberColumns(QStringLiteral("CellPhone"), false)
            + QStringLiteral(", ") + memberTail()
            + QStringLiteral(", EXTRACT(DAY FROM FamilyMembers.DOB) || '.' || (EXTRACT(YEAR FROM FamilyMembers.DOB) - "
                             "iif(EXTRACT(YEAR FROM FamilyMembers.DOB) > 1999, 2000, 1900)) AS \"Code\"");
        p.from = kMembersFrom;
        p.where += QStringLiteral(" and FamilyMembers.DOB is not null and FamilyMembers.AGE between ? and ? and "
                                  "EXTRACT(MONTH FROM FamilyMembers.DOB) = ?");
        p.params << c.choices.minAge << c.choices.maxAge << c.month;
        p.orderBy = QStringLiteral(" Order By EXTRACT(DAY FROM FamilyMembers.DOB)");
        return p;
    case 505:
        // Query 505 lists each member of a live account beside its client columns.
        p.select = QStringLiteral("Select") + client
            + QStringLiteral(", FamilyMembers.LastName AS \"Member Last\", FamilyMembers.FirstName AS \"Member "
                             "First\", FamilyMembers.Gender, FamilyMembers.DOB, FamilyMembers.age, ")
            + phoneRule(QStringLiteral("FamilyMembers.CellPhone"))
            + QStringLiteral(" AS \"CellPhone\", FamilyMembers.WorkPhone, FamilyMembers.WorkExt, FamilyMembers.Pager, "
                             "FamilyMembers.Fax, FamilyMembers.Relationship, FamilyMembers.SR22Date AS \"Rewrite\", "
                             "FamilyMembers.Dead AS \"Deceased\", FamilyMembers.PK_ID AS \"Mmbr ID\"");
        p.from = kMembersFrom;
        return p;
    case 2000:
        // Query 2000 adds claim columns over an inner join, so only accounts with claims appear.
        p.select += QStringLiteral(", CLAIMREC.CATCODE AS \"Cat Code\", CLAIMREC.PRODUCER AS \"Claim CSR\", "
                                   "CLAIMREC.POLTYPE AS \"Type\", CLAIMREC.LOSSDATE AS \"Loss Date\", "
                                   "CLAIMREC.LOSSDESCRIPTION AS \"Description\", CLAIMREC.CARRIER AS \"Carrier\", "
                                   "CLAIMREC.STATEOCCUREDIN AS \"Loss State\", CLAIMREC.Adjuster, CLAIMREC.CLAIMNUMBER "
                                   "AS \"Claim #\", CLAIMREC.Prob_Loss_amt AS \"Prob Loss Amt\"");
        p.from = QStringLiteral(" From Household Join CLAIMREC on Household.PK_ID = CLAIMREC.FK_ID");
        return p;
    case 2010:
        // Query 2010 counts claims per account, grouping by the client columns plus the account
        // key, and sorts fewest first.
        p.select += QStringLiteral(", COUNT(CLAIMREC.PK_ID) AS \"# of Claims\"");
        p.from = QStringLiteral(" From Household Join CLAIMREC on Household.PK_ID = CLAIMREC.FK_ID");
        p.groupBy = clientGroupBy(expand) + QStringLiteral(", CLAIMREC.FK_ID");
        p.orderBy = QStringLiteral(" Order By COUNT(CLAIMREC.PK_ID)");
        return p;
    case 3001:
    case 3003:
    case 3004:
        // Queries 3001, 3003 and 3004 share the log columns and join; 3003 and 3004 then add a
        // filter on the user's text.
        p.select = QStringLiteral("Select") + logColumns();
        p.from = QStringLiteral(" From Household Join ACTIVITYLOG on Household.PK_ID = ACTIVITYLOG.FK_ID");
        if (id == 3003) {
            const QString text = c.choices.userText;
            // For 3003, text with a comma is read as last name, comma, first name and split at the
            // first comma: "Lee, Ann" gives Lee and Ann, with the first-name part trimmed and cut
            // to 99 characters. Without a comma, the whole text is matched, untrimmed, against the
            // last name.
            const int comma = text.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                p.where += QStringLiteral(" and Household.LastName CONTAINING ? and Household.FirstName CONTAINING ?");
                p.params << text.left(comma).trimmed() << text.mid(comma + 1).trimmed().left(99);
            } else {
                p.where += QStringLiteral(" and Household.LastName CONTAINING ?");
                p.params << text;
            }
        }
        if (id == 3004) {
            // For 3004 the text is matched against the log type.
            p.where += QStringLiteral(" and ACTIVITYLOG.LOGTYPE CONTAINING ?");
            p.params << c.choices.userText;
        }
        return p;
    case 3002:
        p.select = QStringLiteral("Select") + client + QStringLiteral(", COUNT(ACTIVITYLOG.PK_ID) AS \"Log Count\"");
        p.from = QStringLiteral(" From Household Left Join ACTIVITYLOG on Household.PK_ID = ACTIVITYLOG.FK_ID");
        p.where = QStringLiteral(" Where Household.Status IN ('A', 'I', 'P')");
        p.groupBy = clientGroupBy(expand);
        p.orderBy = QStringLiteral(" Order By COUNT(ACTIVITYLOG.PK_ID) Desc");
        return p;
    case 4000:
        // Query 4000 adds the building columns; the inner join keeps only accounts with a building
        // row.
        p.select += QStringLiteral(
            ", BLDGINFO.YEAR_BUILT, BLDGINFO.TOTAL_AREA, BLDGINFO.GRD_FLOOR_AREA, BLDGINFO.BASEMENT_PERCENT, "
            "BLDGINFO.UNFIN_AREA, BLDGINFO.FULL_BATHS, BLDGINFO.HALF_BATHS, BLDGINFO.BREEZEWAY_OPEN, "
            "BLDGINFO.BREEZEWAY_INCLOSED, BLDGINFO.MILES_TO_FIRE_STATION, BLDGINFO.DISTANCE_TO_HYDRANT, "
            "BLDGINFO.PORCHES_OPEN, BLDGINFO.PORCHES_INCLOSED, BLDGINFO.DECKS, BLDGINFO.FIREPLACES, "
            "BLDGINFO.ROOF_MATERIAL, BLDGINFO.BLDG_TYPE, BLDGINFO.GARAGE, BLDGINFO.STORIES, BLDGINFO.NOTES, "
            "BLDGINFO.WOOD_SIDING_PCT, BLDGINFO.WOOD_SHAKE_PCT, BLDGINFO.STONE_VENEER_PCT, BLDGINFO.SOLID_STONE_PCT, "
            "BLDGINFO.BRICK_VENEER_PCT, BLDGINFO.SOLID_BRICK_PCT, BLDGINFO.ADOBE_PCT, BLDGINFO.STUCCO_ON_FRAME_PCT, "
            "BLDGINFO.STUCCO_ON_MASONRY_PCT, BLDGINFO.ASBESTOS_SHINGLE_PCT, BLDGINFO.PAINT_ON_MASONRY_PCT, "
            "BLDGINFO.ALUM_VINYL_SIDING_PCT, BLDGINFO.INTERIOR_WALL_PAINT_PCT, BLDGINFO.INTERIOR_WALL_PAPER_PCT, "
            "BLDGINFO.INTERIOR_WALL_PANEL_PCT, BLDGINFO.INTERIOR_WALL_TILE_PCT, BLDGINFO.FLOOR_CARPET_PCT, "
            "BLDGINFO.FLOOR_TILE_PCT, BLDGINFO.FLOOR_WOOD_PCT, BLDGINFO.FLOOR_SLATE_PCT, BLDGINFO.DRYWALL, "
            "BLDGINFO.PLASTER, BLDGINFO.CENTRAL_AIR, BLDGINFO.ADDITIONAL_FURNACE, BLDGINFO.WOOD_STOVE_PRIMARY, "
            "BLDGINFO.GREENHOUSE, BLDGINFO.STAINED_GLASS, BLDGINFO.ORNAMENTAL_STAIRS, BLDGINFO.LAUNDRY_TUB, "
            "BLDGINFO.WOOD_STOVE, BLDGINFO.INTERCOM, BLDGINFO.SAUNA, BLDGINFO.BURGLAR_ALARM, BLDGINFO.INDOOR_BBQ, "
            "BLDGINFO.SOLAR_PANELS, BLDGINFO.TRASH_COMPACTOR, BLDGINFO.CENTRAL_VACUUM, BLDGINFO.SCREENED_POOL, "
            "BLDGINFO.FIRE_SPRINKLERS, BLDGINFO.SPIRAL_STAIRS, BLDGINFO.ELECTROSTATIC_FILTER, "
            "BLDGINFO.SHOW_SEPARATE_FROM_TUB, BLDGINFO.UNREPAIRED_PRIOR_DAMAGE, BLDGINFO.BOLTED_TO_FOUNDATION, "
            "BLDGINFO.CRIPPLE_WALLS_BRACED, BLDGINFO.WATERHEATER_SECURED, BLDGINFO.NUMBER_OF_CHIMNEYS, "
            "BLDGINFO.SKYLIGHTS, BLDGINFO.GARAGE_OPENERS, BLDGINFO.EXTERIOR_SHUTTERS, BLDGINFO.INTERIOR_SHUTTERS, "
            "BLDGINFO.WET_BAR, BLDGINFO.HOT_TUB");
        p.from = QStringLiteral(" From Household Join BLDGINFO on Household.PK_ID = BLDGINFO.FK_ID");
        return p;
    default:
        // Unknown ids return nullopt without setting c.refused.
        return std::nullopt;
    }
}

} // namespace zqx::correspondence
