/*
 * Runs the numbered schema upgrade list against one open connection and supplies the helpers its
 * steps call. ModifyDatabaseIfNeeded builds a SchemaUpgrader and calls run(), which walks steps()
 * in order. recordKeyedStep decides by a MAINTENANCERECORD row, and objectKeyedStep by whether a
 * named object exists, whether a step's work is done. Both pass a thrown Error to handleFailure,
 * which acts according to the step's Rules. Failures the run goes on past collect in m_failed and
 * m_unreported and are shown once at the end. Process-wide statics hold a termination flag and
 * handlers the application installs; isExclusive uses them to close the connection and ask the
 * program to end.
 */
#include "SchemaUpgrader.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/db/SchemaSteps.h"
#include "core/data/SilentAbort.h"
#include "core/db/SqlScript.h"
#include "core/app/TraceLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QSysInfo>

namespace zqx {

namespace {

// A failure that ends the run after the step has already shown it.
class ShownStop : public Error
{
public:
    using Error::Error;
};

// Function-local statics shared by the whole process, so the flag and the handlers below outlive
// any one SchemaUpgrader.
bool &terminationFlag()
{
    static bool flag = false;
    return flag;
}

std::function<void()> &terminationHandler()
{
    static std::function<void()> handler;
    return handler;
}

std::function<void()> &sessionRowRemover()
{
    static std::function<void()> remover;
    return remover;
}

ConnectionListPresenter &connectionListPresenter()
{
    static ConnectionListPresenter presenter;
    return presenter;
}

// The flag is set before the handler runs, so the handler already sees terminationRequested() as
// true.
void requestTermination()
{
    terminationFlag() = true;
    if (terminationHandler())
        terminationHandler()();
}

// Prefers the server's own text and falls back to the driver's combined text when that is blank.
QString serverMessage(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// Each map key gets a colon prefix when bound: {"ObjName", ...} binds :ObjName. A failure in
// prepare or exec throws an Error carrying the server's message.
QSqlQuery prepared(QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw Error(serverMessage(query.lastError()));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw Error(serverMessage(query.lastError()));
    return query;
}

// The fallback used when no presenter is installed: it shows the same text in a plain message
// dialog.
void showConnectionListAsMessage(QSqlDatabase &db)
{
    MyMessageDialog(activeUserConnectionsText(db), mtInformation, tcbOk, QStringLiteral("Active User Connections"));
}

} // namespace

// Maps each supported type to its system table; TABLE and VIEW share RDB$RELATIONS and differ only
// in whether RDB$VIEW_BLR is null. The name is trimmed and upper-cased before binding, so it
// matches names stored in capitals.
bool ObjectExistsInDB(QSqlDatabase &db, const QString &objectName, const QString &objectType)
{
    const QString kind = objectType.trimmed().toUpper();
    QString sql;
    if (kind == QLatin1String("TABLE"))
        sql = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :ObjName AND RDB$VIEW_BLR IS NULL");
    else if (kind == QLatin1String("VIEW"))
        sql = QStringLiteral(
            "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :ObjName AND RDB$VIEW_BLR IS NOT NULL");
    else if (kind == QLatin1String("GENERATOR"))
        sql = QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :ObjName");
    else if (kind == QLatin1String("TRIGGER"))
        sql = QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :ObjName");
    else if (kind == QLatin1String("INDEX"))
        sql = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :ObjName");
    else if (kind == QLatin1String("DOMAIN"))
        sql = QStringLiteral("SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = :ObjName");
    else if (kind == QLatin1String("PROCEDURE"))
        sql = QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :ObjName");
    else if (kind == QLatin1String("CONSTRAINT"))
        sql = QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = :ObjName");
    else
        throw Error(QStringLiteral("Unsupported object type: %1").arg(objectType));
    QSqlQuery query = prepared(db, sql, {{QStringLiteral("ObjName"), objectName.trimmed().toUpper()}});
    // True when at least one row matched.
    return query.next();
}

// Returns true with no side effect when no other user attachment exists. Otherwise it warns, shows
// the connection list, closes this connection and requests termination, and callers must treat the
// closed connection as the end of the run.
bool isExclusive(QSqlDatabase &db)
{
    int others = 0;
    {
        // The server's own attachments (cache writer, garbage collector) carry
        // the system flag; only people's programs count.
        QSqlQuery query = prepared(db,
                                   QStringLiteral("SELECT COUNT(*) AS CONNECTION_COUNT FROM MON$ATTACHMENTS "
                                                  "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                  "AND MON$SYSTEM_FLAG = 0"),
                                   {});
        // No row leaves the count at zero, which counts as exclusive.
        if (query.next())
            others = query.value(0).toInt();
    }
    if (others <= 0)
        return true;

    WriteLog(QStringLiteral("isExclusive: %1 other connection(s) found.").arg(others));
    ZQXTaskDlg(QStringLiteral("ALL OTHER USERS MUST LOG OUT OF ZQX.") + QStringLiteral("\n\n")
                   + QStringLiteral("A database update failed because it requires exclusive access. ")
                   + QStringLiteral("\n\n")
                   + QStringLiteral("YOU must make sure nobody else is logged in, or trying to log in."),
               mtWarning, tcbOk, QStringLiteral("A C T I O N    R E Q U I R E D"), QStringLiteral("I M P O R T A N T:"));
    // An installed presenter replaces the plain message dialog.
    if (connectionListPresenter())
        connectionListPresenter()(db);
    else
        showConnectionListAsMessage(db);
    // Closing here is how run() learns to stop: it checks m_db.isOpen() after every step.
    db.close();
    requestTermination();
    // Lets pending events, including any queued by the termination handler, be processed before
    // returning.
    QCoreApplication::processEvents();
    return false;
}

// Lists every non-system attachment, this one included, numbered from 1 and ordered by remote
// address, under a line naming this computer.
QString activeUserConnectionsText(QSqlDatabase &db)
{
    QStringList lines;
    lines << QStringLiteral(" Your computer's name is \"") + QSysInfo::machineHostName() + QStringLiteral(".\" ")
            + QStringLiteral("  No duplicate computers allowed.");
    try {
        QSqlQuery query = prepared(db,
                                   QStringLiteral("SELECT a.MON$ATTACHMENT_ID, a.MON$USER, a.MON$REMOTE_ADDRESS, "
                                                  "a.MON$REMOTE_PID, a.MON$TIMESTAMP FROM MON$ATTACHMENTS a "
                                                  "WHERE a.MON$SYSTEM_FLAG = 0 ORDER BY a.MON$REMOTE_ADDRESS"),
                                   {});
        int n = 0;
        while (query.next()) {
            ++n;
            QString user;
            QString domain;
            const QVariant pid = query.value(3);
            // A null PID skips the lookup. Otherwise the user comes from the process, then from
            // the remote address, then from the database user.
            const bool found = !pid.isNull() && GetUserAndDomainFromPID(pid.toLongLong(), user, domain);
            QString who = found ? user : query.value(2).toString().trimmed();
            if (who.isEmpty())
                who = query.value(1).toString().trimmed();
            const QDateTime stamp = query.value(4).toDateTime();
            // Today's connections show the time only; older ones show the date and the time.
            const QString when = stamp.date() == QDate::currentDate()
                ? QStringLiteral(" connected today at ") + stamp.toString(QStringLiteral("h:mm:ss."))
                : QStringLiteral("connected on ") + stamp.toString(QStringLiteral("M/d/yyyy")) + QStringLiteral(" at ")
                    + stamp.toString(QStringLiteral("h:mm:ss."));
            QString line = QString::number(n) + QStringLiteral(") ") + who + when;
            if (found && !domain.isEmpty())
                line += QStringLiteral("\t   Computer: \"") + domain + QStringLiteral(".\"");
            lines << line;
        }
    } catch (const Error &e) {
        // A failing query adds an error line instead of throwing, so the caller still gets the
        // host line.
        lines << QStringLiteral("Error reading connection record: ") + e.message();
    }
    return lines.join(QLatin1Char('\n'));
}

bool terminationRequested()
{
    return terminationFlag();
}

void clearTerminationRequest()
{
    terminationFlag() = false;
}

void setTerminationHandler(std::function<void()> handler)
{
    terminationHandler() = std::move(handler);
}

void setSessionRowRemover(std::function<void()> remover)
{
    sessionRowRemover() = std::move(remover);
}

void setConnectionListPresenter(ConnectionListPresenter presenter)
{
    connectionListPresenter() = std::move(presenter);
}

// Catches everything, so no failure of the upgrade escapes into the caller; the outcome shows only
// in the log.
void ModifyDatabaseIfNeeded(QSqlDatabase &db)
{
    WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: Procedure Started"));
    try {
        SchemaUpgrader upgrader(db);
        if (upgrader.run())
            WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: Process finished Normally."));
        else
            WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: Process did not complete; the failed updates are tried again at the next start."));
    } catch (...) {
        WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: Process stopped by an unexpected error."));
    }
    WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: \"Try/Finally\" exeuted."));
}

void installSchemaUpgrade()
{
    // Registers the upgrade as the hook run with the open database.
    setSchemaUpgradeHook([](QSqlDatabase &db) { ModifyDatabaseIfNeeded(db); });
}

// --- the upgrader ---------------------------------------------------------

SchemaUpgrader::SchemaUpgrader(QSqlDatabase db)
    : m_db(std::move(db))
{
}

// Each entry holds a number, the key recorded in MAINTENANCERECORD, the routine's name for the
// log, the routine, and an optional log line. List order is run order. Changing a key makes a
// recorded step run again on every database already upgraded.
const QList<SchemaUpgrader::Step> &SchemaUpgrader::steps()
{
    using namespace schema_steps;
    static const QList<Step> list{
        {1, "DropLeadTables", "DropLeadTablesIfExists", DropLeadTablesIfExists,
         "ModifyDatabaseIfNeeded: Drop Lead Tables"},
        {2, "MakeUserSessions", "CreateUserSessionsTable", CreateUserSessionsTable,
         "ModifyDatabaseIfNeeded: MakeUserSessions"},
        {3, "AddDateModtoPendin", "AddDate_ModifiedToPending", AddDate_ModifiedToPending, nullptr},
        {4, "MakeCall_LogTable", "Create_CallLogTable", Create_CallLogTable, nullptr},
        {5, "UserText", "Create_UserText_Table", Create_UserText_Table, nullptr},
        {6, "Add_Endrsmt_Cost", "Add_Endorsement_Cost", Add_Endorsement_Cost, nullptr},
        {7, "EnlargeBldg_Type_Field", "ChangeBldgInfoBldg_TypeDomain", ChangeBldgInfoBldg_TypeDomain, nullptr},
        {8, "Add_SMS_fields", "Add_SMS_TextMessageFields", Add_SMS_TextMessageFields, nullptr},
        {9, "Odometer_Fields", "AddOdometerToPersonalAuto", AddOdometerToPersonalAuto, nullptr},
        {10, "Add_Carrier_Login", "Add_CarrierLogInFields", Add_CarrierLogInFields, nullptr},
        {11, "Add_Phone_Labels", "Add_PhoneLblFields", Add_PhoneLblFields, nullptr},
        {12, "Fix_Acord_Polnums", "Fix_Acord_PolNums", Fix_Acord_PolNums, nullptr},
        {13, "Add_Reminder_Count", "AddReminderCount", AddReminderCount, nullptr},
        {14, "Add_3place_Pct_Domain", "AddDomainPercentFractional", AddDomainPercentFractional, nullptr},
        {15, "ChangeCommissionPCTs", "ChangeCommissionPercentDomain", ChangeCommissionPercentDomain, nullptr},
        {16, "AddProducerToAutos", "AddProducerToVehTbl", AddProducerToVehTbl, nullptr},
        {17, "InsertHealthTypes", "InsertHealthPolTypeSeeds", InsertHealthPolTypeSeeds, nullptr},
        {18, "SynchVehProducers", "SynchVehProducerWithAutoPol", SynchVehProducerWithAutoPol, nullptr},
        {19, "AddDomainForDocMan", "AddDomainForDocManImages", AddDomainForDocManImages, nullptr},
        {20, "AddDocumentField", "AddDocManImageBlob", AddDocManImageBlob, nullptr},
        {21, "ViewForCarrierRept", "CreateViewForCarrierReport", CreateViewForCarrierReport, nullptr},
        {22, "AddPendingNotifyFields", "AddPendingNotification", AddPendingNotification, nullptr},
        {23, "Extension", "AddExtension", AddExtension, nullptr},
        {24, "ChgPendDescTo2000", "ChangePendDescriptionDomainTo_2000", ChangePendDescriptionDomainTo_2000, nullptr},
        {25, "AddHistoryToPend", "AddHistoryToPending", AddHistoryToPending, nullptr},
        {26, "DropOriginalResource", "DropAIResourceCatalog", DropAIResourceCatalog, nullptr},
        {27, "AI_Permission_Added", "AddProducerAIPermission", AddProducerAIPermission, nullptr},
        {28, "EmptyUserSessions", "EmptyUserSessionTable", EmptyUserSessionTable, nullptr},
        {29, "AddBillToAuto", "AddBillingToAuto", AddBillingToAuto, nullptr},
        {30, "AddBillToBoat", "AddBillingToBoat", AddBillingToBoat, nullptr},
        {31, "AddBillToComm", "AddBillingToCommercial", AddBillingToCommercial, nullptr},
        {32, "AddBillToEquake", "AddBillingToEQuake", AddBillingToEQuake, nullptr},
        {33, "AddBillToFire", "AddBillingToFire", AddBillingToFire, nullptr},
        {34, "AddBillToUmb", "AddBillingToUmbrella", AddBillingToUmbrella, nullptr},
        {35, "AddBillToWC", "AddBillingToWorkComp", AddBillingToWorkComp, nullptr},
        {36, "AddBillToSurp", "AddBillingToSurp", AddBillingToSurp, nullptr},
        {37, "ExpandCommCovg", "RecreatePolSumView", RecreatePolSumView, nullptr},
        {38, "UserSessionID", "UpgradeUserSessionsAddSessionID", UpgradeUserSessionsAddSessionID,
         "Calling UpgradeUserSessionsAddSessionID"},
        {39, "PendingUserIndex", "AddPendingUserIndex", AddPendingUserIndex, nullptr},
        {40, "PhoneDigitIndexes", "AddPhoneDigitIndexes", AddPhoneDigitIndexes, nullptr},
        {41, "MemberAgeWindow", "AddMemberAgeWindow", AddMemberAgeWindow, nullptr},
        {42, "VehDeletedAlone", "AddVehicleDeletedAlone", AddVehicleDeletedAlone, nullptr},
        {43, "MaintenanceDayIndex", "AddMaintenanceDayIndex", AddMaintenanceDayIndex, nullptr},
        {44, "WidenSmsPassword", "WidenSmsPasswordColumn", WidenSmsPasswordColumn, nullptr},
    };
    return list;
}

bool SchemaUpgrader::run()
{
    bool complete = true;
    for (const Step &step : steps()) {
        // Only some entries carry a trace text; a null trace writes nothing.
        if (step.trace)
            WriteLog(QString::fromLatin1(step.trace));
        const QString key = QString::fromLatin1(step.key);
        try {
            // The routine returns normally when its failure rules let the run go on; only errors
            // meant to stop reach the handlers below.
            step.run(*this, key);
        } catch (const SilentAbort &) {
            // Others are connected: isExclusive has told the user and asked
            // the program to end.
            WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: step %1 (%2) needs exclusive access; the start ends.")
                         .arg(step.number)
                         .arg(key));
            // SilentAbort is handled before std::exception; the user has already been told, so no
            // dialog is shown.
            return false;
        } catch (const std::exception &e) {
            // ShownStop means handleFailure already showed the message, so only the log gets it
            // here.
            const bool shown = dynamic_cast<const ShownStop *>(&e) != nullptr;
            const auto *error = dynamic_cast<const Error *>(&e);
            const QString message = error ? error->message() : QString::fromUtf8(e.what());
            WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: step %1 %2 (%3) failed: %4")
                         .arg(step.number)
                         .arg(QString::fromLatin1(step.routine), key, message));
            if (!shown)
                ZQXTaskDlg(QStringLiteral("The database update stopped at step %1 (%2):").arg(step.number).arg(key)
                               + QStringLiteral("\n\n") + message + QStringLiteral("\n\n")
                               + QStringLiteral("The remaining updates will be tried again at the next start."),
                           mtWarning, tcbOk, QStringLiteral("Database update"),
                           QStringLiteral("The database update did not finish."));
            complete = false;
            // Later steps are left for the next start, but the checks below still run.
            break;
        }
        if (!m_db.isOpen()) {
            // isExclusive closed the connection: the program ends after start-up.
            WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: connection closed after step %1; the list ends here.")
                         .arg(step.number));
            // The connection was closed, so the checks below are skipped as well.
            return false;
        }
    }
    // Checks outside the numbered list, so a stopped run does not hold them back.
    const std::pair<const char *, void (*)(SchemaUpgrader &)> checks[] = {
        {"EnsureSessionLoginTimeDefault", schema_steps::EnsureSessionLoginTimeDefault},
        {"EnsureProducerPasswordWidth", schema_steps::EnsureProducerPasswordWidth},
        {"EnsureAdminListPasswordsHashed", schema_steps::EnsureAdminListPasswordsHashed},
    };
    for (const auto &[name, check] : checks) {
        try {
            // Only Error is caught here; any other exception leaves run() and is caught by
            // ModifyDatabaseIfNeeded.
            check(*this);
        } catch (const Error &e) {
            noteFailure(QString::fromLatin1(name), e.message());
        }
    }
    // A run that stopped has shown its message already; the failures it went
    // on past are told once, together.
    if (complete && !m_unreported.isEmpty())
        ZQXTaskDlg(QStringLiteral("Some database updates failed:") + QStringLiteral("\n\n")
                       + m_unreported.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                       + QStringLiteral("They will be tried again at the next start."),
                   mtWarning, tcbOk, QStringLiteral("Database update"),
                   QStringLiteral("The database update did not finish."));
    // False when the list stopped or any failure was noted, whether it was shown or not.
    return complete && !m_failed;
}

