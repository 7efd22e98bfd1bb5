// Upgrade steps that add columns and domains or change a column's domain.
//
// Every addition looks in the catalogue first, so a step that failed after
// some of its columns were added completes at the next start instead of
// failing on the first column for ever. Columns are added in one transaction
// and committed before a later statement of the step fills them: the server
// applies metadata changes only at commit.
#include "SchemaSteps.h"

#include "core/app/Errors.h"
#include "core/app/PasswordHash.h"
#include "core/db/SchemaUpgrader.h"

#include <QPair>
#include <QSqlError>

namespace zqx::schema_steps {

using OnFailure = SchemaUpgrader::OnFailure;
using Rules = SchemaUpgrader::Rules;

namespace {

struct Column
{
    const char *name;
    const char *definition;
};

// Adds the missing ones of `columns` to `table` in one transaction.
void addColumns(SchemaUpgrader &u, const QString &table, std::initializer_list<Column> columns)
{
    QStringList script;
    for (const Column &c : columns)
        u.addColumnIfMissing(script, table, QString::fromLatin1(c.name), QString::fromLatin1(c.definition));
    u.runInTransaction(script);
}

// The column takes `domain` unless it has it already. The server refuses
// writes to its catalogue, so the column's type is altered instead.
void changeColumnDomain(SchemaUpgrader &u, const QString &table, const QString &column, const QString &domain)
{
    if (u.columnDomain(table, column).compare(domain, Qt::CaseInsensitive) == 0)
        return;
    u.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, domain));
}

Rules goesOn()
{
    return Rules{};
}

// Work that failed is not recorded (the next start tries again), but a record
// that cannot be written stops the run.
Rules goesOnButRecordMustSucceed()
{
    Rules rules;
    rules.onFailure = OnFailure::GoesOn;
    rules.failingRecordStops = true;
    return rules;
}

Rules stopsRun()
{
    Rules rules;
    rules.onFailure = OnFailure::StopsRun;
    return rules;
}

void addBilling(SchemaUpgrader &u, const QString &key, const QString &table, const QString &routine)
{
    Rules rules;
    rules.onFailure = OnFailure::MessageAndStop;
    rules.failureText = routine + QStringLiteral(" failed: ");
    rules.failingCheckStops = true;
    u.recordKeyedStep(key, rules, [&u, table] {
        QStringList add;
        u.addColumnIfMissing(add, table, QStringLiteral("BILLING"), QStringLiteral("D_STR_010 DEFAULT 'Direct'"));
        u.runInTransaction(add);
        u.runInTransaction({QStringLiteral("UPDATE %1 SET BILLING = 'Direct' WHERE BILLING IS NULL").arg(table)});
        return true;
    });
}

} // namespace

void AddDate_ModifiedToPending(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("PENDING"), {{"DATE_MODIFIED", "D_DATE"}});
        return true;
    });
}

void Add_Endorsement_Cost(SchemaUpgrader &u, const QString &key)
{
    Rules rules;
    rules.onFailure = OnFailure::GoesOn;
    rules.exclusive = true;
    rules.abortWhenNotExclusive = true;
    u.recordKeyedStep(key, rules, [&u] {
        // One table at a time; a table that has the column already is no
        // reason to leave the others without it.
        for (const char *table : {"DETA_ENDORSEMENTS", "DETB_ENDORSEMENTS", "DETC_ENDORSEMENTS", "DETF_ENDORSEMENTS",
                                  "DETW_ENDORSEMENTS", "ENDORSEMENTLIST"})
            addColumns(u, QString::fromLatin1(table), {{"COST", "D_NUM_CURRENCY"}});
        return true;
    });
}

void ChangeBldgInfoBldg_TypeDomain(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        changeColumnDomain(u, QStringLiteral("BLDGINFO"), QStringLiteral("BLDG_TYPE"), QStringLiteral("D_STR_015"));
        return true;
    });
}

void Add_SMS_TextMessageFields(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        QStringList add;
        const QString producers = QStringLiteral("PRODUCERS");
        for (const Column &c : {Column{"SMSVENDOR", "D_STR_020"}, Column{"SMSUSERNAME", "D_STR_020"},
                                Column{"SMSPASSWORD", "D_STR_020"}, Column{"SMSAUTH", "D_STR_050"},
                                Column{"SMSFROM", "D_STR_020"}, Column{"SMSSID", "D_STR_050"},
                                Column{"BSMSPERMISSION", "D_BOOL_NOT_NULL_DEFAULT_FALSE"},
                                Column{"SMSADDONTEXT", "D_AL3_STR_075"}})
            u.addColumnIfMissing(add, producers, QString::fromLatin1(c.name), QString::fromLatin1(c.definition));
        u.addColumnIfMissing(add, QStringLiteral("FAMILYMEMBERS"), QStringLiteral("SMSOPTIN"),
                             QStringLiteral("D_BOOL_NOT_NULL_DEFAULT_TRUE"));
        u.runInTransaction(add);

        QStringList fill;
        for (const char *column : {"SMSVENDOR", "SMSUSERNAME", "SMSPASSWORD", "SMSAUTH", "SMSFROM", "SMSSID"})
            fill << QStringLiteral("UPDATE PRODUCERS SET %1 = '' WHERE %1 IS NULL").arg(QLatin1String(column));
        fill << QStringLiteral("UPDATE PRODUCERS SET SMSADDONTEXT = "
                               "'Replies to this message are not monitored. Please do not reply.' "
                               "WHERE SMSADDONTEXT IS NULL")
             << QStringLiteral("UPDATE PRODUCERS SET BSMSPERMISSION = 'N' WHERE BSMSPERMISSION IS NULL")
             << QStringLiteral("UPDATE FAMILYMEMBERS SET SMSOPTIN = 'Y' WHERE SMSOPTIN IS NULL");
        u.runInTransaction(fill);
        return true;
    });
}

