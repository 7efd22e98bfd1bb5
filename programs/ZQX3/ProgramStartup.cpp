/*
 * Carries out the main program's start-up and shut-down steps: the splash, the data module and the
 * report data module, the per-user single-instance lock, the main window with its menu wiring, the
 * account screen and the message loop. The global DM and DMRpt, the main window held in m_mainForm
 * and the shared Flash window are made and freed here. Most wiring lambdas reach the data module
 * through DM only when invoked, so DM must exist before createMainForm and until the main window's
 * commands are gone. createMainForm sets m_opener before wireCorrespondence reads it and before
 * createAccountScreen requires it. finish() also runs from the destructor; the frees it makes
 * check for null or clear their pointers first.
 */
#include "ProgramStartup.h"

#include "core/data/DataModule.h"
#include "policies/ui/PolicyScreenServices.h"
#include "accounts/ui/ActivityLogHooks.h"
#include "accounts/ui/EventHistoryOpeners.h"
#include "accounts/ui/TaskHooks.h"
#include "accounts/ui/BuckSlipDialog.h"
#include "accounts/ui/BuckSlipInbox.h"
#include "accounts/ui/TaskListWindow.h"
#include "accounts/ui/TaskReminderPopup.h"
#include "accounts/ui/FindAccountDialog.h"
#include "accounts/ui/ActivityLogReportDialog.h"
#include "accounts/ui/AccountScreen.h"
#include "accounts/ui/MassActivityLogDialog.h"
#include "shell/ui/CarrierTools.h"
#include "shell/ui/ListEditorMenu.h"
#include "shell/ui/QualityTools.h"
#include "correspondence/ui/CorrespondenceWindows.h"
#include "correspondence/ui/ReportMenu.h"
#include "correspondence/ui/TextMessageCommands.h"
#include "shell/ui/ScreenOpener.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Zoom.h"
#include "shell/ui/ShellWiring.h"
#include "shell/ui/FormsAgreementDialog.h"
#include "core/data/ReportDataModule.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelperHooks.h"
#include "core/app/TraceLog.h"
#include "core/ui/FlashWindow.h"
#include "core/ui/FormHelpers.h"
#include "core/app/BenchMarker.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/SplashWindow.h"
#include "core/ui/WindowRescue.h"
#include "platform/ProcessLauncher.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlDatabase>
#include <QTimer>

