/*
 * Opens the main database with two logins in turn and turns every failure into a text for the
 * user. ConnectToDatabase reads alias, host and port from the user's settings or the legacy INI
 * file and applies any command-line overrides. It opens through openFirebird with the
 * administrator login to run the hook stored by setSchemaUpgradeHook, then reopens with the
 * program login and asks MON$DATABASE for the file path. First-pass errors go through
 * classifyConnectError's ordered key table. addFirebirdConnection prepares the engine's shared
 * root once per process, before any driver exists.
 */
#include "DatabaseConnection.h"

#include "core/app/AppPaths.h"
#include "core/db/InstallSettings.h"
#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "platform/FirebirdRoot.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <mutex>

namespace zqx {

namespace {

const QString kSection = QStringLiteral("Data Connection");
// A lone CR is the line separator in every message built here.
const QChar CR(13);

SchemaUpgradeHook &upgradeHook()
{
    // Empty until setSchemaUpgradeHook stores one; ConnectToDatabase skips an empty hook.
    static SchemaUpgradeHook hook;
    return hook;
}

// The driver's failure as the user sees it: Firebird's own text when there is
// one, the driver's otherwise.
QString errorMessage(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    // Example: the driver text "Unable to open database" and the database text "connection
    // refused" give "Unable to open database connection refused"; when only one part is present,
    // that part is returned as is.
    if (db.isEmpty())
        return driver;
    if (driver.isEmpty())
        return db;
    return driver + QLatin1Char(' ') + db;
}

QString legacyIniPath()
{
    // Written copies live in the per-user folder; an installation may still
    // ship one beside the programs.
    const QString own = paths::userDataDir() + QStringLiteral("ZQX3.INI");
    // The per-user copy wins when it exists; otherwise the program folder's path is returned even
    // if no file is there, and QSettings then yields empty values.
    if (QFileInfo::exists(own))
        return own;
    return paths::programDir() + QStringLiteral("ZQX3.INI");
}

QString readText(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, kSection, name, value);
    // A missing value becomes an empty string, which ConnectToDatabase treats as a missing
    // setting.
    return value.isValid() ? value.toString() : QString();
}

QString clientLibraryPath()
{
    // The first of these folders that holds the library wins; otherwise the bare file name is
    // returned for the dynamic loader's own search. Here the result is only recorded in the info.
    for (const char *dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"}) {
        const QString path = QLatin1String(dir) + QStringLiteral("/libfbclient.so.2");
        if (QFileInfo::exists(path))
            return path;
    }
    return QStringLiteral("libfbclient.so.2");
}

struct ClassificationRow
{
    // Kept in lower case because classifyConnectError compares them against the lower-cased
    // message.
    QStringList keys; // lower case
    QString text;
};

// Keyed on the texts the original client gave on its platform and on those
// Firebird gives here for the same situations.
const QList<ClassificationRow> &classification()
{
    // Rows are tried in order and the first row with any matching key wins, so a message holding
    // keys of two rows gets the earlier row's text. Each text ends with CR so the separator starts
    // on its own line.
    static const QList<ClassificationRow> rows{
        {{QStringLiteral("cannot load client dll"), QStringLiteral("driver not loaded")},
         QStringLiteral("FBClient.DLL is missing. Please reinstall ZQX as a Network Client on this computer.") + CR},
        {{QStringLiteral("the specified name was not found in the hosts file or domain name service"),
          QStringLiteral("failed to locate host machine")},
         QStringLiteral("Incorrect Data Path Configuration. Please reconfigure using the correct name or IP address "
                        "of the host computer (the server).")
             + CR},
        {{QStringLiteral("existing connection was forcibly closed by the remote host"),
          QStringLiteral("connection rejected by remote interface"), QStringLiteral("connection reset by peer"),
          QStringLiteral("error reading data from the connection"),
          QStringLiteral("error writing data to the connection"), QStringLiteral("connection lost to database")},
         QStringLiteral("Your computer can't maintain a network connection to the host computer (the server). This may "
                        "require your local IT professional to diagnose the network problem.To save calling them, try "
                        "this first:")
             + CR + QStringLiteral("  \u2022 Close Windows on the host and unplug the power cord for 60 seconds.") + CR
             + QStringLiteral("  \u2022 Do the same on all workstation computers.") + CR
             + QStringLiteral("  \u2022 Unplug the power from your router (or network switch) for 30 seconds.") + CR
             + QStringLiteral("If the problem exists after restarting everything, you need to call your local IT "
                              "Professional.")
             + CR},
        {{QStringLiteral("no connection could be made because the target machine actively refused"),
          QStringLiteral("failed to establish a connection"), QStringLiteral("connection refused")},
         QStringLiteral("The Firebird SQL Server service may be stopped or not available. Restart Windows on your host "
                        "computer (the server).")
             + CR
             + QStringLiteral("Note: this somtimes happens after an automatic Windows update. Restarting Windows on the "
                              "Host should also restart the Firebird Server.")
             + CR},
        {{QStringLiteral("your user name")},
         QStringLiteral("Database connection rejected. Possible database alteration, corruption, or an external "
                        "problem.")
             + CR + CR
             + QStringLiteral("Restart Windows on all computers INCLUDING your server or host computer. Powering down "
                              "is best.")
             + CR},
    };
    return rows;
}

} // namespace

