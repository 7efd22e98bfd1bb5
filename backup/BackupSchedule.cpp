/*
 * Checks, writes and reads the unattended backup's settings file, and registers the daily job that
 * runs the backup program on that file. ScheduleSettings::validate checks the window's input.
 * write stores it as a single "[Console Backup]" section, and read parses the same layout back by
 * hand. scheduledCommand builds the argument list. installSchedule turns that list into either a
 * systemd user service and timer (serviceUnit, timerUnit, systemdQuote) or a marked crontab line
 * (cronLine, cronQuote, mergeCrontab). Every argument is quoted on its own, so paths with blanks
 * or quotes arrive as single arguments.
 */
#include "backup/BackupSchedule.h"

#include "core/app/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace zqx {

namespace {

// True only for a non-empty run of digits, so it rejects a sign such as "-3" or "+5" that toInt
// alone would accept.
bool isWholeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

// mergeCrontab finds our earlier line by this suffix and replaces it, so the text must stay the
// same; if it changed, an earlier line would go unrecognised and the job would be listed twice.
const char CronMarker[] = "# ZQX3 Scheduled Database Backup";

} // namespace

// Checks run in a fixed order and only the first failure's message is returned. The destination
// must already exist as a folder, because nothing is created here.
QString ScheduleSettings::validate() const
{
    const QString folder = destination.trimmed();
    if (folder.isEmpty())
        return QStringLiteral("Please choose a backup destination folder.");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("That destination folder does not exist. Please choose an existing folder.");
    bool ok = false;
    const int count = retention.trimmed().toInt(&ok);
    // The isWholeNumber check forbids signs, and count < 1 rules out "0", so "7" passes but "-3",
    // "+5" and "0" fail.
    if (!ok || !isWholeNumber(retention.trimmed()) || count < 1)
        return QStringLiteral("Please enter a whole number of 1 or more for the retention value.");
    if (manager.trimmed().isEmpty())
        return QStringLiteral("Please enter who should be notified of backup results.");
    const QString t = time.trimmed();
    // Only the exact five-character form passes: "2:00" fails on its size and "02.00" fails on its
    // separator, both before any digit check.
    if (t.size() != 5 || t.at(2) != QLatin1Char(':'))
        return QStringLiteral("Please enter the backup time as HH:MM, e.g. 02:00.");
    const QString hh = t.left(2), mm = t.mid(3);
    if (!isWholeNumber(hh) || !isWholeNumber(mm))
        return QStringLiteral("Incorrect time format. Please enter the backup time as HH:MM, e.g. 02:00.");
    const int hour = hh.toInt(), minute = mm.toInt();
    // "24:15" gets the midnight hint here, while "24:00" passes this test and then fails the range
    // check below with the general message.
    if (hour == 24 && minute > 0)
        return QStringLiteral("To enter minutes after midnight use 00:MM, e.g. 00:15.");
    // After isWholeNumber no part can be negative, so the upper bounds are the real test; for
    // example, "23:60" fails on the minute.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return QStringLiteral("Invalid hour/minute. Please enter the backup time as HH:MM, e.g. 02:00 (hours 00-23, "
                              "minutes 00-59).");
    return {};
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed open or
// commit returns false and leaves any old file as it was.
bool ScheduleSettings::write(const QString &path) const
{
    // QSettings sorts keys; the file is written by hand to keep their order.
    auto line = [](const char *key, const QString &value) {
        // Each value must stay on one line for read to parse it back, so newlines become blanks.
        QString v = value;
        v.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return QLatin1String(key) + QLatin1Char('=') + v + QLatin1Char('\n');
    };
    QString text = QStringLiteral("[Console Backup]\n");
    text += line("Host", host);
    text += line("Alias", alias);
    text += line("Data Path", dataPath);
    text += line("ClientLibrary", clientLibrary);
    text += line("Port", port);
    text += line("Backup Drive", destination);
    text += line("Backup Naming Mode", dated ? QStringLiteral("Dated") : QStringLiteral("Numbered"));
    // Trimmed and passed through toInt, so " 014 " is written as "14".
    text += line("Backup Limit", QString::number(retention.trimmed().toInt()));
    text += line("Backup DocMan", includeDocuments ? QStringLiteral("1") : QStringLiteral("0"));
    text += line("Backup Manager", manager.trimmed());
    text += line("Backup Notify Errors Only", notifyErrorsOnly ? QStringLiteral("1") : QStringLiteral("0"));
    // Written as typed, without trimming, unlike retention and manager.
    text += line("Backup Time", time);
    // The parent folder is created first because QSaveFile cannot open a file in a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

// Returns the struct defaults (retention "14", time "02:00", notify on errors only) when the file
// is missing or unreadable. The connection keys Host, Alias, Data Path, ClientLibrary and Port are
// not read back.
ScheduleSettings ScheduleSettings::read(const QString &path)
{
    ScheduleSettings s;
    if (!QFileInfo(path).isFile())
        return s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    // Read by hand as it was written: values keep blanks, quotes and '\'.
    QHash<QString, QString> values;
    bool inSection = false;
    // Each line is trimmed, so "\r\n" line endings parse as well.
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString l = QString::fromUtf8(raw).trimmed();
        // Only the "[Console Backup]" header turns collection on, so keys under any other section
        // are ignored. The key is the text before the first '=' and the value is everything after
        // it, so a value may itself contain '='. A later duplicate key overwrites the earlier one.
        if (l.startsWith(QLatin1Char('[')))
            inSection = l == QLatin1String("[Console Backup]");
        else if (inSection && l.contains(QLatin1Char('=')))
            values.insert(l.section(QLatin1Char('='), 0, 0).trimmed(), l.section(QLatin1Char('='), 1));
    }
    s.destination = values.value(QStringLiteral("Backup Drive"));
    // Anything other than exactly "Dated", including a missing key, means numbered.
    s.dated = values.value(QStringLiteral("Backup Naming Mode"), QStringLiteral("Numbered")) == QLatin1String("Dated");
    s.retention = values.value(QStringLiteral("Backup Limit"), s.retention);
    s.time = values.value(QStringLiteral("Backup Time"), s.time);
    s.includeDocuments = values.value(QStringLiteral("Backup DocMan"), QStringLiteral("0")) == QLatin1String("1");
    // A missing key counts as "1", which matches the struct's default of notifying on errors only.
    s.notifyErrorsOnly = values.value(QStringLiteral("Backup Notify Errors Only"), QStringLiteral("1")) == QLatin1String("1");
    s.manager = values.value(QStringLiteral("Backup Manager"));
    return s;
}

