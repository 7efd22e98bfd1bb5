#pragma once
#include <QColor>
#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace zqx {

class DataModule;

// How the login ended; the start-up goes on only after Granted.
enum class LoginOutcome {
    Granted,          // connected again, rights read, session row written
    Cancelled,        // Cancel: end the process at once, writing nothing
    TimedOut,         // 75 s untouched: AppCanRun cleared, disconnected
    DuplicateSession, // the duplicate-session box was shown: end the program
    ConnectionFailed, // "Error connecting." was shown: end the program
};

// Shows the login modally over the closed connection of `dm` and returns how
// it ended. The start-up calls this while the main window is being created;
// every outcome but Granted ends the program (Cancelled at once).
LoginOutcome ShowLogin(DataModule &dm, QWidget *parent = nullptr);

// The login window. It asks for the user id (upper case, remembered on
// request) and password, refuses a second live session of this Windows user,
// and gives up by itself after 75 seconds without a key press, a mouse move
// or a change in its fields.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int LoginTimeoutSeconds = 75;
    static constexpr int WarningSeconds = 20;

    explicit LoginDialog(DataModule &dm, QWidget *parent = nullptr);
    ~LoginDialog() override;

    LoginOutcome outcome() const { return m_outcome; }
    int secondsLeft() const { return m_secondsLeft; }
    QColor barColor() const { return m_barColor; }

    // One second of the countdown (LoginTimer's tick).
    void LoginTimerTimer();
    // Activity: the countdown starts again.
    void resetCountdown();

    void OKBtnClick();
    void btnCancelClick();
    void btnShowPWClick();

    enum class Beep { Warning, Error };
    // Where the beeps go; the system's beep by default.
    void setBeeper(std::function<void(Beep)> beeper) { m_beeper = std::move(beeper); }
    // The blink of the empty-password warning: pause between steps and after the last.
    void setBlinkTimes(int stepMs, int endMs);

    // The wait after the n-th refused attempt before the next may be made:
    // none for the first two, then 1 s doubling up to 30 s, so passwords
    // cannot be tried quickly one after another.
    static int FailureWaitMs(int failures);
    // How the wait is spent (the dialog's own event loop by default).
    void setFailureWait(std::function<void(int)> wait) { m_failureWait = std::move(wait); }

    void reject() override; // Esc is Cancel

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void DenyAccess();
    void drawBar();
    void blinkEmptyPasswordWarning();
    void showDuplicateSession();
    void finish(LoginOutcome outcome);
    void pause(int ms);

    DataModule &m_dm;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_showPassword = nullptr;
    QCheckBox *m_remember = nullptr;
    QLabel *m_emptyWarning = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_timeoutLabel = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_version = nullptr;
    QTimer *m_timer = nullptr;

    int m_secondsLeft = LoginTimeoutSeconds;
    QColor m_barColor;
    LoginOutcome m_outcome = LoginOutcome::Cancelled;
    bool m_shown = false;
    bool m_finished = false;
    int m_blinkStepMs = 135;
    int m_blinkEndMs = 500;
    std::function<void(Beep)> m_beeper;
    std::function<void(int)> m_failureWait;
    int m_failures = 0;
};

} // namespace zqx
