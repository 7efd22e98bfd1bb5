/*
 * Creates a new, empty agency database plus the report-template database beside it, then stores
 * the location as the user's connection settings. create validates and normalises the requested
 * DatabaseLocation, reads the schema script and refuses an existing database. It then creates the
 * file with the administrator login and runs the script over an OwnConnection. On a server it also
 * creates and checks the shared program login. The template database is added only when it is
 * missing. A failure after the main file exists drops what this call created and rethrows.
 */
#include "DatabaseCreator.h"

#include "core/app/AppPaths.h"
#include "core/db/DatabaseConnection.h"
#include "core/app/Errors.h"
#include "core/db/FirebirdDatabaseFile.h"
#include "core/db/InstallSettings.h"
#include "core/app/Registry.h"
#include "core/db/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace zqx {

namespace {

const QString kSection = QStringLiteral("Data Connection");

// The report-template database: one table of named templates, keyed like
// every table of the system.
const QStringList &templatesSchema()
{
    // Run in order, since the trigger reads the generator, which must already exist; the trigger
    // fills PK_ID from the generator only when an insert leaves PK_ID null.
    static const QStringList statements{
        QStringLiteral("CREATE GENERATOR GEN_TEMPLATES_ID"),
        QStringLiteral("CREATE TABLE TEMPLATES (\n"
                       "  PK_ID BIGINT NOT NULL PRIMARY KEY,\n"
                       "  NAME VARCHAR(40),\n"
                       "  TEMPLATE BLOB SUB_TYPE 0\n"
                       ")"),
        QStringLiteral("CREATE TRIGGER BI_TEMPLATES FOR TEMPLATES\n"
                       "ACTIVE BEFORE INSERT POSITION 0\n"
                       "AS\n"
                       "BEGIN\n"
                       "  IF (NEW.PK_ID IS NULL) THEN NEW.PK_ID = NEXT VALUE FOR GEN_TEMPLATES_ID;\n"
                       "END"),
    };
    return statements;
}

QString sqlErrorText(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    // Firebird's own text is preferred; Qt's combined text is used when that is empty.
    return db.isEmpty() ? error.text().trimmed() : db;
}

// A connection of its own for one step, closed and removed from Qt's list on
// every way out (a file can only be dropped once nothing holds it).
class OwnConnection
{
public:
    OwnConnection()
        : m_name(QStringLiteral("zqx-database-creator-%1").arg(counter()++))
    {
        m_db = addFirebirdConnection(m_name);
    }
    ~OwnConnection()
    {
        m_db.close();
        // The handle is dropped first so that no live QSqlDatabase still refers to the name when
        // removeDatabase runs.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    QSqlDatabase &db() { return m_db; }

    bool open(const DatabaseLocation &location, const QString &path, const QString &user, const QString &password)
    {
        // The given path replaces the location's own path, so the same helper opens the main file
        // or the template file.
        return openFirebird(m_db, path, location.host, location.port, user, password);
    }

private:
    static std::atomic<int> &counter()
    {
        static std::atomic<int> c{0};
        return c;
    }
    QString m_name;
    QSqlDatabase m_db;
};

bool databaseExists(const DatabaseLocation &location, const QString &path, const InstallSettings &install)
{
    // On a server, a successful administrator open counts as existing; any failed open, including
    // a stopped server or a wrong administrator password, counts as absent.
    if (location.isEmbedded())
        return QFileInfo::exists(path);
    OwnConnection probe;
    return probe.open(location, path, install.adminUserName(), install.adminPassword());
}

QString engineLocation(const DatabaseLocation &location, const QString &path)
{
    DatabaseLocation other = location;
    // A copy with only the path swapped, so host and port stay those of the main database.
    other.path = path;
    return other.engineLocation();
}

// Goes into a CREATE USER statement, which takes no parameters: only a plain
// identifier is accepted.
void requirePlainLoginName(const QString &name)
{
    // A letter first, then at most 62 letters, digits, "_" or "$", which allows 1 to 63
    // characters. Example: "prog_user" passes, while "1user" and "prog-user" fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw Error(QStringLiteral("The program login name \"%1\" of the installation settings is not a plain name "
                                   "(letters, digits, \"_\" and \"$\").")
                        .arg(name));
}

