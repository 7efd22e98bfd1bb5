/*
 * Reads and writes a user's text-message credentials in the PRODUCERS row and protects the
 * password with CredentialCipher. GetCredentials decrypts what it reads, and when the stored value
 * was in clear it rewrites it protected. SaveMessageMediaCredentials checks a full set and stores
 * it. Both go through prepared, which raises Error when a statement cannot be prepared.
 */
#include "correspondence/SmsCredentials.h"

#include "correspondence/CredentialCipher.h"

#include "core/app/Errors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zqx::correspondence {

namespace {

QSqlQuery prepared(const QString &connectionName, const QString &sql)
{
    // Passing false fetches the connection without trying to open it, so a closed connection fails
    // at prepare and raises Error.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw Error(q.lastError().text());
    return q;
}

} // namespace

bool GetCredentials(const QString &connectionName, const QString &userCode, SmsCredentialValues &values)
{
    // Clearing first means that a user code with no row returns false with every field empty.
    values = {};
    QSqlQuery q = prepared(connectionName,
                           QStringLiteral("SELECT SMSVENDOR, SMSUSERNAME, SMSPASSWORD, SMSAUTH, SMSFROM, SMSSID, "
                                          "SMSADDONTEXT FROM PRODUCERS WHERE PK_PRODUCERS = :CODE"));
    q.bindValue(QStringLiteral(":CODE"), userCode);
    if (!q.exec())
        throw Error(q.lastError().text());
    if (!q.next())
        return false;
    values.vendor = q.value(0).toString().trimmed();
    values.userName = q.value(1).toString().trimmed();
    const QString stored = q.value(2).toString();
    values.auth = q.value(3).toString();
    values.from = q.value(4).toString();
    values.sid = q.value(5).toString();
    values.addOnText = q.value(6).toString().trimmed();
    // Releases the read before the UPDATE below runs on the same connection.
    q.finish();

    if (!stored.isEmpty()) {
        const CredentialCipher cipher = CredentialCipher::forInstallation();
        bool wasClear = false;
        values.password = cipher.reveal(stored, &wasClear);
        if (wasClear) {
            // An older version kept it in clear: it is protected from now on.
            QSqlQuery update = prepared(connectionName,
                                        QStringLiteral("UPDATE PRODUCERS SET SMSPASSWORD = :PW WHERE PK_PRODUCERS = "
                                                       ":CODE AND SMSPASSWORD = :OLD"));
            // The AND SMSPASSWORD = :OLD condition leaves the row alone if the password changed
            // after it was read. The result of exec is not checked, so a failed rewrite still
            // returns the revealed password.
            update.bindValue(QStringLiteral(":PW"), cipher.protect(values.password));
            update.bindValue(QStringLiteral(":CODE"), userCode);
            update.bindValue(QStringLiteral(":OLD"), stored);
            update.exec();
        }
    }
    // A row with an empty vendor, user name or password still fills values, but the function
    // returns false.
    return !values.vendor.isEmpty() && !values.userName.isEmpty() && !values.password.isEmpty();
}

void SaveMessageMediaCredentials(const QString &connectionName, const QString &userCode, const QString &userName,
                                 const QString &password, const QString &addOnText)
{
    // Whitespace-only input counts as empty. Even so, the user name is stored untrimmed, and the
    // length check uses the untrimmed password.
    if (userName.trimmed().isEmpty() || password.trimmed().isEmpty())
        throw Error(QStringLiteral("Please complete all vendor credentials."));
    if (password.size() > CredentialCipher::MaxPasswordLength)
        throw Error(QStringLiteral("The password may have at most %1 characters.").arg(CredentialCipher::MaxPasswordLength));
    const QString na = QStringLiteral("NA");
    QSqlQuery q = prepared(connectionName,
                           QStringLiteral("UPDATE PRODUCERS SET SMSVENDOR = :VENDOR, SMSUSERNAME = :USERNAME, "
                                          "SMSPASSWORD = :PW, SMSAUTH = :AUTH, SMSFROM = :SFROM, SMSSID = :SID, "
                                          "SMSADDONTEXT = :ADDON WHERE PK_PRODUCERS = :CODE"));
    q.bindValue(QStringLiteral(":VENDOR"), QString::fromLatin1(SmsVendorName));
    q.bindValue(QStringLiteral(":USERNAME"), userName);
    q.bindValue(QStringLiteral(":PW"), CredentialCipher::forInstallation().protect(password));
    q.bindValue(QStringLiteral(":AUTH"), na);
    q.bindValue(QStringLiteral(":SFROM"), na);
    q.bindValue(QStringLiteral(":SID"), na);
    q.bindValue(QStringLiteral(":ADDON"), addOnText.trimmed().left(SmsAddOnTextMaxLength));
    q.bindValue(QStringLiteral(":CODE"), userCode);
    // The driver's error text names the statement, never the bound values.
    if (!q.exec())
        throw Error(q.lastError().text());
    // When no PK_PRODUCERS row matches, nothing is updated, and this is reported as an unknown
    // user instead of passing as a success.
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("The user \"%1\" was not found.").arg(userCode));
}

} // namespace zqx::correspondence
