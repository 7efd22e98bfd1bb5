/*
 * Creates a new, empty Firebird database by running one CREATE DATABASE statement through the
 * client library, with no database or transaction attached beforehand, and then detaches from the
 * new database. Each text value is made into a literal by quoteLiteral, and statusText turns an
 * engine status vector into the error text.
 */
#include "FirebirdDatabaseFile.h"

#include <ibase.h>

namespace zqx {

namespace {

QString statusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS *cursor = status;
    // fb_interpret moves cursor forward by one message per call until the vector runs out, so
    // several messages come out joined, for example "first - second".
    while (fb_interpret(buffer, sizeof buffer, &cursor)) {
        if (!text.isEmpty())
            text += QLatin1String(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

} // namespace

QString FirebirdDatabaseFile::quoteLiteral(const QString &text)
{
    QString quoted = text;
    // Example: O'Brien becomes 'O''Brien', so a quote inside the value cannot end the literal.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

bool FirebirdDatabaseFile::create(const QString &location, const QString &user, const QString &password,
                                  QString *error, int pageSize)
{
    // CREATE DATABASE takes no parameters: every value goes in as a quoted
    // literal, and the page size is a number we chose, never text.
    const QString sql = QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE %4 DEFAULT CHARACTER SET UTF8")
                            .arg(quoteLiteral(location), quoteLiteral(user), quoteLiteral(password))
                            .arg(pageSize);
    const QByteArray statement = sql.toUtf8();

    ISC_STATUS_ARRAY status{};
    // Both handles start at 0; on success the new database's handle is placed in db, and it is
    // detached below.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr);
    if (status[0] == 1 && status[1] != 0) {
        if (error)
            *error = statusText(status);
        return false;
    }
    ISC_STATUS_ARRAY detachStatus{};
    isc_detach_database(detachStatus, &db);
    if (detachStatus[0] == 1 && detachStatus[1] != 0) {
        if (error)
            *error = statusText(detachStatus);
        return false;
    }
    return true;
}

} // namespace zqx
