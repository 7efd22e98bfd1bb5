/*
 * Keeps this run's row in USER_SESSIONS: the tracker writes it with a fresh id at construction,
 * rewrites it and sweeps stale rows on each heartbeat, and deletes it on destruction. The id is
 * also stored in Session.SessionID, so SetUSER_FLAGtoN can remove the row on an abnormal end
 * without the tracker, through a callback installed on the data module. Each statement runs on its
 * own Dataset over a named connection.
 */
#include "core/app/SessionTracker.h"

#include "core/db/SchemaUpgrader.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/SessionState.h"
#include "core/app/TraceLog.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QUuid>

namespace zqx {

SessionTracker *CurrentSessionTracker = nullptr;

QString SessionIDFallback(const QDateTime &localTime, qint64 processId)
{
    // The time part is 17 digits (4 for the year, two each from month to second, then 3 for
    // milliseconds), so process 4242 gives those digits followed by "-4242".
    return localTime.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QLatin1Char('-') + QString::number(processId);
}

QString NewSessionID()
{
    const QUuid id = QUuid::createUuid();
    // A null UUID is the only case that falls back to the time and process id.
    if (id.isNull())
        return SessionIDFallback(QDateTime::currentDateTime(), QCoreApplication::applicationPid());
    return id.toString(QUuid::WithBraces).toUpper();
}

SessionTracker::SessionTracker(const QString &connectionName, const QString &userName, const QString &machineName)
    : m_connection(connectionName)
    , m_userName(userName)
    , m_machineName(machineName)
{
    // The row is written in the constructor, so a failed write raises out of it and no tracker
    // exists; the destructor then never runs for it.
    StartSession();
}

SessionTracker::~SessionTracker()
{
    try {
        // Only std::exception is caught, and that kind of failure is logged instead of escaping
        // the destructor.
        EndSession();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Session row not removed: %1").arg(QString::fromUtf8(e.what())));
    }
    // Cleared only when the global still points here, so destroying another tracker leaves the
    // current one registered.
    if (CurrentSessionTracker == this)
        CurrentSessionTracker = nullptr;
}

void SessionTracker::writeRow()
{
    // One statement for "insert, or refresh when it is there", so a row that
    // another instance swept away as stale comes back with its login time.
    Dataset q(m_connection);
    q.setSql(QStringLiteral(
        "MERGE INTO USER_SESSIONS S USING RDB$DATABASE ON S.SESSION_ID = :SESSION_ID "
        "WHEN MATCHED THEN UPDATE SET USER_NAME = :USER_NAME, MACHINE_NAME = :MACHINE_NAME, PRODUCER = :PRODUCER, "
        "LAST_SEEN = CURRENT_TIMESTAMP, ACTIVE_FLAG = 'Y' "
        "WHEN NOT MATCHED THEN INSERT (SESSION_ID, USER_NAME, MACHINE_NAME, PRODUCER, LAST_SEEN, ACTIVE_FLAG, "
        "LOGIN_TIME) VALUES (:SESSION_ID, :USER_NAME, :MACHINE_NAME, :PRODUCER, CURRENT_TIMESTAMP, 'Y', "
        "CURRENT_TIMESTAMP)"));
    q.setParam(QStringLiteral("SESSION_ID"), m_sessionId);
    q.setParam(QStringLiteral("USER_NAME"), m_userName);
    q.setParam(QStringLiteral("MACHINE_NAME"), m_machineName);
    // PRODUCER is read from grUser on every write, so a changed producer name reaches the row at
    // the next heartbeat. LOGIN_TIME is set only in the insert branch and survives refreshes.
    q.setParam(QStringLiteral("PRODUCER"), grUser.ProducerName);
    q.execute();
}

void SessionTracker::StartSession()
{
    m_sessionId = NewSessionID();
    // Published before the write so SetUSER_FLAGtoN can find the id. A second call replaces the
    // id, and the previous row is left for the sweep.
    Session.SessionID = m_sessionId;
    writeRow();
}

void SessionTracker::EndSession()
{
    if (m_sessionId.isEmpty())
        return;
    RemoveSessionRow(m_connection, m_sessionId);
}

void SessionTracker::Heartbeat()
{
    // Refreshing first keeps this run's own LAST_SEEN current, so the sweep that follows cannot
    // delete it.
    writeRow();
    SweepStaleSessions(m_connection);
}

void RemoveSessionRow(const QString &connectionName, const QString &sessionId)
{
    Dataset q(connectionName);
    q.setSql(QStringLiteral("DELETE FROM USER_SESSIONS WHERE SESSION_ID = :S"));
    q.setParam(QStringLiteral("S"), sessionId);
    q.execute();
}

void SweepStaleSessions(const QString &connectionName)
{
    Dataset sweep(connectionName);
    // With SessionStaleSeconds at 120, the condition reads LAST_SEEN < DATEADD(-120 SECOND TO
    // CURRENT_TIMESTAMP), all on the server's clock. Rows of every instance are swept, not only
    // this one's.
    sweep.setSql(QStringLiteral("DELETE FROM USER_SESSIONS WHERE LAST_SEEN IS NULL "
                                "OR LAST_SEEN < DATEADD(-%1 SECOND TO CURRENT_TIMESTAMP)")
                     .arg(SessionStaleSeconds));
    sweep.execute();
}

void SetUSER_FLAGtoN(const QString &connectionName)
{
    if (Session.SessionID.isEmpty())
        return;
    try {
        // The false argument looks up the connection without opening it, so a closed connection
        // ends the call quietly.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (!db.isOpen())
            return;
        // Before the upgrade has made the table there is no row to remove.
        if (!ObjectExistsInDB(db, QStringLiteral("USER_SESSIONS"), QStringLiteral("TABLE")))
            return;
        RemoveSessionRow(connectionName, Session.SessionID);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("SetUSER_FLAGtoN: %1").arg(QString::fromUtf8(e.what())));
    }
}

void InstallSessionRowRemoval(DataModule &dm)
{
    if (dm.SetUSER_FLAGtoN)
        return;
    const QString connection = dm.IBCConnection1;
    // The connection name is captured by value now, so the callback keeps using it even if
    // dm.IBCConnection1 changes later.
    dm.SetUSER_FLAGtoN = [connection] { SetUSER_FLAGtoN(connection); };
}

} // namespace zqx
