/*
 * Times the main program's start-up against minimal Qt programs by launching each one as a child
 * process with markers turned on, and noting when each marker line appears on its standard output.
 * markerTimes runs one process and returns the time of each awaited point. run first checks that
 * the database has a user to log in with, then makes one warm-up start and `repeat` paired starts
 * for the splash and login-window figures. For the last figure, BenchUser gives a password-less
 * user a random password for the duration of the runs, and the password reaches the scripted login
 * program through an owner-only file in a throw-away home. A figure that could not be measured
 * carries a reason in pending instead of a value.
 */
#include "StartupBench.h"

#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/PasswordHash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>

#include <signal.h>
#include <unistd.h>

namespace zqx::bench {

namespace {

// Upper bound shared by each stage of one process: the wait for it to start, the wait for its
// markers, and (with WaitForExit) the wait for it to end.
constexpr int kLimitMs = 60000;

// Sorts the copy and takes the middle value, averaging the two middle values for an even count:
// {4,1,3,2} sorts to {1,2,3,4} and gives 2.5. An empty list gives 0, which is what a figure with
// no runs shows.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Whether the program finds a user to log in: the data module's own users
// dataset is not empty. Without one the program starts its administration
// program instead of the login, which a benchmark must never do.
bool hasUsers(const QString &connectionName)
{
    // Opens the module's producers dataset over the harness's own connection just long enough to
    // see whether it has a row, then closes it again. An exception thrown here reaches the catch
    // in run.
    DataModule dm(connectionName);
    dm.qProducers->open();
    const bool any = !dm.qProducers->isEmpty();
    dm.qProducers->close();
    return any;
}

// One of the program's users, without a password of its own (a generated
// agency's users have none), gets a random one for the time of the runs; its
// empty password comes back when the runs are over. A database whose users
// all have passwords is left alone.
class BenchUser
{
public:
    // The `false` fetches the harness's existing connection without opening it, so that connection
    // must already be open.
    explicit BenchUser(const QString &connectionName)
        : m_db(QSqlDatabase::database(connectionName, false))
    {
        QSqlQuery find(m_db);
        // Picks the lowest-keyed producer with status F, P or C whose password is NULL or empty.
        // FIRST 1 with ORDER BY makes the same user be chosen on every bench run.
        if (!find.exec(QStringLiteral("SELECT FIRST 1 PK_PRODUCERS, PW FROM PRODUCERS "
                                      "WHERE STATUS IN ('F', 'P', 'C') AND (PW IS NULL OR PW = '') "
                                      "ORDER BY PK_PRODUCERS"))) {
            // On a failed query, or when no user matches, m_id stays empty. ok() is then false and
            // the destructor writes nothing back.
            m_error = find.lastError().text();
            return;
        }
        if (!find.next()) {
            m_error = QStringLiteral("no user without a password to log in with (a generated agency has them)");
            return;
        }
        m_id = find.value(0).toString();
        // Keeps the stored value exactly, NULL or empty string, so that the destructor restores
        // the same one.
        m_previous = find.value(1);
        // Releases the result set before the update below runs on the same connection.
        find.finish();
        // Draws 20 characters from this table, each uniformly with the system generator. `sizeof
        // letters - 1` leaves out the terminating null, so bounded() can never pick it.
        static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
        for (int i = 0; i < 20; ++i)
            m_password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
        // The database gets HashPassword's result, while m_password keeps the plain text handed to
        // the login program. If the update fails, the id is cleared so that ok() reports the
        // failure and the destructor does not touch the row.
        if (!setPassword(HashPassword(m_password)))
            m_id.clear();
    }

    // Runs on each return from run made after the user was created, so the previous value comes
    // back whether or not the timing succeeded. A failed restore is only reported on standard
    // error.
    ~BenchUser()
    {
        if (!m_id.isEmpty() && !setPassword(m_previous))
            std::fprintf(stderr, "zqx_bench: the password of user %s could not be emptied again: %s\n",
                         qPrintable(m_id), qPrintable(m_error));
    }

