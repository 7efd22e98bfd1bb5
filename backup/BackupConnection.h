#pragma once
#include "backup/FirebirdTools.h"
#include "core/db/DatabaseConnection.h"

#include <QStringList>

// What the three backup programs need of the database before they show
// anything: where it is (host, alias, the file's path on the server), the
// administrator login for gbak and gfix, and the users who may be told.
namespace zqx {

inline constexpr char BackupConnectionName[] = "IBCConnection1";

struct BackupConnection
{
    ConnectionInfo info;   // errorText set on failure
    FirebirdLogin admin;
    QStringList producers; // users who are not remote workers, in result order
};

// Connects (the connection stays open under BackupConnectionName for the
// notice row) and reads the rest.
BackupConnection connectForBackup();

// Closes and removes the connection (the restore must not count itself).
void closeBackupConnection();

} // namespace zqx
