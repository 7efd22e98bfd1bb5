#include "DataPathWindow.h"
#include "DunmeralCommandLine.h"

#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

// "Configure Data Path": with arguments it works on the command line (no
// display needed), without them it opens its window.
int main(int argc, char **argv)
{
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Dunmeral"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return zqx::DunmeralCommandLine::run(QCoreApplication::arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dunmeral"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    zqx::DataPathWindow window;
    window.show();
    const int code = app.exec();
    zqx::setMessageService(nullptr);
    return code;
}
