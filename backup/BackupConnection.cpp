/*
 * Opens or reuses the named backup connection and takes the server location from
 * ConnectToDatabase. It then reads the administrator login from the install settings and lists
 * producers who are not remote workers. Any failure is reported in info.errorText, and the partly
 * filled result is still returned.
 */
#include "backup/BackupConnection.h"

#include "core/db/InstallSettings.h"

#include <QSqlQuery>

namespace zqx {

BackupConnection connectForBackup()
{
    BackupConnection c;
    // A connection already registered under this name is reused without being opened here, so
    // repeated calls never add a second one.
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(BackupConnectionName))
        ? QSqlDatabase::database(QLatin1String(BackupConnectionName), false)
        : addFirebirdConnection(QLatin1String(BackupConnectionName));
    c.info = ConnectToDatabase(db, {});
    if (!c.info.errorText.isEmpty())
        return c;
    try {
        const InstallSettings secrets = InstallSettings::current();
        c.admin = FirebirdLogin{c.info.host, c.info.port, secrets.adminUserName(), secrets.adminPassword()};
    } catch (const std::exception &e) {
        c.info.errorText = QString::fromUtf8(e.what());
        return c;
    }
    QSqlQuery q(db);
    // A failed query leaves producers empty without setting an error.
    if (q.exec(QStringLiteral("Select PK_Producers from Producers where Remote_Worker <> 'Y'")))
        while (q.next())
            c.producers << q.value(0).toString();
    return c;
}

void closeBackupConnection()
{
    {
        // This handle must go out of scope before removeDatabase, which expects no QSqlDatabase
        // copies of the connection to be alive.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(BackupConnectionName), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(BackupConnectionName));
}

} // namespace zqx
