/*
 * Sets up the report-template connection and its single templates query, and opens or closes that
 * connection on request. The constructor registers the connection only when no connection of that
 * name exists yet, and remembers whether it did. The destructor then removes only a connection
 * this object created. connectReports reads the database path from the user's settings at each
 * call and reports any failure as text instead of throwing.
 */
#include "core/data/ReportDataModule.h"

#include "core/app/AppPaths.h"
#include "core/db/DatabaseConnection.h"
#include "core/data/Dataset.h"
#include "core/db/InstallSettings.h"
#include "core/app/Registry.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <exception>

namespace zqx {

// The destructor clears this global only while it still points at the object being destroyed.
ReportDataModule *DMRpt = nullptr;

ReportDataModule::ReportDataModule(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , IBCconnect_Reports(connectionName.isEmpty() ? QString::fromLatin1(ReportConnectionName) : connectionName)
{
    setObjectName(QStringLiteral("DMRpt"));
    // When the name is already registered, that connection is used as it is and is never removed
    // by this object.
    if (!QSqlDatabase::contains(IBCconnect_Reports)) {
        addFirebirdConnection(IBCconnect_Reports);
        m_ownsConnection = true;
    }
    qRPT1 = new Dataset(IBCconnect_Reports);
    qRPT1->setObjectName(QStringLiteral("qRPT1"));
    qRPT1->setSql(QStringLiteral("SELECT * FROM TEMPLATES"));
    // The templates carry no generated key; they are read, not written, here.
    qRPT1->setKeyField(QStringLiteral("NAME"));
    qRPT1->setKeyGenerator(QString());
}

ReportDataModule::~ReportDataModule()
{
    // The query is closed and deleted before the connection is removed, since
    // QSqlDatabase::removeDatabase expects no query still using it.
    qRPT1->close();
    delete qRPT1;
    if (m_ownsConnection) {
        QSqlDatabase::database(IBCconnect_Reports, false).close();
        QSqlDatabase::removeDatabase(IBCconnect_Reports);
    }
    if (DMRpt == this)
        DMRpt = nullptr;
}

QString ReportDataModule::reportDatabasePath()
{
    QVariant path;
    GetRegistryData(rrUser, QStringLiteral("Data Connection"), QStringLiteral("Report Database"), path);
    // A stored value of only blanks counts as missing, so the default file in the per-user data
    // folder is used.
    if (path.isValid() && !path.toString().trimmed().isEmpty())
        return path.toString().trimmed();
    return paths::userDataDir() + QStringLiteral("ZQX3REPT.FDB");
}

bool ReportDataModule::connectReports(QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(IBCconnect_Reports, false);
    // Exceptions from reading the install settings or from opening the connection are caught and
    // turned into the error text, so callers see only false.
    try {
        const InstallSettings install = InstallSettings::current();
        if (openFirebird(db, reportDatabasePath(), QStringLiteral("EMBEDDED"), QString(), install.adminUserName(),
                         install.adminPassword()))
            return true;
        if (error)
            *error = db.lastError().text();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return false;
}

void ReportDataModule::disconnectReports()
{
    // The query is closed before the connection, so no open result set remains on a closed
    // connection.
    qRPT1->close();
    QSqlDatabase db = QSqlDatabase::database(IBCconnect_Reports, false);
    if (db.isOpen())
        db.close();
}

} // namespace zqx
