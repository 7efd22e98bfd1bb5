/*
 * Backup program with two modes. If "AUTO" appears in the first two arguments, it runs with a
 * QCoreApplication and no window, logging to standard output. Otherwise it shows a BackupWindow
 * under a QApplication. Both paths open the connection with connectForBackup, return 2 when that
 * reports an error, store the database's directory, and close the connection before exiting.
 */
#include "backup/BackupConnection.h"
#include "backup/BackupRun.h"
#include "backup/ui/BackupWindow.h"

#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace {

// "AUTO" in argument 1 or 2 (any case, anywhere in the word, as "/auto").
bool isUnattended(const QStringList &args)
{
    // Only the first two arguments are checked: ["/auto", "x"] is unattended, but ["x", "y",
    // "AUTO"] is not.
    for (int i = 0; i < qMin(2, int(args.size())); ++i)
        if (args.at(i).toUpper().contains(QLatin1String("AUTO")))
            return true;
    return false;
}

void print(FILE *to, const QString &text)
{
    // Encoded for the local console, and flushed so each line appears at once when output is piped
    // to a log.
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
    std::fflush(to);
}

// The unattended run: no window at all, so a scheduled job never waits on
// one; the log goes to standard output and the exit status says how it went
// (0 done, 1 failed, 2 no database).
int runUnattended(const QStringList &args)
{
    zqx::BackupConnection c = zqx::connectForBackup();
    if (!c.info.errorText.isEmpty()) {
        print(stderr, c.info.errorText);
        return 2;
    }
    QString settingsFile;
    // Every argument without "AUTO" is taken as the settings file, so if there are several the
    // last one wins; with ["/AUTO", "a.sch"] it is "a.sch".
    for (const QString &a : args)
        if (!a.toUpper().contains(QLatin1String("AUTO")))
            settingsFile = a;
    QString error;
    // Only fromScheduleFile can set `error`; without a file the saved settings are loaded.
    zqx::BackupSettings settings = settingsFile.isEmpty() ? zqx::BackupSettings::load()
                                                          : zqx::BackupSettings::fromScheduleFile(settingsFile, &error);
    if (!error.isEmpty()) {
        print(stderr, error);
        return 1;
    }
    // Stores the directory that holds the database file, not the file itself.
    zqx::BackupSettings::saveDataPath(QFileInfo(c.info.dataPath).absolutePath());
    zqx::BackupTarget target{c.admin, c.info.dataPath, QLatin1String(zqx::BackupConnectionName)};
    zqx::BackupObserver observer;
    observer.line = [](const QString &line) { print(stdout, line); };
    zqx::BackupRun run(target, settings, true, observer);
    const zqx::BackupOutcome outcome = run.run();
    // A run from the saved settings writes them all back; a run from a schedule file saves only
    // its run state.
    if (settingsFile.isEmpty())
        settings.save();
    else
        settings.saveRunState();
    zqx::closeBackupConnection();
    // Log lines go to standard output and the failure reason to standard error.
    if (!outcome.success)
        print(stderr, QStringLiteral("Backup failed: ") + outcome.error);
    return outcome.success ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Decided before any application object exists, so the unattended path creates only a
    // QCoreApplication and no widgets.
    if (isUnattended(args)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZQX3 Backup"));
        return runUnattended(args);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3 Backup"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    zqx::BackupConnection c = zqx::connectForBackup();
    if (!c.info.errorText.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("ERROR"), c.info.errorText);
        zqx::setMessageService(nullptr);
        return 2;
    }
    zqx::BackupSettings::saveDataPath(QFileInfo(c.info.dataPath).absolutePath());
    int code = 0;
    {
        zqx::BackupWindow window({c.admin, c.info.dataPath, QLatin1String(zqx::BackupConnectionName)}, c.producers);
        window.showStartText(c.info.host);
        window.show();
        code = app.exec();
        // A clean close still returns 1 if a backup ran and failed; if no backup ran, the loop's
        // code stands.
        if (code == 0 && window.outcome().ran && !window.outcome().success)
            code = 1;
    }
    // Runs after the window's scope has ended, so the window is destroyed before the connection
    // closes.
    zqx::closeBackupConnection();
    zqx::setMessageService(nullptr);
    return code;
}
