/*
 * Builds and reads the backup's ZIP archives through libzip. write() adds each source file under
 * its entry name and picks store or deflate by name; the archive itself is only produced when
 * zip_close commits the changes and runs the progress and cancel callbacks, after which the file
 * is fsynced. verify() reopens the result with ArchiveReader and reads every entry back.
 * ArchiveReader holds one open zip_t from open() to close() and builds one ArchiveEntry per entry
 * it can stat, with any refusal reason. It streams entry data through readEntry, whose chunks
 * test() discards and extract() writes to a new file.
 */
#include "backup/BackupArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zqx {

namespace {

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// zip_open reports failure only as an integer code, so a temporary zip_error_t is built from it to
// get the message; the QString is made before zip_error_fini releases that error.
QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

// Shared by the two callbacks during zip_close: onProgress records the caller's refusal in
// cancelled, and onCancel hands it to libzip on its next poll.
struct ProgressState
{
    const ArchiveProgress *progress = nullptr;
    bool cancelled = false;
};

// libzip passes done as a fraction from 0.0 to 1.0, rounded here to a percent, e.g. 0.456 gives
// int(45.6 + 0.5) = 46. A null pointer or empty function means no one is asked, and once the
// caller returns false the flag stays set.
void onProgress(zip_t *, double done, void *state)
{
    auto *s = static_cast<ProgressState *>(state);
    if (s->progress && *s->progress && !(*s->progress)(int(done * 100.0 + 0.5)))
        s->cancelled = true;
}

// A nonzero return makes libzip abort zip_close; this is how a false from the progress function
// actually stops the write.
int onCancel(zip_t *, void *state)
{
    return static_cast<ProgressState *>(state)->cancelled ? 1 : 0;
}

// Opens the path only to fsync it; false when either the open or the fsync fails.
bool syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

namespace archive {

// Only the lowercased suffix counts, so "SCAN.PDF" and "x.Jpg" are stored; every other name,
// including names without an extension, is deflated.
bool storedUncompressed(const QString &name)
{
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".pdf")) || lower.endsWith(QLatin1String(".jpg"))
        || lower.endsWith(QLatin1String(".png"));
}

QString write(const QString &target, const QList<ArchiveSource> &sources, const ArchiveProgress &progress)
{
    // ZIP_EXCL below makes zip_open fail on an existing file, so any old one is removed first.
    QFile::remove(target);
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(target).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!zip)
        return QStringLiteral("Could not create %1: %2").arg(target, openErrorText(code));
    for (const ArchiveSource &s : sources) {
        // Start 0 and length -1 take the whole file.
        zip_source_t *src = zip_source_file(zip, QFile::encodeName(s.file).constData(), 0, -1);
        if (!src) {
            const QString text = QStringLiteral("Could not read %1: %2").arg(s.file, zipErrorText(zip_get_error(zip)));
            // zip_discard abandons the archive without writing it, so an early failure leaves no
            // target file.
            zip_discard(zip);
            return text;
        }
        const zip_int64_t index = zip_file_add(zip, s.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // After a failed zip_file_add the source still belongs to the caller and must be freed
            // here; after a successful add libzip owns it.
            zip_source_free(src);
            const QString text = QStringLiteral("Could not add %1: %2").arg(s.name, zipErrorText(zip_get_error(zip)));
            zip_discard(zip);
            return text;
        }
        if (storedUncompressed(s.name))
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
        // The entry keeps the source file's modification time, which extract() later restores.
        const QFileInfo info(s.file);
        zip_file_set_mtime(zip, zip_uint64_t(index), info.lastModified().toSecsSinceEpoch(), 0);
    }
    // state lives on this stack frame; the callbacks only use it during zip_close below. A
    // precision of 0.01 asks for a progress call about every one percent.
    ProgressState state{&progress, false};
    zip_register_progress_callback_with_state(zip, 0.01, onProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(zip, onCancel, nullptr, &state);
    if (zip_close(zip) != 0) {
        // A cancel and a real error both make zip_close fail, so the flag picks the message. The
        // handle stays open after a failed close and must still be discarded, and any partly
        // written target is removed.
        const QString text = state.cancelled ? QStringLiteral("The archive was cancelled.")
                                             : QStringLiteral("Could not write %1: %2")
                                                   .arg(target, zipErrorText(zip_get_error(zip)));
        zip_discard(zip);
        QFile::remove(target);
        return text;
    }
    if (!QFileInfo::exists(target)) // nothing added: libzip writes no file
        return QStringLiteral("Nothing was written to %1.").arg(target);
    // Flushing makes sure the finished archive is on the disk before success is reported; if that
    // fails, the file is removed.
    if (!syncPath(target, O_RDONLY)) {
        const QString text = QStringLiteral("Could not flush %1 to the disk: %2")
                                 .arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(target);
        return text;
    }
    return {};
}

