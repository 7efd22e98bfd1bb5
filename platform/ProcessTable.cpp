#include "ProcessTable.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace zqx::platform {

namespace {

QString procPath(qint64 pid, const char *entry)
{
    return QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(entry));
}

QByteArray readProcFile(qint64 pid, const char *entry)
{
    QFile file(procPath(pid, entry));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll(); // /proc files report no size: read to the end
}

// The fields of /proc/<pid>/stat after the command name. The name is in
// parentheses and may itself hold blanks and parentheses, so the fields start
// after the last ')'. Element 0 is the state (field 3 of stat(5)).
QList<QByteArray> statFields(qint64 pid)
{
    const QByteArray stat = readProcFile(pid, "stat");
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    return stat.mid(close + 1).simplified().split(' ');
}

bool isZombie(const QList<QByteArray> &fields)
{
    return fields.isEmpty() || fields.first() == "Z" || fields.first() == "X";
}

std::optional<uint> uidFromStatus(qint64 pid)
{
    const QByteArray status = readProcFile(pid, "status");
    for (const QByteArray &line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // Real, effective, saved and file-system ids: the effective one owns.
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool ok = false;
        const uint uid = ids.value(1).toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

QString imagePathOf(qint64 pid)
{
    QString path = QFile::symLinkTarget(procPath(pid, "exe"));
    // An executable replaced or removed while running keeps its old path with
    // this mark; the name is still the program's name.
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    if (!path.isEmpty())
        return path;
    // Other users' exe links are closed to us; the command line is not.
    const QByteArray cmdline = readProcFile(pid, "cmdline");
    const qsizetype end = cmdline.indexOf('\0');
    return QFile::decodeName(end < 0 ? cmdline : cmdline.left(end));
}

std::optional<ProcessInfo> readProcess(qint64 pid)
{
    if (isZombie(statFields(pid)))
        return std::nullopt;
    const std::optional<uint> uid = uidFromStatus(pid);
    if (!uid)
        return std::nullopt;
    ProcessInfo info;
    info.pid = pid;
    info.uid = *uid;
    info.imagePath = imagePathOf(pid);
    if (info.imagePath.isEmpty())
        return std::nullopt; // a kernel thread
    info.fileName = QFileInfo(info.imagePath).fileName();
    return info;
}

} // namespace

QList<ProcessInfo> ProcessTable::list()
{
    QList<ProcessInfo> result;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        if (std::optional<ProcessInfo> info = readProcess(pid))
            result.append(*info);
    }
    return result;
}

std::optional<ProcessInfo> ProcessTable::find(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    return readProcess(pid);
}

std::optional<quint64> ProcessTable::startTime(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QList<QByteArray> fields = statFields(pid);
    if (isZombie(fields))
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields.value(19).toULongLong(&ok); // field 22 of stat(5)
    if (!ok)
        return std::nullopt;
    return start;
}

std::optional<uint> ProcessTable::ownerUid(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    return uidFromStatus(pid);
}

QString ProcessTable::userName(uint uid)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 1024;
    std::vector<char> buffer(static_cast<size_t>(size));
    struct passwd entry {};
    struct passwd *found = nullptr;
    // The entry may not fit the suggested size (long home paths, NSS modules).
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

} // namespace zqx::platform
