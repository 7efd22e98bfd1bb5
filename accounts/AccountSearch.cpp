/*
 * Runs the account finder's searches against one named connection. Every search goes through
 * run(), which prepares the statement, binds values by position and throws Error when preparing or
 * executing fails. Searches that need only account keys go through keys(), and the two member-name
 * searches share members(). The last-name and entity-name searches share byNamePrefix(). Names are
 * compared with apostrophes made uniform on both sides: apostropheBlind() rewrites the stored
 * column in SQL, and straightApostrophes() rewrites the typed text the same way.
 */
#include "accounts/AccountSearch.h"

#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/db/SchemaSteps.h"
#include "accounts/MemberRules.h"
#include "core/app/Utils.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zqx {

namespace {

// Values are bound in list order to the "?" markers, so callers must list them in the order the
// markers appear in the SQL. The connection is fetched without being opened here, and failures
// surface as Error instead of an empty result.
QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (!q.exec())
        throw Error(q.lastError().text());
    return q;
}

// A name column as searched: the straight, typographic and back-quote
// apostrophes all read as the straight one, so "D'Angelo" finds a name
// saved as D’Angelo or D`Angelo.
QString apostropheBlind(const QString &column)
{
    // In the SQL literal '''' is one straight apostrophe. The inner REPLACE handles the
    // typographic one and the outer one handles the back-quote.
    return QStringLiteral("REPLACE(REPLACE(%1, _UTF8 '’', ''''), '`', '''')").arg(column);
}

// A typed name in the same form.
QString straightApostrophes(QString text)
{
    // Each typographic apostrophe (U+2019) and each back-quote becomes a straight one, matching
    // what apostropheBlind() does to the column.
    return text.replace(QChar(0x2019), QLatin1Char('\'')).replace(QLatin1Char('`'), QLatin1Char('\''));
}

} // namespace

AccountSearch::AccountSearch(QString connectionName)
    : m_connection(std::move(connectionName))
{
}

QList<AccountHit> AccountSearch::keys(const QString &sql, const QVariant &value) const
{
    // Only the first selected column is read as the key; any further columns are ignored, and
    // name, source and line stay empty.
    QList<AccountHit> hits;
    QSqlQuery q = run(m_connection, sql, {value});
    while (q.next())
        hits.append(AccountHit{q.value(0).toLongLong(), {}, {}, {}});
    return hits;
}

QList<AccountHit> AccountSearch::byDbaName(const QString &text) const
{
    return keys(QStringLiteral("SELECT FK_ID, ADDRESS1, CITY FROM DETC WHERE DBA CONTAINING ?"), text);
}

QList<AccountHit> AccountSearch::members(const QString &condition, const QString &order, const QString &text) const
{
    QList<AccountHit> hits;
    // Only the search text is bound. `condition` and `order` are spliced into the SQL text, so
    // callers pass fixed column names.
    QSqlQuery q = run(m_connection,
                      QStringLiteral("SELECT H.PK_ID, H.LASTNAME, M.FIRSTNAME, M.LASTNAME FROM HOUSEHOLD H "
                                     "JOIN FAMILYMEMBERS M ON H.PK_ID = M.FK_ID WHERE ")
                          + apostropheBlind(condition) + QStringLiteral(" CONTAINING ? ORDER BY ") + order,
                      {straightApostrophes(text)});
    while (q.next()) {
        AccountHit hit;
        hit.key = q.value(0).toLongLong();
        // Column 2 is the member's first name and column 3 the member's last name, giving "First
        // Last"; the line below uses the account's last name from column 1.
        hit.name = q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString();
        hit.line = q.value(3).toString() + QStringLiteral(", ") + q.value(2).toString() + QStringLiteral(":  ")
                   + q.value(1).toString() + QStringLiteral(" accnt.");
        hits.append(hit);
    }
    return hits;
}

QList<AccountHit> AccountSearch::byMemberLastName(const QString &text) const
{
    return members(QStringLiteral("M.LASTNAME"), QStringLiteral("H.LASTNAME"), text);
}