    bool ok() const { return !m_id.isEmpty(); }
    QString error() const { return m_error; }
    QString id() const { return m_id; }
    QString password() const { return m_password; }

private:
    // Updates by primary key with positional bindings. On failure it records the driver's text,
    // which error() and the destructor's message show.
    bool setPassword(const QVariant &value)
    {
        QSqlQuery update(m_db);
        update.prepare(QStringLiteral("UPDATE PRODUCERS SET PW = ? WHERE PK_PRODUCERS = ?"));
        update.addBindValue(value);
        update.addBindValue(m_id);
        if (update.exec())
            return true;
        m_error = update.lastError().text();
        return false;
    }

    QSqlDatabase m_db;
    QString m_id;
    QString m_password;
    QVariant m_previous;
    QString m_error;
};

// The milliseconds between two points of one run, or a negative value when
// either is missing.
double between(const QHash<QString, double> &times, const QString &from, const QString &to)
{
    // For example, `from` at 120.5 and `to` at 480.0 give 359.5. The -1 tells the caller that a
    // run did not reach both points.
    if (!times.contains(from) || !times.contains(to))
        return -1;
    return times.value(to) - times.value(from);
}

} // namespace

QHash<QString, double> StartupBench::markerTimes(const QString &program, const QStringList &arguments,
                                                 const QProcessEnvironment &environment, const QStringList &points,
                                                 Ending ending, QString *errorOutput)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Separate channels keep standard error out of the marker stream, so it can be returned
    // through errorOutput at the end. The setsid modifier below makes the child's pid also its
    // session and group id, which lets the kill of -pid further down reach its descendants too.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Its own session: whatever it starts is ended with it.
    process.setChildProcessModifier([] { ::setsid(); });
    QHash<QString, double> seen;
    // True once each requested point has a time. With an empty points list it is true at once, so
    // the loop below does not wait.
    auto allSeen = [&] {
        return std::all_of(points.cbegin(), points.cend(), [&](const QString &p) { return seen.contains(p); });
    };
    QByteArray pending;
    // Appends newly read output to pending and consumes only complete lines. A partial last line
    // stays in pending until its newline arrives. Each point gets the time of the read that
    // delivered it, not the time it was printed. Only a point's first occurrence counts, and
    // points not asked for are ignored.
    auto take = [&](double at) {
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            static const QByteArray prefix = "ZQX_BENCH_MARK ";
            if (!line.startsWith(prefix))
                continue;
            // For example, the line "ZQX_BENCH_MARK login-dialog" gives the point "login-dialog".
            const QString point = QString::fromLatin1(line.mid(prefix.size()));
            if (points.contains(point) && !seen.contains(point))
                seen.insert(point, at);
        }
    };

    // The clock starts before process.start, so every time includes creating the process.
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // If the process does not start, the empty map means every point is missing, and errorOutput
    // gets QProcess's reason.
    if (!process.waitForStarted(kLimitMs)) {
        if (errorOutput)
            *errorOutput = process.errorString();
        return seen;
    }
    const qint64 pid = process.processId();
    // Loops until every point is seen or the limit passes. waitForReadyRead(200) returns on new
    // output or after 200 ms, so the exit check below runs at least that often.
    while (clock.elapsed() < kLimitMs && !allSeen()) {
        if (process.state() == QProcess::NotRunning) {
            // A process that has already exited may still have unread output buffered, so that
            // output is taken once more before leaving.
            take(double(clock.nsecsElapsed()) / 1e6);
            break;
        }
        if (process.waitForReadyRead(200))
            take(double(clock.nsecsElapsed()) / 1e6);
    }
    // With WaitForExit the process gets the rest of the budget to end by itself, but never less
    // than one second.
    if (ending == Ending::WaitForExit && process.state() != QProcess::NotRunning)
        process.waitForFinished(int(qMax<qint64>(1000, kLimitMs - clock.elapsed())));
    // The process and anything it left behind in its session.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    // After the group kill, QProcess's own kill and wait let it register the exit before its
    // standard error is read.
    process.kill();
    process.waitForFinished(10000);
    // Overwrites whatever the string held. In run one string is reused across calls, so only the
    // last call's standard error remains in it.
    if (errorOutput)
        *errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    return seen;
}

