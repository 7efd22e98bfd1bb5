/*
 * Encrypts and decrypts stored service passwords with AES-256-GCM through OpenSSL's EVP interface.
 * protect draws a 12-byte random nonce and encrypts the UTF-8 text. It packs nonce, 16-byte tag
 * and cipher text into one base-64 string after the "{aes}" mark. reveal splits that layout apart,
 * and GCM's tag check rejects any value not made with the same key. Each call builds and frees its
 * own cipher context, so an instance holds only the key.
 */
#include "correspondence/CredentialCipher.h"

#include "core/app/Errors.h"
#include "core/db/InstallSettings.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <memory>

namespace zqx::correspondence {

namespace {

const QString kMark = QStringLiteral("{aes}");
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Wraps the context so EVP_CIPHER_CTX_free runs on every exit, including the throws after a failed
// step; throws zqx::Error if allocation fails.
CipherContext newContext()
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw Error(QStringLiteral("The password could not be protected: no cipher context."));
    return ctx;
}

// The const overload feeds inputs (key, nonce, plain or cipher text) and the non-const one feeds
// the output buffers OpenSSL writes into.
auto bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

auto bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

CredentialCipher::CredentialCipher(const QByteArray &key)
    : m_key(key)
{
    // AES-256 takes exactly 32 key bytes; rejecting any other size here means protect and reveal
    // never hand EVP a short key.
    if (m_key.size() != 32)
        throw Error(QStringLiteral("The credential key must be 32 bytes long."));
}

CredentialCipher CredentialCipher::forInstallation()
{
    return CredentialCipher(InstallSettings::current().credentialKey());
}

bool CredentialCipher::isProtected(const QString &stored)
{
    return stored.startsWith(kMark);
}

QString CredentialCipher::protect(const QString &clear) const
{
    const QByteArray plain = clear.toUtf8();
    // A fresh nonce per call, so protecting the same password twice gives two different stored
    // strings.
    QByteArray nonce(kNonceSize, '\0');
    for (char &c : nonce)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    QByteArray cipher(plain.size() + 16, '\0');
    QByteArray tag(kTagSize, '\0');
    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    // Init runs twice: the first call picks the cipher so the IV length can be set to 12 before
    // key and nonce are loaded by the second.
    bool ok = EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), bytes(nonce)) == 1
              && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(plain), int(plain.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + total, &len) == 1;
    total += len;
    // The tag exists only after Final has run.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok)
        throw Error(QStringLiteral("The password could not be protected."));
    cipher.truncate(total);
    // Bytes 0–11 are the nonce, 12–27 the tag, the rest cipher text; an 8-byte password gives 36
    // bytes, 48 base-64 characters, 53 with the mark.
    return kMark + QString::fromLatin1((nonce + tag + cipher).toBase64());
}

QString CredentialCipher::reveal(const QString &stored, bool *wasClear) const
{
    if (wasClear)
        *wasClear = !isProtected(stored);
    if (!isProtected(stored))
        return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1());
    const QString unreadable = QStringLiteral("The stored password cannot be read with this installation's key.");
    // An empty password still yields exactly 28 bytes, so only shorter data is refused here.
    if (raw.size() < kNonceSize + kTagSize)
        throw Error(unreadable);
    const QByteArray nonce = raw.left(kNonceSize);
    QByteArray tag = raw.mid(kNonceSize, kTagSize);
    const QByteArray cipher = raw.mid(kNonceSize + kTagSize);
    QByteArray plain(cipher.size() + 16, '\0');
    CipherContext ctx = newContext();
    int len = 0;
    int total = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
              && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(m_key), bytes(nonce)) == 1
              && EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) == 1;
    total = len;
    // The expected tag must be set before DecryptFinal, which is where GCM compares it; a wrong
    // key or altered bytes makes Final fail.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) == 1;
    // Every failure raises the same message, which never contains the stored value.
    if (!ok)
        throw Error(unreadable);
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace zqx::correspondence
