#pragma once

namespace zqx {

class DataModule;
class MainWindow;

// The quality-control utilities of the Admin menu and the bulk tools of the
// Tools menu, over the repairs of shell/QualityChecks.h: each asks its
// right and its questions, shows progress where it takes long, reports what
// it changed and writes its audit row.
namespace shell {

void mnuQualityAssuranceCheck1Click(DataModule &dm);
void mnuActiveAccountswithoutActivepolicies1Click(DataModule &dm);
void mnuInactiveAutoPolicieswithActiveVehicles1Click(DataModule &dm);
void mnuVehiclePremiumReconciliation1Click(DataModule &dm);
void mnuShowActivePolicieswithmissingorinvalidpremium1Click(DataModule &dm);
void mnuReconcilePolicyStatustoAccountStatusClick(DataModule &dm, MainWindow *form);
void mnuInactivateAccountswithonlyInactivePolicies1Click(DataModule &dm);
void mnuFixAutoPolicyVehiclePremiumdifference1Click(DataModule &dm);
// number 1: everyone's completed tasks; 2: the current user's.
void mnuMainFileDeletecompletedPendingTasks1Click(DataModule &dm, int number);
void mnuReencryptMemberDataClick(DataModule &dm, MainWindow *form);
void mnuUtilitiesAddAllClientstoMailingList1Click(DataModule &dm);
void RemoveInactiveClients1Click(DataModule &dm);
void mnuUtilitiesResetAllAccountReviewDates1Click(DataModule &dm, MainWindow *form);
void mnuUtilitiesUncheckAllUserDefined1Click(DataModule &dm);

// The main window (or none) shows the progress of the long ones.
// Adds the items to the Admin and Tools menus and connects them.
void wireQualityTools(DataModule &dm, MainWindow &form);

} // namespace shell
} // namespace zqx
