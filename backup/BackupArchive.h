#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The backup archive: a ZIP of the database backup and the document folder.
// Entry names are relative and '/'-separated ("Data/ZQXBackup.FBK",
// "Data/DocMan/..."); archives of the old programs, written with '\', are
// read the same way.
namespace zqx {

// Percent done (0..100); return false to stop.
using ArchiveProgress = std::function<bool(int percent)>;

struct ArchiveSource
{
    QString name; // entry name, relative, '/'-separated
    QString file; // file to read
};

namespace archive {

// Whether an entry of this name is stored without compression (images and
// PDF files are compressed already).
bool storedUncompressed(const QString &name);

// Writes `target` from scratch (an existing file of that name is replaced)
// with every source, deflate level 9 except the stored types, and flushes it
// to the disk. Empty on success, else why not; a failed write leaves no
// `target` behind.
QString write(const QString &target, const QList<ArchiveSource> &sources, const ArchiveProgress &progress = {});

// Reads every entry back in full, checking each one's CRC, and checks that
// the archive holds exactly `expectedNames`. Empty when sound.
QString verify(const QString &path, const QStringList &expectedNames);

// An entry's stored name in the form it is restored under: '\' becomes '/',
// empty and "." parts are dropped. Empty when the name may not be restored
// (absolute, a drive letter, a ".." part, nothing left).
QString safeEntryName(const QString &storedName);

} // namespace archive

struct ArchiveEntry
{
    int index = -1;
    QString storedName; // as in the archive
    QString name;       // safeEntryName, empty when refused
    QString fileName;   // last part of the name
    QString path;       // folder part of the name
    qint64 size = 0;
    qint64 packed = 0;
    QDateTime modified;
    bool encrypted = false;
    bool directory = false;
    QString refusal;    // why this entry may not be restored; empty when it may
};

// Reads an archive for the restore. Hostile entries (absolute paths, "..",
// symlinks, a name given twice) are marked, and extraction refuses to start
// while any is present.
class ArchiveReader
{
public:
    ArchiveReader() = default;
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader &) = delete;
    ArchiveReader &operator=(const ArchiveReader &) = delete;

    // Empty on success, else why the archive cannot be read (truncated,
    // not a ZIP, unreadable).
    QString open(const QString &path);
    void close();
    bool isOpen() const { return m_zip != nullptr; }
    QString path() const { return m_path; }

    const QList<ArchiveEntry> &entries() const { return m_entries; }
    // Lines naming every refused entry and why; empty when none is.
    QStringList refusals() const;

    // Reads entry `index` in full into `targetFile` (which must not exist;
    // folders are made), checking its CRC. Empty on success; a failure
    // leaves no target file.
    QString extract(int index, const QString &targetFile, const ArchiveProgress &progress = {});
    // Reads entry `index` in full and checks its CRC; writes nothing.
    QString test(int index);

private:
    QString readEntry(int index, const std::function<bool(const char *, qint64)> &out);
    void *m_zip = nullptr; // zip_t
    QString m_path;
    QList<ArchiveEntry> m_entries;
};

} // namespace zqx
