#pragma once
#include "TestDatabase.h"
#include "core/data/DataModule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

// What the login and session tests add to the installer's schema: the
// session table in the form the upgrade steps leave it, and the users'
// text-message columns that an upgrade step adds. Plus a data module on a
// test's database that connects again to the same file.
namespace zqx::test {

inline QStringList loginTablesDdl()
{
    return {
        QStringLiteral("CREATE TABLE USER_SESSIONS (USER_NAME D_STR_080, MACHINE_NAME D_STR_128, "
                       "LOGIN_TIME D_TIMESTAMP, LAST_SEEN D_TIMESTAMP, ACTIVE_FLAG D_BOOL_NOT_NULL_DEFAULT_TRUE, "
                       "PRODUCER D_NAME_FULL, SESSION_ID D_AL3_STR_040 NOT NULL, "
                       "CONSTRAINT PK_USER_SESSIONS PRIMARY KEY (SESSION_ID))"),
        QStringLiteral("CREATE INDEX IDX_USER_SESSIONS_USER_MACHINE ON USER_SESSIONS (USER_NAME, MACHINE_NAME)"),
        QStringLiteral("ALTER TABLE PRODUCERS ADD SMSVENDOR D_STR_020, ADD BSMSPERMISSION D_BOOL_NOT_NULL_DEFAULT_FALSE"),
    };
}

// Makes `dm` connect again (the login's access grant) to the test's file.
inline void connectAgainToTestDatabase(DataModule &dm, const TestDatabase &db)
{
    const QString file = db.filePath();
    dm.setConnector([file](QSqlDatabase &conn, const QStringList &) {
        ConnectionInfo info;
        info.host = QStringLiteral("EMBEDDED");
        info.alias = file;
        if (!openFirebird(conn, file, info.host, {}, TestDatabase::userName(), TestDatabase::password()))
            info.errorText = conn.lastError().text();
        return info;
    });
}

} // namespace zqx::test
