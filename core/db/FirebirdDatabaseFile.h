#pragma once
#include <QString>

namespace zqx {

// Creates new, empty Firebird database files. QtSql's driver can only attach to
// an existing database, so creation goes through the client library itself.
class FirebirdDatabaseFile
{
public:
    // Creates the database at `location`: a file path for the embedded engine,
    // or "host/port:path" (or "host:path") for a server. Text is stored as
    // UTF-8. The embedded engine must already be set up for this process
    // (platform::prepareFirebirdRoot) when `location` is a local path.
    // Returns false and fills `error` with the engine's message on failure,
    // among others when the file already exists.
    static bool create(const QString &location, const QString &user, const QString &password,
                       QString *error = nullptr, int pageSize = 16384);

    // Removes the database at `location` (same forms as create) for good: the
    // engine attaches as `user` and deletes the file, which fails while any
    // other connection has it open. Used to take back a database whose
    // creation did not finish. Returns false with the engine's message.
    static bool drop(const QString &location, const QString &user, const QString &password,
                     QString *error = nullptr);

    // Switches the database's forced writes (every commit waits for the disk)
    // off or on; kept in the database. Loading a schema commits thousands of
    // times and is many times faster with them off; a database is never left
    // in use that way. Needs the owner or the administrator.
    static bool setForcedWrites(const QString &location, const QString &user, const QString &password, bool on,
                                QString *error = nullptr);

    // `text` as a quoted SQL string literal: single quotes doubled.
    static QString quoteLiteral(const QString &text);
};

} // namespace zqx
