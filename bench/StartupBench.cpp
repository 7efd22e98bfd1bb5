#include "StartupBench.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>

namespace zqx::bench {

namespace {

constexpr int kLimitMs = 60000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

double StartupBench::timeToMarker(const QString &program, const QStringList &arguments, const QString &point)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQX_BENCH_MARKERS"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const QByteArray marker = "ZQX_BENCH_MARK " + point.toLatin1();
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    double ms = -1;
    QByteArray pending;
    while (clock.elapsed() < kLimitMs && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(200))
            continue;
        pending += process.readAllStandardOutput();
        if (pending.contains(marker)) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
    }
    process.kill();
    process.waitForFinished(10000);
    return ms;
}

QList<Figure> StartupBench::run(const QString &programDir, const QString &database, int repeat)
{
    const QString zqx3 = programDir + QStringLiteral("/ZQX3");
    const QString minimal = programDir + QStringLiteral("/zqx_bench_minimal");
    // The database and the embedded host, as the programs take them on their command line.
    const QStringList args = {database, QStringLiteral("EMBEDDED")};
    const QString point = QStringLiteral("first-window");
    timeToMarker(zqx3, args, point); // warm-up: the file cache holds both programs and the libraries
    timeToMarker(minimal, args, point);
    QList<double> own, floor;
    bool failed = false;
    for (int i = 0; i < repeat && !failed; ++i) {
        const double a = timeToMarker(zqx3, args, point);
        const double b = timeToMarker(minimal, args, point);
        failed = a < 0 || b < 0;
        own << a;
        floor << b;
    }
    Figure first{QStringLiteral("startup.first_window"), QStringLiteral("ms"), median(own), median(floor), {}};
    if (failed)
        first.pending = QStringLiteral("a program did not show its first window");
    // Both points lie behind the login, which this harness cannot answer
    // from outside the program.
    const QString notYet = QStringLiteral("not measured yet: %1");
    return {
        first,
        {QStringLiteral("startup.login_dialog"), QStringLiteral("ms"), 0, 0,
         notYet.arg(QStringLiteral("needs the generated users and a first start that upgraded the file"))},
        {QStringLiteral("startup.main_window_ready"), QStringLiteral("ms"), 0, 0,
         notYet.arg(QStringLiteral("needs a scripted login"))},
    };
}

} // namespace zqx::bench
