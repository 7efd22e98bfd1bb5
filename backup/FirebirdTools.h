#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Firebird's own command-line tools (gbak, gfix) as the backup and the
// restore run them: always with an argument list, never through a shell, and
// with the login in the environment (ISC_USER, ISC_PASSWORD), so the password
// never appears on a command line that other users of the computer can read.
namespace zqx {

struct FirebirdLogin
{
    QString host;     // "EMBEDDED" (any case) or empty: a file opened by the embedded engine
    QString port;
    QString user;
    QString password;
};

// The database as the tools address it: the file itself for the embedded
// engine, else host/port:file.
QString firebirdLocation(const FirebirdLogin &login, const QString &databaseFile);

struct ToolResult
{
    bool started = false;
    bool crashed = false; // ended by a signal (killed)
    int exitCode = -1;
    QString output;       // everything it wrote, both channels
    bool ok() const { return started && !crashed && exitCode == 0; }
    // One line saying why it failed, for the log.
    QString failureText(const QString &tool) const;
};

// Called for each output line while a tool runs; also given the started
// process's id once (line empty), so a caller can follow it.
using ToolLineSink = std::function<void(const QString &line, qint64 pid)>;

class FirebirdTools
{
public:
    // Folder of gbak and gfix: $ZQX_FIREBIRD_BIN when set, else the PATH.
    static QString program(const QString &name);

    // gbak -b: the database into `backupFile`, in the transportable format,
    // with checksums and limbo transactions checked (damage is reported, not
    // backed up silently). Verbose lines go to `sink`.
    static ToolResult backup(const FirebirdLogin &login, const QString &databaseFile, const QString &backupFile,
                             const ToolLineSink &sink = {});

    // gbak -c: a NEW database `newDatabaseFile` from `backupFile`; never
    // replaces an existing file.
    static ToolResult restore(const FirebirdLogin &login, const QString &backupFile, const QString &newDatabaseFile,
                              bool verbose, const ToolLineSink &sink = {});

    // gfix -shut full -attach 0: takes the database offline only when nobody
    // is attached; fails (and ends nobody's work) otherwise.
    static ToolResult shutDown(const FirebirdLogin &login, const QString &databaseFile);
    // gfix -online.
    static ToolResult bringOnline(const FirebirdLogin &login, const QString &databaseFile);

    // Attachments to the database other than the one asking (every program,
    // every login). -1 with `error` set when the database cannot be opened.
    static int otherAttachments(const FirebirdLogin &login, const QString &databaseFile, QString *error);

    // Opens the database and reads one row: the proof that a restored file is
    // a working database. Empty on success, else the engine's message.
    static QString probe(const FirebirdLogin &login, const QString &databaseFile);

private:
    static ToolResult run(const QString &tool, const QStringList &arguments, const FirebirdLogin &login,
                          const ToolLineSink &sink);
};

} // namespace zqx
