/*
 * Supplies the data module's shared services on top of QSqlDatabase and the dataset layer: it
 * counts the live sessions, blanks dates before 1900, searches a phone list by prefix,
 * soft-deletes a row together with its children, and builds the account's birthday lines. Each SQL
 * service gets its connection by name with QSqlDatabase::database(name, false), so it never opens
 * the connection itself. HideRecord is the only service that writes. It runs the status change and
 * the cascade under one ScopedTransaction and then puts the cursor back. GetCurrentBirthdayList
 * runs BirthdayLines and hands the lines to the BirthdayBox.
 */
#include "DataServices.h"

#include "BirthdayBox.h"
#include "Dataset.h"
#include "DatasetError.h"
#include "core/db/ScopedTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace zqx {

int GetConnectionCount(const QString &connectionName)
{
    // Two heartbeat intervals of 60 s, measured by the server's clock so that
    // workstations with a wrong clock still agree.
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    // A closed or unknown connection counts as this program alone, so callers always get at least
    // 1.
    if (!db.isOpen())
        return 1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM USER_SESSIONS WHERE ACTIVE_FLAG = 'Y' "
                               "AND LAST_SEEN >= DATEADD(-120 SECOND TO CURRENT_TIMESTAMP)"))
        || !q.next()) {
        return 1;
    }
    bool ok = false;
    const int count = q.value(0).toInt(&ok);
    // A result that is not a number falls back to 1, the same as a failed query; three fresh
    // active rows give 4.
    return ok ? 1 + count : 1;
}

void GenericDateFieldGetText(DatasetField &field, QString &text, bool)
{
    if (field.kind() != DatasetField::Kind::Date && field.kind() != DatasetField::Kind::DateTime)
        return;
    if (field.isNull())
        return;
    const QDateTime value = field.asDateTime();
    // The comparison is strict, so midnight on 1 January 1900 keeps its text, while any earlier
    // valid value, such as the common zero date of 30 December 1899, shows empty.
    if (value.isValid() && value < QDateTime(QDate(1900, 1, 1), QTime(0, 0)))
        text.clear();
}

void installDateDisplay(Dataset &dataset, const QStringList &fieldNames)
{
    for (const QString &name : fieldNames)
        dataset.fieldEvents(name).getText = GenericDateFieldGetText;
}

bool AnsiStartsText(const QString &prefix, const QString &text)
{
    // The length check makes a prefix longer than the text fail: "smi" begins "Smith", but
    // "smiths" does not.
    return text.size() >= prefix.size()
        && QString::compare(QStringView(text).left(prefix.size()), prefix, Qt::CaseInsensitive) == 0;
}

QString RealNumbersOnly(const QString &text)
{
    QString kept;
    // Only digits and the dot survive, so "$1,234.50 usd" becomes "1234.50"; a minus sign and a
    // comma are dropped too.
    for (QChar c : text.toUpper()) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            kept.append(c);
    }
    return kept;
}

QList<const PhoneLookupEntry *> FindPhoneMatches(const QList<PhoneLookupEntry> &list, const QString &text)
{
    QList<const PhoneLookupEntry *> found;
    if (text.isEmpty() || list.isEmpty())
        return found;

    // Any character that is not a digit, such as the dash in "555-", sends the text to the name
    // search instead of the number search.
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly) {
        for (const PhoneLookupEntry &entry : list) {
            if (!entry.PhoneNumber.isEmpty() && entry.PhoneNumber.startsWith(text, Qt::CaseSensitive))
                found.append(&entry);
        }
        return found;
    }

    // Only the first comma splits the text: "Lee, Ann, B" searches last names for "Lee" and first
    // names for "Ann, B". "Lee," leaves the first part empty and matches on the last name alone.
    const qsizetype comma = text.indexOf(u',');
    const QString last = (comma < 0 ? text : text.left(comma)).trimmed();
    const QString first = comma < 0 ? QString() : text.mid(comma + 1).trimmed();
    for (const PhoneLookupEntry &entry : list) {
        if (entry.LastName.isEmpty() || !AnsiStartsText(last, entry.LastName))
            continue;
        if (!first.isEmpty() && (entry.FirstName.isEmpty() || !AnsiStartsText(first, entry.FirstName)))
            continue;
        found.append(&entry);
    }
    return found;
}

namespace {

QString hiddenStatus(const QString &status)
{
    // The comparison is exact, so a lowercase "a" maps to "F", not to "D".
    if (status == u"A")
        return QStringLiteral("D");
    if (status == u"I")
        return QStringLiteral("E");
    return QStringLiteral("F");
}

} // namespace

