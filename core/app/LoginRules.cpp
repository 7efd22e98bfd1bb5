/*
 * Carries out the login's decisions without a window. CheckLogin matches a typed id and password
 * against the "id=stored" lines loaded at start-up, and isDuplicateLogin asks the session table
 * whether the Windows user is active. GrantAccess reconnects, upgrades a clear password through
 * StorePasswordHash, reads the user's rights and starts the session tracker. The remembered user
 * is two scrambled strings under RunTimeOptions. Steps that only improve state log their failure
 * and carry on, while a failed reconnection ends the grant.
 */
#include "core/app/LoginRules.h"

#include "core/data/ChangeStamp.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/MessageService.h"
#include "core/app/PasswordHash.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/app/Symcript.h"
#include "core/app/TraceLog.h"
#include "core/app/UserRights.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace zqx {

namespace {

// Value names under RunTimeOptions: WU holds the scrambled Windows logon name, AU the scrambled
// user id.
const QString kWU = QStringLiteral("WU");
const QString kAU = QStringLiteral("AU");

// A value the read leaves invalid comes back as an empty string.
QString readText(const QString &name)
{
    QVariant value;
    GetRegistryData(rrUser, QLatin1String(RunTimeOptions), name, value);
    return value.isValid() ? value.toString() : QString();
}

// Falls back to the name kept in Session when WUserName raises, so this lookup does not stop the
// grant.
QString windowsLogonName()
{
    QString name;
    try {
        WUserName(name);
    } catch (const std::exception &) {
        name = Session.WindowsUserName;
    }
    return name;
}

} // namespace

LoginCheck CheckLogin(const QStringList &userPasswordList, const QString &userId, const QString &password)
{
    LoginCheck check;
    // Only the first line whose id matches is examined, because every path after the match breaks,
    // so a duplicate id further down is never tried. A line without '=' has an empty stored value
    // and lets no one in.
    for (const QString &line : userPasswordList) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString id = eq < 0 ? line : line.left(eq);
        if (id.compare(userId, Qt::CaseInsensitive) != 0)
            continue;
        const QString stored = eq < 0 ? QString() : line.mid(eq + 1);
        // A user without a password is not let in by an empty one (and no
        // hash of an empty password is ever stored for him): the
        // administrator gives him a password first.
        if (stored.isEmpty() || password.isEmpty())
            break;
        // VerifyPassword sets legacy for a clear stored value. The id keeps the list's spelling:
        // typing "ANN" against "ann=..." yields userId "ann".
        bool legacy = false;
        if (VerifyPassword(password, stored, &legacy)) {
            check.accepted = true;
            check.legacyClear = legacy;
            check.userId = id;
            check.password = password;
        }
        break;
    }
    return check;
}

bool isDuplicateLogin(const QString &connectionName, bool cloudMode, const QString &windowsUserName,
                      const QString &machineName)
{
    // Passing false fetches the connection without opening it. It is opened here only when closed,
    // and any failure answers false rather than raising.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isOpen() && !db.open())
        return false;
    QSqlQuery q(db);
    QString sql = QStringLiteral("SELECT COUNT(*) FROM USER_SESSIONS WHERE USER_NAME = :U AND ACTIVE_FLAG = 'Y' "
                                 "AND LAST_SEEN >= DATEADD(-%1 SECOND TO CURRENT_TIMESTAMP)")
                      .arg(SessionStaleSeconds);
    // In cloud mode the machine filter and its :M binding are both left out, so a live row from
    // any computer counts.
    if (!cloudMode)
        sql += QStringLiteral(" AND MACHINE_NAME = :M");
    if (!q.prepare(sql))
        return false;
    q.bindValue(QStringLiteral(":U"), windowsUserName);
    if (!cloudMode)
        q.bindValue(QStringLiteral(":M"), machineName);
    if (!q.exec() || !q.next())
        return false;
    return q.value(0).toInt() > 0;
}

void StorePasswordHash(const QString &connectionName, const QString &userId, const QString &password)
{
    const QString hash = HashPassword(password);
    Dataset q(connectionName);
    q.setSql(QStringLiteral("UPDATE PRODUCERS SET PW = :PW, USER_FOR_LOGGING = :STAMP WHERE PK_PRODUCERS = :ID"));
    q.setParam(QStringLiteral("PW"), hash);
    q.setParam(QStringLiteral("STAMP"), ChangeStampText(userId, ServerTime(connectionName)));
    q.setParam(QStringLiteral("ID"), userId);
    q.execute();
    // The database is updated first, so if execute raises the list keeps its old value. Every line
    // whose id matches is rewritten, so later checks in this session verify against the hash.
    for (QString &line : Session.UserPasswordList)
        if (line.section(QLatin1Char('='), 0, 0).compare(userId, Qt::CaseInsensitive) == 0)
            line = userId + QLatin1Char('=') + hash;
}

