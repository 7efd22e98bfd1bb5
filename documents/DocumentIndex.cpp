/*
 * Wraps the ZQXIMG document table and a few lookups in other tables behind DocumentIndex, each
 * method running prepared statements on the named connection. The helpers prepared and run turn
 * any prepare or exec failure into a thrown Error, so callers get either rows or an exception;
 * deleteDocument alone turns failures into a returned message. Rows are read through kColumns and
 * readRow, which must keep the same column order. Sort orders and policy-link SQL come only from
 * the fixed tables in orderFor and kPolicies, so no caller text reaches the SQL.
 */
#include "DocumentIndex.h"

#include "core/app/Errors.h"
#include "core/app/Symcript.h"
#include "core/db/ScopedTransaction.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zqx::documents {

namespace {

// The column order here fixes the indexes readRow reads: PK_ID is 0 and POLNUM is 11.
const QString kColumns = QStringLiteral(
    "PK_ID, FK_ID, HHNAME, FMKEY, IMAGENAME, DATESTAMP, CAPTION, NOTES, CATAGORY, ORIGINAL, LINKTYPE, POLNUM");

// Maps a sort tag to an ORDER BY clause; any tag outside 10 to 15 falls back to tag 10's
// newest-first order. PK_ID breaks ties between rows with the same date.
QString orderFor(int tag)
{
    switch (tag) {
    case 10: return QStringLiteral("DATESTAMP DESC, PK_ID DESC");
    case 11: return QStringLiteral("DATESTAMP, PK_ID");
    case 12: return QStringLiteral("CAPTION");
    case 13: return QStringLiteral("CATAGORY, CAPTION");
    case 14: return QStringLiteral("CAPTION DESC");
    case 15: return QStringLiteral("CATAGORY DESC");
    default: return QStringLiteral("DATESTAMP DESC, PK_ID DESC");
    }
}

// One policy link code, with the detail table to query and the SQL expression shown as the
// choice's text.
struct Policy
{
    const char *code;
    const char *table;
    const char *text; // SQL of the list text
};

// The link codes with the table and list text of each; the SQL comes only
// from here.
const Policy kPolicies[] = {
    {"AUTO", "DETA", "POLNUM || ' - ' || COALESCE(CARRIER, '')"},
    {"BOAT", "DETB", "POLNUM || ' - ' || COALESCE(CAST(HULL_YEAR AS VARCHAR(11)), '') || ' ' || COALESCE(HULL_MAKE, '')"},
    {"COMM", "DETC", "POLNUM || ' - ' || COALESCE(DBA, '')"},
    {"EQUA", "DETEQ", "POLNUM"},
    {"FIRE", "DETF", "POLNUM || ' - ' || COALESCE(ADDRESS1, '')"},
    {"FLOO", "DETFLD", "POLNUM"},
    {"HEAL", "DETHLTH", "POLNUM"},
    {"LIFE", "DETL", "POLNUM"},
    {"SURP", "DETS", "POLNUM"},
    {"UMBR", "DETU", "POLNUM"},
    {"WORK", "DETW", "POLNUM"},
};

// Prepares on the existing connection without opening it; a statement that fails to prepare throws
// Error with the driver's message.
QSqlQuery prepared(const QString &connection, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!q.prepare(sql))
        throw Error(QStringLiteral("The statement could not be prepared: ") + q.lastError().text());
    return q;
}

// Executes the statement, throwing Error with the driver's message on failure.
void run(QSqlQuery &q)
{
    if (!q.exec())
        throw Error(q.lastError().text());
}

DocumentRow readRow(const QSqlQuery &q)
{
    DocumentRow r;
    r.pk = q.value(0).toLongLong();
    r.accountKey = q.value(1).toLongLong();
    r.hhName = q.value(2).toString();
    r.memberKey = q.value(3).toLongLong();
    r.imageName = q.value(4).toString();
    r.dateStamp = q.value(5).toDateTime();
    r.caption = q.value(6).toString();
    r.notes = q.value(7).toString();
    r.category = q.value(8).toString();
    r.original = q.value(9).toString();
    r.linkType = q.value(10).toString();
    r.polNum = q.value(11).toString();
    return r;
}

// Executes and collects every result row; an empty result gives an empty list.
QList<DocumentRow> readRows(QSqlQuery &q)
{
    run(q);
    QList<DocumentRow> rows;
    while (q.next())
        rows.append(readRow(q));
    return rows;
}

} // namespace

QString DocumentRow::ext() const
{
    // Splits at the first dot, so "a.b.PDF" gives ".b.PDF"; a name with no dot gives an empty
    // string.
    const qsizetype dot = imageName.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : imageName.mid(dot);
}

