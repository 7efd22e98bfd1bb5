#pragma once
#include <QByteArray>
#include <QString>

// The installation's secrets and keys: the database logins and the fixed byte
// of the value scrambler. They are kept apart from the ordinary per-user
// settings, in a file readable only by its owner (mode 0600):
// $ZQX_INSTALL_SETTINGS when set, else "ZQX Installation.ini" beside the user
// settings file in the XDG config folder "Morvane, Inc./".
//
//   [Scrambler] FixedByte        default 0xDA
//   [Database]  AdminUser        default "SYSDBA"
//               AdminPassword    generated when missing
//               ProgramUser      default "Z3URER"
//               ProgramPassword  generated when missing
//   [Secrets]   CredentialKey    64 hex digits, generated when missing
//
// A missing file is created (owner-only from the first byte), missing values
// are filled in: passwords as 24 random letters and digits from the system's
// random source, the rest with their defaults. Once written, the passwords
// stay as they are.
//
// The passwords must never reach the trace log, a message or an error report:
// this class deliberately has no text or debug output of itself.
namespace zqx {

class InstallSettings
{
public:
    // Where the file lives.
    static QString filePath();

    // Reads the file, creating it or filling in missing values first.
    // Raises zqx::Error when the file cannot be created or written, when other
    // users may read it (group or other permission bits set: the file is not
    // read, and its passwords are to be taken as known), or when a value is
    // invalid.
    static InstallSettings load();

    // The settings of this process, loaded on first use and kept. Raises as
    // load() does.
    static InstallSettings current();
    // Drops the kept settings, so the next current() reads the file again.
    static void forgetCurrent();

    // Every printable character combined with it gives a code of 128 or more,
    // which is how scrambled values are told from clear ones; only values
    // 0x80 to 0xFF are accepted.
    quint8 scramblerFixedByte() const { return m_fixedByte; }

    QString adminUserName() const { return m_adminUser; }
    QString adminPassword() const { return m_adminPassword; }
    QString programUserName() const { return m_programUser; }
    QString programPassword() const { return m_programPassword; }
    // The 32-byte key that protects service passwords stored in the database
    // (the users' text-message credentials). Never shown or logged.
    QByteArray credentialKey() const { return m_credentialKey; }

private:
    InstallSettings() = default;

    quint8 m_fixedByte = 0;
    QString m_adminUser;
    QString m_adminPassword;
    QString m_programUser;
    QString m_programPassword;
    QByteArray m_credentialKey;
};

} // namespace zqx
