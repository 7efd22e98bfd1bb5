#pragma once
#include <QList>
#include <QString>

namespace zqx::bench {

// One measured figure: the program's own value beside the same work done by
// the nearest floor (plain QtSql, a minimal Qt program).
struct Figure
{
    QString name;
    QString unit;
    double value = 0;
    double floor = 0;
    QString pending; // not measurable yet: why
};

// The figures of one database.
struct Run
{
    QString database;
    qint64 accounts = 0;
    QList<Figure> figures;

    const Figure *find(const QString &name) const;
};

// Prints the figures, their goals and, for two runs or more, how each figure
// grew from the smallest database to the largest. Every goal says whether it
// was met; none makes the program fail.
class BenchReport
{
public:
    static QString table(const Run &run, int repeat);
    static QString growth(const Run &small, const Run &large);
    static QString goalOf(const Figure &figure);
};

} // namespace zqx::bench
