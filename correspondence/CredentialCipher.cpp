#include "correspondence/CredentialCipher.h"

#include "core/app/Errors.h"
#include "core/db/InstallSettings.h"

#include "core/app/SealedBox.h"

namespace zqx::correspondence {

namespace {

const QString kMark = QStringLiteral("{aes}");

} // namespace

CredentialCipher::CredentialCipher(const QByteArray &key)
    : m_key(key)
{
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
    return kMark + QString::fromLatin1(SealWithKey(m_key, clear.toUtf8()).toBase64());
}

QString CredentialCipher::reveal(const QString &stored, bool *wasClear) const
{
    if (wasClear)
        *wasClear = !isProtected(stored);
    if (!isProtected(stored))
        return stored;
    const std::optional<QByteArray> plain = OpenWithKey(m_key, QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1()));
    if (!plain)
        throw Error(QStringLiteral("The stored password cannot be read with this installation's key."));
    return QString::fromUtf8(*plain);
}

} // namespace zqx::correspondence