void setSchemaUpgradeHook(SchemaUpgradeHook hook)
{
    upgradeHook() = std::move(hook);
}

bool isEmbeddedHost(const QString &host)
{
    // Surrounding blanks and letter case are ignored, so " embedded " also names the embedded
    // engine.
    return host.trimmed().compare(QLatin1String("EMBEDDED"), Qt::CaseInsensitive) == 0;
}

QSqlDatabase addFirebirdConnection(const QString &name)
{
    // The client library reads FIREBIRD when it starts, so the shared root is
    // set up before the first driver of the process exists.
    static std::once_flag once;
    // call_once runs the preparation at most once per process, even when threads add connections
    // at the same time; every later call only adds the connection.
    std::call_once(once, [] { platform::prepareFirebirdRoot(paths::userDataDir()); });
    return QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
}

bool openFirebird(QSqlDatabase &db, const QString &alias, const QString &host, const QString &port,
                  const QString &user, const QString &password)
{
    // An open connection is closed first so that the new host, port and login take effect when it
    // opens again.
    if (db.isOpen())
        db.close();
    if (isEmbeddedHost(host)) {
        // For the embedded engine, the host name is emptied and the port is set to -1, so the
        // configured port is ignored and the alias is opened as a local file.
        db.setHostName(QString());
        db.setPort(-1);
    } else {
        db.setHostName(host.trimmed());
        bool ok = false;
        const int p = port.trimmed().toInt(&ok);
        // A port that is not a whole number, such as "" or "30x0", becomes -1, which leaves the
        // port unset.
        db.setPort(ok ? p : -1);
    }
    db.setDatabaseName(alias.trimmed());
    db.setUserName(user);
    db.setPassword(password);
    // Every connection asks for UTF8, so text arrives already decoded.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    const bool opened = db.open();
    // The password is not kept on the connection object longer than needed.
    db.setPassword(QString());
    return opened;
}

QString configurationMissingText()
{
    const QChar TAB(9);
    return QStringLiteral("Configuration information is missing. Try the following, in this order. Test after each "
                          "step:")
        + CR + CR + TAB
        + QStringLiteral("\u2022 Run \"Configure Data Path\" from the Windows start menu, then test") + CR + TAB
        + QStringLiteral("   (Start > All Programs (or All Apps) > ZQX V3 > ") + CR + TAB
        + QStringLiteral("    Configure Data Path.") + CR + CR + TAB
        + QStringLiteral("\u2022 Re-install the program (Full Install), then test. ") + CR + CR + TAB
        + QStringLiteral("\u2022 Call your software vendor if the above doesn't fix it.");
}

QString classifyConnectError(const QString &message, const QString &host)
{
    // Example: a classified message comes back as its row's text, then 38 dashes, CR, "Reported
    // Error Message:", CR, and finally the message as reported.
    const QString separator = QString(38, QLatin1Char('-')) + CR + QStringLiteral("Reported Error Message:") + CR;
    const QString lower = message.toLower();
    for (const ClassificationRow &row : classification())
        for (const QString &key : row.keys)
            if (lower.contains(key))
                return row.text + separator + message;
    // When no row matched, the text lists general causes, names the host, and ends with the same
    // separator and the message.
    return QStringLiteral("Unable to connect to the database at ") + host + QStringLiteral(". Possible causes are:")
        + CR + QStringLiteral("    \u2022 The host computer is not running.") + CR
        + QStringLiteral("    \u2022 Your network is down, or intermittent.") + CR
        + QStringLiteral("    \u2022 Your computer or the server is low on system resources.") + CR
        + QStringLiteral("    \u2022 You are having some other hardware issue.") + CR
        + QStringLiteral("    \u2022 ZQX was improperly installed or configured.") + CR
        + QStringLiteral("Try restarting Windows on this workstation AND on the host computer ")
        + QStringLiteral("(the server).") + CR + separator + message;
}

