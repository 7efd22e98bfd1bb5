/*
 * Restores a database from a backup archive. It first connects through the backup connection only
 * to learn the database file and the admin login, then closes that connection so the restore does
 * not itself use the database. When the connection reports an error, the host, folder, file name
 * and login are rebuilt from the user's backup registry settings and the install settings. Either
 * failure along the way shows an error and ends with code 2. A RestoreWindow then runs with the
 * archive folder, and it opens ZQX3BAK.ZIP right away when that file is present.
 */
#include "backup/BackupConnection.h"
#include "backup/BackupSettings.h"
#include "backup/ui/RestoreWindow.h"

#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/db/InstallSettings.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

namespace {

// Reads one value from the user's backup section; an invalid (absent) value gives an empty string,
// and a present one is trimmed.
QString registryText(const char *name)
{
    QVariant v;
    zqx::GetRegistryData(zqx::rrUser, QLatin1String(zqx::BackupSection), QLatin1String(name), v);
    return v.isValid() ? v.toString().trimmed() : QString();
}

} // namespace

// The restore: asks the database where its file is (or, when it does not
// open, takes the folder the last backup recorded), then lets the user pick
// an archive and put it back.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX Data Restore"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    int code = 0;
    const zqx::BackupConnection c = zqx::connectForBackup();
    // Only the values copied into c are used from here on.
    zqx::closeBackupConnection(); // the restore must be nobody's user itself
    QString databaseFile = c.info.dataPath;
    zqx::FirebirdLogin admin = c.admin;
    // A non-empty error text means the database did not open, so the path and login from c cannot
    // be relied on.
    if (!c.info.errorText.isEmpty()) {
        const QString host = registryText("Host");
        if (host.isEmpty()) {
            QMessageBox::critical(nullptr, QStringLiteral("Error: Host computer not defined."),
                                  QStringLiteral("ZQX version 3 has not been setup properly on this computer or there "
                                                 "is missing configuration information. "));
            zqx::setMessageService(nullptr);
            return 2;
        }
        // The database does not open (damaged, or gone): restore into the
        // folder the backup recorded.
        QString folder = registryText("Backup Data Path");
        // The backup's recorded data folder is preferred; the general data path is the fallback.
        if (folder.isEmpty())
            folder = registryText("Data Path");
        const QString alias = registryText("Alias");
        // Only the file name part of the alias is kept, e.g. an alias of "D:/DB/AGENCY.FDB" gives
        // AGENCY.FDB inside folder; an empty alias gives the default file name.
        databaseFile = QDir(folder).filePath(alias.isEmpty() ? QStringLiteral("ZQX3DATA.FDB") : QFileInfo(alias).fileName());
        try {
            // Reading the install settings can throw; that ends the program with code 2 before any
            // window exists.
            const zqx::InstallSettings secrets = zqx::InstallSettings::current();
            admin = zqx::FirebirdLogin{host, registryText("Port"), secrets.adminUserName(), secrets.adminPassword()};
        } catch (const std::exception &e) {
            QMessageBox::critical(nullptr, QStringLiteral("ERROR"), QString::fromUtf8(e.what()));
            zqx::setMessageService(nullptr);
            return 2;
        }
    }
    {
        const QString archiveFolder = registryText("Backup Drive");
        // The window lives in this block so it is destroyed before the message service is cleared.
        zqx::RestoreWindow window(admin, databaseFile, archiveFolder);
        window.show();
        // With no folder the user is asked to choose one. If the folder holds the archive, it is
        // opened 100 ms after the event loop starts, so the window is already shown. If the folder
        // is set but the archive is missing, nothing is opened.
        if (archiveFolder.isEmpty())
            QMessageBox::information(&window, QStringLiteral("Required"),
                                     QStringLiteral("Please select the location of the backup file (ZQX3BAK.ZIP)."));
        else if (QFileInfo::exists(QDir(archiveFolder).filePath(QStringLiteral("ZQX3BAK.ZIP"))))
            QTimer::singleShot(100, &window, [&window, archiveFolder] {
                window.openArchive(QDir(archiveFolder).filePath(QStringLiteral("ZQX3BAK.ZIP")));
            });
        code = app.exec();
    }
    zqx::setMessageService(nullptr);
    return code;
}
