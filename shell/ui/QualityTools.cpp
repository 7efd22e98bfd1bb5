/*
 * Provides the quality-assurance reports, repair procedures and bulk account utilities behind
 * several main-window menu items. wireQualityTools builds the menus and connects each action to a
 * handler, capturing the DataModule and MainWindow by pointer. Every handler first checks a right
 * on grUser. Most then confirm with the user, run one quality:: routine against the IBCConnection1
 * connection, refresh the datasets that routine changes, and write a user-history audit entry.
 * Long repairs run inside a ProgressDisplay scope so that the status-bar progress bar and the wait
 * cursor are always restored. The read-only reports go through showReport into the correspondence
 * services' query grid.
 */
#include "QualityTools.h"

#include "MainStatusBar.h"
#include "MainWindow.h"
#include "accounts/UserDefinedFields.h"
#include "core/app/AuditLog.h"
#include "core/app/MessageService.h"
#include "core/app/PromptService.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "correspondence/CorrespondenceServices.h"
#include "policies/PolicyHelpers.h"
#include "shell/QualityChecks.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace zqx::shell {

namespace {

// Registry section shared by the LastQACheck date and the HideQA-AutoI-VehA flag, both stored per
// user.
const QString RunTimeOptions = QStringLiteral("Run-Time Options");

// Writes one user-history row under the current user's producer code on the module's main
// connection; the group names the kind of action and the text describes it.
void audit(DataModule &dm, const QString &group, const QString &text)
{
    LogUserHistory(dm.IBCConnection1, grUser.ProducerCode, group, text, 0);
}

// The main window's progress bar in the widened status panel while a long
// repair runs; put back as it was afterwards, also after an error.
class ProgressDisplay
{
public:
    // The wait cursor is set before the null check, so the destructor's restore always has a
    // matching set, even when there is no form or status bar. Panel 2 is widened to 600 so the bar
    // fits, and the bar's range is percent, 0 to 100.
    explicit ProgressDisplay(MainWindow *form)
        : m_status(form ? form->statusBarPanels() : nullptr)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!m_status)
            return;
        if (QLabel *panel = m_status->Panels(2))
            panel->setMinimumWidth(600);
        m_status->cxProgressBar1()->setRange(0, 100);
        m_status->cxProgressBar1()->setValue(0);
        m_status->cxProgressBar1()->show();
    }
    // Every caller creates this inside a try block. It is therefore destroyed before the catch
    // handler runs, so error messages appear with the normal cursor and the bar already hidden.
    ~ProgressDisplay()
    {
        QApplication::restoreOverrideCursor();
        if (!m_status)
            return;
        if (QLabel *panel = m_status->Panels(2))
            panel->setMinimumWidth(120);
        m_status->cxProgressBar1()->setValue(0);
        m_status->cxProgressBar1()->hide();
    }
    // The lambda captures this, so it may only be called while the ProgressDisplay exists; callers
    // use it only inside the same scope. Example: step 3 of 8 sets 3*100/8 = 37 percent. When
    // steps is 0 or less the bar is left alone but events are still processed.
    quality::Progress callback()
    {
        return [this](int step, int steps) {
            if (m_status && steps > 0)
                m_status->cxProgressBar1()->setValue(step * 100 / steps);
            // Repaints and timers keep running during a long repair, but clicks and keys are held
            // back, so no second command can start midway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    MainStatusBar *m_status = nullptr;
};

// Writes any unsaved edit or insert on the current account first, so a bulk update and the refresh
// that follows it work on the stored row.
void postPendingAccount(DataModule &dm)
{
    Dataset &account = *dm.qHousehold;
    if (account.state() == Dataset::State::Edit || account.state() == Dataset::State::Insert)
        account.post();
}

// Skips null or closed datasets, so callers can pass any module dataset without checking it first.
void refresh(Dataset *ds)
{
    if (ds && ds->isActive())
        ds->refresh();
}

// Copies the report's SQL, title, column captions and width into a grid request. The audit entry
// uses the report's own audit text and is written after the grid is requested.
void showReport(DataModule &dm, const quality::Report &report)
{
    QueryGridRequest request;
    request.sql = report.sql;
    request.caption = report.title;
    for (const auto &[field, caption] : report.columns)
        request.columns.append({field, caption});
    request.printCaption = QStringLiteral("Print");
    request.width = report.width;
    correspondenceServices().showQueryResult(request);
    audit(dm, QStringLiteral("Admin QA Report"), report.audit);
}

// All four read-only reports are gated by bDelete rather than an admin right; a refusal shows the
// shared permission-denied message.
bool reportRight()
{
    if (grUser.bDelete)
        return true;
    MainWindow::PermissionDenied();
    return false;
}

} // namespace

