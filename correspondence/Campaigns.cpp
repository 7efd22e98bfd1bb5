/*
 * Stores and reads marketing campaigns, their letters and their target lists through one named
 * connection, and turns targets into activity-log rows, merge records and label blocks. Each
 * method prepares its own statement with prepared(), binds every value positionally and runs it
 * with run(), so any prepare or execute failure surfaces as a thrown Error carrying the driver's
 * text. New rows take their key from a generator before the insert, which lets the add methods
 * return it. Only logLetter and deleteCampaign group their statements in a transaction; the other
 * writes stand alone.
 */
#include "Campaigns.h"
#include "MailingLabels.h"

#include "core/app/Errors.h"
#include "core/db/ScopedTransaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::correspondence {

namespace {

// Binds the statement to the named connection; a prepare failure throws here instead of returning
// a query that would only fail later at exec.
QSqlQuery prepared(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    return q;
}

void run(QSqlQuery &q)
{
    if (!q.exec())
        throw Error(q.lastError().text());
}

// Draws the next number from a generator before the insert, so the caller knows the key without
// reading the row back. The generator name is pasted into the SQL text and only ever comes from
// the literals in this file; the number is used up even if the insert that follows fails.
qint64 nextKey(const QString &connection, const char *generator)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(generator)))
        || !q.next())
        throw Error(q.lastError().text());
    return q.value(0).toLongLong();
}

QVariant text(const QString &value)
{
    return value.trimmed();
}

} // namespace

Campaigns::Campaigns(QString connectionName)
    : m_connection(std::move(connectionName))
{
}

qint64 Campaigns::addCampaign(const QString &name, const QString &description, const QDateTime &now)
{
    const qint64 key = nextKey(m_connection, "GEN_CAMPAIGNS_ID");
    QSqlQuery q = prepared(m_connection, QStringLiteral("INSERT INTO CAMPAIGNS (PK_ID, CAMPAIGNNAME, "
                                                        "CAMPAIGNDESCRIPTION, CAMPAIGNCREATED) VALUES (?, ?, ?, ?)"));
    q.addBindValue(key);
    q.addBindValue(name);
    q.addBindValue(description);
    q.addBindValue(now);
    run(q);
    return key;
}

qint64 Campaigns::addLetter(qint64 campaign, const QDate &mailingDate)
{
    const qint64 key = nextKey(m_connection, "GEN_CAMPAIGNLETTERS_ID");
    QSqlQuery q = prepared(m_connection, QStringLiteral("INSERT INTO CAMPAIGNLETTERS (PK_ID, FK_ID, MAILING_DATE, "
                                                        "LETTER_TEXT, LETTER_DONE) VALUES (?, ?, ?, ?, 'N')"));
    q.addBindValue(key);
    q.addBindValue(campaign);
    q.addBindValue(mailingDate);
    // New letters always start with the placeholder body and LETTER_DONE 'N', which is written as
    // a literal in the statement.
    q.addBindValue(QString::fromLatin1(NewCampaignLetterText));
    run(q);
    return key;
}