// Produces the same three names that run produces, each with value and floor at 0 and the pending
// text "not measured: " followed by the reason.
QList<Figure> StartupBench::notMeasured(const QString &reason)
{
    const QString why = QStringLiteral("not measured: ") + reason;
    QList<Figure> figures;
    for (const char *name : {"startup.first_window", "startup.login_dialog", "startup.main_window_ready"})
        figures << Figure{QString::fromLatin1(name), QStringLiteral("ms"), 0, 0, why};
    return figures;
}

QList<Figure> StartupBench::run(const QString &programDir, const QString &connectionName, const QString &database,
                                int repeat)
{
    const QString zqx3 = programDir + QStringLiteral("/ZQX3");
    const QString minimal = programDir + QStringLiteral("/zqx_bench_minimal");
    const QString login = programDir + QStringLiteral("/zqx_bench_login");
    // The database and the embedded host, as the programs take them on their command line.
    const QStringList args = {database, QStringLiteral("EMBEDDED")};
    const QString firstWindow = QStringLiteral("first-window");
    const QString loginDialog = QStringLiteral("login-dialog");

    // The folder is removed when run returns, along with the password file written into it below.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQX_BENCH_MARKERS"), QStringLiteral("1"));
    // Points the child's settings, data and runtime folders into the temporary home, and removes
    // ZQX_INSTALL_SETTINGS from its environment.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.remove(QStringLiteral("ZQX_INSTALL_SETTINGS"));
    for (const char *folder : {"config", "data", "run"})
        QDir(home.path()).mkpath(QLatin1String(folder));
    // The runtime folder is made accessible only to its owner, as the XDG base directory rules
    // require of it.
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    bool users = false;
    QString usersError;
    // If hasUsers throws, the exception's message becomes the reason for the three unmeasured
    // figures.
    try {
        users = hasUsers(connectionName);
        if (!users)
            usersError = QStringLiteral("the database has no user, so the program would start its administration program");
    } catch (const std::exception &e) {
        usersError = QString::fromUtf8(e.what());
    }

    // Not even to the splash without users: the start would go on to the
    // administration program before it could be stopped.
    if (!users)
        return notMeasured(usersError);
    Figure firstFigure{QStringLiteral("startup.first_window"), QStringLiteral("ms"), 0, 0, {}};
    Figure dialogFigure{QStringLiteral("startup.login_dialog"), QStringLiteral("ms"), 0, 0, {}};
    Figure ready{QStringLiteral("startup.main_window_ready"), QStringLiteral("ms"), 0, 0, {}};

    // ZQX3 is ended at its login window, before any session row exists.
    const QStringList zqx3Points{firstWindow, loginDialog};
    // Warm-up: the file cache holds both programs and the libraries, and the
    // fresh settings folder has had its first start.
    markerTimes(zqx3, args, env, zqx3Points, Ending::Kill);
    // The warm-up results are discarded.
    markerTimes(minimal, args, env, {firstWindow}, Ending::Kill);
    QList<double> first, dialog, floor;
    bool firstFailed = false;
    bool dialogFailed = false;
    // Each iteration starts ZQX3 and then the minimal program. The loop stops after the first
    // iteration that misses a point, but that iteration's values are still appended, with 0 for a
    // missing point.
    for (int i = 0; i < repeat && !firstFailed && !dialogFailed; ++i) {
        const QHash<QString, double> a = markerTimes(zqx3, args, env, zqx3Points, Ending::Kill);
        const QHash<QString, double> b = markerTimes(minimal, args, env, {firstWindow}, Ending::Kill);
        // The first-window figure fails if either program misses its first window. The
        // login-dialog figure fails only on ZQX3.
        firstFailed = !a.contains(firstWindow) || !b.contains(firstWindow);
        dialogFailed = !a.contains(loginDialog);
        first << a.value(firstWindow);
        dialog << a.value(loginDialog);
        floor << b.value(firstWindow);
    }
    // Both figures take the same floor: the minimal program's time to its window.
    firstFigure.value = median(first);
    firstFigure.floor = median(floor);
    if (firstFailed)
        firstFigure.pending = QStringLiteral("a program did not show its first window");
    dialogFigure.value = median(dialog);
    dialogFigure.floor = median(floor);
    // A missed first window also ends the loop, so it marks the dialog figure as well.
    if (dialogFailed || firstFailed)
        dialogFigure.pending = QStringLiteral("the program did not show its login window");

    // The destructor restores the user's previous password at every return below.
    BenchUser user(connectionName);
    if (!user.ok()) {
        ready.pending = QStringLiteral("not measured: ") + user.error();
        return {firstFigure, dialogFigure, ready};
    }
    // The password is written to an owner-only file in the temporary home, and only the file's
    // path goes on the command line.
    QFile secret(home.filePath(QStringLiteral("bench-password")));
    if (!secret.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner)
        || secret.write(user.password().toUtf8()) < 0) {
        ready.pending = QStringLiteral("not measured: ") + secret.errorString();
        return {firstFigure, dialogFigure, ready};
    }
    // The file is closed so its contents are written before any program reads it.
    secret.close();
    const QStringList loginArgs = args
        + QStringList{QStringLiteral("--user"), user.id(), QStringLiteral("--password-file"), secret.fileName()};
    const QStringList floorArgs = args + QStringList{QStringLiteral("--account-list")};
    const QString accepted = QStringLiteral("login-accepted");
    const QString screenReady = QStringLiteral("account-screen-ready");
    const QString connectStart = QStringLiteral("connect-start");
    const QString firstRow = QStringLiteral("account-list-first-row");

    QString errors;
    // One discarded warm-up run of each program, as for the first figures.
    markerTimes(login, loginArgs, env, {accepted, screenReady}, Ending::WaitForExit); // warm-up
    markerTimes(minimal, floorArgs, env, {connectStart, firstRow}, Ending::WaitForExit);
    QList<double> own, readyFloor;
    // Each figure is an interval inside one process: the login program from accepted to
    // screen-ready, and the minimal program from connect-start to its first account row. It is not
    // measured from the process's start.
    for (int i = 0; i < repeat; ++i) {
        const double a = between(markerTimes(login, loginArgs, env, {accepted, screenReady}, Ending::WaitForExit,
                                             &errors),
                                 accepted, screenReady);
        // Any missing point ends the loop, leaving own with fewer than repeat values.
        if (a < 0)
            break;
        const double b = between(markerTimes(minimal, floorArgs, env, {connectStart, firstRow}, Ending::WaitForExit,
                                             &errors),
                                 connectStart, firstRow);
        if (b < 0)
            break;
        own << a;
        readyFloor << b;
    }
    // A value is given only for a full set of pairs. For example, with repeat 5 and a failure on
    // the third, own holds 2 values, pending is set, and the collected standard error is printed.
    if (own.size() < repeat) {
        ready.pending = QStringLiteral("a program did not reach its last point");
        std::fprintf(stderr, "zqx_bench: %s\n", qPrintable(errors.trimmed()));
    } else {
        ready.value = median(own);
        ready.floor = median(readyFloor);
    }
    return {firstFigure, dialogFigure, ready};
}

} // namespace zqx::bench
