#pragma once
#include <QDate>
#include <QMap>
#include <QString>

#include <functional>

namespace zqx::tools {

// Fills an agency database with made-up but realistic accounts for the
// benchmarks: households and businesses with their members, policies over
// the twelve lines (vehicles, drivers, locations, fees), activity-log
// entries, tasks, claims, invoices and the document index. The same seed and
// reference date give the same rows, keys included, on a fresh database.
//
// Keys come from the program's own generators (GEN_<TABLE>_ID, reserved in
// blocks). Rows go in through prepared statements, many accounts per
// transaction. The change-log triggers are switched off while it runs (a
// data load is not user history) and on again afterwards, also on failure;
// keepChangeLog leaves them on.
//
// Only for a database made for the purpose: generate() refuses a database
// that already holds accounts.
class AgencyGenerator
{
public:
    struct Options
    {
        qint64 accounts = 1000;
        quint64 seed = 1;
        QDate today = QDate::currentDate();   // policies renew around it
        int accountsPerTransaction = 2000;
        bool keepChangeLog = false;
        std::function<void(qint64 accountsDone)> progress; // after each transaction
    };

    // Rows written per table.
    using Counts = QMap<QString, qint64>;

    explicit AgencyGenerator(const QString &connectionName);

    Counts generate(const Options &options); // throws zqx::Error

    // Creates `path` (when missing) as an embedded database with the schema
    // of `schemaFile`, opens it as connection `connectionName` and returns
    // false with `error` set on failure. The embedded engine is set up first.
    static bool openOrCreate(const QString &connectionName, const QString &path, const QString &schemaFile,
                             QString *error);

    // The twelve policy tables, in the order of the account's counters.
    static QStringList policyTables();

private:
    QString m_connection;
};

} // namespace zqx::tools