void validate(const DatabaseLocation &location)
{
    if (location.path.trimmed().isEmpty())
        throw Error(QStringLiteral("No database path was given."));
    // The embedded engine needs only a path; host and port are not checked.
    if (location.isEmbedded())
        return;
    if (location.host.trimmed().isEmpty())
        throw Error(QStringLiteral("No server was given."));
    bool ok = false;
    const int port = location.port.trimmed().toInt(&ok);
    // Example: "3050" passes, while "", "0", "70000" and "30 50" fail.
    if (!ok || port < 1 || port > 65535)
        throw Error(QStringLiteral("The port \"%1\" is not a number from 1 to 65535.").arg(location.port));
}

DatabaseLocation normalised(const DatabaseLocation &location)
{
    DatabaseLocation n;
    if (location.isEmbedded()) {
        // The host is set to the canonical "EMBEDDED" and the path made absolute (a relative one
        // is resolved against the current directory); an empty port becomes DefaultPort.
        n.host = QStringLiteral("EMBEDDED");
        n.path = QFileInfo(location.path.trimmed()).absoluteFilePath();
        n.port = location.port.trimmed().isEmpty() ? QString::fromLatin1(DatabaseCreator::DefaultPort)
                                                   : location.port.trimmed();
    } else {
        // Server parts are only trimmed; the path is kept as the server will read it.
        n.host = location.host.trimmed();
        n.port = location.port.trimmed();
        n.path = location.path.trimmed();
    }
    return n;
}

// The program login is shared by every workstation of the agency: one that
// exists already is never altered here (that would lock out every workstation
// holding its password), only a missing one is created.
void createProgramLoginIfMissing(QSqlDatabase &db, const DatabaseLocation &location, const InstallSettings &install)
{
    QSqlQuery exists(db);
    // Upper-cased because the engine stores unquoted user names in upper case; only logins of the
    // Srp plugin are counted.
    exists.prepare(QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ? AND SEC$PLUGIN = 'Srp'"));
    exists.addBindValue(install.programUserName().toUpper());
    if (!exists.exec() || !exists.next())
        throw Error(QStringLiteral("The logins of %1 could not be read: %2")
                        .arg(location.host, sqlErrorText(exists.lastError())));
    // An existing login is returned untouched; requireProgramLoginWorks later checks that its
    // password matches.
    if (exists.value(0).toInt() > 0)
        return;
    QSqlQuery login(db);
    // CREATE USER takes no bind values, so the name, already checked by requirePlainLoginName, is
    // spliced in as is and the password goes in as a quoted literal.
    const QString sql = QStringLiteral("CREATE USER %1 PASSWORD %2 USING PLUGIN Srp")
                            .arg(install.programUserName(), FirebirdDatabaseFile::quoteLiteral(install.programPassword()));
    if (!login.exec(sql))
        throw Error(QStringLiteral("The program login %1 could not be created on %2: %3")
                        .arg(install.programUserName(), location.host, sqlErrorText(login.lastError())));
}

// This workstation must be able to work with the database it made: with an
// existing login, that means it holds the agency's program password.
void requireProgramLoginWorks(const DatabaseLocation &location, const InstallSettings &install)
{
    OwnConnection check;
    // A fresh connection with the program login; a successful open is the whole check.
    if (check.open(location, location.path, install.programUserName(), install.programPassword()))
        return;
    throw Error(QStringLiteral("The program login %1 already exists on %2 with another password than this "
                               "workstation's installation settings hold, and was left as it is. Copy the "
                               "installation settings of the agency's first workstation to this one (see the README), "
                               "then try again.")
                    .arg(install.programUserName(), location.host));
}

} // namespace

DatabaseLocation DatabaseLocation::embedded(const QString &filePath)
{
    // An embedded location always carries DefaultPort, although opening ignores it.
    return DatabaseLocation{QStringLiteral("EMBEDDED"), QString::fromLatin1(DatabaseCreator::DefaultPort), filePath};
}

