#include "core/BenchMarker.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

// The main program. Its start-up sequence, login and main window grow here as
// the application core and the shell are built.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQX3"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ZQX"));
    auto *label = new QLabel(QStringLiteral("ZQX"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1000, 700);
    window.show();
    // Once the event loop has shown the window.
    QTimer::singleShot(0, [] { zqx::benchMarker("first-window"); });
    return app.exec();
}