qint64 Campaigns::addTarget(qint64 campaign, const CampaignTarget &t)
{
    const qint64 key = nextKey(m_connection, "GEN_CAMPAIGNTARGETS_ID");
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("INSERT INTO CAMPAIGNTARGETS (PK_ID, FK_ID, FK_ID_FOR_HOUSEHOLD, LASTNAME, "
                                          "FIRSTNAME, MIDDLENAME, ENTITYNAME, SALUTATION, ADDRESS1, ADDRESS2, CITY, "
                                          "STATE, ZIP, AREACODE, PHONE, TITLE, PRODUCER) VALUES (?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(key);
    q.addBindValue(campaign);
    q.addBindValue(t.accountKey);
    // Binds the fourteen text fields, each trimmed, in the same order as the column list after
    // PK_ID, FK_ID and FK_ID_FOR_HOUSEHOLD; reordering either list shifts every value into the
    // wrong column.
    for (const QString *v : {&t.lastName, &t.firstName, &t.middleName, &t.entityName, &t.salutation, &t.address1,
                             &t.address2, &t.city, &t.state, &t.zip, &t.areaCode, &t.phone, &t.title, &t.producer})
        q.addBindValue(text(*v));
    run(q);
    return key;
}

// Each account is read and inserted on its own, with no transaction: an error thrown partway
// leaves the targets already added in place. An account key with no HOUSEHOLD row is skipped
// without error and not counted.
int Campaigns::addAccounts(qint64 campaign, const QList<qint64> &accountKeys)
{
    int added = 0;
    for (qint64 account : accountKeys) {
        QSqlQuery q = prepared(m_connection,
                               QStringLiteral("SELECT LASTNAME, FIRSTNAME, MIDDLENAME, ENTITYNAME, SALUTATION, "
                                              "ADDRESS1, ADDRESS2, CITY, STATE, ZIP, AREACODE, PHONE, TITLE, "
                                              "PRODUCER FROM HOUSEHOLD WHERE PK_ID = ?"));
        q.addBindValue(account);
        run(q);
        if (!q.next())
            continue;
        CampaignTarget t;
        t.accountKey = account;
        QString *fields[] = {&t.lastName, &t.firstName, &t.middleName, &t.entityName, &t.salutation,
                             &t.address1, &t.address2, &t.city,      &t.state,      &t.zip,
                             &t.areaCode, &t.phone,    &t.title,     &t.producer};
        // Index i follows the SELECT column order, which matches the fields array entry for entry.
        for (int i = 0; i < 14; ++i)
            *fields[i] = q.value(i).toString();
        addTarget(campaign, t);
        ++added;
    }
    return added;
}

QList<CampaignTarget> Campaigns::targets(qint64 campaign) const
{
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT PK_ID, FK_ID_FOR_HOUSEHOLD, LASTNAME, FIRSTNAME, MIDDLENAME, "
                                          "ENTITYNAME, SALUTATION, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, AREACODE, "
                                          "PHONE, TITLE, PRODUCER FROM CAMPAIGNTARGETS WHERE FK_ID = ? ORDER BY "
                                          "PK_ID"));
    q.addBindValue(campaign);
    run(q);
    QList<CampaignTarget> list;
    while (q.next()) {
        CampaignTarget t;
        t.key = q.value(0).toLongLong();
        // Kept as a QVariant so a null FK_ID_FOR_HOUSEHOLD stays null instead of becoming 0; the
        // text fields that follow start at column 2 for the same reason.
        t.accountKey = q.value(1);
        QString *fields[] = {&t.lastName, &t.firstName, &t.middleName, &t.entityName, &t.salutation,
                             &t.address1, &t.address2, &t.city,      &t.state,      &t.zip,
                             &t.areaCode, &t.phone,    &t.title,     &t.producer};
        for (int i = 0; i < 14; ++i)
            *fields[i] = q.value(i + 2).toString();
        list << t;
    }
    return list;
}

int Campaigns::logLetter(qint64 campaign, const QString &event, const QString &note, const QString &userName,
                         const QDateTime &now)
{
    // The target list is read before the transaction opens, so the rows written match the targets
    // as they stood at that moment.
    const QList<CampaignTarget> list = targets(campaign);
    // False entries cannot be taken back one by one, and a second run after a
    // half-done first would log twice: all rows or none.
    ScopedTransaction transaction(m_connection);
    // One statement is prepared once and re-bound for each target; FK_MEMBER_ID is always -1 and
    // PK_ID comes from the generator inside the insert itself.
    QSqlQuery q = prepared(m_connection, QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, FK_MEMBER_ID, "
                                                        "DATESTAMP, MEMBERNAME, LOGTYPE, NOTES, PNAME) VALUES (NEXT "
                                                        "VALUE FOR GEN_ACTIVITYLOG_ID, ?, -1, ?, ?, ?, ?, ?)"));
    for (const CampaignTarget &t : list) {
        q.addBindValue(t.accountKey);
        q.addBindValue(now);
        // Only the parts are trimmed, not the joined name: first name "Ann" with an empty last
        // name gives "Ann ".
        q.addBindValue(t.firstName.trimmed() + QLatin1Char(' ') + t.lastName.trimmed());
        q.addBindValue(event);
        q.addBindValue(note);
        q.addBindValue(userName);
        run(q);
    }
    // Commit is reached only after every insert ran; a throw from run() leaves it unreached.
    transaction.commit();
    return int(list.size());
}

QList<CampaignRow> Campaigns::campaigns() const
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT PK_ID, CAMPAIGNNAME, CAMPAIGNDESCRIPTION, "
                                                        "CAMPAIGNRESULTS FROM CAMPAIGNS ORDER BY PK_ID"));
    run(q);
    QList<CampaignRow> list;
    while (q.next())
        list << CampaignRow{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()};
    return list;
}

void Campaigns::updateCampaign(const CampaignRow &row)
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("UPDATE CAMPAIGNS SET CAMPAIGNNAME = ?, CAMPAIGNDESCRIPTION = "
                                                        "?, CAMPAIGNRESULTS = ? WHERE PK_ID = ?"));
    q.addBindValue(row.name);
    q.addBindValue(row.description);
    q.addBindValue(row.results);
    q.addBindValue(row.key);
    run(q);
}

