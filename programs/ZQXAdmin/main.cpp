/*
 * Starts the administration program in one of two modes. When AdminCommandLine recognises the
 * options, it runs as a console tool without a GUI application and returns the tool's exit code.
 * Otherwise it installs a TaskDialog as the message service, opens the agency database under the
 * connection name "ZQXAdmin" and runs the user window's event loop.
 */
#include "AdminCommandLine.h"
#include "AdminWindow.h"

#include "core/app/MessageService.h"
#include "core/ui/TaskDialog.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTextStream>

#include <cstdio>

// The administration program: the agency's users and their rights and
// passwords. With options it works on the command line; otherwise it opens
// its window (an optional argument is the database alias).
int main(int argc, char **argv)
{
    // Arguments are decoded from the local 8-bit encoding, skipping the program name, only to
    // choose the mode.
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (zqx::admin::AdminCommandLine::isCommandLine(arguments)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZQXAdmin"));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return zqx::admin::AdminCommandLine::run(QCoreApplication::arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQXAdmin"));
    zqx::TaskDialog messages;
    zqx::setMessageService(&messages);
    // Stays 1 when the database cannot be opened.
    int code = 1;
    {
        const QString connection = QStringLiteral("ZQXAdmin");
        QString error;
        if (!zqx::admin::OpenAgencyDatabase(connection, QCoreApplication::arguments().mid(1), &error)) {
            zqx::ZQXShowMessageT(error, QStringLiteral("ZQX Administration"), QStringLiteral("E"));
        } else {
            zqx::admin::AdminWindow window(connection);
            window.resize(900, 600);
            window.show();
            code = app.exec();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ZQXAdmin"));
    // Unregistered before messages is destroyed at the end of main.
    zqx::setMessageService(nullptr);
    return code;
}
