#pragma once
#include "core/app/Startup.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QMainWindow;
class QWidget;

namespace zqx {

class SplashWindow;
class PolicyServices;
enum class LoginOutcome;
namespace shell {
class ScreenOpener;
}
namespace platform {
class SingleInstance;
}

// The main program's windows and objects for each start-up step. The main
// window is, for now, a plain frame with an MDI area; the account screen and
// the shared grid and list dialogs join it as they are built.
class MainWindow;
namespace correspondence::ui {
class CorrespondenceWindows;
}
namespace accounts {
class ActivityLogHooks;
}

class ProgramStartup : public StartupHost
{
public:
    // `arguments`: the command line without the program name.
    explicit ProgramStartup(const QStringList &arguments);
    ~ProgramStartup() override;

    // The way out after the message loop (or a failed start): removes this
    // run's session row, ends the companion programs this instance started
    // (by their process ids), closes the connection and frees everything.
    void finish();

    // Replaces the login window of the main window's start (a harness that
    // logs in without a person at the keys); empty: the login window.
    using LoginRunner = std::function<LoginOutcome(DataModule &dm, QWidget *parent)>;
    void setLoginRunner(LoginRunner runner) { m_loginRunner = std::move(runner); }
    // Replaces the forms agreement asked once per database (a harness with
    // nobody to read the terms); empty: the agreement dialog.
    void setAgreementGate(std::function<bool()> gate) { m_agreementGate = std::move(gate); }

    void setBusyCursor(bool busy) override;
    void initializeApplication() override;
    void showSplash() override;
    void createDataModule() override;
    void createReportDataModule() override;
    bool acquireUserInstance() override;
    void showPriorInstanceFlash() override;
    void raisePriorInstance() override;
    void disconnectDatabase() override;
    void freeDataModule() override;
    void createMainForm() override;
    void processMessages() override;
    void freeMainForm() override;
    void createAccountScreen() override;
    void createQueryViewGrid() override;
    void createListEditor() override;
    void createListLookup() override;
    void createFlash() override;
    void freeLoginAndSplash() override;
    int runMessageLoop() override;

private:
    void wireActivityLog(MainWindow &form);
    void wireReminders(MainWindow &form);
    void wireCorrespondence(MainWindow &form);
    void bringMainWindowForward();

    QStringList m_arguments;
    QString m_title;
    int m_busy = 0;
    std::unique_ptr<SplashWindow> m_splash;
    std::unique_ptr<platform::SingleInstance> m_instance;
    QPointer<QMainWindow> m_mainForm;
    std::function<bool()> m_agreementGate;
    QPointer<shell::ScreenOpener> m_opener;
    std::unique_ptr<accounts::ActivityLogHooks> m_activityLogHooks;
    std::unique_ptr<correspondence::ui::CorrespondenceWindows> m_correspondence;
    std::unique_ptr<PolicyServices> m_policyServices;
    LoginRunner m_loginRunner;
};

} // namespace zqx
