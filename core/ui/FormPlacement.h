#pragma once
#include "ScreenGeometry.h"
#include "platform/SettingsStore.h"

#include <QString>

class QWidget;

// Keeps a window's size, position and maximized state between runs, and makes
// sure a restored window can be seen on one of the monitors present now.
//
// Placements live in the settings store under a registry-style key: base key
// + "\" + sub key, e.g. "\Software\Morvane, Inc.\Orvello Version 3" and
// "Run-Time Options". The store already is the product's key, so that base
// is dropped and the rest names the section ("Run-Time Options"). Values:
// "Maximized" (1 or 0), "Top", "Left", "Width", "Height" (integers, the
// window's bounds in the normal state).
namespace zqx {

struct FormPlacementOptions
{
    qint32 DefaultLeft = 20;
    qint32 DefaultTop = 20;
    qint32 DefaultWidth = 800;
    qint32 DefaultHeight = 640;
    qint32 MinWidth = 200;   // smaller stored sizes give way to the defaults
    qint32 MinHeight = 100;
    qint32 MinVisible = 100; // of the window, in both directions, inside a work area
};

// 20, 20, 800, 640, 200, 100, 100.
void InitFormPlacementOptions(FormPlacementOptions &options);

// The store's own key; keys below it map onto its sections.
extern const QString kProductRegistryKey;

// The trimmed base key without one trailing "\", then "\" (unless the trimmed
// sub key starts with one) and the trimmed sub key when it is not blank.
// Throws std::invalid_argument "BuildRegistryKey: ABaseKey cannot be blank."
// for a blank base key.
QString BuildRegistryKey(const QString &baseKey, const QString &subKey);

// The store section of a registry key: the key below the product's key
// (compared without regard to case); a key elsewhere keeps its whole path.
QString settingsSectionForKey(const QString &registryKey);

// The default when the value is missing, of another kind, or a text that is
// not a whole number once trimmed.
qint32 ReadIntegerValue(const platform::SettingsStore &store, const QString &section, const QString &name,
                        qint32 defaultValue);
bool WriteIntegerValue(platform::SettingsStore &store, const QString &section, const QString &name, qint32 value);

QRect GetPrimaryWorkArea(const MonitorList &monitors = currentMonitors());

// True when the rectangle touches a monitor and its intersection with that
// monitor's work area is at least minimum wide and high. Of several monitors
// the one sharing most of the rectangle is judged.
bool RectIsUsableOnCurrentMonitors(const QRect &rect, int minimum, const MonitorList &monitors = currentMonitors());

// Sizes below the minimum become the defaults and are cut to the primary work
// area; a position of -32000 or less (what a minimised window reported) becomes
// the default.
void NormalizeDimensions(qint32 &left, qint32 &top, qint32 &width, qint32 &height,
                         const FormPlacementOptions &options, const MonitorList &monitors = currentMonitors());

// Places the rectangle at the default offset into the primary work area,
// cut to it and pulled back inside it.
void MoveRectToPrimaryWorkArea(qint32 &left, qint32 &top, qint32 &width, qint32 &height,
                               const FormPlacementOptions &options,
                               const MonitorList &monitors = currentMonitors());

// Writes "Maximized" always and the bounds only when the window is in the
// normal state, so a maximized or minimised window keeps the bounds it had
// when it last closed normal. Nothing for a null window.
void SaveFormPlacement(QWidget *window, platform::SettingsRoot root, const QString &baseKey, const QString &subKey);

// True when a placement (its width and height) was stored under the key: the
// user's own placement exists and wins over any first-start choice.
bool HasStoredFormPlacement(platform::SettingsRoot root, const QString &baseKey, const QString &subKey);

// Applies the stored placement, or the defaults, before the window is shown.
void RestoreFormPlacement(QWidget *window, platform::SettingsRoot root, const QString &baseKey,
                          const QString &subKey, const FormPlacementOptions &options);

} // namespace zqx
