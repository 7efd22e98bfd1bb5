/*
 * Reads what letters need about the current account: one HOUSEHOLD row by key, and the account's
 * policy summary rows, which the database filters and orders. It also holds small helpers that
 * format list items, dates and dollar amounts. Both loaders go through run, which takes the named
 * connection without opening it, prepares the SQL, binds :KEY and executes. run throws Error with
 * the driver's message when prepare or exec fails.
 */
#include "correspondence/LetterAccount.h"

#include "core/app/Errors.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zqx::correspondence {

namespace {

QSqlQuery run(const QString &connectionName, const QString &sql, qint64 key)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // Callers only step forward once with next, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    q.bindValue(QStringLiteral(":KEY"), key);
    if (!q.exec())
        throw Error(q.lastError().text());
    return q;
}

QString text(const QSqlQuery &q, const char *name)
{
    return q.value(QLatin1String(name)).toString().trimmed();
}

} // namespace

LetterAccount loadLetterAccount(const QString &connectionName, qint64 key)
{
    LetterAccount a;
    a.key = key;
    QSqlQuery q = run(connectionName,
                      QStringLiteral("SELECT FIRSTNAME, MIDDLENAME, LASTNAME, SALUTATION, ENTITYNAME, ADDRESS1, "
                                     "ADDRESS2, CITY, STATE, ZIP, PHONE, SAUTOA FROM HOUSEHOLD WHERE PK_ID = :KEY"),
                      key);
    // With no row, every text field stays empty, so hasAutos() is false for such an account.
    if (!q.next())
        return a;
    a.firstName = text(q, "FIRSTNAME");
    a.middleName = text(q, "MIDDLENAME");
    a.lastName = text(q, "LASTNAME");
    a.salutation = text(q, "SALUTATION");
    a.entityName = text(q, "ENTITYNAME");
    a.address1 = text(q, "ADDRESS1");
    a.address2 = text(q, "ADDRESS2");
    a.city = text(q, "CITY");
    a.state = text(q, "STATE");
    a.zip = text(q, "ZIP");
    a.phone = text(q, "PHONE");
    a.sAutoA = text(q, "SAUTOA");
    return a;
}

QString SummaryRow::pickItem() const
{
    return stat + QStringLiteral(" - Policy ") + polNum + QStringLiteral(": ") + risk;
}

QList<SummaryRow> loadPolicySummary(const QString &connectionName, qint64 accountKey)
{
    QSqlQuery q = run(connectionName,
                      QStringLiteral("SELECT STAT, LOB, POLNUM, RISK FROM VIEW_POLICY_SUMMARY WHERE FK_ID = :KEY "
                                     "AND (STAT IN ('A', 'I', 'P') OR STAT IS NULL) "
                                     "ORDER BY STAT, LOB, VEH_STAT, POLNUM"),
                      accountKey);
    QList<SummaryRow> rows;
    while (q.next()) {
        SummaryRow r;
        // Columns are read by position, so they must keep the SELECT order STAT, LOB, POLNUM,
        // RISK.
        r.stat = q.value(0).toString().trimmed();
        r.lob = q.value(1).toString().trimmed();
        r.polNum = q.value(2).toString().trimmed();
        r.risk = q.value(3).toString().trimmed();
        rows << r;
    }
    return rows;
}

QString listedItem(const QString &pickItem)
{
    // Drops the first three characters. A stat of "A" turns "A - Policy 12: Home" into "   " + "
    // Policy 12: Home". An empty stat turns " - Policy 12: Home" into "   Policy 12: Home".
    return QStringLiteral("   ") + pickItem.mid(3);
}

QString letterDate(const QDate &date)
{
    if (!date.isValid())
        return QString();
    // The C locale keeps month names English. An invalid date gives an empty string, which callers
    // treat as "no date".
    return QLocale::c().toString(date, QStringLiteral("MMMM d, yyyy"));
}

QString dollarText(const QString &amount)
{
    const QString t = amount.trimmed();
    // "450.24" becomes "$450.24", "$12" stays as it is, and blank input stays empty.
    if (t.isEmpty() || t.startsWith(QLatin1Char('$')))
        return t;
    return QLatin1Char('$') + t;
}

} // namespace zqx::correspondence
