/*
 * Describes the ten on/off menu switches and keeps each in three places: the menu check, a value
 * under the user's run-time options, and a program-wide flag. StoreSwitch and StoredSwitchState
 * write and read the stored value. ApplySwitchGlobal and SwitchGlobal set and read the flag. The
 * file also reads and writes which sidebar entries are shown and builds an account's event history
 * caption.
 */
#include "shell/MenuSwitches.h"

#include "accounts/TaskHelpers.h"
#include "core/app/Registry.h"
#include "core/app/SessionState.h"
#include "shell/ShellGlobals.h"

namespace zqx::shell {

const std::array<SwitchDesign, 10> &MenuSwitches()
{
    // Columns: id, menu item name, caption, stored value name, text stored when checked, text
    // stored when unchecked, and an integer flag set only for the tip of the day, which stores -1
    // or 0. Show Pending Task Reminders is inverted: its value HidePendingReminder holds NO when
    // the item is checked.
    static const std::array<SwitchDesign, 10> table{{
        {SwitchId::ShowMemberPhoto, "mnuShowMemberPhoto", "Show Member Photo", "ShowMemberPhoto", "1", "0"},
        {SwitchId::ShowTaskFollowup, "mnuShowTaskFollowup", "Show Task Follow-up messages (buckslips)",
         "ShowTaskFollowup", "YES", "NO"},
        {SwitchId::ShowTaskReminders, "mnuShowTaskReminders1", "Show Pending Task Reminders", "HidePendingReminder",
         "NO", "YES"},
        {SwitchId::QAWarnings, "mnuEnableQAWarnings1", "Show QA Warnings", "QA Warnings", "YES", "NO"},
        {SwitchId::QualityAssurance, "mnuQualityAssuranceFunctions", "Enable Quality Control Utilities",
         "Quality Assurance", "YES", "NO"},
        {SwitchId::CommentBeep, "mnuBeeponCautionComments", "Beep on Caution Comments", "Play Comment Beep", "YES",
         "NO"},
        {SwitchId::XDateReminders, "mnuDisableXDateReminders", "Show X-Date Reminders", "XDate Reminder Enabled",
         "YES", "NO"},
        {SwitchId::CallLogHotkey, "mnuEnableCallLogHotkey", "Enable Call Log Hot-key (ctrl + Shift + P)",
         "Enable Call Log Hot-Key", "YES", "NO"},
        {SwitchId::InfoBarWithPopup, "mnuInfoBarWithPopup", "Show InfoBar reminders with Pop-ups",
         "InfoBar With Popup", "Y", "N"},
        {SwitchId::TipOfTheDay, "ShowTipOfTheDayAtStartup1", "Show &Tip of the day at startup", "ShowTips", "-1", "0",
         true},
    }};
    return table;
}

const SwitchDesign &MenuSwitch(SwitchId id)
{
    for (const SwitchDesign &d : MenuSwitches())
        if (d.id == id)
            return d;
    // An id with no row in the table gets the first row, the member photo switch.
    return MenuSwitches().front();
}

// Writes the user's setting in the run-time options section: -1 or 0 as an integer for the integer
// switch, and the on or off text for every other switch.
void StoreSwitch(const SwitchDesign &design, bool checked)
{
    const QString options = QString::fromLatin1(RunTimeOptions);
    if (design.integer)
        SetRegistryData(rrUser, options, QString::fromLatin1(design.value), checked ? -1 : 0, rdInteger);
    else
        SetRegistryData(rrUser, options, QString::fromLatin1(design.value),
                        QString::fromLatin1(checked ? design.onText : design.offText), rdString);
}

// A value that is not set gives the caller's fallback. Any stored text other than the off text
// counts as on: for QA warnings, "YES" or an unexpected "1" reads as checked, and only "NO" reads
// as unchecked. The tip of the day's integer is judged by ShowTipsValueIsOn instead.
bool StoredSwitchState(const SwitchDesign &design, bool fallback)
{
    QVariant value;
    GetRegistryData(rrUser, QString::fromLatin1(RunTimeOptions), QString::fromLatin1(design.value), value);
    if (!value.isValid())
        return fallback;
    if (design.id == SwitchId::TipOfTheDay)
        return ShowTipsValueIsOn(value);
    return value.toString() != QLatin1String(design.offText);
}

// The member photo has no flag. The task follow-up sets both the shell's copy and the task
// module's copy, and the reminder switch stores its negation.
void ApplySwitchGlobal(SwitchId id, bool checked)
{
    switch (id) {
    case SwitchId::ShowMemberPhoto:
        break; // the check itself is the switch
    case SwitchId::ShowTaskFollowup:
        Shell.TaskFollowupNotices = checked;
        TaskGlobals.TaskFollowupNotices = checked;
        break;
    case SwitchId::ShowTaskReminders:
        Settings.HidePendingReminderOn = !checked;
        break;
    case SwitchId::QAWarnings:
        Settings.QAWarningsOn = checked;
        break;
    case SwitchId::QualityAssurance:
        Settings.QualityAssuranceOn = checked;
        break;
    case SwitchId::CommentBeep:
        Settings.PlayCommentBeepOn = checked;
        break;
    case SwitchId::XDateReminders:
        Settings.XDateRemindersOn = checked;
        break;
    case SwitchId::CallLogHotkey:
        Settings.CallLogHotKeyOn = checked;
        break;
    case SwitchId::InfoBarWithPopup:
        Settings.InfoBarWithPopup = checked;
        break;
    case SwitchId::TipOfTheDay:
        ShowTipsAtStartup = checked;
        break;
    }
}

// Reads the same flags ApplySwitchGlobal sets. The member photo always reads as on, and the
// follow-up is read from the shell's copy only.
bool SwitchGlobal(SwitchId id)
{
    switch (id) {
    case SwitchId::ShowMemberPhoto:
        return true;
    case SwitchId::ShowTaskFollowup:
        return Shell.TaskFollowupNotices;
    case SwitchId::ShowTaskReminders:
        return !Settings.HidePendingReminderOn;
    case SwitchId::QAWarnings:
        return Settings.QAWarningsOn;
    case SwitchId::QualityAssurance:
        return Settings.QualityAssuranceOn;
    case SwitchId::CommentBeep:
        return Settings.PlayCommentBeepOn;
    case SwitchId::XDateReminders:
        return Settings.XDateRemindersOn;
    case SwitchId::CallLogHotkey:
        return Settings.CallLogHotKeyOn;
    case SwitchId::InfoBarWithPopup:
        return Settings.InfoBarWithPopup;
    case SwitchId::TipOfTheDay:
        return ShowTipsAtStartup;
    }
    return false;
}

// A blank full name with an entity name gives "Event History for " and the entity. A full name
// wins whenever it is present. Both blank gives the generic caption. Ampersands are doubled, so "A
// & B" becomes "A && B" and the caption shows them as written instead of as key marks.
QString AccountActionsCaption(const QString &fullName, const QString &entityName)
{
    QString caption;
    if (fullName.trimmed().isEmpty() && !entityName.trimmed().isEmpty())
        caption = QStringLiteral("Event History for ") + entityName;
    else if (!fullName.trimmed().isEmpty())
        caption = QStringLiteral("Event History for the ") + fullName + QStringLiteral(" Account");
    else
        caption = QStringLiteral("Event History (This Account)");
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

const std::array<const char *, 12> &SidebarEntries()
{
    static const std::array<const char *, 12> entries{"Auto",  "Boat",    "Commercial", "Earthquake",
                                                      "Fire",  "Flood",   "Health",     "Life",
                                                      "Surplus", "Umbrella", "Work Comp", "Financial Securities"};
    return entries;
}

// Only a stored value of exactly Hide hides an entry; a missing value or any other text shows it.
bool SidebarEntryShown(const QString &entry)
{
    QVariant value;
    GetRegistryData(rrUser, QStringLiteral("Sidebar Items"), entry, value);
    return !(value.isValid() && value.toString() == QLatin1String("Hide"));
}

void StoreSidebarEntry(const QString &entry, bool shown)
{
    SetRegistryData(rrUser, QStringLiteral("Sidebar Items"), entry,
                    shown ? QStringLiteral("Show") : QStringLiteral("Hide"), rdString);
}

} // namespace zqx::shell
