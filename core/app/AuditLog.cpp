/*
 * Writes one audit row per call, checking the required arguments first and then inserting through
 * a prepared statement on the named connection.
 */
#include "AuditLog.h"

#include "Errors.h"
#include "TraceLog.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx {

bool LogUserHistory(const QString &connectionName, const QString &userId, const QString &eventGroup,
                    const QString &description, qint64 accountKey)
{
    // Only blank text is rejected; for example, "  " throws, while " jo " is stored with its
    // spaces.
    if (userId.trimmed().isEmpty()) {
        throw Error(QStringLiteral("LogUserHistory: UserID is required but is empty. ") + u'\r'
                    + QStringLiteral("    Event Group parameter: ") + eventGroup + u'\r'
                    + QStringLiteral("    Description parameter: ") + description);
    }
    if (eventGroup.trimmed().isEmpty())
        throw Error(QStringLiteral("LogUserHistory: Event Group is required but is empty."));
    if (description.trimmed().isEmpty())
        throw Error(QStringLiteral("LogUserHistory: Event Description is required but is empty."));

    // The server's clock, read by the insert itself: one round trip, and no
    // row is ever stored with a workstation's time.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // database(connectionName, false) does not open the connection, so it must already be open.
    // Because && short-circuits, the lambda binds and executes only when prepare succeeded, and
    // either failure leaves stored false.
    const bool stored =
        q.prepare(QStringLiteral("INSERT INTO DATABASE_EVENT_HISTORY "
                                 "(PK_ID, USERID, EVENT_GROUP, EVENT_DESCRIPTION, EVENT_TIMESTAMP, FK_ID) "
                                 "VALUES (NEXT VALUE FOR GEN_DATABASE_EVENT_HISTORY_ID, ?, ?, ?, "
                                 "CURRENT_TIMESTAMP, ?)"))
        && [&] {
               q.addBindValue(userId);
               q.addBindValue(eventGroup);
               q.addBindValue(description);
               q.addBindValue(accountKey);
               return q.exec();
           }();
    // A failed insert goes to the trace log with the driver's error text instead of being thrown.
    if (!stored)
        WriteLog(QStringLiteral("LogUserHistory: the audit row was not stored: ") + q.lastError().text());
    return stored;
}

} // namespace zqx
