#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace zqx::platform {

// One running process as /proc shows it.
struct ProcessInfo
{
    qint64 pid = 0;
    QString fileName;  // file name of the executable ("ZQXIMG")
    QString imagePath; // full path of the executable ("/opt/zqx/ZQXIMG")
    uint uid = 0;      // effective user id of its owner
};

// The running processes of the computer, read from /proc.
//
// The executable's path comes from /proc/<pid>/exe; for processes of other
// users that link is not readable, and the path the process was started with
// (the first word of its command line) stands in. Kernel threads and ended
// processes waiting to be reaped (zombies) are not listed: they run nothing.
class ProcessTable
{
public:
    // Every process of every user.
    static QList<ProcessInfo> list();

    // One process; no result when it does not exist or has ended.
    static std::optional<ProcessInfo> find(qint64 pid);

    // The kernel's start time of a live process (clock ticks since boot).
    // A pid together with its start time names one process for good: a pid
    // that the system hands out again belongs to a process with another start
    // time. No result when the process does not exist or has ended.
    static std::optional<quint64> startTime(qint64 pid);

    // Owner of a process; no result when it does not exist.
    static std::optional<uint> ownerUid(qint64 pid);

    // Login name of a user id; empty when the id has no account.
    static QString userName(uint uid);
};

} // namespace zqx::platform
