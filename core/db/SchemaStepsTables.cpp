// Upgrade steps that create, empty, re-key or drop whole tables.
#include "SchemaSteps.h"

#include "core/app/Errors.h"
#include "core/db/SchemaUpgrader.h"
#include "core/db/SqlScript.h"
#include "core/app/TraceLog.h"

namespace zqx::schema_steps {

using OnFailure = SchemaUpgrader::OnFailure;
using Rules = SchemaUpgrader::Rules;

namespace {

// Obsolete tables of the former lead module, children before parents.
const QStringList &leadTables()
{
    // A function-local static, built on first use and shared by every call. DropLeadTablesIfExists
    // walks it front to back, so reordering the list changes the drop order.
    static const QStringList names{
        QStringLiteral("LEAD_MAPPING_DETAIL"), QStringLiteral("LEAD_MAPPING_MASTER"), QStringLiteral("LEAD_STAGE"),
        QStringLiteral("LEAD_MEMBERS"),        QStringLiteral("LEAD_EVENTS"),         QStringLiteral("LEAD_INTERESTS"),
        QStringLiteral("LEAD"),
    };
    return names;
}

} // namespace

// A recorded step: once its key is in MAINTENANCERECORD, recordKeyedStep skips it entirely. The
// script holds one EXECUTE BLOCK per listed table, seven in all, each dropping its table only when
// RDB$RELATIONS names it.
void DropLeadTablesIfExists(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, Rules{}, [&u] {
        // SET TERM makes ^ the statement end, so the semicolons inside each block do not cut it
        // short. The closing SET TERM restores the semicolon.
        QString script = QStringLiteral("SET TERM ^ ;\n");
        // The name is upper-cased to match how unquoted names are stored in RDB$RELATIONS; LEAD
        // gives the test RDB$RELATION_NAME = 'LEAD' and the statement DROP TABLE LEAD.
        for (const QString &table : leadTables())
            script += QStringLiteral("EXECUTE BLOCK AS\n"
                                     "BEGIN\n"
                                     "  IF (EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1')) THEN\n"
                                     "  BEGIN\n"
                                     "    EXECUTE STATEMENT 'DROP TABLE %1';\n"
                                     "  END\n"
                                     "END^\n")
                          .arg(table.toUpper());
        script += QStringLiteral("SET TERM ; ^\n");
        // Each block looks before it drops, so a run broken off half-way
        // simply goes on at the next start.
        u.runEachCommitted(SqlScript::split(script));
        // True even when no table existed, so a database that never had these tables is recorded
        // as done as well.
        return true;
    });
}

// Keyed on the object, not on a record: objectKeyedStep skips the work whenever a TABLE named
// USER_SESSIONS exists and writes no MAINTENANCERECORD row, so the key only labels a failure.
void CreateUserSessionsTable(SchemaUpgrader &u, const QString &key)
{
    u.objectKeyedStep(key, QStringLiteral("USER_SESSIONS"), QStringLiteral("TABLE"), Rules{}, [&u] {
        // The login time is the server's, like the heartbeat's LAST_SEEN, so
        // the sessions of different computers compare.
        QStringList script{QStringLiteral("CREATE TABLE USER_SESSIONS (\n"
                                          "  USER_NAME D_STR_080 NOT NULL,\n"
                                          "  MACHINE_NAME D_STR_128 NOT NULL,\n"
                                          "  LOGIN_TIME D_TIMESTAMP DEFAULT CURRENT_TIMESTAMP,\n"
                                          "  LAST_SEEN D_TIMESTAMP,\n"
                                          "  ACTIVE_FLAG D_BOOL_NOT_NULL_DEFAULT_TRUE,\n"
                                          "  PRIMARY KEY (USER_NAME, MACHINE_NAME)\n"
                                          ")")};
        // tableGrants appends its four GRANT statements after the CREATE, and all of them go to
        // runInTransaction together.
        script << SchemaUpgrader::tableGrants(QStringLiteral("USER_SESSIONS"));
        u.runInTransaction(script);
    });
}

