/*
 * Runs the login window: a user ID and password form with a countdown bar that closes the window
 * when left untouched too long. An event filter on the dialog and its children restarts the
 * countdown on key presses, mouse moves and focus on the two fields. A one-second timer counts
 * down, beeps at the warning mark and finishes at zero. OKBtnClick checks the credentials, delays
 * retries after repeated refusals, blinks a warning for an empty password, stops a duplicate
 * session and otherwise grants access through the data module. Each ending goes through finish,
 * which stores the outcome that ShowLogin returns.
 */
#include "core/ui/LoginDialog.h"

#include "core/app/BenchMarker.h"
#include "core/data/DataModule.h"
#include "core/app/LoginRules.h"
#include "core/app/MessageService.h"
#include "core/app/ProcessHelpers.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/app/TraceLog.h"
#include "core/app/VersionInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zqx {

namespace {

// The bar's colours: green while at least 20 seconds are left, red below.
const QColor kBarGreen(0x54, 0xB0, 0x00);
const QColor kBarRed(0xFF, 0x00, 0x00);

QString duplicateSessionText()
{
    // The lines are joined with newlines; the empty strings give the blank lines around "OR --".
    return QStringList{
        QStringLiteral("You can wait a couple of minutes to let the session counter reset itself, "),
        QString(),
        QStringLiteral("OR --"),
        QString(),
        QStringLiteral("Go to a different computer where ZQX is open"),
        QStringLiteral("Click \"Help > Manage User Sessions\""),
        QStringLiteral("Find and clear the duplicate session."),
    }.join(QLatin1Char('\n'));
}

// Keeps the overridden cursor for a scope.
class WaitCursor
{
public:
    // The destructor restores the cursor even when the guarded call throws.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

LoginDialog::LoginDialog(DataModule &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_dm(dm)
    , m_beeper([](Beep) { QApplication::beep(); })
{
    setObjectName(QStringLiteral("dlgZQXLogin"));
    setWindowTitle(QStringLiteral("ZQX Login"));

    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("User"));
    m_user->setMaxLength(30);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_showPassword = new QToolButton(this);
    m_showPassword->setObjectName(QStringLiteral("btnShowPW"));
    m_showPassword->setText(QStringLiteral("Show"));
    m_showPassword->setCheckable(true);
    m_showPassword->setFocusPolicy(Qt::NoFocus);
    m_remember = new QCheckBox(QStringLiteral("Save User ID"), this);
    m_remember->setObjectName(QStringLiteral("chkRememberMe"));
    m_remember->setToolTip(QStringLiteral("Check to insert User ID next time."));
    m_emptyWarning = new QLabel(QStringLiteral("Empty passwords are discouraged."), this);
    m_emptyWarning->setObjectName(QStringLiteral("lblEmptyPWwarning"));
    m_emptyWarning->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    // Hidden at first, yet keeping its place, so the window does not jump
    // when it blinks.
    QSizePolicy keep = m_emptyWarning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_emptyWarning->setSizePolicy(keep);
    m_emptyWarning->hide();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);

    auto *userLabel = new QLabel(QStringLiteral("User ID:"), this);
    userLabel->setBuddy(m_user);
    auto *passwordLabel = new QLabel(QStringLiteral("Password:"), this);
    passwordLabel->setBuddy(m_password);

    auto *passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(4);
    passwordRow->addWidget(m_password, 1);
    passwordRow->addWidget(m_showPassword);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(userLabel, m_user);
    form->addRow(passwordLabel, passwordRow);
    form->addRow(QString(), m_remember);
    form->addRow(QString(), m_emptyWarning);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    bottom->setFrameShape(QFrame::StyledPanel);
    m_timeoutLabel = new QLabel(QStringLiteral("Time left: "), bottom);
    m_timeoutLabel->setObjectName(QStringLiteral("lblTimeout"));
    m_bar = new QProgressBar(bottom);
    m_bar->setObjectName(QStringLiteral("rzTimeoutProgess"));
    m_bar->setRange(0, LoginTimeoutSeconds);
    m_bar->setFormat(QStringLiteral("%v"));
    m_bar->setAlignment(Qt::AlignCenter);
    m_version = new QLabel(bottom);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(8, 4, 8, 4);
    bottomRow->addWidget(m_timeoutLabel);
    bottomRow->addWidget(m_bar, 1);
    bottomRow->addSpacing(12);
    bottomRow->addWidget(m_version);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 16, 16, 8);
    main->addLayout(form);
    main->addSpacing(8);
    main->addLayout(buttons);
    main->addSpacing(8);
    main->addWidget(bottom);
    main->setSizeConstraint(QLayout::SetFixedSize);
    m_user->setMinimumWidth(220);

    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_remember);
    setTabOrder(m_remember, m_ok);
    setTabOrder(m_ok, m_cancel);

    // Letters appear in capitals as the user types them. textEdited fires only for the user's
    // edits, so the setText here does not loop, and the cursor is put back because setText moves
    // it to the end.
    connect(m_user, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = m_user->cursorPosition();
            m_user->setText(upper);
            m_user->setCursorPosition(pos);
        }
    });
    // Any change of the fields, including the program's own setText, restarts the countdown.
    connect(m_user, &QLineEdit::textChanged, this, &LoginDialog::resetCountdown);
    connect(m_password, &QLineEdit::textChanged, this, &LoginDialog::resetCountdown);
    connect(m_showPassword, &QToolButton::clicked, this, &LoginDialog::btnShowPWClick);
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::btnCancelClick);

    setMouseTracking(true);
    bottom->setMouseTracking(true);
    // Only widgets that exist at this point are filtered.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // FormCreate
    WriteLog(QStringLiteral("Login Form Created: DB Disconnect while login "));
    m_dm.disconnectDatabase();
    // The countdown starts full at construction, before the window is shown.
    m_secondsLeft = LoginTimeoutSeconds;
    drawBar();
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("LoginTimer"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &LoginDialog::LoginTimerTimer);
    // Fires once a second; each tick takes one second off in LoginTimerTimer.
    m_timer->start();
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::setBlinkTimes(int stepMs, int endMs)
{
    m_blinkStepMs = stepMs;
    m_blinkEndMs = endMs;
}

void LoginDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only, so a later show keeps the typed fields and the
    // window's position.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        benchMarker("login-dialog");
    }
}

void LoginDialog::FormShow()
{
    WriteLog(QStringLiteral("Login Form shown "));
    m_version->setText(QStringLiteral("Ver: ") + ProgramVersion());
    const RememberedUser remembered = ReadRememberedUser();
    // A remembered ID is filled in in upper case and focus goes to the password; otherwise focus
    // goes to the user ID.
    if (remembered.remembered) {
        m_user->setText(remembered.userId.toUpper());
        m_remember->setChecked(true);
        m_password->setFocus();
        WriteLog(QStringLiteral("Login Form Show: Inserted User ID "));
    } else {
        m_remember->setChecked(false);
        WriteLog(QStringLiteral("Login Form Show: User ID NOT inserted."));
        m_user->setFocus();
    }
    // The user's typing starts the countdown afresh, not our own filling-in.
    resetCountdown();
    // Centres the window on the available area of its screen, which leaves out panels such as the
    // task bar.
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool LoginDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches events and never consumes them.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseMove:
        resetCountdown();
        break;
    case QEvent::FocusIn:
        // Focus on the check box or on the buttons does not restart the countdown; only focus on
        // the two fields does.
        if (watched == m_user || watched == m_password)
            resetCountdown();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::resetCountdown()
{
    m_secondsLeft = LoginTimeoutSeconds;
    drawBar();
}

void LoginDialog::drawBar()
{
    // Green while m_secondsLeft is at least WarningSeconds, red below it.
    m_barColor = m_secondsLeft >= WarningSeconds ? kBarGreen : kBarRed;
    // The shown value is clamped so the bar never shows a negative count.
    m_bar->setValue(qMax(0, m_secondsLeft));
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { text-align: center; } QProgressBar::chunk { background-color: %1; }")
                             .arg(m_barColor.name()));
}

void LoginDialog::LoginTimerTimer()
{
    // Ticks that arrive after finish change nothing.
    if (m_finished)
        return;
    --m_secondsLeft;
    drawBar();
    // Beeps once, on the tick that reaches WarningSeconds exactly.
    if (m_secondsLeft == WarningSeconds)
        m_beeper(Beep::Warning);
    if (m_secondsLeft > 0)
        return;
    // SetUSER_FLAGtoN is a callable member, called only when it is set.
    if (m_dm.SetUSER_FLAGtoN)
        m_dm.SetUSER_FLAGtoN();
    m_beeper(Beep::Error);
    m_timer->stop();
    m_dm.disconnectDatabase();
    // The program is marked as not to run, and ShowLogin returns TimedOut.
    Session.AppCanRun = false;
    WriteLog(QStringLiteral("Login timed out."));
    finish(LoginOutcome::TimedOut);
}

void LoginDialog::btnShowPWClick()
{
    // Switches between masked and plain text; the button's checked state and its text follow the
    // new mode.
    const bool masked = m_password->echoMode() == QLineEdit::Password;
    m_password->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    m_showPassword->setChecked(masked);
    m_showPassword->setText(masked ? QStringLiteral("Hide") : QStringLiteral("Show"));
}

void LoginDialog::btnCancelClick()
{
    m_timer->stop();
    finish(LoginOutcome::Cancelled);
}

void LoginDialog::reject()
{
    // Esc, like the Cancel button; the window has no close box.
    if (m_cancel->isEnabled())
        btnCancelClick();
}