QList<AccountHit> AccountSearch::byMemberFirstName(const QString &text) const
{
    return members(QStringLiteral("M.FIRSTNAME"), QStringLiteral("M.LASTNAME"), text);
}

QString AccountSearch::NormalisedIdentity(const QString &text)
{
    return AlphaNumericOnly(text);
}

QList<AccountHit> AccountSearch::byIdentityNumber(const QString &text) const
{
    QList<AccountHit> hits;
    const QString wanted = NormalisedIdentity(text);
    // An empty normalised text would be contained in every stored number and so would match every
    // member; returning nothing prevents that.
    if (wanted.isEmpty())
        return hits;
    // Stored numbers are scrambled as typed (with or without dashes), so no
    // form of the search text can be compared on the server; each stored
    // number is unscrambled and normalised here instead.
    QSqlQuery q = run(m_connection,
                      QStringLiteral("SELECT FK_ID, LASTNAME || ', ' || FIRSTNAME AS NAME, SSN FROM FAMILYMEMBERS "
                                     "WHERE SSN IS NOT NULL AND SSN <> '' ORDER BY FK_ID, PK_ID"),
                      {});
    while (q.next()) {
        // Each stored number is unscrambled and reduced to letters and digits before the substring
        // test. For example, the typed "12-34" becomes "1234" and matches a number stored as
        // "991234...".
        if (NormalisedIdentity(MemberRules::ClearText(q.value(2).toString())).contains(wanted))
            hits.append(AccountHit{q.value(0).toLongLong(), q.value(1).toString(), {}, {}});
    }
    return hits;
}

QList<AccountHit> AccountSearch::byPolicyNumber(const QString &text) const
{
    return keys(QStringLiteral("SELECT FK_ID FROM VIEW_POLICY_SUMMARY WHERE POLNUM = ? AND ('AIP' CONTAINING STAT)"),
                text.trimmed());
}

QList<AccountHit> AccountSearch::byMonthlyPayNumber(const QString &text) const
{
    return keys(QStringLiteral("SELECT PK_ID FROM HOUSEHOLD WHERE PREMATIC = ?"), text);
}

QString AccountSearch::PhoneDigits(const QString &text)
{
    QString digits = text;
    // Only these four characters are removed; dots or letters stay and make the length check fail.
    for (QChar c : {QLatin1Char('-'), QLatin1Char(' '), QLatin1Char('('), QLatin1Char(')')})
        digits.remove(c);
    return digits;
}

bool AccountSearch::IsPhoneLengthValid(const QString &digits)
{
    // Seven is a number without area code, ten a number with one.
    return digits.size() == 7 || digits.size() == 10;
}

QList<PhoneHit> AccountSearch::byPhone(const QString &digits) const
{
    // Phones are stored as typed ("(608) 957-4375"), so the typed digits are
    // compared with the stored number's digits, read backwards: a number with
    // or without its area code is then a prefix, which the phone indexes of
    // the upgrade answer without reading every account.
    struct Step
    {
        const char *select;
        const char *table;
        const char *column;
        PhoneColumn kind;
    };
    static const Step steps[] = {
        {"SELECT PK_ID, '' FROM HOUSEHOLD", "HOUSEHOLD", "PHONE", PhoneColumn::Main},
        {"SELECT PK_ID, '' FROM HOUSEHOLD", "HOUSEHOLD", "OTHERPHONE", PhoneColumn::Other},
        {"SELECT FK_ID, FIRSTNAME || ' ' || LASTNAME AS NAME FROM FAMILYMEMBERS", "FAMILYMEMBERS", "WORKPHONE",
         PhoneColumn::Work},
        {"SELECT FK_ID, FIRSTNAME || ' ' || LASTNAME AS NAME FROM FAMILYMEMBERS", "FAMILYMEMBERS", "CELLPHONE",
         PhoneColumn::Cell},
    };
    // Prepending reverses the digits. For example, "9574375" becomes "5734759", which is the start
    // of the reversed digits of a number stored as "(608) 957-4375" ("57347590806").
    QString wanted;
    for (QChar c : digits)
        if (c.isDigit())
            wanted.prepend(c);
    QList<PhoneHit> hits;
    if (wanted.isEmpty())
        return hits;
    // The columns are tried in table order, and the first column that returns any row ends the
    // search, so a match on the main phone hides matches on work or cell phones.
    for (const Step &step : steps) {
        const QString sql = QString::fromLatin1(step.select) + QStringLiteral(" WHERE ")
                            + schema_steps::reversedPhoneDigitsExpression(QString::fromLatin1(step.column))
                            + QStringLiteral(" STARTING WITH ?");
        QSqlQuery q = run(m_connection, sql, {wanted});
        while (q.next())
            hits.append(PhoneHit{q.value(0).toLongLong(), step.kind, q.value(1).toString()});
        if (!hits.isEmpty())
            break;
    }
    return hits;
}