// Log only, with no effect on the run's result.
void SchemaUpgrader::traceFailure(const QString &key, const QString &message)
{
    WriteLog(QStringLiteral("ModifyDatabaseIfNeeded: %1 failed: %2").arg(key, message));
}

// With shown set, the failure still makes run() return false but is kept out of the summary
// dialog.
void SchemaUpgrader::noteFailure(const QString &key, const QString &message, bool shown)
{
    traceFailure(key, message);
    m_failed = true;
    if (!shown)
        m_unreported.append(key + QStringLiteral(": ") + message);
}

// GoesOn and MessageAndGoOn return, so the step ends unrecorded and the run goes on; StopsRun and
// MessageAndStop throw into run().
void SchemaUpgrader::handleFailure(const QString &key, const Rules &rules, const QString &message)
{
    switch (rules.onFailure) {
    case OnFailure::GoesOn:
        noteFailure(key, message);
        return;
    case OnFailure::StopsRun:
        throw Error(message);
    case OnFailure::MessageAndStop:
        ZQXShowMessage(rules.failureText + message, mtCustom);
        throw ShownStop(message);
    case OnFailure::MessageAndGoOn:
        noteFailure(key, message, true);
        ZQXShowMessage(rules.failureText + message, mtCustom);
        return;
    }
}

