#include "browser/CarrierLoginPassword.h"

#include "core/app/Errors.h"
#include "core/app/Symcript.h"
#include "core/db/InstallSettings.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <memory>

namespace zqx::browser {

namespace {

const QString Prefix = QStringLiteral("ENC1:");
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A value the old scrambler wrote: every character at 127 or above.
bool isScrambled(const QString &stored)
{
    return !stored.isEmpty() && stored.at(0).unicode() >= 127;
}

} // namespace

bool IsProtectedLoginPassword(const QString &stored)
{
    return stored.startsWith(Prefix);
}

QString ProtectLoginPassword(const QString &clear)
{
    return ProtectLoginPassword(clear, InstallSettings::current().carrierLoginKey());
}

QString ProtectLoginPassword(const QString &clear, const QByteArray &key)
{
    if (clear.isEmpty())
        return {};
    if (key.size() != 32)
        throw Error(QStringLiteral("The carrier password key is not set up."));
    const QByteArray plain = clear.toUtf8();
    QByteArray nonce(NonceSize, Qt::Uninitialized);
    for (char &c : nonce)
        c = char(QRandomGenerator::system()->bounded(256));
    QByteArray out(plain.size(), Qt::Uninitialized);
    QByteArray tag(TagSize, Qt::Uninitialized);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final = 0;
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length,
                          reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + length, &final) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    if (!ok)
        throw Error(QStringLiteral("The carrier password could not be encrypted."));
    out.resize(length + final);
    return Prefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

QString LoginPasswordClear(const QString &stored, bool *ok)
{
    if (!IsProtectedLoginPassword(stored))
        return LoginPasswordClear(stored, QByteArray(), ok);
    return LoginPasswordClear(stored, InstallSettings::current().carrierLoginKey(), ok);
}

QString LoginPasswordClear(const QString &stored, const QByteArray &key, bool *ok)
{
    if (ok)
        *ok = true;
    if (!IsProtectedLoginPassword(stored))
        return isScrambled(stored) ? UnscrambleText(stored) : stored;
    auto fail = [ok] {
        if (ok)
            *ok = false;
        return QString();
    };
    const QByteArray data = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    if (key.size() != 32 || data.size() < NonceSize + TagSize)
        return fail();
    const QByteArray nonce = data.left(NonceSize);
    const QByteArray cipher = data.mid(NonceSize, data.size() - NonceSize - TagSize);
    QByteArray tag = data.right(TagSize);
    QByteArray out(cipher.size() + 1, Qt::Uninitialized);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    int final = 0;
    const bool good =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length,
                          reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + length, &final) == 1;
    if (!good)
        return fail();
    out.resize(length + final);
    return QString::fromUtf8(out);
}

} // namespace zqx::browser
