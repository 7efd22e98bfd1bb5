/*
 * Reads and writes the one MAINTENANCERECORD row that marks the forms agreement as accepted. A
 * helper prepares each statement on an already named connection, binds the key to :TYPE and throws
 * zqx::Error when preparing or running fails.
 */
#include "FormsAgreement.h"

#include "core/app/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx {

namespace {

QSqlQuery run(const QString &connectionName, const QString &sql)
{
    // With false the connection is looked up but not opened here.
    QSqlQuery query(QSqlDatabase::database(connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(query.lastError().text());
    query.bindValue(QStringLiteral(":TYPE"), QString::fromLatin1(FormsAgreementKey));
    if (!query.exec())
        throw Error(query.lastError().text());
    return query;
}

} // namespace

bool FormsAgreementAccepted(const QString &connectionName)
{
    QSqlQuery query = run(connectionName, QStringLiteral("SELECT COUNT(*) FROM MAINTENANCERECORD "
                                                         "WHERE MAINTENANCETYPE = :TYPE"));
    // No result row counts as not accepted.
    return query.next() && query.value(0).toLongLong() > 0;
}

void RecordFormsAgreement(const QString &connectionName)
{
    // The cast gives the selected parameter a type, and RDB$DATABASE supplies the single row to
    // select from.
    run(connectionName, QStringLiteral("INSERT INTO MAINTENANCERECORD (MAINTENANCETYPE, LASTPERFORMED) "
                                       "SELECT CAST(:TYPE AS VARCHAR(50)), CURRENT_DATE FROM RDB$DATABASE "
                                       "WHERE NOT EXISTS (SELECT 1 FROM MAINTENANCERECORD "
                                       "WHERE MAINTENANCETYPE = :TYPE)"));
}

} // namespace zqx
