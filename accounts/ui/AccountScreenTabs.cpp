// The account screen's tab host: the bottom tabs and their panels, and the top
// tab set that moves a panel beside the account block.
#include "accounts/AccountDataRules.h"
#include "accounts/ui/AccountScreen.h"

#include "accounts/ui/AccountEmail.h"
#include "accounts/AccountScreenRules.h"
#include "accounts/ui/AccountScreenView.h"
#include "accounts/ui/MemberEmailButton.h"
#include "accounts/ui/MembersTab.h"
#include "accounts/ui/ActivityLogTab.h"
#include "accounts/ui/ClaimsTab.h"
#include "accounts/ui/CommentsTab.h"
#include "accounts/ui/AccountTasksTab.h"
#include "accounts/ui/EmailTab.h"
#include "accounts/ui/PremiumFinanceTab.h"
#include "accounts/ui/UserFieldsTab.h"
#include "accounts/ui/PolicySummaryGrid.h"
#include "core/data/DataModule.h"
#include "core/data/DataServices.h"
#include "core/data/Dataset.h"
#include "core/data/DatasetModel.h"
#include "core/data/DatasetObserver.h"
#include "core/app/MessageService.h"
#include "policies/PolicyHelpers.h"
#include "policies/PolicyUndelete.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "accounts/TaskHelpers.h"
#include "core/app/TraceLog.h"
#include "core/data/Vocabularies.h"
#include "accounting/AccountingServices.h"
#include "core/app/FeatureNotAvailable.h"
#include "policies/PolicyServices.h"
#include "core/ui/DataBinder.h"
#include "core/ui/GridSettings.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/MainStatusBar.h"
#include "shell/ui/ScreenOpener.h"
#include "shell/ui/TipOfTheDayDialog.h"
#include "shell/ui/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include "accounts/ui/AccountScreenParts.h"

