/*
 * Lets the main program start the separate backup and restore programs through a replaceable
 * service object. backupServices() returns whatever setBackupServices registered. If nothing is
 * registered, it returns a static BackupServices whose methods only report the feature as
 * unavailable. BackupPrograms launches the programs detached, from the program folder.
 */
#include "backup/BackupServices.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "platform/ProcessLauncher.h"

#include <cstring>

namespace zqx {

namespace {
// Not owned: whoever registers an object must keep it alive until it is replaced or reset to
// nullptr.
BackupServices *g_registered = nullptr;
} // namespace

BackupServices::~BackupServices() = default;

ServiceResult BackupServices::startBackup()
{
    return ShowNotAvailable(QStringLiteral("The backup program"));
}

ServiceResult BackupServices::startRestore()
{
    return ShowNotAvailable(QStringLiteral("The restore program"));
}

// The program folder is both where the program is looked up and its working directory. A non-zero
// error is shown through strerror and reported as Cancelled.
ServiceResult BackupPrograms::start(const char *program)
{
    const QString dir = paths::programDir();
    const platform::StartResult r =
        platform::ProcessLauncher::startDetached(dir + QLatin1String(program), {}, dir);
    if (r.error != 0) {
        ZQXShowMessageT(QStringLiteral("%1 could not be started: %2")
                            .arg(QLatin1String(program), QString::fromLocal8Bit(std::strerror(r.error))),
                        QString(), QStringLiteral("E"));
        return ServiceResult::Cancelled;
    }
    return ServiceResult::Done;
}

ServiceResult BackupPrograms::startBackup()
{
    return start(BackupProgram);
}

ServiceResult BackupPrograms::startRestore()
{
    return start(RestoreProgram);
}

BackupServices &backupServices()
{
    static BackupServices defaults;
    return g_registered ? *g_registered : defaults;
}

void setBackupServices(BackupServices *services)
{
    g_registered = services;
}

} // namespace zqx