bool IsDocumentSortTag(int tag)
{
    // The same range orderFor knows, so 9 or 16 are rejected.
    return tag >= 10 && tag <= 15;
}

const QList<LinkKind> &LinkKinds()
{
    // Built once, on the first call. Member comes first, followed by the eleven policy codes that
    // also appear in kPolicies.
    static const QList<LinkKind> kinds = {
        {QStringLiteral("Member"), QStringLiteral("MEMB")},
        {QStringLiteral("Auto Policy"), QStringLiteral("AUTO")},
        {QStringLiteral("Boat Policy"), QStringLiteral("BOAT")},
        {QStringLiteral("Commercial Policy"), QStringLiteral("COMM")},
        {QStringLiteral("Earthquake Policy"), QStringLiteral("EQUA")},
        {QStringLiteral("Fire Policy"), QStringLiteral("FIRE")},
        {QStringLiteral("Flood Policy"), QStringLiteral("FLOO")},
        {QStringLiteral("Health Policy"), QStringLiteral("HEAL")},
        {QStringLiteral("Life Policy"), QStringLiteral("LIFE")},
        {QStringLiteral("Surplus Policy"), QStringLiteral("SURP")},
        {QStringLiteral("Umbrella Policy"), QStringLiteral("UMBR")},
        {QStringLiteral("Work Comp Policy"), QStringLiteral("WORK")},
    };
    return kinds;
}

DocumentIndex::DocumentIndex(const QString &connectionName)
    : m_connection(connectionName)
{
}

QList<DocumentRow> DocumentIndex::list(qint64 accountKey, const DocumentListQuery &query) const
{
    const QString order = orderFor(query.sortTag);
    QString where;
    switch (query.filter) {
    // Without a filter, rows that lack a file name are hidden; the category and link filters do
    // not apply that check.
    case DocumentListQuery::None:
        where = QStringLiteral("FK_ID = :KEY AND IMAGENAME IS NOT NULL AND IMAGENAME <> ''");
        break;
    case DocumentListQuery::ByCategory:
        where = QStringLiteral("FK_ID = :KEY AND CATAGORY = :VAL");
        break;
    // A link matches on POLNUM alone, with any non-null LINKTYPE.
    case DocumentListQuery::ByLink:
        where = QStringLiteral("FK_ID = :KEY AND LINKTYPE IS NOT NULL AND POLNUM = :VAL");
        break;
    }
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ZQXIMG WHERE ") + where
                               + QStringLiteral(" ORDER BY ") + order);
    q.bindValue(QStringLiteral(":KEY"), accountKey);
    // :VAL appears only in the filtered WHERE clauses, so it is bound only then.
    if (query.filter != DocumentListQuery::None)
        q.bindValue(QStringLiteral(":VAL"), query.value);
    return readRows(q);
}

QList<DocumentRow> DocumentIndex::allOf(qint64 accountKey) const
{
    // A default query: no filter and sort tag 10, so newest first.
    return list(accountKey, {});
}

DocumentRow DocumentIndex::row(qint64 pk) const
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ZQXIMG WHERE PK_ID = :PK"));
    q.bindValue(QStringLiteral(":PK"), pk);
    const QList<DocumentRow> rows = readRows(q);
    // A missing key gives a default row whose pk is 0, which deleteDocument tests for.
    return rows.isEmpty() ? DocumentRow{} : rows.first();
}

qint64 DocumentIndex::addRow(qint64 accountKey, const QString &accountName, const QString &imageName,
                             const QString &caption)
{
    // The key comes from the GEN_ZQXIMG_ID generator before the insert, so it can be returned; a
    // fetch that yields no row throws.
    QSqlQuery key = prepared(m_connection, QStringLiteral("SELECT NEXT VALUE FOR GEN_ZQXIMG_ID FROM RDB$DATABASE"));
    run(key);
    if (!key.next())
        throw Error(QStringLiteral("No key for the new document."));
    const qint64 pk = key.value(0).toLongLong();
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("INSERT INTO ZQXIMG (PK_ID, FK_ID, FMKEY, IMAGENAME, CAPTION, DATESTAMP, HHNAME) "
                                          "VALUES (:PK, :FK, 0, :NAME, :CAPTION, :STAMP, :HH)"));
    q.bindValue(QStringLiteral(":PK"), pk);
    q.bindValue(QStringLiteral(":FK"), accountKey);
    q.bindValue(QStringLiteral(":NAME"), imageName);
    q.bindValue(QStringLiteral(":CAPTION"), caption);
    // The document date is today at midnight, and the member key starts at 0.
    q.bindValue(QStringLiteral(":STAMP"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The account name is cut to its first 70 characters.
    q.bindValue(QStringLiteral(":HH"), accountName.left(70));
    run(q);
    return pk;
}

void DocumentIndex::saveFields(const DocumentRow &row)
{
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("UPDATE ZQXIMG SET CAPTION = :CAPTION, CATAGORY = :CAT, DATESTAMP = :STAMP, "
                                          "ORIGINAL = :ORIG, NOTES = :NOTES, LINKTYPE = :LT, POLNUM = :PN, FMKEY = :FM "
                                          "WHERE PK_ID = :PK"));
    q.bindValue(QStringLiteral(":CAPTION"), row.caption);
    q.bindValue(QStringLiteral(":CAT"), row.category);
    // An invalid date, an empty link type or an empty policy number is stored as NULL rather than
    // as an empty value; notes are cut to 1024 characters.
    q.bindValue(QStringLiteral(":STAMP"), row.dateStamp.isValid() ? QVariant(row.dateStamp) : QVariant());
    q.bindValue(QStringLiteral(":ORIG"), row.original);
    q.bindValue(QStringLiteral(":NOTES"), row.notes.left(1024));
    q.bindValue(QStringLiteral(":LT"), row.linkType.isEmpty() ? QVariant() : QVariant(row.linkType));
    q.bindValue(QStringLiteral(":PN"), row.polNum.isEmpty() ? QVariant() : QVariant(row.polNum));
    q.bindValue(QStringLiteral(":FM"), row.memberKey);
    q.bindValue(QStringLiteral(":PK"), row.pk);
    run(q);
}

