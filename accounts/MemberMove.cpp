/*
 * Moves a member and the rows tied to him from one account to another using SQL on a named
 * connection, then renames his document files. run opens a transaction, lets moveRows make every
 * row change and collect the files to rename, commits, and only then calls renameFiles. Each
 * statement goes through the local exec helper, which throws DatasetError when prepare or execute
 * fails, so the transaction is left uncommitted. A shared `moment` gives each temporary auto
 * policy its own number and inception.
 */
#include "accounts/MemberMove.h"

#include "accounts/AccountNavigation.h"
#include "core/data/ChangeStamp.h"
#include "core/data/DatasetError.h"
#include "policies/PolicyNumbers.h"
#include "core/db/ScopedTransaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zqx::accounts {

namespace {

// One named parameter; exec binds it as ":" followed by the name, so {"D", key} fills :D.
struct Binding
{
    const char *name;
    QVariant value;
};

QSqlQuery exec(const QString &connection, const QString &sql, std::initializer_list<Binding> values)
{
    // Takes the connection by name without opening it, so every statement runs on the caller's
    // open connection and inside its transaction.
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DatasetError(QStringLiteral("The member could not be moved."), q.lastError().text());
    for (const Binding &b : values)
        q.bindValue(QLatin1Char(':') + QLatin1String(b.name), b.value);
    if (!q.exec())
        throw DatasetError(QStringLiteral("The member could not be moved."), q.lastError().text());
    return q;
}

// One distinct driver-and-status group of a policy's vehicles, as read from DETA_AUTOS.
struct VehicleGroup
{
    QVariant driver;
    QString status;
};

} // namespace

// Keeps only the connection name; each query looks the connection up again.
MemberMove::MemberMove(const QString &connectionName)
    : m_connection(connectionName)
{
}

QString MemberMove::DestinationAccountsSql()
{
    // The same live accounts, in the same order, as the browse list.
    return AccountNavigation::BrowseSql(false);
}

// "a.pdf" passes, while "../a.pdf" and "sub\a.pdf" fail on their separators, so a stored name
// cannot reach outside the document folder.
bool MemberMove::IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString MemberMove::MovedDocumentName(const QString &oldName, qint64 destinationAccountKey)
{
    // Example: "123_scan.pdf" for account 456 becomes "456_scan.pdf", and "scan.pdf", which has no
    // "_", becomes "456scan.pdf". The tail is cut to 70 characters, counting its "_".
    const qsizetype underscore = oldName.indexOf(QLatin1Char('_'));
    const QString tail = underscore < 0 ? oldName : oldName.mid(underscore, 70);
    return QString::number(destinationAccountKey) + tail;
}

MemberMove::Result MemberMove::run(const Request &r)
{
    QList<DocumentRename> renames;
    Result result;
    {
        // An exception from moveRows skips both the commit and the file renames, so no file is
        // renamed for rows that were not saved.
        ScopedTransaction transaction(m_connection);
        QDateTime moment = r.now.isValid() ? r.now : policyClockNow();
        result = moveRows(r, moment, renames);
        transaction.commit();
    }
    renameFiles(r.documentFolder, renames, result);
    return result;
}