// Checks the record, then exclusive access, runs the work, and records the key only when the work
// returns true. A failing check is noted and skips the step unless failingCheckStops; then the
// error propagates.
void SchemaUpgrader::recordKeyedStep(const QString &key, const Rules &rules, const std::function<bool()> &work)
{
    bool recorded = false;
    try {
        recorded = isRecorded(key);
    } catch (const Error &e) {
        if (rules.failingCheckStops)
            throw;
        noteFailure(key, QStringLiteral("check: ") + e.message());
        return;
    }
    if (recorded)
        return;
    // isExclusive has already closed the connection. Without abort, the step just returns, and
    // run() stops when it finds the connection closed.
    if (rules.exclusive && !isExclusive(m_db)) {
        if (rules.abortWhenNotExclusive) {
            if (sessionRowRemover())
                sessionRowRemover()();
            requestTermination();
            throw SilentAbort();
        }
        return;
    }
    bool recordIt = false;
    try {
        recordIt = work();
    } catch (const Error &e) {
        handleFailure(key, rules, e.message());
        return;
    }
    // False leaves the key unrecorded, so the step runs again at the next start.
    if (!recordIt)
        return;
    try {
        record(key);
    } catch (const Error &e) {
        if (rules.failingRecordStops)
            throw;
        // The prefix tells a failed record apart from failed work in the log and the summary.
        handleFailure(key, rules, QStringLiteral("record: ") + e.message());
    }
}

