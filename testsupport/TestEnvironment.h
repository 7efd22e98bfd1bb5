#pragma once
#include <QString>
#include <QTemporaryDir>

namespace zqx::test {

// Gives one test its own per-user data folder (trace log, error reports,
// hand-off files) and returns to the previous one when it goes out of scope.
class ScopedUserDataDir
{
public:
    ScopedUserDataDir();
    ~ScopedUserDataDir();
    QString path() const; // with a trailing '/'

private:
    QTemporaryDir m_dir;
};

// Writes this process's installation settings with chosen database
// passwords (owner-only, as the installer leaves them) and makes the next
// InstallSettings::current() read them.
bool writeInstallSettings(const QString &adminPassword, const QString &programPassword);

// Source tree root (for fixtures and helper programs), from the test's environment.
QString sourceDir();

} // namespace zqx::test
