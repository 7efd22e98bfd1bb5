#pragma once
#include "core/app/ShutdownCountdown.h"

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

namespace zqx {

// The nightly close: a five-minute countdown shown modally by the reminder
// timer once the close time has passed. When it runs out, the session row is
// removed, pending edits are dropped, the companion programs this instance
// started are ended and the application is told to terminate. The user may
// ask for five more minutes instead.
class ShutdownWarningDialog : public QDialog
{
    Q_OBJECT
public:
    // `clock`: the current time (the system's unless a test sets one).
    explicit ShutdownWarningDialog(ShutdownCountdown::Clock clock = {}, QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QLabel *pnlAttention = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *lblGetMoreTime = nullptr;
    QProgressBar *RzProgressBar1 = nullptr;
    QTimer *ShutDownTimer = nullptr;

    // The handlers; the timer and the label call them, a test may too.
    void FormShow();
    void ShutDownTimerTimer();
    void lblGetMoreTimeClick();

    const ShutdownCountdown &countdown() const { return m_countdown; }

    // The companion programs ended by the nightly close, in this order.
    static const QStringList &CompanionPrograms();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closeProgram();

    ShutdownCountdown m_countdown;
};

} // namespace zqx