// Never records anything; the object's presence is the only test. objectExists is outside the try,
// so an error there goes straight to run() and stops the list.
void SchemaUpgrader::objectKeyedStep(const QString &key, const QString &objectName, const QString &objectType,
                                     const Rules &rules, const std::function<void()> &work)
{
    if (objectExists(objectName, objectType))
        return;
    try {
        work();
    } catch (const Error &e) {
        handleFailure(key, rules, e.message());
    }
}

// Any row with this key counts; its date is not read.
bool SchemaUpgrader::isRecorded(const QString &key)
{
    QSqlQuery query = prepared(m_db,
                               QStringLiteral("SELECT 1 FROM MAINTENANCERECORD WHERE MAINTENANCETYPE = :MAINTENANCETYPE"),
                               {{QStringLiteral("MAINTENANCETYPE"), key}});
    return query.next();
}

void SchemaUpgrader::record(const QString &key)
{
    // Stores the key with today's date.
    exec(QStringLiteral("INSERT INTO MAINTENANCERECORD (MAINTENANCETYPE, LastPerformed) "
                        "VALUES (:MAINTENANCETYPE, CURRENT_DATE)"),
         {{QStringLiteral("MAINTENANCETYPE"), key}});
}

bool SchemaUpgrader::objectExists(const QString &name, const QString &type)
{
    return ObjectExistsInDB(m_db, name, type);
}

