/*
 * An application object whose event dispatch catches exceptions and routes them to one replaceable
 * handler, falling back to the trace log.
 */
#include "shell/ui/ZQXApplication.h"

#include "core/app/TraceLog.h"

#include <stdexcept>

namespace zqx {

ZQXApplication::ZQXApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ZQXApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &failure) {
        handleException(failure);
    } catch (...) {
        handleException(std::runtime_error("Unknown exception"));
    }
    // Reached only after a failure; the event then counts as not handled.
    return false;
}

void ZQXApplication::handleException(const std::exception &failure)
{
    if (m_handler) {
        try {
            m_handler(failure);
            return;
        } catch (...) {
            // The handler itself failed: nothing more can be shown.
        }
    }
    // Also reached when the handler itself throws, so the original failure is still logged.
    WriteLog(QStringLiteral("Unhandled exception: %1").arg(QString::fromUtf8(failure.what())));
}

ZQXApplication *zqxApp()
{
    return qobject_cast<ZQXApplication *>(QCoreApplication::instance());
}

} // namespace zqx