void DocumentIndex::reassign(qint64 pk, qint64 newAccountKey, const QString &newAccountName)
{
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("UPDATE ZQXIMG SET FK_ID = :FK, HHNAME = :HH, FMKEY = 0, LINKTYPE = NULL, "
                                          "POLNUM = NULL WHERE PK_ID = :PK"));
    q.bindValue(QStringLiteral(":FK"), newAccountKey);
    q.bindValue(QStringLiteral(":HH"), newAccountName.left(70));
    q.bindValue(QStringLiteral(":PK"), pk);
    run(q);
}

QString DocumentIndex::deleteDocument(qint64 pk, const QString &folder)
{
    // Looks up the row first to get its file name; pk 0 means the row is already gone.
    const DocumentRow doc = row(pk);
    if (doc.pk == 0)
        return QStringLiteral("The document is no longer in the index.");
    // An exception from prepare, exec or the transaction becomes the returned message, before the
    // file is touched.
    try {
        ScopedTransaction transaction(m_connection);
        QSqlQuery q = prepared(m_connection, QStringLiteral("DELETE FROM ZQXIMG WHERE PK_ID = :PK"));
        q.bindValue(QStringLiteral(":PK"), pk);
        run(q);
        transaction.commit();
    } catch (const std::exception &e) {
        return QStringLiteral("The document could not be deleted: ") + QString::fromUtf8(e.what());
    }
    const QString path = folder + doc.imageName;
    // A row with no file name, or a file already missing, counts as success; only a failed remove
    // is reported, after the row is gone.
    if (!doc.imageName.isEmpty() && QFile::exists(path) && !QFile::remove(path))
        return QStringLiteral("The document was removed from the list, but its file could not be deleted: ") + path;
    return {};
}

AccountRow DocumentIndex::account(qint64 accountKey) const
{
    // The second column is "last, first" and the third "first last" trimmed; with only LASTNAME
    // "Doe" they read "Doe, " and "Doe". Missing parts of the city line become empty text.
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT PK_ID, COALESCE(LASTNAME, '') || ', ' || COALESCE(FIRSTNAME, ''), "
                                          "TRIM(COALESCE(FIRSTNAME, '') || ' ' || COALESCE(LASTNAME, '')), ADDRESS2, "
                                          "COALESCE(CITY, '') || ', ' || COALESCE(STATE, '') || '  ' || COALESCE(ZIP, ''), "
                                          "HH_EMAIL, ENTITYNAME FROM HOUSEHOLD WHERE PK_ID = :PK"));
    q.bindValue(QStringLiteral(":PK"), accountKey);
    run(q);
    AccountRow a;
    // When no household has that key, a default AccountRow with pk 0 is returned.
    if (q.next()) {
        a.pk = q.value(0).toLongLong();
        a.account = q.value(1).toString();
        a.fullName = q.value(2).toString();
        a.address2 = q.value(3).toString();
        a.location = q.value(4).toString();
        a.email = q.value(5).toString();
        a.entityName = q.value(6).toString();
    }
    return a;
}

QString DocumentIndex::producerName(const QString &userCode) const
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT PRODUCERNAME FROM PRODUCERS WHERE PK_PRODUCERS = :CODE"));
    q.bindValue(QStringLiteral(":CODE"), userCode);
    run(q);
    // Empty when no producer has that code.
    return q.next() ? q.value(0).toString() : QString();
}