// Both names are upper-cased but not trimmed.
bool SchemaUpgrader::columnExists(const QString &table, const QString &column)
{
    QSqlQuery query = prepared(m_db,
                               QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS "
                                              "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :F"),
                               {{QStringLiteral("T"), table.toUpper()}, {QStringLiteral("F"), column.toUpper()}});
    return query.next();
}

// The domain name is trimmed of padding; an absent column gives an empty text.
QString SchemaUpgrader::columnDomain(const QString &table, const QString &column)
{
    return scalar(QStringLiteral("SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS "
                                 "WHERE RDB$RELATION_NAME = :T AND RDB$FIELD_NAME = :F"),
                  {{QStringLiteral("T"), table.toUpper()}, {QStringLiteral("F"), column.toUpper()}})
        .toString()
        .trimmed();
}

// Without parameters the statement is executed directly, with no prepare step; with parameters it
// goes through prepared. Both throw an Error on failure.
void SchemaUpgrader::exec(const QString &sql, const QVariantMap &params)
{
    if (params.isEmpty()) {
        QSqlQuery query(m_db);
        if (!query.exec(sql))
            throw Error(serverMessage(query.lastError()));
        return;
    }
    prepared(m_db, sql, params);
}

QVariant SchemaUpgrader::scalar(const QString &sql, const QVariantMap &params)
{
    QSqlQuery query = prepared(m_db, sql, params);
    // An empty result gives a null QVariant, which callers test with isNull or turn into an empty
    // text.
    return query.next() ? query.value(0) : QVariant();
}

