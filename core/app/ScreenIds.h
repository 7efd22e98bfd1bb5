#pragma once
#include <QString>

// The identifiers of the MDI screens of the main program and what the opener
// needs to know of each: the name of its instance (its objectName, by which
// other code finds it), the title a placeholder shows and the suffixes of the
// error messages that name the step that failed.
namespace zqx::shell {

enum ScreenId : int {
    fmAccnt = 0,
    fmAuto = 1,
    fmBoat = 2,
    fmCommercial = 3,
    fmEarthQuake = 4,
    fmFire = 5,
    fmFlood = 6,
    fmHealth = 7,
    fmLife = 8,
    fmSurplus = 9,
    fmUmbrella = 10,
    fmWorkComp = 11,
    fmFin = 12,
    fmCardFile = 13,
    fmReceiptMgr = 14,
    fmCampaign = 15,
    fmTasks = 16,
    fmViewBuckSlipList = 17,
    fmCommissionReconciliation = 18,
    fmCalendar = 19,
};

inline constexpr int ScreenIdCount = 20;

struct ScreenInfo
{
    ScreenId id;
    const char *identifier; // "fmAuto"
    const char *formName;   // objectName of the instance: "frmAuto"; empty when nothing opens
    const char *screenName; // the screen's name for its title: "Auto"
    const char *findSuffix; // error suffix while bringing an open one forward; may be empty
    const char *createSuffix; // error suffix while creating it; may be empty
    const char *pageControl; // the page control turned to its first page on creation; may be empty
    bool zoomed;     // scaled to the zoom factor on creation
    bool positioned; // placed on the cascade on creation (the account, policy and campaign screens)
};

// The entry of a screen; every value of ScreenId has one.
const ScreenInfo &screenInfo(ScreenId id);

// "Auto", "Financial Securities", ...: the title of the screen's window.
QString ScreenName(ScreenId id);

} // namespace zqx::shell
