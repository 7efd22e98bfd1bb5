/*
 * Measures the data module's account dataset against a "floor": the same SELECT run on
 * forward-only QSqlQuery objects, with every figure taken both ways and reported as a median.
 * timings makes one warm-up pass of both, then runs repeat pairs of runDataset and runFloor, and
 * finally appends accountTimings. accountTimings moves through accounts with the start-up detail
 * datasets open, and locates accounts by key and by last name at positions chosen by positionsOf.
 * memory starts this program twice as a child with --memory-child, so each memory figure comes
 * from a fresh process. In that child, memoryChild opens the database, does the work and prints
 * its memory from /proc/self/status, and the parent parses that line. A failing floor query is
 * thrown as a DatasetError.
 */
#include "AccountDatasetBench.h"

#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"
#include "core/db/ParsedSql.h"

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

// Number of next() calls in the moves figure, whose name dataset.moves_1000 repeats this value.
constexpr int kMoves = 1000;

// Takes the list by value, so sorting leaves the caller's list alone; an empty list gives 0. For
// example {3,1,2} gives 2, and {4,1,3,2} gives (2+3)/2 = 2.5.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Converts nanoseconds to fractional milliseconds: 1,500,000 ns gives 1.5.
double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// What the account screen shows of the current row: every field's text.
qsizetype showCurrentRow(Dataset &ds)
{
    // Formats every field of the current row as display text; the summed length gives the reads a
    // result, and callers ignore it.
    qsizetype chars = 0;
    for (int i = 0; i < ds.fieldCount(); ++i)
        chars += ds.displayTextAt(ds.currentRow(), i).size();
    return chars;
}

qsizetype showCurrentRow(const QSqlQuery &q)
{
    // The plain-query counterpart: each value of the current row is turned into a string, as a
    // screen would show it.
    qsizetype chars = 0;
    for (int i = 0; i < q.record().count(); ++i)
        chars += q.value(i).toString().size();
    return chars;
}

std::unique_ptr<QSqlQuery> floorQuery(const QString &connection, const QString &sql)
{
    // database(connection, false) fetches the existing connection without opening it, so the
    // connection must already be open. Forward-only means rows cannot be revisited.
    auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection, false));
    q->setForwardOnly(true);
    // A failed statement throws with the driver's error text, which ends the benchmark unless the
    // caller catches it.
    if (!q->exec(sql))
        throw DatasetError(QStringLiteral("The account query failed."), q->lastError().text());
    return q;
}

struct Sample
{
    // All in milliseconds: open is open plus showing the first row, last is reaching the last row,
    // and moves is up to kMoves next() calls.
    double open = 0, last = 0, moves = 0;
};

Sample runDataset(Dataset &ds)
{
    Sample s;
    // Closing first means the open is always timed from a closed state, even if the dataset was
    // left open.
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
    // Closing and reopening puts the dataset back on its first row, so the moves start from the
    // same place as the floor's. On a list shorter than kMoves, the loop stops at eof and fewer
    // moves are timed.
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
        // Each phase builds its own query because a forward-only query cannot return to an earlier
        // row.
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
        // The first row is read before the timer starts, matching the dataset, which already
        // stands on its first row after open.
        q->next();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kMoves && q->next(); ++i)
            ;
        // If the list ended within the moves, the query has no current row, so nothing is shown.
        if (q->isValid())
            showCurrentRow(*q);
        s.moves = msSince(t);
    }
    return s;
}

// The account's details the program's start opens (the datasets read on
// demand stay closed until a screen shows them): what a move of the account
// list reads with the account screen shown.
const char *const kStartDetails[] = {
    "qMembers", "qPolSum", "qAuto", "qVeh", "qAFee", "qBoat", "qBFee", "qComm", "qCFee", "qEquake", "qEqFee",
    "qFire", "qFFee", "qFlood", "qFldFee", "qHealth", "qHlthFee", "qLife", "qLFee", "qSurp", "qSFee", "qUmb",
    "qUFee", "qWC", "qWFee", "qPending", "qAend", "qFend", "qBend", "qWC_CL", "qCend", "qCondo", "qCveh",
    "qCequip", "qCLoc", "qSPP", "qBldInfo", "qClaims", "qLUMemb", "qPremFin", "qPremFinPols", "qFin", "qFinFee",
    "qCDrv", "qAHoldr", "qBHoldr", "qCHoldr", "qFHoldr", "qUHoldr", "qWHoldr", "qActLogShortList", "qEmailFiles",
    "qSchedPending"};
