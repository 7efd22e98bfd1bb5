/*
 * Reads and writes user rows of the PRODUCERS table for the administration program, using prepared
 * statements whose values are bound as parameters. The right columns come from the shared login
 * list. Each statement reads or writes only the rights the open database has, found by checking
 * its PRODUCERS record; a right missing there reads as false and is not written. save() writes
 * everything except the password, and setPassword() writes only the hash, so a caller that needs
 * both calls them in turn. Both stamp USER_FOR_LOGGING through changeStamp() and turn a failed
 * statement into an Error.
 */
#include "AdminUsers.h"

#include "core/data/ChangeStamp.h"
#include "core/app/PasswordHash.h"
#include "core/app/UserRights.h"
#include "core/app/Errors.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace zqx::admin {

namespace {

// Who the change log names for the administration program's writes.
constexpr char kStampUser[] = "ZQXAdmin";

QString changeStamp()
{
    // Taken fresh for each statement, so every write is stamped with the moment its values were
    // bound.
    return ChangeStampText(QLatin1String(kStampUser), QDateTime::currentDateTime());
}

void execOrThrow(QSqlQuery &q, const QString &what)
{
    // The thrown text is the caller's phrase, a colon, then the driver's reason, so a message
    // reads like "The user AB cannot be saved: …".
    if (!q.exec())
        throw Error(what + QStringLiteral(": ") + q.lastError().text());
}

} // namespace


const std::array<RightColumn, AdminUser::RightCount> &AdminUsers::rightColumns()
{
    // The columns and their order are the login's (one list for both
    // programs); only the captions are this window's.
    static const std::array<RightColumn, AdminUser::RightCount> columns = [] {
        // Captions are keyed by column name. A column missing from this table is still listed and
        // shows its own name as its caption.
        static const QHash<QByteArray, const char *> labels{
            {"BNEW", "New records"},
            {"BDELETE", "Delete records"},
            {"BRATE", "Rating"},
            {"BBRIDGE", "Bridge to carriers"},
            {"BLETTERS", "Letters"},
            {"BEDITDEFAULTS", "Edit defaults"},
            {"BGRAPHS", "Graphs"},
            {"BREPORTS_SERVICE", "Service reports"},
            {"BREPORTS_SALES", "Sales reports"},
            {"BQUERIES", "Queries"},
            {"BCAMPAIGNS", "Campaigns"},
            {"BDATAMAINT", "Data maintenance"},
            {"BGLOBALCHANGES", "Global changes"},
            {"BDOWNLOAD", "Download"},
            {"BRECEIPTS", "Receipts"},
            {"BDOCMAN", "Document manager"},
            {"BFORMS", "Insurance forms"},
            {"BLOCALADMIN", "Local administrator"},
            {"BGLOBALADMIN", "Global administrator"},
            {"BCOMMISSIONADMIN", "Commission administrator"},
            {"BREPORTS_ADMIN", "Administrative reports"},
            {"BREPORTS_MANAGEMENT", "Management reports"},
            {"BRENEWALREPT", "Renewal report"},
            {"BSMSPERMISSION", "Text messages"},
        };
        // Keeps the window's fixed-size arrays and the shared column list the same length, so
        // index i means the same right everywhere.
        static_assert(AdminUser::RightCount == UserRightColumnCount);
        std::array<RightColumn, AdminUser::RightCount> list{};
        for (int i = 0; i < UserRightColumnCount; ++i)
            list[i] = {UserRightColumns[i].column, labels.value(UserRightColumns[i].column, UserRightColumns[i].column)};
        return list;
    }();
    return columns;
}

QList<QPair<QString, QString>> AdminUsers::statuses()
{
    // The first member is what STATUS stores; the window shows the second and stores the first.
    return {{QStringLiteral("F"), QStringLiteral("F - full time")},
            {QStringLiteral("P"), QStringLiteral("P - part time")},
            {QStringLiteral("C"), QStringLiteral("C - contractor")},
            {QStringLiteral("X"), QStringLiteral("X - no longer a user")}};
}

QString AdminUsers::normalizedId(const QString &id)
{
    const QString out = id.trimmed().toUpper();
    // Examples: " ab " gives "AB", while "abcd" and blank input give an empty string, which
    // callers treat as invalid.
    return (out.isEmpty() || out.size() > 3) ? QString() : out;
}

QStringList AdminUsers::presentRightColumns(const QSqlDatabase &db)
{
    QStringList present;
    // An empty record leaves the result empty, and then no right is read or written.
    const QSqlRecord record = db.record(QStringLiteral("PRODUCERS"));
    // Iterates in rightColumns() order, so the result keeps that order; list() and save() rely on
    // it when mapping column positions.
    for (const RightColumn &r : AdminUsers::rightColumns())
        if (record.indexOf(QLatin1String(r.column)) >= 0)
            present << QLatin1String(r.column);
    return present;
}

