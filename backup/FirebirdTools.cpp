/*
 * Runs Firebird's gbak and gfix tools and short SQL checks for the backup and restore programs.
 * firebirdLocation turns a login and a file into the server:path form the tools take. run starts a
 * tool with the credentials in its environment, passes its merged output line by line to an
 * optional sink, and fills a ToolResult; failureText condenses that result into one message.
 * otherAttachments and probe each open a uniquely named connection of their own, which
 * OneShotConnection removes when it goes out of scope.
 */
#include "backup/FirebirdTools.h"

#include "core/db/DatabaseConnection.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace zqx {

namespace {

// A connection of its own, removed again however the work ends.
class OneShotConnection
{
public:
    // A fresh UUID in the name keeps concurrent checks from sharing one of Qt's named connections.
    OneShotConnection()
        : m_name(QStringLiteral("zqx-backup-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        m_db = addFirebirdConnection(m_name);
    }
    // The handle is closed and dropped before removeDatabase, because Qt warns about removing a
    // connection that is still in use.
    ~OneShotConnection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace

// A blank or embedded host gives the bare path. Otherwise the result is host, optional "/port",
// ':' and the path, so "srv", "3050" and "/db/a.fdb" give "srv/3050:/db/a.fdb".
QString firebirdLocation(const FirebirdLogin &login, const QString &databaseFile)
{
    if (login.host.trimmed().isEmpty() || isEmbeddedHost(login.host))
        return databaseFile;
    QString server = login.host.trimmed();
    if (!login.port.trimmed().isEmpty())
        server += QLatin1Char('/') + login.port.trimmed();
    return server + QLatin1Char(':') + databaseFile;
}

// Checks in order: not started, then crashed, else the exit code plus up to three of the last
// non-empty output lines joined by " / ".
QString ToolResult::failureText(const QString &tool) const
{
    if (!started)
        return QStringLiteral("%1 could not be started.").arg(tool);
    if (crashed)
        return QStringLiteral("%1 was ended before it finished.").arg(tool);
    // The engine's reason comes a few lines before gbak's closing line.
    QStringList tail;
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = lines.size() - 1; i >= 0 && tail.size() < 3; --i)
        if (!lines.at(i).trimmed().isEmpty())
            tail.prepend(lines.at(i).trimmed());
    const QString last = tail.join(QStringLiteral(" / "));
    return QStringLiteral("%1 failed (exit code %2)%3").arg(tool).arg(exitCode).arg(last.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + last);
}

QString FirebirdTools::program(const QString &name)
{
    // A folder in ZQX_FIREBIRD_BIN takes precedence over PATH. A tool that cannot be found is
    // returned by its bare name so that QProcess still tries it.
    const QString dir = qEnvironmentVariable("ZQX_FIREBIRD_BIN");
    if (!dir.isEmpty())
        return QDir(dir).filePath(name);
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? name : found;
}

ToolResult FirebirdTools::run(const QString &tool, const QStringList &arguments, const FirebirdLogin &login,
                              const ToolLineSink &sink)
{
    ToolResult result;
    QProcess p;
    // The credentials reach the tool through ISC_USER and ISC_PASSWORD, which Firebird tools read
    // from the environment, rather than as arguments.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), login.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), login.password);
    p.setProcessEnvironment(env);
    // Merging the channels keeps errors and progress in one ordered stream. Standard input is the
    // null device, so a tool asking for input gets end of file instead of waiting.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program(tool), arguments);
    // A tool that does not start within 30 seconds yields a result with started still false.
    if (!p.waitForStarted(30000))
        return result;
    result.started = true;
    // Before any output, the sink receives an empty line with the process id.
    if (sink)
        sink(QString(), p.processId());
    QByteArray pending;
    // Appends new bytes to pending and emits each complete, trimmed line. Empty lines go into
    // output but not to the sink. With all set, it also flushes a final line that has no newline.
    auto drain = [&](bool all) {
        pending += p.readAll();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl)).trimmed();
            pending.remove(0, nl + 1);
            result.output += line + QLatin1Char('\n');
            if (sink && !line.isEmpty())
                sink(line, p.processId());
        }
        if (all && !pending.isEmpty()) {
            const QString line = QString::fromLocal8Bit(pending).trimmed();
            pending.clear();
            result.output += line + QLatin1Char('\n');
            if (sink && !line.isEmpty())
                sink(line, p.processId());
        }
    };
    // Polls in 100 ms steps so lines reach the sink while the tool runs; there is no overall time
    // limit.
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(100);
        drain(false);
    }
    p.waitForFinished(-1);
    // The final drain(true) picks up the bytes and the unterminated last line that arrived around
    // the exit.
    drain(true);
    result.crashed = p.exitStatus() == QProcess::CrashExit;
    result.exitCode = p.exitCode();
    return result;
}

