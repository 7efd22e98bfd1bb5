/*
 * Stores and checks passwords as PBKDF2-HMAC-SHA256 hashes in the text form "prefix,
 * iterations$salt$key". HashPassword derives a key and writes that form. parseHash reads it back
 * and rejects counts, salts or keys that are out of bounds. VerifyPassword uses parseHash to
 * choose between a hash comparison and a legacy clear-text comparison, and both comparisons go
 * through equalConstantTime.
 */
#include "core/app/PasswordHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace zqx {

namespace {

// Refuses counts that would make one login take minutes: a damaged or
// hostile stored value must not hang the program.
constexpr int kMaxIterations = 10000000;

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    // Returns at once when the lengths differ, so only the length shows in the timing; otherwise
    // every byte is visited and the differences are ORed together, with no early exit.
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

struct ParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parseHash(const QString &stored, ParsedHash &out)
{
    if (!stored.startsWith(QLatin1String(PasswordHashPrefix)))
        return false;
    // sizeof counts the terminating NUL, hence the minus one; the rest must split on '$' into
    // exactly three fields, and base64 never contains '$'.
    const QStringList parts = stored.mid(qsizetype(sizeof(PasswordHashPrefix) - 1)).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    out.iterations = parts[0].toInt(&ok);
    // Bounds the count to 1..kMaxIterations before any derivation can use it.
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
        return false;
    const auto saltResult = QByteArray::fromBase64Encoding(parts[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto keyResult = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A salt must not be empty and a key must hold at least 16 bytes; anything else counts as not
    // a hash.
    if (!saltResult || !keyResult || saltResult.decoded.isEmpty() || keyResult.decoded.size() < 16)
        return false;
    out.salt = saltResult.decoded;
    out.key = keyResult.decoded;
    return true;
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int keyLength)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray derived;
    // One HMAC block gives 32 bytes. A 32-byte key takes block 1 only; 48 bytes take blocks 1 and
    // 2 and are cut to 48. A keyLength of 0 or less returns an empty array.
    for (quint32 block = 1; derived.size() < keyLength; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        // reset clears the data fed so far but keeps the password as the HMAC key.
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        derived += t;
    }
    return derived.left(keyLength);
}

QString HashPassword(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray key = Pbkdf2Sha256(password.toUtf8(), salt, iterations);
    return QLatin1String(PasswordHashPrefix) + QString::number(iterations) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(key.toBase64());
}

QString HashPassword(const QString &password)
{
    QByteArray salt(PasswordSaltBytes, '\0');
    // Fills 16 / 4 = 4 words of 32 bits from the system generator, which covers the whole 16-byte
    // salt.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), PasswordSaltBytes / 4);
    return HashPassword(password, salt, PasswordHashIterations);
}

bool IsPasswordHash(const QString &stored)
{
    ParsedHash parsed;
    return parseHash(stored, parsed);
}

bool VerifyPassword(const QString &password, const QString &stored, bool *legacyClear)
{
    ParsedHash parsed;
    if (parseHash(stored, parsed)) {
        if (legacyClear)
            *legacyClear = false;
        // The derived length follows the stored key, so a stored key of any accepted length
        // verifies.
        const QByteArray key = Pbkdf2Sha256(password.toUtf8(), parsed.salt, parsed.iterations, int(parsed.key.size()));
        return equalConstantTime(key, parsed.key);
    }
    if (legacyClear)
        *legacyClear = true;
    return equalConstantTime(password.toUtf8(), stored.toUtf8());
}

} // namespace zqx
