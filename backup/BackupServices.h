#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>

namespace zqx {

// The backup program as the main program reaches it. The program that
// starts it registers its object with setBackupServices(); until then the
// default tells the user it is not available.
class BackupServices
{
public:
    BackupServices() = default;
    BackupServices(const BackupServices &) = delete;
    BackupServices &operator=(const BackupServices &) = delete;
    virtual ~BackupServices();

    // Starts the interactive backup; the caller does not wait for it and
    // relies on nothing it returns.
    virtual ServiceResult startBackup();
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
BackupServices &backupServices();
void setBackupServices(BackupServices *services);

} // namespace zqx
