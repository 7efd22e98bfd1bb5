// The floors of the start-up benchmark, the least a Qt program of this system
// does:
//  - by default: one window and one Firebird connection to the agency's file,
//    and nothing else; marks "first-window" when the window is shown;
//  - with --account-list: opens the connection and runs the account list's
//    SELECT to its first row, every field read as text, between the marks
//    "connect-start" and "account-list-first-row", then ends.
//
//   zqx_bench_minimal <database file> [EMBEDDED] [--account-list]
#include "core/app/BenchMarker.h"
#include "core/data/DataModule.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <cstdio>

namespace {

const QString kConnection = QStringLiteral("minimal");

bool open(QSqlDatabase &db, const QString &database)
{
    if (zqx::openFirebird(db, database, QStringLiteral("EMBEDDED"), QString(),
                          qEnvironmentVariable("ZQX_DB_USER", QStringLiteral("SYSDBA")),
                          qEnvironmentVariable("ZQX_DB_PASSWORD")))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
    return false;
}

int accountListFirstRow(const QString &database)
{
    QSqlDatabase db = zqx::addFirebirdConnection(kConnection);
    // The statement's text comes from the data module, before the timed part.
    QString sql;
    {
        zqx::DataModule dm(kConnection);
        sql = dm.qHousehold->sql();
    }
    zqx::benchMarker("connect-start");
    if (!open(db, database))
        return 1;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql) || !query.next()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return 1;
    }
    qsizetype shown = 0;
    const int columns = query.record().count();
    for (int i = 0; i < columns; ++i)
        shown += query.value(i).toString().size();
    zqx::benchMarker("account-list-first-row");
    std::printf("first row: %d fields, %lld characters\n", columns, static_cast<long long>(shown));
    query.finish();
    db.close();
    return 0;
}

int windowAndConnection(QApplication &app, const QString &database)
{
    QSqlDatabase db = zqx::addFirebirdConnection(kConnection);
    if (!open(db, database))
        return 1;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("minimal"), &window));
    window.resize(1000, 700);
    window.show();
    QTimer::singleShot(0, [] { zqx::benchMarker("first-window"); });
    const int status = app.exec();
    db.close();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool accountList = args.removeAll(QStringLiteral("--account-list")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zqx_bench_minimal <database file> [EMBEDDED] [--account-list]\n");
        return 2;
    }
    const int status = accountList ? accountListFirstRow(args.at(0)) : windowAndConnection(app, args.at(0));
    QSqlDatabase::removeDatabase(kConnection);
    return status;
}
