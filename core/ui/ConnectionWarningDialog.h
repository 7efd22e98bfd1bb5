#pragma once
#include <QDialog>

class QFrame;
class QLabel;

namespace zqx {

// "Connection Lost": shown on top, centred on the screen, while the main
// window waits for a lost link to come back and counts down to closing. No
// key does anything to it.
class ConnectionWarningDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionWarningDialog(QWidget *parent = nullptr);

    QFrame *Shape1 = nullptr;
    QLabel *lblConnectionLost = nullptr;
    QLabel *lblAttemptingToReconnect = nullptr;
    QLabel *lblClosingMessage = nullptr;
    QLabel *Label1 = nullptr;

    // "Closing in <seconds> seconds if not restored."
    void UpdateCountdown(int seconds);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
};

} // namespace zqx
