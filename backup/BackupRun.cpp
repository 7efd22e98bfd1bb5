/*
 * Carries out one backup run step by step. It checks the destination, has gbak write the database
 * backup beside the database or into a temporary folder, and gathers the document files. It then
 * writes the ZIP under a .partial name, verifies it and renames it into place, updates the
 * settings and writes a notice row. Each step runs only while m_outcome.success holds, and fail()
 * keeps the first error while logging every one. Log lines go both to m_outcome.log and to the
 * observer; the log is cleared once after gbak succeeds.
 */
#include "backup/BackupRun.h"

#include "backup/BackupArchive.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zqx {

namespace {

QString timeStamp()
{
    // English locale with a 12-hour clock, e.g. "3:07:42 pm".
    return QLocale(QLocale::English).toString(QTime::currentTime(), QStringLiteral("h:mm:ss ap"));
}

// The folder holding the documents beside the database, whatever its case.
QString documentFolder(const QString &databaseFolder)
{
    // When several folders differ only in case, the first one listed wins; without a match the
    // result is empty.
    const QDir dir(databaseFolder);
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name.compare(QLatin1String("DocMan"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

// Syncing the directory puts the rename on the disk; failures are ignored.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Examples: 3725000 ms gives "Elapsed Time (hh:mm:ss): 01:02:05", 75000 gives "(mm:ss): 01:15",
// and 2500 gives "Elapsed Time: 2.500 Seconds". Under one second nothing is logged.
QString elapsedLine(qint64 ms)
{
    const QTime t = QTime(0, 0).addMSecs(ms);
    if (ms >= 3600000)
        return QStringLiteral("Elapsed Time (hh:mm:ss): ") + t.toString(QStringLiteral("hh:mm:ss"));
    if (ms >= 60000)
        return QStringLiteral("Elapsed Time (mm:ss): ") + t.toString(QStringLiteral("mm:ss"));
    if (ms >= 1000)
        return QStringLiteral("Elapsed Time: ") + t.toString(QStringLiteral("s.zzz")) + QStringLiteral(" Seconds");
    return {};
}

} // namespace

// Settings are held by reference because run() writes number and done back, so the caller's object
// must outlive the run.
BackupRun::BackupRun(BackupTarget target, BackupSettings &settings, bool unattended, BackupObserver observer)
    : m_target(std::move(target))
    , m_settings(settings)
    , m_unattended(unattended)
    , m_observer(std::move(observer))
{
}

// An empty host also counts as local.
bool BackupRun::isLocalHost(const QString &host)
{
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == QLatin1String("embedded") || h == QLatin1String("localhost")
        || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1");
}

// A dated name wins over multiple generations, e.g. generation 3 gives "ZQX3BAK3.ZIP". A database
// on another host always gets the single name.
QString BackupRun::archiveName(const BackupSettings &settings, bool local, int generation, const QDateTime &when)
{
    if (local && settings.dated)
        return QStringLiteral("ZQX3BAK_") + when.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".ZIP");
    if (local && settings.multiple)
        return QStringLiteral("ZQX3BAK%1.ZIP").arg(generation);
    return QStringLiteral("ZQX3BAK.ZIP");
}

void BackupRun::log(const QString &line)
{
    m_outcome.log += line + QLatin1Char('\n');
    if (m_observer.line)
        m_observer.line(line);
}

// success becomes false on every call, but only the first error is kept in m_outcome.error; each
// one is logged with "Error: ".
void BackupRun::fail(const QString &error)
{
    if (m_outcome.error.isEmpty())
        m_outcome.error = error;
    m_outcome.success = false;
    log(QStringLiteral("Error: ") + error);
}

QString BackupRun::backUpDatabase(const QString &backupFile)
{
    // An old file is removed first, so the size check below cannot mistake a previous run's file
    // for this one.
    QFile::remove(backupFile);
    const ToolResult r = FirebirdTools::backup(m_target.admin, m_target.dataPath, backupFile,
                                               [this](const QString &line, qint64 pid) {
                                                   // An empty line signals the start and carries gbak's
                                                   // pid. Other lines are logged only in an attended
                                                   // run, without their first five characters and at
                                                   // most 99 characters long.
                                                   if (line.isEmpty()) {
                                                       if (m_observer.toolStarted)
                                                           m_observer.toolStarted(pid);
                                                       return;
                                                   }
                                                   if (!m_unattended)
                                                       log(QStringLiteral("  ") + line.mid(5, 99).trimmed());
                                               });
    if (!r.ok()) {
        QFile::remove(backupFile);
        return r.failureText(QStringLiteral("The database backup (gbak)"));
    }
    // A missing or empty file counts as a failure even when gbak reported success.
    if (!QFileInfo(backupFile).isFile() || QFileInfo(backupFile).size() == 0)
        return QStringLiteral("The database backup wrote no file.");
    return {};
}

QString BackupRun::writeArchive(const QString &target, const QList<ArchiveSource> &sources)
{
    const QString partial = target + QStringLiteral(".partial");
    // The progress function always returns true, so the cancel path of archive::write is never
    // taken from here.
    QString error = archive::write(partial, sources, [this](int percent) {
        if (m_observer.progress)
            m_observer.progress(percent);
        return true;
    });
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return error;
    }
    QStringList names;
    for (const ArchiveSource &s : sources)
        names << s.name;
    // The expected names are exactly the source names, so the check proves every source went in
    // once.
    error = archive::verify(partial, names);
    if (!error.isEmpty()) {
        QFile::remove(partial);
        return QStringLiteral("The archive failed its check: ") + error;
    }
    // Only now does the new archive take the place of the old one, in one
    // step: either the old generation or the new one is there, never neither.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is read before QFile::remove can change it.
        const QString text = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        return QStringLiteral("Could not put the archive in place as %1: %2").arg(target, text);
    }
    // Syncing the folder makes the rename lasting.
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

// Removes dated archives older than limit days, apart from keep, which is the one just written.
// The stamp is read from mid(8, 13): "ZQX3BAK_" is 8 characters, followed by the 13 of
// "yyyyMMdd_HHmm". A file whose name does not parse is kept, and only files actually removed are
// logged.
void BackupRun::removeOldDatedArchives(const QString &keep)
{
    const QDir dir(m_settings.destination);
    const QDateTime limit = QDateTime::currentDateTime().addDays(-m_settings.limit);
    for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("ZQX3BAK_*.ZIP")}, QDir::Files)) {
        if (f.fileName() == keep)
            continue;
        const QDateTime stamp = QDateTime::fromString(f.fileName().mid(8, 13), QStringLiteral("yyyyMMdd_HHmm"));
        if (stamp.isValid() && stamp < limit && QFile::remove(f.absoluteFilePath()))
            log(QStringLiteral("Removed old backup ") + f.fileName());
    }
}

