/*
 * Seals and opens byte strings with OpenSSL's AES-256-GCM, using one EVP cipher context per call
 * that unique_ptr frees on every exit. SealWithKey draws a 12-byte nonce from the system random
 * generator and returns nonce, cipher text and 16-byte tag joined in that order. OpenWithKey
 * splits a value at the same offsets and lets the tag check decide whether anything comes back.
 * Both need a 32-byte key: sealing raises without one, and opening returns nothing.
 */
#include "core/app/SealedBox.h"

#include "core/app/Errors.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <memory>

namespace zqx {

namespace {

constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

QByteArray SealWithKey(const QByteArray &key, const QByteArray &plain)
{
    if (key.size() != kKeySize)
        throw Error(QStringLiteral("The encryption key is not set up."));
    QByteArray nonce(kNonceSize, '\0');
    // Fills the 12 bytes as three 32-bit words from the system random source, so each sealed value
    // gets its own nonce.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(nonce.data()),
                                         reinterpret_cast<quint32 *>(nonce.data() + nonce.size()));
    // GCM cipher text is as long as the plain text, so the extra tag-sized room is only slack, and
    // the truncate below removes it.
    QByteArray cipher(plain.size() + kTagSize, '\0');
    QByteArray tag(kTagSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final = 0;
    // The && chain stops at the first OpenSSL call that fails. The nonce length is set before the
    // key and nonce are given, and the tag is read only after the final step.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
                    && EVP_EncryptUpdate(ctx.get(), bytes(cipher), &length, bytes(plain), int(plain.size())) == 1
                    && EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + length, &final) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    if (!ok)
        throw Error(QStringLiteral("The value could not be encrypted."));
    cipher.truncate(length + final);
    // A 5-byte value seals to 12 + 5 + 16 = 33 bytes; an empty one seals to 28.
    return nonce + cipher + tag;
}

std::optional<QByteArray> OpenWithKey(const QByteArray &key, const QByteArray &sealed)
{
    // Anything under 28 bytes cannot hold a nonce and a tag, so it is refused before OpenSSL is
    // called.
    if (key.size() != kKeySize || sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const QByteArray nonce = sealed.left(kNonceSize);
    const QByteArray cipher = sealed.mid(kNonceSize, sealed.size() - kNonceSize - kTagSize);
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(cipher.size() + kTagSize, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final = 0;
    // The expected tag is set before EVP_DecryptFinal_ex, which fails on a wrong key or altered
    // bytes, so such a value yields nullopt rather than wrong plain text.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytes(key), bytes(nonce)) == 1
                    && EVP_DecryptUpdate(ctx.get(), bytes(plain), &length, bytes(cipher), int(cipher.size())) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
                    && EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + length, &final) == 1;
    if (!ok)
        return std::nullopt;
    plain.truncate(length + final);
    return plain;
}

} // namespace zqx
