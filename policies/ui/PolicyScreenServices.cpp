/*
 * Links the policy rule layer to the policy screens. PolicyScreenServices registers itself as the
 * screen hooks of PolicyDataRules on construction and clears them on destruction. It answers the
 * rules' calls by finding a line's screen through the ScreenOpener, or by running modal dialogs
 * centred on the main form. Screen ids come from a table indexed by PolicyType. WirePolicyScreens
 * registers a factory for each built line, then adds a Policy Counts report action and connects
 * the building-information action.
 */
#include "policies/ui/PolicyScreenServices.h"

#include "core/app/ScreenIds.h"
#include "core/app/SessionState.h"
#include "core/data/DataModule.h"
#include "core/data/Dataset.h"
#include "core/ui/FormHelpers.h"
#include "policies/PolicyCounts.h"
#include "policies/ui/AutoMakesDialog.h"
#include "policies/ui/BuildingInfoDialog.h"
#include "policies/ui/AutoScreen.h"
#include "policies/ui/NullableEditors.h"
#include "policies/ui/PolicyDialogs.h"
#include "policies/ui/PolicyLineScreens.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ScreenOpener.h"

#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace zqx {

namespace {

// Holds one entry per PolicyType, in the enum's order, because PolicyScreenId indexes it with
// int(line).
constexpr shell::ScreenId LineScreens[PolicyTypeCount] = {
    shell::fmAuto,  shell::fmBoat,     shell::fmCommercial, shell::fmEarthQuake,
    shell::fmFire,  shell::fmFlood,    shell::fmHealth,     shell::fmLife,
    shell::fmSurplus, shell::fmUmbrella, shell::fmWorkComp, shell::fmFin,
};

// The lines whose screens are built; the others keep their placeholder.
constexpr PolicyType BuiltLines[] = {ptSurplus, ptLife, ptHealth, ptFin, ptUmbrella, ptAuto};

} // namespace

int PolicyScreenId(PolicyType line)
{
    // There is no bounds check, so line must be below PolicyTypeCount.
    return LineScreens[int(line)];
}

PolicyScreenServices::PolicyScreenServices(DataModule &dm, shell::ScreenOpener *opener)
    : PolicyRuleServices(dm)
    , m_opener(opener)
{
    // Registration happens only when the data module has a PolicyDataRules set. The destructor
    // clears the hooks, so the rules are not left pointing at a destroyed object.
    if (auto *rules = dm.ruleSet<PolicyDataRules>())
        rules->setScreenHooks(this);
}

PolicyScreenServices::~PolicyScreenServices()
{
    if (auto *rules = m_dm.ruleSet<PolicyDataRules>())
        rules->setScreenHooks(nullptr);
}

void PolicyScreenServices::setOpener(shell::ScreenOpener *opener)
{
    m_opener = opener;
}

PolicyScreen *PolicyScreenServices::openScreen(PolicyType line) const
{
    // Returns null without an opener, or when the opener's widget is not a PolicyScreen.
    if (!m_opener)
        return nullptr;
    return qobject_cast<PolicyScreen *>(m_opener->openScreen(shell::ScreenId(PolicyScreenId(line))));
}

void PolicyScreenServices::synchronizeVehicleTabs()
{
    // Vehicle-tab sync and premium summing reach only an auto screen; otherwise nothing happens.
    if (auto *autos = qobject_cast<AutoScreen *>(openScreen(ptAuto)))
        autos->SynchronizeTabs();
}

void PolicyScreenServices::sumVehiclePremiums()
{
    if (auto *autos = qobject_cast<AutoScreen *>(openScreen(ptAuto)))
        autos->dePremiumDblClick();
}

ServiceResult PolicyScreenServices::openPolicyScreen(PolicyType line)
{
    // Without an opener, the base class's handling is used instead of creating an MDI child.
    if (!m_opener)
        return PolicyRuleServices::openPolicyScreen(line);
    m_opener->CreateMDIchildren(shell::ScreenId(PolicyScreenId(line)));
    return ServiceResult::Done;
}

bool PolicyScreenServices::isPolicyScreenOpen(PolicyType line) const
{
    return openScreen(line) != nullptr;
}

void PolicyScreenServices::ApplyDropDownLists()
{
    // Only built lines are asked to reapply their lists; lines with a placeholder are skipped.
    for (const PolicyType line : BuiltLines)
        if (PolicyScreen *screen = openScreen(line))
            screen->ApplyDropDownLists();
}

