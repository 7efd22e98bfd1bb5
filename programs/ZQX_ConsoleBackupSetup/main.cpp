/*
 * Runs the setup window for the daily unattended backup. It connects for backup and exits with
 * code 2 on an error, copies the connection details into ScheduleSettings, and passes the window
 * the producers, the schedule file path, the backup program path and a callback that installs the
 * timer. The backup connection stays open until the window has closed.
 */
#include "backup/BackupConnection.h"
#include "backup/BackupSchedule.h"
#include "backup/ui/ScheduleSetupWindow.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QMessageBox>

// The schedule setup: the daily unattended backup as a user timer (no
// administrator rights needed, and nothing runs as another account).
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3 Scheduled Backup Setup"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    const zqx::BackupConnection c = zqx::connectForBackup();
    if (!c.info.errorText.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("ERROR"), c.info.errorText);
        zqx::setMessageService(nullptr);
        return 2;
    }
    zqx::ScheduleSettings connection;
    connection.host = c.info.host;
    connection.alias = c.info.alias;
    connection.dataPath = c.info.dataPath;
    connection.clientLibrary = c.info.clientLibPath;
    connection.port = c.info.port;
    int code = 0;
    {
        // The callback only forwards the command and the time, e.g. hour 23 and minute 30, to
        // installSchedule and returns its result to the window.
        zqx::ScheduleSetupWindow window(connection, c.producers, zqx::scheduleFilePath(),
                                        zqx::paths::programDir() + QStringLiteral("ZQX3Backup"),
                                        [](const QStringList &command, int hour, int minute) {
                                            return zqx::installSchedule(command, hour, minute);
                                        });
        window.show();
        code = app.exec();
    }
    // The connection is closed only after the window's block ends, because the window may still
    // rely on it while it runs.
    zqx::closeBackupConnection();
    zqx::setMessageService(nullptr);
    return code;
}
