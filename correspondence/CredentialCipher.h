#pragma once
#include <QByteArray>
#include <QString>

// Protects a service password for storage in the database: AES-256-GCM with
// the installation's credential key (core/db/InstallSettings), a fresh random
// nonce per value, stored as "{aes}" + base 64 of nonce, tag and cipher text.
// A stored value without that mark is a password kept in clear by an older
// version and is read unchanged.
namespace zqx::correspondence {

class CredentialCipher
{
public:
    // The key must be 32 bytes; anything else raises zqx::Error.
    explicit CredentialCipher(const QByteArray &key);
    // With the key of this installation.
    static CredentialCipher forInstallation();

    // The longest password (in characters) whose protected form fits the
    // 255-character column.
    static constexpr int MaxPasswordLength = 38;

    QString protect(const QString &clear) const;
    // The clear password; a value without the mark comes back unchanged with
    // `wasClear` set. Raises zqx::Error (never naming the value) when a
    // protected value does not decrypt with this key.
    QString reveal(const QString &stored, bool *wasClear = nullptr) const;
    static bool isProtected(const QString &stored);

private:
    QByteArray m_key;
};

} // namespace zqx::correspondence