void BackupRun::sendNotice()
{
    // No notice is written without a notice connection or a manager, and with notifyFailuresOnly a
    // successful run sends none.
    if (m_target.noticeConnection.isEmpty() || m_settings.manager.isEmpty())
        return;
    if (m_settings.notifyFailuresOnly && m_outcome.success)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_target.noticeConnection, false);
    if (!db.isOpen() && !db.open()) {
        log(QStringLiteral("The notice could not be written: ") + db.lastError().text());
        return;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO BUCKSLIPS (PK_ID, TOCOL, FROMCOL, SUBJECT, MSGREAD, MSGDATE, REMARKS) "
                             "VALUES (NEXT VALUE FOR GEN_BUCKSLIPS_ID, :TOCOL, :FROMCOL, :SUBJECT, 'N', "
                             "CURRENT_TIMESTAMP, :REMARKS)"));
    q.bindValue(QStringLiteral(":TOCOL"), m_settings.manager);
    q.bindValue(QStringLiteral(":FROMCOL"), QStringLiteral("Data Backup"));
    q.bindValue(QStringLiteral(":SUBJECT"), m_unattended ? QStringLiteral("Scheduled Backup") : QStringLiteral("Manual Backup"));
    // The log is bound as it stands now, so lines logged after this, such as a failed insert, are
    // not in the row.
    q.bindValue(QStringLiteral(":REMARKS"), m_outcome.log);
    if (!q.exec())
        log(QStringLiteral("The notice could not be written: ") + q.lastError().text());
}

