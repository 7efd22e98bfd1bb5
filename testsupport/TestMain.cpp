/*
 * Runs the registered tests without a GUI, after isolating the process's user folders.
 */
#include "TestRegistry.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    zqx::test::isolateUserFolders();
    QCoreApplication app(argc, argv);
    return zqx::test::runRegisteredTests(argc, argv);
}
