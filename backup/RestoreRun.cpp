/*
 * Restores a backup archive in stages that run() drives in order. First come the checks: the
 * archive opens, it has no refused entries, something is chosen and nobody else is attached to the
 * live database. Then every chosen entry is unpacked into a hidden staging folder inside the
 * destination, replaceDatabase() runs when a database backup entry was chosen, and last each
 * staged file is moved to its place. Every message goes through log(), which fills the outcome's
 * log and feeds the observer; refuse() also marks the outcome refused. The staging folder is a
 * QTemporaryDir, so whatever is still in it is deleted when run() returns, on every path.
 */
#include "backup/RestoreRun.h"

#include "backup/BackupArchive.h"
#include "backup/BackupRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zqx {

namespace {

QString systemError()
{
    // errno is read as it stands, so callers take this text right after the failed call, before
    // anything else can set errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool exchangeFiles(const QString &a, const QString &b)
{
    // renameat2 with RENAME_EXCHANGE swaps the two names in one step, and it fails unless both
    // paths exist; that is why replaceDatabase renames plainly when there is no live file yet.
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
        == 0;
}

bool renameOver(const QString &from, const QString &to)
{
    // std::rename replaces `to` in one step, but only within one file system; the staging folder
    // inside the destination keeps the moves on the same one.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool isBackupEntry(const ArchiveEntry &e)
{
    // Matched on the file name alone, ignoring case and the folder, so the backup file counts
    // wherever in the archive it lies.
    return !e.directory && e.fileName.compare(QLatin1String(BackupFileName), Qt::CaseInsensitive) == 0;
}

bool inside(const QString &folder, const QString &path)
{
    // canonicalFilePath resolves links and "..", and it is empty for a path that does not exist,
    // so both paths must exist for a true result.
    const QString f = QFileInfo(folder).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    // The added slash keeps a sibling with a longer name out: with folder /r/dest, /r/dest/a
    // passes but /r/destx does not.
    return !f.isEmpty() && !p.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

} // namespace

RestoreRun::RestoreRun(RestoreRequest request, RestoreObserver observer)
    : m_request(std::move(request))
    , m_observer(std::move(observer))
{
}

QString RestoreRun::usersConnectedText(int count)
{
    // For a count of 2: "There are 2 users still connected. The database can't be restored while
    // in use."
    return QStringLiteral("There are ") + QString::number(count) + QStringLiteral(" users still ")
        + QStringLiteral("connected. The database can't be restored while in use.");
}

void RestoreRun::log(const QString &line)
{
    // Each line goes into the outcome's log, ended by a newline, and also to the observer's line
    // callback when one is set.
    m_outcome.log += line + QLatin1Char('\n');
    if (m_observer.line)
        m_observer.line(line);
}

void RestoreRun::refuse(const QString &message)
{
    // A refusal means the run stopped before anything was written; run() returns right after each
    // call.
    m_outcome.refused = true;
    m_outcome.message = message;
    log(message);
}

QString RestoreRun::replaceDatabase(const QString &stagedBackup)
{
    // For a live file x.fdb, the new database is built as x.fdb.restoring and the old one ends up
    // as x.fdb.bak.
    const QString live = m_request.databaseFile;
    const QString fresh = live + QStringLiteral(".restoring");
    // gbak -c never replaces an existing file, so a leftover from an ended run would make the
    // restore fail.
    QFile::remove(fresh); // a leftover of a run that was ended
    if (!QDir().mkpath(QFileInfo(live).absolutePath()))
        return QStringLiteral("The database folder %1 cannot be created.").arg(QFileInfo(live).absolutePath());
    log(QStringLiteral("Replacing Database."));
    // The callback ignores empty lines (the one that carries the pid) and, in verbose mode, logs
    // each other line without its first five characters and cut to at most 99.
    const ToolResult r = FirebirdTools::restore(m_request.admin, stagedBackup, fresh, m_request.verbose,
                                                [this](const QString &line, qint64) {
                                                    if (!line.isEmpty() && m_request.verbose)
                                                        log(QStringLiteral("  ") + line.mid(5, 99).trimmed());
                                                });
    if (!r.ok()) {
        QFile::remove(fresh);
        return r.failureText(QStringLiteral("The database restore (gbak)"));
    }
    // Until the probe has opened the new file and read a row, the live database is untouched; each
    // failure before the exchange removes the new file.
    const QString probeError = FirebirdTools::probe(m_request.admin, fresh);
    if (!probeError.isEmpty()) {
        QFile::remove(fresh);
        return QStringLiteral("The restored database does not open: ") + probeError;
    }
    // The step callback fires here, before the live file is touched, so a test can end the run at
    // this point.
    if (m_observer.step)
        m_observer.step(QStringLiteral("exchange"));
    // With no live database yet, a plain rename puts the new one in place and there is nothing to
    // keep.
    if (!QFileInfo::exists(live)) {
        if (!renameOver(fresh, live)) {
            // The error text is taken before QFile::remove can change errno.
            const QString text = systemError();
            QFile::remove(fresh);
            return QStringLiteral("Could not put the restored database in place: ") + text;
        }
        return {};
    }
    // Offline only when nobody is attached; someone who came in since the
    // check keeps working and the restore stops.
    const bool reachable = FirebirdTools::probe(m_request.admin, live).isEmpty();
    // Only a database that opens is taken offline; one that does not open is exchanged as it is.
    if (reachable) {
        const ToolResult shut = FirebirdTools::shutDown(m_request.admin, live);
        if (!shut.ok()) {
            QFile::remove(fresh);
            return QStringLiteral("The database could not be taken offline (is someone using it?): ")
                + shut.failureText(QStringLiteral("gfix"));
        }
    } else {
        log(QStringLiteral("The current database does not open; it is replaced without taking it offline."));
    }
    if (!exchangeFiles(fresh, live)) {
        const QString text = systemError();
        // The live database is brought back online only when this run took it offline.
        if (reachable)
            FirebirdTools::bringOnline(m_request.admin, live);
        QFile::remove(fresh);
        return QStringLiteral("Could not exchange the restored database with the current one: ") + text;
    }
    // The previous database now lies under the temporary name: kept.
    const QString kept = live + QStringLiteral(".bak");
    // After the exchange the old database lies under the .restoring name. It is renamed to .bak,
    // over any earlier .bak; if that rename fails, it stays under .restoring and the log names
    // that path.
    if (!renameOver(fresh, kept))
        log(QStringLiteral("The previous database was kept as ") + fresh);
    else
        log(QStringLiteral("The previous database was kept as ") + kept);
    return {};
}

RestoreOutcome RestoreRun::run()
{
    // The outcome is reset, so each call starts from a clean state.
    m_outcome = RestoreOutcome();
    ArchiveReader reader;
    QString error = reader.open(m_request.archive);
    if (!error.isEmpty()) {
        refuse(QStringLiteral("The archive is damaged or incomplete; nothing was restored.\n") + error);
        return m_outcome;
    }
    const QStringList refusals = reader.refusals();
    if (!refusals.isEmpty()) {
        refuse(QStringLiteral("The archive holds entries that may not be restored; nothing was restored.\n")
               + refusals.join(QLatin1Char('\n')));
        return m_outcome;
    }
    // Directory entries are never chosen; an empty request list chooses every file entry.
    QList<ArchiveEntry> chosen;
    for (const ArchiveEntry &e : reader.entries())
        if (!e.directory && (m_request.entries.isEmpty() || m_request.entries.contains(e.index)))
            chosen << e;
    if (chosen.isEmpty()) {
        refuse(QStringLiteral("Nothing to restore."));
        return m_outcome;
    }
    const QString destination = QDir::cleanPath(m_request.destination);
    if (!QDir().mkpath(destination)) {
        refuse(QStringLiteral("The destination %1 cannot be created.").arg(destination));
        return m_outcome;
    }
    // When several chosen entries match the backup name, the last one wins.
    int backupIndex = -1;
    for (int i = 0; i < chosen.size(); ++i)
        if (isBackupEntry(chosen.at(i)))
            backupIndex = i;

    // A whole-archive restore must hold a database backup, while an explicit choice may take
    // single documents without one.
    if (m_request.entries.isEmpty() && backupIndex < 0) {
        refuse(QStringLiteral("This archive holds no database backup (%1); nothing was restored. Choose the "
                              "files to restore to take single documents from it.")
                   .arg(QLatin1String(BackupFileName)));
        return m_outcome;
    }

    // Users first: nobody loses work and nothing is touched while anyone
    // is still attached.
    if (backupIndex >= 0 && QFileInfo::exists(m_request.databaseFile)) {
        // An existing live database is checked for users first. A failed count (-1) is only logged
        // and the run goes on; replaceDatabase later deals with a live file that does not open.
        QString checkError;
        const int users = FirebirdTools::otherAttachments(m_request.admin, m_request.databaseFile, &checkError);
        if (users > 0) {
            refuse(usersConnectedText(users));
            return m_outcome;
        }
        if (users < 0)
            log(QStringLiteral("The current database could not be opened to count its users: ") + checkError);
    }

    log(QStringLiteral(" "));
    log(QStringLiteral("Number of files to be unzipped: ") + QString::number(chosen.size()));
    // The total is the sum of the entries' sizes and is the base for the progress percentage.
    qint64 bytes = 0;
    for (const ArchiveEntry &e : chosen)
        bytes += e.size;
    log(QStringLiteral("Total bytes to process: ") + QString::number(bytes));
    log(QStringLiteral("Files unzipping to: ") + destination);

    // The staging folder lies inside the destination so that the final renames stay on one file
    // system; its hidden name starts with .zqx-restore-.
    QTemporaryDir staging(destination + QStringLiteral("/.zqx-restore-XXXXXX"));
    if (!staging.isValid()) {
        refuse(QStringLiteral("No room to unpack the archive in %1: %2").arg(destination, staging.errorString()));
        return m_outcome;
    }
    qint64 done = 0;
    for (const ArchiveEntry &e : chosen) {
        log(e.fileName + QLatin1Char('\t') + QStringLiteral("Size: ") + QString::number(e.size));
        // Progress counts only whole entries done so far. After entries of 5000 and 20000 bytes
        // out of 28000, it reports 25000*100/28000 = 89. The bytes > 0 test avoids a division by
        // zero when every entry is empty.
        error = reader.extract(e.index, staging.filePath(e.name), [&](int) {
            if (m_observer.progress && bytes > 0)
                m_observer.progress(int((done * 100) / bytes));
            return true;
        });
        done += e.size;
        // Any extraction error refuses the whole run; nothing has been put in place yet, so
        // removing the staging folder undoes all of it.
        if (!error.isEmpty()) {
            refuse(QStringLiteral("The archive is damaged; nothing was restored.\n") + error);
            return m_outcome;
        }
    }

    if (backupIndex >= 0) {
        log(QStringLiteral(" "));
        log(QStringLiteral("Preparing database."));
        log(QStringLiteral("Please wait."));
        // The database backup is read straight from the staging folder; the file itself is still
        // moved into the destination below, with the other entries.
        error = replaceDatabase(staging.filePath(chosen.at(backupIndex).name));
        if (!error.isEmpty()) {
            // A failed replacement is not a refusal: refused stays false, every chosen entry is
            // listed as not restored and no file is put in place.
            m_outcome.message = QStringLiteral("The database was not replaced; nothing was restored.\n") + error;
            log(error);
            for (const ArchiveEntry &e : chosen)
                m_outcome.notRestored << e.name;
            return m_outcome;
        }
        m_outcome.databaseReplaced = true;
    }

    for (const ArchiveEntry &e : chosen) {
        // Entry names are put under the destination as they stand; the folder check below catches
        // names that lead out of it.
        const QString target = destination + QLatin1Char('/') + e.name;
        if (m_observer.step)
            m_observer.step(e.name);
        const QString folder = QFileInfo(target).absolutePath();
        // The folder is made before the check because canonicalFilePath needs an existing path; a
        // folder that resolves outside the destination, through ".." or a link, skips the entry.
        if (!QDir().mkpath(folder) || !inside(destination, folder)) {
            m_outcome.notRestored << e.name;
            log(QStringLiteral("*** %1 *** not restored: its folder is outside the destination or cannot be made.")
                    .arg(e.name));
            continue;
        }
        // A link or folder already at the target is left as it is, and the entry is reported as
        // not restored.
        if (QFileInfo(target).isSymLink() || QFileInfo(target).isDir()) {
            m_outcome.notRestored << e.name;
            log(QStringLiteral("*** %1 *** not restored: a link or folder of that name is in the way.").arg(e.name));
            continue;
        }
        if (!renameOver(staging.filePath(e.name), target)) {
            m_outcome.notRestored << e.name;
            log(QStringLiteral("*** %1 *** not restored: %2").arg(e.name, systemError()));
            continue;
        }
        ++m_outcome.filesRestored;
    }
    // A partial result still returns normally; only the message lists the entries that were not
    // put in place.
    if (!m_outcome.notRestored.isEmpty())
        m_outcome.message = QStringLiteral("These files were not restored:\n") + m_outcome.notRestored.join(QLatin1Char('\n'));
    return m_outcome;
}

} // namespace zqx