// Account moves per repeat in next_with_details; with repeat 5 there are up to 250 moves.
constexpr int kDetailMoves = 50;

QList<Dataset *> openStartDetails(DataModule &dm)
{
    QList<Dataset *> opened;
    for (const char *name : kStartDetails) {
        // Names the module does not know are skipped, and so are datasets with openWhileUsed set.
        Dataset *ds = dm.dataset(QString::fromLatin1(name));
        if (!ds || ds->openWhileUsed())
            continue;
        if (!ds->isActive())
            ds->open();
        // Datasets that were already active are added too, so the caller later closes all of them.
        opened << ds;
    }
    return opened;
}

// The floor of a move: the list's next row and, for each detail the move
// reads, its statement prepared once and run again with the new account's key,
// every row read.
struct DetailFloor
{
    std::vector<std::unique_ptr<QSqlQuery>> queries;

    // Only details whose master is the account dataset and whose statement has exactly the one
    // parameter PK_ID are copied. Any statement that fails to prepare is silently left out, so the
    // floor may read fewer details than the dataset shows.
    DetailFloor(const QString &connection, const QList<Dataset *> &details, Dataset &account)
    {
        for (Dataset *ds : details) {
            if (ds->master() != &account)
                continue;
            const ParsedSql parsed = ParsedSql::parse(ds->sql());
            if (parsed.parameterNames != QStringList{QStringLiteral("PK_ID")})
                continue;
            auto q = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection, false));
            q->setForwardOnly(true);
            q->setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (q->prepare(parsed.positionalSql))
                queries.push_back(std::move(q));
        }
    }
    std::vector<int> columns; // asked of the driver once: record() reads the catalogue

    void read(const QVariant &key)
    {
        // columns is sized on the first call, with -1 marking a column count not yet known.
        if (columns.size() != queries.size())
            columns.assign(queries.size(), -1);
        for (size_t i = 0; i < queries.size(); ++i) {
            QSqlQuery &q = *queries[i];
            // The key is bound to the only positional parameter, at index 0.
            q.bindValue(0, key);
            if (q.exec()) {
                if (columns[i] < 0)
                    columns[i] = q.record().count();
                while (q.next())
                    for (int c = 0; c < columns[i]; ++c)
                        q.value(c).toString();
            }
            // finish releases the result so the same prepared statement can run again with the
            // next key; it is called even when exec failed.
            q.finish();
        }
    }
};

// The list's keys and last names at 1, 50 and 99 % of the list.
struct Positions
{
    QList<QVariant> keys;
    QList<QString> names;
};

// Wraps the account statement as a derived table to read just PK_ID and LASTNAME in the list's
// order.
Positions positionsOf(const QString &connection, const QString &sql)
{
    Positions p;
    QList<QPair<QVariant, QString>> rows;
    auto q = floorQuery(connection, QStringLiteral("SELECT PK_ID, LASTNAME FROM (%1)").arg(sql));
    while (q->next())
        rows.append({q->value(0), q->value(1).toString()});
    for (int percent : {1, 50, 99}) {
        // Integer index (n-1)*percent/100: with 200 rows this gives 1, 99 and 197. The qint64
        // keeps the product from overflowing.
        const int at = int(qint64(rows.size() - 1) * percent / 100);
        // An empty list gives null keys and empty names, so the locates later run with those
        // values.
        p.keys << (rows.isEmpty() ? QVariant() : rows.at(at).first);
        p.names << (rows.isEmpty() ? QString() : rows.at(at).second);
    }
    return p;
}

