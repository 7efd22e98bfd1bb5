#pragma once
#include <QString>
#include <QStringList>

// The unattended daily backup: its settings file "ZQX_ConsoleBackup.ini" and
// the daily job that runs the backup program with the word "AUTO" and that
// file. The job is a systemd user timer, or a line of the user's crontab
// where systemd is absent; either way the program's path and the file's path
// reach the program as single arguments, whatever blanks or quotes they hold.
namespace zqx {

inline constexpr char ScheduleFileName[] = "ZQX_ConsoleBackup.ini";
inline constexpr char ScheduleTaskName[] = "ZQX3 Scheduled Database Backup";
inline constexpr char ScheduleUnitName[] = "zqx3-scheduled-backup";

struct ScheduleSettings
{
    QString host, alias, dataPath, clientLibrary, port;
    QString destination;
    bool dated = false;
    QString retention = QStringLiteral("14"); // as typed
    bool includeDocuments = false;
    QString manager;
    bool notifyErrorsOnly = true;
    QString time = QStringLiteral("02:00"); // as typed

    // The first failing check's message, empty when all pass.
    QString validate() const;
    // Writes the file (section "Console Backup", keys in their order).
    bool write(const QString &path) const;
    // Reads the window's part of an existing file; missing keys keep defaults.
    static ScheduleSettings read(const QString &path);
};

// Where the settings file lives: the per-user data folder (the program
// folder is not the user's to write).
QString scheduleFilePath();

// The command the job runs.
QStringList scheduledCommand(const QString &backupProgram, const QString &settingsFile);

namespace schedule {
// One argument quoted for a systemd unit's ExecStart.
QString systemdQuote(const QString &argument);
// One argument quoted for /bin/sh, with '%' escaped as crontab requires.
QString cronQuote(const QString &argument);
QString serviceUnit(const QStringList &command);
QString timerUnit(int hour, int minute);
// The crontab line (ends without a newline).
QString cronLine(const QStringList &command, int hour, int minute);
// `current` crontab text with our line put in (any previous one of ours replaced).
QString mergeCrontab(const QString &current, const QString &line);
} // namespace schedule

// Registers the job: user units in `unitFolder` (default
// ~/.config/systemd/user) enabled through systemctl --user, or the crontab.
// Empty on success, else the message for the status line.
QString installSchedule(const QStringList &command, int hour, int minute, const QString &unitFolder = {});

} // namespace zqx