QString DocumentIndex::agencyName() const
{
    QSqlQuery q = prepared(m_connection, QStringLiteral("SELECT ITEM_NAME, ITEM_VALUE FROM CONFIG"));
    run(q);
    // Scans every CONFIG row for the first whose trimmed name equals H1 in any case. Its value is
    // converted to Latin-1 bytes, passed through Symcript in place, and converted back.
    while (q.next()) {
        if (q.value(0).toString().trimmed().compare(QLatin1String("H1"), Qt::CaseInsensitive) != 0)
            continue;
        QByteArray bytes = q.value(1).toString().toLatin1();
        Symcript(bytes);
        return QString::fromLatin1(bytes);
    }
    return {};
}

QStringList DocumentIndex::categories() const
{
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'IMGCAT' ORDER BY ITEM_VALUE"));
    run(q);
    QStringList items;
    while (q.next())
        items.append(q.value(0).toString());
    return items;
}

void DocumentIndex::setCategories(const QStringList &items)
{
    // Replaces the whole IMGCAT list in one transaction: the old items are deleted first, then
    // each non-blank item is inserted trimmed. Duplicates are not filtered.
    ScopedTransaction transaction(m_connection);
    QSqlQuery del = prepared(m_connection, QStringLiteral("DELETE FROM Z_LISTS WHERE TOPIC_NAME = 'IMGCAT'"));
    run(del);
    for (const QString &item : items) {
        if (item.trimmed().isEmpty())
            continue;
        QSqlQuery ins = prepared(m_connection,
                                 QStringLiteral("INSERT INTO Z_LISTS (PK_ID, TOPIC_NAME, ITEM_VALUE) "
                                                "VALUES (NEXT VALUE FOR GEN_Z_LISTS_ID, 'IMGCAT', :V)"));
        ins.bindValue(QStringLiteral(":V"), item.trimmed());
        run(ins);
    }
    transaction.commit();
}

QList<QPair<QString, QString>> DocumentIndex::linkedPairs(qint64 accountKey) const
{
    // DISTINCT yields each pair of link code and number once, however many documents share it.
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT DISTINCT LINKTYPE, POLNUM FROM ZQXIMG WHERE FK_ID = :KEY "
                                          "AND LINKTYPE IS NOT NULL AND POLNUM IS NOT NULL ORDER BY POLNUM"));
    q.bindValue(QStringLiteral(":KEY"), accountKey);
    run(q);
    QList<QPair<QString, QString>> pairs;
    while (q.next())
        pairs.append({q.value(0).toString(), q.value(1).toString()});
    return pairs;
}

QList<LinkChoice> DocumentIndex::linkChoices(const QString &code, qint64 accountKey) const
{
    QString sql;
    // Members come from FAMILYMEMBERS, with the key cast to text; any other code is looked up in
    // kPolicies.
    if (code == QLatin1String("MEMB")) {
        sql = QStringLiteral("SELECT CAST(PK_ID AS VARCHAR(20)), TRIM(COALESCE(FIRSTNAME, '') || ' ' || "
                             "COALESCE(LASTNAME, '')) FROM FAMILYMEMBERS WHERE FK_ID = :KEY ORDER BY PK_ID");
    } else {
        for (const Policy &p : kPolicies) {
            if (code == QLatin1String(p.code))
                sql = QStringLiteral("SELECT POLNUM, ") + QLatin1String(p.text) + QStringLiteral(" FROM ")
                    + QLatin1String(p.table)
                    + QStringLiteral(" WHERE FK_ID = :KEY AND STATUS IN ('A', 'I', 'P') ORDER BY POLNUM");
        }
    }
    // An unknown code finds no SQL and returns an empty list without querying.
    if (sql.isEmpty())
        return {};
    QSqlQuery q = prepared(m_connection, sql);
    q.bindValue(QStringLiteral(":KEY"), accountKey);
    run(q);
    QList<LinkChoice> choices;
    while (q.next())
        choices.append({q.value(0).toString(), q.value(1).toString()});
    return choices;
}

QList<DestinationAccount> DocumentIndex::destinationAccounts() const
{
    QSqlQuery q = prepared(m_connection,
                           QStringLiteral("SELECT PK_ID, LASTNAME, FIRSTNAME, ENTITYNAME, ADDRESS1, ADDRESS2, "
                                          "COALESCE(CITY, '') || ', ' || COALESCE(STATE, '') || '  ' || COALESCE(ZIP, '') "
                                          "FROM HOUSEHOLD WHERE STATUS IN ('A', 'I', 'P') ORDER BY LASTNAME, FIRSTNAME"));
    run(q);
    QList<DestinationAccount> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return rows;
}

} // namespace zqx::documents
