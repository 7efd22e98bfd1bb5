#pragma once
#include <QByteArray>
#include <QString>

// The agency's passwords at its carriers' web sites, as CARRIERS keeps them:
// encrypted with the installation's carrier key (AES-256-GCM, a fresh nonce
// each time), so the database, its backups and exports never hold them
// readable. Older rows hold them scrambled or as typed; those are still
// read, and protected again when the row is next saved.
namespace zqx::browser {

// The stored form of a password typed by the user; empty stays empty.
// Raises zqx::Error when the installation settings cannot be read.
QString ProtectLoginPassword(const QString &clear);
QString ProtectLoginPassword(const QString &clear, const QByteArray &key);

// The password of a stored value, whatever form it is in. A value encrypted
// with another key or altered gives an empty password (ok false).
QString LoginPasswordClear(const QString &stored, bool *ok = nullptr);
QString LoginPasswordClear(const QString &stored, const QByteArray &key, bool *ok = nullptr);

// Whether the value is in the encrypted form.
bool IsProtectedLoginPassword(const QString &stored);

} // namespace zqx::browser
