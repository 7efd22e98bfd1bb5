#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the two administration windows show: the session rows with their age
// (the Session Manager) and the database server's open attachments (the
// "Active User Connections" list).
namespace zqx {

// The Session Manager's list, newest login first. AGE_SECONDS is how long ago
// LAST_SEEN was by the server's own clock (null when LAST_SEEN is null), so
// the rule below does not depend on this computer's clock.
inline constexpr char SessionListSql[] =
    "SELECT S.*, DATEDIFF(SECOND FROM S.LAST_SEEN TO CURRENT_TIMESTAMP) AS AGE_SECONDS "
    "FROM USER_SESSIONS S ORDER BY S.LOGIN_TIME DESC";

// A row may be cleared by hand when it is not this run's own session and its
// last sign of life is more than two heartbeats old (or missing).
bool IsSessionClearable(const QString &rowSessionId, const QVariant &ageSeconds, const QString &ownSessionId);

// Deletes the row of that session id; raises on failure.
void ClearSession(const QString &connectionName, const QString &sessionId);

// "Clear session for <PRODUCER> on computer name "MACHINE"?"
QString ClearSessionQuestion(const QString &producer, const QString &machine);

// One attachment of the database server as the connections list needs it.
struct ServerAttachment
{
    QString remoteProtocol; // empty for an attachment on the server's own computer
    QString remoteAddress;
    QString remoteHost;     // what the server reports of the client
    QString remoteOsUser;
    QString user;           // the database login
    qint64 remotePid = 0;
    QDateTime timestamp;
};

// Who to name for one attachment: a local attachment's process is looked up
// on this computer (user and domain of that process); for a remote one the
// process id belongs to another computer, so the user and host the server
// reports are taken instead. `lookup` finds a local process's user and domain.
using ProcessOwnerLookup = bool (*)(qint64 pid, QString &user, QString &domain);
// The list's line of the n-th attachment (n from 1); `now` decides "today".
QString AttachmentLine(int n, const ServerAttachment &attachment, const QDateTime &now,
                       ProcessOwnerLookup lookup);

// Reads the server's attachments on a query of its own, read in full, ordered
// by the remote address, and gives one line each; a row that cannot be read
// gives "Error reading connection record: " + why. Raises when the list
// itself cannot be read.
QStringList ActiveConnectionLines(const QString &connectionName, const QDateTime &now = QDateTime::currentDateTime());

// The top line of the connections list.
QString ComputerNameLine(const QString &computerName);

} // namespace zqx
