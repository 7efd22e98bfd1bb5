// Upgrade steps that add indexes the program's searches need.
//
// Each index is looked up in the catalogue before it is made, so a step broken
// off half-way completes at the next start.
#include "SchemaSteps.h"

#include "core/db/SchemaUpgrader.h"

namespace zqx::schema_steps {

using OnFailure = SchemaUpgrader::OnFailure;
using Rules = SchemaUpgrader::Rules;

namespace {

// A failed index is tried again at the next start; the list goes on meanwhile,
// since the program works without it, only slower.
Rules triedAgain()
{
    return Rules{};
}

void createIndexIfMissing(SchemaUpgrader &u, const QString &name, const QString &definition)
{
    if (!u.objectExists(name, QStringLiteral("INDEX")))
        u.exec(QStringLiteral("CREATE INDEX %1 ON %2").arg(name, definition));
}

} // namespace

QString phoneDigitsExpression(const QString &column)
{
    // Phones are stored as typed: "(608) 957-4375", "608-957-4375",
    // "608.957.4375", "+1 608 957 4375". The separators people type are
    // dropped, leaving the digits.
    QString expression = column;
    for (const char *separator : {" ", "-", "(", ")", ".", "/", "+"})
        expression = QStringLiteral("REPLACE(%1, '%2', '')").arg(expression, QLatin1String(separator));
    return expression;
}

QString reversedPhoneDigitsExpression(const QString &column)
{
    return QStringLiteral("REVERSE(%1)").arg(phoneDigitsExpression(column));
}

void AddPendingUserIndex(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, triedAgain(), [&u] {
        // The calendar's task list: one user's tasks in the order they fall
        // due, read from the index instead of sorting every task of the user.
        createIndexIfMissing(u, QStringLiteral("IDX_PENDING_USER_DUE"),
                             QStringLiteral("PENDING (PNAME, DUE_DATE, DUE_TIME)"));
        return true;
    });
}

void AddPhoneDigitIndexes(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, triedAgain(), [&u] {
        // The digits of each phone, reversed, kept by the engine beside the
        // typed number: a number searched with or without its area code is a
        // prefix of the reversed digits, which the index answers. Nothing is
        // written to the rows, so no history entry and no trigger is needed,
        // and the index can never disagree with the number as typed.
        const struct
        {
            const char *index;
            const char *table;
            const char *column;
        } indexes[] = {
            {"IDX_HOUSEHOLD_PHONE_DIGITS", "HOUSEHOLD", "PHONE"},
            {"IDX_HOUSEHOLD_OTHERPHONE_DIGITS", "HOUSEHOLD", "OTHERPHONE"},
            {"IDX_FAMILYMEMBERS_WORK_DIGITS", "FAMILYMEMBERS", "WORKPHONE"},
            {"IDX_FAMILYMEMBERS_CELL_DIGITS", "FAMILYMEMBERS", "CELLPHONE"},
        };
        for (const auto &i : indexes)
            createIndexIfMissing(u, QString::fromLatin1(i.index),
                                 QStringLiteral("%1 COMPUTED BY (%2)")
                                     .arg(QLatin1String(i.table),
                                          reversedPhoneDigitsExpression(QString::fromLatin1(i.column))));
        return true;
    });
}

void AddMemberAgeWindow(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, triedAgain(), [&u] {
        // A member's age changes only on the birthday. The login's refresh
        // looks at the members whose birthday (month and day, indexed) came
        // since the last refresh, and at those without an age, instead of at
        // every member of the agency; a first refresh, or one after a year,
        // still looks at all. The day of the last refresh is kept in a
        // sequence, which no transaction holds up.
        createIndexIfMissing(u, QStringLiteral("IDX_FAMILYMEMBERS_BIRTHDAY"),
                             QStringLiteral("FAMILYMEMBERS COMPUTED BY "
                                            "(EXTRACT(MONTH FROM DOB) * 100 + EXTRACT(DAY FROM DOB))"));
        createIndexIfMissing(u, QStringLiteral("IDX_FAMILYMEMBERS_AGE"), QStringLiteral("FAMILYMEMBERS (AGE)"));
        if (!u.objectExists(QStringLiteral("GEN_FM_AGE_REFRESH_DAY"), QStringLiteral("GENERATOR")))
            u.exec(QStringLiteral("CREATE SEQUENCE GEN_FM_AGE_REFRESH_DAY"));
        u.exec(memberAgeProcedureSql());
        u.exec(QStringLiteral("GRANT USAGE ON SEQUENCE GEN_FM_AGE_REFRESH_DAY TO PROCEDURE P_UTIL_SET_FM_AGE"));
        return true;
    });
}