QList<VinHit> AccountSearch::byVin(const QString &text) const
{
    QList<VinHit> hits;
    QSqlQuery q = run(m_connection,
                      QStringLiteral("SELECT D.FK_ID, D.POLNUM FROM DETA_AUTOS A JOIN DETA D ON D.PK_ID = A.FK_ID "
                                     "WHERE A.VIN CONTAINING ?"),
                      {text});
    while (q.next())
        hits.append(VinHit{q.value(0).toLongLong(), q.value(1).toString(), false});
    // Commercial vehicles are searched only when no personal auto matched, and their hits carry
    // commercial = true.
    if (!hits.isEmpty())
        return hits;
    QSqlQuery c = run(m_connection,
                      QStringLiteral("SELECT D.FK_ID, D.POLNUM FROM DETC_VEH V JOIN DETC D ON D.PK_ID = V.FK_ID "
                                     "WHERE V.VIN CONTAINING ?"),
                      {text});
    while (c.next())
        hits.append(VinHit{c.value(0).toLongLong(), c.value(1).toString(), true});
    return hits;
}

QList<AccountHit> AccountSearch::byPremiumFinanceNumber(const QString &text) const
{
    return keys(QStringLiteral("SELECT FK_ID FROM PREMFINANCE WHERE ACCOUNTNUM CONTAINING ?"), text);
}

bool AccountSearch::IsEmailAcceptable(const QString &text)
{
    // indexOf returns -1 when there is no "@" and 0 when it comes first; both are rejected. The
    // "." may stand anywhere, even before the "@".
    return text.indexOf(QLatin1Char('@')) >= 1 && text.contains(QLatin1Char('.'));
}

QList<AccountHit> AccountSearch::byEmail(const QString &text) const
{
    QList<AccountHit> hits;
    // The address is lower-cased here and LOWER() is applied to the stored column, so the
    // comparison ignores case on both sides.
    const QString wanted = text.toLower();
    // The member branch tags its rows " (Member)" and the account branch an empty source. UNION
    // drops rows that are identical in both branches. Both branches keep only accounts whose
    // status appears within "AIP".
    QSqlQuery q = run(
        m_connection,
        QStringLiteral(
            "SELECT H.PK_ID, H.STATUS AS AS_, M.FIRSTNAME || ' ' || M.LASTNAME AS NAME, "
            "CAST(' (Member)' AS VARCHAR(10)) AS SOURCE, M.EMAIL FROM HOUSEHOLD H JOIN FAMILYMEMBERS M "
            "ON H.PK_ID = M.FK_ID WHERE LOWER(M.EMAIL) = ? AND ('AIP' CONTAINING H.STATUS) "
            "UNION SELECT H.PK_ID, H.STATUS, H.FIRSTNAME || ' ' || H.LASTNAME, CAST('' AS VARCHAR(10)), H.HH_EMAIL "
            "FROM HOUSEHOLD H WHERE LOWER(H.HH_EMAIL) = ? AND ('AIP' CONTAINING H.STATUS)"),
        {wanted, wanted});
    while (q.next()) {
        AccountHit hit;
        hit.key = q.value(0).toLongLong();
        hit.name = q.value(2).toString();
        hit.source = q.value(3).toString();
        // An account-email hit gives "Name: " with nothing after it, because its source is empty.
        hit.line = hit.name + QStringLiteral(": ") + hit.source;
        hits.append(hit);
    }
    return hits;
}