// The reader rejects an unreadable archive; then every entry is test()ed, so all data is
// decompressed and CRC-checked, and the first bad entry's text is returned. Names are compared as
// sorted lists: order does not matter, but a missing, extra or doubled name fails, e.g. expected
// {a, b} against stored {a, a, b}.
QString verify(const QString &path, const QStringList &expectedNames)
{
    ArchiveReader reader;
    const QString error = reader.open(path);
    if (!error.isEmpty())
        return error;
    QStringList names;
    for (const ArchiveEntry &e : reader.entries()) {
        // The raw stored name is compared, exactly as write() was given it.
        names << e.storedName;
        const QString bad = reader.test(e.index);
        if (!bad.isEmpty())
            return bad;
    }
    QStringList expected = expectedNames;
    names.sort();
    expected.sort();
    if (names != expected)
        return QStringLiteral("The archive %1 does not hold what was written to it.").arg(path);
    return {};
}

QString safeEntryName(const QString &storedName)
{
    QString name = storedName;
    // Backslashes are turned into '/' before the checks, so "..\x" and "C:\y" are caught like
    // their slash forms.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return {};
    // Any name whose second character is ':' is refused, e.g. "C:x".
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return {}; // a drive letter
    QStringList parts;
    // Example: "Data//DocMan/./a.pdf" becomes "Data/DocMan/a.pdf", while "/etc/x" and "a/../b"
    // give empty.
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return {};
        parts << part;
    }
    // If nothing is left, e.g. "." or "//", the join is empty, which callers take as a refused
    // name.
    return parts.join(QLatin1Char('/'));
}

} // namespace archive

ArchiveReader::~ArchiveReader()
{
    close();
}

// zip_discard frees a read-only archive without writing anything. Clearing the entries and path
// makes the reader reusable by open().
void ArchiveReader::close()
{
    if (m_zip)
        zip_discard(static_cast<zip_t *>(m_zip));
    m_zip = nullptr;
    m_entries.clear();
    m_path.clear();
}

QString ArchiveReader::open(const QString &path)
{
    // Any earlier archive is closed first, so a failed open leaves the reader closed with no
    // entries.
    close();
    int code = 0;
    // ZIP_CHECKCONS has libzip run stricter consistency checks when opening, so damaged archives
    // fail here rather than mid-restore.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return QStringLiteral("The archive %1 cannot be read: %2").arg(path, openErrorText(code));
    m_zip = zip;
    m_path = path;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose stat fails is skipped and gets no ArchiveEntry.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0)
            continue;
        ArchiveEntry e;
        e.index = int(i);
        e.storedName = QString::fromUtf8(st.name);
        // Sizes stay 0 when libzip does not report them.
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        e.packed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        if (st.valid & ZIP_STAT_MTIME)
            e.modified = QDateTime::fromSecsSinceEpoch(st.mtime);
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        QString unified = e.storedName;
        unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The directory flag is taken from the raw name, because safeEntryName drops the trailing
        // slash: "Data\DocMan\" is a directory whose name becomes "Data/DocMan".
        e.directory = unified.endsWith(QLatin1Char('/'));
        e.name = archive::safeEntryName(e.storedName);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &opsys, &attributes);
        // The Unix mode sits in the upper 16 bits of the external attributes, e.g. 0xA1FF0000 >>
        // 16 = 0xA1FF, & S_IFMT = 0xA000 = S_IFLNK. Entries made on other systems are never
        // treated as links, and if the call fails opsys stays 0.
        const bool symlink = opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
        // Only the first reason found is kept, in this order. Duplicates are judged on the cleaned
        // name, so "a\b" and "a/b" collide; directories never count as duplicates.
        if (e.name.isEmpty())
            e.refusal = QStringLiteral("its path leaves the destination folder");
        else if (symlink)
            e.refusal = QStringLiteral("it is a symbolic link");
        else if (e.encrypted)
            e.refusal = QStringLiteral("it is encrypted");
        else if (!e.directory && seen.contains(e.name))
            e.refusal = QStringLiteral("its name is given twice");
        // A refused file's name is still recorded, so a later entry with the same name is refused
        // too.
        if (!e.directory)
            seen.insert(e.name);
        // For "Data/DocMan/a.pdf" this gives fileName "a.pdf" and path "Data/DocMan"; for "x.txt"
        // the path is empty.
        const int slash = e.name.lastIndexOf(QLatin1Char('/'));
        e.fileName = slash < 0 ? e.name : e.name.mid(slash + 1);
        e.path = slash < 0 ? QString() : e.name.left(slash);
        // A refused path has no cleaned name, so the stored name is shown instead.
        if (e.name.isEmpty())
            e.fileName = e.storedName;
        m_entries << e;
    }
    return {};
}