void AddOdometerToPersonalAuto(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("DETA_AUTOS"),
                   {{"ODO_READING", "D_NUM_INTEGER"},
                    {"VEH_MILES", "D_NUM_INTEGER"},
                    {"ODO_VERIFY_DATE", "D_DATE"},
                    {"ODO_INSPECTOR", "D_ID_PRODUCER"}});
        return true;
    });
}

void Add_CarrierLogInFields(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("CARRIERS"), {{"USERLOGINID", "D_STR_030"}, {"USERLOGINPW", "D_STR_030"}});
        return true;
    });
}

void Add_PhoneLblFields(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("HOUSEHOLD"),
                   {{"PHONECAPTION_MAIN", "D_TITLE"}, {"PHONECAPTION_OTHER", "D_TITLE"}});
        u.runInTransaction(
            {QStringLiteral("UPDATE HOUSEHOLD SET PHONECAPTION_MAIN = 'Main Phone' WHERE PHONECAPTION_MAIN IS NULL"),
             QStringLiteral(
                 "UPDATE HOUSEHOLD SET PHONECAPTION_OTHER = 'Other Phone' WHERE PHONECAPTION_OTHER IS NULL")});
        return true;
    });
}

void AddReminderCount(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, stopsRun(), [&u] {
        addColumns(u, QStringLiteral("PENDING"), {{"REMINDERCOUNT", "D_NUM_INTEGER"}});
        return true;
    });
}

void AddDomainPercentFractional(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        if (!u.objectExists(QStringLiteral("D_NUM_PERCENT_FRACTIONAL"), QStringLiteral("DOMAIN")))
            u.exec(QStringLiteral(
                "CREATE DOMAIN D_NUM_PERCENT_FRACTIONAL AS DECIMAL(4,3) CHECK (VALUE >= 0.0 AND VALUE <= 1.0)"));
        return true;
    });
}

void ChangeCommissionPercentDomain(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        const QString table = QStringLiteral("POLICYDAT");
        for (const char *prefix : {"NEWTIER", "RENTIER"}) {
            for (int tier = 1; tier <= 5; ++tier) {
                const QString column = QStringLiteral("%1%2PCT").arg(QLatin1String(prefix)).arg(tier);
                changeColumnDomain(u, table, column, QStringLiteral("D_NUM_PERCENT_FRACTIONAL"));
                // A rate typed as a whole percent (15 for 15 %) is no fraction
                // the new domain admits; it becomes the fraction it meant,
                // exactly now that three places are kept.
                u.exec(QStringLiteral("UPDATE POLICYDAT SET %1 = %1 / 100 WHERE %1 > 1 AND %1 <= 100").arg(column));
            }
        }
        return true;
    });
}

void AddProducerToVehTbl(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, stopsRun(), [&u] {
        addColumns(u, QStringLiteral("DETA_AUTOS"), {{"PRODUCER", "D_ID_PRODUCER"}});
        return true;
    });
}

void AddVehicleDeletedAlone(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, stopsRun(), [&u] {
        // Hiding an auto policy hides its live vehicles with the same status
        // as a vehicle deleted on its own; the mark on the second tells the
        // two apart, so an undelete brings back only the vehicles that went
        // with the policy. Rows hidden before the mark existed carry none and
        // come back as they always did.
        addColumns(u, QStringLiteral("DETA_AUTOS"), {{"DELETED_ALONE", "CHAR(1)"}});
        return true;
    });
}

void WidenSmsPasswordColumn(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        // The text-message password is stored encrypted; its protected form
        // (nonce, tag and cipher text in base 64) is longer than the password.
        changeColumnDomain(u, QStringLiteral("PRODUCERS"), QStringLiteral("SMSPASSWORD"), QStringLiteral("D_STR_255"));
        return true;
    });
}

void AddDomainForDocManImages(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        if (!u.objectExists(QStringLiteral("D_BLOB_BINARY_IMAGES"), QStringLiteral("DOMAIN")))
            u.exec(QStringLiteral("CREATE DOMAIN D_BLOB_BINARY_IMAGES AS BLOB SUB_TYPE 0 SEGMENT SIZE 8192"));
        return true;
    });
}