// Verify_Premium returns false when it finds nothing, and then neither the registry date nor the
// audit entry is written. Only a run with findings records them.
void mnuQualityAssuranceCheck1Click(DataModule &dm)
{
    QString findings;
    if (!Verify_Premium(findings)) {
        ZQXShowMessage(QStringLiteral("Nothing to report.  Congratulations"), mtInformation);
        return;
    }
    ZQXTaskDlg(quality::QualityCheckMessage(findings), mtWarning, tcbOk, {},
               QStringLiteral("DATA ISSUES THAT SHOULD BE FIXED"));
    try {
        // Stored as an ISO yyyy-MM-dd string under the user's run-time options.
        SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("LastQACheck"), QDate::currentDate().toString(Qt::ISODate),
                        rdString);
    } catch (const std::exception &) {
        // The date only spaces the reminders; the check itself is done.
    }
    audit(dm, QStringLiteral("Admin QA Check"), QStringLiteral("Ran Quality Assurance Check"));
}

void mnuActiveAccountswithoutActivepolicies1Click(DataModule &dm)
{
    if (reportRight())
        showReport(dm, quality::ActiveAccountsWithoutActivePolicies());
}

void mnuInactiveAutoPolicieswithActiveVehicles1Click(DataModule &dm)
{
    if (!reportRight())
        return;
    // The report object is kept so its SQL can be run a second time below.
    const quality::Report report = quality::InactiveAutoPoliciesWithActiveVehicles();
    showReport(dm, report);
    QSqlQuery rows(QSqlDatabase::database(dm.IBCConnection1, false));
    // Runs the report query again only to learn whether it has at least one row. With no rows, or
    // if the query fails, no note is shown.
    if (!rows.exec(report.sql) || !rows.next())
        return;
    QVariant hidden;
    GetRegistryData(rrUser, RunTimeOptions, QStringLiteral("HideQA-AutoI-VehA"), hidden);
    // Only the exact string YES suppresses the note; any other stored value shows it.
    if (hidden.toString() == QLatin1String("YES"))
        return;
    CheckedMessageRequest note;
    note.caption = QStringLiteral("INFORMATION");
    note.title = QStringLiteral("Manual correction required");
    note.text = QStringLiteral("There is no automatic fix for this. Only you know which status is correct. \r\rReopen "
                               "this list (Ctrl-Q). Then Double-click an entry to go to the item that needs fixing.  "
                               "Ctrl-Q shows the list again.");
    note.icon = MessageIcon::Information;
    const CheckedMessageAnswer answer = CheckedMessage(note);
    // Only ticking the checkbox stores the flag; closing the note without ticking it leaves the
    // note on for next time.
    if (!answer.dontShowAgain)
        return;
    try {
        SetRegistryData(rrUser, RunTimeOptions, QStringLiteral("HideQA-AutoI-VehA"), QStringLiteral("YES"), rdString);
    } catch (const std::exception &) {
        ZQXShowMessage(QStringLiteral("Error while hiding Auto QA messages."), mtError);
    }
}

void mnuVehiclePremiumReconciliation1Click(DataModule &dm)
{
    if (reportRight())
        showReport(dm, quality::AutoAndVehiclePremiumDiffer());
}

void mnuShowActivePolicieswithmissingorinvalidpremium1Click(DataModule &dm)
{
    if (reportRight())
        showReport(dm, quality::ActivePoliciesWithoutPremium());
}

