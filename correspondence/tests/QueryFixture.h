/*
 * Gives each query test a seeded test database, a private user data directory, a recording message
 * service and scripted letter prompts, all set up and torn down with one fixture object. QueryRows
 * fills households of several statuses with policies in several line tables, vehicles, family
 * members, activity logs, a claim, a building and certificate holders, so each built-in query has
 * rows to pick and rows to leave out. build turns a query id and choices into SQL for the
 * fixture's fixed day. run executes that SQL through loadQueryResult, and column pulls one field
 * out of the result so tests can compare plain lists.
 */
#pragma once
#include "CorrespondenceFixture.h"
#include "correspondence/BuiltInQuery.h"
#include "correspondence/QueryResult.h"

#include "core/app/AppPaths.h"

// A small agency for the built-in queries, seen on 10 March 2026 (so "next
// month" is April): accounts of every status, policies of several lines,
// members with birthdays, logs, a claim and a building.
namespace zqx::test {

inline const QStringList QueryRows = {
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ADDRESS1, CITY, STATE, ZIP, PHONE, "
                   "OTHERPHONE, SAUTOA, SFIREA, SFLOODA, DATELAST, INACTIVE_DATE, RENTER) VALUES (1, 'A', 'Ann', "
                   "'Lee', '12 Elm St', 'Tulsa', 'OK', '74101', '9185550100', '5550100', 'A', 'A', 'A', "
                   "'2025-04-02', '2020-01-01', 'N')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ADDRESS1, CITY, STATE, ZIP, SAUTOA, "
                   "SLIFEA) VALUES (2, 'A', 'Sean', 'O''Brien', '3 Bay Rd', 'Enid', 'OK', '73701', 'A', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, ADDRESS1, CITY, STATE, ZIP, SFIREA) "
                   "VALUES (3, 'A', 'Mary', 'Moore', '8 Ash Ln', 'Ada', 'OK', '74820', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, SAUTOA, SFIREA) "
                   "VALUES (4, '', 'Hal', 'Hill', 'A', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, SAUTOA, SFIREA) "
                   "VALUES (5, 'D', 'Ian', 'Ives', 'A', 'A')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (6, 'I', 'Abe', 'Adams')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME) VALUES (7, 'A', 'Zed', 'mason')"),
    QStringLiteral("INSERT INTO HOUSEHOLD (PK_ID, STATUS, FIRSTNAME, LASTNAME, SAUTOA) "
                   "VALUES (8, 'A', 'Joe', 'Gray', 'A')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, PREMIUM, POLPERIOD, CARRIER) "
                   "VALUES (10, 1, 'A', 'PA-1', '2026-04-15', 100, 12, 'Acme')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, PREMIUM, COMP, COLL, BI) "
                   "VALUES (11, 10, 'A', '2020', 'Ford', 60, '', '500', '100/300')"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, CARYEAR, VEHMAKE, PREMIUM, COMP, COLL, BI) "
                   "VALUES (12, 10, 'A', '2018', 'Kia', 50, '250', '', '100/300')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, PREMIUM, POLPERIOD) "
                   "VALUES (20, 2, 'A', 'PA-2', '2026-04-01', 80, 6)"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (21, 20, 'A', 80)"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (30, 5, 'A', 'PA-5', '2026-04-01')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, PREMIUM) "
                   "VALUES (40, 1, 'A', 'X\u00bb1', '2026-09-01', 1)"),
    QStringLiteral("INSERT INTO DETA_AUTOS (PK_ID, FK_ID, STATUS, PREMIUM) VALUES (41, 40, 'A', 5)"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (42, 4, 'A', 'PA-4', '2026-04-20')"),
    QStringLiteral("INSERT INTO DETA (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL) VALUES (43, 8, 'A', 'PA-8', '2026-05-20')"),
    QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, CARRIER) "
                   "VALUES (50, 3, 'A', 'HO-3', '2026-04-09', 'Fireco')"),
    QStringLiteral("INSERT INTO DETF (PK_ID, FK_ID, STATUS, POLNUM, RENEWAL, CARRIER) "
                   "VALUES (51, 1, 'A', 'HO-1', '2026-06-09', 'Fireco')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM) VALUES (60, 2, 'A', 'L-2')"),
    QStringLiteral("INSERT INTO DETFLD (PK_ID, FK_ID, STATUS, POLNUM) VALUES (70, 1, 'A', 'FL-1')"),
    QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, BUSERDEFINED1, SUSERDEFINED2) "
                   "VALUES (80, 1, 'A', 'S-1', 'Y', 'note')"),
    QStringLiteral("INSERT INTO DETS (PK_ID, FK_ID, STATUS, POLNUM, BUSERDEFINED1) VALUES (81, 3, 'A', 'S-3', 'N')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, SUSERDEFINED1) "
                   "VALUES (61, 1, 'I', 'L-1', 'needs 50% more')"),
    QStringLiteral("INSERT INTO DETL (PK_ID, FK_ID, STATUS, POLNUM, SUSERDEFINED1) "
                   "VALUES (62, 3, 'P', 'L-3', 'needs 50 more')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB, AGE, CELLPHONE, EMAIL, DEAD) "
                   "VALUES (100, 1, 'Kim', 'Lee', '1999-12-31', 26, '9185550111', 'kim@x.org', 'N')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB, AGE, DEAD) "
                   "VALUES (101, 2, 'Bo', 'O''Brien', '1962-05-07', 63, 'N')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB, AGE, DEAD) "
                   "VALUES (102, 3, 'Pia', 'Moore', '2005-03-09', 21, 'N')"),
    QStringLiteral("INSERT INTO FAMILYMEMBERS (PK_ID, FK_ID, FIRSTNAME, LASTNAME, DOB, AGE, DEAD) "
                   "VALUES (103, 3, 'Ola', 'Moore', '1950-12-02', 76, 'N')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, LOGTYPE, DATESTAMP, NOTES) "
                   "VALUES (200, 2, 'Renewal letter', '2026-01-05 10:00:00', 'sent')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, LOGTYPE, DATESTAMP) "
                   "VALUES (201, 1, 'Phone call', '2026-01-06 10:00:00')"),
    QStringLiteral("INSERT INTO ACTIVITYLOG (PK_ID, FK_ID, LOGTYPE, DATESTAMP) "
                   "VALUES (202, 8, 'Phone call', '2026-01-07 10:00:00')"),
    QStringLiteral("INSERT INTO CLAIMREC (PK_ID, FK_ID, POLTYPE, POLNUM) VALUES (300, 1, 'AUTO', 'PA-1')"),
    QStringLiteral("INSERT INTO BLDGINFO (PK_ID, FK_ID, YEAR_BUILT) VALUES (400, 1, 1990)"),
    QStringLiteral("INSERT INTO DETA_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (500, 11, 'First Bank')"),
    QStringLiteral("INSERT INTO DETF_HOLDERS (PK_ID, FK_ID, CERTHOLDER) VALUES (501, 50, 'Home Bank')"),
};

