#pragma once
#include <QObject>
#include <functional>
#include <memory>

namespace zqx::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Called through ZQX_TEST_CLASS from each test file at static-initialisation time.
bool registerTestClass(const char *name, TestFactory factory);

// Runs the class named by argv[1] (or every class when none is named) with the
// remaining arguments handed to QTest. Returns the number of failed functions.
int runRegisteredTests(int argc, char **argv);

// Before the application object exists: gives the process its own XDG folders,
// so no test ever reads or writes the real user's settings or data.
void isolateUserFolders();

} // namespace zqx::test

#define ZQX_TEST_CLASS(Class)                                                       \
    static const bool zqx_test_registered_##Class = ::zqx::test::registerTestClass( \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
