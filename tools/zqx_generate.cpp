// Fills an agency database with N made-up accounts for the benchmarks.
//
//   zqx_generate <database file> <accounts> <seed> [--today YYYY-MM-DD] [--keep-change-log]
//
// The file is created with the installer's schema when it does not exist.
#include "AgencyGenerator.h"
#include "BulkLoadMode.h"

#include "core/app/Errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <cstdio>

#ifndef ZQX_BASE_SCHEMA
// The default schema path can be overridden at build time and again at run time by the
// ZQX_BASE_SCHEMA environment variable.
#define ZQX_BASE_SCHEMA "schema/base.sql"
#endif

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    zqx::tools::AgencyGenerator::Options options;
    // The flag may appear anywhere in the arguments; removeAll drops every copy and returns how
    // many there were.
    options.keepChangeLog = args.removeAll(QStringLiteral("--keep-change-log")) > 0;
    const qsizetype todayAt = args.indexOf(QStringLiteral("--today"));
    // The option and its value are taken out so that only the positional arguments remain; a
    // trailing --today with no value is left in, which makes four arguments and prints the usage.
    if (todayAt >= 0 && todayAt + 1 < args.size()) {
        options.today = QDate::fromString(args.at(todayAt + 1), Qt::ISODate);
        args.remove(todayAt, 2);
    }
    bool countOk = false;
    bool seedOk = false;
    // Exactly three positional arguments are needed; otherwise both flags stay false and the usage
    // is printed.
    if (args.size() == 3) {
        options.accounts = args.at(1).toLongLong(&countOk);
        options.seed = args.at(2).toULongLong(&seedOk);
    }
    // Zero accounts is accepted, while a negative count, a bad seed or an unparsable --today date
    // exit with status 2.
    if (!countOk || !seedOk || options.accounts < 0 || !options.today.isValid()) {
        std::fprintf(stderr, "usage: zqx_generate <database file> <accounts> <seed> [--today YYYY-MM-DD] "
                             "[--keep-change-log]\n");
        return 2;
    }
    const QString schema = qEnvironmentVariable("ZQX_BASE_SCHEMA", QStringLiteral(ZQX_BASE_SCHEMA));
    const QString connection = QStringLiteral("generator");
    int status = 0;
    {
        QElapsedTimer clock;
        clock.start();
        QString error;
        const QString path = args.at(0);
        bool ok = zqx::tools::AgencyGenerator::openOrCreate(connection, path, schema, &error);
        // Time spent opening or creating the file, reported apart from the load.
        const qint64 schemaMs = clock.elapsed();
        // The load runs with a large cache and without forced writes, on a
        // connection made after the file took those settings.
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
        ok = ok && zqx::tools::BulkLoadMode::enter(path, &error);
        // Remembers whether bulk mode was entered, so it is left again even when reopening or
        // generating fails.
        const bool entered = ok;
        if (ok && !db.open())
            ok = false, error = db.lastError().text();
        if (!ok) {
            std::fprintf(stderr, "zqx_generate: %s\n", qPrintable(error));
            status = 1;
        } else {
            options.progress = [&](qint64 done) {
                // With 25000 accounts, progress is printed at 10000, 20000 and 25000.
                if (done % 10000 == 0 || done == options.accounts)
                    std::printf("%lld accounts, %.1f s\n", done, clock.elapsed() / 1000.0), std::fflush(stdout);
            };
            try {
                const auto counts = zqx::tools::AgencyGenerator(connection).generate(options);
                qint64 rows = 0;
                // Prints each name's row count from the generator and adds them all up into the
                // total.
                for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                    std::printf("  %-22s %10lld\n", qPrintable(it.key()), it.value());
                    rows += it.value();
                }
                std::printf("%lld accounts, %lld rows in %.1f s (schema %.1f s)\n", options.accounts, rows,
                            clock.elapsed() / 1000.0, schemaMs / 1000.0);
            } catch (const zqx::Error &e) {
                std::fprintf(stderr, "zqx_generate: %s\n", e.what());
                status = 1;
            }
        }
        // The connection is closed before bulk mode is left, just as it was closed before entering
        // it.
        db.close();
        if (entered && !zqx::tools::BulkLoadMode::leave(path, &error)) {
            std::fprintf(stderr, "zqx_generate: %s\n", qPrintable(error));
            status = 1;
        }
    }
    // Removed only after the block has ended, so no QSqlDatabase handle still refers to the
    // connection.
    QSqlDatabase::removeDatabase(connection);
    return status;
}