BackupOutcome BackupRun::run()
{
    // A refused destination returns before ran is set, so ran stays false and no notice is sent.
    m_outcome = BackupOutcome();
    if (isRootDestination(m_settings.destination)) {
        const QString text = QStringLiteral("The root folder / is not a valid backup path. Please change destination.");
        log(text);
        log(QString(47, QLatin1Char('_')));
        log(QString());
        m_outcome.error = text;
        return m_outcome;
    }
    // success starts out true, and each later step checks it before running.
    m_outcome.ran = true;
    m_outcome.success = true;
    if (m_unattended) {
        log(QStringLiteral("ZQX3 Backup Log for ")
            + QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy")));
        log(QString(47, QLatin1Char('_')));
        log(QString());
    }
    QElapsedTimer clock;
    clock.start();
    log(timeStamp() + QStringLiteral("- Backup Started. Please wait."));

    const QFileInfo dataFile(m_target.dataPath);
    const QString databaseFolder = dataFile.absolutePath();
    const QString folderName = QDir(databaseFolder).dirName();
    const bool local = isLocalHost(m_target.admin.host);
    const QString destination = QDir::cleanPath(m_settings.destination);

    // A missing destination fails the run, but the status, log and notice steps at the end still
    // run.
    if (!QFileInfo(destination).isDir()) {
        fail(QStringLiteral("The backup destination %1 does not exist.").arg(destination));
    }
    // The backup file lies beside the database when the database is on this
    // computer; for a server elsewhere gbak brings it here, into a folder
    // of this run's own.
    QTemporaryDir remoteFolder;
    QString backupFile;
    // The temporary folder exists until run() returns and is then removed with its contents; it is
    // created even when the database is local.
    if (m_outcome.success) {
        if (local)
            backupFile = QDir(databaseFolder).filePath(QLatin1String(BackupFileName));
        else if (remoteFolder.isValid())
            backupFile = remoteFolder.filePath(QLatin1String(BackupFileName));
        else
            fail(QStringLiteral("No temporary folder for the database backup."));
    }
    if (m_outcome.success) {
        const QString error = backUpDatabase(backupFile);
        if (!error.isEmpty()) {
            log(QString());
            log(QStringLiteral("===========  DATA  ACCESS  PROBLEM ============="));
            fail(error);
        }
    }
    QList<ArchiveSource> sources;
    if (m_outcome.success) {
        if (m_observer.clear)
            m_observer.clear();
        // From here on the log and the notice only hold the archive phase and what follows it.
        m_outcome.log.clear();
        log(timeStamp()
            + (m_settings.includeDocuments ? QStringLiteral("- Creating Database & Document Archive. Please wait.")
                                           : QStringLiteral("- Creating Database Archive without Documents.")));
        // The database backup comes first, named after the database's folder, e.g. a database in
        // .../Data/x.fdb gives "Data/ZQXBackup.FBK".
        sources << ArchiveSource{folderName + QLatin1Char('/') + QLatin1String(BackupFileName), backupFile};
        if (m_settings.includeDocuments) {
            const QString docs = documentFolder(databaseFolder);
            if (docs.isEmpty()) {
                log(QStringLiteral("No document folder beside the database: documents not included."));
            } else {
                const QString prefix = folderName + QLatin1Char('/') + QFileInfo(docs).fileName() + QLatin1Char('/');
                // Hidden files are included, symbolic links are skipped, and subfolders are
                // walked.
                QDirIterator it(docs, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
                QList<ArchiveSource> documents;
                while (it.hasNext()) {
                    const QString file = it.next();
                    // E.g. a file DocMan/a/b.pdf becomes "Data/DocMan/a/b.pdf", keeping the
                    // folder's actual case.
                    documents << ArchiveSource{prefix + QDir(docs).relativeFilePath(file), file};
                }
                // Only the documents are sorted, so the database entry stays first and the order
                // does not depend on the directory listing.
                std::sort(documents.begin(), documents.end(),
                          [](const ArchiveSource &a, const ArchiveSource &b) { return a.name < b.name; });
                sources << documents;
            }
        }
        if (m_observer.status)
            m_observer.status(QStringLiteral("Zipping:"));
    }
    if (m_outcome.success) {
        // A generation is taken on every run, but it is only stored back for a local run with
        // multiple undated copies, and only after the archive is in place.
        const int generation = m_settings.nextGeneration();
        const QString name = archiveName(m_settings, local, generation, QDateTime::currentDateTime());
        const QString target = QDir(destination).filePath(name);
        log(QString());
        log(QStringLiteral("Copying Backup to ") + target);
        log(QString());
        const QString error = writeArchive(target, sources);
        if (!error.isEmpty()) {
            log(QString());
            log(QString());
            log(QStringLiteral("******** Copy Failed ********"));
            log(QStringLiteral("Could not write the archive to ") + destination + QStringLiteral(". "));
            log(QStringLiteral("The destination disk may be full or write protected."));
            fail(error);
            log(QString(30, QLatin1Char('*')));
        } else {
            m_outcome.archive = target;
            if (local && m_settings.multiple && !m_settings.dated) {
                m_outcome.generation = generation;
                m_settings.number = generation;
            }
            // Old dated archives are only pruned after the new one has been verified and renamed.
            if (local && m_settings.dated)
                removeOldDatedArchives(name);
            log(QString());
            log(timeStamp());
            log(QStringLiteral("    Successful backup at: "));
            log(QStringLiteral("        ") + target + QLatin1Char('.'));
            log(QString());
            // The settings' done text is only changed on success.
            m_settings.done = BackupSettings::doneText(QDateTime::currentDateTime());
        }
    }
    if (m_observer.status)
        m_observer.status(m_outcome.success ? QStringLiteral("Finished.") : QStringLiteral("Failed."));
    // The elapsed time is logged only on success. For errors about missing files the data path is
    // logged, so a wrong path can be seen.
    if (m_outcome.success) {
        const QString elapsed = elapsedLine(clock.elapsed());
        if (!elapsed.isEmpty())
            log(elapsed);
    } else if (m_outcome.error.contains(QLatin1String("does not exist"))
               || m_outcome.error.contains(QLatin1String("No such file"))) {
        log(QStringLiteral("Data Path used: ") + m_target.dataPath);
    }
    // A notice is sent for both success and failure, after all other logging.
    sendNotice();
    return m_outcome;
}

} // namespace zqx
