#include "backup/BackupServices.h"

namespace zqx {

namespace {
BackupServices *g_registered = nullptr;
} // namespace

BackupServices::~BackupServices() = default;

ServiceResult BackupServices::startBackup()
{
    return ShowNotAvailable(QStringLiteral("The backup program"));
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
