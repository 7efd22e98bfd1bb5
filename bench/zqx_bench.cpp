// The benchmarks: prints, for each database given, every figure beside the
// same work done by the nearest floor in the same run, then how the figures
// grew from the smallest database to the largest. Each database gets the
// program's schema upgrade first, as its first start would. See
// bench/README.md.
//
//   zqx_bench [--quick] [--repeat N] <database file> [<database file> ...]
//   zqx_bench --memory-child dataset|floor <database file>     (used by itself)
#include "AccountDatasetBench.h"
#include "BenchReport.h"
#include "StartupBench.h"

#include "core/data/DatasetError.h"
#include "core/app/MessageService.h"
#include "core/db/SchemaUpgrader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <exception>
#include <cstdio>

using namespace zqx::bench;

namespace {

QString cpuName()
{
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("model name"))
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
    return QStringLiteral("unknown CPU");
}

// The schema upgrade's messages, answered with OK: nothing waits for a person.
class StderrMessages : public zqx::MessageService
{
protected:
    int present(const zqx::MessageRequest &request) override
    {
        std::fprintf(stderr, "message: %s | %s\n", qPrintable(request.caption), qPrintable(request.text));
        return zqx::mrOk;
    }
};

void print(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args.at(0) == QLatin1String("--memory-child"))
        return AccountDatasetBench::memoryChild(args.at(1), args.at(2));

    int repeat = 5;
    if (args.removeAll(QStringLiteral("--quick")) > 0)
        repeat = 1;
    const qsizetype repeatAt = args.indexOf(QStringLiteral("--repeat"));
    if (repeatAt >= 0 && repeatAt + 1 < args.size()) {
        repeat = qMax(1, args.at(repeatAt + 1).toInt());
        args.remove(repeatAt, 2);
    }
    if (args.isEmpty() || std::any_of(args.cbegin(), args.cend(), [](const QString &a) { return a.startsWith('-'); })) {
        std::fprintf(stderr, "usage: zqx_bench [--quick] [--repeat N] <database file> [<database file> ...]\n");
        return 2;
    }

    print(QStringLiteral("ZQX benchmarks %1, %2, %3 threads, %4, Qt %5, platform %6\n\n")
              .arg(QDateTime::currentDateTime().toString(Qt::ISODate), cpuName())
              .arg(QThread::idealThreadCount())
              .arg(QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()),
                   qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default"))));

    StderrMessages messages;
    zqx::setMessageService(&messages);
    QList<Run> runs;
    int status = 0;
    for (const QString &database : std::as_const(args)) {
        Run run;
        run.database = database;
        const QString connection = QStringLiteral("bench");
        // The file as the program's first start leaves it: the schema
        // upgrade runs once here, so no timed start includes it. It runs
        // alone on the file, as the program's administrator pass does, since
        // some of its steps need to be the only user attached.
        bool upgraded = false;
        {
            const QString upgrade = QStringLiteral("upgrade");
            if (AccountDatasetBench::openDatabase(upgrade, database, nullptr)) {
                QSqlDatabase db = QSqlDatabase::database(upgrade, false);
                try {
                    upgraded = zqx::SchemaUpgrader(db).run();
                } catch (const std::exception &e) {
                    std::fprintf(stderr, "zqx_bench: %s\n", e.what());
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("upgrade"));
        {
            QString error;
            if (!AccountDatasetBench::openDatabase(connection, database, &error)) {
                std::fprintf(stderr, "zqx_bench: %s: %s\n", qPrintable(database), qPrintable(error));
                status = 1;
                QSqlDatabase::removeDatabase(connection);
                continue;
            }
            QSqlQuery count(QSqlDatabase::database(connection, false));
            if (count.exec(QStringLiteral("SELECT COUNT(*) FROM HOUSEHOLD")) && count.next())
                run.accounts = count.value(0).toLongLong();
            count.finish();
            try {
                // A start on a file its upgrade could not finish would stop
                // at the upgrade's messages.
                run.figures << (upgraded ? StartupBench::run(QCoreApplication::applicationDirPath(), connection,
                                                             database, repeat)
                                         : StartupBench::notMeasured(QStringLiteral(
                                               "the schema upgrade of the file did not complete")));
                run.figures << AccountDatasetBench::timings(connection, repeat);
                run.figures << AccountDatasetBench::memory(QCoreApplication::applicationFilePath(), database);
            } catch (const zqx::DatasetError &e) {
                std::fprintf(stderr, "zqx_bench: %s\n", e.what());
                status = 1;
            }
            QSqlDatabase::database(connection, false).close();
        }
        QSqlDatabase::removeDatabase(connection);
        print(BenchReport::table(run, repeat) + QLatin1Char('\n'));
        runs << run;
    }
    if (runs.size() >= 2) {
        std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.accounts < b.accounts; });
        print(BenchReport::growth(runs.first(), runs.last()));
    }
    zqx::setMessageService(nullptr);
    return status;
}
