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

    // `text` as a quoted SQL string literal: single quotes doubled.
    static QString quoteLiteral(const QString &text);
};

} // namespace zqx
