/*
 * Supplies statements that add the text-message columns to PRODUCERS and FAMILYMEMBERS and then
 * seed two households, their members and three producers. The member rows of the first household
 * each change one thing from a member who meets every condition: dead flag Y or NULL, opt-in N or
 * NULL, a blank cell phone, punctuation in the phone, or a comma in the first name. The second
 * household's only member has an empty phone. The producers differ in cell phone only: formatted
 * with spaces, blank, or not given.
 */
#pragma once
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include <QStringList>

// The text-message tables as the upgrade steps leave them, and a small
// account: members who may be texted and members who may not.
namespace zqx::test {

// The list must run in order: the two ALTER statements come first because every FAMILYMEMBERS
// insert writes SMSOPTIN, which exists only after the second statement.
inline QStringList smsTablesDdl()
{
    return {
        QStringLiteral("ALTER TABLE PRODUCERS ADD SMSVENDOR D_STR_020, ADD SMSUSERNAME D_STR_020, "
                       "ADD SMSPASSWORD D_STR_255, ADD SMSAUTH D_STR_050, ADD SMSFROM D_STR_020, ADD SMSSID D_STR_050, "
                       "ADD BSMSPERMISSION D_BOOL_NOT_NULL_DEFAULT_FALSE, ADD SMSADDONTEXT D_AL3_STR_075"),
        // Nullable here, as on databases older than the step that fills it.
        QStringLiteral("ALTER TABLE FAMILYMEMBERS ADD SMSOPTIN CHAR(1)"),
        QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (1, 'A', 'Ann', 'Lee')"),
        QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (2, 'A', 'Bo', 'Diaz')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (11, 1, 'Ann', 'Lee', '(918) 555-0101', 'N', 'Y')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (12, 1, 'Al', 'Lee', '9185550102', 'Y', 'Y')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (13, 1, 'Oz', 'Lee', '9185550103', 'N', 'N')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (14, 1, 'Nu', 'Lee', '9185550104', 'N', NULL)"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (15, 1, 'Di', 'Lee', '9185550105', NULL, 'Y')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (16, 1, 'Bl', 'Lee', '  ', 'N', 'Y')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (17, 1, 'Jo, Jr.', 'Lee', '1-918-555-0107', 'N', 'Y')"),
        QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, CELLPHONE, DEAD, SMSOPTIN) "
                       "VALUES (21, 2, 'Bo', 'Diaz', '', 'N', 'Y')"),
        QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, PHONE_CELL) "
                       "VALUES ('PAT', 'Pat Agent', 'A', 'x', '918 555 0199')"),
        QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, PHONE_CELL) "
                       "VALUES ('KIM', 'Kim Clerk', 'A', 'x', '  ')"),
        QStringLiteral("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW) "
                       "VALUES ('LOU', 'Lou Owner', 'A', 'x')"),
    };
}

} // namespace zqx::test