// -b makes a backup, and -v reports progress lines that reach the sink.
ToolResult FirebirdTools::backup(const FirebirdLogin &login, const QString &databaseFile, const QString &backupFile,
                                 const ToolLineSink &sink)
{
    // -g: no garbage collection during the backup (only speed); the format
    // stays transportable and checksums and limbo transactions are checked.
    return run(QStringLiteral("gbak"),
               {QStringLiteral("-b"), QStringLiteral("-v"), QStringLiteral("-g"),
                firebirdLocation(login, databaseFile), backupFile},
               login, sink);
}

// -c creates a new database from the backup file, at the location firebirdLocation gives for
// newDatabaseFile; gbak -c refuses a file that already exists.
ToolResult FirebirdTools::restore(const FirebirdLogin &login, const QString &backupFile,
                                  const QString &newDatabaseFile, bool verbose, const ToolLineSink &sink)
{
    QStringList args{QStringLiteral("-c")};
    if (verbose)
        args << QStringLiteral("-v");
    args << backupFile << firebirdLocation(login, newDatabaseFile);
    return run(QStringLiteral("gbak"), args, login, sink);
}

// Full shutdown; with -attach 0 the shutdown fails at once instead of waiting if other attachments
// remain.
ToolResult FirebirdTools::shutDown(const FirebirdLogin &login, const QString &databaseFile)
{
    return run(QStringLiteral("gfix"),
               {QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-attach"), QStringLiteral("0"),
                firebirdLocation(login, databaseFile)},
               login, {});
}

// Returns the database to normal use after shutDown.
ToolResult FirebirdTools::bringOnline(const FirebirdLogin &login, const QString &databaseFile)
{
    return run(QStringLiteral("gfix"), {QStringLiteral("-online"), firebirdLocation(login, databaseFile)}, login, {});
}

// Returns -1 with the error text when connecting or querying fails; otherwise returns the number
// of other user attachments.
int FirebirdTools::otherAttachments(const FirebirdLogin &login, const QString &databaseFile, QString *error)
{
    OneShotConnection c;
    if (!openFirebird(c.db(), databaseFile, login.host, login.port, login.user, login.password)) {
        if (error)
            *error = c.db().lastError().text();
        return -1;
    }
    QSqlQuery q(c.db());
    // Every attachment but this one: the main program, the document
    // manager, the forms program, any login. System attachments (the
    // server's own garbage collector and cache writer) are no user.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                               "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0"))
        || !q.next()) {
        if (error)
            *error = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

// An empty result means the login and file could be opened and a system table read; otherwise the
// result is the driver's error text.
QString FirebirdTools::probe(const FirebirdLogin &login, const QString &databaseFile)
{
    OneShotConnection c;
    if (!openFirebird(c.db(), databaseFile, login.host, login.port, login.user, login.password))
        return c.db().lastError().text();
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS")) || !q.next())
        return q.lastError().text();
    return {};
}

} // namespace zqx
