/*
 * Runs the insurance-forms program. It opens a named Firebird connection and shows a splash while
 * FormsDataModule starts up from the command line. Only if that start succeeds does it take a
 * single-instance lock keyed on the user and agency. A second copy beeps, warns, activates the
 * first copy and exits with 0. The first copy shows the dashboard, raises it on later activation
 * requests, and opens its lists 200 ms after showing. The connection is closed and removed only
 * after the data module and windows have left scope.
 */
#include "forms/FormsDataModule.h"
#include "forms/ui/FormsDashboard.h"
#include "forms/ui/FormsSplash.h"
#include "platform/SingleInstance.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSqlDatabase>
#include <QTimer>

// The insurance-forms program: started by the main program with the account,
// policy, user and database of the forms to fill.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQXAcord"));
    QApplication::setApplicationVersion(QStringLiteral(ZQX_VERSION));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    int code = 1;
    {
        const QString connection = QStringLiteral("ZQXAcord");
        zqx::addFirebirdConnection(connection);
        zqx::forms::FormsSplash splash;
        splash.show();
        // Lets the splash paint before the start-up blocks the event loop.
        QApplication::processEvents();
        zqx::forms::FormsDataModule dm(connection);
        zqx::forms::FormsDataModule::Platform platform;
        // The data module beeps and lists fonts through these hooks, which call Qt.
        platform.beep = [] { QApplication::beep(); };
        platform.installedFonts = [] { return QFontDatabase::families(); };
        const bool run = dm.startUp(QApplication::arguments().mid(1), platform);
        splash.close();
        // If start-up fails, no window opens and the exit code stays 1.
        if (run) {
            // One copy per user and agency contact.
            zqx::platform::SingleInstance instance(QStringLiteral("ZQX ACORD Forms") + dm.UserCode + dm.Agency.FullName);
            if (!instance.tryAcquire()) {
                QApplication::beep();
                zqx::MyMessageDialog(QStringLiteral("Please switch to the still-running copy of ZQX ACORD Forms to "
                                                    "finish your work.\r\rHint: check the Task Bar."),
                                     zqx::mtWarning, zqx::tcbOk, QStringLiteral("ONE AT A TIME PLEASE"));
                instance.activatePrimary();
                code = 0;
            } else {
                zqx::forms::FormsDashboard dashboard(dm);
                QObject::connect(&instance, &zqx::platform::SingleInstance::activationRequested, &dashboard, [&dashboard] {
                    dashboard.showNormal();
                    dashboard.raise();
                    dashboard.activateWindow();
                });
                dashboard.show();
                // Deferred so the dashboard is already on screen when its lists open.
                QTimer::singleShot(200, &dashboard, [&dashboard] { dashboard.openLists(); });
                code = app.exec();
            }
        }
    }
    // Placed after the block so every object using the connection is gone; passing false gets the
    // connection without opening it just to close it.
    QSqlDatabase::database(QStringLiteral("ZQXAcord"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("ZQXAcord"));
    zqx::setMessageService(nullptr);
    return code;
}
