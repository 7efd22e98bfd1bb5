/*
 * Loads and saves the backup window's settings as text values in the user's "Data Connection"
 * registry section, correcting doubtful values on load. fromScheduleFile builds the same settings
 * for a scheduled run from the schedule's file, on top of load's values. saveRunState writes only
 * the generation number and the done text, so a scheduled run leaves the window's choices alone.
 * The destination checks sort out folders the window warns about or refuses.
 */
#include "backup/BackupSettings.h"

#include "backup/BackupSchedule.h"
#include "core/app/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace zqx {

namespace {

// Only a missing value (an invalid QVariant) gives the fallback; a stored empty value comes back
// as empty text.
QString readText(const char *name, const QString &fallback)
{
    QVariant v;
    GetRegistryData(rrUser, QLatin1String(BackupSection), QLatin1String(name), v);
    return v.isValid() ? v.toString() : fallback;
}

// "1", "-1" and "true" in any case mean on; anything else, "yes" included, means off.
bool readSwitch(const char *name, bool fallback)
{
    const QString text = readText(name, fallback ? QStringLiteral("1") : QStringLiteral("0")).trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text == QLatin1String("-1");
}

// Non-numeric text gives the fallback rather than 0.
int readNumber(const char *name, int fallback)
{
    bool ok = false;
    const int n = readText(name, QString::number(fallback)).trimmed().toInt(&ok);
    return ok ? n : fallback;
}

void writeText(const char *name, const QString &value)
{
    SetRegistryData(rrUser, QLatin1String(BackupSection), QLatin1String(name), value, rdString);
}

} // namespace

bool isRootDestination(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder.trimmed());
    return clean == QLatin1String("/");
}

// Compares after cleanPath, so "/usr/" and "/etc/../etc/x" match. The added '/' in the prefix test
// keeps "/usrdata" unprotected.
bool isProtectedDestination(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder.trimmed());
    if (clean == QLatin1String("/"))
        return true;
    for (const char *system : {"/bin", "/boot", "/dev", "/etc", "/lib", "/proc", "/sbin", "/sys", "/usr"})
        if (clean == QLatin1String(system) || clean.startsWith(QLatin1String(system) + QLatin1Char('/')))
            return true;
    return false;
}

BackupSettings BackupSettings::load()
{
    BackupSettings s;
    // A blank destination, or a folder that no longer exists, falls back to the root.
    s.destination = readText("Backup Drive", QStringLiteral("/")).trimmed();
    if (s.destination.isEmpty() || !QFileInfo(s.destination).isDir())
        s.destination = QStringLiteral("/");
    s.manager = readText("Backup Manager", {}).trimmed();
    s.multiple = readSwitch("Backup Multiples", false);
    // Clamped to 1..30, so a stored 0 becomes 1 and 45 becomes 30.
    s.limit = qBound(1, readNumber("Backup Limit", 1), 30);
    s.number = readNumber("Backup Number", 0);
    // The saved number must be below the limit: with limit 3 and number 3 it resets to 0, so
    // nextGeneration gives 1.
    if (s.number >= s.limit || s.number < 0)
        s.number = 0;
    // This value uses "Y"/"N" rather than "1"/"0"; it is uppercased, so "y" also counts.
    s.includeDocuments = readText("Backup DocMan", QStringLiteral("N")).trimmed().toUpper() == QLatin1String("Y");
    s.notifyFailuresOnly = readSwitch("Backup Notify", false);
    s.done = readText("Backup Done", QLatin1String(BackupNeverDone));
    return s;
}

void BackupSettings::save() const
{
    writeText("Backup Drive", destination);
    writeText("Backup Manager", manager);
    writeText("Backup Multiples", multiple ? QStringLiteral("1") : QStringLiteral("0"));
    writeText("Backup Limit", QString::number(limit));
    writeText("Backup Number", QString::number(number));
    writeText("Backup DocMan", includeDocuments ? QStringLiteral("Y") : QStringLiteral("N"));
    writeText("Backup Notify", notifyFailuresOnly ? QStringLiteral("1") : QStringLiteral("0"));
    writeText("Backup Done", done);
}

void BackupSettings::saveRunState() const
{
    writeText("Backup Number", QString::number(number));
    writeText("Backup Done", done);
}

void BackupSettings::saveDataPath(const QString &databaseFolder)
{
    QString folder = databaseFolder;
    // Trailing slashes are removed but "/" itself is kept, so "/data//" becomes "/data".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    writeText("Backup Data Path", folder);
}

BackupSettings BackupSettings::fromScheduleFile(const QString &path, QString *error)
{
    BackupSettings s = load(); // "Backup Done" and the user's own choices stay shared
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("The schedule's settings file %1 does not exist.").arg(path);
        return s;
    }
    const ScheduleSettings file = ScheduleSettings::read(path);
    s.destination = file.destination.trimmed();
    s.dated = file.dated;
    // Non-numeric retention turns into 0 and is then clamped to a limit of 1.
    s.limit = qBound(1, file.retention.trimmed().toInt(), 30);
    // Dated names, or more than one generation, mean several archives are kept.
    s.multiple = s.dated || s.limit > 1;
    s.includeDocuments = file.includeDocuments;
    s.manager = file.manager.trimmed();
    s.notifyFailuresOnly = file.notifyErrorsOnly;
    // Checked again because the file's limit may be lower than the one load used.
    if (s.number >= s.limit || s.number < 0)
        s.number = 0;
    if (error)
        error->clear();
    return s;
}

int BackupSettings::nextGeneration() const
{
    const int n = number + 1;
    // With limit 3, number 0 gives 1, number 2 gives 3, and number 3 wraps to 1; a negative number
    // also gives 1.
    return n > limit || n < 1 ? 1 : n;
}

// Short date and long time in the system locale, joined by a blank.
QString BackupSettings::doneText(const QDateTime &when)
{
    const QLocale locale;
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::LongFormat);
}

} // namespace zqx