// Members are built in declaration order and destroyed in reverse, so the database and data
// directory exist before the constructor body runs, and scopedMessages, which holds the address of
// messages, is declared after it and so is released first.
struct QueryFixture
{
    // Creates the base schema and then runs every statement of QueryRows on it.
    TestDatabase db{TestDatabase::BaseSchema{}, QueryRows};
    ScopedUserDataDir dataDir;
    RecordingMessageService messages;
    ScopedMessageService scopedMessages{&messages};
    ScriptedLetterPrompts prompts;
    // Passed to every build, so date windows that the queries compute from it come out the same on
    // every run, whatever the clock says.
    QDate today{2026, 3, 10};

    QueryFixture()
    {
        // SQLError.txt is opened with the desktop's viewer: nothing here.
        qputenv("ZQX_XDG_OPEN", "/bin/true");
        // The prompts object is owned by the fixture; the destructor clears this pointer again so
        // nothing is left holding it after the fixture is gone.
        correspondence::setLetterPrompts(&prompts);
        // These reset calls run on each fixture construction, so each test begins from the state
        // they establish rather than from the previous test's.
        correspondence::resetQueryState();
        ResetSessionState();
        ResetTaskGlobals();
    }
    // Undoes the process-wide settings the constructor made: the prompts pointer and the
    // environment variable.
    ~QueryFixture()
    {
        correspondence::setLetterPrompts(nullptr);
        qunsetenv("ZQX_XDG_OPEN");
    }

    // Yields an empty optional when GetQuerySQL builds no query for the id and choices.
    std::optional<correspondence::BuiltInQuery> build(int id, const correspondence::QueryChoices &choices = {})
    {
        return correspondence::GetQuerySQL(db.connectionName(), id, choices, today);
    }

    // The rows of query `id`; the table is empty when no query was built.
    correspondence::QueryResultTable run(int id, const correspondence::QueryChoices &choices = {})
    {
        const auto q = build(id, choices);
        // Without a built query the default-constructed table is returned, so a test sees zero
        // rows instead of a failed call.
        if (!q)
            return {};
        return correspondence::loadQueryResult(db.connectionName(), *q);
    }

    // One column of every row, as text.
    static QStringList column(const correspondence::QueryResultTable &t, const QString &field)
    {
        QStringList out;
        const int i = t.fieldIndex(field);
        // A missing field gives a one-item list naming it rather than an empty list, so a
        // comparison against the expected values fails with the field name shown instead of
        // quietly matching an expected empty column.
        if (i < 0)
            return {QStringLiteral("<no field %1>").arg(field)};
        // Each row adds the value at index i through QVariant::toString; a null value adds an
        // empty string.
        for (const auto &row : t.rows)
            out << row.at(i).toString();
        return out;
    }
};

} // namespace zqx::test
