/*
 * Reads and writes user and machine settings through SettingsStore, mapping RegistryRoot onto the
 * store's roots and RegistryValueKind onto its value kinds. A read converts the stored kind to a
 * QString or an int. A write converts the QVariant to the kind asked for, or to the kind already
 * stored when rdUnknown is passed, and raises Error when the conversion or the write fails.
 * InitializeRegistryForNewInstalls writes the new-install defaults on top of this, using
 * RegistryValueExists so that existing values are kept. It also raises ShowTipsAtStartup when it
 * writes the ShowTips default.
 */
#include "Registry.h"

#include "AppPaths.h"
#include "Errors.h"
#include "TraceLog.h"
#include "platform/SettingsStore.h"

#include <limits>

namespace zqx {

using platform::SettingsRoot;
using platform::SettingsStore;
using platform::StoredValue;
using platform::ValueKind;

// Starts off. Here only InitializeRegistryForNewInstalls sets it, and only on the run that first
// writes ShowTips.
bool ShowTipsAtStartup = false;

bool ShowTipsValueIsOn(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    // Matches the text written by the tip of the day, and also a QVariant bool true, whose text is
    // "true".
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool whole = false;
    // Trimming first lets " -1" count. "False", "" and "1.5" all fail toLongLong, so whole stays
    // false and the switch is off.
    const qlonglong number = text.toLongLong(&whole);
    return whole && number != 0;
}

namespace {

SettingsRoot settingsRoot(RegistryRoot root)
{
    // Every value other than rrMachine, including an out-of-range one, maps to the user root.
    return root == rrMachine ? SettingsRoot::Machine : SettingsRoot::User;
}

Error cannotWrite()
{
    return Error(QStringLiteral("The configuration registry key could not be written."));
}

qint32 toInteger(const QVariant &value, const QString &valueName)
{
    // A bool is handled before the numeric conversion so that true is stored as -1, not the 1 that
    // toLongLong would give.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    // The range check is on the 64-bit result. "3000000000" converts but exceeds 2147483647, so it
    // raises just as a non-number does, and nothing is written.
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("The setting \"%1\" takes a whole number; \"%2\" is not one.")
                        .arg(valueName, value.toString()));
    return static_cast<qint32>(n);
}

} // namespace

bool GetRegistryData(RegistryRoot root, const QString &section, const QString &valueName, QVariant &value)
{
    const SettingsStore store(settingsRoot(root));
    // A missing section returns false with value untouched, unlike a missing value inside an
    // existing section.
    if (!store.sectionExists(section))
        return false;
    const std::optional<StoredValue> stored = store.read(section, valueName);
    // A missing value returns true but leaves value as passed, so the caller still holds its own
    // invalid QVariant.
    if (!stored)
        return true;
    switch (stored->kind) {
    case ValueKind::String:
    case ValueKind::ExpandString:
        value = stored->value.toString();
        return true;
    case ValueKind::Integer:
        value = stored->value.toInt();
        return true;
    case ValueKind::Binary:
        // Binary values are not read by this application.
        return false;
    // An unknown kind also returns true without touching value.
    case ValueKind::Unknown:
        break;
    }
    return true;
}

bool RegistryValueExists(const QString &section, const QString &valueName)
{
    return SettingsStore(SettingsRoot::User).read(section, valueName).has_value();
}

bool SetRegistryData(RegistryRoot root, const QString &section, const QString &valueName, const QVariant &value,
                     RegistryValueKind kind)
{
    SettingsStore store(settingsRoot(root));
    // rdUnknown takes the stored value's kind by its numeric value, so ValueKind and
    // RegistryValueKind must keep the same numbers. When nothing is stored, the kind stays
    // rdUnknown and the default branch raises.
    if (kind == rdUnknown) {
        const std::optional<StoredValue> existing = store.read(section, valueName);
        kind = existing ? static_cast<RegistryValueKind>(existing->kind) : rdUnknown;
    }

    StoredValue stored;
    switch (kind) {
    case rdString:
        stored = {ValueKind::String, value.toString()};
        break;
    case rdExpandString:
        stored = {ValueKind::ExpandString, value.toString()};
        break;
    case rdInteger:
        // toInteger may raise here, before the store is touched, so a bad value writes nothing.
        stored = {ValueKind::Integer, QVariant::fromValue<qint32>(toInteger(value, valueName))};
        break;
    case rdBinary:
        stored = {ValueKind::Binary,
                  value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8()};
        break;
    default:
        throw cannotWrite();
    }

    // A failed write names the store's file for that root in the error text.
    if (!store.write(section, valueName, stored))
        throw Error(QStringLiteral("The settings file \"%1\" could not be written.")
                        .arg(SettingsStore::filePath(settingsRoot(root))));
    return true;
}

void InitializeRegistryForNewInstalls()
{
    const QString section = QStringLiteral("Run-Time Options");
    struct Default
    {
        QString name;
        RegistryValueKind kind;
        QVariant value;
    };
    try {
        const Default defaults[] = {
            {QStringLiteral("Maximized"), rdInteger, 1},
            {QStringLiteral("ZQX Calendar Minimized"), rdInteger, 1},
            {QStringLiteral("ZQX Calendar Top"), rdInteger, 0},
            {QStringLiteral("ZQX Calendar Left"), rdInteger, 720},
            {QStringLiteral("ZQX Calendar Width"), rdInteger, 640},
            {QStringLiteral("ZQX Calendar Height"), rdInteger, 670},
            {QStringLiteral("Background Style"), rdInteger, 0},
            {QStringLiteral("Background"), rdString, paths::programDir() + QStringLiteral("Background/ZQXPIC01.bmp")},
            {QStringLiteral("ShowTips"), rdInteger, true},
        };
        // Each default is checked in the user root, the same root it is written to, so a value
        // that already exists is skipped.
        for (const Default &d : defaults) {
            if (RegistryValueExists(section, d.name))
                continue;
            // ShowTips passes true with rdInteger, which toInteger stores as -1.
            SetRegistryData(rrUser, section, d.name, d.value, d.kind);
            if (d.name == QLatin1String("ShowTips"))
                ShowTipsAtStartup = true;
        }
    } catch (const std::exception &) {
        // A raise from any write lands here, so the defaults after the failing one are not written
        // on this run. A later run tries them again because they still do not exist.
        WriteLog(QStringLiteral("Error Setting registry values for new installations in InitializeRegistryForNewInstalls. "));
    }
}

} // namespace zqx