QString memberAgeProcedureSql()
{
    // AGE_NOW is the age reached by today; the month and day compare as
    // MONTH * 100 + DAY, the expression of the birthday index.
#define AGE_NOW                                                                                              \
    "(EXTRACT(YEAR FROM CURRENT_DATE) - EXTRACT(YEAR FROM DOB) - IIF(EXTRACT(MONTH FROM CURRENT_DATE) * 100 " \
    "+ EXTRACT(DAY FROM CURRENT_DATE) < EXTRACT(MONTH FROM DOB) * 100 + EXTRACT(DAY FROM DOB), 1, 0))"
#define BIRTHDAY "(EXTRACT(MONTH FROM DOB) * 100 + EXTRACT(DAY FROM DOB))"
    return QStringLiteral(
        "CREATE OR ALTER PROCEDURE P_UTIL_SET_FM_AGE\n"
        "AS\n"
        "DECLARE VARIABLE TODAY BIGINT;\n"
        "DECLARE VARIABLE LAST_DAY BIGINT;\n"
        "DECLARE VARIABLE FROM_MD INTEGER;\n"
        "DECLARE VARIABLE TO_MD INTEGER;\n"
        "BEGIN\n"
        "  TODAY = CURRENT_DATE - DATE '2000-01-01';\n"
        "  LAST_DAY = GEN_ID(GEN_FM_AGE_REFRESH_DAY, 0);\n"
        "  IF (LAST_DAY <= 0 OR LAST_DAY > TODAY OR TODAY - LAST_DAY >= 365) THEN\n"
        "  BEGIN\n"
        "    /* Every member: only rows whose age really changes are written. */\n"
        "    UPDATE FAMILYMEMBERS SET AGE = " AGE_NOW "\n"
        "     WHERE DOB > DATE '1899-12-30' AND AGE IS DISTINCT FROM " AGE_NOW ";\n"
        "    /* 1899-12-30 is the empty date of older data: no age. */\n"
        "    UPDATE FAMILYMEMBERS SET AGE = NULL WHERE DOB = DATE '1899-12-30' AND AGE IS NOT NULL;\n"
        "  END\n"
        "  ELSE IF (LAST_DAY < TODAY) THEN\n"
        "  BEGIN\n"
        "    FROM_MD = EXTRACT(MONTH FROM DATE '2000-01-01' + LAST_DAY) * 100\n"
        "            + EXTRACT(DAY FROM DATE '2000-01-01' + LAST_DAY);\n"
        "    TO_MD = EXTRACT(MONTH FROM CURRENT_DATE) * 100 + EXTRACT(DAY FROM CURRENT_DATE);\n"
        "    /* Birthdays after the last refresh's day up to today, across the\n"
        "       turn of the year when it lies between. */\n"
        "    IF (FROM_MD < TO_MD) THEN\n"
        "      UPDATE FAMILYMEMBERS SET AGE = " AGE_NOW "\n"
        "       WHERE " BIRTHDAY " > :FROM_MD AND " BIRTHDAY " <= :TO_MD\n"
        "         AND DOB > DATE '1899-12-30' AND AGE IS DISTINCT FROM " AGE_NOW ";\n"
        "    ELSE\n"
        "      UPDATE FAMILYMEMBERS SET AGE = " AGE_NOW "\n"
        "       WHERE (" BIRTHDAY " > :FROM_MD OR " BIRTHDAY " <= :TO_MD)\n"
        "         AND DOB > DATE '1899-12-30' AND AGE IS DISTINCT FROM " AGE_NOW ";\n"
        "  END\n"
        "  /* Members stored without an age (loaded, not entered). */\n"
        "  UPDATE FAMILYMEMBERS SET AGE = " AGE_NOW " WHERE AGE IS NULL AND DOB > DATE '1899-12-30';\n"
        "  /* Two logins at once may both move the day on: the second puts it\n"
        "     back, and a day past today only means one more full refresh. */\n"
        "  IF (LAST_DAY <> TODAY) THEN\n"
        "  BEGIN\n"
        "    LAST_DAY = GEN_ID(GEN_FM_AGE_REFRESH_DAY, TODAY - LAST_DAY);\n"
        "    IF (LAST_DAY <> TODAY) THEN\n"
        "      LAST_DAY = GEN_ID(GEN_FM_AGE_REFRESH_DAY, TODAY - LAST_DAY);\n"
        "  END\n"
        "END");
#undef AGE_NOW
#undef BIRTHDAY
}

void AddMaintenanceDayIndex(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, triedAgain(), [&u] {
        // The daily maintenance takes its day by moving the one "Renewal"
        // row to today, or by inserting it when it is missing. With the row
        // unique, two workstations that both find it missing cannot both
        // insert it, so only one of them runs. Older databases may hold
        // several rows: the latest (then the newest) one stays.
        u.exec(QStringLiteral(
            "DELETE FROM MAINTENANCERECORD M WHERE M.MAINTENANCETYPE = 'Renewal' AND EXISTS (SELECT 1 FROM "
            "MAINTENANCERECORD O WHERE O.MAINTENANCETYPE = 'Renewal' AND O.PK_ID <> M.PK_ID AND "
            "(COALESCE(O.LASTPERFORMED, DATE '1899-12-30') > COALESCE(M.LASTPERFORMED, DATE '1899-12-30') OR "
            "(COALESCE(O.LASTPERFORMED, DATE '1899-12-30') = COALESCE(M.LASTPERFORMED, DATE '1899-12-30') AND "
            "O.PK_ID > M.PK_ID)))"));
        if (!u.objectExists(QStringLiteral("IDX_MAINTENANCERECORD_DAY"), QStringLiteral("INDEX")))
            u.exec(QStringLiteral("CREATE UNIQUE INDEX IDX_MAINTENANCERECORD_DAY ON MAINTENANCERECORD COMPUTED BY "
                                  "(IIF(MAINTENANCETYPE = 'Renewal', MAINTENANCETYPE, NULL))"));
        return true;
    });
}

} // namespace zqx::schema_steps