namespace zqx {

ProgramStartup::ProgramStartup(const QStringList &arguments)
    : m_arguments(arguments)
{
}

ProgramStartup::~ProgramStartup()
{
    // Runs the shut-down steps again, which matters when the start ended early and finish() was
    // never called.
    finish();
    // A start that ended before the data module was freed still leaves no
    // dangling registration behind.
    if (m_policyServices) {
        setPolicyServices(nullptr);
        m_policyServices.reset();
    }
}

void ProgramStartup::setBusyCursor(bool busy)
{
    // m_busy counts busy calls; only the first one sets the wait cursor, and false brings the
    // count back to zero.
    if (busy) {
        if (m_busy++ == 0)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (m_busy > 0) {
            QApplication::restoreOverrideCursor();
            --m_busy;
        }
    }
}

void ProgramStartup::initializeApplication()
{
    m_title = QString::fromLatin1(ProductTitleText);
}

void ProgramStartup::showSplash()
{
    m_splash = std::make_unique<SplashWindow>(m_arguments);
    m_splash->show();
    // The repaint and the event processing let the splash draw before the long data-module start
    // holds the thread.
    m_splash->repaint();
    benchMarker("first-window");
    QCoreApplication::processEvents();
}

void ProgramStartup::createDataModule()
{
    DM = new DataModule();
    // The account screen asks the policy rules for its totals and for saving
    // the policies' pending edits; the policy screens open through the main
    // window's screen opener once it exists.
    m_policyServices = std::make_unique<PolicyScreenServices>(*DM, nullptr);
    setPolicyServices(m_policyServices.get());
    // Every print opens in the print preview over the active window.
    static PreviewDialogOutput previewOutput;
    // previewOutput is static, so the address handed over stays valid after this function returns.
    report::setReportOutput(&previewOutput);
    StartDataModule(*DM, m_arguments);
    // The splash text changes only when the data-module start left the program able to run.
    if (Session.AppCanRun && m_splash)
        m_splash->setProgressText(QStringLiteral("Loading Software"));
}

void ProgramStartup::createReportDataModule()
{
    DMRpt = new ReportDataModule();
}

bool ProgramStartup::acquireUserInstance()
{
    // m_instance is kept even when the lock is refused, so raisePriorInstance can still signal the
    // running instance.
    m_instance = std::make_unique<platform::SingleInstance>(UserInstanceKey());
    if (!m_instance->tryAcquire())
        return false;
    // Later starts by the same user bring this main window forward.
    QObject::connect(m_instance.get(), &platform::SingleInstance::activationRequested,
                     [this] { bringMainWindowForward(); });
    return true;
}

void ProgramStartup::showPriorInstanceFlash()
{
    FlashWindow flash;
    flash.setFontSize(12);
    flash.FlashTimer->setInterval(5000);
    flash.setWindowTitle(QStringLiteral("ZQX ALREADY OPEN."));
    flash.Label1->setText(QStringLiteral("Opening prior ZQX session. \nOne session allowed."));
    // exec blocks until the flash window closes.
    flash.exec();
}

void ProgramStartup::raisePriorInstance()
{
    // Does nothing unless acquireUserInstance ran first.
    if (m_instance)
        m_instance->activatePrimary();
}

void ProgramStartup::bringMainWindowForward()
{
    if (!m_mainForm)
        return;
    // The window is restored first, then maximized, raised and given focus.
    m_mainForm->showNormal();
    m_mainForm->showMaximized();
    m_mainForm->raise();
    m_mainForm->activateWindow();
}

void ProgramStartup::disconnectDatabase()
{
    if (!DM)
        return;
    // database(name, false) does not open the connection; the state is read before disconnecting,
    // so the after-disconnect handler runs only when a connection was open.
    const bool wasOpen = QSqlDatabase::database(DM->IBCConnection1, false).isOpen();
    DM->disconnectDatabase();
    if (wasOpen)
        IBCConnection1AfterDisconnect();
}

void ProgramStartup::freeDataModule()
{
    // The account screen is bound to the data module's datasets: it goes first.
    if (accounts::frmAccnt) {
        QWidget *frame = accounts::frmAccnt->parentWidget();
        // When the account screen sits in a frame, the frame is deleted, and Qt deletes the screen
        // with it as its child.
        delete (frame ? frame : static_cast<QWidget *>(accounts::frmAccnt.data()));
    }
    disconnectDatabase();
    // The policy services' registration is cleared before the module they refer to is destroyed.
    setPolicyServices(nullptr);
    m_policyServices.reset();
    if (DM) {
        DM->DataModuleDestroy();
        delete DM;
        DM = nullptr;
    }
    // The report data module goes last; deleting null does nothing.
    delete DMRpt;
    DMRpt = nullptr;
}

// Reports: the audit histories and the account review.
static void wireEventHistories(MainWindow &form)
{
    QMenu *reports = form.menu(QStringLiteral("Reports1"));
    if (!reports)
        return;
    QPointer<MainWindow> main(&form);
    // The right is a pointer to a UserRecord flag and is read from grUser only on each click, so
    // the rights of whoever logged in after the wiring apply. The connection uses main as its
    // context, so it ends with the window.
    auto add = [&](const char *caption, const char *name, bool UserRecord::*right, void (*run)(DataModule &, QWidget *)) {
        QAction *item = reports->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        QObject::connect(item, &QAction::triggered, main, [main, right, run] {
            if (!(grUser.*right)) {
                MainWindow::PermissionDenied();
                return;
            }
            run(*DM, main);
        });
    };
    add("Account &Review", "mnuReportsAccountReview1", &UserRecord::bReportsService,
        [](DataModule &dm, QWidget *parent) { accounts::ShowAccountReview(dm, parent); });
    add("Event History (This Account)", "mnuAccountEvents", &UserRecord::bReportsAdmin, accounts::ShowAccountEventHistory);
    add("Event History - All Users  (User Actions)", "UserEventHistory1", &UserRecord::bReportsAdmin,
        accounts::ShowUserEventHistory);
}

// Letters: the account screen's letter and e-mail commands, File > Print and
// the calendar's desktop appointment.
void ProgramStartup::wireCorrespondence(MainWindow &form)
{
    m_correspondence = std::make_unique<correspondence::ui::CorrespondenceWindows>(*DM, &form);
    m_correspondence->install();
    // event and note prefill the dialog; all three are overwritten only when it is accepted, and
    // false means it was cancelled.
    m_correspondence->setMassLogDialog([main = &form](QString &event, QString &note, QString &user) {
        accounts::MassActivityLogDialog dialog(*DM, main);
        dialog.edEvent->setText(event);
        dialog.mmoNotes->setPlainText(note);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        event = dialog.event();
        note = dialog.notes();
        user = dialog.user();
        return true;
    });
    if (QMenu *file = form.menu(QStringLiteral("File1"))) {
        QMenu *print = m_correspondence->createPrintMenu(file);
        const QList<QAction *> items = file->actions();
        const qsizetype phone = items.indexOf(form.menuItem(QStringLiteral("mnu_LogPhoneCall")));
        // The print menu goes right after the phone-call item; when that item is missing or last,
        // a null position appends it. With the item at index 3 of 10, the menu lands before item
        // 4.
        file->insertMenu(phone >= 0 && phone + 1 < items.size() ? items.at(phone + 1) : nullptr, print);
    }
    if (QMenu *file = form.menu(QStringLiteral("File1"))) {
        // Text messages: File menu, both under the text-message right.
        using Command = void (*)(DataModule &, QWidget *);
        // The first separator of the File menu; both text commands are inserted before it in turn,
        // and a null separator appends them at the end.
        QAction *firstSeparator = nullptr;
        for (QAction *a : file->actions())
            if (a->isSeparator() && !firstSeparator)
                firstSeparator = a;
        auto addText = [&](const char *name, const QString &caption, const QString &hint, const char *keys, Command run) {
            auto *item = new QAction(caption, file);
            item->setObjectName(QString::fromLatin1(name));
            item->setStatusTip(hint);
            item->setToolTip(hint);
            item->setShortcut(QKeySequence(QString::fromLatin1(keys)));
            QMainWindow *main = &form;
            QObject::connect(item, &QAction::triggered, main, [main, run] {
                // The text-message right is checked on each click.
                if (!grUser.bSMStext) {
                    MainWindow::PermissionDenied();
                    return;
                }
                run(*DM, main);
            });
            file->insertAction(firstSeparator, item);
        };
        addText("mnuSendSMS", QStringLiteral("Send Text Message to CLIENT"),
                QStringLiteral("Members must have cell phone numbers."), "Alt+T",
                correspondence::ui::SendTextMessageToClient);
        addText("mnuSendTextMessagetoEMPLOYEE", QStringLiteral("Send Text Message to EMPLOYEE"), QString(), "Alt+E",
                correspondence::ui::SendTextMessageToEmployee);
    }
    {
        correspondence::ui::CorrespondenceWindows *letters = m_correspondence.get();
        form.setActionHandler(QStringLiteral("Action_AiAssistant"), [letters] { letters->showAIAssistant(); });
        correspondence::ui::addReportCommands(form.menu(QStringLiteral("Reports1")), *letters, &form);
        form.setActionHandler(QStringLiteral("Action_PredefinedQueries"), [letters] {
            correspondence::ui::runReportCommand(letters->connectionName(), {&UserRecord::bQueries}, [letters] {
                correspondence::ui::showPredefinedQueries(*letters);
                return true;
            });
        });
    }
    // m_opener is already set when createMainForm calls this; freeMainForm clears this handler
    // before m_correspondence is reset.
    if (m_opener) {
        correspondence::ui::CorrespondenceWindows *letters = m_correspondence.get();
        m_opener->setAppointmentHandler([letters] { return letters->openAppointment(); });
    }
}

void ProgramStartup::createMainForm()
{
    // The main window runs its own start-up steps and the login while it is
    // being created, as the frame of the whole program.
    auto *form = new MainWindow(*DM);
    m_mainForm = form;
    setMainWindow(form);
    // The screen opener is needed later by wireCorrespondence and createAccountScreen.
    m_opener = shell::attachShell(*form).opener;
    if (m_loginRunner)
        form->setLoginRunner(m_loginRunner);
    form->setActionHandler(QStringLiteral("Action_FindAccount"), [form] {
        // The account screen is shown first when a hook is set; the dialog gets true unless the
        // account filter tag is 1, is scaled only at a zoom other than 100, and the MRU lists
        // refresh after it closes.
        if (form->showAccountScreen)
            form->showAccountScreen();
        {
            FindAccountDialog dialog(*DM, form->accountFilterTag() != 1, form);
            dialog.setClearAccountFilter([form] { form->mnuAccountFilter1Click(1); });
            const int zoom = shell::NormalizedZoomFactor(form->statusBarPanels()->Tag());
            if (zoom != 100)
                shell::ScaleFromDesign(&dialog, zoom);
            dialog.exec();
        }
        form->RefreshMRUs();
    });
    wireActivityLog(*form);
    form->setActionHandler(QStringLiteral("Action_Send_Buckslip"), [form] {
        accounts::SendBuckSlipCommand(*DM, shell::NormalizedZoomFactor(form->statusBarPanels()->Tag()), form);
    });
    form->setActionHandler(QStringLiteral("Action_ViewInterofficeMessage"), [form] {
        accounts::ViewBuckSlipsCommand(*DM, shell::NormalizedZoomFactor(form->statusBarPanels()->Tag()), form);
    });
    wireReminders(*form);
    wireEventHistories(*form);
    wireCorrespondence(*form);
    shell::wireCarrierTools(*DM, *form);
    shell::wireListEditors(*DM, *form);
    shell::wireQualityTools(*DM, *form);
    // Once per database: the terms of the insurance forms are accepted by
    // somebody at the agency before anyone works with them.
    if (m_agreementGate)
        form->setAgreementGate(m_agreementGate);
    else
        form->setAgreementGate([form] { return shell::GetACORDagreement(DM->IBCConnection1, form); });
    // Both splash callbacks check m_splash, because freeLoginAndSplash can reset it while the main
    // window lives.
    form->setSplashText = [this](const QString &text) {
        if (m_splash)
            m_splash->setProgressText(text);
    };
    form->hideSplash = [this] {
        if (m_splash)
            m_splash->hide();
    };
    // A failed FormCreate stops the program from running; the benchmark mark is set only on
    // success.
    if (!form->FormCreate())
        Session.AppCanRun = false;
    else
        benchMarker("main-window-ready");
}

// The reminder timer's pop-ups: the arriving buck slip and the overdue task;
// F12 parks the focus on the account screen's neutral control.
void ProgramStartup::wireReminders(MainWindow &form)
{
    QPointer<MainWindow> main(&form);
    form.showArrivingBuckSlip = [main](int zoom) { accounts::ShowArrivingBuckSlip(*DM, zoom, main); };
    form.showTaskReminder = [main](bool cancelledForGood, const QString &warning) {
        const accounts::TaskReminderPopup::Outcome o =
            accounts::TaskReminderPopup::ShowTaskReminder(*DM, main, cancelledForGood, warning);
        // The accounts outcome is copied field by field into the main window's own type.
        MainWindow::TaskPopupOutcome outcome;
        outcome.shown = o.shown;
        outcome.taskDone = o.taskDone;
        outcome.action = o.action;
        outcome.client = o.client;
        outcome.description = o.description;
        return outcome;
    };
    // Does nothing when there is no account screen or it has no child named "LZ".
    form.focusNeutralControl = [] {
        if (accounts::frmAccnt)
            if (QWidget *neutral = accounts::frmAccnt->findChild<QWidget *>(QStringLiteral("LZ")))
                neutral->setFocus();
    };
}

// The activity log's dialogs: the entry dialog for the helpers and F9, the
// report selector under Reports.
void ProgramStartup::wireActivityLog(MainWindow &form)
{
    QPointer<MainWindow> main(&form);
    // Gives 100 once the main window is gone.
    auto zoom = [main] { return main ? shell::NormalizedZoomFactor(main->statusBarPanels()->Tag()) : 100; };
    m_activityLogHooks = std::make_unique<accounts::TaskHooks>(*DM, zoom);
    // Registered globally; finish clears the registration before these hooks are freed.
    setTaskHelperHooks(m_activityLogHooks.get());
    form.setActionHandler(QStringLiteral("Action_Create_A_Task"), [main] {
        // The active subwindow's widget name is passed as the screen; with no active subwindow it
        // is an empty string.
        QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
        const QString screen = active && active->widget() ? active->widget()->objectName() : QString();
        accounts::NewPendingTask(*DM, screen, main);
    });
    shell::setScreenFactory(shell::fmTasks, [] { return new accounts::TaskListWindow(*DM); });
    form.setActionHandler(QStringLiteral("Action_Log_New_Execute"), [main, zoom] {
        QMdiSubWindow *active = main->mdiArea()->activeSubWindow();
        const QString screen = active && active->widget() ? active->widget()->objectName() : QString();
        accounts::NewActivityLogEntry(*DM, screen, zoom());
    });
    if (QMenu *reports = form.menu(QStringLiteral("Reports1"))) {
        QAction *item = reports->addAction(QStringLiteral("Activity Log"));
        item->setObjectName(QStringLiteral("mnuReportActLogSelectByCriteria1"));
        QObject::connect(item, &QAction::triggered, main, [main] {
            if (!grUser.bReportsService) {
                MainWindow::PermissionDenied();
                return;
            }
            // The follow-up triggers Action_Log_View only while the main window still exists.
            accounts::RunActivityLogReportSelector(*DM, main, [main] {
                if (main)
                    main->action(QStringLiteral("Action_Log_View"))->trigger();
            });
        });
    }
}

void ProgramStartup::processMessages()
{
    QCoreApplication::processEvents();
}

void ProgramStartup::freeMainForm()
{
    if (Flash) {
        // Flash was made with the main window as its parent and is deleted on its own first.
        delete Flash;
        Flash = nullptr;
    }
    // The handler captures a pointer into m_correspondence, so it is cleared before that object is
    // reset.
    if (m_opener)
        m_opener->setAppointmentHandler({});
    m_correspondence.reset();
    delete m_mainForm.data();
    // The global main-window registration is cleared only after the window is deleted.
    setMainWindow(nullptr);
}

void ProgramStartup::createAccountScreen()
{
    auto *form = qobject_cast<MainWindow *>(m_mainForm.data());
    // Needs the main window, DM and the opener; without any of them nothing is created.
    if (!form || !DM || !m_opener)
        return;
    // The policy services were made with no opener in createDataModule and get it now that it
    // exists.
    if (auto *services = dynamic_cast<PolicyScreenServices *>(m_policyServices.get()))
        services->setOpener(m_opener);
    WirePolicyScreens(*DM, form);
    accounts::CreateAccountScreen(*DM, *form, *m_opener);
}

// The shared query grid and the list dialogs are built with their own
// screens; the start-up creates them here once they exist.
void ProgramStartup::createQueryViewGrid() {}
void ProgramStartup::createListEditor() {}
void ProgramStartup::createListLookup() {}

void ProgramStartup::createFlash()
{
    // Made once; later calls keep the existing window.
    if (!Flash)
        Flash = new FlashWindow(m_mainForm);
}

void ProgramStartup::freeLoginAndSplash()
{
    // The login dialog belongs to the login, which frees it when it closes.
    m_splash.reset();
}

int ProgramStartup::runMessageLoop()
{
    // The main window is maximized before the loop starts; the loop's return code is passed back.
    if (m_mainForm)
        m_mainForm->showMaximized();
    return QApplication::exec();
}

void ProgramStartup::finish()
{
    // Called only when the data module has this hook set.
    if (DM && DM->SetUSER_FLAGtoN)
        DM->SetUSER_FLAGtoN();
    // Any companion programs are ended and their count is logged.
    const int ended = platform::ProcessLauncher::endCompanions();
    if (ended > 0)
        WriteLog(QStringLiteral("Companion programs ended: %1").arg(ended));
    setTaskHelperHooks(nullptr);
    m_activityLogHooks.reset();
    // The data module, including the account screen bound to it, is freed before the main window.
    freeDataModule();
    freeMainForm();
    m_splash.reset();
    // Restores the cursor if a busy state is still set.
    setBusyCursor(false);
}

} // namespace zqx
