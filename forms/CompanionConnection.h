#pragma once
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The database connection of the insurance-forms program and of the forms-list
// updater. Both read "Alias", "Host" and "Port" of the user's "Data
// Connection" settings, let the command line name the alias, and log in with
// the installation's program login (never a password built into the program).
namespace zqx::forms {

struct CompanionConnectionInfo
{
    QString programDir; // folder of the running executable, trailing '/'
    QString host;
    QString port;
    QString alias;
    QString dataPath;   // the database file's path on the server
    QString errorText;  // empty on success
};

// Opens `db` (a connection made by addFirebirdConnection) and reads the
// database file's path from the server. `aliasOverride`, when given, replaces
// the alias of the settings (trimmed; an empty override gives an empty alias,
// which then fails to connect). Never raises and shows nothing: the caller
// shows errorText.
CompanionConnectionInfo ConnectCompanion(QSqlDatabase &db, const std::optional<QString> &aliasOverride);

// The texts shown when the connection fails, by the driver's message.
QString companionConnectError(const QString &message, const QString &host);
QString companionHostMissingText();
QString companionStillActiveText();

} // namespace zqx::forms
