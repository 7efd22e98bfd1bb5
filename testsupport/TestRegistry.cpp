/*
 * Keeps the test classes in a name-ordered map filled during static initialisation. It runs them
 * one by one through QTest, sharing one argument list.
 */
#include "TestRegistry.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <map>
#include <string>

namespace zqx::test {

namespace {
// A function-local static, so the map exists before the first ZQX_TEST_CLASS registration,
// whatever order the test files initialise in.
std::map<std::string, TestFactory> &registry()
{
    static std::map<std::string, TestFactory> classes;
    return classes;
}
} // namespace

bool registerTestClass(const char *name, TestFactory factory)
{
    // A second class registered under the same name replaces the first one.
    registry()[name] = std::move(factory);
    // Returns true only so the macro can initialise a static bool with the call.
    return true;
}

void isolateUserFolders()
{
    // Lives until the process ends; QTemporaryDir removes it then.
    static QTemporaryDir root;
    // Setting ZQX_KEEP_TEST_DIRS keeps the folders after the run for inspection.
    root.setAutoRemove(qEnvironmentVariableIsEmpty("ZQX_KEEP_TEST_DIRS"));
    const QString base = root.path();
    for (const char *sub : {"config", "data", "cache", "runtime"})
        QDir(base).mkpath(QString::fromLatin1(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(base + "/cache"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + "/runtime"));
    // The XDG base directory rules require the runtime folder to be owner-only (0700).
    QFile::setPermissions(base + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qunsetenv("ZQX_DATA_DIR");
}

int runRegisteredTests(int argc, char **argv)
{
    QStringList names;
    QStringList qtestArgs{QString::fromLocal8Bit(argv[0])};
    int first = 1;
    // A first argument that does not start with '-' names the class. For example, "prog Foo -v2"
    // runs Foo with -v2, while "prog -v2" runs every class with -v2.
    if (argc > 1 && argv[1][0] != '-') {
        names << QString::fromLocal8Bit(argv[1]);
        first = 2;
    }
    for (int i = first; i < argc; ++i)
        qtestArgs << QString::fromLocal8Bit(argv[i]);
    // With no class named, every registered class runs, in the map's alphabetical order.
    if (names.isEmpty())
        for (const auto &entry : registry())
            names << QString::fromStdString(entry.first);

    int failures = 0;
    for (const QString &name : names) {
        auto it = registry().find(name.toStdString());
        if (it == registry().end()) {
            std::fprintf(stderr, "no test class named %s\n", qPrintable(name));
            // An unknown name stops the run at once with 1, even if earlier classes have already
            // run.
            return 1;
        }
        std::unique_ptr<QObject> instance = it->second();
        // qExec returns the number of failed functions, so the sum covers all classes that ran.
        failures += QTest::qExec(instance.get(), qtestArgs);
    }
    return failures;
}

} // namespace zqx::test
