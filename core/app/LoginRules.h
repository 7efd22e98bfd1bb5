#pragma once
#include <QString>
#include <QStringList>

// The rules of the login, apart from its window: checking the typed user id
// and password against the users read at start-up, the one-time upgrade of a
// password still held in the clear, the duplicate-session test and the steps
// that grant access. The login window calls these; tests call them directly.
namespace zqx {

class DataModule;

// What checking a user id and password found.
struct LoginCheck
{
    bool accepted = false;
    bool legacyClear = false; // accepted by plain comparison: store its hash now
    QString userId;           // the id as the users list has it
    QString password;         // the accepted password (empty when not accepted)
};

// Finds `userId` in the "id=stored value" lines of `userPasswordList`
// ignoring case and verifies `password` against the stored value (a salted
// hash, or a legacy clear value compared exactly). An empty password, typed
// or stored, is never accepted.
LoginCheck CheckLogin(const QStringList &userPasswordList, const QString &userId, const QString &password);

// Whether this Windows user already has a live session (ACTIVE_FLAG 'Y' and
// seen within two heartbeats by the server's clock): anywhere in cloud mode,
// on this computer otherwise. Opens the connection when it is closed (the
// login shows while it is). False when the test cannot be made (no
// connection, no session table): the access grant then reports the
// connection itself.
bool isDuplicateLogin(const QString &connectionName, bool cloudMode, const QString &windowsUserName,
                      const QString &machineName);

// Stores the salted hash of `password` as PW of user `userId` and puts it in
// Session.UserPasswordList. Raises on failure.
void StorePasswordHash(const QString &connectionName, const QString &userId, const QString &password);

// The remembered user id in "Run-Time Options": "WU" the scrambled Windows
// logon name, "AU" the scrambled user id; both empty when not remembered.
struct RememberedUser
{
    bool remembered = false;
    QString userId;
};
RememberedUser ReadRememberedUser();
// Stores both (remember) or empties both. Raises when the settings cannot be written.
void WriteRememberedUser(bool remember, const QString &windowsLogonName, const QString &userId);

// How the access grant ended.
struct GrantAccessResult
{
    bool connected = false; // DBConnected: the connection is open again
    QString errorText;      // the reconnection's error text (connected false)
    QString laterError;     // a later step that failed (connected stays true)
};

// Grants access to the checked user:
//  1. disconnects and connects again (both passes: the schema check runs
//     again). On failure: "Error connecting." with the error text, AppCanRun
//     cleared, the session row removed, disconnected; returns.
//  2. refreshes the members' ages (IBCStoredProc1; errors ignored);
//  3. stores the hash of a legacy clear password;
//  4. opens qHousehold, reads the user's rights into grUser, sets the change
//     stamp's user, remembers the user id or forgets it, and creates
//     CurrentSessionTracker (which writes the session row).
// A failure in step 4 is shown as an error and returned in laterError; the
// login still ends, as connected.
GrantAccessResult GrantAccess(DataModule &dm, const LoginCheck &check, bool rememberUser);

} // namespace zqx
