/*
 * Builds what the Session Manager and the connections list show: the rule for which session rows
 * may be cleared by hand, the confirmation text and one text line per server attachment.
 * ActiveConnectionLines runs its own forward-only query on MON$ATTACHMENTS. It turns each row into
 * a ServerAttachment and passes it to AttachmentLine, with GetUserAndDomainFromPID as the local
 * process lookup. AttachmentLine picks whom to name and words the connect time relative to now.
 * Clearing a session goes through RemoveSessionRow.
 */
#include "core/app/SessionList.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/SessionTracker.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zqx {

bool IsSessionClearable(const QString &rowSessionId, const QVariant &ageSeconds, const QString &ownSessionId)
{
    // An empty id and this run's own session are never clearable, whatever their age.
    if (rowSessionId.isEmpty() || rowSessionId == ownSessionId)
        return false;
    // A null age, which comes from a null LAST_SEEN, makes the row clearable at once.
    if (ageSeconds.isNull() || !ageSeconds.isValid())
        return true;
    // The comparison is strict, so a row exactly SessionStaleSeconds old is not yet clearable.
    return ageSeconds.toLongLong() > SessionStaleSeconds;
}

void ClearSession(const QString &connectionName, const QString &sessionId)
{
    RemoveSessionRow(connectionName, sessionId);
}

QString ClearSessionQuestion(const QString &producer, const QString &machine)
{
    return QStringLiteral("Clear session for <%1> on computer name \"%2\"?").arg(producer, machine);
}

QString AttachmentLine(int n, const ServerAttachment &a, const QDateTime &now, ProcessOwnerLookup lookup)
{
    QString user;
    QString domain;
    bool found = false;
    // An empty protocol means a local attachment, and only then is the pid looked up. A pid of 0
    // or a null lookup leaves found false.
    if (a.remoteProtocol.trimmed().isEmpty()) {
        found = a.remotePid > 0 && lookup && lookup(a.remotePid, user, domain);
    } else {
        // For a remote attachment, the server's OS user is named, else the database login; found
        // is true only when one of them is non-empty.
        user = a.remoteOsUser.trimmed().isEmpty() ? a.user.trimmed() : a.remoteOsUser.trimmed();
        domain = a.remoteHost.trimmed();
        found = !user.isEmpty();
    }
    QString when;
    // Today's connections show only the time, e.g. " connected today at 9:05:12." Earlier ones add
    // the M/d/yyyy date before the time.
    if (a.timestamp.date() == now.date())
        when = QStringLiteral(" connected today at ") + a.timestamp.toString(QStringLiteral("h:mm:ss."));
    else
        when = QStringLiteral(" connected on ") + a.timestamp.toString(QStringLiteral("M/d/yyyy"))
               + QStringLiteral(" at ") + a.timestamp.toString(QStringLiteral("h:mm:ss."));
    // When no owner is found, the remote address is shown in place of a name. The Computer part
    // appears only when a domain or host is known.
    QString line = QString::number(n) + QStringLiteral(") ") + (found ? user : a.remoteAddress) + when;
    if (!domain.isEmpty())
        line += QStringLiteral("\t   Computer: \"") + domain + QStringLiteral(".\"");
    return line;
}

QStringList ActiveConnectionLines(const QString &connectionName, const QDateTime &now)
{
    // Passing false fetches the named connection without opening it, so a closed connection raises
    // here instead of reconnecting.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen())
        throw DatasetError(QStringLiteral("The database is not connected."));
    QStringList lines;
    // A statement of its own, read in full here, so the shared datasets'
    // cursors are not disturbed.
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral(
                "SELECT a.MON$ATTACHMENT_ID, a.MON$SERVER_PID, a.MON$STATE, a.MON$ATTACHMENT_NAME, a.MON$USER, "
                "a.MON$ROLE, a.MON$REMOTE_PROTOCOL, a.MON$REMOTE_ADDRESS, a.MON$REMOTE_PID, "
                "a.MON$CHARACTER_SET_ID, a.MON$TIMESTAMP, a.MON$GARBAGE_COLLECTION, a.MON$REMOTE_PROCESS, "
                "a.MON$STAT_ID, a.MON$REMOTE_HOST, a.MON$REMOTE_OS_USER, a.RDB$DB_KEY "
                "FROM MON$ATTACHMENTS a ORDER BY MON$REMOTE_ADDRESS"))) {
            throw DatasetError(QStringLiteral("The connections cannot be read."), q.lastError().text());
        }
        // n counts every row, failing ones too, so the line numbers match the row positions.
        int n = 0;
        while (q.next()) {
            ++n;
            // A failure in one row becomes that row's error line, and the remaining rows are still
            // read.
            try {
                const QSqlRecord r = q.record();
                ServerAttachment a;
                a.remoteProtocol = r.value(QStringLiteral("MON$REMOTE_PROTOCOL")).toString();
                a.remoteAddress = r.value(QStringLiteral("MON$REMOTE_ADDRESS")).toString();
                a.remoteHost = r.value(QStringLiteral("MON$REMOTE_HOST")).toString();
                a.remoteOsUser = r.value(QStringLiteral("MON$REMOTE_OS_USER")).toString();
                a.user = r.value(QStringLiteral("MON$USER")).toString();
                a.remotePid = r.value(QStringLiteral("MON$REMOTE_PID")).toLongLong();
                a.timestamp = r.value(QStringLiteral("MON$TIMESTAMP")).toDateTime();
                lines << AttachmentLine(n, a, now, &GetUserAndDomainFromPID);
            } catch (const std::exception &e) {
                lines << QStringLiteral("Error reading connection record: ") + QString::fromUtf8(e.what());
            }
        }
    }
    return lines;
}

QString ComputerNameLine(const QString &computerName)
{
    return QStringLiteral(" Your computer's name is \"") + computerName + QStringLiteral(".\"   No duplicate computers allowed.");
}

} // namespace zqx
