/*
 * Drives the Firebird client library directly to create a database, drop one, or switch its forced
 * writes, all outside QtSql. Each public call works on its own handle. create runs CREATE DATABASE
 * through execute_immediate, which leaves a handle attached, and then detaches it. drop and
 * setForcedWrites attach through attach, which builds the parameter block with appendDpb. Engine
 * failures come back as text produced by statusText from the status vector.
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
    // fb_interpret moves the cursor through the status vector one message per call and returns
    // zero after the last one. Messages are joined with " - ", and each one is limited to what
    // fits in the 512-byte buffer.
    while (fb_interpret(buffer, sizeof buffer, &cursor)) {
        if (!text.isEmpty())
            text += QLatin1String(" - ");
        text += QString::fromUtf8(buffer);
    }
    return text;
}

bool failed(const ISC_STATUS *status)
{
    // The vector reports an error when its first element is 1 and the second holds a nonzero error
    // code.
    return status[0] == 1 && status[1] != 0;
}

// A database parameter block entry: tag, length byte, bytes.
bool appendDpb(QByteArray &dpb, char tag, const QByteArray &value)
{
    // The single length byte can hold at most 255, so a longer value is refused rather than cut
    // off. attach reports this to the user as a name or password that is too long.
    if (value.size() > 255)
        return false;
    dpb.append(tag);
    dpb.append(char(value.size()));
    dpb.append(value);
    return true;
}

// Attaches with the login (and any further DPB entries); false with the
// engine's message.
bool attach(const QString &location, const QString &user, const QString &password, const QByteArray &extra,
            isc_db_handle *db, QString *error)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_utf8_filename)); // the location below is UTF-8 whatever the locale
    dpb.append(char(0));
    if (!appendDpb(dpb, isc_dpb_user_name, user.toUtf8()) || !appendDpb(dpb, isc_dpb_password, password.toUtf8())) {
        if (error)
            *error = QStringLiteral("The user name or password is too long.");
        return false;
    }
    // The extra bytes must already be complete tag, length, value entries, as setForcedWrites
    // builds them.
    dpb.append(extra);
    const QByteArray path = location.toUtf8();
    ISC_STATUS_ARRAY status{};
    isc_attach_database(status, static_cast<short>(path.size()), path.constData(), db, static_cast<short>(dpb.size()),
                        dpb.constData());
    if (failed(status)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    return true;
}

bool detach(isc_db_handle *db, QString *error)
{
    ISC_STATUS_ARRAY status{};
    isc_detach_database(status, db);
    if (failed(status)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    return true;
}

} // namespace

bool FirebirdDatabaseFile::drop(const QString &location, const QString &user, const QString &password, QString *error)
{
    isc_db_handle db = 0;
    if (!attach(location, user, password, {}, &db, error))
        return false;
    ISC_STATUS_ARRAY status{};
    // A successful drop ends the attachment, so no detach follows. On failure the handle is
    // detached and the detach error is ignored, so the drop's own message is the one reported.
    isc_drop_database(status, &db);
    if (failed(status)) {
        if (error)
            *error = statusText(status);
        detach(&db, nullptr);
        return false;
    }
    return true;
}

bool FirebirdDatabaseFile::setForcedWrites(const QString &location, const QString &user, const QString &password,
                                           bool on, QString *error)
{
    // A single entry: the tag, a length of 1, then 0 or 1. The engine applies it while attaching,
    // so detaching straight away is all that remains.
    QByteArray extra;
    extra.append(char(isc_dpb_force_write));
    extra.append(char(1));
    extra.append(char(on ? 1 : 0));
    isc_db_handle db = 0;
    if (!attach(location, user, password, extra, &db, error))
        return false;
    return detach(&db, error);
}

QString FirebirdDatabaseFile::quoteLiteral(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    // Example: a'b becomes 'a''b'.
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
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // db and tr start null. CREATE DATABASE leaves db attached to the new database, which is why a
    // detach follows.
    isc_dsql_execute_immediate(status, &db, &tr, 0, statement.constData(), SQL_DIALECT_V6, nullptr);
    if (failed(status)) {
        if (error)
            *error = statusText(status);
        return false;
    }
    ISC_STATUS_ARRAY detachStatus{};
    // A detach failure returns false although the database has been created by then.
    isc_detach_database(detachStatus, &db);
    if (detachStatus[0] == 1 && detachStatus[1] != 0) {
        if (error)
            *error = statusText(detachStatus);
        return false;
    }
    return true;
}

} // namespace zqx
