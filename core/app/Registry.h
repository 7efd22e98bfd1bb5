#pragma once
#include <QString>
#include <QVariant>

// The per-user settings by section and value name, as the programs of the
// system have always addressed them ("Run-Time Options", "Data Connection",
// "Grid Settings\tvPolicies", ...). They live in the settings store of
// platform/SettingsStore.h, which keeps each value's kind.
namespace zqx {

// The product key under which every section lies; a section name is appended
// directly. The settings store places it in its file; it is kept for the
// texts that name it.
inline constexpr char RegistryBaseKey[] = "\\SOFTWARE\\Morvane, Inc.\\Orvello Version 3\\";

enum RegistryRoot {
    rrMachine = 0, // computer-wide settings, read-only for most users
    rrUser = 1,    // the current user's settings: what every caller but one uses
};

enum RegistryValueKind {
    rdUnknown = 0, // writing: keep the kind the value already has
    rdString = 1,
    rdExpandString = 2,
    rdInteger = 3,
    rdBinary = 4,
};

// Reads one value into `value`: a text (plain or expandable) becomes a
// QString, an integer an int. False when the section does not exist or the
// value is binary (not supported); `value` is then unchanged. A missing value
// gives true and leaves `value` unchanged too, so callers start from an
// invalid QVariant and take one still invalid afterwards as "missing".
// Never raises.
bool GetRegistryData(RegistryRoot root, const QString &section, const QString &valueName, QVariant &value);

// Whether the value exists in the current user's settings.
bool RegistryValueExists(const QString &section, const QString &valueName);

// Writes one value as the given kind: rdInteger takes a 32-bit integer (true
// is stored as -1, false as 0), rdBinary the UTF-8 bytes of a text (or the
// bytes of a QByteArray). rdUnknown keeps the kind of the existing value.
// Returns true; raises zqx::Error when the settings cannot be written, when
// the kind is rdUnknown and the value does not exist yet, or when the value
// does not convert to the kind (nothing is written then).
bool SetRegistryData(RegistryRoot root, const QString &section, const QString &valueName, const QVariant &value,
                     RegistryValueKind kind);

// Writes the defaults of a new installation to "Run-Time Options", each only
// when it does not exist yet; a value the user changed is never overwritten.
// A failure stops the remaining writes and goes to the trace log only.
void InitializeRegistryForNewInstalls();

// Whether the tip of the day is shown at start-up. Set here when the "ShowTips"
// default is written; the start-up reads the stored preference into it.
extern bool ShowTipsAtStartup;

// The stored "ShowTips" as a switch. Two writers share the value: the tip of
// the day stores the text "True" or "False", the menu switch and the new
// installation's defaults an integer (-1 or 0). On: the text "True" (any
// case) or a non-zero whole number, in either kind; anything else is off.
// Callers decide what a missing value (an invalid QVariant) means.
bool ShowTipsValueIsOn(const QVariant &value);

} // namespace zqx
