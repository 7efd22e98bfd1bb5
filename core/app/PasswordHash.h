#pragma once
#include <QByteArray>
#include <QString>

// Users' passwords are kept as salted one-way hashes in PRODUCERS.PW:
//
//   pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// PBKDF2 with HMAC-SHA-256, a random salt per password and a 32-byte key. A
// stored value not in that form is a password of older data still held in
// the clear: it is compared as it is, and the login replaces it by its hash.
namespace zqx {

inline constexpr char PasswordHashPrefix[] = "pbkdf2-sha256$";
// Iterations for new hashes; a stored hash keeps its own count.
inline constexpr int PasswordHashIterations = 120000;
inline constexpr int PasswordSaltBytes = 16;

// PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes.
QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int keyLength = 32);

// The stored form of `password` with a new random salt.
QString HashPassword(const QString &password);
// The same with a given salt and count (for tests and for checking).
QString HashPassword(const QString &password, const QByteArray &salt, int iterations);

// Whether the stored value is in the hash form (and well formed); anything
// else counts as a legacy clear password.
bool IsPasswordHash(const QString &stored);

// Whether `password` matches the stored value: by hash, in time that does not
// depend on where the two first differ, or for a legacy clear value by exact
// comparison. `legacyClear` tells which of the two it was.
bool VerifyPassword(const QString &password, const QString &stored, bool *legacyClear = nullptr);

} // namespace zqx
