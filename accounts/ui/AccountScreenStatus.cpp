// What the account rules show on the account screen: policy counts, status
// colours and alarms, filter look, deleted entries, photo size, birthdays and
// the review date's colour.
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

// ---- what the rules show

void AccountScreen::updateTotalActivePolicies()
{
    // TotalActivePolicies gives an optional, and an empty one clears the label instead of showing
    // a count. Focus is moved to LZ only while the screen is visible.
    const std::optional<int> total = policyServices().TotalActivePolicies();
    lblTotalActive->setText(total ? QStringLiteral("Total Active: %1").arg(*total) : QString());
    if (isVisible())
        LZ->setFocus();
}

void AccountScreen::CalcAnnualPremiun()
{
    // PolSumPanel2 is the last of the three status-bar labels made in buildBottomTabs, the one
    // given stretch. If it is not found, nothing is written. An empty premium clears its text.
    const std::optional<QString> premium = policyServices().CalcAnnualPremiun();
    if (auto *panel = PolSumStatusBar->findChild<QLabel *>(QStringLiteral("PolSumPanel2")))
        panel->setText(premium.value_or(QString()));
}

void AccountScreen::showStatusAlarm(bool alarm)
{
    // The alarm paints the status combo white on red. Without it, the combo gets a plain QPalette,
    // which also drops any colours set earlier by setFilterLook.
    m_statusAlarm = alarm;
    if (alarm)
        setColours(cboAccntStatus, Qt::red, Qt::white);
    else
        cboAccntStatus->setPalette(QPalette());
}

void AccountScreen::setFilterLook(const QColor &background, const QColor &text, bool bold, bool topPanelParentBackground)
{
    // When the top panel should show its parent's background, the colour arguments are ignored.
    // The combo falls back to a plain palette and the panel stops filling its own background. The
    // bold setting below applies in both cases.
    if (topPanelParentBackground) {
        cboAccntStatus->setPalette(QPalette());
        pnlTopCommonFields->setAutoFillBackground(false);
    } else {
        setColours(cboAccntStatus, background, text);
    }
    QFont f = cboAccntStatus->font();
    f.setBold(bold);
    cboAccntStatus->setFont(f);
}

void AccountScreen::setMainPanelColour(const QColor &colour)
{
    // Only the Window role changes on both panels. The birthday memo follows the new colour only
    // while it is empty, because showBirthdays gives a filled memo its own pale yellow.
    for (QWidget *panel : {pnlMain, pnlAccountInfoContainer}) {
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, colour);
        panel->setPalette(p);
    }
    if (mmoCurrentBirthdays->toPlainText().isEmpty())
        setColours(mmoCurrentBirthdays, colour, Qt::black);
}

void AccountScreen::setDeletedStatusEntries(bool shown)
{
    // The combo keeps the three ordinary statuses first. The deleted entries, with data D, E and
    // F, are appended only when exactly three are present, so a repeated call with shown true adds
    // no duplicates. Hiding trims from the end back to three. Signals are blocked while the list
    // changes, and m_binder is refreshed after the list is final.
    const QSignalBlocker block(cboAccntStatus);
    if (shown && cboAccntStatus->count() == 3) {
        cboAccntStatus->addItem(QStringLiteral("Deleted Active"), QStringLiteral("D"));
        cboAccntStatus->addItem(QStringLiteral("Deleted Inactive"), QStringLiteral("E"));
        cboAccntStatus->addItem(QStringLiteral("Deleted Prospect"), QStringLiteral("F"));
    } else if (!shown) {
        while (cboAccntStatus->count() > 3)
            cboAccntStatus->removeItem(cboAccntStatus->count() - 1);
    }
    m_binder->refresh();
}

void AccountScreen::repaintStatusCountLabels()
{
    // The label texts are refreshed first, then lblAA, lblAI and lblAP are repainted by name. Any
    // of them that is not found is skipped.
    refreshRowControls();
    for (const char *name : {"lblAA", "lblAI", "lblAP"})
        if (QWidget *label = findChild<QWidget *>(QLatin1String(name)))
            label->repaint();
}

void AccountScreen::setPhotoSizePanel(const QString &text, bool alert)
{
    pnlPhotoSize->setText(text);
    // Starting from the parent's palette makes the panel blend in when there is no alert. An alert
    // switches it to bold white on red.
    QPalette p = pnlPhotoSize->parentWidget()->palette();
    if (alert) {
        p.setColor(QPalette::Window, Qt::red);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    pnlPhotoSize->setPalette(p);
    QFont f = pnlPhotoSize->font();
    f.setBold(alert);
    pnlPhotoSize->setFont(f);
}

void AccountScreen::setPhotoSizeText(const QString &text)
{
    pnlPhotoSize->setText(text);
}

void AccountScreen::showNoMembers()
{
    // This is the same look that showBirthdays gives an empty list: the memo is cleared and
    // frameless, takes pnlMain's window colour, and its heading is hidden.
    mmoCurrentBirthdays->clear();
    mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
    setColours(mmoCurrentBirthdays, pnlMain->palette().color(QPalette::Window), Qt::black);
    lblBirthdays->hide();
}

void AccountScreen::showBirthdays(const QStringList &lines)
{
    if (lines.isEmpty()) {
        mmoCurrentBirthdays->clear();
        mmoCurrentBirthdays->setFrameShape(QFrame::NoFrame);
        setColours(mmoCurrentBirthdays, pnlMain->palette().color(QPalette::Window), Qt::black);
        lblBirthdays->hide();
        return;
    }
    // A non-empty list shows the heading and a boxed memo on pale yellow (255, 255, 204), with its
    // text built by BirthdayMemoText.
    lblBirthdays->show();
    mmoCurrentBirthdays->setFrameShape(QFrame::Box);
    setColours(mmoCurrentBirthdays, QColor(255, 255, 204), Qt::black);
    mmoCurrentBirthdays->setPlainText(BirthdayMemoText(lines));
}

void AccountScreen::refreshRowControls()
{
    Dataset &account = *m_dm.qHousehold;
    // A row counts only when the household dataset is active and not empty. Otherwise the account
    // number and every count label are blanked.
    const bool hasRow = account.isActive() && !account.isEmpty();
    lblDBAccntNo->setText(hasRow ? account.field(QStringLiteral("PK_ID")).asString() : QString());
    for (QLabel *label : m_countLabels) {
        // Each count label names its column through the zqxColumn property. A column missing from
        // the dataset leaves the label empty. Values are trimmed.
        const DatasetField *f = hasRow ? account.findField(label->property("zqxColumn").toString()) : nullptr;
        label->setText(f ? f->asString().trimmed() : QString());
    }
    // Repainting the review date here keeps its colour in step with the row just shown.
    paintReviewDate();
}

void AccountScreen::paintReviewDate()
{
    Dataset &account = *m_dm.qHousehold;
    // The review date stays null when there is no row or DATELAST is null, and ReviewIsOverdue
    // decides what a null date means.
    QDateTime review;
    if (account.isActive() && !account.isEmpty()) {
        const DatasetField &f = account.field(QStringLiteral("DATELAST"));
        if (!f.isNull())
            review = QDateTime(f.asDate(), QTime(0, 0));
    }
    QDateTime now = QDateTime::currentDateTime();
    // If today() differs from the clock's date, that date is used with the current time, so the
    // overdue check follows the application's date.
    if (today() != now.date())
        now = QDateTime(today(), now.time());
    if (ReviewIsOverdue(review, now))
        setColours(cboReviewDate, Qt::red, Qt::white);
    else
        setColours(cboReviewDate, Qt::yellow, Qt::black);
}


} // namespace zqx::accounts