void Create_CallLogTable(SchemaUpgrader &u, const QString &key)
{
    Rules rules;
    // MessageAndGoOn: handleFailure notes the failure as already shown, so it is left out of the
    // end-of-run list, shows failureText followed by the server's message, and lets the run go on
    // to the next step.
    rules.onFailure = OnFailure::MessageAndGoOn;
    rules.failureText = QStringLiteral("Create_CallLogTable failed: ");
    u.objectKeyedStep(key, QStringLiteral("CALL_LOG"), QStringLiteral("TABLE"), rules, [&u] {
        // One transaction: the table never exists without its key, indexes,
        // generator, trigger and grants.
        QStringList script{
            QStringLiteral("CREATE TABLE CALL_LOG (\n"
                           "  PK_ID D_KEY_PRIMARY NOT NULL,\n"
                           "  FK_ID D_KEY_FOREIGN,\n"
                           "  CALL_DIRECTION D_STR_003,\n"
                           "  CALL_DATE D_DATE,\n"
                           "  PHONE D_PHONE_W_AC,\n"
                           "  LOCATION D_STR_006,\n"
                           "  STATUS D_STATUS,\n"
                           "  LASTNAME D_NAME_LAST,\n"
                           "  FIRSTNAME D_NAME_FIRST,\n"
                           "  FULLNAME D_NAME_FULL,\n"
                           "  EMAIL D_EMAIL,\n"
                           "  SUBJECT D_EVENTCAPTION,\n"
                           "  SUMMARY D_BLOB_TEXT,\n"
                           "  START_TIME D_TIME,\n"
                           "  DURATION D_STR_015,\n"
                           "  PRODUCER_CODE D_ID_USER,\n"
                           "  PRODUCER_NAME D_NAME_FULL,\n"
                           "  FOLLOW_UP D_BOOL_ALLOW_NULL,\n"
                           "  FOLLOW_UP_FK_MEMBER_ID D_KEY_FOREIGN,\n"
                           "  FOLLOW_UP_MEMBERNAME D_NAME_FULL,\n"
                           "  FOLLOW_UP_DATESTAMP TIMESTAMP,\n"
                           "  FOLLOW_UP_NOTES D_BLOB_TEXT\n"
                           ")"),
            QStringLiteral("ALTER TABLE CALL_LOG ADD CONSTRAINT PK_CALL_LOG PRIMARY KEY (PK_ID)"),
            QStringLiteral("CREATE INDEX IDX_CALL_LOG_FIRSTNAME ON CALL_LOG (FIRSTNAME)"),
            QStringLiteral("CREATE INDEX IDX_CALL_LOG_LASTNAME ON CALL_LOG (LASTNAME)"),
            QStringLiteral("CREATE INDEX IDX_CALL_LOG_DATE ON CALL_LOG (CALL_DATE)"),
        };
        // Added only when missing: a generator or trigger of that name already in the database
        // would make its CREATE fail, and with it the whole script.
        if (!u.objectExists(QStringLiteral("GEN_CALL_ID"), QStringLiteral("GENERATOR")))
            script << QStringLiteral("CREATE GENERATOR GEN_CALL_ID");
        if (!u.objectExists(QStringLiteral("TRG_CALLER_ID_BI"), QStringLiteral("TRIGGER")))
            script << QStringLiteral("CREATE TRIGGER TRG_CALLER_ID_BI FOR CALL_LOG\n"
                                     "ACTIVE BEFORE INSERT POSITION 0\n"
                                     "AS\n"
                                     "BEGIN\n"
                                     "  IF (NEW.PK_ID IS NULL) THEN NEW.PK_ID = NEXT VALUE FOR GEN_CALL_ID;\n"
                                     "END");
        // The table grants come before the sequence grant, all inside the same single script.
        script << SchemaUpgrader::tableGrants(QStringLiteral("CALL_LOG"));
        // The server checks the sequence's use against the trigger's own
        // rights, as for every key trigger of the base schema.
        script << QStringLiteral("GRANT USAGE ON SEQUENCE GEN_CALL_ID TO TRIGGER TRG_CALLER_ID_BI");
        u.runInTransaction(script);
    });
}

