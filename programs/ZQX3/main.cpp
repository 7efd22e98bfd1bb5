#include "ProgramStartup.h"

#include "accounting/ui/AccountingWindows.h"
#include "backup/BackupServices.h"

#include "core/app/ErrorReport.h"
#include "core/db/SchemaUpgrader.h"
#include "shell/ui/CarrierWebWindow.h"
#include "shell/ui/ZQXApplication.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/Registry.h"
#include "core/app/TraceLog.h"
#include "documents/DocumentManagerServices.h"
#include "forms/AcordFormsLauncher.h"
#include "core/ui/TaskDialog.h"
#include "platform/InputIdleTracker.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include <unistd.h>

// The main program: the start-up sequence over the program's windows, the
// message loop, and the way out.
int main(int argc, char **argv)
{
    // The carrier web window's engine shares GL contexts, set before the
    // application exists; as the system administrator it runs unsandboxed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    zqx::ZQXApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    // The backup and restore commands start the companion programs.
    zqx::BackupPrograms backupPrograms;
    zqx::setBackupServices(&backupPrograms);
    // The daily maintenance and the other accounting windows.
    zqx::AccountingWindows accountingWindows;
    zqx::setAccountingServices(&accountingWindows);

    zqx::InitTrace(QStringLiteral("ZQX3.EXE"), [](const QString &caption, const QString &text) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    });
    zqx::platform::InputIdleTracker::install();
    zqx::InitializeRegistryForNewInstalls();
    // The administrator pass of every connection brings the schema up to date.
    zqx::installSchemaUpgrade();

    zqx::documents::DocumentManagerLauncher documentManager;
    zqx::setDocumentManagerServices(&documentManager);
    // The policy screens' ACORD items start the insurance-forms program.
    zqx::forms::AcordFormsLauncher acordForms;
    zqx::setInsuranceFormsServices(&acordForms);
    // Carrier sites: the carrier web window or the carrier web browser.
    zqx::CarrierSiteOpener carrierSites;
    zqx::setCarrierBrowserServices(&carrierSites);
    // With the "IE" setting plain web addresses open in that window too.
    zqx::setOtherBrowserRoute([](const QString &url) { return zqx::CarrierWebWindow::openAddress(url); });
    int code = 1;
    {
        zqx::ProgramStartup startup(QCoreApplication::arguments().mid(1));
        try {
            code = zqx::RunStartup(startup);
        } catch (const std::exception &e) {
            try {
                zqx::MyLogException(e, QStringLiteral("ZQX3 start-up"));
            } catch (...) {
            }
            zqx::ShowGenericErrorMessage(QString::fromUtf8(e.what()), QString());
        }
        startup.finish();
    }
    zqx::platform::InputIdleTracker::uninstall();
    zqx::setOtherBrowserRoute({});
    zqx::setCarrierBrowserServices(nullptr);
    zqx::setInsuranceFormsServices(nullptr);
    zqx::setDocumentManagerServices(nullptr);
    zqx::setBackupServices(nullptr);
    zqx::setAccountingServices(nullptr);
    zqx::setMessageService(nullptr);
    return code;
}
