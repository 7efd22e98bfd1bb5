#pragma once
#include "backup/BackupSettings.h"
#include "backup/FirebirdTools.h"

#include <QString>
#include <QStringList>

#include <functional>

// One run of the backup: the database through gbak, the document folder,
// the archive written under a temporary name, read back in full, then
// renamed over its generation; the notice row and the log. The previous
// generation is never touched before the new archive is proven.
namespace zqx {

inline constexpr char BackupFileName[] = "ZQXBackup.FBK";

struct BackupTarget
{
    FirebirdLogin admin;   // login for gbak
    QString dataPath;      // database file as the server names it (MON$DATABASE_NAME)
    QString noticeConnection; // QSqlDatabase connection name for the notice row; empty: no notice
};

// What the window (or the unattended run) shows while the run goes on.
struct BackupObserver
{
    std::function<void(const QString &)> line;      // one more log line
    std::function<void()> clear;                     // the log starts again
    std::function<void(const QString &)> status;    // "Zipping:", "Finished." ...
    std::function<void(int)> progress;              // gauge, percent
    std::function<void(qint64 pid)> toolStarted;    // gbak started
};

struct BackupOutcome
{
    bool ran = false;      // false: refused before anything was done
    bool success = false;
    QString archive;       // the archive written, when successful
    int generation = 0;    // its number with multiple copies
    QString error;         // first failure
    QString log;           // the whole log text
};

class BackupRun
{
public:
    BackupRun(BackupTarget target, BackupSettings &settings, bool unattended, BackupObserver observer = {});

    BackupOutcome run();

    // The database counts as on this computer (archive built for
    // generations) for the embedded engine and the loopback host.
    static bool isLocalHost(const QString &host);
    // Archive name of one run: "ZQX3BAK.ZIP", "ZQX3BAK<n>.ZIP" or
    // "ZQX3BAK_YYYYMMDD_HHMM.ZIP".
    static QString archiveName(const BackupSettings &settings, bool local, int generation, const QDateTime &when);

private:
    void log(const QString &line);
    void fail(const QString &error);
    QString backUpDatabase(const QString &backupFile);
    QString writeArchive(const QString &target, const QList<struct ArchiveSource> &sources);
    void removeOldDatedArchives(const QString &keep);
    void sendNotice();

    BackupTarget m_target;
    BackupSettings &m_settings;
    bool m_unattended;
    BackupObserver m_observer;
    BackupOutcome m_outcome;
};

} // namespace zqx