// Needs bCommissionAdmin and two confirmations. Declining the first question shows a manual
// alternative, while declining the backup question returns silently. On success it refreshes
// policy summaries, audits, and offers to rerun the quality check.
void mnuReconcilePolicyStatustoAccountStatusClick(DataModule &dm, MainWindow *form)
{
    if (!grUser.bCommissionAdmin) {
        ZQXTaskDlg(QStringLiteral("This feature requires ZQX Administration permission. Please contact your Office "
                                  "Manager or the Agency Owner. This permission is granted by Management in your office."),
                   mtWarning, tcbOk, {}, QStringLiteral("Access Denied"));
        return;
    }
    const QString title = QStringLiteral("THIS PROCEDURE ALTERS YOUR DATA");
    if (ZQXTaskDlg(QStringLiteral(
                       "This only affects Active Policies in Inactive Accounts. Policy status is changed to match the "
                       "Account's status, either Inactive or Prospect. In other words, an Active policy would become "
                       "Prospect if its Account is Prospect.\r\rEXAMPLE: User made an account Inactive, but did not "
                       "make its policies Inactive. This procedure makes the policy status Inactive, so it matches the "
                       "Account. It is a slow process because it evaluates every account and policy in your entire "
                       "book.\r\rASSUMPTION: Account status is always correct.\r\rBENEFIT: Makes certain reports and "
                       "queries more accurate.\r\rRISK: If an account should be Active, but has been incorrectly made "
                       "Inactive or Prospect, the policies will be changed to match the account.\r\r\rDo you want to "
                       "continue?"),
                   mtConfirmation, tcbYes | tcbNo, {}, title) != mrYes) {
        ZQXTaskDlg(QStringLiteral("You can do this manually if you wish. To find the accounts that need work, use the "
                                  "predefined query \r\r\"All Policies: Common Queries\u00bbAll Policies: Detail Info.\" "
                                  "\r\rFilter for \"I\" and/or \"P\" in the Account Status (AS) column.\r\rThen filter "
                                  "for Active Policies \"A\" in the Policy Status (PS) column."),
                   mtInformation, tcbOk, {}, QStringLiteral("Alternative method."));
        return;
    }
    if (ZQXTaskDlg(QStringLiteral("Did you manually backup your data first?\r\rBe honest."), mtConfirmation,
                   tcbYes | tcbNo, {}, title) != mrYes)
        return;
    // Declared outside the try so the count survives the end of the progress scope.
    int changed = 0;
    try {
        ProgressDisplay progress(form);
        changed = quality::ReconcilePolicyStatusToAccountStatus(dm.IBCConnection1, progress.callback());
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\r\rNothing was changed."),
                                QStringLiteral("ReconcilePolicyStatus"));
        return;
    }
    refresh(dm.qPolSum);
    audit(dm, QStringLiteral("Admin QA Action"), QStringLiteral("Reconcile Policy/Account Status."));
    // The second arg picks the plural: 1 gives "1 record changed", 0 gives "0 records changed".
    if (ZQXTaskDlg(QStringLiteral("Finished.  %1 record%2 changed.\r\rNow you should repeat \"Show common Quality "
                                  "Assurance issues.\" Check to see if there are any manual cleanup tasks to perform."
                                  "\r\rWould you like to do that now?")
                       .arg(changed)
                       .arg(changed == 1 ? QString() : QStringLiteral("s")),
                   mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Reconcile Finished...")) == mrYes)
        mnuQualityAssuranceCheck1Click(dm);
}

void mnuInactivateAccountswithonlyInactivePolicies1Click(DataModule &dm)
{
    // It rewrites account statuses across the book: the same right as the
    // other repairs.
    if (!grUser.bCommissionAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    if (ZQXTaskDlg(QStringLiteral("When an Active Account incorrectly has no Active Policies, this changes the Account "
                                  "Status to \"Inactive\". It only does that when NONE of the policies are Active.\r\r"
                                  "NOTE: non-active policies can be either Inactive or Prospect.\r\rShall I continue?"),
                   mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Pay attention!")) != mrYes)
        return;
    try {
        // Refresh, audit and the result message sit after the call inside the try, so none of them
        // run when the routine throws.
        const int changed = quality::InactivateAccountsWithoutActivePolicies(dm.IBCConnection1);
        refresh(dm.qHousehold);
        audit(dm, QStringLiteral("Admin QA Action"), QStringLiteral("Inactivate accounts without active policies."));
        ZQXShowMessage(QStringLiteral("Finished.  %1 account%2 made inactive.")
                           .arg(changed)
                           .arg(changed == 1 ? QString() : QStringLiteral("s")),
                       mtInformation);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\r\rNothing was changed."),
                                QStringLiteral("InactivateAccounts"));
    }
}

// Same right and two-step confirmation as the reconcile repair, but without a progress display.
void mnuFixAutoPolicyVehiclePremiumdifference1Click(DataModule &dm)
{
    if (!grUser.bCommissionAdmin) {
        ZQXTaskDlg(QStringLiteral("ZQX Administration permission required. Permission is granted by Management in your "
                                  "office. "),
                   mtWarning, tcbOk, {}, QStringLiteral("Access Denied"));
        return;
    }
    if (ZQXTaskDlg(QStringLiteral(
                       "AUTO POLICIES: This procedure increases Policy premium to equal the sum of Active Vehicle "
                       "premiums when the Policy premium is less than the total vehicle premium. If the Policy Premium "
                       "is already greater than the sum of the Vehicle premiums no change is made. Those require manual "
                       "correction.\r\rEXAMPLE: The policy issued lower than the quote, and the policy premium was "
                       "adjusted and not the individual vehicles.\r\rASSUMPTION: The vehicle premiums are correct, and "
                       "the Policy premium should equal their total. If you don't agree with this assumption, don't run "
                       "this procedure. Instead, use \"Show Auto premium & Vehicle premium Don't match\". Double-click a "
                       "row in that grid to go directly to the Account that needs fixing.\r\rContinue?"),
                   mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("To be corrected:")) != mrYes)
        return;
    if (ZQXTaskDlg(QStringLiteral("Did you backup your data prior to trying this?"), mtConfirmation, tcbYes | tcbNo, {},
                   QStringLiteral("Be honest...")) != mrYes)
        return;
    try {
        int remaining = 0;
        // remaining is an out-parameter filled by the routine and passed only to the finishing
        // text; the audit records the changed count.
        const int changed = quality::RaiseAutoPremiumToVehicleTotal(dm.IBCConnection1, remaining);
        refresh(dm.qAuto);
        refresh(dm.qPolSum);
        audit(dm, QStringLiteral("Admin QA Action"), QStringLiteral("Auto premium raised to vehicle total: %1.").arg(changed));
        ZQXShowMessage(quality::AutoPremiumFixDoneText(remaining), mtInformation);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\r\rNothing was changed."),
                                QStringLiteral("FixAutoPremium"));
    }
}

// number 1 means everyone's tasks (Admin menu) and any other value means the current producer's
// (Tools menu); wireQualityTools passes 1 or 2.
void mnuMainFileDeletecompletedPendingTasks1Click(DataModule &dm, int number)
{
    // Everyone's tasks are an administrator's to delete.
    if (number == 1 && !grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    const QString question = number == 1 ? QStringLiteral("Delete everyone's completed tasks?")
                                         : QStringLiteral("Delete all completed tasks for ") + grUser.ProducerName +
                                               QStringLiteral("?");
    // Declining shows a "Nothing Deleted" note rather than returning silently.
    if (ZQXTaskDlg(question, mtConfirmation, tcbYes | tcbNo) != mrYes) {
        ZQXTaskDlg(QStringLiteral("Nothing Deleted"), mtInformation, tcbOk, {}, QStringLiteral("FYI"));
        return;
    }
    try {
        // An empty producer name selects everyone's tasks; otherwise only the current producer's
        // are deleted.
        quality::DeleteCompletedTasks(dm.IBCConnection1, number == 1 ? QString() : grUser.ProducerName);
        refresh(dm.qPending);
        refresh(dm.qPendGrid);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QStringLiteral("Error Deleting completed tasks."));
    }
}

// Runs without a confirmation. The audit entry and the member refresh come after the catch, so
// they are written even when re-encryption threw.
void mnuReencryptMemberDataClick(DataModule &dm, MainWindow *form)
{
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    try {
        ProgressDisplay progress(form);
        quality::ReencryptMemberData(dm.IBCConnection1, progress.callback());
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()) + QStringLiteral("\r\rRe-encrypt"), QString());
    }
    audit(dm, QStringLiteral("Tools"), QStringLiteral("Re-encrypt Member Data."));
    refresh(dm.qMembers);
}

