/*
 * Points the program's per-user data folder at a temporary folder for a test's scope. It also
 * writes the installation settings file at the path InstallSettings::filePath() gives. The
 * destructor sets the data folder back to an empty path before the temporary folder is deleted.
 */
#include "TestEnvironment.h"

#include "core/app/AppPaths.h"
#include "core/db/InstallSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zqx::test {

ScopedUserDataDir::ScopedUserDataDir()
{
    zqx::paths::setUserDataDir(m_dir.path());
}

ScopedUserDataDir::~ScopedUserDataDir()
{
    zqx::paths::setUserDataDir({});
}

QString ScopedUserDataDir::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

bool writeInstallSettings(const QString &adminPassword, const QString &programPassword)
{
    const QString path = InstallSettings::filePath();
    // The old file is removed first, so the write starts a fresh file and the owner-only
    // permissions below apply to it.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QStringLiteral("[Scrambler]\nFixedByte=218\n[Database]\nAdminUser=SYSDBA\nAdminPassword=%1\n"
                           "ProgramUser=Z3URER\nProgramPassword=%2\n")
                .arg(adminPassword, programPassword)
                .toUtf8());
    f.close();
    // Drops the cached settings, so the next read picks up this file.
    InstallSettings::forgetCurrent();
    return true;
}

QString sourceDir()
{
    return qEnvironmentVariable("ZQX_TEST_SOURCE_DIR");
}

} // namespace zqx::test