namespace zqx::accounts {

using namespace screenparts;

void AccountScreen::buildBottomTabs()
{
    // One sheet is made for each kBottomTabs entry, in table order. Only the first entry has an
    // empty panel name. It holds the policy summary and a status bar of three labels, PolSumPanel0
    // to PolSumPanel2, where the last one stretches. Every other entry's panel is appended to
    // m_bottomPanels, so m_bottomPanels[i] lives on page i + 1. RestoreBottomTabsParents and
    // TabSetTopClick rely on that offset.
    PageControl1 = new QTabWidget(cxSplitter1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QFont tabFont = PageControl1->tabBar()->font();
    tabFont.setPointSize(8);
    PageControl1->tabBar()->setFont(tabFont);
    for (const BottomTab &tab : kBottomTabs) {
        auto *sheet = new QWidget(PageControl1);
        sheet->setObjectName(QLatin1String(tab.sheet));
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(0);
        if (!*tab.panel) {
            m_polSum = new PolicySummaryGrid(m_dm, opener(), sheet);
            layout->addWidget(m_polSum, 1);
            PolSumStatusBar = new QStatusBar(sheet);
            PolSumStatusBar->setObjectName(QStringLiteral("PolSumStatusBar"));
            PolSumStatusBar->setSizeGripEnabled(false);
            for (int i = 0; i < 3; ++i) {
                auto *panel = new QLabel(PolSumStatusBar);
                panel->setObjectName(QStringLiteral("PolSumPanel%1").arg(i));
                PolSumStatusBar->addWidget(panel, i == 2 ? 1 : 0);
            }
            layout->addWidget(PolSumStatusBar);
        } else {
            auto *panel = new QWidget(sheet);
            panel->setObjectName(QLatin1String(tab.panel));
            auto *panelLayout = new QVBoxLayout(panel);
            if (QWidget *content = buildTabContent(QLatin1String(tab.panel), panel)) {
                panelLayout->setContentsMargins(2, 2, 2, 2);
                panelLayout->addWidget(content, 1);
            } else {
                // When buildTabContent returns null, a centred, word-wrapped notice built from the
                // entry's feature text fills the panel instead.
                auto *label = new QLabel(NotAvailableText(QLatin1String(tab.feature)), panel);
                label->setObjectName(QStringLiteral("lblNotAvailable"));
                label->setAlignment(Qt::AlignCenter);
                label->setWordWrap(true);
                panelLayout->addWidget(label);
            }
            // The members panel also gets pnlPhotoSize, right-aligned below its content. Auto-fill
            // is set so the red alert palette from setPhotoSizePanel is painted.
            if (qstrcmp(tab.panel, "pnlMembers") == 0) {
                pnlPhotoSize = new QLabel(panel);
                pnlPhotoSize->setObjectName(QStringLiteral("pnlPhotoSize"));
                pnlPhotoSize->setAlignment(Qt::AlignCenter);
                pnlPhotoSize->setAutoFillBackground(true);
                panelLayout->addWidget(pnlPhotoSize, 0, Qt::AlignRight);
            }
            layout->addWidget(panel);
            m_bottomPanels << panel;
        }
        PageControl1->addTab(sheet, QLatin1String(tab.caption));
    }
}

AccountEmail *AccountScreen::accountEmail()
{
    // The AccountEmail is created on first use, parented to the screen, and reused afterwards.
    if (!m_accountEmail)
        m_accountEmail = new AccountEmail(m_dm, this);
    return m_accountEmail;
}

// The content of a bottom tab's panel; null for a tab still to come.
QWidget *AccountScreen::buildTabContent(const QString &panelName, QWidget *panel)
{
    // Each known panel name builds its tab and keeps it in a member. Any other name returns null,
    // which buildBottomTabs turns into the not-available notice.
    if (panelName == QLatin1String("pnlMembers"))
        return m_members = new MembersTab(m_dm, mainWindow(), panel);
    if (panelName == QLatin1String("pnlComments"))
        return m_comments = new CommentsTab(m_dm, {}, panel);
    if (panelName == QLatin1String("pnlClaims"))
        return m_claims = new ClaimsTab(m_dm, panel);
    if (panelName == QLatin1String("pnlUserFields"))
        return m_userFields = new UserFieldsTab(m_dm, panel);
    if (panelName == QLatin1String("pnlActivityLog"))
        return m_activityLog = new ActivityLogTab(m_dm, panel);
    if (panelName == QLatin1String("pnlPremFinance"))
        return m_premFinance = new PremFinanceTab(m_dm, panel);
    if (panelName == QLatin1String("pnlPending")) {
        m_tasks = new AccountTasksTab(m_dm, panel);
        // The tasks tab's status text is forwarded to setStatus5.
        m_tasks->statusText = [this](const QString &text) { setStatus5(text); };
        return m_tasks;
    }
    if (panelName == QLatin1String("pnlEmail")) {
        // m_members already exists here because pnlMembers comes before pnlEmail in kBottomTabs.
        // Every members column headed "Email" gets a MemberEmailButton whose click passes the row
        // to accountEmail(), creating it if needed.
        if (m_members)
            for (int c = 0; c < m_members->model()->columnCount(); ++c)
                if (m_members->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Email"))
                    MemberEmailButton::install(m_members->view(), c,
                                               [this](int row) { accountEmail()->memberEmailClick(row); });
        return m_email = new EmailTab(m_dm, panel);
    }
    return nullptr;
}


// ---- tabs and resizing

void AccountScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Nothing happens until TabSetTop exists and the width has shrunk to within 5 px of the
    // minimum. Then every panel goes back to the bottom tabs and the top set is reset to index 0.
    // The index is set with signals blocked and TabSetTopClick(0) is called directly, so it runs
    // exactly once even when index 0 was already current. Updates are paused around the change.
    if (width() > minimumWidth() + 5 || !TabSetTop)
        return;
    TabSetTop->setUpdatesEnabled(false);
    RestoreBottomTabsParents();
    {
        const QSignalBlocker block(TabSetTop);
        TabSetTop->setCurrentIndex(0);
    }
    TabSetTopClick(0);
    TabSetTop->setUpdatesEnabled(true);
    TabSetTop->update();
}

void AccountScreen::RestoreBottomTabsParents()
{
    for (int i = 0; i < m_bottomPanels.size(); ++i) {
        QWidget *panel = m_bottomPanels.at(i);
        // Page 0 is the policy summary, hence the i + 1. addWidget reparents a panel only when it
        // is not already on its sheet, and every bottom page is made visible again.
        QWidget *sheet = PageControl1->widget(i + 1);
        if (panel->parentWidget() != sheet)
            sheet->layout()->addWidget(panel);
        panel->show();
        PageControl1->setTabVisible(i + 1, true);
    }
}

void AccountScreen::TabSetTopClick(int index)
{
    RestoreBottomTabsParents();
    lblTabInstructions->hide();
    // Index 0 ("Clear" in kTopTabs) leaves all panels on the bottom tabs. It copies the account
    // block's palette and shows the instructions only when the sub-container is at least 80 px
    // wide.
    if (index <= 0) {
        pnlAccntSubContainer->setPalette(pnlAccountInfoContainer->palette());
        lblTabInstructions->setVisible(pnlAccntSubContainer->width() >= 80);
        return;
    }
    // An index past the last panel stops after the restore above.
    if (index > m_bottomPanels.size())
        return;
    // kTopTabs follows kBottomTabs from the second entry on. For example, index 2 ("Comments")
    // moves m_bottomPanels[1], pnlComments, beside the account block and hides bottom page 2
    // ("&Comments").
    QWidget *panel = m_bottomPanels.at(index - 1);
    pnlAccntSubContainer->layout()->addWidget(panel);
    panel->show();
    PageControl1->setTabVisible(index, false);
}

void AccountScreen::showComments()
{
    constexpr int CommentsTab = 2;
    // Index 2 is Comments in both tab sets. When the top set already shows a panel, it switches to
    // Comments only if the screen is wider than DesignWidth. Otherwise bottom page 2 is chosen.
    if (TabSetTop->currentIndex() != 0) {
        if (width() > DesignWidth && TabSetTop->currentIndex() != CommentsTab)
            TabSetTop->setCurrentIndex(CommentsTab);
    } else {
        PageControl1->setCurrentIndex(CommentsTab);
    }
}

void AccountScreen::restoreChosenPage()
{
    const int page = Session.LastAccountTab;
    // The saved page is restored only if it exists and is visible. A page hidden because its panel
    // sits in the top set is skipped.
    if (page >= 0 && page < PageControl1->count() && PageControl1->isTabVisible(page))
        PageControl1->setCurrentIndex(page);
}

void AccountScreen::accountBlockResized()
{
    // A FOriginalHeight of zero or less means no reference height, so the memo is left alone.
    if (FOriginalHeight <= 0)
        return;
    const int h = pnlAccountInfoContainer->height();
    // The memo grows with the account block, starting from 32 and clamped to 32–64. With an
    // original height of 200: 215 gives 47, 250 gives 82 capped to 64, and 190 gives 22 raised to
    // 32.
    mmoCurrentBirthdays->setFixedHeight(qBound(32, h - FOriginalHeight + 32, 64));
}


} // namespace zqx::accounts
