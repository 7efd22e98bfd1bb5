/*
 * Adapts the account rules' AccountView calls to the main window and the account screen. Each
 * object is kept as a raw pointer plus a QPointer guard, and main() and screen() hand out the raw
 * pointer only while its guard is set. Every method checks those accessors first, so a missing or
 * destroyed window turns the call into a no-op or a "not there" answer. The receipt manager and
 * the auto-change flags go through the accounting and policy service objects rather than through
 * either window.
 */
#include "accounts/ui/AccountScreenView.h"

#include "accounts/ui/AccountScreen.h"
#include "core/data/DataModule.h"
#include "policies/PolicyHelpers.h"
#include "accounting/AccountingServices.h"
#include "policies/PolicyServices.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/SideBar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>

namespace zqx::accounts {

// The QPointer guards watch the same objects as the raw pointers and clear themselves when the
// QObject is destroyed; passing nullptr leaves a guard empty from the start.
AccountScreenView::AccountScreenView(MainWindow *mainWindow, AccountScreen *screen)
    : m_main(mainWindow)
    , m_screen(screen)
    , m_mainAlive(mainWindow)
    , m_screenAlive(screen)
{
}

MainWindow *AccountScreenView::main() const
{
    // The typed raw pointer is returned only while the guard still holds the object; a null or
    // destroyed main window gives nullptr.
    return m_mainAlive ? m_main : nullptr;
}

AccountScreen *AccountScreenView::screen() const
{
    return m_screenAlive ? m_screen : nullptr;
}

bool AccountScreenView::mainWindowExists() const
{
    return main() != nullptr;
}

void AccountScreenView::setStatusPanel(int panel, const QString &text, bool bold, PanelColour colour)
{
    // Both the main window and its status bar panels are needed; without either, nothing is shown.
    if (!main() || !main()->statusBarPanels())
        return;
    // The panel index goes straight to Panels(); a null label, such as from an index with no
    // panel, makes the call a no-op.
    QLabel *label = main()->statusBarPanels()->Panels(panel);
    if (!label)
        return;
    label->setText(text);
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
    QPalette p = label->palette();
    // Only Red gives red text; any other colour value falls back to black.
    p.setColor(QPalette::WindowText, colour == PanelColour::Red ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(p);
}

void AccountScreenView::setNavigatorEnabled(bool enabled)
{
    if (!main())
        return;
    // Each navigator action is looked up by name, and a name the main window does not know is
    // skipped. Post is left out because setPostButton also sets its caption.
    for (const char *name : {"Action_Nav_First", "Action_Nav_Prior", "Action_Nav_Next", "Action_Nav_Last",
                             "Action_Nav_New", "Action_Nav_Delete", "Action_NavRefresh"})
        if (QAction *a = main()->action(QLatin1String(name)))
            a->setEnabled(enabled);
}

void AccountScreenView::setPostButton(bool enabled, const QString &caption)
{
    if (!main())
        return;
    if (QAction *post = main()->action(QStringLiteral("Action_Nav_Post"))) {
        post->setEnabled(enabled);
        post->setText(caption);
    }
}

int AccountScreenView::zoomPercent() const
{
    // The zoom is read from the status bar panels' Tag(); with no main window or no panels it
    // defaults to 100.
    return main() && main()->statusBarPanels() ? main()->statusBarPanels()->Tag() : 100;
}

void AccountScreenView::setAccountFonts(int pointSize, bool documentsBold)
{
    if (!main())
        return;
    // The casts give the initializer list a single element type. A null ribbon or side bar is
    // skipped, and only the point size changes, so the other font attributes are kept.
    for (QWidget *w : {static_cast<QWidget *>(main()->ribbon()), static_cast<QWidget *>(main()->sideBar())}) {
        if (!w)
            continue;
        QFont f = w->font();
        f.setPointSize(pointSize);
        w->setFont(f);
    }
    if (QAction *docMan = main()->action(QStringLiteral("Action_DocMan"))) {
        QFont f = docMan->font();
        f.setBold(documentsBold);
        docMan->setFont(f);
    }
}

void AccountScreenView::setQAWarningsChecked(bool checked)
{
    if (!main())
        return;
    // The first menu name is tried, then the second as a fallback; if neither exists, nothing is
    // checked.
    QAction *item = main()->menuItem(QStringLiteral("mnuEnableQAWarnings1"));
    if (!item)
        item = main()->menuItem(QStringLiteral("mnuShowQAWarnings"));
    if (item)
        item->setChecked(checked);
}

void AccountScreenView::playInformationSound()
{
    QApplication::beep();
}

void AccountScreenView::repaintMainWindow()
{
    if (main())
        main()->update();
}

QStringList AccountScreenView::openPolicyScreens() const
{
    // The policy screens are not built yet; their stand-ins have no caption
    // of an account to keep.
    return {};
}

void AccountScreenView::setPolicyScreenCaption(const QString &, const QString &) {}

bool AccountScreenView::receiptManagerOpen() const
{
    return accountingServices().isReceiptManagerOpen();
}

void AccountScreenView::closeReceiptManager()
{
    accountingServices().closeReceiptManager();
}

void AccountScreenView::clearAutoChangeFlags()
{
    policyServices().ClearAutoChangeFlags();
}

bool AccountScreenView::accountScreenExists() const
{
    return screen() != nullptr;
}

bool AccountScreenView::accountScreenOpen() const
{
    if (!screen())
        return false;
    // Open means the screen's parent widget is a visible MDI sub-window. A screen that exists but
    // is hidden or not inside an MDI sub-window counts as closed.
    auto *sub = qobject_cast<QMdiSubWindow *>(screen()->parentWidget());
    return sub && sub->isVisible();
}

void AccountScreenView::refreshTasksAndPremium()
{
    if (!screen())
        return;
    // The pending client filter runs before the annual premium is recalculated.
    screen()->RunPendingGridClientFilter();
    screen()->CalcAnnualPremiun();
}

void AccountScreenView::showComments()
{
    if (screen())
        screen()->showComments();
}

void AccountScreenView::restoreChosenPage()
{
    if (screen())
        screen()->restoreChosenPage();
}

void AccountScreenView::updateTotalActivePolicies()
{
    if (screen())
        screen()->updateTotalActivePolicies();
}

void AccountScreenView::paintAccountStatus()
{
    // The status colour is computed only when the data module global DM is set, and it is handed
    // to the screen's alarm display.
    if (screen() && DM)
        screen()->showStatusAlarm(SetAccountStatusColor());
}

BirthdayBox *AccountScreenView::birthdayBox()
{
    // AccountScreen converts to BirthdayBox here; the result is nullptr once the screen is gone.
    return screen();
}

void AccountScreenView::setPhotoSizePanel(const QString &text, bool alert)
{
    if (screen())
        screen()->setPhotoSizePanel(text, alert);
}

void AccountScreenView::setPhotoSizeText(const QString &text)
{
    if (screen())
        screen()->setPhotoSizeText(text);
}

} // namespace zqx::accounts