QList<QVariantList> SchemaUpgrader::rows(const QString &sql, const QVariantMap &params)
{
    QList<QVariantList> result;
    QSqlQuery query = prepared(m_db, sql, params);
    // The column count is read once from the result's record before any row is fetched.
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

void SchemaUpgrader::runInTransaction(const QStringList &statements)
{
    // An empty list is skipped, so callers may pass scripts that their checks left empty.
    if (!statements.isEmpty())
        SqlScript::run(m_db, statements, SqlScript::Commit::SingleTransaction);
}

void SchemaUpgrader::runEachCommitted(const QStringList &statements)
{
    if (!statements.isEmpty())
        SqlScript::run(m_db, statements, SqlScript::Commit::EachStatement);
}

// Four grants. Unlike viewGrants, the table also goes to SYSDBA with the grant option.
QStringList SchemaUpgrader::tableGrants(const QString &table)
{
    return {
        QStringLiteral("GRANT ALL ON %1 TO SYSDBA WITH GRANT OPTION").arg(table),
        QStringLiteral("GRANT ALL ON %1 TO FULL_ACCESS_USER").arg(table),
        QStringLiteral("GRANT REFERENCES, SELECT ON %1 TO READ_ONLY").arg(table),
        QStringLiteral("GRANT DELETE, INSERT, REFERENCES, SELECT, UPDATE ON %1 TO Z3URER").arg(table),
    };
}

// Three roles; READ_ONLY gets only SELECT and REFERENCES.
QStringList SchemaUpgrader::viewGrants(const QString &view)
{
    return {
        QStringLiteral("GRANT SELECT, UPDATE, DELETE, INSERT, REFERENCES ON %1 TO FULL_ACCESS_USER").arg(view),
        QStringLiteral("GRANT SELECT, REFERENCES ON %1 TO READ_ONLY").arg(view),
        QStringLiteral("GRANT SELECT, UPDATE, DELETE, INSERT, REFERENCES ON %1 TO Z3URER").arg(view),
    };
}

// Only appends to the caller's script and executes nothing. ("USER_SESSIONS", "PRODUCER",
// "D_NAME_FULL") appends ALTER TABLE USER_SESSIONS ADD PRODUCER D_NAME_FULL when the column is
// absent.
void SchemaUpgrader::addColumnIfMissing(QStringList &script, const QString &table, const QString &column,
                                        const QString &definition)
{
    if (!columnExists(table, column))
        script << QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, definition);
}

} // namespace zqx
