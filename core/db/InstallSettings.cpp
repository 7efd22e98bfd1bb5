/*
 * Loads this installation's settings file, which holds the database logins, the scrambler's fixed
 * byte and a credential key, and fills in any missing value on first use. load finds the file from
 * an environment variable or beside the user's settings, locks it, and makes sure it exists and is
 * readable only by its owner. It then reads and checks every value, fills the empty ones with
 * defaults or random values, and writes back only when something was filled. current keeps one
 * loaded copy per process behind a mutex; forgetCurrent drops it so the next current loads again.
 */
#include "InstallSettings.h"

#include "core/app/Errors.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>

namespace zqx {

namespace {

const QString kFixedByte = QStringLiteral("Scrambler/FixedByte");
const QString kAdminUser = QStringLiteral("Database/AdminUser");
const QString kAdminPassword = QStringLiteral("Database/AdminPassword");
const QString kProgramUser = QStringLiteral("Database/ProgramUser");
const QString kProgramPassword = QStringLiteral("Database/ProgramPassword");
const QString kCredentialKey = QStringLiteral("Secrets/CredentialKey");

constexpr quint8 kDefaultFixedByte = 0xDA;
constexpr int kPasswordLength = 24;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString generatePassword()
{
    // bounded picks uniformly among the 62 letters and digits; sizeof minus one leaves out the
    // terminating null.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int alphabetSize = sizeof(alphabet) - 1;
    QString password;
    password.reserve(kPasswordLength);
    for (int i = 0; i < kPasswordLength; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(alphabetSize)]);
    return password;
}

// Creates the file empty and owner-only unless it exists; never widens an
// existing file's permissions.
void createOwnerOnly(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // With O_EXCL the call fails with EEXIST on an existing file, so that file's mode is never
    // touched. The owner-only mode applies only to a file created here.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST)
        throw Error(QStringLiteral("The installation settings file \"%1\" could not be created: %2")
                        .arg(path, systemError()));
}

void requireOwnerOnly(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw Error(QStringLiteral("The installation settings file \"%1\" could not be read: %2")
                        .arg(path, systemError()));
    if (!S_ISREG(st.st_mode))
        throw Error(QStringLiteral("The installation settings \"%1\" are not a regular file.").arg(path));
    // Any group or other bit is refused. A mode of 0640, for example, is reported as 640.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        throw Error(QStringLiteral("The installation settings file \"%1\" may be read by other users "
                                   "(permissions %2). Make it readable only by its owner (chmod 600) and change "
                                   "the database passwords it holds.")
                        .arg(path, QString::number(st.st_mode & 07777, 8)));
}

quint8 parseFixedByte(const QString &text, const QString &path)
{
    bool ok = false;
    // Base 0 accepts "0x"-prefixed hex, decimal, or octal with a leading 0. So "128" and "0x80"
    // pass, while "0x7F" fails.
    const uint n = text.trimmed().toUInt(&ok, 0);
    if (!ok || n < 0x80 || n > 0xFF)
        throw Error(QStringLiteral("The scrambler's fixed byte \"%1\" in \"%2\" must be a number from 0x80 to 0xFF.")
                        .arg(text, path));
    return static_cast<quint8>(n);
}

std::mutex &currentMutex()
{
    static std::mutex m;
    return m;
}

std::optional<InstallSettings> &currentSettings()
{
    static std::optional<InstallSettings> s;
    return s;
}

QString generateKey()
{
    // 32 random bytes, filled as eight 32-bit words, kept as 64 lower-case hex digits.
    QByteArray key(32, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(key.data()),
                                         reinterpret_cast<quint32 *>(key.data() + key.size()));
    return QString::fromLatin1(key.toHex());
}

QByteArray parseKey(const QString &text, const QString &path)
{
    const QByteArray hex = text.trimmed().toLatin1();
    const QByteArray key = QByteArray::fromHex(hex);
    // fromHex skips characters it cannot read, so the round trip through toHex refuses anything
    // that is not exactly 64 hex digits. Upper-case digits pass because the comparison is against
    // the lower-cased input.
    if (hex.size() != 64 || key.size() != 32 || key.toHex() != hex.toLower())
        throw Error(QStringLiteral("The credential key in \"%1\" must be 64 hexadecimal digits.").arg(path));
    return key;
}

} // namespace

