#include "AccountDatasetBench.h"

#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zqx::bench {

namespace {

constexpr int kMoves = 1000;

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// What the account screen shows of the current row: every field's text.
qsizetype showCurrentRow(Dataset &ds)
{
    qsizetype chars = 0;
    for (int i = 0; i < ds.fieldCount(); ++i)
        chars += ds.displayTextAt(ds.currentRow(), i).size();
    return chars;
}

qsizetype showCurrentRow(const QSqlQuery &q)
{
    qsizetype chars = 0;
    for (int i = 0; i < q.record().count(); ++i)
        chars += q.value(i).toString().size();
    return chars;
}

std::unique_ptr<QSqlQuery> floorQuery(const QString &connection, const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection, false));
    q->setForwardOnly(true);
    if (!q->exec(sql))
        throw DatasetError(QStringLiteral("The account query failed."), q->lastError().text());
    return q;
}

struct Sample
{
    double open = 0, last = 0, moves = 0;
};

Sample runDataset(Dataset &ds)
{
    Sample s;
    ds.close();
    {
        QElapsedTimer t;
        t.start();
        ds.open();
        showCurrentRow(ds);
        s.open = msSince(t);
        t.restart();
        ds.last();
        showCurrentRow(ds);
        s.last = msSince(t);
    }
    ds.close();
    ds.open();
    {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kMoves && !ds.eof(); ++i)
            ds.next();
        showCurrentRow(ds);
        s.moves = msSince(t);
    }
    ds.close();
    return s;
}

Sample runFloor(const QString &connection, const QString &sql)
{
    Sample s;
    {
        QElapsedTimer t;
        t.start();
        auto q = floorQuery(connection, sql);
        q->next();
        showCurrentRow(*q);
        s.open = msSince(t);
        t.restart();
        // A forward-only query reaches its last row by reading every row.
        while (q->next())
            ;
        s.last = msSince(t);
    }
    {
        auto q = floorQuery(connection, sql);
        q->next();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kMoves && q->next(); ++i)
            ;
        if (q->isValid())
            showCurrentRow(*q);
        s.moves = msSince(t);
    }
    return s;
}

// VmRSS and VmHWM of this process, in KiB.
QPair<qint64, qint64> ownMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 rss = 0, hwm = 0;
    if (status.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLatin1(status.readAll());
        static const QRegularExpression rssRe(QStringLiteral("VmRSS:\\s+(\\d+)"));
        static const QRegularExpression hwmRe(QStringLiteral("VmHWM:\\s+(\\d+)"));
        rss = rssRe.match(text).captured(1).toLongLong();
        hwm = hwmRe.match(text).captured(1).toLongLong();
    }
    return {rss, hwm};
}

} // namespace

bool AccountDatasetBench::openDatabase(const QString &connectionName, const QString &database, QString *error)
{
    // The embedded engine checks no password; the login names the owner.
    QSqlDatabase db = addFirebirdConnection(connectionName);
    if (!openFirebird(db, database, QStringLiteral("EMBEDDED"), QString(),
                      qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")),
                      qEnvironmentVariable("ZQX_DB_PASSWORD"))) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

QList<Figure> AccountDatasetBench::timings(const QString &connectionName, int repeat)
{
    DataModule dm(connectionName);
    Dataset &account = *dm.qHousehold;
    const QString sql = account.sql();
    runDataset(account); // warm-up: page cache, metadata, the driver's first statements
    runFloor(connectionName, sql);
    QList<double> open, openF, last, lastF, moves, movesF;
    for (int i = 0; i < repeat; ++i) {
        const Sample d = runDataset(account);
        const Sample f = runFloor(connectionName, sql);
        open << d.open;
        openF << f.open;
        last << d.last;
        lastF << f.last;
        moves << d.moves;
        movesF << f.moves;
    }
    return {
        {QStringLiteral("dataset.open_first_row"), QStringLiteral("ms"), median(open), median(openF), {}},
        {QStringLiteral("dataset.last_row"), QStringLiteral("ms"), median(last), median(lastF), {}},
        {QStringLiteral("dataset.moves_1000"), QStringLiteral("ms"), median(moves), median(movesF), {}},
    };
}

int AccountDatasetBench::memoryChild(const QString &what, const QString &database)
{
    const QString connection = QStringLiteral("memory");
    QString error;
    if (!openDatabase(connection, database, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    try {
        // The data module with all its datasets, as the program holds it;
        // the floor takes only the account statement's text from it.
        auto dm = std::make_unique<DataModule>(connection);
        const QString sql = dm->qHousehold->sql();
        std::unique_ptr<QSqlQuery> q;
        if (what == QLatin1String("dataset")) {
            dm->qHousehold->open();
            showCurrentRow(*dm->qHousehold);
        } else {
            dm.reset();
            q = floorQuery(connection, sql);
            q->next();
            showCurrentRow(*q);
        }
        const auto [rss, hwm] = ownMemory();
        std::printf("rss_kb=%lld hwm_kb=%lld\n", rss, hwm);
    } catch (const DatasetError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

QList<Figure> AccountDatasetBench::memory(const QString &program, const QString &database)
{
    auto measure = [&](const QString &what, qint64 *rss, qint64 *hwm) {
        QProcess child;
        child.start(program, {QStringLiteral("--memory-child"), what, database});
        if (!child.waitForFinished(300000) || child.exitCode() != 0) {
            std::fprintf(stderr, "memory child (%s) failed: %s\n", qPrintable(what),
                         child.readAllStandardError().constData());
            child.kill();
            child.waitForFinished();
            return false;
        }
        static const QRegularExpression re(QStringLiteral("rss_kb=(\\d+) hwm_kb=(\\d+)"));
        const auto m = re.match(QString::fromLatin1(child.readAllStandardOutput()));
        *rss = m.captured(1).toLongLong();
        *hwm = m.captured(2).toLongLong();
        return m.hasMatch();
    };
    qint64 rss = 0, hwm = 0, rssF = 0, hwmF = 0;
    if (!measure(QStringLiteral("dataset"), &rss, &hwm) || !measure(QStringLiteral("floor"), &rssF, &hwmF))
        return {{QStringLiteral("memory.rss_after_open"), QStringLiteral("MiB"), 0, 0,
                 QStringLiteral("the measuring process failed")}};
    return {
        {QStringLiteral("memory.rss_after_open"), QStringLiteral("MiB"), rss / 1024.0, rssF / 1024.0, {}},
        {QStringLiteral("memory.peak_rss"), QStringLiteral("MiB"), hwm / 1024.0, hwmF / 1024.0, {}},
    };
}

} // namespace zqx::bench
