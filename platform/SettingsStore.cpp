/*
 * Stores typed registry-style values in an INI file through QSettings, with one file per root.
 * filePath picks the file, and groupOf turns a backslash-separated section into a QSettings group
 * path. encodeValue and decodeValue map each StoredValue to a prefixed text and back. Each reading
 * or writing method opens its own QSettings on the file, so the root is the only state kept
 * between calls; writes end with sync and report the resulting status.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zqx::platform {

namespace {

const QString kOrganisation = QStringLiteral("Morvane, Inc.");
const QString kApplication = QStringLiteral("Orvello Version 3");

const QLatin1String kDword("dword:");
const QLatin1String kExpand("expand:");
const QLatin1String kHex("hex:");
const QLatin1String kSz("sz:");

// Turns "\A\B\" into "A/B": backslashes become slashes, then leading and trailing slashes are
// dropped. A section made only of slashes therefore gives the empty group.
QString groupOf(const QString &section)
{
    QString group = section;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (group.startsWith(QLatin1Char('/')))
        group.remove(0, 1);
    while (group.endsWith(QLatin1Char('/')))
        group.chop(1);
    return group;
}

// Each call makes a new QSettings in INI format on the root's file, and the caller owns it; its
// changes reach the file on sync or when it is destroyed.
std::unique_ptr<QSettings> open(SettingsRoot root)
{
    auto settings = std::make_unique<QSettings>(SettingsStore::filePath(root), QSettings::IniFormat);
    return settings;
}

} // namespace

SettingsStore::SettingsStore(SettingsRoot root)
    : m_root(root)
{
}

QString SettingsStore::filePath(SettingsRoot root)
{
    // For the computer-wide root, the environment variable, when set, overrides the file under
    // /etc/xdg named after the organisation and application constants.
    if (root == SettingsRoot::Machine) {
        const QString fromEnv = qEnvironmentVariable("ZQX_MACHINE_SETTINGS");
        if (!fromEnv.isEmpty())
            return fromEnv;
        return QStringLiteral("/etc/xdg/") + kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".ini");
    }
    // For the user root, the same organisation folder and file name are placed under the XDG
    // generic config location.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".ini");
}

// Worked examples: Integer 5 gives "dword:5", ExpandString "$HOME/x" gives "expand:$HOME/x", and
// Binary bytes 0x01 0xFF give "hex:01ff". The integer goes through toInt, so it is written as a
// 32-bit int.
QString encodeValue(const StoredValue &value)
{
    switch (value.kind) {
    case ValueKind::Integer:
        return kDword + QString::number(value.value.toInt());
    case ValueKind::ExpandString:
        return kExpand + value.value.toString();
    case ValueKind::Binary:
        return kHex + QString::fromLatin1(value.value.toByteArray().toHex());
    case ValueKind::String:
    case ValueKind::Unknown:
        break;
    }
    // String and Unknown are stored as plain text. A text that begins with any prefix, sz:
    // included, gets one more "sz:" so that decodeValue does not take it for another kind: the
    // text "dword:5" is stored as "sz:dword:5".
    const QString text = value.value.toString();
    if (text.startsWith(kDword) || text.startsWith(kExpand) || text.startsWith(kHex) || text.startsWith(kSz))
        return kSz + text;
    return text;
}

StoredValue decodeValue(const QString &text)
{
    // trimmed lets "dword: 5" read as 5. A dword: text whose rest is not a number, such as
    // "dword:x", comes back whole as a String instead of failing.
    if (text.startsWith(kDword)) {
        bool ok = false;
        const qint32 n = text.mid(kDword.size()).trimmed().toInt(&ok);
        if (ok)
            return {ValueKind::Integer, QVariant::fromValue<qint32>(n)};
        return {ValueKind::String, text};
    }
    if (text.startsWith(kExpand))
        return {ValueKind::ExpandString, text.mid(kExpand.size())};
    if (text.startsWith(kHex))
        return {ValueKind::Binary, QByteArray::fromHex(text.mid(kHex.size()).toLatin1())};
    // Only one sz: is stripped, which undoes exactly what encodeValue added: "sz:sz:a" gives
    // "sz:a".
    if (text.startsWith(kSz))
        return {ValueKind::String, text.mid(kSz.size())};
    return {ValueKind::String, text};
}

// Walks the group path one part at a time and enters each child group before checking the next, so
// "A\B" exists only when A has a child group B. The empty section stands for the whole file and
// exists when the file holds any key.
bool SettingsStore::sectionExists(const QString &section) const
{
    auto s = open(m_root);
    const QString group = groupOf(section);
    if (group.isEmpty())
        return !s->allKeys().isEmpty();
    const QStringList parts = group.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (!s->childGroups().contains(part))
            return false;
        s->beginGroup(part);
    }
    return true;
}

// Lists only the keys directly in the section, not those of its sub-sections; a missing section
// gives an empty list.
QStringList SettingsStore::valueNames(const QString &section) const
{
    auto s = open(m_root);
    s->beginGroup(groupOf(section));
    return s->childKeys();
}

std::optional<StoredValue> SettingsStore::read(const QString &section, const QString &name) const
{
    auto s = open(m_root);
    s->beginGroup(groupOf(section));
    // contains is checked first so that a missing value gives no result, rather than the invalid
    // QVariant that value() would return.
    if (!s->contains(name))
        return std::nullopt;
    const QVariant raw = s->value(name);
    // QSettings reads an unquoted "a, b" as a list; the text is what was meant.
    const QString text = raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QStringLiteral(", "))
                                                                : raw.toString();
    return decodeValue(text);
}

bool SettingsStore::write(const QString &section, const QString &name, const StoredValue &value)
{
    const QString path = filePath(m_root);
    // The file's folder is made first; when that fails, nothing is written and the result is
    // false.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    auto s = open(m_root);
    s->beginGroup(groupOf(section));
    s->setValue(name, encodeValue(value));
    s->endGroup();
    // sync writes the file now, so status reports this write's outcome before the result is
    // returned.
    s->sync();
    return s->status() == QSettings::NoError;
}

bool SettingsStore::remove(const QString &section, const QString &name)
{
    auto s = open(m_root);
    s->beginGroup(groupOf(section));
    // A name that is not in the section leaves the file as it was.
    s->remove(name);
    s->endGroup();
    s->sync();
    return s->status() == QSettings::NoError;
}

bool SettingsStore::removeSection(const QString &section)
{
    auto s = open(m_root);
    // Given the group path, remove deletes the group's keys and all its sub-sections. Given an
    // empty group, it removes every key in the file.
    s->remove(groupOf(section));
    s->sync();
    return s->status() == QSettings::NoError;
}

} // namespace zqx::platform
