#pragma once
#include <QDateTime>
#include <QString>

// This run's row in USER_SESSIONS: written at login, refreshed by the main
// window's heartbeat and removed when the program closes. Ages are always
// measured by the database server's clock, so a workstation whose clock is
// wrong neither blocks others nor looks stale itself.
namespace zqx {

class DataModule;

// A session is live while ACTIVE_FLAG is 'Y' and LAST_SEEN is at most this
// many seconds old: two heartbeat intervals of 60 s.
inline constexpr int SessionHeartbeatSeconds = 60;
inline constexpr int SessionStaleSeconds = 2 * SessionHeartbeatSeconds;

// A new globally unique id in braces, "{8-4-4-4-12}" in upper case; should
// none be available, SessionIDFallback of now and this process.
QString NewSessionID();
// "yyyyMMddhhmmsszzz" of `localTime` + "-" + the process id.
QString SessionIDFallback(const QDateTime &localTime, qint64 processId);

class SessionTracker
{
public:
    // Stores the names and starts the session: raises zqx::Error or
    // DatasetError when the row cannot be written.
    SessionTracker(const QString &connectionName, const QString &userName, const QString &machineName);
    // Ends the session; errors are ignored.
    ~SessionTracker();
    SessionTracker(const SessionTracker &) = delete;
    SessionTracker &operator=(const SessionTracker &) = delete;

    // A new session id (also Session.SessionID) and its row: USER_NAME,
    // MACHINE_NAME, PRODUCER (grUser.ProducerName), LAST_SEEN the server's
    // time, ACTIVE_FLAG 'Y'; LOGIN_TIME the server's time when the row is new.
    void StartSession();
    // Deletes this session's row. Raises on failure.
    void EndSession();
    // One beat of the main window's heartbeat: this row is marked live now
    // (written again when another instance removed it meanwhile, e.g. after
    // this computer slept), then every row not seen for SessionStaleSeconds
    // is deleted. Raises on failure.
    void Heartbeat();

    QString SessionID() const { return m_sessionId; }
    QString userName() const { return m_userName; }
    QString machineName() const { return m_machineName; }

private:
    void writeRow();

    QString m_connection;
    QString m_userName;
    QString m_machineName;
    QString m_sessionId;
};

// The run's one tracker, made by the login and destroyed by the main window
// when the program closes.
extern SessionTracker *CurrentSessionTracker;

// Removes this run's session row (Session.SessionID) when there is one and
// the table USER_SESSIONS exists; the abnormal ends call it. Never raises.
void SetUSER_FLAGtoN(const QString &connectionName);

// The session-row statements every user of the table shares: one session's
// row removed, and the rows not seen for two heartbeats (or never) swept.
void RemoveSessionRow(const QString &connectionName, const QString &sessionId);
void SweepStaleSessions(const QString &connectionName);
// Makes `dm.SetUSER_FLAGtoN` do the above on its connection, unless the
// start-up has set it already.
void InstallSessionRowRemoval(DataModule &dm);

} // namespace zqx
