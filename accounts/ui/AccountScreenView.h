#pragma once
#include "accounts/AccountView.h"

#include <QPointer>

namespace zqx {
class MainWindow;
namespace accounts {

class AccountScreen;

// The main window and the account screen as the account rules see them.
// Either may be missing (or gone): the view then answers that it does not
// exist and shows nothing there. Windows that are not built yet (the receipt
// manager, the policy screens) are asked through their services, which
// answer that none is open.
class AccountScreenView : public AccountView
{
public:
    AccountScreenView(MainWindow *mainWindow, AccountScreen *screen);

    bool mainWindowExists() const override;
    void setStatusPanel(int panel, const QString &text, bool bold, PanelColour colour) override;
    void setNavigatorEnabled(bool enabled) override;
    void setPostButton(bool enabled, const QString &caption) override;
    int zoomPercent() const override;
    void setAccountFonts(int pointSize, bool documentsBold) override;
    void setQAWarningsChecked(bool checked) override;
    void playInformationSound() override;
    void repaintMainWindow() override;
    QStringList openPolicyScreens() const override;
    void setPolicyScreenCaption(const QString &screen, const QString &caption) override;
    bool receiptManagerOpen() const override;
    void closeReceiptManager() override;
    void clearAutoChangeFlags() override;

    bool accountScreenExists() const override;
    bool accountScreenOpen() const override;
    void refreshTasksAndPremium() override;
    void showComments() override;
    void restoreChosenPage() override;
    void updateTotalActivePolicies() override;
    void paintAccountStatus() override;
    BirthdayBox *birthdayBox() override;
    void setPhotoSizePanel(const QString &text, bool alert) override;
    void setPhotoSizeText(const QString &text) override;

private:
    MainWindow *main() const;
    AccountScreen *screen() const;

    MainWindow *m_main;
    AccountScreen *m_screen;
    QPointer<QObject> m_mainAlive;
    QPointer<QObject> m_screenAlive;
};

} // namespace accounts
} // namespace zqx