void Create_UserText_Table(SchemaUpgrader &u, const QString &key)
{
    // Like the other object-keyed steps, it does nothing once a USER_TEXT table exists, whatever
    // its columns are.
    u.objectKeyedStep(key, QStringLiteral("USER_TEXT"), QStringLiteral("TABLE"), Rules{}, [&u] {
        QStringList script{
            QStringLiteral("CREATE TABLE USER_TEXT (ID D_AL3_STR_015, USER_TEXT_FIELD D_BLOB_TEXT)"),
            QStringLiteral("CREATE INDEX IDX_TEXT_ID ON USER_TEXT (ID)"),
        };
        script << SchemaUpgrader::tableGrants(QStringLiteral("USER_TEXT"));
        u.runInTransaction(script);
    });
}

void DropAIResourceCatalog(SchemaUpgrader &u, const QString &key)
{
    Rules rules;
    // StopsRun makes handleFailure rethrow the message as an Error, so run() shows its dialog and
    // stops. With failingRecordStops, an error while writing the record propagates unchanged
    // instead of going through handleFailure.
    rules.onFailure = OnFailure::StopsRun;
    rules.failingRecordStops = true;
    u.recordKeyedStep(key, rules, [&u] {
        // Returning true with no work records the key, so a database without the table is marked
        // done.
        if (!u.objectExists(QStringLiteral("AI_RESOURCE_CATALOG"), QStringLiteral("TABLE")))
            return true;
        // The dependants go one by one, each failure ignored (some
        // databases never had them); the table itself must go.
        auto dropQuietly = [&u](const QString &name, const QString &type, const QString &statement) {
            // The existence check sits inside the try as well, so a failing check is only traced
            // and the drop is skipped.
            try {
                if (u.objectExists(name, type))
                    u.exec(statement);
            } catch (const Error &e) {
                // traceFailure only writes the log: it neither sets m_failed nor adds to the
                // end-of-run list, so these failures leave run()'s result untouched.
                u.traceFailure(statement, e.message());
            }
        };
        dropQuietly(QStringLiteral("BI_AI_RESOURCE_CATALOG"), QStringLiteral("TRIGGER"),
                    QStringLiteral("DROP TRIGGER BI_AI_RESOURCE_CATALOG"));
        // The three index names are plain ASCII literals, turned into both the lookup name and the
        // DROP statement.
        for (const char *index : {"IDX_RESOURCE_TYPE", "IDX_ACTIVE", "IDX_RESOURCE_INDEX"})
            dropQuietly(QString::fromLatin1(index), QStringLiteral("INDEX"),
                        QStringLiteral("DROP INDEX ") + QString::fromLatin1(index));
        // Not guarded: an Error here leaves the lambda, and StopsRun ends the run without a
        // record. At the next start, the dependants already dropped fail their existence checks
        // and are skipped, and the table drop is tried again.
        u.exec(QStringLiteral("DROP TABLE AI_RESOURCE_CATALOG"));
        // Dropped after the table, and only when it exists.
        dropQuietly(QStringLiteral("GEN_AI_RESOURCE_CATALOG_ID"), QStringLiteral("GENERATOR"),
                    QStringLiteral("DROP GENERATOR GEN_AI_RESOURCE_CATALOG_ID"));
        return true;
    });
}

void EmptyUserSessionTable(SchemaUpgrader &u, const QString &key)
{
    // Keyed by record, so every row is deleted once per database, not at every start.
    u.recordKeyedStep(key, Rules{}, [&u] {
        u.exec(QStringLiteral("DELETE FROM USER_SESSIONS"));
        return true;
    });
}

