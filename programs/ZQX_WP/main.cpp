#include "correspondence/WordProcessorLetter.h"
#include "correspondence/ui/LetterWindow.h"

#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>

// ZQX_WP: opens the letter that the main program handed over (six arguments:
// template, kind, account key, database, host, note; the files in the folder
// named by ZQX_HANDOFF_DIR) in a letter window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX_WP"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);

    zqx::correspondence::WordProcessorLaunch launch;
    QString error;
    if (!zqx::correspondence::parseLaunch(QCoreApplication::arguments().mid(1), launch, &error)) {
        zqx::ZQXTaskDlg(error, zqx::mtError, zqx::tcbOk);
        zqx::setMessageService(nullptr);
        return 2;
    }
    int code = 1;
    {
        zqx::correspondence::ui::LetterWindow window;
        if (window.openLetter(launch)) {
            window.show();
            code = QApplication::exec();
        }
    }
    zqx::setMessageService(nullptr);
    return code;
}