QStringList ArchiveReader::refusals() const
{
    QStringList lines;
    for (const ArchiveEntry &e : m_entries)
        if (!e.refusal.isEmpty())
            lines << QStringLiteral("\"%1\" refused: %2.").arg(e.storedName, e.refusal);
    return lines;
}

// Reads the entry in 64 KiB chunks and passes each to out until zip_fread returns 0 at the end.
// libzip checks the CRC once the entry has been read to its end, and a mismatch comes back as a
// read error with code ZIP_ER_CRC.
QString ArchiveReader::readEntry(int index, const std::function<bool(const char *, qint64)> &out)
{
    if (!m_zip)
        return QStringLiteral("No archive is open.");
    zip_t *zip = static_cast<zip_t *>(m_zip);
    zip_file_t *f = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!f)
        return QStringLiteral("Entry %1 cannot be read: %2").arg(index).arg(zipErrorText(zip_get_error(zip)));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    QString error;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            zip_error_t *e = zip_file_get_error(f);
            error = zip_error_code_zip(e) == ZIP_ER_CRC ? QStringLiteral("Bad CRC")
                                                        : zipErrorText(e);
            break;
        }
        if (n == 0)
            break;
        // A false from out ends the read, and errno is taken as the cause, which matches the
        // write(2) failures in extract().
        if (!out(buffer.constData(), qint64(n))) {
            error = QStringLiteral("write failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
    }
    // The entry file is closed whichever way the loop ended.
    zip_fclose(f);
    return error;
}

QString ArchiveReader::test(int index)
{
    const QString name = index >= 0 && index < m_entries.size() ? m_entries.at(index).storedName : QString();
    // The sink accepts and drops every chunk, so only reading, decompressing and the CRC can fail.
    const QString error = readEntry(index, [](const char *, qint64) { return true; });
    return error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(name, error);
}

QString ArchiveReader::extract(int index, const QString &targetFile, const ArchiveProgress &progress)
{
    if (index < 0 || index >= m_entries.size())
        return QStringLiteral("No such entry.");
    const ArchiveEntry &entry = m_entries.at(index);
    if (!QDir().mkpath(QFileInfo(targetFile).absolutePath()))
        return QStringLiteral("Could not create the folder of %1.").arg(targetFile);
    // O_EXCL with O_CREAT makes the open fail if anything already exists at targetFile, a symbolic
    // link included, so no existing file is written through.
    const int fd = ::open(QFile::encodeName(targetFile).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return QStringLiteral("Could not create %1: %2").arg(targetFile, QString::fromLocal8Bit(std::strerror(errno)));
    qint64 written = 0;
    QString error = readEntry(index, [&](const char *data, qint64 size) {
        qint64 done = 0;
        // Loops over short writes and retries on EINTR; any other error returns false with errno
        // set.
        while (done < size) {
            const ssize_t w = ::write(fd, data + done, size_t(size - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
        written += size;
        // The percent is of the uncompressed size, e.g. after three 65536-byte chunks of a
        // 200000-byte entry: 196608 * 100 / 200000 = 98. The return value is not used here, and an
        // entry of size 0 gets no progress calls.
        if (progress && entry.size > 0)
            progress(int(written * 100 / entry.size));
        return true;
    });
    // The fsync is only tried when reading succeeded, so the first error is the one reported.
    if (error.isEmpty() && ::fsync(fd) != 0)
        error = QStringLiteral("write failed: ") + QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (!error.isEmpty()) {
        // On any failure the partly written file is removed, and the message is prefixed with the
        // stored name.
        QFile::remove(targetFile);
        return QStringLiteral("%1: %2").arg(entry.storedName, error);
    }
    // The time is set after the descriptor is closed; a failure to set it is ignored.
    if (entry.modified.isValid())
        QFile(targetFile).setFileTime(entry.modified, QFileDevice::FileModificationTime);
    return {};
}

} // namespace zqx
