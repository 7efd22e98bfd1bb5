#pragma once
#include <QString>

#include <functional>

// Sets up a new agency database and points this user's programs at it: what
// "Configure Data Path" does. No windows here; the Dunmeral program gives it a
// command line and a window.
namespace zqx {

// Where a database is: a file on this computer (host "EMBEDDED") or a path on
// a Firebird server (host, port, path there). The same three values are kept
// in the user's "Data Connection" settings as Host, Port and Alias.
struct DatabaseLocation
{
    QString host; // "EMBEDDED" or the server's name or address
    QString port; // the server's port; kept for the embedded file too
    QString path; // the file's path (on the server for a server)

    static DatabaseLocation embedded(const QString &filePath);
    static DatabaseLocation server(const QString &host, const QString &port, const QString &path);

    bool isEmbedded() const;
    // As the engine addresses it: the path, or "host/port:path".
    QString engineLocation() const;
};

class DatabaseCreator
{
public:
    // The report-template database's file, created in the same folder.
    static constexpr char TemplatesFileName[] = "ZQX3REPT.FDB";
    // The port written for an embedded file, where none is used: the
    // connection treats a missing port as incomplete settings.
    static constexpr char DefaultPort[] = "3050";

    // The base schema installed beside the programs: programDir()/schema/base.sql.
    static QString defaultSchemaFile();

    // `databasePath` with its file name replaced by TemplatesFileName; '/' and
    // '\' both separate folders (a server may be a Windows computer). Empty
    // when the path names no folder.
    static QString templatesPath(const QString &databasePath);

    // Called with a short description of the current step and the count of
    // steps done out of all; the base schema's statements count one each.
    using Progress = std::function<void(const QString &step, int done, int total)>;

    // Creates the database at `location` from `schemaFile` (default:
    // defaultSchemaFile()) as the administrator of the installation settings;
    // on a server, creates the program login (its password from the
    // installation settings) when the server has none; an existing one is
    // never altered (other workstations use it) and must accept this
    // installation's program password, or the call fails saying so. An
    // embedded file trusts the name, so only the schema's grants matter there. Then creates the report-template
    // database with its TEMPLATES table beside it, unless one already exists
    // there (it is kept as it is), and finally writes the location into this
    // user's "Data Connection" settings.
    //
    // An existing database is never touched: the call is refused before
    // anything is created. Should a later step fail, what this call created is
    // removed again and nothing is written to the settings. Raises zqx::Error
    // with a message for the user. Opens connections of its own, so it may
    // run on a worker thread.
    static void create(const DatabaseLocation &location, const QString &schemaFile = {},
                       const Progress &progress = {});

    // Writes Host, Port and Alias of "Data Connection" for this user (an
    // embedded path made absolute). Raises zqx::Error when they cannot be
    // written or a value is missing.
    static void writeConnectionSettings(const DatabaseLocation &location);

    // What the "Data Connection" settings hold now (empty values when missing).
    static DatabaseLocation storedConnectionSettings();
};

} // namespace zqx
