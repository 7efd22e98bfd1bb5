#pragma once
#include <QDateTime>
#include <QString>

// The backup's settings: the values of the "Data Connection" section that
// the backup window keeps (all stored as text, switches as "1"/"0"), or, for
// a scheduled run, the schedule's settings file.
namespace zqx {

inline constexpr char BackupSection[] = "Data Connection";
inline constexpr char BackupNeverDone[] = "1/1/1492";

struct BackupSettings
{
    QString destination = QStringLiteral("/"); // "Backup Drive"
    QString manager;                            // "Backup Manager": user code told of the run
    bool multiple = false;                      // "Backup Multiples"
    int limit = 1;                              // "Backup Limit": generations (or days, dated)
    int number = 0;                             // "Backup Number": the last generation written
    bool includeDocuments = false;              // "Backup DocMan" ("Y"/"N")
    bool notifyFailuresOnly = false;            // "Backup Notify"
    QString done = QLatin1String(BackupNeverDone); // "Backup Done"
    bool dated = false; // scheduled runs only: dated archive names kept `limit` days

    // The registry values with their defaults and corrections: a missing
    // destination folder becomes "/", a number not below the limit 0.
    static BackupSettings load();
    // Writes the window's values back ("Backup Done" only when a run set it).
    void save() const;
    // Writes only what a run changes: "Backup Number" and "Backup Done"
    // (a scheduled run leaves the window's choices alone).
    void saveRunState() const;
    // Writes "Backup Data Path": the database folder, for the restore.
    static void saveDataPath(const QString &databaseFolder);

    // A scheduled run's settings file (see BackupSchedule). Empty error on
    // success.
    static BackupSettings fromScheduleFile(const QString &path, QString *error);

    // Number of the generation the next run writes: the saved number plus
    // one, wrapping to 1 above the limit.
    int nextGeneration() const;

    // The text "Backup Done" gets for a backup finished at `when`.
    static QString doneText(const QDateTime &when);
};

// The folder is the root of the file system or a system folder: the window
// warns, and the root itself is refused as a destination.
bool isProtectedDestination(const QString &folder);
bool isRootDestination(const QString &folder);

} // namespace zqx
