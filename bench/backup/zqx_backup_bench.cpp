// zqx_backup_bench: the backup and the restore of one database file, timed
// against the same work done by hand with the tools underneath (gbak, zip,
// unzip). Usage: zqx_backup_bench <database.fdb> [--repeat N]
//
// The database is read in place (a backup only reads it); every file written
// goes to a temporary folder that is removed at the end.
#include "backup/BackupRun.h"
#include "backup/FirebirdTools.h"
#include "backup/RestoreRun.h"
#include "platform/FirebirdRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zqx;

namespace {

// Flushes after each line, so output appears at once even when standard output is a pipe.
void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Runs a tool to completion with no time limit and adds ISC_USER=SYSDBA to its environment.
// Success needs a normal exit with code 0. Merged channels put both outputs into the failure
// message.
bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        say(QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll())));
        return false;
    }
    return true;
}

// Takes the element at size/2 after sorting, which for an even count is the upper of the two
// middle values: {1,2,3,4} gives 3. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 1;
    // "--repeat N" is removed from the arguments wherever it appears, and a value that is not a
    // number or is below 1 becomes 1. Exactly one argument, an existing file, must remain.
    const int r = int(args.indexOf(QStringLiteral("--repeat")));
    if (r >= 0 && r + 1 < args.size()) {
        repeat = qMax(1, args.at(r + 1).toInt());
        args.remove(r, 2);
    }
    if (args.size() != 1 || !QFileInfo(args.first()).isFile()) {
        say(QStringLiteral("usage: zqx_backup_bench <database.fdb> [--repeat N]"));
        return 2;
    }
    const QString database = QFileInfo(args.first()).absoluteFilePath();
    QTemporaryDir work;
    // The engine is prepared in a folder inside the work directory. An empty result means no
    // engine was found.
    if (platform::prepareFirebirdRoot(work.filePath(QStringLiteral("engine"))).isEmpty()) {
        say(QStringLiteral("no installed Firebird found"));
        return 2;
    }
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    const QString gbak = FirebirdTools::program(QStringLiteral("gbak"));
    if (zip.isEmpty() || unzip.isEmpty()) {
        say(QStringLiteral("zip and unzip are needed for the floor"));
        return 2;
    }
    const FirebirdLogin login{QString(), QString(), QStringLiteral("SYSDBA"), QString()};
    QList<double> ours, floor, oursRestore, floorRestore;
    qint64 archiveSize = 0, floorSize = 0, fbkSize = 0;
    // Each iteration uses folders suffixed with its index and removes them at the end, so only one
    // iteration's files exist at a time.
    for (int i = 0; i < repeat; ++i) {
        const QString dest = work.filePath(QStringLiteral("dest%1").arg(i));
        QDir().mkpath(dest);
        BackupSettings settings;
        settings.destination = dest;
        QElapsedTimer t;
        t.start();
        // The timing covers the whole BackupRun. The archive's size is taken only after success is
        // checked.
        const BackupOutcome out = BackupRun(BackupTarget{login, database, QString()}, settings, true).run();
        ours << t.elapsed() / 1000.0;
        if (!out.success) {
            say(QStringLiteral("backup failed:\n") + out.log);
            return 1;
        }
        archiveSize = QFileInfo(out.archive).size();
        // The FBK size is read from beside the database. That file is removed once, after the last
        // iteration.
        fbkSize = QFileInfo(QFileInfo(database).absolutePath() + QStringLiteral("/ZQXBackup.FBK")).size();

        const QString byHand = work.filePath(QStringLiteral("hand%1").arg(i));
        QDir().mkpath(byHand);
        t.restart();
        // The hand-made floor is gbak -b -g followed by zip -9 -j, timed as one step. A failure of
        // either tool ends the program with code 1.
        if (!run(gbak, {QStringLiteral("-b"), QStringLiteral("-g"), database, byHand + QStringLiteral("/db.fbk")})
            || !run(zip, {QStringLiteral("-9"), QStringLiteral("-j"), QStringLiteral("-q"), byHand + QStringLiteral("/db.zip"),
                          byHand + QStringLiteral("/db.fbk")}))
            return 1;
        floor << t.elapsed() / 1000.0;
        floorSize = QFileInfo(byHand + QStringLiteral("/db.zip")).size();

        RestoreRequest request;
        request.archive = out.archive;
        request.destination = work.filePath(QStringLiteral("restored%1").arg(i));
        // Builds the restored file's path from the database's folder name. For example,
        // /data/agency/x.fdb on iteration 0 gives restored0/agency/ZQX3DATA.FDB under the work
        // folder.
        request.databaseFile = request.destination + QLatin1Char('/') + QDir(QFileInfo(database).absolutePath()).dirName()
            + QStringLiteral("/ZQX3DATA.FDB");
        request.admin = login;
        t.restart();
        const RestoreOutcome restored = RestoreRun(request).run();
        oursRestore << t.elapsed() / 1000.0;
        // The restore counts as done only when the database file was replaced.
        if (!restored.databaseReplaced) {
            say(QStringLiteral("restore failed:\n") + restored.log + restored.message);
            return 1;
        }
        const QString handRestore = work.filePath(QStringLiteral("handrestore%1").arg(i));
        t.restart();
        // The hand-made restore is unzip followed by gbak -c, into a folder of its own.
        if (!run(unzip, {QStringLiteral("-q"), byHand + QStringLiteral("/db.zip"), QStringLiteral("-d"), handRestore})
            || !run(gbak, {QStringLiteral("-c"), handRestore + QStringLiteral("/db.fbk"), handRestore + QStringLiteral("/db.fdb")}))
            return 1;
        floorRestore << t.elapsed() / 1000.0;
        QDir(dest).removeRecursively();
        QDir(byHand).removeRecursively();
        QDir(request.destination).removeRecursively();
        QDir(handRestore).removeRecursively();
    }
    QFile::remove(QFileInfo(database).absolutePath() + QStringLiteral("/ZQXBackup.FBK"));
    say(QStringLiteral("database %1  %2 MB  (median of %3)")
            .arg(QFileInfo(database).fileName())
            .arg(QFileInfo(database).size() / 1e6, 0, 'f', 1)
            .arg(repeat));
    say(QStringLiteral("backup file (FBK) %1 MB; archive %2 MB, by hand %3 MB")
            .arg(fbkSize / 1e6, 0, 'f', 1)
            .arg(archiveSize / 1e6, 0, 'f', 1)
            .arg(floorSize / 1e6, 0, 'f', 1));
    say(QStringLiteral("figure         unit  ZQX       by hand   ratio"));
    // Pads the name to 14 characters and each time to 9, then prints ZQX's time divided by the
    // hand-made time. The ratio is printed as 0 when the hand-made median is 0.
    auto line = [](const char *name, double a, double b) {
        say(QStringLiteral("%1 s     %2 %3 %4")
                .arg(QLatin1String(name), -14)
                .arg(a, -9, 'f', 2)
                .arg(b, -9, 'f', 2)
                .arg(b > 0 ? a / b : 0, 0, 'f', 2));
    };
    line("backup", median(ours), median(floor));
    line("restore", median(oursRestore), median(floorRestore));
    return 0;
}