ConnectionInfo ConnectToDatabase(QSqlDatabase &db, const QStringList &arguments)
{
    ConnectionInfo info;
    WriteLog(QStringLiteral("ConnectToDatabase procedure started."));

    info.alias = readText(QStringLiteral("Alias"));
    info.port = readText(QStringLiteral("Port"));
    info.host = readText(QStringLiteral("Host"));
    info.programDir = paths::programDir();
    info.clientLibPath = clientLibraryPath();

    // If any one value is missing, all three are replaced with the INI values, including those
    // found in the settings. A key absent from the INI gives an empty string, which is then
    // written back as well.
    if (info.alias.isEmpty() || info.host.isEmpty() || info.port.isEmpty()) {
        QSettings ini(legacyIniPath(), QSettings::IniFormat);
        ini.beginGroup(kSection);
        info.alias = ini.value(QStringLiteral("Alias")).toString();
        info.host = ini.value(QStringLiteral("Host")).toString();
        info.port = ini.value(QStringLiteral("Port")).toString();
        ini.endGroup();
        QCoreApplication::processEvents();
        try {
            SetRegistryData(rrUser, kSection, QStringLiteral("Alias"), info.alias, rdString);
            SetRegistryData(rrUser, kSection, QStringLiteral("Host"), info.host, rdString);
            // If storing fails, the connection still goes ahead with the values just read.
            SetRegistryData(rrUser, kSection, QStringLiteral("Port"), info.port, rdString);
        } catch (const std::exception &) {
            // Settings that cannot be written only cost the copy for next time.
            WriteLog(QStringLiteral("ConnectToDatabase: could not store the connection settings."));
        }
    }

    WriteLog(QStringLiteral("Checking command line arguments."));
    // Overrides apply only with one or two arguments; three or more leave every setting as read.
    // An argument shorter than two characters is skipped, so ["x", "srv"] overrides the host only.
    // Because the overrides come after the write-back, they are never stored.
    if (arguments.size() < 3) {
        if (arguments.size() >= 1 && arguments.at(0).size() > 1)
            info.alias = arguments.at(0).trimmed();
        if (arguments.size() >= 2 && arguments.at(1).size() > 1)
            info.host = arguments.at(1).trimmed();
    }

    // With no host even after the overrides, nothing is opened and only the configuration text is
    // returned.
    if (info.host.trimmed().isEmpty()) {
        info.errorText = configurationMissingText();
        return info;
    }

    // Pass 1: the administrator brings the schema up to date.
    try {
        // Read inside the try, so a std::exception from reading the installation settings is
        // classified like a connect error.
        const InstallSettings install = InstallSettings::current();
        if (!db.isValid())
            throw std::runtime_error("Driver not loaded: cannot load client dll");
        if (!openFirebird(db, info.alias, info.host, info.port, install.adminUserName(), install.adminPassword()))
            throw std::runtime_error(errorMessage(db.lastError()).toStdString());
        QCoreApplication::processEvents();
        // Any std::exception the hook throws ends the pass and is classified like a connect error.
        if (upgradeHook())
            upgradeHook()(db);
        QCoreApplication::processEvents();
        // Closed so that the administrator login is not kept; pass 2 reopens the same object.
        db.close();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("ConnectToDatabase Exception found."));
        info.errorText = classifyConnectError(QString::fromUtf8(e.what()), info.host);
        return info;
    }

    // Pass 2: the program's own login, for everything else in the run.
    try {
        const InstallSettings install = InstallSettings::current();
        // Same object and location as pass 1, now with the program login; on success this
        // connection stays open for the caller.
        if (!openFirebird(db, info.alias, info.host, info.port, install.programUserName(),
                          install.programPassword()))
            throw std::runtime_error(errorMessage(db.lastError()).toStdString());
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        // A rejected login in this pass gets its own text, since reaching this point means the
        // first pass on the same location worked.
        if (message.toLower().contains(QLatin1String("your user name")))
            info.errorText = QStringLiteral("Database connection failed during the second attempt.") + CR + CR
                + QStringLiteral("Restart Windows on all computers INCLUDING your server/host computer.");
        else
            info.errorText = QStringLiteral("Unable to connect to the database at ") + info.host + QStringLiteral(". ")
                + QStringLiteral("The system error message follows:") + CR + CR + QStringLiteral("DatabaseError")
                + CR + message;
        return info;
    }

    QSqlQuery query(db);
    // Success needs both the execution and one row; the program connection stays open either way.
    if (query.exec(QStringLiteral("Select MON$DATABASE_NAME FROM MON$DATABASE")) && query.next()) {
        info.dataPath = query.value(0).toString().trimmed();
        WriteLog(QStringLiteral("ConnectToDatabase:  + DataPath"));
    } else {
        // A non-empty errorText is what marks the failure for the caller, even though db is open
        // at this point.
        info.errorText = QStringLiteral("Could not find the Host's data path at ") + info.host + QStringLiteral(".")
            + CR + errorMessage(query.lastError());
    }
    return info;
}

} // namespace zqx
