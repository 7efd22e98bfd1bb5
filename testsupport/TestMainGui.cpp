/*
 * Runs the registered tests under a widget application, isolating user folders first.
 */
#include "TestRegistry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    zqx::test::isolateUserFolders();
    // With no platform chosen and no X display, Qt is told to use offscreen windows, so the widget
    // tests run without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return zqx::test::runRegisteredTests(argc, argv);
}