void mnuUtilitiesAddAllClientstoMailingList1Click(DataModule &dm)
{
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    // It changes every active account: asked first, and audited.
    if (ZQXTaskDlg(QStringLiteral("Add ALL active accounts to your mailing list?"), mtConfirmation, tcbYes | tcbNo) !=
        mrYes)
        return;
    try {
        // Posting happens inside the try, so a failed post stops the command before the bulk
        // update.
        postPendingAccount(dm);
        const int changed = quality::AddAllActiveToMailingList(dm.IBCConnection1);
        refresh(dm.qHousehold);
        audit(dm, QStringLiteral("Tools"), QStringLiteral("Add All Clients to Mailing List: %1.").arg(changed));
        ZQXShowMessage(QStringLiteral("Done. Thanks."), mtCustom);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("AddAllClientstoMailingList"));
    }
}

void RemoveInactiveClients1Click(DataModule &dm)
{
    if (!grUser.bGlobalAdmin) {
        MainWindow::PermissionDenied();
        return;
    }
    if (ZQXTaskDlg(QStringLiteral("Do you really want to remove ALL inactive accounts from your mailing list?"),
                   mtConfirmation, tcbYes | tcbNo, {}, QStringLiteral("Answer carefully!")) != mrYes)
        return;
    try {
        postPendingAccount(dm);
        // Same flow as adding all clients, but errors are reported in a task dialog whose caption
        // warns that changes may not have taken place.
        const int changed = quality::RemoveInactiveFromMailingList(dm.IBCConnection1);
        refresh(dm.qHousehold);
        audit(dm, QStringLiteral("Tools"), QStringLiteral("Remove Inactive Clients from Mailing List: %1.").arg(changed));
        ZQXShowMessage(QStringLiteral("Changes were successful"), mtInformation);
    } catch (const std::exception &e) {
        ZQXTaskDlg(QString::fromUtf8(e.what()), mtError, tcbOk, {}, QStringLiteral("Changes may not have taken place."));
    }
}

