/*
 * Saves a window's normal-state bounds and maximized flag in the settings store and, on restore,
 * pulls those bounds back onto a monitor present now. A registry-style key is built by
 * BuildRegistryKey and mapped to a store section by settingsSectionForKey; values pass through
 * ReadIntegerValue and WriteIntegerValue. On restore, stored or default bounds go through
 * NormalizeDimensions and, when RectIsUsableOnCurrentMonitors rejects them,
 * MoveRectToPrimaryWorkArea. Only then are they applied in the normal state, and the window is
 * maximized if it was.
 */
#include "FormPlacement.h"

#include <QWidget>

#include <stdexcept>

namespace zqx {

using platform::SettingsRoot;
using platform::SettingsStore;
using platform::StoredValue;
using platform::ValueKind;

const QString kProductRegistryKey = QStringLiteral("\\Software\\Morvane, Inc.\\Orvello Version 3");

namespace {

const QString kMaximized = QStringLiteral("Maximized");
const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");

// What Windows reports as the position of a minimised window.
constexpr qint32 kMinimizedPosition = -32000;

QString withoutLeadingBackslashes(QString key)
{
    // Strips every leading backslash, so "\\\\A\\B" becomes "A\\B" and keys compare alike whatever
    // their leading separators.
    while (key.startsWith(QLatin1Char('\\')))
        key.remove(0, 1);
    return key;
}

} // namespace

void InitFormPlacementOptions(FormPlacementOptions &options)
{
    options = FormPlacementOptions{};
}

QString BuildRegistryKey(const QString &baseKey, const QString &subKey)
{
    QString result = baseKey.trimmed();
    // The check is made after trimming, so a base key of only blanks also throws.
    if (result.isEmpty())
        throw std::invalid_argument("BuildRegistryKey: ABaseKey cannot be blank.");
    // Only one trailing backslash goes. Examples: base "A\\" with sub "B" or "\\B" both give
    // "A\\B"; a blank sub gives "A".
    if (result.endsWith(QLatin1Char('\\')))
        result.chop(1);
    const QString sub = subKey.trimmed();
    if (!sub.isEmpty()) {
        if (!sub.startsWith(QLatin1Char('\\')))
            result += QLatin1Char('\\');
        result += sub;
    }
    return result;
}

QString settingsSectionForKey(const QString &registryKey)
{
    const QString key = withoutLeadingBackslashes(registryKey.trimmed());
    const QString product = withoutLeadingBackslashes(kProductRegistryKey);
    // The product key itself maps to the empty section, the store's root; the product key followed
    // by "\\Run-Time Options" gives "Run-Time Options".
    if (key.compare(product, Qt::CaseInsensitive) == 0)
        return {};
    if (key.startsWith(product + QLatin1Char('\\'), Qt::CaseInsensitive))
        return key.mid(product.size() + 1);
    return key;
}

qint32 ReadIntegerValue(const SettingsStore &store, const QString &section, const QString &name,
                        qint32 defaultValue)
{
    const std::optional<StoredValue> stored = store.read(section, name);
    if (!stored)
        return defaultValue;
    switch (stored->kind) {
    case ValueKind::Integer:
        return stored->value.toInt();
    case ValueKind::String:
    case ValueKind::ExpandString: {
        bool ok = false;
        // Text kinds are parsed after trimming: " 42 " gives 42 and "4x" gives the default; an
        // expand-string is read as plain text.
        const qint32 n = stored->value.toString().trimmed().toInt(&ok);
        return ok ? n : defaultValue;
    }
    case ValueKind::Binary:
    case ValueKind::Unknown:
        break;
    }
    return defaultValue;
}

bool WriteIntegerValue(SettingsStore &store, const QString &section, const QString &name, qint32 value)
{
    return store.write(section, name, {ValueKind::Integer, QVariant::fromValue<qint32>(value)});
}

QRect GetPrimaryWorkArea(const MonitorList &monitors)
{
    const int p = placement::primaryMonitor(monitors);
    // With no primary monitor the empty rectangle tells callers to skip clamping.
    return p < 0 ? QRect() : monitors[p].workArea;
}

bool RectIsUsableOnCurrentMonitors(const QRect &rect, int minimum, const MonitorList &monitors)
{
    const int m = placement::monitorFromRect(rect, monitors);
    if (m < 0)
        return false;
    // Example: rect (-50, 0, 800, 600) against work area (0, 0, 1920, 1040) leaves 750 x 600
    // visible, usable for a minimum of 100.
    const QRect visible = rect.intersected(monitors[m].workArea);
    return visible.width() >= minimum && visible.height() >= minimum;
}

void NormalizeDimensions(qint32 &left, qint32 &top, qint32 &width, qint32 &height,
                         const FormPlacementOptions &options, const MonitorList &monitors)
{
    // Example: a stored width of 150 is below MinWidth 200 and becomes 800; a width of 2500 on a
    // 1920-wide work area becomes 1920.
    if (width < options.MinWidth)
        width = options.DefaultWidth;
    if (height < options.MinHeight)
        height = options.DefaultHeight;
    const QRect work = GetPrimaryWorkArea(monitors);
    if (!work.isEmpty()) {
        width = qMin(width, work.width());
        height = qMin(height, work.height());
    }
    // Only positions at or below -32000 are reset; other negative positions stay for the
    // visibility check.
    if (left <= kMinimizedPosition)
        left = options.DefaultLeft;
    if (top <= kMinimizedPosition)
        top = options.DefaultTop;
}

void MoveRectToPrimaryWorkArea(qint32 &left, qint32 &top, qint32 &width, qint32 &height,
                               const FormPlacementOptions &options, const MonitorList &monitors)
{
    const QRect work = GetPrimaryWorkArea(monitors);
    if (work.isEmpty())
        return;
    // The edges are computed as x plus width, one past QRect::right(), to match left + width
    // below.
    const int workRight = work.x() + work.width();
    const int workBottom = work.y() + work.height();
    width = qMin(width, work.width());
    height = qMin(height, work.height());
    // Example: work area (0, 0, 1920, 1040) and a 1000 x 1100 window: height is cut to 1040, the
    // offset gives (20, 20), and top moves back to 0 so the bottom fits.
    left = work.x() + options.DefaultLeft;
    top = work.y() + options.DefaultTop;
    if (left + width > workRight)
        left = workRight - width;
    if (top + height > workBottom)
        top = workBottom - height;
    // Keeps the top-left corner inside the work area, e.g. when a default offset is negative.
    left = qMax(left, work.x());
    top = qMax(top, work.y());
}

void SaveFormPlacement(QWidget *window, SettingsRoot root, const QString &baseKey, const QString &subKey)
{
    if (!window)
        return;
    const QString section = settingsSectionForKey(BuildRegistryKey(baseKey, subKey));
    SettingsStore store(root);
    const Qt::WindowStates state = window->windowState();
    // Maximized is written before the early return, so it is stored in every state; full screen
    // writes 0 here.
    WriteIntegerValue(store, section, kMaximized, state.testFlag(Qt::WindowMaximized) ? 1 : 0);
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    WriteIntegerValue(store, section, kTop, window->y());
    WriteIntegerValue(store, section, kLeft, window->x());
    WriteIntegerValue(store, section, kWidth, window->width());
    WriteIntegerValue(store, section, kHeight, window->height());
}

bool HasStoredFormPlacement(SettingsRoot root, const QString &baseKey, const QString &subKey)
{
    const QString section = settingsSectionForKey(BuildRegistryKey(baseKey, subKey));
    const SettingsStore store(root);
    // A section holding only Maximized does not count as a stored placement.
    return store.read(section, kWidth).has_value() && store.read(section, kHeight).has_value();
}

void RestoreFormPlacement(QWidget *window, SettingsRoot root, const QString &baseKey, const QString &subKey,
                          const FormPlacementOptions &options)
{
    if (!window)
        return;
    const QString section = settingsSectionForKey(BuildRegistryKey(baseKey, subKey));
    const SettingsStore store(root);
    qint32 maximized = 0;
    qint32 left = options.DefaultLeft;
    qint32 top = options.DefaultTop;
    qint32 width = options.DefaultWidth;
    qint32 height = options.DefaultHeight;
    // Without the section every default stands; with it each value falls back to its default on
    // its own.
    if (store.sectionExists(section)) {
        maximized = ReadIntegerValue(store, section, kMaximized, 0);
        top = ReadIntegerValue(store, section, kTop, options.DefaultTop);
        left = ReadIntegerValue(store, section, kLeft, options.DefaultLeft);
        width = ReadIntegerValue(store, section, kWidth, options.DefaultWidth);
        height = ReadIntegerValue(store, section, kHeight, options.DefaultHeight);
    }
    // The monitors are read once so every step judges the same layout.
    const MonitorList monitors = currentMonitors();
    NormalizeDimensions(left, top, width, height, options, monitors);
    if (!RectIsUsableOnCurrentMonitors(QRect(left, top, width, height), options.MinVisible, monitors))
        MoveRectToPrimaryWorkArea(left, top, width, height, options, monitors);

    // The window starts in the normal state so the bounds become the ones it
    // returns to from maximized.
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    window->resize(width, height);
    window->move(left, top); // also tells the window manager not to place it
    // Only a stored value of exactly 1 maximizes.
    if (maximized == 1)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

} // namespace zqx
