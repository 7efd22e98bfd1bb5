// The floor of the start-up benchmark: the least a Qt program of this system
// does before its first window — one window and one Firebird connection to
// the agency's file — and nothing else.
//
//   zqx_bench_minimal <database file> [EMBEDDED]
#include "core/BenchMarker.h"
#include "core/DatabaseConnection.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: zqx_bench_minimal <database file> [EMBEDDED]\n");
        return 2;
    }
    int status = 0;
    {
        QSqlDatabase db = zqx::addFirebirdConnection(QStringLiteral("minimal"));
        if (!zqx::openFirebird(db, args.at(1), QStringLiteral("EMBEDDED"), QString(),
                               qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")),
                               qEnvironmentVariable("ZQX_DB_PASSWORD"))) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("minimal"));
        window.setCentralWidget(new QLabel(QStringLiteral("minimal"), &window));
        window.resize(1000, 700);
        window.show();
        QTimer::singleShot(0, [] { zqx::benchMarker("first-window"); });
        status = app.exec();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("minimal"));
    return status;
}
