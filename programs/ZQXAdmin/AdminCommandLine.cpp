/*
 * Command-line side of the administration program. parse() gathers the options and the positional
 * arguments, and run() reads the password from the first line of the given file. run() then opens
 * the database through OpenAgencyDatabase and saves the user and the password inside one
 * transaction. Parse errors return 2 before anything is opened. An unreadable file returns 1, also
 * before anything is opened. Once a connection has been attempted, it is closed and removed on
 * every path.
 */
#include "AdminCommandLine.h"

#include "AdminUsers.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/Errors.h"
#include "core/db/ScopedTransaction.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

#include <exception>

namespace zqx::admin {

namespace {

// One name shared by the open, the transaction and the teardown at the end of run().
constexpr char kConnection[] = "ZQXAdmin";

struct Options
{
    QString id;
    QString name;
    QString passwordFile;
    bool allRights = false;
    // Arguments that do not start with "--"; they go to ConnectToDatabase, where an alias can be
    // given.
    QStringList positional;
};

bool parse(const QStringList &arguments, Options &o, QString &problem)
{
    bool adding = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Takes the next argument by advancing i, whatever it looks like: ["--name",
        // "--all-rights"] makes "--all-rights" the name. With ["--name"] alone, it reports "--name
        // needs a value.".
        auto value = [&](QString &target) {
            if (i + 1 >= arguments.size()) {
                problem = a + QStringLiteral(" needs a value.");
                return false;
            }
            target = arguments.at(++i);
            return true;
        };
        if (a == QLatin1String("--add-user")) {
            adding = true;
            if (!value(o.id))
                return false;
        } else if (a == QLatin1String("--name")) {
            if (!value(o.name))
                return false;
        } else if (a == QLatin1String("--password-file")) {
            if (!value(o.passwordFile))
                return false;
        } else if (a == QLatin1String("--all-rights")) {
            o.allRights = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            problem = QStringLiteral("Unknown option ") + a;
            return false;
        } else {
            o.positional << a;
        }
    }
    // The usage text is returned if --add-user is missing, or if the name or the password file is
    // missing or empty.
    if (!adding || o.name.isEmpty() || o.passwordFile.isEmpty()) {
        problem = QStringLiteral("Usage: ZQXAdmin --add-user ID --name NAME --password-file FILE [--all-rights] "
                                 "[ALIAS]");
        return false;
    }
    return true;
}

} // namespace

bool OpenAgencyDatabase(const QString &connectionName, const QStringList &positional, QString *error)
{
    // Adds the connection under the given name on each call; run() removes it again when it
    // finishes.
    QSqlDatabase db = addFirebirdConnection(connectionName);
    const ConnectionInfo info = ConnectToDatabase(db, positional);
    if (!info.errorText.isEmpty()) {
        if (error)
            *error = info.errorText;
        return false;
    }
    return true;
}

// Any argument starting with "--" selects this mode, even an unknown one, which run() then rejects
// with code 2.
bool AdminCommandLine::isCommandLine(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a.startsWith(QLatin1String("--")))
            return true;
    return false;
}

int AdminCommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    Options o;
    QString problem;
    if (!parse(arguments, o, problem)) {
        err << problem << Qt::endl;
        return 2;
    }
    QFile file(o.passwordFile);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "The password file cannot be read: " << o.passwordFile << Qt::endl;
        return 1;
    }
    // Only the first line is read, and the loop strips both "\n" and "\r\n" endings: "abc\r\n"
    // becomes "abc".
    QString password = QString::fromUtf8(file.readLine());
    while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
        password.chop(1);

    AdminUser user;
    user.id = o.id;
    user.name = o.name;
    // Every right is set to the same value: all granted with --all-rights, none without it.
    user.rights.fill(o.allRights);
    int code = 0;
    {
        QString error;
        if (!OpenAgencyDatabase(QLatin1String(kConnection), o.positional, &error)) {
            err << error << Qt::endl;
            code = 1;
        } else {
            try {
                QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnection));
                // The row and its password together, or neither: a user
                // without a password could not log in.
                {
                    // Begun or refused (the error says why); never carried on
                    // outside a transaction.
                    ScopedTransaction transaction{QString::fromLatin1(kConnection)};
                    AdminUsers::save(db, user, true);
                    AdminUsers::setPassword(db, o.id, password);
                    // If save or setPassword throws, commit is never reached; the catch below
                    // reports the error and returns 1.
                    transaction.commit();
                }
                // Prints the id in the form AdminUsers::normalizedId produces, not as typed.
                out << "User " << AdminUsers::normalizedId(o.id) << " added." << Qt::endl;
            } catch (const std::exception &e) {
                err << QString::fromUtf8(e.what()) << Qt::endl;
                code = 1;
            }
        }
    }
    QSqlDatabase::database(QLatin1String(kConnection), false).close();
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
    return code;
}

} // namespace zqx::admin
