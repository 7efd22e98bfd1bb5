/*
 * Opens the companion programs' Firebird connection from the user's "Data Connection" registry
 * values and the installation's program login, then asks the server for the database file's path.
 * Each failure is returned as text in the result, and nothing is shown. The text helpers map a
 * driver message to what the user reads.
 */
#include "CompanionConnection.h"

#include "core/app/AppPaths.h"
#include "core/db/DatabaseConnection.h"
#include "core/db/InstallSettings.h"
#include "core/app/Registry.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zqx::forms {

namespace {

const QString CR = QStringLiteral("\r");

// A missing value, or one that is not a string, reads as empty.
QString readConnectionValue(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, QStringLiteral("Data Connection"), name, value);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// An empty driver text is replaced by a generic message, so the user always gets a reason.
QString driverMessage(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("The database cannot be opened.") : text;
}

} // namespace

QString companionStillActiveText()
{
    return QStringLiteral("Programmer Error: MAIN Database Still Active.");
}

QString companionHostMissingText()
{
    return QStringLiteral("*** ZQX version 3 has not been setup properly or the Windows Registry is missing Host "
                          "information. Try reinstalling the program.");
}

QString companionConnectError(const QString &message, const QString &host)
{
    // A driver message mentioning "your user name" (in any case) is treated as a rejected login.
    // Any other message gets the unreachable-server text naming the host.
    if (message.toLower().contains(QLatin1String("your user name")))
        return QStringLiteral("The ZQX Firebird Database has rejected your connection. The usual cause is illegal "
                              "database alteration by you, or because another program has affected database "
                              "access.")
            + CR + CR
            + QStringLiteral("If you are certain that no alteration has been attempted, and that no new programs "
                             "have been installed, this may indicate database corruption or network difficulties.");
    return QStringLiteral("Unable to connect to the database at ") + host + QStringLiteral(". The Firebird ")
        + QStringLiteral("Server may not be running or the Host computer may be off-line.");
}

// The order matters: an open connection is refused first, the settings are read next, then the
// override is applied, the host is checked, the database is opened and finally the server is
// queried.
CompanionConnectionInfo ConnectCompanion(QSqlDatabase &db, const std::optional<QString> &aliasOverride)
{
    CompanionConnectionInfo info;
    if (db.isOpen()) {
        info.errorText = companionStillActiveText();
        return info;
    }
    info.alias = readConnectionValue(QStringLiteral("Alias"));
    info.port = readConnectionValue(QStringLiteral("Port"));
    info.host = readConnectionValue(QStringLiteral("Host"));
    info.programDir = paths::programDir();
    // The override replaces the setting even when it trims to empty.
    if (aliasOverride)
        info.alias = aliasOverride->trimmed();
    if (info.host.trimmed().isEmpty()) {
        info.errorText = companionHostMissingText();
        return info;
    }
    try {
        const InstallSettings install = InstallSettings::current();
        // An invalid connection or a blank alias fails without trying to open, and reports the
        // connection's last error.
        if (!db.isValid() || info.alias.trimmed().isEmpty()
            || !openFirebird(db, info.alias, info.host, info.port, install.programUserName(),
                             install.programPassword())) {
            info.errorText = companionConnectError(driverMessage(db.lastError()), info.host);
            return info;
        }
    } catch (const std::exception &e) {
        info.errorText = companionConnectError(QString::fromUtf8(e.what()), info.host);
        return info;
    }
    QSqlQuery query(db);
    // The monitoring table MON$DATABASE holds the path of the open database file. If the query
    // fails, the connection is closed, so a later call does not stop at the "still active" check.
    if (query.exec(QStringLiteral("Select MON$DATABASE_NAME FROM MON$DATABASE")) && query.next()) {
        info.dataPath = query.value(0).toString().trimmed();
    } else {
        info.errorText = companionConnectError(driverMessage(query.lastError()), info.host);
        db.close();
    }
    return info;
}

} // namespace zqx::forms
