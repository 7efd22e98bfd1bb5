/*
 * Keeps one constant ScreenInfo row per ScreenId in a table indexed by the identifier's value, so
 * a lookup is a plain array access rather than a search. screenInfo checks the index and falls
 * back to a fixed row for anything outside the enumeration. ScreenName reads the title text from
 * that same row. The table's order must follow the enumeration, so adding an identifier means
 * inserting its row at the matching position and raising ScreenIdCount.
 */
#include "core/app/ScreenIds.h"

namespace zqx::shell {

namespace {

// In the order of the enumeration, so an identifier indexes its entry.
constexpr ScreenInfo Screens[ScreenIdCount] = {
    {fmAccnt, "fmAccnt", "frmAccnt", "Account", "Accnt1", "Accnt2", "", false, true},
    {fmAuto, "fmAuto", "frmAuto", "Auto", "Auto1", "Auto2", "PageControl1", true, true},
    {fmBoat, "fmBoat", "frmBoat", "Boat", "Boat1", "Boat2", "PageControl1", true, true},
    {fmCommercial, "fmCommercial", "frmComm", "Commercial", "Comm1", "Comm2", "PageControl1", true, true},
    {fmEarthQuake, "fmEarthQuake", "frmEQ", "Earthquake", "EQ1", "EQ2", "PageControl1", true, true},
    {fmFire, "fmFire", "frmFire", "Fire", "Fire1", "Fire2", "PageControl1", true, true},
    {fmFlood, "fmFlood", "frmFlood", "Flood", "Flood1", "Flood2", "PageControl1", true, true},
    {fmHealth, "fmHealth", "frmHealth", "Health", "", "", "PageControl1", true, true},
    {fmLife, "fmLife", "frmLife", "Life", "Life1", "Life2", "cxPageControl1", true, true},
    {fmSurplus, "fmSurplus", "frmSurp", "Surplus (misc)", "Surp1", "Surp2", "PageControl1", true, true},
    {fmUmbrella, "fmUmbrella", "frmUmb", "Umbrella", "Umb1", "Umb2", "cxPageControl1", true, true},
    {fmWorkComp, "fmWorkComp", "frmWC", "Work Comp", "WC1", "WC2", "PageControl1", true, true},
    {fmFin, "fmFin", "frmFin", "Financial Securities", "Finance1", "Finance2", "cxPageControl1", true, true},
    {fmCardFile, "fmCardFile", "frmCardFile", "Card File", "Cards1", "Cards2", "", true, false},
    {fmReceiptMgr, "fmReceiptMgr", "frmReceiptManager", "Receipt Manager", "RM1", "RM2", "", true, false},
    {fmCampaign, "fmCampaign", "dlgCampaigns", "Marketing Campaigns", "Camp1", "Camp2", "", true, true},
    {fmTasks, "fmTasks", "dlgPendingGrid", "View Tasks", "Pend1", "Pend2", "", true, false},
    {fmViewBuckSlipList, "fmViewBuckSlipList", "", "Inter-office Messages", "", "", "", false, false},
    {fmCommissionReconciliation, "fmCommissionReconciliation", "frmCommissionReconciliation",
     "Producer Commission Reconciliation", "ComRec1", "ComRec2", "", false, false},
    {fmCalendar, "fmCalendar", "frmScheduler", "Calendar", "Sch1", "Sch2", "", false, false},
};

} // namespace

const ScreenInfo &screenInfo(ScreenId id)
{
    // The enum is cast to int so that a value outside the enumerators, such as one built from a
    // stored or computed number, can be range-checked.
    int i = int(id);
    // Both ends are checked, so -1 and 25 both land on index 17, fmViewBuckSlipList, whose empty
    // formName means the opener creates nothing.
    if (i < 0 || i >= ScreenIdCount)
        i = fmViewBuckSlipList; // opens nothing
    return Screens[i];
}

QString ScreenName(ScreenId id)
{
    // The names are ASCII literals, so decoding them as Latin-1 leaves them unchanged.
    return QString::fromLatin1(screenInfo(id).screenName);
}

} // namespace zqx::shell
