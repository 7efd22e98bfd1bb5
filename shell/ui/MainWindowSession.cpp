// The main window's running and ending: heartbeat, remote-session countdown,
// the exception handler and the close.
#include "shell/ui/MainWindow.h"

#include "accounts/TaskHelpers.h"
#include "core/app/AppPaths.h"
#include "policies/PolicyHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/app/ErrorReport.h"
#include "core/app/MessageService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/app/SessionTracker.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/WindowRescue.h"
#include "platform/ProcessLauncher.h"
#include "shell/ShellGlobals.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/ZQXApplication.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

namespace zqx {

// ---- heartbeat

void MainWindow::tmrHeartbeatTimer()
{
    // Catches everything, including non-standard exceptions that UpdateSession does not catch, so
    // a failing tick never stops the heartbeat timer.
    try {
        UpdateSession();
    } catch (...) {
        // The next tick tries again.
    }
}

// With a tracker, each tick refreshes this computer's session row. Without one, it only sweeps
// stale rows on the main connection. Each failure is logged, but the dialog appears once until a
// tick succeeds.
void MainWindow::UpdateSession()
{
    try {
        if (CurrentSessionTracker) {
            // Writes the row back when another workstation swept it away as
            // stale (this computer slept), then sweeps the stale rows.
            CurrentSessionTracker->Heartbeat();
        } else {
            SweepStaleSessions(m_dm.IBCConnection1);
        }
        // The flag is cleared only after a successful step, so an outage that follows a recovery
        // shows its message again.
        m_sessionErrorShown = false;
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Session recording error: %1").arg(QString::fromUtf8(e.what())));
        // Once per outage: a dead server must not pile up a message a minute.
        if (!m_sessionErrorShown) {
            m_sessionErrorShown = true;
            MyMessageDialog(QStringLiteral("Session recording error. Please report this to ZQX."), mtCustom, tcbOk);
        }
    }
}

// ---- remote session

void MainWindow::WMWTSSessionChange(int reason)
{
    // The timer pointer is checked because FormCreate creates it; an event that arrives earlier
    // still opens or closes the dialog but runs no countdown.
    switch (reason) {
    case RemoteConnect:
        if (m_rdpCloseTimer)
            m_rdpCloseTimer->stop();
        closeReconnectDialog();
        break;
    case RemoteDisconnect:
        // The countdown is reset on every disconnect, so a second drop starts from the full count.
        // With FReconnectSeconds at 30 the dialog first shows 30, and the timer fires once a
        // second.
        FReconnectCountdown = FReconnectSeconds;
        if (m_rdpCloseTimer)
            m_rdpCloseTimer->start();
        showReconnectDialog();
        break;
    case SessionLogoff:
        if (m_rdpCloseTimer)
            m_rdpCloseTimer->stop();
        closeReconnectDialog();
        close();
        break;
    default:
        break;
    }
}

void MainWindow::RDPCloseTimerFired()
{
    // The count is decremented before it is shown. Starting from 30, the first tick shows 29 and
    // the thirtieth tick reaches 0 and closes the window.
    --FReconnectCountdown;
    if (m_reconnectLabel)
        m_reconnectLabel->setText(
            QStringLiteral("Closing in %1 seconds if not restored.").arg(FReconnectCountdown));
    // Using <= rather than == means a count that starts at zero or below still closes on the first
    // tick.
    if (FReconnectCountdown <= 0) {
        if (m_rdpCloseTimer)
            m_rdpCloseTimer->stop();
        closeReconnectDialog();
        close();
    }
}

void MainWindow::showReconnectDialog()
{
    // The dialog is built only when none exists. closeReconnectDialog deletes it and clears both
    // pointers, so the next disconnect builds a fresh one. The labels are children of the dialog,
    // and the dialog is a child of the main window.
    if (!m_reconnectDialog) {
        auto *dialog = new QDialog(this, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        dialog->setObjectName(QStringLiteral("dlgConnectionWarning"));
        dialog->setWindowTitle(QStringLiteral("ZQX Warning"));
        dialog->setStyleSheet(QStringLiteral("QDialog { background: #ffff80; }"));
        auto *column = new QVBoxLayout(dialog);
        column->addWidget(new QLabel(QStringLiteral("Connection Lost \u2014"), dialog));
        column->addWidget(new QLabel(QStringLiteral("Attempting to Reconnect"), dialog));
        m_reconnectLabel = new QLabel(dialog);
        m_reconnectLabel->setObjectName(QStringLiteral("lblClosingMessage"));
        column->addWidget(m_reconnectLabel);
        column->addWidget(new QLabel(QStringLiteral("This is a network or Internet issue not an ZQX Bug."), dialog));
        m_reconnectDialog = dialog;
    }
    // The text is set on every showing because WMWTSSessionChange has just reset the countdown.
    m_reconnectLabel->setText(QStringLiteral("Closing in %1 seconds if not restored.").arg(FReconnectCountdown));
    m_reconnectDialog->show(); // not modal: the program goes on while it counts
}

// deleteLater defers the deletion to the event loop. Clearing both pointers makes
// RDPCloseTimerFired skip the label and makes showReconnectDialog build a new dialog.
void MainWindow::closeReconnectDialog()
{
    if (m_reconnectDialog) {
        m_reconnectDialog->close();
        m_reconnectDialog->deleteLater();
        m_reconnectDialog = nullptr;
        m_reconnectLabel = nullptr;
    }
}

// ---- exceptions

QString MainWindow::UnexpectedErrorText(const QString &message, const QString &errorLogParent)
{
    // The folder is joined to the word ERRORLOG with no separator, so it must end in one. For
    // "/home/u/data/" the text reads "/home/u/data/ERRORLOG folder.", which is why AppException
    // appends a trailing slash.
    return message + QStringLiteral("\n") + QStringLiteral("--------------------------------------------\n")
        + QStringLiteral("The cause of the above error has been recorded in the ") + errorLogParent
        + QStringLiteral("ERRORLOG folder. \n\n") + QStringLiteral("Report this to ZQX. ")
        + QStringLiteral("Tell them what you were doing just before you got this message.");
}

// FormCreate installs this as the application's exception handler. Logging comes first, and a
// failure to log is itself logged so the user still sees the message.
void MainWindow::AppException(const std::exception &failure)
{
    try {
        MyLogException(failure, QString());
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Error report not written: %1").arg(QString::fromUtf8(e.what())));
    }
    const QString message = QString::fromUtf8(failure.what());
    // The message is lowered before it is compared with the lowercase phrase, so any letter case
    // matches and chooses the network dialog over the general one.
    if (message.toLower().contains(QLatin1String("existing connection was forcibly closed by the remote host"))) {
        ZQXTaskDlg(QStringLiteral("Restart Windows on all computers INCLUDING your host computer (the server). It's "
                                  "best if you also remove the power cord for 60 seconds.\n"
                                  "-----------------------------------------\n")
                       + message,
                   mtError, tcbOk, {}, QStringLiteral("Possible intermittent network"));
    } else {
        // The reports live in the per-user data folder; its path is shown as
        // it is, since the file system tells letter cases apart.
        QString folder = paths::userDataDir();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        ZQXTaskDlg(UnexpectedErrorText(message, folder), mtError, tcbOk, {}, QStringLiteral("Unexpected Error."));
    }
    // In cloud mode a maximized window is restored and placed one pixel inside the screen on every
    // side. On a 1920x1080 screen that gives 1918x1078 at (1,1).
    if (Session.CloudMode && isMaximized()) {
        showNormal();
        if (QScreen *scr = screen())
            setGeometry(1, 1, scr->geometry().width() - 2, scr->geometry().height() - 2);
    }
}

// ---- closing

QString MainWindow::GetChildAppMessage()
{
    // The result is the formatted list of running companion programs. FormCloseQuery treats a
    // blank result as none running.
    QStringList names;
    for (const platform::Companion &c : platform::ProcessLauncher::runningCompanions())
        names << c.program;
    return ChildAppMessage(names);
}

// Returns true to let the window close. If no companions run, it closes at once. In cloud mode it
// ends them without asking. Otherwise it ends them only after the user picks Exit; Cancel or
// dismissing the dialog keeps the window open and the programs running.
bool MainWindow::FormCloseQuery()
{
    const QString list = GetChildAppMessage();
    if (list.trimmed().isEmpty())
        return true;
    if (Session.CloudMode) {
        platform::ProcessLauncher::endCompanions();
        return true;
    }
    const int answer = MyMessageDialog(QStringLiteral("Programs still open: \n\n") + list + QStringLiteral("\n")
                                           + QStringLiteral("Unsaved work will be lost if you exit."),
                                       mtInformation, tcbOk | tcbCancel, {},
                                       {QStringLiteral("Exit"), QStringLiteral("Cancel")});
    if (answer != mrOk)
        return false;
    platform::ProcessLauncher::endCompanions();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // FormClose sets m_closed, so any later close event is accepted without asking again or
    // repeating the saving.
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The hooks run only after the user has agreed to close. Each hook runs even if an earlier one
    // threw a standard exception.
    for (const auto &hook : m_closeQueryHooks) {
        try {
            hook();
        } catch (const std::exception &) {
            // A screen that cannot store its layout must not keep the program open.
        }
    }
    FormClose();
    event->accept();
}

void MainWindow::FormClose()
{
    // The flag is set first so that a close event arriving during the saving below is accepted
    // directly.
    m_closed = true;
    const QString options = QString::fromLatin1(RunTimeOptions);
    m_reminder->stop();
    try {
        // This inner catch keeps a failed registration from skipping every save that follows.
        try {
            RegisterActiveAccount(Session.CurrentAccountKey);
            RegisterActivePolicy(QString(), QString());
        } catch (const std::exception &) {
        }
        // Commission reconciliation screens are closed before the settings are written.
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmCommissionReconciliation"))
                sub->close();
        SaveCalendarToDoSettings();

        SaveFormPlacement(this, platform::SettingsRoot::User, kProductRegistryKey, options);
        SetRegistryData(rrUser, options, QStringLiteral("ShowMemberPhoto"),
                        menuItem(QStringLiteral("mnuShowMemberPhoto"))->isChecked() ? QStringLiteral("1")
                                                                                      : QStringLiteral("0"),
                        rdString);
        SetRegistryData(rrUser, options, QStringLiteral("ZoomFactor"), m_status->Tag(), rdInteger);
        // MRU slots 6 down to 1 are written. A hidden slot is skipped, so its stored caption and
        // index keep their earlier values.
        for (int i = 6; i >= 1; --i) {
            QAction *mru = menuItem(QStringLiteral("MRU%1").arg(i));
            if (!mru || !mru->isVisible())
                continue;
            SetRegistryData(rrUser, options, QStringLiteral("MRU%1caption").arg(i), mru->text(), rdString);
            SetRegistryData(rrUser, options, QStringLiteral("MRU%1IDX").arg(i), mru->data().toInt(), rdInteger);
        }
        try {
            SetRegistryData(rrUser, options, QStringLiteral("Version"), Session.ProgramVersion, rdString);
        } catch (const std::exception &) {
        }
        // For a minimized scheduler, only the minimized flag is written. Otherwise its four
        // geometry values are written.
        for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
            if (!sub->widget() || sub->widget()->objectName() != QLatin1String("frmScheduler"))
                continue;
            if (sub->isMinimized()) {
                SetRegistryData(rrUser, options, QStringLiteral("ZQX Calendar Minimized"), 1, rdInteger);
            } else {
                const QRect r = sub->geometry();
                SetRegistryData(rrUser, options, QStringLiteral("ZQX Calendar Top"), r.top(), rdInteger);
                SetRegistryData(rrUser, options, QStringLiteral("ZQX Calendar Left"), r.left(), rdInteger);
                SetRegistryData(rrUser, options, QStringLiteral("ZQX Calendar Height"), r.height(), rdInteger);
                SetRegistryData(rrUser, options, QStringLiteral("ZQX Calendar Width"), r.width(), rdInteger);
            }
        }
        try {
            // The injected clock, when set, supplies the last-used date; otherwise the current
            // time is used.
            if (DM)
                SaveLastUsedDate(clock ? clock() : QDateTime::currentDateTime());
        } catch (const std::exception &) {
        }
        dropDownVocabularyLists().clear();
        m_wallpaper = QImage();
        delete CurrentSessionTracker; // removes its row; clears the pointer
    } catch (...) {
        // The saving steps must not keep the session row or the heartbeat alive.
    }
    // These steps sit outside the try so they run even when a saving step throws.
    SetUSER_FLAGtoN(m_dm.IBCConnection1);
    m_heartbeat->stop();
    WriteLog(QStringLiteral("Main form closed by user"));
}

MainWindow::~MainWindow()
{
    // The handler is replaced by an empty one so that no exception reaches AppException on a
    // destroyed window. MainForm is cleared only when it points to this window.
    ZQX_UnregisterRescueHotkey(this);
    if (ZQXApplication *app = zqxApp())
        app->setExceptionHandler({});
    if (MainForm == this)
        MainForm = nullptr;
}

} // namespace zqx
