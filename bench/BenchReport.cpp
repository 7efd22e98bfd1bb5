/*
 * Turns benchmark runs into fixed-width text. table lists each figure of one run beside its floor,
 * their ratio and a goal verdict from goalOf. growth matches the figures of a smaller run to those
 * of a larger one and prints each side's growth factor. Pending figures are marked or skipped, and
 * zero floors or values are excluded before any division. Only figures named in the code get a
 * goal; the others leave that column empty.
 */
#include "BenchReport.h"

#include <QTextStream>

namespace zqx::bench {

namespace {

// The goals: the account dataset's open within twice the plain query and flat
// in the number of accounts, memory after opening flat, start-up within 1.5
// times the minimal program.
constexpr double kOpenRatio = 2.0;
// The start-up figures may be at most 1.5 times the floor.
constexpr double kStartupRatio = 1.5;
constexpr double kFlatTime = 1.25;   // "does not grow": within noise of a small machine
// Memory after open may grow by at most 10 % between the smaller and the larger run.
constexpr double kFlatMemory = 1.10;

QString number(double v)
{
    // Two decimals below 10 and one from 10 up: 3.14159 gives "3.14" and 123.456 gives "123.5".
    return QString::number(v, 'f', v < 10 ? 2 : 1);
}

QString met(bool ok)
{
    return ok ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

const Figure *Run::find(const QString &name) const
{
    // A linear search that returns the first figure with that name. The pointer stays valid only
    // while the run's figure list is unchanged.
    for (const Figure &f : figures)
        if (f.name == name)
            return &f;
    return nullptr;
}

QString BenchReport::goalOf(const Figure &f)
{
    if (!f.pending.isEmpty() || f.floor <= 0)
        return {};
    // For example a value of 3.0 over a floor of 2.0 gives a ratio of 1.5, which yields "<= 2x
    // floor: met".
    const double ratio = f.value / f.floor;
    if (f.name == QLatin1String("dataset.open_first_row"))
        return QStringLiteral("<= %1x floor: %2").arg(kOpenRatio).arg(met(ratio <= kOpenRatio));
    // From the login on there is no goal: the figure is reported.
    if (f.name == QLatin1String("startup.first_window") || f.name == QLatin1String("startup.login_dialog"))
        return QStringLiteral("<= %1x floor: %2").arg(kStartupRatio).arg(met(ratio <= kStartupRatio));
    return {};
}

QString BenchReport::table(const Run &run, int repeat)
{
    QString out;
    QTextStream s(&out);
    s << "database " << run.database << "  accounts " << run.accounts << "  (median of " << repeat << ")\n";
    // A field width stays in force until it is changed, so the width of 11 pads both the ZQX and
    // floor columns; a width of 0 leaves the goal unpadded.
    s << qSetFieldWidth(28) << Qt::left << "figure" << qSetFieldWidth(6) << "unit" << qSetFieldWidth(11) << "ZQX"
      << "floor" << qSetFieldWidth(8) << "ratio" << qSetFieldWidth(0) << "goal\n";
    for (const Figure &f : run.figures) {
        s << qSetFieldWidth(28) << f.name << qSetFieldWidth(6) << f.unit;
        if (!f.pending.isEmpty()) {
            s << qSetFieldWidth(11) << "pending" << "-" << qSetFieldWidth(8) << "-" << qSetFieldWidth(0) << f.pending
              << "\n";
            continue;
        }
        s << qSetFieldWidth(11) << number(f.value) << number(f.floor) << qSetFieldWidth(8)
          << (f.floor > 0 ? number(f.value / f.floor) : QStringLiteral("-")) << qSetFieldWidth(0) << goalOf(f)
          << "\n";
    }
    return out;
}

QString BenchReport::growth(const Run &small, const Run &large)
{
    QString out;
    QTextStream s(&out);
    s << "growth " << small.accounts << " -> " << large.accounts << " accounts\n";
    s << qSetFieldWidth(28) << Qt::left << "figure" << qSetFieldWidth(12) << "ZQX" << "floor" << qSetFieldWidth(0)
      << "goal\n";
    for (const Figure &a : small.figures) {
        const Figure *b = large.find(a.name);
        // Only figures present in both runs, measured in both, and with a positive value and floor
        // in the smaller run are compared. Figures that exist only in the larger run are not
        // listed.
        if (!b || !a.pending.isEmpty() || !b->pending.isEmpty() || a.value <= 0 || a.floor <= 0)
            continue;
        // For example, an open time of 10 ms growing to 12 ms gives x1.20, which is within 1.25
        // and so met.
        const double g = b->value / a.value;
        const double gf = b->floor / a.floor;
        QString goal;
        if (a.name == QLatin1String("dataset.open_first_row"))
            goal = QStringLiteral("flat (<= %1x): %2").arg(kFlatTime).arg(met(g <= kFlatTime));
        else if (a.name == QLatin1String("memory.rss_after_open"))
            goal = QStringLiteral("flat (<= %1x): %2").arg(kFlatMemory).arg(met(g <= kFlatMemory));
        s << qSetFieldWidth(28) << a.name << qSetFieldWidth(12) << (QStringLiteral("x") + number(g))
          << (QStringLiteral("x") + number(gf)) << qSetFieldWidth(0) << goal << "\n";
    }
    return out;
}

} // namespace zqx::bench