// The file name is appended to userDataDir() directly, with no '/' added.
QString scheduleFilePath()
{
    return paths::userDataDir() + QLatin1String(ScheduleFileName);
}

// The order matters to the backup program: its path, the word "AUTO", then the settings file.
QStringList scheduledCommand(const QString &backupProgram, const QString &settingsFile)
{
    return {backupProgram, QStringLiteral("AUTO"), settingsFile};
}

namespace schedule {

// Wraps the argument in double quotes and puts a backslash before '\' and '"'. It doubles '%' and
// '$' so systemd expands neither specifiers nor variables. For example, a%b"c becomes "a%%b\"c".
QString systemdQuote(const QString &argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%')) // unit specifiers
            out += QLatin1Char('%');
        if (c == QLatin1Char('$')) // environment expansion
            out += QLatin1Char('$');
        out += c;
    }
    return out + QLatin1Char('"');
}

// Uses single quotes for /bin/sh: each embedded quote is closed, escaped and reopened. A backslash
// goes before '%' because cron turns an unescaped '%' into a newline. For example, it's 5% becomes
// 'it'\''s 5\%'.
QString cronQuote(const QString &argument)
{
    QString inner = argument;
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    inner.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// After the script, each command element becomes one quoted word, giving ExecStart=/bin/sh -c
// "exec \"$$0\" \"$$@\"" "prog" "AUTO" "file". systemd turns $$ back into $, so $0 is the program
// path and "$@" holds the rest.
QString serviceUnit(const QStringList &command)
{
    // systemd refuses a program path with quotes and the like, so a fixed
    // shell line starts the program; the path and the arguments reach it as
    // positional parameters and are never read by the shell as text.
    QStringList quoted{QStringLiteral("/bin/sh"), QStringLiteral("-c"), systemdQuote(QStringLiteral("exec \"$0\" \"$@\""))};
    for (const QString &a : command)
        quoted << systemdQuote(a);
    return QStringLiteral("[Unit]\nDescription=%1\n\n[Service]\nType=oneshot\nExecStart=%2\n")
        .arg(QLatin1String(ScheduleTaskName), quoted.join(QLatin1Char(' ')));
}

// Hour and minute are zero-padded, so 2 and 5 give OnCalendar=*-*-* 02:05:00. Persistent=true
// makes systemd run a backup that was missed while the timer was inactive once it next starts.
QString timerUnit(int hour, int minute)
{
    return QStringLiteral("[Unit]\nDescription=%1\n\n[Timer]\nOnCalendar=*-*-* %2:%3:00\nPersistent=true\n\n"
                          "[Install]\nWantedBy=timers.target\n")
        .arg(QLatin1String(ScheduleTaskName))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

// Cron's fields are minute first, then hour, without padding, so 02:05 gives "5 2 * * * 'prog'
// 'AUTO' 'file' # ZQX3 Scheduled Database Backup". The marker must come last because mergeCrontab
// matches it as a suffix.
QString cronLine(const QStringList &command, int hour, int minute)
{
    QStringList quoted;
    for (const QString &a : command)
        quoted << cronQuote(a);
    return QStringLiteral("%1 %2 * * * %3 %4").arg(minute).arg(hour).arg(quoted.join(QLatin1Char(' ')),
                                                                         QLatin1String(CronMarker));
}

// Drops every line ending with the marker and every empty line, then appends the new line.
// Installing twice therefore leaves one job. The user's blank lines are dropped too, and the
// result ends with the newline crontab expects.
QString mergeCrontab(const QString &current, const QString &line)
{
    QStringList kept;
    for (const QString &l : current.split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1String(CronMarker)) || l.isEmpty())
            continue;
        kept << l;
    }
    kept << line;
    return kept.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace schedule

// systemd is used only when systemctl is found and /run/systemd/system is a folder. A non-empty
// unitFolder makes the unit files be written even without systemd; in that case nothing is enabled
// and success is returned. Otherwise the job goes into the crontab.
QString installSchedule(const QStringList &command, int hour, int minute, const QString &unitFolder)
{
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    const bool systemd = !systemctl.isEmpty() && QFileInfo(QStringLiteral("/run/systemd/system")).isDir();
    if (systemd || !unitFolder.isEmpty()) {
        const QString folder = unitFolder.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/systemd/user")
            : unitFolder;
        QDir().mkpath(folder);
        const QString base = folder + QLatin1Char('/') + QLatin1String(ScheduleUnitName);
        // The service is written before the timer. The first failure returns that file's path, so
        // the timer is not written if the service fails.
        for (const auto &[file, text] : {std::pair{base + QStringLiteral(".service"), schedule::serviceUnit(command)},
                                         std::pair{base + QStringLiteral(".timer"), schedule::timerUnit(hour, minute)}}) {
            QSaveFile f(file);
            if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
                return QStringLiteral("Could not write %1.").arg(file);
        }
        // Without a running systemd, only the files are written.
        if (!systemd)
            return {};
        // daemon-reload must come first so systemd sees new or changed units before enable --now
        // starts the timer. Each call has 10 seconds to start and 10 seconds to finish.
        for (const QStringList &args :
             {QStringList{QStringLiteral("--user"), QStringLiteral("daemon-reload")},
              QStringList{QStringLiteral("--user"), QStringLiteral("enable"), QStringLiteral("--now"),
                          QLatin1String(ScheduleUnitName) + QStringLiteral(".timer")}}) {
            QProcess p;
            p.start(systemctl, args);
            if (!p.waitForStarted(10000))
                return QStringLiteral("Could not launch systemctl: ") + p.errorString();
            // A timeout gets this fixed message instead of the process's exit code.
            if (!p.waitForFinished(10000))
                return QStringLiteral("systemctl reported an error (code 259). The task may not have been created.");
            if (p.exitCode() != 0)
                return QStringLiteral("systemctl reported an error (code %1). The task may not have been created.")
                    .arg(p.exitCode());
        }
        return {};
    }
    const QString crontab = QStandardPaths::findExecutable(QStringLiteral("crontab"));
    if (crontab.isEmpty())
        return QStringLiteral("Neither systemd nor crontab is available on this computer.");
    // Any non-zero exit from "crontab -l", such as a user with no crontab yet, counts as an empty
    // crontab.
    QProcess list;
    list.start(crontab, {QStringLiteral("-l")});
    list.waitForFinished(10000);
    const QString current = list.exitCode() == 0 ? QString::fromLocal8Bit(list.readAllStandardOutput()) : QString();
    QProcess put;
    // "crontab -" replaces the user's whole crontab with what it reads on standard input. Closing
    // the write channel gives it end of input so it can finish.
    put.start(crontab, {QStringLiteral("-")});
    if (!put.waitForStarted(10000))
        return QStringLiteral("Could not launch crontab: ") + put.errorString();
    put.write(schedule::mergeCrontab(current, schedule::cronLine(command, hour, minute)).toLocal8Bit());
    put.closeWriteChannel();
    // A timeout and a non-zero exit share this message.
    if (!put.waitForFinished(10000) || put.exitCode() != 0)
        return QStringLiteral("crontab reported an error (code %1). The task may not have been created.")
            .arg(put.exitCode());
    return {};
}

} // namespace zqx