QString InstallSettings::filePath()
{
    const QString fromEnv = qEnvironmentVariable("ZQX_INSTALL_SETTINGS");
    // The environment variable, when set, takes precedence over the location beside the user's
    // settings.
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString userSettings = platform::SettingsStore::filePath(platform::SettingsRoot::User);
    return QFileInfo(userSettings).absolutePath() + QStringLiteral("/ZQX Installation.ini");
}

InstallSettings InstallSettings::load()
{
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw Error(QStringLiteral("The folder of the installation settings \"%1\" could not be created.").arg(path));

    // Two programs starting at once must not each generate their own passwords.
    // (QSettings takes path + ".lock" itself while writing: this is another.)
    QLockFile lock(path + QStringLiteral(".init-lock"));
    // lock() waits until another program's lock is released, so a second program reads the values
    // the first one wrote.
    if (!lock.lock())
        throw Error(QStringLiteral("The installation settings \"%1\" could not be locked.").arg(path));

    // Creating before checking lets a new file pass, while an existing file open to other users is
    // refused before any password in it is read.
    createOwnerOnly(path);
    requireOwnerOnly(path);

    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        throw Error(QStringLiteral("The installation settings file \"%1\" could not be read.").arg(path));

    // An unquoted value with a comma reads as a list; guessing its text could
    // lose a password, so such a file is refused. Everything is read and
    // checked before anything is written.
    auto text = [&](const QString &key) {
        const QVariant v = file.value(key);
        if (v.typeId() == QMetaType::QStringList)
            throw Error(QStringLiteral("The value %1 in \"%2\" contains a comma; enclose it in double quotes.")
                            .arg(key, path));
        return v.toString();
    };
    InstallSettings s;
    QString fixedByte = text(kFixedByte);
    s.m_adminUser = text(kAdminUser);
    s.m_adminPassword = text(kAdminPassword);
    s.m_programUser = text(kProgramUser);
    s.m_programPassword = text(kProgramPassword);
    QString credentialKey = text(kCredentialKey);
    // Values already in the file are checked before any filling, so a bad key or fixed byte throws
    // with nothing written.
    if (!credentialKey.isEmpty())
        s.m_credentialKey = parseKey(credentialKey, path);
    if (!fixedByte.isEmpty())
        s.m_fixedByte = parseFixedByte(fixedByte, path);

    bool changed = false;
    // make is called only for empty values; each fill marks the file to be written.
    auto fillWhenEmpty = [&](QString &value, const QString &key, const std::function<QString()> &make) {
        if (value.isEmpty()) {
            value = make();
            file.setValue(key, value);
            changed = true;
        }
    };
    // Written as "0x" plus upper-case hex, so parseFixedByte's base-0 parse reads it back.
    fillWhenEmpty(fixedByte, kFixedByte, [] { return QStringLiteral("0x") + QString::number(kDefaultFixedByte, 16).toUpper(); });
    fillWhenEmpty(s.m_adminUser, kAdminUser, [] { return QStringLiteral("SYSDBA"); });
    fillWhenEmpty(s.m_adminPassword, kAdminPassword, generatePassword);
    fillWhenEmpty(s.m_programUser, kProgramUser, [] { return QStringLiteral("Z3URER"); });
    fillWhenEmpty(s.m_programPassword, kProgramPassword, generatePassword);
    fillWhenEmpty(credentialKey, kCredentialKey, generateKey);
    // Parsed again after filling, so values generated on first run go through the same checks and
    // land in the members.
    s.m_fixedByte = parseFixedByte(fixedByte, path);
    s.m_credentialKey = parseKey(credentialKey, path);

    if (changed) {
        file.sync();
        // sync reports a write failure only through status(), hence the check straight after it.
        if (file.status() != QSettings::NoError)
            throw Error(QStringLiteral("The installation settings file \"%1\" could not be written.").arg(path));
        // The store replaces the file on writing; it must still be owner-only.
        requireOwnerOnly(path);
    }
    return s;
}

InstallSettings InstallSettings::current()
{
    // The first caller loads while holding the mutex, so concurrent callers wait and all get the
    // same values. A load that throws keeps nothing, so the next call tries again.
    std::lock_guard guard(currentMutex());
    std::optional<InstallSettings> &kept = currentSettings();
    if (!kept)
        kept = load();
    return *kept;
}

void InstallSettings::forgetCurrent()
{
    std::lock_guard guard(currentMutex());
    // Clearing the kept copy makes the next current() read the file again.
    currentSettings().reset();
}

} // namespace zqx
