/*
 * Converts carrier passwords between typed and stored text. New values are sealed with a 32-byte
 * key and stored as the ENC1: prefix plus base64. Values without the prefix come back unscrambled
 * or as they are.
 */
#include "browser/CarrierLoginPassword.h"

#include "core/app/Errors.h"
#include "core/app/Symcript.h"
#include "core/db/InstallSettings.h"

#include "core/app/SealedBox.h"

namespace zqx::browser {

namespace {

const QString Prefix = QStringLiteral("ENC1:");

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
    // An empty password stays empty before the key is checked, so clearing a password never needs
    // the key.
    if (clear.isEmpty())
        return {};
    if (key.size() != 32)
        throw Error(QStringLiteral("The carrier password key is not set up."));
    return Prefix + QString::fromLatin1(SealWithKey(key, clear.toUtf8()).toBase64());
}

QString LoginPasswordClear(const QString &stored, bool *ok)
{
    // The installation key is read only for an encrypted value, so older forms are read without
    // the settings.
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
    // When OpenWithKey gives no value, as with another key or altered text, the result is empty
    // and ok is false.
    const std::optional<QByteArray> plain = OpenWithKey(key, QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1()));
    if (!plain)
        return fail();
    return QString::fromUtf8(*plain);
}

} // namespace zqx::browser
