#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

// Finding and opening the agency's database.
//
// The host "EMBEDDED" (any case) means the database is a file on this
// computer, opened through Firebird's embedded engine with no server; the
// alias is then the file's path. Any other host is a Firebird server reached
// over TCP as host/port:alias.
namespace zqx {

// What ConnectToDatabase found out; kept as session globals afterwards.
struct ConnectionInfo
{
    QString programDir;    // folder of the running executable, trailing '/'
    QString host;          // DBHost
    QString errorText;     // empty on success
    QString dataPath;      // the database file's path on the server (MON$DATABASE_NAME)
    QString clientLibPath; // ClientLibPath: the Firebird client library the driver loads
    QString alias;         // DBAlias
    QString port;          // DBPort
};

// Runs in the administrator pass, before any dataset opens, to bring the
// schema up to date. Errors of single steps stay inside it; what escapes it
// is treated as a failed first pass.
using SchemaUpgradeHook = std::function<void(QSqlDatabase &adminConnection)>;
void setSchemaUpgradeHook(SchemaUpgradeHook hook);

// The main connection's two passes: the administrator login runs the schema
// upgrade, then the program login opens the connection that the run uses and
// asks the server where the database file lies. `arguments` is the command
// line without the program name. Never raises and never shows anything: the
// returned info carries the error text for the caller to show.
//
// Settings come from the user's "Data Connection" section; when any of alias,
// host and port is missing there, all three are read from the legacy
// "ZQX3.INI" and written back. One or two command-line arguments override
// alias and host for this run only.
ConnectionInfo ConnectToDatabase(QSqlDatabase &db, const QStringList &arguments);

// Adds a Firebird connection to Qt's registry under `name`, after making sure
// the embedded engine is set up to share its files with the other programs.
// Every connection of the system is made through here.
QSqlDatabase addFirebirdConnection(const QString &name);

// Opens `db` on alias/host/port with one login. UTF8 is the connection's
// character set. Returns false with db.lastError() set on failure.
bool openFirebird(QSqlDatabase &db, const QString &alias, const QString &host, const QString &port,
                  const QString &user, const QString &password);

bool isEmbeddedHost(const QString &host);

// The text shown for a failing first pass, by the classification of the
// driver's message (exposed for the tests).
QString classifyConnectError(const QString &message, const QString &host);

// The configuration message shown when no host is known.
QString configurationMissingText();

} // namespace zqx
