#pragma once
#include "TestDatabase.h"
#include "core/app/LoginRules.h"
#include "core/app/PasswordHash.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/ui/LoginDialog.h"

// The user HSH with the password "Secret1", and the login's access grant for
// that user without the login window: what the tests that start the whole
// main window need to get past its login.
namespace zqx::test {

// Adds HSH to the database's users and to the session's password list, with
// this computer's names as the session's.
inline void addScriptedUser(TestDatabase &db)
{
    db.exec("INSERT INTO PRODUCERS (PK_PRODUCERS, PRODUCERNAME, STATUS, PW, BNEW) VALUES ('HSH', 'Hal Shaw', "
            "'F', '" + HashPassword("Secret1") + "', 'Y')");
    Session.UserPasswordList << QStringLiteral("HSH=")
                                    + db.scalar("SELECT PW FROM PRODUCERS WHERE PK_PRODUCERS = 'HSH'").toString();
    Session.WindowsUserName = GetWindowsUserName();
    Session.SessionMachineName = GetComputerName();
    Session.ProgramVersion = QStringLiteral("3.12.0.0");
}

// A login runner for MainWindow::setLoginRunner: HSH with Secret1.
inline LoginOutcome scriptedLogin(DataModule &dm, QWidget *)
{
    const LoginCheck check = CheckLogin(Session.UserPasswordList, QStringLiteral("HSH"), QStringLiteral("Secret1"));
    if (!check.accepted)
        return LoginOutcome::Cancelled;
    return GrantAccess(dm, check, false).connected ? LoginOutcome::Granted : LoginOutcome::ConnectionFailed;
}

} // namespace zqx::test
