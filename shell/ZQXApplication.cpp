/*
 * Qt application subclass that keeps exceptions thrown by event handlers out of the event loop.
 * notify catches them, and handleException passes them to an installed handler or else traces
 * them. zqxApp returns the running instance.
 */
#include "shell/ZQXApplication.h"

#include "core/TraceLog.h"

#include <stdexcept>

namespace zqx {

TZQXApplication::TZQXApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TZQXApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        handleException(failure);
    } catch (...) {
        handleException(std::runtime_error("Unknown exception"));
    }
    // After a caught exception, the event counts as not handled.
    return false;
}

void TZQXApplication::handleException(const std::exception &failure)
{
    if (m_handler) {
        try {
            m_handler(failure);
            return;
        } catch (...) {
            // The handler itself failed: nothing more can be shown.
        }
    }
    WriteLog(QStringLiteral("Unhandled exception: %1").arg(QString::fromUtf8(failure.what())));
}

TZQXApplication *zqxApp()
{
    // Null when the running application object is not a TZQXApplication.
    return qobject_cast<TZQXApplication *>(QCoreApplication::instance());
}

} // namespace zqx
