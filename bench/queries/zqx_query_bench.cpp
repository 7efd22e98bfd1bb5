// The built-in queries on a generated agency: every catalogue query built,
// run and read whole as the result grid reads it, beside the same statement
// read to its end on a plain forward-only query; the slowest ones listed;
// then an export of up to 100,000 rows to CSV and to a spreadsheet beside
// writing the same text lines with a plain file. See bench/README.md.
//
//   zqx_query_bench [--repeat N] <database file>
#include "bench/AccountDatasetBench.h"

#include "correspondence/BuiltInQuery.h"
#include "correspondence/QueryExport.h"
#include "correspondence/QueryResult.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace zqx::correspondence;

namespace {

// One result line per built query: the rows the grid-style load returned, the median time of that
// load, and the median time of the plain forward-only read of the same statement, so the two times
// can be compared.
struct Timing
{
    int id = 0;
    qint64 rows = 0;
    double ms = 0;
    double floorMs = 0;
};

// Runs the work repeat times, timing each run in nanoseconds converted to milliseconds, then sorts
// and takes the element at size/2. For runs of 5, 9 and 7 ms the sorted list is 5, 7, 9 and the
// result is 7; with an even count such as 4 it takes index 2, the upper of the two middle values.
// Repeat must be at least 1, which main ensures.
template<typename F>
double medianMs(int repeat, F &&work)
{
    QList<double> runs;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        runs << t.nsecsElapsed() / 1e6;
    }
    std::sort(runs.begin(), runs.end());
    return runs.at(runs.size() / 2);
}

// Gives each catalogue query the inputs it needs to be built: a text filter for some ids, today's
// date as a cutoff for one id, and an age range of 0 to 99 for every query.
QueryChoices benchChoices(int id)
{
    QueryChoices c;
    if (id == 316)
        c.userText = QStringLiteral("A-H");
    if (id == 3003 || id == 3004)
        c.userText = QStringLiteral("a");
    if (id == 9000)
        c.finalLapseBefore = QDate::currentDate();
    c.minAge = 0;
    c.maxAge = 99;
    return c;
}

// Reads the same statement with its parameters bound positionally in list order. Each field is
// converted to text and then discarded, so that the conversion cost matches what the grid pays.
// The caller ignores the row count this returns.
qint64 floorRead(const QString &connection, const BuiltInQuery &q)
{
    QSqlQuery plain(QSqlDatabase::database(connection, false));
    plain.setForwardOnly(true);
    plain.prepare(q.sql);
    for (const QVariant &v : q.params)
        plain.addBindValue(v);
    plain.exec();
    qint64 n = 0;
    const int columns = plain.record().count();
    while (plain.next()) {
        for (int c = 0; c < columns; ++c)
            plain.value(c).toString();
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 3;
    // Takes --repeat N from anywhere in the arguments and removes it with its value, so only the
    // database file is left. A non-numeric or low value becomes 1 through qMax. A trailing
    // --repeat with no value stays in the list and leads to the usage message.
    const qsizetype at = args.indexOf(QStringLiteral("--repeat"));
    if (at >= 0 && at + 1 < args.size()) {
        repeat = qMax(1, args.at(at + 1).toInt());
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zqx_query_bench [--repeat N] <database file>\n");
        return 2;
    }
    const QString connection = QStringLiteral("bench");
    QString error;
    if (!zqx::bench::AccountDatasetBench::openDatabase(connection, args.first(), &error)) {
        std::fprintf(stderr, "zqx_query_bench: %s\n", qPrintable(error));
        return 1;
    }
    QList<Timing> timings;
    int failed = 0;
    // A query that fails to build or throws is counted and skipped, and the loop goes on with the
    // rest.
    for (int id : builtInQueryIds()) {
        const auto query = composeQuery(connection, id, benchChoices(id), QDate::currentDate());
        if (!query) {
            std::printf("query %5d  not built\n", id);
            ++failed;
            continue;
        }
        Timing t;
        t.id = id;
        try {
            // The rows field keeps the count from the last repeat.
            t.ms = medianMs(repeat, [&] { t.rows = loadQueryResult(connection, *query).rows.size(); });
        } catch (const std::exception &e) {
            std::printf("query %5d  failed: %s\n", id, e.what());
            ++failed;
            continue;
        }
        // Only queries whose grid load succeeded get a floor time.
        t.floorMs = medianMs(repeat, [&] { floorRead(connection, *query); });
        timings << t;
        std::printf("query %5d  %9lld rows  %10.1f ms  (plain read %10.1f ms)\n", id, t.rows, t.ms, t.floorMs);
        std::fflush(stdout);
    }
    // Sorts by grid time, slowest first, and lists at most ten.
    std::sort(timings.begin(), timings.end(), [](const Timing &a, const Timing &b) { return a.ms > b.ms; });
    std::printf("\nslowest queries:\n");
    for (int i = 0; i < std::min<int>(10, int(timings.size())); ++i)
        std::printf("  %5d  %10.1f ms  (plain read %10.1f ms, %lld rows)\n", timings.at(i).id, timings.at(i).ms,
                    timings.at(i).floorMs, timings.at(i).rows);

    // The export of up to 100,000 rows of the account list.
    QueryResultTable table = loadQueryResult(
        connection, QStringLiteral("SELECT FIRST 100000 PK_ID, STATUS, FIRSTNAME, LASTNAME, ADDRESS1, CITY, STATE, "
                                   "ZIP, PHONE, HH_EMAIL, CUSTSINCE FROM HOUSEHOLD ORDER BY PK_ID"));
    // Each format writes to the same path on every repeat, so the size printed is that of the last
    // write.
    ExportTable rows;
    rows.captions = table.captions;
    rows.rows = table.rows;
    QTemporaryDir dir;
    std::printf("\nexport of %lld rows:\n", qint64(rows.rows.size()));
    for (const auto &[name, format] : {std::pair{"CSV", ExportFormat::Csv}, std::pair{"XLSX", ExportFormat::Spreadsheet},
                                       std::pair{"TXT", ExportFormat::Text}}) {
        const QString path = dir.filePath(QStringLiteral("export.") + QLatin1String(name));
        const double ms = medianMs(repeat, [&] { writeExport(path, format, rows); });
        std::printf("  %-5s %10.1f ms  %10lld bytes\n", name, ms, qint64(QFile(path).size()));
    }
    // The floor writes the same values joined by commas with CRLF endings, without quoting.
    // Opening the file WriteOnly truncates it on each repeat.
    const double floor = medianMs(repeat, [&] {
        QFile f(dir.filePath(QStringLiteral("floor.txt")));
        f.open(QIODevice::WriteOnly);
        for (const QVariantList &row : std::as_const(rows.rows)) {
            QStringList values;
            for (const QVariant &v : row)
                values << v.toString();
            f.write((values.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8());
        }
    });
    std::printf("  plain file of the same lines %10.1f ms\n", floor);
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    // The exit code is nonzero if any query was not built or failed.
    return failed == 0 ? 0 : 1;
}
