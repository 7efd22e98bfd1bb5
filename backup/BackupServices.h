#pragma once
#include "core/app/FeatureNotAvailable.h"

#include <QString>

namespace zqx {

// The backup and restore programs as the main program reaches them. The
// main program registers BackupPrograms (below) with setBackupServices();
// until something is registered the defaults tell the user the feature is
// not available.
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
    // Starts the restore program, likewise.
    virtual ServiceResult startRestore();
};

// The services as the installed system gives them: ZQX3Backup and ZQXRestore
// started from the program folder, without arguments and without waiting.
// A program that cannot be started is reported through the message service.
class BackupPrograms : public BackupServices
{
public:
    ServiceResult startBackup() override;
    ServiceResult startRestore() override;

    static constexpr const char *BackupProgram = "ZQX3Backup";
    static constexpr const char *RestoreProgram = "ZQXRestore";

private:
    static ServiceResult start(const char *program);
};

// The registered services, or the defaults when none is registered. Not
// owned; pass nullptr to go back to the defaults.
BackupServices &backupServices();
void setBackupServices(BackupServices *services);

} // namespace zqx