MemberMove::Result MemberMove::moveRows(const Request &r, QDateTime &moment, QList<DocumentRename> &renames)
{
    Result result;
    {
        ScopedTransaction transaction(m_connection);
        // One stamp, built from the user code and the server time, is written to every row this
        // move changes.
        const QString stamp = ChangeStampText(stampUserCode(), ServerTime(m_connection));
        const QVariant member(r.memberKey);
        const QVariant source(r.sourceAccountKey);
        const QVariant destination(r.destinationAccountKey);

        QSqlQuery q = exec(m_connection,
                          QStringLiteral("UPDATE FAMILYMEMBERS SET FK_ID = :D, USER_FOR_LOGGING = :STAMP "
                                         "WHERE PK_ID = :M"),
                          {{"D", destination}, {"STAMP", stamp}, {"M", member}});
        // Exactly one member row must match. Zero rows throws, and the throw leaves the
        // transaction uncommitted.
        if (q.numRowsAffected() != 1)
            throw DatasetError(QStringLiteral("The member to move is no longer there."));

        // Activity entries follow the member by FK_MEMBER_ID alone, whatever account they were
        // under.
        q = exec(m_connection,
                QStringLiteral("UPDATE ACTIVITYLOG SET FK_ID = :D, USER_FOR_LOGGING = :STAMP "
                               "WHERE FK_MEMBER_ID = :M"),
                {{"D", destination}, {"STAMP", stamp}, {"M", member}});
        result.activityLogRows = q.numRowsAffected();

        q = exec(m_connection,
                QStringLiteral("UPDATE DETL SET FK_ID = :D, USER_FOR_LOGGING = :STAMP "
                               "WHERE FK_ID = :S AND LINK_TO_PERSON = :M"),
                {{"D", destination}, {"STAMP", stamp}, {"S", source}, {"M", member}});
        result.lifePolicies = q.numRowsAffected();

        // Documents: the rows move now; their files are renamed after the
        // commit, when the move can no longer be undone.
        q = exec(m_connection, QStringLiteral("SELECT PK_ID, IMAGENAME FROM ZQXIMG WHERE FMKEY = :M"), {{"M", member}});
        // The names are read before the rows are updated below. A blank name or an empty document
        // folder queues nothing, and a name whose file does not exist ends up in neither list.
        while (q.next()) {
            const QString name = q.value(1).toString();
            if (r.documentFolder.isEmpty() || name.trimmed().isEmpty())
                continue;
            // A name from the shared database that reaches outside the
            // document folder is not followed; the row moves, the file stays.
            if (!IsPlainFileName(name)) {
                result.filesNotRenamed << name;
                continue;
            }
            if (QFileInfo(QDir(r.documentFolder).filePath(name)).isFile())
                renames.append({q.value(0).toLongLong(), name, MovedDocumentName(name, r.destinationAccountKey)});
        }
        q = exec(m_connection,
                QStringLiteral("UPDATE ZQXIMG SET FK_ID = :D, USER_FOR_LOGGING = :STAMP WHERE FMKEY = :M"),
                {{"D", destination}, {"STAMP", stamp}, {"M", member}});
        result.documents = q.numRowsAffected();

        // Auto policies, by the drivers of their vehicles.
        QList<qint64> policies;
        // The policy keys are collected first, because the same query object is reused for each
        // policy's own statements.
        q = exec(m_connection, QStringLiteral("SELECT PK_ID FROM DETA WHERE FK_ID = :S ORDER BY PK_ID"),
                {{"S", source}});
        while (q.next())
            policies << q.value(0).toLongLong();
        if (!moment.isValid())
            moment = policyClockNow();
        for (qint64 policy : std::as_const(policies)) {
            QList<VehicleGroup> groups;
            // Grouping gives one row per distinct combination, so two vehicles of this member with
            // different STATUS values make two groups and send the policy down the
            // temporary-policy branch.
            q = exec(m_connection,
                    QStringLiteral("SELECT FIRSTNAME, LASTNAME, DRIVERID, STATUS, FK_ID FROM DETA_AUTOS "
                                   "WHERE FK_ID = :P GROUP BY FIRSTNAME, LASTNAME, DRIVERID, STATUS, FK_ID "
                                   "ORDER BY FIRSTNAME, LASTNAME, DRIVERID, STATUS"),
                    {{"P", policy}});
            while (q.next())
                groups.append({q.value(2), q.value(3).toString()});
            const auto isMember = [&r](const VehicleGroup &g) {
                // A vehicle with no driver never counts as the member's.
                return !g.driver.isNull() && g.driver.toLongLong() == r.memberKey;
            };
            // One group, and it is the member's: the whole policy moves. Several groups with at
            // least one of his: a new policy takes his vehicles. Any other case, including a
            // policy with no vehicles, leaves the policy in the source.
            if (groups.size() == 1 && isMember(groups.first())) {
                exec(m_connection,
                    QStringLiteral("UPDATE DETA SET FK_ID = :D, USER_FOR_LOGGING = :STAMP WHERE PK_ID = :P"),
                    {{"D", destination}, {"STAMP", stamp}, {"P", policy}});
                result.policiesMoved << policy;
            } else if (groups.size() > 1 && std::any_of(groups.cbegin(), groups.cend(), isMember)) {
                // The new key comes from the GEN_DETA_ID sequence; a select that returns no row
                // throws.
                q = exec(m_connection, QStringLiteral("SELECT NEXT VALUE FOR GEN_DETA_ID FROM RDB$DATABASE"), {});
                if (!q.next())
                    throw DatasetError(QStringLiteral("No key for the temporary policy."));
                const qint64 newPolicy = q.value(0).toLongLong();
                // Each temporary number from its own moment: two made in the
                // same millisecond would be the same number.
                const QString number = DummyPolnum(moment);
                moment = moment.addMSecs(1);
                // The inception is the date of the moment after it was advanced. The status is
                // that of the first group in name order.
                exec(m_connection,
                    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, POLNUM, INCEPTION, PRODUCER, STATUS, "
                                   "USER_FOR_LOGGING) VALUES (:K, :D, :POLNUM, :INCEPTION, :PRODUCER, :STATUS, :STAMP)"),
                    {{"K", newPolicy}, {"D", destination}, {"POLNUM", number}, {"INCEPTION", moment.date()},
                     {"PRODUCER", r.producerCode}, {"STATUS", groups.first().status}, {"STAMP", stamp}});
                // Only this member's vehicles, matched by DRIVERID, move to the new policy; the
                // other drivers' vehicles stay on the original.
                exec(m_connection,
                    QStringLiteral("UPDATE DETA_AUTOS SET FK_ID = :NEWPOLICY, USER_FOR_LOGGING = :STAMP "
                                   "WHERE FK_ID = :P AND DRIVERID = :M"),
                    {{"NEWPOLICY", newPolicy}, {"STAMP", stamp}, {"P", policy}, {"M", member}});
                result.temporaryPolicies << newPolicy;
            }
        }
        // Releases the last query's result before the commit.
        q.finish();
        transaction.commit();
    }
    return result;
}

void MemberMove::renameFiles(const QString &documentFolder, const QList<DocumentRename> &renames, Result &result)
{
    // The files follow the committed rows. A file that cannot be renamed (open
    // elsewhere, a name taken) keeps its name, and so does its row.
    const QDir folder(documentFolder);
    for (const DocumentRename &rename : std::as_const(renames)) {
        const QString from = folder.filePath(rename.oldName);
        const QString to = folder.filePath(rename.newName);
        // A rename to the same name also counts as not renamed.
        if (rename.newName == rename.oldName || !QFile::rename(from, to)) {
            result.filesNotRenamed << rename.oldName;
            continue;
        }
        // The row update runs after the move's commit, so a failure here cannot undo the move;
        // only this one file is rolled back.
        try {
            exec(m_connection, QStringLiteral("UPDATE ZQXIMG SET IMAGENAME = :NAME WHERE PK_ID = :K"),
                {{"NAME", rename.newName}, {"K", rename.key}});
            result.renamedFiles << rename.newName;
        } catch (const std::exception &) {
            // The row still names the old file: give the file its name back.
            QFile::rename(to, from);
            result.filesNotRenamed << rename.oldName;
        }
    }
}

} // namespace zqx::accounts
