#pragma once
#include <QApplication>

#include <exception>
#include <functional>

namespace zqx {

// The program's application object. An exception that escapes an event
// handler reaches the installed handler (the main window's AppException)
// and the program goes on; without a handler it is only traced.
class ZQXApplication : public QApplication
{
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception &failure)>;

    ZQXApplication(int &argc, char **argv);

    void setExceptionHandler(ExceptionHandler handler) { m_handler = std::move(handler); }
    bool hasExceptionHandler() const { return bool(m_handler); }

    bool notify(QObject *receiver, QEvent *event) override;

    // Hands one failure to the handler, as notify does. Also for code that
    // catches at its own top level (timers' tick slots called directly).
    void handleException(const std::exception &failure);

private:
    ExceptionHandler m_handler;
};

// The running ZQXApplication, or nullptr when the application is another kind.
ZQXApplication *zqxApp();

} // namespace zqx
