/*
 * Fills DocManSession at start-up: ConnectDocMan reads the "Data Connection" registry values and
 * lets the command line override alias and host. It then opens Firebird with the install's program
 * login, reads the database path and derives the document folder from it. Alongside, the code
 * reads and writes the last active account in the user's registry and builds the single-instance
 * label, warning text and lock key. It also writes audit rows with the session's user code and
 * account key. ConnectDocMan must run on a closed connection before dataPath and docManFolder are
 * usable.
 */
#include "DocManSession.h"

#include "DocumentStore.h"

#include "core/app/AppPaths.h"
#include "core/app/AuditLog.h"
#include "core/app/Registry.h"
#include "core/db/DatabaseConnection.h"
#include "core/db/InstallSettings.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::documents {

namespace {

const QString CR = QStringLiteral("\r");

// A missing value yields an empty string, so callers test for emptiness rather than for presence.
QString readText(const QString &section, const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, section, name, value);
    return value.isValid() ? value.toString() : QString();
}

// The step number prefixes both texts so the stage that failed can be reported. Server messages
// containing "your user name", in any letter case, get the rejected-login text; every other
// failure gets the unreachable-server text.
QString connectError(int step, const QString &message, const QString &host)
{
    if (message.toLower().contains(QLatin1String("your user name")))
        return QString::number(step)
            + QStringLiteral(": The ZQX Firebird Database has rejected your connection. The usual cause is illegal "
                             "database alteration by you, or because another program has affected database access.")
            + CR + CR
            + QStringLiteral("If you are certain that no alteration has been attempted, and that no new programs have "
                             "been installed, this may indicate network difficulties or database corruption.");
    return QString::number(step) + QStringLiteral(": Unable to connect to the database at ") + host
        + QStringLiteral(". The Firebird Server may not be running, the Host computer may be off-line, or your "
                         "network security settings may be preventing the connection.");
}

} // namespace

QString OptionsSection() { return QStringLiteral("Document Manager\\Options"); }
QString ActiveAccountSection() { return QStringLiteral("Document Manager\\ActiveAccnt"); }
QString SortSection() { return QStringLiteral("Document Manager\\Document Sort"); }

LastAccount ReadLastAccount()
{
    LastAccount last;
    last.name = readText(ActiveAccountSection(), QStringLiteral("Name"));
    last.entity = readText(ActiveAccountSection(), QStringLiteral("Entity"));
    QVariant account;
    GetRegistryData(rrUser, ActiveAccountSection(), QStringLiteral("Account"), account);
    // No stored account reads as 0.
    last.account = account.isValid() ? account.toInt() : 0;
    return last;
}

void WriteLastAccount(const LastAccount &last)
{
    SetRegistryData(rrUser, ActiveAccountSection(), QStringLiteral("Name"), last.name, rdString);
    SetRegistryData(rrUser, ActiveAccountSection(), QStringLiteral("Entity"), last.entity, rdString);
    SetRegistryData(rrUser, ActiveAccountSection(), QStringLiteral("Account"), last.account, rdInteger);
}

QString LastAccountLabel(const LastAccount &last)
{
    QString label = QStringLiteral("Prior");
    if (!last.name.trimmed().isEmpty())
        label = last.name;
    // A name that is exactly "Prior" counts as no name, so a non-blank entity replaces it.
    // Doubling "&" keeps Qt from reading it as a shortcut marker: entity "Smith & Co" with a blank
    // name gives "Smith && Co".
    if (label == QLatin1String("Prior") && !last.entity.trimmed().isEmpty())
        label = last.entity;
    return label.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString SingleInstanceWarningText(const QString &label)
{
    return QStringLiteral("You are still working on the ") + label + QStringLiteral("  documents.") + CR + CR
        + QStringLiteral("Wrong Account?   Close Document Manager and try again.") + CR + CR
        + QStringLiteral("Y O U   H A V E   B E E N   W A R N E D.");
}

QString SingleInstanceKey(const DocManSession &session)
{
    return QStringLiteral("Zqximg") + session.userCode + session.producerName + session.agencyName;
}

QString ConnectDocMan(QSqlDatabase &db, DocManSession &session, const DocManLaunch &launch)
{
    // Checked before anything is read, so an open connection leaves the session untouched.
    if (db.isOpen())
        return QStringLiteral("Programmer Error: MAIN Database Still Active.");
    session.dbAlias = readText(QStringLiteral("Data Connection"), QStringLiteral("Alias"));
    session.dbPort = readText(QStringLiteral("Data Connection"), QStringLiteral("Port"));
    session.dbHost = readText(QStringLiteral("Data Connection"), QStringLiteral("Host"));
    session.programDir = paths::programDir();
    // The port always comes from the registry; only the alias and host come from the command line,
    // and only when it had six or seven arguments.
    if (launch.hasConnection) {
        session.dbAlias = launch.alias;
        session.dbHost = launch.host;
    }
    // A blank host stops here, before any connection is attempted.
    if (session.dbHost.trimmed().isEmpty())
        return QStringLiteral("*** ZQX version 3 has not been setup properly or the Windows Registry is missing Host "
                              "information. Try reinstalling the program.");
    // step is advanced before each stage, so an exception thrown inside the try reports the stage
    // that was running.
    int step = 118;
    try {
        const InstallSettings install = InstallSettings::current();
        if (!openFirebird(db, session.dbAlias, session.dbHost, session.dbPort, install.programUserName(),
                          install.programPassword()))
            return connectError(step, db.lastError().text(), session.dbHost);
        step = 119;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("Select MON$DATABASE_NAME FROM MON$DATABASE")) || !q.next())
            return connectError(step, q.lastError().text(), session.dbHost);
        // MON$DATABASE_NAME is the database file's path as the server sees it; DocManPathFor uses
        // it to find the document folder.
        session.dataPath = q.value(0).toString().trimmed();
        step = 120;
        const QString mounted = readText(QString::fromLatin1(DocManFolderSettingSection),
                                         QString::fromLatin1(DocManFolderSettingName));
        session.docManFolder = DocManPathFor(session.dataPath, session.dbHost, session.cloudMode, mounted);
        if (!session.docManFolder.isEmpty())
            QDir().mkpath(session.docManFolder);
    } catch (const std::exception &e) {
        return connectError(step, QString::fromUtf8(e.what()), session.dbHost);
    }
    // An empty string is the only success result.
    return {};
}

bool WriteDocManAudit(const QString &connectionName, const DocManSession &session, const QString &group,
                      const QString &description)
{
    // QString::toLongLong yields 0 for a key that is not a number.
    return LogUserHistory(connectionName, session.userCode, group, description, session.accountKey.toLongLong());
}

} // namespace zqx::documents
