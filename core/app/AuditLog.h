#pragma once
#include <QString>

// The audit log: one DATABASE_EVENT_HISTORY row per user action, read back by
// the account's event history and the user activity reports.
namespace zqx {

// Inserts one audit row on `connectionName`: the values exactly as given (not
// trimmed), the server's current time, and the account's key in FK_ID (0 for
// an event of no account). Returns true when the row was stored; a failing
// insert only returns false, and the caller goes on.
//
// An empty (after trimming) user id, event group or description is the
// caller's mistake and throws zqx::Error with the text naming the argument.
//
// The insert runs on its own short-lived statement; inside a
// ScopedTransaction on the same connection it is saved or undone with it.
bool LogUserHistory(const QString &connectionName, const QString &userId, const QString &eventGroup,
                    const QString &description, qint64 accountKey);

} // namespace zqx
