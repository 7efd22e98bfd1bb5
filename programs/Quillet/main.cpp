#include "forms/FormListUpdater.h"
#include "forms/ui/FormsUpdateWindow.h"

#include "core/app/AppPaths.h"
#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>

// The forms-list updater: brings the database's list of insurance forms in
// line with the list file and the blank forms delivered by the forms update.
// Ends with 0 only when every form of the list was stored.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ACORD List Update"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    int code = 1;
    const QString programDir = zqx::paths::programDir();
    if (const auto refusal = zqx::forms::checkUpdatePrerequisites(programDir)) {
        zqx::MyMessageDialog(refusal->text, zqx::mtError, zqx::tcbOk, refusal->caption);
    } else {
        zqx::forms::FormsUpdateWindow window(programDir, QApplication::arguments().mid(1));
        QObject::connect(&window, &zqx::forms::FormsUpdateWindow::failed, &app, [] { QApplication::exit(1); });
        window.show();
        const int loop = app.exec();
        code = loop != 0 ? loop : (window.updated() ? 0 : 1);
    }
    zqx::setMessageService(nullptr);
    return code;
}