// VmRSS and VmHWM of this process, in KiB.
QPair<qint64, qint64> ownMemory()
{
    // Reads the Linux status file. Both values are in KiB and stay 0 if the file cannot be opened
    // or a field is missing.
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
    // The host is EMBEDDED with no port; the user comes from ZQX_DB_USER, defaulting to SYSDBA,
    // and the password from ZQX_DB_PASSWORD.
    if (!openFirebird(db, database, QStringLiteral("EMBEDDED"), QString(),
                      qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")),
                      qEnvironmentVariable("ZQX_DB_PASSWORD"))) {
        // The error pointer is optional; the driver's text is written only when one is passed.
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

QList<Figure> AccountDatasetBench::timings(const QString &connectionName, int repeat)
{
    // Builds its own data module on the connection and passes the same module to accountTimings
    // below.
    DataModule dm(connectionName);
    Dataset &account = *dm.qHousehold;
    const QString sql = account.sql();
    runDataset(account); // warm-up: page cache, metadata, the driver's first statements
    runFloor(connectionName, sql);
    QList<double> open, openF, last, lastF, moves, movesF;
    // Each repeat runs the dataset and then the floor back to back. With repeat 0 the lists stay
    // empty and every median is 0.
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
    // Each entry is name, unit, dataset value, floor value and a pending text, which stays empty
    // when the figure was measured.
    QList<Figure> figures{
        {QStringLiteral("dataset.open_first_row"), QStringLiteral("ms"), median(open), median(openF), {}},
        {QStringLiteral("dataset.last_row"), QStringLiteral("ms"), median(last), median(lastF), {}},
        // The account list alone, no detail open.
        {QStringLiteral("dataset.moves_1000"), QStringLiteral("ms"), median(moves), median(movesF), {}},
    };
    figures << accountTimings(dm, connectionName, repeat);
    return figures;
}

QList<Figure> AccountDatasetBench::accountTimings(DataModule &dm, const QString &connectionName, int repeat)
{
    Dataset &account = *dm.qHousehold;
    const QString sql = account.sql();
    // Key and name positions are read before anything is opened and are reused by every locate
    // below.
    const Positions at = positionsOf(connectionName, sql);
    QList<Figure> figures;

    // Next account with the details the start opens following it.
    {
        account.open();
        const QList<Dataset *> details = openStartDetails(dm);
        DetailFloor floor(connectionName, details, account);
        auto list = floorQuery(connectionName, sql);
        // The floor list is advanced to its first row, matching the account dataset, which stands
        // there after open.
        list->next();
        QList<double> move, moveF;
        // The dataset time covers the account move plus showing every active, non-empty detail.
        // The floor time covers the list's next row plus one read of each prepared detail with the
        // new key. When the floor list runs out, only the failed next() is timed.
        for (int i = 0; i < kDetailMoves * qMax(1, repeat) && !account.eof(); ++i) {
            QElapsedTimer t;
            t.start();
            account.next();
            showCurrentRow(account);
            for (Dataset *ds : details)
                if (ds->isActive() && !ds->isEmpty())
                    showCurrentRow(*ds);
            move << msSince(t);
            t.restart();
            if (list->next()) {
                showCurrentRow(*list);
                floor.read(list->value(0));
            }
            moveF << msSince(t);
        }
        // Closes every returned detail, including ones that were already open beforehand.
        for (Dataset *ds : details)
            ds->close();
        account.close();
        figures << Figure{QStringLiteral("account.next_with_details"), QStringLiteral("ms"), median(move),
                          median(moveF), {}};
    }

    // Opening an account by key, and F4 by last name, on a freshly opened list.
    QSqlQuery byKey(QSqlDatabase::database(connectionName, false));
    byKey.setForwardOnly(true);
    // The account statement is used as a derived table filtered by the key, so the floor reads the
    // same columns as the list.
    byKey.prepare(QStringLiteral("SELECT * FROM (%1) L WHERE L.PK_ID = ?").arg(sql));
    QSqlQuery byName(QSqlDatabase::database(connectionName, false));
    byName.setForwardOnly(true);
    byName.prepare(QStringLiteral("SELECT FIRST 1 H.* FROM HOUSEHOLD H WHERE H.LASTNAME STARTING WITH ? "
                                  "AND H.STATUS IN ('A', 'I', 'P') ORDER BY H.LASTNAME, H.FIRSTNAME, H.ENTITYNAME"));
    const int percents[] = {1, 50, 99};
    for (int k = 0; k < 3; ++k) {
        QList<double> key, keyF, name, nameF;
        for (int i = 0; i < qMax(1, repeat); ++i) {
            // Closing and reopening before each locate makes every search start on a freshly
            // opened list.
            account.close();
            account.open();
            QElapsedTimer t;
            t.start();
            account.locate(QStringLiteral("PK_ID"), at.keys[k]);
            showCurrentRow(account);
            key << msSince(t);
            t.restart();
            byKey.bindValue(0, at.keys[k]);
            // If exec fails or no row matches, nothing is shown, but the time is still recorded.
            if (byKey.exec() && byKey.next())
                showCurrentRow(byKey);
            byKey.finish();
            keyF << msSince(t);

            account.close();
            account.open();
            t.restart();
            // A case-insensitive partial-key search, so the stored last name finds the first row
            // beginning with it.
            account.locate(QStringLiteral("LASTNAME"), at.names[k], Dataset::CaseInsensitive | Dataset::PartialKey);
            showCurrentRow(account);
            name << msSince(t);
            t.restart();
            byName.bindValue(0, at.names[k]);
            if (byName.exec() && byName.next())
                showCurrentRow(byName);
            byName.finish();
            nameF << msSince(t);
        }
        // Names carry the position, for example account.open_by_key_50.
        figures << Figure{QStringLiteral("account.open_by_key_%1").arg(percents[k]), QStringLiteral("ms"),
                          median(key), median(keyF), {}};
        figures << Figure{QStringLiteral("account.f4_last_name_%1").arg(percents[k]), QStringLiteral("ms"),
                          median(name), median(nameF), {}};
    }
    account.close();
    return figures;
}

int AccountDatasetBench::memoryChild(const QString &what, const QString &database)
{
    // A connection name used only inside the child process.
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
            // In the floor case the data module is destroyed before the query runs, so its
            // datasets are gone from the resident memory that is read after the query.
            dm.reset();
            q = floorQuery(connection, sql);
            q->next();
            showCurrentRow(*q);
        }
        const auto [rss, hwm] = ownMemory();
        // Prints the single line that the parent's pattern parses, for example "rss_kb=51200
        // hwm_kb=60000".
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
        // The child receives --memory-child, the mode and the database path as its arguments.
        child.start(program, {QStringLiteral("--memory-child"), what, database});
        // Waits up to 300,000 ms (five minutes). On a timeout or a non-zero exit code it prints
        // the child's stderr, kills the child and reports failure.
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
        // Without a match the captured texts are empty and both values become 0; false is
        // returned.
        return m.hasMatch();
    };
    qint64 rss = 0, hwm = 0, rssF = 0, hwmF = 0;
    // The floor child runs only if the dataset child succeeded. Any failure gives a single pending
    // figure, which the report shows as pending.
    if (!measure(QStringLiteral("dataset"), &rss, &hwm) || !measure(QStringLiteral("floor"), &rssF, &hwmF))
        return {{QStringLiteral("memory.rss_after_open"), QStringLiteral("MiB"), 0, 0,
                 QStringLiteral("the measuring process failed")}};
    // KiB are divided by 1024 to give MiB: 51200 KiB is 50.0 MiB.
    return {
        {QStringLiteral("memory.rss_after_open"), QStringLiteral("MiB"), rss / 1024.0, rssF / 1024.0, {}},
        {QStringLiteral("memory.peak_rss"), QStringLiteral("MiB"), hwm / 1024.0, hwmF / 1024.0, {}},
    };
}

} // namespace zqx::bench
