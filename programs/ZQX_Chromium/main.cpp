// The carrier web browser: one window on a carrier's site with the account's
// and the carrier login's data beside the page.
#include "browser/CarrierBrowserCommandLine.h"
#include "browser/ui/CarrierBrowserWindow.h"
#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"
#include "core/app/Registry.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // The engine's own sandbox refuses to run for the system administrator;
    // there the page runs without it rather than not at all.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX Carrier Browser"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    zqx::CarrierBrowserRequest request = zqx::browser::ReadArguments(arguments);
    // The main program hands the password over standard input; the variable
    // is dropped so that the engine's processes do not inherit it.
    if (qEnvironmentVariableIsSet(zqx::browser::PasswordOnStdinVariable)) {
        qunsetenv(zqx::browser::PasswordOnStdinVariable);
        QFile input;
        if (input.open(stdin, QIODevice::ReadOnly)) {
            const QString piped = zqx::browser::ReadPasswordLine(input).trimmed();
            if (!piped.isEmpty())
                request.carrierPassword = piped;
        }
    }

    // The maker's site is the installation's "Web Site" setting.
    QVariant makerSite;
    zqx::GetRegistryData(zqx::rrMachine, QStringLiteral("Maker Contact"), QStringLiteral("Web Site"), makerSite);
    QString site = makerSite.toString().trimmed();
    if (!site.isEmpty() && !site.contains(QLatin1String("://")))
        site.prepend(QStringLiteral("https://"));
    const zqx::browser::DefaultPage page = zqx::browser::DefaultPageFor(zqx::paths::programDir(), site);
    int code = 0;
    {
        zqx::browser::CarrierBrowserWindow window(request, page.address, page.isLocalPage);
        window.show();
        code = app.exec();
    }
    zqx::setMessageService(nullptr);
    return code;
}
