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

// Source tree root (for fixtures and helper programs), from the test's environment.
QString sourceDir();

} // namespace zqx::test
