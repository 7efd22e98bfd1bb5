#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;

namespace zqx {

// The splash window of the main program's start: borderless, centred on the
// screen, from the first step of the start until the shared forms exist.
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    // `arguments`: the command line without the program name. Runs FormCreate.
    explicit SplashWindow(const QStringList &arguments, QWidget *parent = nullptr);

    // Decides Session.CloudMode (variable ZQXCloud, third argument) and fills
    // the version labels from the program's version block.
    void FormCreate(const QStringList &arguments);

    // The progress label's text, painted at once (the start-up blocks the
    // event loop meanwhile).
    void setProgressText(const QString &text);

    QLabel *Image1 = nullptr;
    QLabel *Label4 = nullptr;     // product name
    QLabel *lblVersion = nullptr;
    QLabel *Label3 = nullptr;     // legal notice
    QLabel *Label5 = nullptr;     // progress
};

} // namespace zqx
