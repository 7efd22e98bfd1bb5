// A second program for the tests of the dataset layer: opens the embedded
// database file named on the command line, as another program of the system
// would while the test holds it open, adds an account row through a Dataset
// and prints the new row's key.
//
//   zqx_dataset_probe <database file> <last name>
#include "TestDatabase.h"

#include "core/data/Dataset.h"
#include "core/data/DatasetError.h"

#include <QCoreApplication>
#include <QSqlError>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zqx_dataset_probe <database file> <last name>\n");
        return 2;
    }
    zqx::test::TestDatabase::engineRoot();
    {
        const QSqlDatabase db = zqx::test::TestDatabase::open(QStringLiteral("probe"), args.at(1));
        if (!db.isOpen()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        try {
            zqx::Dataset household(QStringLiteral("probe"));
            household.setSql(QStringLiteral("SELECT * FROM HOUSEHOLD ORDER BY PK_ID"));
            household.setUpdatingTable(QStringLiteral("HOUSEHOLD"));
            household.open();
            household.append();
            household.field(QStringLiteral("LASTNAME")).setAsString(args.at(2));
            household.post();
            std::printf("%lld\n", household.field(QStringLiteral("PK_ID")).asInteger());
        } catch (const zqx::DatasetError &e) {
            std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.databaseText()));
            return 1;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return 0;
}