void HideRecord(Dataset &dataset, const CascadeHook &cascade, const std::function<void()> &afterwards)
{
    // Every exit path below calls enableControls again, so this disable stays balanced.
    dataset.disableControls();
    try {
        {
            // A row hidden without its children (or the reverse) is the fault
            // this prevents: both are saved or neither.
            ScopedTransaction transaction(dataset.connectionName());
            try {
                dataset.edit();
                DatasetField &status = dataset.field(QStringLiteral("STATUS"));
                status.setAsString(hiddenStatus(status.asString()));
                dataset.post();
                // The key is read after the post, so the cascade gets the key of the row as it was
                // saved.
                const qint64 key = dataset.field(dataset.keyField()).asInteger();
                if (cascade)
                    cascade(key);
                transaction.commit();
            } catch (...) {
                // Only an unposted edit needs to be discarded; this keeps the dataset out of edit
                // state when the exception leaves.
                if (dataset.state() == Dataset::State::Edit || dataset.state() == Dataset::State::Insert)
                    dataset.cancel();
                throw;
            }
        }
        // The following row's key has to be captured before refresh, because refresh loses the
        // cursor. When no key is read or it is no longer found, the cursor falls back to the last
        // row.
        dataset.next();
        const QVariant followingKey = dataset.field(dataset.keyField()).value();
        dataset.refresh();
        if (!followingKey.isValid() || !dataset.locate(dataset.keyField(), followingKey))
            dataset.last();
    } catch (...) {
        // The row held what was posted inside the transaction; show the
        // database's rows again.
        try {
            // A failure here is swallowed so that the original exception is the one that is
            // rethrown.
            if (dataset.isActive())
                dataset.refresh();
        } catch (...) {
        }
        dataset.enableControls();
        // The status-bar callback runs before the rethrow, so the counts are updated even when the
        // hide fails.
        if (afterwards)
            afterwards();
        throw;
    }
    dataset.enableControls();
    if (afterwards)
        afterwards();
}

QStringList BirthdayLines(const QString &connectionName, qint64 accountKey, const QDate &today)
{
    // The next birthday by the database's year addition, which puts a
    // 29 February birthday on 28 February in common years.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // The rows are read once, in order, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    const bool prepared = q.prepare(QStringLiteral(
        "SELECT NAME, DAYS_UNTIL_BIRTHDAY, EXTRACT(YEAR FROM NEXT_BIRTHDAY) - EXTRACT(YEAR FROM DOB) AS UPCOMING_AGE "
        "FROM (SELECT NAME, DOB, NEXT_BIRTHDAY, NEXT_BIRTHDAY - TODAY AS DAYS_UNTIL_BIRTHDAY "
        "  FROM (SELECT NAME, DOB, TODAY, "
        "          IIF(DATEADD(YEARS YEAR TO DOB) >= TODAY, DATEADD(YEARS YEAR TO DOB), "
        "              DATEADD(YEARS + 1 YEAR TO DOB)) AS NEXT_BIRTHDAY "
        "        FROM (SELECT TRIM(COALESCE(M.FIRSTNAME, '') || ' ' || COALESCE(M.LASTNAME, '')) AS NAME, "
        "                M.DOB, D.TODAY, EXTRACT(YEAR FROM D.TODAY) - EXTRACT(YEAR FROM M.DOB) AS YEARS "
        "              FROM FAMILYMEMBERS M CROSS JOIN "
        "                (SELECT COALESCE(CAST(? AS DATE), CURRENT_DATE) AS TODAY FROM RDB$DATABASE) D "
        "              WHERE M.FK_ID = ? AND M.DOB IS NOT NULL) A) B) C "
        "WHERE DAYS_UNTIL_BIRTHDAY BETWEEN 0 AND 15 "
        "ORDER BY DAYS_UNTIL_BIRTHDAY, NAME"));
    if (!prepared)
        throw DatasetError(QStringLiteral("The coming birthdays could not be read."), q.lastError().text());
    // Binding a null DATE makes the COALESCE in the query fall back to the server's CURRENT_DATE.
    // A birthday that was yesterday moves to next year, which gives 364 or 365 days, and the 0-15
    // window drops it.
    q.addBindValue(today.isValid() ? QVariant(today) : QVariant(QMetaType::fromType<QDate>()));
    q.addBindValue(accountKey);
    if (!q.exec())
        throw DatasetError(QStringLiteral("The coming birthdays could not be read."), q.lastError().text());

    QStringList lines;
    while (q.next()) {
        const QString name = q.value(0).toString();
        const qint64 days = q.value(1).toLongLong();
        const QString age = QString::number(q.value(2).toLongLong());
        // Each line starts with a blank. BirthdayMemoText trims the joined text, which removes
        // only the first line's blank, and then puts one blank back in front.
        QString line = u' ' + name + QStringLiteral(" turns ") + age;
        if (days == 0)
            line += QStringLiteral(" today.");
        else if (days == 1)
            line += QStringLiteral(" tomorrow.");
        else
            line += QStringLiteral(" in ") + QString::number(days) + QStringLiteral(" days.");
        lines.append(line);
    }
    return lines;
}

QString BirthdayMemoText(const QStringList &lines)
{
    return u' ' + lines.join(u'\n').trimmed();
}

void GetCurrentBirthdayList(const QString &connectionName, qint64 accountKey, bool hasMembers, BirthdayBox *box)
{
    // An account without members runs no query at all.
    if (!hasMembers) {
        if (box)
            box->showNoMembers();
        return;
    }
    const QStringList lines = BirthdayLines(connectionName, accountKey);
    if (box)
        box->showBirthdays(lines);
}

} // namespace zqx