void LoginDialog::finish(LoginOutcome outcome)
{
    // m_finished is set first, so timer ticks and a DenyAccess wait that end afterwards do nothing
    // more.
    m_finished = true;
    m_outcome = outcome;
    m_timer->stop();
    // FormClose: the stored passwords are not needed after the login.
    Session.UserPasswordList.clear();
    // Only Granted gives Accepted; every other outcome gives Rejected.
    done(outcome == LoginOutcome::Granted ? QDialog::Accepted : QDialog::Rejected);
}

void LoginDialog::pause(int ms)
{
    // A zero or negative wait only processes the pending events once.
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    // The local event loop keeps the window working while it waits, timer ticks included, so the
    // countdown can run out during a pause.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void LoginDialog::blinkEmptyPasswordWarning()
{
    // show, hide, show, hide, show, hide, show: it stays visible.
    for (int step = 0; step < 7; ++step) {
        // Even steps show the warning and odd steps hide it. Steps 0 to 5 last m_blinkStepMs each,
        // and step 6 lasts m_blinkEndMs, so the warning ends shown.
        m_emptyWarning->setVisible(step % 2 == 0);
        pause(step < 6 ? m_blinkStepMs : m_blinkEndMs);
    }
}

int LoginDialog::FailureWaitMs(int failures)
{
    if (failures < 3)
        return 0;
    // Fewer than three failures wait nothing. Three wait 1 s and each further failure doubles the
    // wait: four give 2 s, seven give 16 s, and eight or more give 30 s.
    return failures - 3 >= 5 ? 30000 : qMin(30000, 1000 << (failures - 3));
}

void LoginDialog::DenyAccess()
{
    WriteLog(QStringLiteral("Login Form: Deny Access procedure"));
    m_user->setFocus();
    m_beeper(Beep::Warning);
    ZQXShowMessage(QStringLiteral("Invalid Password or User ID."), mtInformation);
    // OK and Cancel stay disabled while the wait lasts.
    const int wait = FailureWaitMs(++m_failures);
    if (wait > 0) {
        WriteLog(QStringLiteral("Login Form: %1 refused attempts; next one after %2 ms").arg(m_failures).arg(wait));
        // m_failureWait, when set, replaces the local pause.
        if (m_failureWait)
            m_failureWait(wait);
        else
            pause(wait);
        // The countdown can run out during the wait; the dialog is then finished and its buttons
        // stay disabled.
        if (m_finished)
            return;
    }
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
}

void LoginDialog::showDuplicateSession()
{
    MessageService *service = messageService();
    // The task dialog is used only when a message service exists and is not busy; otherwise a
    // plain error message is shown.
    if (service && !service->isBusy())
        ZQXTaskDlg(duplicateSessionText(), mtInformation, tcbClose, QStringLiteral("INFORMATION"),
                   QStringLiteral("DUPLICATE SESSION DETECTED"));
    else
        ZQXShowMessage(QStringLiteral("Duplicate session. Wait a couple of minutes to let the session counter reset."),
                       mtError);
}

void LoginDialog::OKBtnClick()
{
    // Ignores a second press while a check is running, since the pauses and waits process events.
    if (!m_ok->isEnabled())
        return;
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);

    // Each slow call runs under the wait cursor in its own scope, so the cursor is restored before
    // any message or blink.
    LoginCheck check;
    {
        WaitCursor wait;
        check = CheckLogin(Session.UserPasswordList, m_user->text(), m_password->text());
    }
    if (!check.accepted) {
        DenyAccess();
        return;
    }
    // From here the login ends one way or the other; a tick during the
    // warning's blink must not end it a second time.
    m_timer->stop();
    // An accepted empty password still logs in, after the warning has blinked.
    if (check.password.isEmpty())
        blinkEmptyPasswordWarning();

    bool duplicate = false;
    {
        WaitCursor wait;
        duplicate = isDuplicateLogin(m_dm.IBCConnection1, Session.CloudMode, m_dm.GetWindowsUserName(),
                                     m_dm.GetSessionMachineName());
    }
    // A duplicate session is let through when RunningInTheIDE is true.
    if (!duplicate || RunningInTheIDE()) {
        GrantAccessResult granted;
        {
            WaitCursor wait;
            granted = GrantAccess(m_dm, check, m_remember->isChecked());
        }
        // An accepted check whose connection fails ends as ConnectionFailed, which gives Rejected.
        finish(granted.connected ? LoginOutcome::Granted : LoginOutcome::ConnectionFailed);
        return;
    }
    WriteLog(QStringLiteral("Login Form: duplicate session"));
    showDuplicateSession();
    // A duplicate session marks the program as not to run and disconnects before finishing.
    Session.AppCanRun = false;
    m_dm.disconnectDatabase();
    finish(LoginOutcome::DuplicateSession);
}

LoginOutcome ShowLogin(DataModule &dm, QWidget *parent)
{
    // The dialog lives on the stack; its outcome is read after exec returns and before the dialog
    // is destroyed.
    LoginDialog dialog(dm, parent);
    dialog.exec();
    return dialog.outcome();
}

} // namespace zqx