void UpgradeUserSessionsAddSessionID(SchemaUpgrader &u, const QString &key)
{
    // Logged at every start, before recordKeyedStep checks whether the step is already recorded.
    WriteLog(QStringLiteral("UpgradeUserSessionsAddSessionID"));
    Rules rules;
    // MessageAndStop shows the message itself and throws ShownStop, which run() recognises so it
    // does not show a second dialog. failingCheckStops lets an error reading MAINTENANCERECORD
    // propagate instead of being noted and skipped.
    rules.onFailure = OnFailure::MessageAndStop;
    rules.failureText = QStringLiteral("UpgradeUserSessionsAddSessionID failed: ");
    rules.failingCheckStops = true;
    u.recordKeyedStep(key, rules, [&u] {
        const QString table = QStringLiteral("USER_SESSIONS");
        // The rows go first: the new key column admits no empty value.
        QStringList first{QStringLiteral("DELETE FROM USER_SESSIONS")};
        // scalar returns a null QVariant when no primary key exists, which becomes an empty text;
        // trimmed removes the padding of the system table's name column.
        const QString oldKey = u.scalar(QStringLiteral("SELECT RDB$CONSTRAINT_NAME FROM RDB$RELATION_CONSTRAINTS "
                                                       "WHERE RDB$RELATION_NAME = 'USER_SESSIONS' "
                                                       "AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"))
                                   .toString()
                                   .trimmed();
        // Only a key under some other name is dropped; an existing PK_USER_SESSIONS is kept, and
        // the second transaction's check then leaves it alone.
        if (!oldKey.isEmpty() && oldKey != QLatin1String("PK_USER_SESSIONS"))
            first << QStringLiteral("ALTER TABLE USER_SESSIONS DROP CONSTRAINT \"%1\"").arg(oldKey);
        // addColumnIfMissing only appends an ALTER when the column is absent, so rerunning after a
        // failed second transaction adds nothing twice.
        u.addColumnIfMissing(first, table, QStringLiteral("PRODUCER"), QStringLiteral("D_NAME_FULL"));
        u.addColumnIfMissing(first, table, QStringLiteral("SESSION_ID"), QStringLiteral("D_AL3_STR_040 NOT NULL"));
        // Committed before the key is built. If the second transaction fails, the key stays
        // unrecorded; on the rerun the old key is already gone and the columns exist, so only the
        // DELETE repeats.
        u.runInTransaction(first);

        // The new key and index name columns committed above.
        QStringList second;
        if (!u.objectExists(QStringLiteral("PK_USER_SESSIONS"), QStringLiteral("CONSTRAINT")))
            second << QStringLiteral("ALTER TABLE USER_SESSIONS ADD CONSTRAINT PK_USER_SESSIONS PRIMARY KEY (SESSION_ID)");
        if (!u.objectExists(QStringLiteral("IDX_USER_SESSIONS_USER_MACHINE"), QStringLiteral("INDEX")))
            second << QStringLiteral(
                "CREATE INDEX IDX_USER_SESSIONS_USER_MACHINE ON USER_SESSIONS (USER_NAME, MACHINE_NAME)");
        // runInTransaction skips an empty list, which is what a rerun gets when both objects
        // already exist.
        u.runInTransaction(second);
        return true;
    });
}

// Not a keyed step: run() calls it at every start from its list of checks, and it records nothing.
void EnsureSessionLoginTimeDefault(SchemaUpgrader &u)
{
    if (!u.columnExists(QStringLiteral("USER_SESSIONS"), QStringLiteral("LOGIN_TIME")))
        return;
    const QVariant source = u.scalar(QStringLiteral("SELECT RDB$DEFAULT_SOURCE FROM RDB$RELATION_FIELDS "
                                                    "WHERE RDB$RELATION_NAME = 'USER_SESSIONS' "
                                                    "AND RDB$FIELD_NAME = 'LOGIN_TIME'"));
    // A column with no default has a null RDB$DEFAULT_SOURCE; a blank text is taken as no default
    // too. Only then is CURRENT_TIMESTAMP set, so an existing default of any kind is kept.
    if (source.isNull() || source.toString().trimmed().isEmpty())
        u.exec(QStringLiteral("ALTER TABLE USER_SESSIONS ALTER LOGIN_TIME SET DEFAULT CURRENT_TIMESTAMP"));
}

} // namespace zqx::schema_steps