void mnuUtilitiesResetAllAccountReviewDates1Click(DataModule &dm, MainWindow *form)
{
    // Gated by bGlobalChanges, not an admin right.
    if (!grUser.bGlobalChanges) {
        MainWindow::PermissionDenied();
        return;
    }
    // Posting has its own try, so a failure here returns before the progress bar appears or any
    // date changes.
    try {
        postPendingAccount(dm);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("ResetAllAccountReviewDates"));
        return;
    }
    // The flag lets the message be shown after ProgressDisplay has been destroyed. The exception
    // text is dropped; only a fixed error message is shown.
    bool ok = true;
    try {
        ProgressDisplay progress(form);
        // Review dates are reset relative to today's date as passed here.
        quality::ResetAllAccountReviewDates(dm.IBCConnection1, QDate::currentDate(), progress.callback());
    } catch (const std::exception &) {
        ok = false;
    }
    if (ok)
        ZQXShowMessage(QStringLiteral("Review dates have been reset."), mtInformation);
    else
        ZQXShowMessage(QStringLiteral("An error occured while resetting.  Nothing was changed."), mtError);
    // The refresh and the audit run whether the reset succeeded or failed.
    refresh(dm.qHousehold);
    audit(dm, QStringLiteral("Tools"), QStringLiteral("Reset All Account Review Dates."));
}

// The pending account is posted before the choice dialog opens, so cancelling still leaves that
// account saved.
void mnuUtilitiesUncheckAllUserDefined1Click(DataModule &dm)
{
    if (!grUser.bGlobalChanges) {
        MainWindow::PermissionDenied();
        return;
    }
    try {
        postPendingAccount(dm);
        ChoiceRequest request;
        request.caption = QStringLiteral("Empty User Defined Fields");
        request.prompt = QStringLiteral("Select the field to empty on every account:");
        // The list keeps the column order from UserFieldCaptionsInColumnOrder, so the selected
        // index passed below is a position in that order.
        for (const UserFieldCaption &field : UserFieldCaptionsInColumnOrder(dm.IBCConnection1))
            request.items << field.caption;
        const ChoiceAnswer answer = SelectChoice(request);
        // Cancel, or OK with nothing selected, returns before any data changes.
        if (answer.result != mrOk || answer.selected < 0)
            return;
        // A negative result from the clearing routine ends silently, with no refresh, audit or
        // message.
        if (quality::ClearUserDefinedField(dm.IBCConnection1, answer.selected) < 0)
            return;
        refresh(dm.qHousehold);
        audit(dm, QStringLiteral("Tools"), QStringLiteral("Clear User Defined Fields."));
        ZQXShowMessage(QStringLiteral("Done. Thanks."), mtInformation);
    } catch (const std::exception &e) {
        ShowGenericErrorMessage(QString::fromUtf8(e.what()), QStringLiteral("UncheckAllUserDefined"));
    }
}

