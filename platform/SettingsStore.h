#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zqx::platform {

// The registry's role on this platform: per-user settings in an INI file under
// the XDG config folder, with the registry's section and value names.
//
// A registry value has a kind (text, expandable text, 32-bit integer, binary)
// and callers rely on reading back the kind they wrote: an integer 5 must come
// back as the integer 5, not the text "5". Plain INI has no kinds, so integers,
// expandable texts and binaries carry a prefix in the file ("dword:5",
// "expand:...", "hex:..."); a text that happens to begin with one of those
// prefixes (or with "sz:") is written as "sz:" + text. Everything else is the
// plain text, so the file stays readable and editable by hand.
enum class ValueKind { Unknown = 0, String = 1, ExpandString = 2, Integer = 3, Binary = 4 };

enum class SettingsRoot {
    Machine = 0, // computer-wide: $ZQX_MACHINE_SETTINGS, else /etc/xdg/...
    User = 1,    // the current user's file under $XDG_CONFIG_HOME
};

struct StoredValue
{
    ValueKind kind = ValueKind::Unknown;
    QVariant value; // QString for texts, qint32 for integers, QByteArray for binaries
};

class SettingsStore
{
public:
    explicit SettingsStore(SettingsRoot root = SettingsRoot::User);

    // Where the settings of a root live.
    static QString filePath(SettingsRoot root);

    // A section is a registry key below the product key; "\" in its name
    // separates sub-keys, as in the registry.
    bool sectionExists(const QString &section) const;
    QStringList valueNames(const QString &section) const;

    // Missing value: no result.
    std::optional<StoredValue> read(const QString &section, const QString &name) const;

    // False when the file cannot be written (a read-only or missing folder).
    bool write(const QString &section, const QString &name, const StoredValue &value);
    bool remove(const QString &section, const QString &name);
    bool removeSection(const QString &section);

private:
    SettingsRoot m_root;
};

// The INI text of a value and back; exposed for the tests.
QString encodeValue(const StoredValue &value);
StoredValue decodeValue(const QString &text);

} // namespace zqx::platform
