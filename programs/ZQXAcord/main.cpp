#include "forms/FormsDataModule.h"
#include "forms/ui/FormsSplash.h"

#include "core/db/DatabaseConnection.h"
#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSqlDatabase>

// The insurance-forms program: started by the main program with the account,
// policy, user and database of the forms to fill.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQXAcord"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    int code = 1;
    {
        const QString connection = QStringLiteral("ZQXAcord");
        zqx::addFirebirdConnection(connection);
        zqx::forms::FormsSplash splash;
        splash.show();
        QApplication::processEvents();
        zqx::forms::FormsDataModule dm(connection);
        zqx::forms::FormsDataModule::Platform platform;
        platform.beep = [] { QApplication::beep(); };
        platform.installedFonts = [] { return QFontDatabase::families(); };
        const bool run = dm.startUp(QApplication::arguments().mid(1), platform);
        splash.close();
        if (run) {
            // The forms dashboard opens here once it exists; until then the
            // program says so instead of vanishing without a word.
            zqx::MyMessageDialog(QStringLiteral("The forms dashboard is not available in this version."),
                                 zqx::mtInformation, zqx::tcbOk, QStringLiteral("Information"));
            code = 0;
        }
    }
    QSqlDatabase::database(QStringLiteral("ZQXAcord"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("ZQXAcord"));
    zqx::setMessageService(nullptr);
    return code;
}