// The handlers capture raw pointers, so the DataModule must outlive the main window's menus. Each
// connection uses the main window as its context, so it is dropped when that window is destroyed.
// In the captions, && shows a literal ampersand and a single & marks the mnemonic letter.
void wireQualityTools(DataModule &dm, MainWindow &form)
{
    DataModule *module = &dm;
    MainWindow *main = &form;
    auto add = [main](QMenu *menu, const char *name, const char *caption, std::function<void()> handler) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, main, std::move(handler));
        return a;
    };
    // The quality submenu is built only when the main window has the mnuQualityControlUtilities
    // item; it becomes that item's menu and is parented to the Admin1 menu.
    if (QAction *utilities = form.menuItem(QStringLiteral("mnuQualityControlUtilities"))) {
        auto *menu = new QMenu(form.menu(QStringLiteral("Admin1")));
        menu->setObjectName(QStringLiteral("mnuQualityControlUtilitiesMenu"));
        add(menu, "mnuQualityAssuranceCheck1", "Show common Quality Assurance issues (start here)",
            [module] { mnuQualityAssuranceCheck1Click(*module); });
        add(menu, "mnuActiveAccountswithoutActivepolicies1", "Show Active Accounts without Active policies",
            [module] { mnuActiveAccountswithoutActivepolicies1Click(*module); });
        add(menu, "mnuInactiveAutoPolicieswithActiveVehicles1", "Show Inactive Auto Policies that have Active Vehicles",
            [module] { mnuInactiveAutoPolicieswithActiveVehicles1Click(*module); });
        add(menu, "mnuVehiclePremiumReconciliation1", "Show Auto premium && Vehicle premium don't match",
            [module] { mnuVehiclePremiumReconciliation1Click(*module); });
        add(menu, "mnuShowActivePolicieswithmissingorinvalidpremium1", "Show Active Policies with missing or invalid premium",
            [module] { mnuShowActivePolicieswithmissingorinvalidpremium1Click(*module); });
        // The three repair commands are grouped in their own submenu beneath the five reports.
        QMenu *repairs = menu->addMenu(QStringLiteral("Quality Assurance Repair Tools..."));
        repairs->setObjectName(QStringLiteral("mnuQualityAssuranceRepairTools"));
        add(repairs, "mnuReconcilePolicyStatustoAccountStatus", "Fix common Quality Assurance issues...",
            [module, main] { mnuReconcilePolicyStatustoAccountStatusClick(*module, main); });
        add(repairs, "mnuInactivateAccountswithonlyInactivePolicies1", "Fix Active Accounts without Active policies...",
            [module] { mnuInactivateAccountswithonlyInactivePolicies1Click(*module); });
        add(repairs, "mnuFixAutoPolicyVehiclePremiumdifference1", "Fix Auto premium && Vehicle Premium don't match...",
            [module] { mnuFixAutoPolicyVehiclePremiumdifference1Click(*module); });
        utilities->setMenu(menu);
    }
    // The everyone's-tasks delete goes on the Admin menu and passes 1; the personal delete below
    // goes on Tools and passes 2.
    if (QMenu *admin = form.menu(QStringLiteral("Admin1")))
        add(admin, "mnuMainFileDeletecompletedPendingTasks1", "Delete All Completed Tasks...",
            [module] { mnuMainFileDeletecompletedPendingTasks1Click(*module, 1); });
    // Each Tools entry is added only when the ToolsSettings1 menu exists, after a separator that
    // sets them apart from the existing items.
    if (QMenu *tools = form.menu(QStringLiteral("ToolsSettings1"))) {
        tools->addSeparator();
        add(tools, "mnuDeleteYourCompletedTasks1", "Delete Your Completed Tasks...",
            [module] { mnuMainFileDeletecompletedPendingTasks1Click(*module, 2); });
        add(tools, "mnuReencryptMemberData", "Re-encrypt Member Data",
            [module, main] { mnuReencryptMemberDataClick(*module, main); });
        QMenu *mailing = tools->addMenu(QStringLiteral("Mailing list"));
        mailing->setObjectName(QStringLiteral("mnuMailingList"));
        add(mailing, "mnuUtilitiesAddAllClientstoMailingList1", "Add All Clients to &Mailing List",
            [module] { mnuUtilitiesAddAllClientstoMailingList1Click(*module); });
        add(mailing, "RemoveInactiveClients1", "Remove Inactive Clients", [module] { RemoveInactiveClients1Click(*module); });
        add(tools, "mnuUtilitiesResetAllAccountReviewDates1", "Reset All Account Review &Dates",
            [module, main] { mnuUtilitiesResetAllAccountReviewDates1Click(*module, main); });
        add(tools, "mnuUtilitiesUncheckAllUserDefined1", "Reset &User Defined check boxes && entered text",
            [module] { mnuUtilitiesUncheckAllUserDefined1Click(*module); });
    }
}

} // namespace zqx::shell
