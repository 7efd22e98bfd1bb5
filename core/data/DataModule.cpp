/*
 * Builds and runs the program's central data module. The constructor picks or creates the named
 * database connection, makes one Dataset per row of the dataset table, links details to their
 * masters, then installs rules and services. DataModuleCreate drives the start-up in a fixed
 * order: connect with the saved command line, reset the session globals, read the agency profile
 * and user settings, then let StartupValidation read the users and disconnect so the login can
 * connect again. connectAndKeep copies the connection details into Session, and ConnectAgain
 * reuses it. The launcher and connector are replaceable functions, so tests can run the start-up
 * without starting programs or using the real database.
 */
#include "core/data/DataModule.h"

#include "core/app/AppPaths.h"
#include "core/data/ListRules.h"
#include "core/data/DataModuleDatasets.h"
#include "core/data/Dataset.h"
#include "core/app/Errors.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "core/app/VersionInfo.h"
#include "platform/ProcessLauncher.h"

#include <QSqlDatabase>

#include <cstring>
#include <exception>

namespace zqx {

// The constructor does not set this. The destructor clears it only when it still points at the
// module being destroyed, so deleting any other data module leaves it alone.
DataModule *DM = nullptr;

namespace {

// Picks one name of a master link. An empty part list gives the fallback. A single part is used
// for every position, so "RECEIPT_NO" links RECEIPT_NO to RECEIPT_NO throughout. Otherwise the
// part at index is taken, and QStringList::value gives an empty string for an index past the end,
// as with a two-part link asked for index 2.
QString linkPart(const QStringList &parts, int index, const char *fallback)
{
    if (parts.isEmpty())
        return QString::fromLatin1(fallback);
    return parts.value(parts.size() == 1 ? 0 : index);
}

} // namespace

DataModule::DataModule(const QString &connectionName, QObject *parent)
    : QObject(parent)
    , IBCConnection1(connectionName.isEmpty() ? QString::fromLatin1(MainConnectionName) : connectionName)
{
    setObjectName(QStringLiteral("DM"));
    // A connection of that name that exists already (a test's database) is
    // used as it is; otherwise the program's own is made here, closed.
    if (!QSqlDatabase::contains(IBCConnection1)) {
        addFirebirdConnection(IBCConnection1);
        // Recorded so the destructor removes only a connection made here, never one a test
        // registered beforehand.
        m_ownsConnection = true;
    }
    // The default launcher starts the program detached with no arguments and reports only the
    // error code of the launch result; setLauncher replaces it.
    m_launcher = [](const QString &program, const QString &workingDir) {
        return platform::ProcessLauncher::startDetached(program, {}, workingDir).error;
    };
    m_connector = [](QSqlDatabase &db, const QStringList &arguments) { return ConnectToDatabase(db, arguments); };
    buildDatasets();
    // The rules first: the shared change stamp chains after their
    // before-post handlers, so it is always the last step.
    wireRules();
    wireServices();
}

DataModule::~DataModule()
{
    // Datasets hold queries on the connection: they go before it closes.
    for (Dataset *ds : std::as_const(m_datasets))
        ds->close();
    // Deleting only after every dataset is closed means no dataset is freed while another still
    // holds an open query.
    qDeleteAll(m_datasets);
    m_datasets.clear();
    if (m_ownsConnection) {
        // database(name, false) fetches the handle without opening it. The handle is a temporary
        // that is gone before removeDatabase runs, which Qt requires for the removal to happen
        // without a still-in-use warning.
        QSqlDatabase::database(IBCConnection1, false).close();
        QSqlDatabase::removeDatabase(IBCConnection1);
    }
    if (DM == this)
        DM = nullptr;
}

void DataModule::buildDatasets()
{
    // Filled by the call with the number of rows in the table.
    int count = 0;
    const DatasetDef *defs = dataModuleDatasets(&count);
    for (int i = 0; i < count; ++i) {
        const DatasetDef &def = defs[i];
        auto *ds = new Dataset(IBCConnection1);
        ds->setObjectName(QString::fromLatin1(def.name));
        ds->setSql(QString::fromLatin1(def.sql));
        // A null table, key field or generator leaves the dataset's default in place; readOnly is
        // only ever switched on here, never off.
        if (def.table)
            ds->setUpdatingTable(QString::fromLatin1(def.table));
        if (def.keyField)
            ds->setKeyField(QString::fromLatin1(def.keyField));
        if (def.generator)
            ds->setKeyGenerator(QString::fromLatin1(def.generator));
        if (def.readOnly)
            ds->setReadOnly(true);
        // Writes the new dataset into the member the row points at, so qHousehold and the rest are
        // filled from the table rather than one by one.
        this->*def.member = ds;
        m_datasets.append(ds);
    }
    // Masters come first in the table, but link afterwards all the same so
    // the order of the table never matters.
    for (int i = 0; i < count; ++i) {
        const DatasetDef &def = defs[i];
        if (!def.master)
            continue;
        // A row with a master but no link string gets an empty part list, so linkPart supplies
        // PK_ID, PK_ID, FK_ID, matching the :PK_ID parameter and FK_ID column of the detail
        // statements.
        const QStringList parts = def.link ? QString::fromLatin1(def.link).split(QLatin1Char(',')) : QStringList();
        (this->*def.member)
            ->setMaster(this->*def.master, linkPart(parts, 0, "PK_ID"), linkPart(parts, 1, "PK_ID"),
                        linkPart(parts, 2, "FK_ID"));
    }
    // The policy lines, their building information and every dataset under
    // them (vehicles, endorsements, fees, holders, remarks; and any made
    // later as their detail) are read only while a policy screen shows them,
    // not on every move of the account list.
    for (Dataset *ds : {qAuto, qFire, qBoat, qComm, qEquake, qHealth, qLife, qSurp, qUmb, qFlood, qWC, qFin, qBldInfo})
        ds->setOpenWhileUsed(true);
}

Dataset *DataModule::dataset(const QString &name) const
{
    // Linear search in build order, ignoring case, so "QHOUSEHOLD" finds qHousehold; the first
    // match wins.
    for (Dataset *ds : m_datasets)
        if (ds->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

void DataModule::setLauncher(Launcher launcher)
{
    m_launcher = std::move(launcher);
}

void DataModule::setConnector(Connector connector)
{
    m_connector = std::move(connector);
}

void DataModule::disconnectDatabase()
{
    // Datasets close before the connection so none keeps a query on a closed database. The false
    // argument keeps database() from opening the connection just to close it.
    for (Dataset *ds : std::as_const(m_datasets))
        ds->close();
    QSqlDatabase db = QSqlDatabase::database(IBCConnection1, false);
    if (db.isOpen())
        db.close();
}

ConnectionInfo DataModule::connectAndKeep(QSqlDatabase &db)
{
    // The fields are copied into Session whether or not errorText reports a failure, so a failed
    // attempt still overwrites the previous values.
    const ConnectionInfo info = m_connector(db, m_arguments);
    Session.ProgramDir = info.programDir;
    Session.DBHost = info.host;
    Session.DBAlias = info.alias;
    Session.DBPort = info.port;
    Session.ClientLibPath = info.clientLibPath;
    Session.DataPath = info.dataPath;
    return info;
}

QString DataModule::ConnectAgain()
{
    QSqlDatabase db = QSqlDatabase::database(IBCConnection1, false);
    // Uses the command line that DataModuleCreate saved; before that call m_arguments is empty.
    return connectAndKeep(db).errorText;
}

DataModuleStartResult DataModule::DataModuleCreate(const QStringList &arguments)
{
    Session.AppCanRun = true;
    WriteLog(QStringLiteral("Data Module: Create event started"));

    QSqlDatabase db = QSqlDatabase::database(IBCConnection1, false);
    if (db.isOpen()) {
        // Only a programming mistake gets here: the start-up must own the
        // connection from closed.
        MyMessageDialog(QStringLiteral("MAIN Database Still Active in \"DataModule.Create\". \rPlease reset "
                                       "IBCConnection1 Connected property."),
                        mtError, tcbOk, QStringLiteral("PROGRAMMER ERROR"));
        Session.AppCanRun = false;
        // Returns before connecting and with no error text, so the caller ends the program without
        // a connection message.
        return {false, QString()};
    }

    Session.CarrierListCutoverDate = QDate(2026, 5, 3);
    WriteLog(QStringLiteral("Data Module: Connecting to DB."));
    // Saved before connecting so that ConnectAgain later repeats the same arguments.
    m_arguments = arguments;
    const ConnectionInfo info = connectAndKeep(db);

    // Runs whether or not the connection succeeded. AppCanRun is set true again afterwards, so
    // only the branches below decide the result.
    InitializeGlobalVariables();
    Session.AppCanRun = true;

    if (info.errorText.isEmpty()) {
        WriteLog(QStringLiteral("Data Module:  Normal connection. "));
        PhoneLookupList.clear();
        m_phoneListCreated = true;
        // A failed profile read is only logged; start-up goes on with whatever grAgent already
        // held.
        try {
            grAgent = LoadAgencyProfile(*qTemp);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Data Module: agency profile not read: %1").arg(QString::fromUtf8(e.what())));
        }
        InitializeUserSettings();
        if (Session.CloudMode) {
            try {
                SetRegistryData(rrUser, QLatin1String(RunTimeOptions), QStringLiteral("Email Sender"),
                                QStringLiteral("ZQX"), rdString);
            } catch (const std::exception &e) {
                WriteLog(QStringLiteral("Email Sender not written: %1").arg(QString::fromUtf8(e.what())));
            }
        }
        WriteLog(QStringLiteral("Data Module: Begin Startup Validation"));
        // This call can clear AppCanRun or throw zqx::Error. The exception is not caught here and
        // leaves DataModuleCreate.
        StartupValidation();
        WriteLog(QStringLiteral("Data Module: Finished Startup Validation"));
        WriteLog(QStringLiteral("Data Module: Read Registry - QA Warning switch"));
        ApplyQAWarningsOffRule(Settings);
        // The help file and the splash's progress label belong to the
        // program's windows, which go on from here.
        WriteLog(QStringLiteral("Data Module: Splash Screen opening"));
    } else {
        WriteLog(QStringLiteral("DataMod: Before setUser_FlagtoN"));
        // An empty std::function (before the login) is skipped rather than called, since calling
        // it would throw std::bad_function_call.
        if (SetUSER_FLAGtoN)
            SetUSER_FLAGtoN();
        ZQXShowMessageT(info.errorText, QStringLiteral("ZQX ver: ") + ProgramVersion(), QStringLiteral("E"));
        Session.AppCanRun = false;
        WriteLog(QStringLiteral("DataMod: after Error Msg and Application.Terminate.  "));
    }
    // AppCanRun is read after validation, so a flag cleared by StartupValidation is what the
    // caller receives.
    return {Session.AppCanRun, info.errorText};
}

void DataModule::DataModuleDestroy()
{
    PhoneLookupList.clear();
    // phoneLookupListCreated reports false from here until the next successful start-up.
    m_phoneListCreated = false;
}

void DataModule::InitializeGlobalVariables()
{
    WriteLog(QStringLiteral("Initializing Global Variables."));
    Session.AppCanRun = true;
    Session.ActivityLogEvent.clear();
    Session.AddingAccount = false;
    Session.ShutdownWarningShown = false;
    Session.ShowingDeletedAccounts = false;
    Session.DeletedAccountsShown = false;
    Settings.XDateReminderMonth = DefaultXDateReminderMonth();
    Session.SessionMachineName = zqx::GetComputerName();
    Session.WindowsUserName = zqx::GetWindowsUserName();
    Session.ProductTitle = QString::fromLatin1(ProductTitleText);
    Session.ProgramVersion = ProgramVersion();
    ReadStartupSwitches(Settings);
}

void DataModule::InitializeUserSettings()
{
    ReadUserSettings(Settings);
    Settings.ARReconciliationMode = ReadARReconciliationMode(*qTemp3);
    EnsureValFolder();
}

QString DataModule::FirstStartClosingText()
{
    return QStringLiteral("ZQX closes now. Add the agency's users in the System Administration program, then start "
                          "ZQX again.");
}

void DataModule::stopStartup()
{
    // The session row is dropped while the connection is still open; only then are AppCanRun
    // cleared and everything closed.
    if (SetUSER_FLAGtoN)
        SetUSER_FLAGtoN();
    Session.AppCanRun = false;
    disconnectDatabase();
}

void DataModule::StartupValidation()
{
    WriteLog(QStringLiteral("Locating database."));
    try {
        // Closing before opening forces a fresh read even if qProducers was already open.
        qProducers->close();
        qProducers->open();
    } catch (const std::exception &e) {
        if (SetUSER_FLAGtoN)
            SetUSER_FLAGtoN();
        ZQXShowMessageT(QString::fromUtf8(e.what()), QStringLiteral("Error finding database."), QStringLiteral("E"));
        Session.AppCanRun = false;
        return;
    }

    if (!qProducers->isEmpty()) {
        Session.UserPasswordList.clear();
        // The list was cleared first, so a repeated validation does not duplicate entries. Each
        // entry reads key=password; for example, producer key JS with password abc gives JS=abc.
        for (qProducers->first(); !qProducers->eof(); qProducers->next())
            Session.UserPasswordList << qProducers->field(QStringLiteral("PK_PRODUCERS")).asString()
                                            + QLatin1Char('=') + qProducers->field(QStringLiteral("PW")).asString();
    } else {
        ZQXShowMessageT(QStringLiteral("System Administration program will run next. Please consult your user "
                                       "manual for assistance."),
                        QStringLiteral("No Users assigned."), QStringLiteral("I"));
        // Falls back to the program folder from paths when the connector found none.
        const QString dir = Session.ProgramDir.isEmpty() ? paths::programDir() : Session.ProgramDir;
        int error = 0;
        try {
            error = m_launcher(dir + QLatin1String(AdminProgramName), dir);
        } catch (...) {
            // A throwing launcher still gets the session row removed and the database closed
            // before the exception propagates.
            stopStartup();
            throw;
        }
        stopStartup();
        // The launcher's result is an errno value, and strerror turns it into text for the
        // message; for example, ENOENT becomes its "no such file" text.
        if (error != 0)
            throw Error(QStringLiteral("%1 could not be started: %2")
                            .arg(QLatin1String(AdminProgramName), QString::fromLocal8Bit(std::strerror(error))));
        // The program ends here; a new user is told so instead of seeing it
        // vanish while the administration program opens.
        ZQXShowMessageT(FirstStartClosingText(), QStringLiteral("No Users assigned."), QStringLiteral("I"));
    }
    // The login connects again.
    disconnectDatabase();
}

} // namespace zqx
