#pragma once
#include <QStringList>

// The few account and policy tables the dataset tests work on, in the shape of
// the real ones: a key from a generator named after the table, child rows
// linked by FK_ID, a computed column, memo and picture blobs, an amount.
namespace zqx::test {

inline QStringList accountTables()
{
    return {
        QStringLiteral("CREATE TABLE HOUSEHOLD (PK_ID INTEGER NOT NULL PRIMARY KEY, LASTNAME VARCHAR(50), "
                       "FIRSTNAME VARCHAR(50), STATUS CHAR(1) DEFAULT 'A', DOB DATE, COMMENTS BLOB SUB_TYPE 1, "
                       "PHOTO BLOB SUB_TYPE 0, BALANCE NUMERIC(18,2), LASTCHANGE TIMESTAMP, "
                       "FULLNAME COMPUTED BY (FIRSTNAME || ' ' || LASTNAME))"),
        QStringLiteral("CREATE GENERATOR GEN_HOUSEHOLD_ID"),
        QStringLiteral("CREATE TABLE DETA (PK_ID INTEGER NOT NULL PRIMARY KEY, FK_ID INTEGER, POLNUM VARCHAR(25), "
                       "STATUS CHAR(1), PREMIUM NUMERIC(18,2))"),
        QStringLiteral("CREATE GENERATOR GEN_DETA_ID"),
        QStringLiteral("CREATE TABLE DETA_AUTOS (PK_ID INTEGER NOT NULL PRIMARY KEY, FK_ID INTEGER, "
                       "VEHMAKE VARCHAR(30), CARYEAR SMALLINT, STATUS CHAR(1))"),
        QStringLiteral("CREATE GENERATOR GEN_DETA_AUTOS_ID"),
    };
}

} // namespace zqx::test