void AddDocManImageBlob(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, stopsRun(), [&u] {
        // Keyed by the column: a database that has it gets no key.
        if (u.columnExists(QStringLiteral("ZQXIMG"), QStringLiteral("DOCUMENT_FILES")))
            return false;
        u.exec(QStringLiteral("ALTER TABLE ZQXIMG ADD DOCUMENT_FILES D_BLOB_BINARY_IMAGES"));
        return true;
    });
}

void AddPendingNotification(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("PENDING"),
                   {{"NOTIFY", "D_BOOL_NOT_NULL_DEFAULT_FALSE DEFAULT 'N' CHECK (NOTIFY IN ('Y', 'N'))"},
                    {"NOTIFY_RECIPIENT", "D_ID_PRODUCER"},
                    {"NOTIFY_DUE_DATE", "D_DATE"},
                    {"NOTICE_SENT", "D_BOOL_NOT_NULL_DEFAULT_FALSE DEFAULT 'N' CHECK (NOTICE_SENT IN ('Y', 'N'))"}});
        return true;
    });
}

void AddExtension(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        if (u.columnExists(QStringLiteral("ZQXIMG"), QStringLiteral("EXTENSION")))
            return false;
        u.exec(QStringLiteral("ALTER TABLE ZQXIMG ADD EXTENSION D_STR_003"));
        return true;
    });
}

void ChangePendDescriptionDomainTo_2000(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOnButRecordMustSucceed(), [&u] {
        changeColumnDomain(u, QStringLiteral("PENDING"), QStringLiteral("DESCRIPTION"), QStringLiteral("D_STR_2000"));
        return true;
    });
}

void AddHistoryToPending(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("PENDING"), {{"HISTORY", "D_BLOB_TEXT"}});
        return true;
    });
}

void AddProducerAIPermission(SchemaUpgrader &u, const QString &key)
{
    u.recordKeyedStep(key, goesOn(), [&u] {
        addColumns(u, QStringLiteral("PRODUCERS"), {{"BAI_ASSISTANT", "D_BOOL_NOT_NULL_DEFAULT_TRUE"}});
        // A position past the last column puts it last.
        u.runEachCommitted({QStringLiteral("ALTER TABLE PRODUCERS ALTER COLUMN BAI_ASSISTANT POSITION 56"),
                            QStringLiteral("UPDATE PRODUCERS SET BAI_ASSISTANT = 'Y'")});
        return true;
    });
}

void AddBillingToAuto(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETA"), QStringLiteral("AddBillingToAuto"));
}

void AddBillingToBoat(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETB"), QStringLiteral("AddBillingToBoat"));
}

void AddBillingToCommercial(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETC"), QStringLiteral("AddBillingToCommercial"));
}

void AddBillingToEQuake(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETEQ"), QStringLiteral("AddBillingToEarthquake"));
}

void AddBillingToFire(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETF"), QStringLiteral("AddBillingToFire"));
}

void AddBillingToUmbrella(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETU"), QStringLiteral("AddBillingToUmbrella"));
}

void AddBillingToWorkComp(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETW"), QStringLiteral("AddBillingToWorkComp"));
}

void AddBillingToSurp(SchemaUpgrader &u, const QString &key)
{
    addBilling(u, key, QStringLiteral("DETS"), QStringLiteral("AddBillingToSurp"));
}

void EnsureProducerPasswordWidth(SchemaUpgrader &u)
{
    const QVariant length = u.scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                                                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                    "WHERE RF.RDB$RELATION_NAME = 'PRODUCERS' "
                                                    "AND RF.RDB$FIELD_NAME = 'PW'"));
    if (!length.isNull() && length.toInt() < kProducerPasswordLength)
        u.exec(QStringLiteral("ALTER TABLE PRODUCERS ALTER COLUMN PW TYPE D_STR_%1").arg(kProducerPasswordLength));
}

void EnsureAdminListPasswordsHashed(SchemaUpgrader &u)
{
    const QList<QVariantList> rows =
        u.rows(QStringLiteral("SELECT PK_ID, ITEM_VALUE FROM Z_LISTS WHERE TOPIC_NAME = 'ADMINPW'"));
    QList<QPair<QVariant, QString>> clear;
    for (const QVariantList &row : rows) {
        const QString value = row.value(1).toString();
        if (!value.isEmpty() && !IsPasswordHash(value))
            clear.append({row.value(0), HashPassword(value)});
    }
    if (clear.isEmpty())
        return;
    if (!u.db().transaction())
        throw Error(QStringLiteral("A transaction could not be started."));
    try {
        for (const auto &[key, hash] : clear)
            u.exec(QStringLiteral("UPDATE Z_LISTS SET ITEM_VALUE = :V WHERE PK_ID = :K"),
                   {{QStringLiteral("V"), hash}, {QStringLiteral("K"), key}});
    } catch (...) {
        u.db().rollback();
        throw;
    }
    if (!u.db().commit()) {
        const QString message = u.db().lastError().text();
        u.db().rollback();
        throw Error(message);
    }
}

} // namespace zqx::schema_steps
