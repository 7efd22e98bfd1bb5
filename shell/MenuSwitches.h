#pragma once
#include <QString>

#include <array>

// The per-user switches of the main window's menus: each is a checked menu
// item backed by a global and a value of "Run-Time Options". The table is the
// one place that names the item, the value and what on and off are written as.
namespace zqx::shell {

enum class SwitchId {
    ShowMemberPhoto,
    ShowTaskFollowup,
    ShowTaskReminders,
    QAWarnings,
    QualityAssurance,
    CommentBeep,
    XDateReminders,
    CallLogHotkey,
    InfoBarWithPopup,
    TipOfTheDay,
};

struct SwitchDesign
{
    SwitchId id;
    const char *menuItem; // objectName of the checked item
    const char *caption;
    const char *value;    // the "Run-Time Options" value
    const char *onText;   // written when the item is checked (integer switches: -1)
    const char *offText;
    bool integer = false;
};

const std::array<SwitchDesign, 10> &MenuSwitches();
const SwitchDesign &MenuSwitch(SwitchId id);

// Writes the switch's value for the item's new check state. Raises what the
// settings store raises.
void StoreSwitch(const SwitchDesign &design, bool checked);
// The check state the stored value gives; `fallback` when nothing is stored.
bool StoredSwitchState(const SwitchDesign &design, bool fallback);

// Copies the check state into the switch's global(s).
void ApplySwitchGlobal(SwitchId id, bool checked);
// The global's present value as a check state.
bool SwitchGlobal(SwitchId id);

// The Admin menu's account caption for the current account's names; every
// "&" doubled.
QString AccountActionsCaption(const QString &fullName, const QString &entityName);

// "Sidebar Items": the twelve entries the customizing dialog offers, and
// whether each is shown ("Hide" hides it, anything else shows it).
const std::array<const char *, 12> &SidebarEntries();
bool SidebarEntryShown(const QString &entry);
void StoreSidebarEntry(const QString &entry, bool shown);

} // namespace zqx::shell