ServiceResult PolicyScreenServices::editClaimRecord()
{
    ClaimRecordDialog dialog(m_dm, mainWindow());
    CenterFormOnMainForm(&dialog);
    dialog.exec();
    return ServiceResult::Done;
}

ServiceResult PolicyScreenServices::selectPolicies(const PolicyPickRequest &request, QList<int> &checkedRows)
{
    PolicyCheckListDialog dialog(mainWindow());
    dialog.setWindowTitle(request.caption);
    QList<QPair<QString, int>> columns;
    for (const PolicyPickRequest::Column &c : request.columns)
        columns << qMakePair(c.caption, c.width);
    dialog.setColumns(columns);
    // All rows start unchecked. checkedRows is written only on acceptance and left untouched on
    // cancel.
    for (const QStringList &item : request.items)
        dialog.addItem(item, false);
    CenterFormOnMainForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return ServiceResult::Cancelled;
    checkedRows = dialog.checkedRows();
    return ServiceResult::Done;
}

ServiceResult PolicyScreenServices::lapseAlert(LapseAlertValues &values)
{
    LapseAlertDialog dialog(mainWindow());
    CenterFormOnMainForm(&dialog);
    // The three fields are copied as raw text, and only when the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return ServiceResult::Cancelled;
    values.cancellationDate = dialog.edCanDate->text();
    values.dueDate = dialog.edDueDate->text();
    values.amountDue = dialog.edAmtDue->text();
    return ServiceResult::Done;
}

ServiceResult PolicyScreenServices::editAutoMakesAndModels()
{
    EditAutoMakesAndModels(m_dm, mainWindow());
    return ServiceResult::Done;
}

bool PolicyScreenServices::isScreenOpen(PolicyType line) const
{
    return openScreen(line) != nullptr;
}

void PolicyScreenServices::setCountPanel(PolicyType line, const QString &text)
{
    if (PolicyScreen *screen = openScreen(line))
        screen->setCountPanel(text);
}

void PolicyScreenServices::setUndeleteEnabled(PolicyType line, bool enabled)
{
    if (PolicyScreen *screen = openScreen(line))
        screen->setUndeleteEnabled(enabled);
}

std::optional<QString> PolicyScreenServices::carrierText(PolicyType line) const
{
    if (PolicyScreen *screen = openScreen(line))
        return screen->carrierText();
    return std::nullopt;
}

void ShowPolicyCounts(DataModule &dm, QWidget *parent)
{
    // Without the query permission, the denial is shown and no counts are read.
    if (!grUser.bQueries) {
        shell::PermissionDenied();
        return;
    }
    PolicyCountsDialog dialog(ReadPolicyCounts(dm.IBCConnection1), parent);
    CenterFormOnMainForm(&dialog);
    dialog.exec();
}

void WirePolicyScreens(DataModule &dm, MainWindow *mainForm)
{
    DataModule *data = &dm;
    for (const PolicyType line : BuiltLines) {
        // The factory opens the line's dataset when it is closed and moves to its first row before
        // building the screen. It captures the data-module pointer, so that module must outlive
        // the factories.
        shell::setScreenFactory(shell::ScreenId(PolicyScreenId(line)), [data, line]() -> QWidget * {
            Dataset &ds = policyLine(line).datasetOf(*data);
            if (!ds.isActive())
                ds.open();
            ds.first();
            return CreatePolicyScreen(*data, line);
        });
    }
    // Without a main window, only the factories are registered.
    if (!mainForm)
        return;
    if (QMenu *reports = mainForm->menu(QStringLiteral("Reports1"))) {
        QAction *counts = reports->addAction(QStringLiteral("Policy Counts"));
        counts->setObjectName(QStringLiteral("PolicyCounts1"));
        QPointer<MainWindow> main(mainForm);
        // The connection uses the main window as its context, so the slot is dropped when the
        // window is destroyed. The QPointer gives the dialog a null parent if the window is gone.
        QObject::connect(counts, &QAction::triggered, mainForm, [data, main] { ShowPolicyCounts(*data, main); });
    }
    if (auto *building = mainForm->findChild<QAction *>(QStringLiteral("Action_ShowBuildingInfo"))) {
        QPointer<MainWindow> main(mainForm);
        QObject::connect(building, &QAction::triggered, mainForm,
                         [data, main] { ShowBuildingInformation(*data, main); });
    }
}

} // namespace zqx
