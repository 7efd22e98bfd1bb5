#include "TestEnvironment.h"

#include "core/AppPaths.h"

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

QString sourceDir()
{
    return qEnvironmentVariable("ZQX_TEST_SOURCE_DIR");
}

} // namespace zqx::test