DatabaseLocation DatabaseLocation::server(const QString &host, const QString &port, const QString &path)
{
    return DatabaseLocation{host, port, path};
}

bool DatabaseLocation::isEmbedded() const
{
    return isEmbeddedHost(host);
}

QString DatabaseLocation::engineLocation() const
{
    if (isEmbedded())
        return path;
    const QString p = port.trimmed();
    // Example: host "srv", port "3050" and path "/data/a.fdb" give "srv/3050:/data/a.fdb"; with an
    // empty port the result is "srv:/data/a.fdb".
    return host.trimmed() + (p.isEmpty() ? QString() : QLatin1Char('/') + p) + QLatin1Char(':') + path;
}

QString DatabaseCreator::defaultSchemaFile()
{
    return paths::programDir() + QStringLiteral("schema/base.sql");
}

QString DatabaseCreator::templatesPath(const QString &databasePath)
{
    // The cut is made at whichever of '/' or '\\' comes last. Example: "C:\\data\\agency.fdb"
    // gives "C:\\data\\" followed by TemplatesFileName, while "agency.fdb" with no separator gives
    // an empty string.
    const qsizetype cut = std::max(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    if (cut < 0)
        return {};
    return databasePath.left(cut + 1) + QLatin1String(TemplatesFileName);
}

void DatabaseCreator::create(const DatabaseLocation &requested, const QString &schemaFile, const Progress &progress)
{
    // Every check that can refuse the request (location, login name, schema, template path,
    // existence) runs before anything is created.
    validate(requested);
    const DatabaseLocation location = normalised(requested);
    const InstallSettings install = InstallSettings::current();
    const QString admin = install.adminUserName();
    const QString adminPassword = install.adminPassword();
    // Only a server needs a login name, because the embedded branch never creates a login.
    if (!location.isEmbedded())
        requirePlainLoginName(install.programUserName());

    const QString scriptPath = schemaFile.isEmpty() ? defaultSchemaFile() : schemaFile;
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("The base schema \"%1\" could not be read: %2").arg(scriptPath, script.errorString()));
    // The script is read and split up front, so an unreadable schema fails before any file exists.
    const QStringList statements = SqlScript::split(QString::fromUtf8(script.readAll()));
    script.close();

    const QString templates = templatesPath(location.path);
    if (templates.isEmpty())
        throw Error(QStringLiteral("The database path \"%1\" names no folder; give the full path of the database "
                                   "file.")
                        .arg(location.path));
    // Embedded file names are compared with case, server paths without.
    if (templates.compare(location.path, location.isEmbedded() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
        throw Error(QStringLiteral("The database cannot be named %1: that is the report-template database beside it.")
                        .arg(QLatin1String(TemplatesFileName)));

    // An existing main database is refused, while an existing template database is reused and
    // skipped later.
    if (databaseExists(location, location.path, install))
        throw Error(QStringLiteral("\"%1\" already exists and was left as it is. Choose another file name, or only "
                                   "save the settings to use the existing database.")
                        .arg(location.engineLocation()));
    const bool templatesExist = databaseExists(location, templates, install);

    // Steps are the file, each statement, the login on a server, the template database when
    // missing, and the settings. Example: embedded, 200 statements, no template database gives 1 +
    // 200 + 0 + 1 + 1 = 203.
    const int total = 1 + int(statements.size()) + (location.isEmbedded() ? 0 : 1) + (templatesExist ? 0 : 1) + 1;
    int done = 0;
    auto step = [&](const QString &text) {
        if (progress)
            progress(text, done, total);
    };

    // Only the embedded engine's folder is created here; a server's folder must already exist.
    if (location.isEmbedded() && !QDir().mkpath(QFileInfo(location.path).absolutePath()))
        throw Error(QStringLiteral("The folder of \"%1\" could not be created.").arg(location.path));

    step(QStringLiteral("Creating the database file"));
    QString error;
    // This failure is raised before the try, so nothing is dropped, since this call made no file.
    if (!FirebirdDatabaseFile::create(location.engineLocation(), admin, adminPassword, &error))
        throw Error(QStringLiteral("The database could not be created at \"%1\": %2")
                        .arg(location.engineLocation(), error));
    ++done;
    // Only a speed-up: without it the schema loads all the same.
    FirebirdDatabaseFile::setForcedWrites(location.engineLocation(), admin, adminPassword, false);

    bool templatesCreated = false;
    try {
        {
            OwnConnection connection;
            if (!connection.open(location, location.path, admin, adminPassword))
                throw Error(QStringLiteral("The new database could not be opened: %1")
                                .arg(sqlErrorText(connection.db().lastError())));
            step(QStringLiteral("Creating the tables"));
            const int before = done;
            // Each statement commits on its own. Progress is reported every 25 statements and at
            // the last one, with done counting the statements run so far.
            SqlScript::run(connection.db(), statements, SqlScript::Commit::EachStatement, [&](int n, int) {
                done = before + n;
                if (n % 25 == 0 || n == int(statements.size()))
                    step(QStringLiteral("Creating the tables"));
            });

            if (!location.isEmbedded()) {
                step(QStringLiteral("Creating the program login"));
                createProgramLoginIfMissing(connection.db(), location, install);
                ++done;
            }
        }
        if (!location.isEmbedded())
            requireProgramLoginWorks(location, install);
        // Unlike the earlier switch, failing to turn forced writes back on is an error and undoes
        // the creation.
        if (!FirebirdDatabaseFile::setForcedWrites(location.engineLocation(), admin, adminPassword, true, &error))
            throw Error(QStringLiteral("The new database could not be switched to safe writing: %1").arg(error));

        if (!templatesExist) {
            step(QStringLiteral("Creating the report-template database"));
            const QString where = engineLocation(location, templates);
            if (!FirebirdDatabaseFile::create(where, admin, adminPassword, &error))
                throw Error(QStringLiteral("The report-template database could not be created at \"%1\": %2")
                                .arg(where, error));
            // Set right after the create succeeds, so a later failure also drops the template file
            // this call made, but never one that existed before.
            templatesCreated = true;
            OwnConnection connection;
            if (!connection.open(location, templates, admin, adminPassword))
                throw Error(QStringLiteral("The report-template database could not be opened: %1")
                                .arg(sqlErrorText(connection.db().lastError())));
            SqlScript::run(connection.db(), templatesSchema());
            ++done;
        }

        step(QStringLiteral("Saving the settings"));
        // Written only after everything else has succeeded; the location is normalised again
        // inside, with the same result.
        writeConnectionSettings(location);
        ++done;
        step(QStringLiteral("Done"));
    } catch (...) {
        // Take back what this call made, so trying again is not refused.
        QString ignored;
        if (templatesCreated)
            FirebirdDatabaseFile::drop(engineLocation(location, templates), admin, adminPassword, &ignored);
        // The main file is always this call's own, since an existing one was refused before the
        // try. Drop errors are ignored so that the original exception is the one rethrown.
        FirebirdDatabaseFile::drop(location.engineLocation(), admin, adminPassword, &ignored);
        throw;
    }
}

void DatabaseCreator::writeConnectionSettings(const DatabaseLocation &requested)
{
    validate(requested);
    const DatabaseLocation location = normalised(requested);
    // The path is stored under "Alias", the key ConnectToDatabase reads as the alias.
    SetRegistryData(rrUser, kSection, QStringLiteral("Alias"), location.path, rdString);
    SetRegistryData(rrUser, kSection, QStringLiteral("Host"), location.host, rdString);
    SetRegistryData(rrUser, kSection, QStringLiteral("Port"), location.port, rdString);
}

DatabaseLocation DatabaseCreator::storedConnectionSettings()
{
    auto read = [](const QString &name) {
        QVariant value;
        GetRegistryData(rrUser, kSection, name, value);
        // A missing value gives an empty string; the values come back as stored, without
        // validation.
        return value.isValid() ? value.toString() : QString();
    };
    return DatabaseLocation{read(QStringLiteral("Host")), read(QStringLiteral("Port")), read(QStringLiteral("Alias"))};
}

} // namespace zqx