QList<AccountHit> AccountSearch::byNamePrefix(const QString &column, const QString &text,
                                             const QString &firstName) const
{
    // Prefix, any case, live accounts in the account list's order; an exact
    // name comes before the longer ones it starts ("Harris" before "Harrison").
    const QString searched = apostropheBlind(column);
    // The "?" markers are bound in text order: the typed name, then the first name when given,
    // then the typed name again for the exact-match ordering.
    QString sql = QStringLiteral("SELECT PK_ID FROM HOUSEHOLD WHERE ('AIP' CONTAINING STATUS) AND UPPER(")
                  + searched + QStringLiteral(") STARTING WITH UPPER(?)");
    QVariantList values{straightApostrophes(text)};
    // Only a null first name leaves out the first-name condition; any non-null value adds a second
    // prefix test on FIRSTNAME.
    if (!firstName.isNull()) {
        sql += QStringLiteral(" AND UPPER(") + apostropheBlind(QStringLiteral("FIRSTNAME"))
               + QStringLiteral(") STARTING WITH UPPER(?)");
        values.append(straightApostrophes(firstName));
    }
    // An exact match sorts as 0 and a longer name as 1, so "Harris" comes before "Harrison", and
    // the list order decides within each group.
    sql += QStringLiteral(" ORDER BY CASE WHEN UPPER(") + searched
           + QStringLiteral(") = UPPER(?) THEN 0 ELSE 1 END, LASTNAME, FIRSTNAME, ENTITYNAME, PK_ID");
    values.append(straightApostrophes(text));
    QList<AccountHit> hits;
    QSqlQuery q = run(m_connection, sql, values);
    while (q.next())
        hits.append(AccountHit{q.value(0).toLongLong(), {}, {}, {}});
    return hits;
}

QList<AccountHit> AccountSearch::byLastName(const QString &text) const
{
    const auto find = [this](const QString &t) {
        const int comma = t.indexOf(QLatin1Char(','));
        if (comma < 0)
            return byNamePrefix(QStringLiteral("LASTNAME"), t, QString());
        // Only the first comma splits the text, and at most 99 characters after it are taken as
        // the first name. For example, "Smith, Jo" searches last name "Smith" with first name
        // "Jo".
        return byNamePrefix(QStringLiteral("LASTNAME"), t.left(comma).trimmed(), t.mid(comma + 1, 99).trimmed());
    };
    QList<AccountHit> hits = find(text);
    if (!hits.isEmpty())
        return hits;
    // Names are saved with back-quotes for apostrophes; the entry may hold
    // the straight one or the typographic one it types in its place.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1Char('`')).replace(QChar(0x2019), QLatin1Char('`'));
    // The retry runs only when the replacement changed the text; otherwise the empty first result
    // is returned.
    return quoted != text ? find(quoted) : hits;
}

QList<AccountHit> AccountSearch::byEntityName(const QString &text) const
{
    return byNamePrefix(QStringLiteral("ENTITYNAME"), text, QString());
}

QList<AccountHit> AccountSearch::byAgencyId(const QString &text) const
{
    // The agency id is compared with "=", not CONTAINING, so only an exact value matches.
    return keys(QStringLiteral("SELECT PK_ID FROM HOUSEHOLD WHERE AGENCYID = ? AND ('AIP' CONTAINING STATUS) "
                               "ORDER BY LASTNAME, FIRSTNAME, PK_ID"),
                text);
}

} // namespace zqx