QList<AdminUser> AdminUsers::list(const QSqlDatabase &db)
{
    const QStringList rights = presentRightColumns(db);
    // The first six select columns are fixed, and the present rights follow from index 6 in
    // presentRightColumns() order.
    QString sql = QStringLiteral("SELECT PK_PRODUCERS, PRODUCERNAME, STATUS, PHONE_CELL, EMAIL, PW");
    for (const QString &c : rights)
        sql += QStringLiteral(", ") + c;
    sql += QStringLiteral(" FROM PRODUCERS ORDER BY PK_PRODUCERS");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(QStringLiteral("The users cannot be read: ") + q.lastError().text());
    execOrThrow(q, QStringLiteral("The users cannot be read"));
    QList<AdminUser> users;
    while (q.next()) {
        AdminUser u;
        // The key and status are trimmed so that padded values compare equal to the output of
        // normalizedId() and to the status codes.
        u.id = q.value(0).toString().trimmed();
        u.name = q.value(1).toString();
        u.status = q.value(2).toString().trimmed();
        u.cell = q.value(3).toString();
        u.email = q.value(4).toString();
        // Only whether a hash exists is kept; the stored hash is not put into AdminUser.
        u.hasPassword = !q.value(5).toString().isEmpty();
        for (int i = 0; i < AdminUser::RightCount; ++i) {
            // Maps each right to its select position. With all 24 rights present, right i sits at
            // column 6 + i. A right whose column is missing gets at = -1 and reads false.
            const int at = rights.indexOf(QLatin1String(rightColumns()[i].column));
            // Only an exact "Y" after trimming counts as granted; NULL, "N" or any other value is
            // false.
            u.rights[i] = at >= 0 && q.value(6 + at).toString().trimmed() == QLatin1String("Y");
        }
        users << u;
    }
    return users;
}

void AdminUsers::save(const QSqlDatabase &db, const AdminUser &user, bool isNew)
{
    // Invalid ids are rejected before any SQL is built.
    const QString id = normalizedId(user.id);
    if (id.isEmpty())
        throw Error(QStringLiteral("The user id must have one to three characters."));
    if (user.name.trimmed().isEmpty())
        throw Error(QStringLiteral("The user needs a name."));
    const QStringList rights = presentRightColumns(db);
    // The order of this list is the bind order below, and the two must stay in step.
    QStringList columns = {QStringLiteral("PRODUCERNAME"), QStringLiteral("STATUS"), QStringLiteral("PHONE_CELL"),
                           QStringLiteral("EMAIL"), QStringLiteral("USER_FOR_LOGGING")};
    columns += rights;
    QString sql;
    if (isNew) {
        // With 23 present rights, columns has 28 entries, so the statement gets 29 placeholders:
        // one for PK_PRODUCERS plus one per column.
        sql = QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, ") + columns.join(QStringLiteral(", "))
              + QStringLiteral(") VALUES (?") + QStringLiteral(", ?").repeated(columns.size())
              + QStringLiteral(")");
    } else {
        // Joining with " = ?, " and appending " = ?" gives "PRODUCERNAME = ?, …, BNEW = ? WHERE
        // PK_PRODUCERS = ?". The id is therefore bound last here, but first for an insert.
        sql = QStringLiteral("UPDATE PRODUCERS SET ") + columns.join(QStringLiteral(" = ?, "))
              + QStringLiteral(" = ? WHERE PK_PRODUCERS = ?");
    }
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Error(QStringLiteral("The user cannot be saved: ") + q.lastError().text());
    if (isNew)
        q.addBindValue(id);
    q.addBindValue(user.name.trimmed());
    // An empty status is stored as "F".
    q.addBindValue(user.status.isEmpty() ? QStringLiteral("F") : user.status);
    q.addBindValue(user.cell);
    q.addBindValue(user.email);
    q.addBindValue(changeStamp());
    for (const QString &c : rights) {
        int index = 0;
        // Finds the right's index in rightColumns(). c always comes from that list, so the loop
        // stops on a match.
        while (QLatin1String(rightColumns()[index].column) != c)
            ++index;
        q.addBindValue(user.rights[index] ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    if (!isNew)
        q.addBindValue(id);
    execOrThrow(q, QStringLiteral("The user %1 cannot be saved").arg(id));
    // An update of an unknown id runs without error but changes no row, so that case is reported
    // here. A duplicate id on insert fails in the exec above instead.
    if (!isNew && q.numRowsAffected() == 0)
        throw Error(QStringLiteral("There is no user %1.").arg(id));
}

void AdminUsers::setPassword(const QSqlDatabase &db, const QString &id, const QString &password)
{
    if (password.isEmpty())
        throw Error(QStringLiteral("The password must not be empty."));
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("UPDATE PRODUCERS SET PW = ?, USER_FOR_LOGGING = ? WHERE PK_PRODUCERS = ?")))
        throw Error(QStringLiteral("The password cannot be set: ") + q.lastError().text());
    // Only the output of HashPassword is bound; the plain password never goes into the statement.
    q.addBindValue(HashPassword(password));
    q.addBindValue(changeStamp());
    // The id is normalized as in save(), so "ab" finds "AB". An invalid id becomes empty, matches
    // no row and ends in the "There is no user" error, which quotes the id as given.
    q.addBindValue(normalizedId(id));
    execOrThrow(q, QStringLiteral("The password cannot be set"));
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("There is no user %1.").arg(id));
}

} // namespace zqx::admin