RememberedUser ReadRememberedUser()
{
    RememberedUser result;
    const QString wu = readText(kWU);
    if (wu.trimmed().isEmpty())
        return result;
    try {
        // The unscrambled logon name is not used. Any exception here or in reading AU is logged
        // and leaves the result not remembered, with an empty id.
        UnscrambleText(wu);
        result.userId = UnscrambleText(readText(kAU));
        result.remembered = true;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Remembered user id not read: %1").arg(QString::fromUtf8(e.what())));
        result = RememberedUser();
    }
    return result;
}

void WriteRememberedUser(bool remember, const QString &windowsLogonName, const QString &userId)
{
    const QString section = QLatin1String(RunTimeOptions);
    // Forgetting writes empty strings, which ReadRememberedUser reads as not remembered because WU
    // is blank.
    SetRegistryData(rrUser, section, kWU, remember ? ScrambleText(windowsLogonName) : QString(), rdString);
    SetRegistryData(rrUser, section, kAU, remember ? ScrambleText(userId) : QString(), rdString);
}

GrantAccessResult GrantAccess(DataModule &dm, const LoginCheck &check, bool rememberUser)
{
    GrantAccessResult result;
    dm.disconnectDatabase();
    WriteLog(QStringLiteral("Login Form: Grant Access procedure"));

    // ConnectAgain answers an empty string on success and the error text otherwise.
    const QString error = dm.ConnectAgain();
    if (!error.isEmpty()) {
        WriteLog(QStringLiteral("ZQX Login -- Grant Access."));
        ZQXShowMessageT(error, QStringLiteral("Error connecting."), QStringLiteral("E"));
        Session.AppCanRun = false;
        WriteLog(QStringLiteral("AppCanRun = False in dlgLogin.GrantAccess"));
        if (dm.SetUSER_FLAGtoN)
            dm.SetUSER_FLAGtoN();
        dm.disconnectDatabase();
        WriteLog(QStringLiteral("Application.Terminate in GrantAccess"));
        result.errorText = error;
        return result;
    }
    WriteLog(QStringLiteral("ZQX Login: Connect Success"));

    // Only ages that changed are written (see P_UTIL_SET_FM_AGE), so the
    // morning's first login does not rewrite every member and its change log.
    try {
        dm.IBCStoredProc1->execute();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Member ages not refreshed: %1").arg(QString::fromUtf8(e.what())));
    }

    if (check.legacyClear) {
        // A failure here costs nothing but the upgrade: the clear value still
        // works and the next login tries again.
        try {
            StorePasswordHash(dm.IBCConnection1, check.userId, check.password);
        } catch (const std::exception &e) {
            WriteLog(QStringLiteral("Password hash not stored: %1").arg(QString::fromUtf8(e.what())));
        }
    }

    // Set before step 4 so a failure inside the try still reports an open connection, with
    // laterError filled.
    result.connected = true;
    try {
        dm.qHousehold->open();
        WriteLog(QStringLiteral("ZQX Login: qHousehold opened."));
        grUser.ProducerCode = check.userId;
        GetUserPermissions(*dm.qProducers, check.userId);
        setStampUserCode(grUser.ProducerCode);
        WriteRememberedUser(rememberUser, windowsLogonName(), check.userId);
        // The pointer is cleared before the new tracker is built, so if the SessionTracker
        // constructor raises, CurrentSessionTracker is null rather than pointing at freed memory.
        delete CurrentSessionTracker;
        CurrentSessionTracker = nullptr;
        // The name kept in Session wins; the data module is asked only when it is empty.
        const QString windowsUser =
            Session.WindowsUserName.isEmpty() ? dm.GetWindowsUserName() : Session.WindowsUserName;
        CurrentSessionTracker = new SessionTracker(dm.IBCConnection1, windowsUser, dm.GetSessionMachineName());
        InstallSessionRowRemoval(dm);
        WriteLog(QStringLiteral("Access granted"));
    } catch (const std::exception &e) {
        result.laterError = QString::fromUtf8(e.what());
        WriteLog(QStringLiteral("Login: %1").arg(result.laterError));
        ShowGenericErrorMessage(result.laterError, QStringLiteral("Login: granting access"));
    }
    return result;
}

} // namespace zqx