void Campaigns::deleteCampaign(qint64 campaign)
{
    ScopedTransaction transaction(m_connection);
    // Letters and targets go before the campaign row, so no child row is left pointing at a
    // campaign that is gone; all three deletes commit together.
    for (const char *sql : {"DELETE FROM CAMPAIGNLETTERS WHERE FK_ID = ?", "DELETE FROM CAMPAIGNTARGETS WHERE FK_ID = ?",
                            "DELETE FROM CAMPAIGNS WHERE PK_ID = ?"}) {
        QSqlQuery q = prepared(m_connection, QString::fromLatin1(sql));
        q.addBindValue(campaign);
        run(q);
    }
    transaction.commit();
}

QList<CampaignLetter> Campaigns::letters(qint64 campaign) const
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT PK_ID, MAILING_DATE, LETTER_TEXT, LETTER_DONE FROM "
                                                        "CAMPAIGNLETTERS WHERE FK_ID = ? ORDER BY PK_ID"));
    q.addBindValue(campaign);
    run(q);
    QList<CampaignLetter> list;
    while (q.next())
        list << CampaignLetter{q.value(0).toLongLong(), q.value(1).toDate(), q.value(2).toString(),
                               q.value(3).toString() == QLatin1String("Y")};
    return list;
}

void Campaigns::saveLetter(const CampaignLetter &letter)
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("UPDATE CAMPAIGNLETTERS SET MAILING_DATE = ?, LETTER_TEXT = ?, "
                                                        "LETTER_DONE = ? WHERE PK_ID = ?"));
    q.addBindValue(letter.mailingDate);
    q.addBindValue(letter.text);
    q.addBindValue(letter.done ? QStringLiteral("Y") : QStringLiteral("N"));
    q.addBindValue(letter.key);
    run(q);
}

void Campaigns::deleteLetter(qint64 letter)
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("DELETE FROM CAMPAIGNLETTERS WHERE PK_ID = ?"));
    q.addBindValue(letter);
    run(q);
}

void Campaigns::deleteTarget(qint64 target)
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("DELETE FROM CAMPAIGNTARGETS WHERE PK_ID = ?"));
    q.addBindValue(target);
    run(q);
}

QList<QVariantList> Campaigns::pickableAccounts() const
{
    // The status filter is explicit, so an account with an empty or null status is not offered.
    // Each row holds the thirteen values in SELECT order, and callers index them by that order.
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT PK_ID, STATUS, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, CITY, STATE, "
                                          "ZIP, SALUTATION, AREACODE, PHONE, PRODUCER FROM HOUSEHOLD WHERE STATUS IN "
                                          "('A', 'I', 'P') ORDER BY LASTNAME, FIRSTNAME"));
    run(q);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 13; ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

QString campaignLogNote(const QDate &mailingDate, const QString &description)
{
    // The English locale keeps the month name English whatever the system locale; the format gives
    // the full month name, the day without a leading zero and a four-digit year, followed by CRLF
    // before the topic.
    return QStringLiteral("Letter mailed ") + QLocale(QLocale::English).toString(mailingDate, QStringLiteral("MMMM d, yyyy"))
        + QStringLiteral(".\r\nTopic: ") + description;
}

// Copies the name, entity and address fields untrimmed; phone, area code, title, producer and both
// keys are not carried into the merge data.
QList<MergeRecipient> campaignMergeRecipients(const QList<CampaignTarget> &targets)
{
    QList<MergeRecipient> list;
    for (const CampaignTarget &t : targets) {
        MergeRecipient r;
        r.first = t.firstName;
        r.mid = t.middleName;
        r.last = t.lastName;
        r.salutation = t.salutation;
        r.address1 = t.address1;
        r.address2 = t.address2;
        r.city = t.city;
        r.state = t.state;
        r.zip = t.zip;
        r.entity = t.entityName;
        list << r;
    }
    return list;
}

QList<std::array<QString, 6>> campaignLabelBlocks(const QList<CampaignTarget> &targets)
{
    QList<std::array<QString, 6>> blocks;
    for (const CampaignTarget &t : targets) {
        // The name line is trimmed as a whole, so a blank first name yields "Smith" rather than "
        // Smith"; the city line is not, so "Springfield", "IL", "62701" gives "Springfield, IL
        // 62701" while three blanks give ",  ".
        QStringList lines{t.entityName.trimmed(),
                          (t.firstName.trimmed() + QLatin1Char(' ') + t.lastName.trimmed()).trimmed(),
                          t.address1.trimmed(), t.address2.trimmed(),
                          t.city.trimmed() + QStringLiteral(", ") + t.state.trimmed() + QLatin1Char(' ')
                              + t.zip.trimmed()};
        squeezeLines(lines);
        std::array<QString, 6> b;
        // Only the first five slots are filled from the squeezed list, and at(i) needs it to still
        // hold at least five entries; the sixth slot stays an empty string.
        for (int i = 0; i < 5; ++i)
            b[size_t(i)] = lines.at(i);
        blocks << b;
    }
    return blocks;
}

} // namespace zqx::correspondence
