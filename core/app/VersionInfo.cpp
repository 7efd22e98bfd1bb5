/*
 * Gives each program of the system a version block made from built-in texts: the company and
 * product names and ProgramVersion, with the program's file name as description, internal name and
 * original name. A VersionInfo holds one block of eight values in kKeys order, plus an optional
 * display callback per key. OpenFile replaces the block and calls every attached display, and
 * attach calls its display at once. ProgramVersion returns the build's version unless
 * setProgramVersion stored another one. ParseVersionNumber and DownloadVersionNewer compare such
 * versions part by part.
 */
#include "VersionInfo.h"

#include "AppPaths.h"
#include "Errors.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zqx {

namespace {

// Entry i-1 names the value at m_values[i-1], so this order must match the initializer order in
// builtInBlock.
constexpr const char *kKeys[VersionInfo::KeyCount] = {
    "CompanyName", "FileDescription", "FileVersion",      "InternalName",
    "LegalCopyRight", "OriginalFileName", "ProductName", "ProductVersion",
};

QString &versionOverride()
{
    static QString version;
    return version;
}

QString runningProgramPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without a QCoreApplication the path is resolved through /proc/self/exe; the result is empty
    // when that link cannot be resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The system's version block, as a program of the system with this file name
// would carry it.
std::array<QString, VersionInfo::KeyCount> builtInBlock(const QString &programPath)
{
    const QString name = QFileInfo(programPath).fileName();
    const QString version = ProgramVersion();
    return {
        QStringLiteral("Morvane, Inc."),
        name,
        version,
        name,
        QStringLiteral("Copyright (C) Morvane, Inc."),
        name,
        QStringLiteral("ZQX"),
        version,
    };
}

} // namespace

VersionInfo::VersionInfo()
{
    m_values = builtInBlock(runningProgramPath());
}

QString VersionInfo::keyName(int index)
{
    if (index < 1 || index > KeyCount)
        return {};
    return QString::fromLatin1(kKeys[index - 1]);
}

void VersionInfo::OpenFile(const QString &fileName)
{
    QString path;
    if (fileName.isEmpty()) {
        path = runningProgramPath();
    } else {
        const QFileInfo given(fileName);
        const QFileInfo inProgramDir(paths::programDir() + fileName);
        // Only a relative name is tried in the program folder first. An absolute name, or a
        // relative one not found there, must name an existing file. Throwing happens before the
        // block is touched, so the previous block and file name stay.
        if (given.isRelative() && inProgramDir.isFile())
            path = inProgramDir.absoluteFilePath();
        else if (given.isFile())
            path = given.absoluteFilePath();
        else
            throw SystemInfoError(QStringLiteral("Cannot retrieve Version Information for ") + fileName);
    }
    // The block depends only on the file's name, so any existing program gets the same company,
    // product and version.
    m_values = builtInBlock(path);
    m_fileName = fileName;
    refreshDisplays();
}

QString VersionInfo::GetIndexKey(int index) const
{
    if (index < 1 || index > KeyCount)
        return {};
    return m_values[index - 1];
}

QString VersionInfo::GetKey(const QString &keyName) const
{
    for (int i = 0; i < KeyCount; ++i)
        if (keyName == QLatin1String(kKeys[i]))
            return m_values[i];
    return {};
}

void VersionInfo::attach(int index, std::function<void(const QString &)> display)
{
    if (index < 1 || index > KeyCount)
        return;
    m_displays[index - 1] = std::move(display);
    if (m_displays[index - 1])
        m_displays[index - 1](m_values[index - 1]);
}

void VersionInfo::refreshDisplays() const
{
    for (int i = 0; i < KeyCount; ++i)
        if (m_displays[i])
            m_displays[i](m_values[i]);
}

QString ProgramVersion()
{
    const QString &v = versionOverride();
    return v.isEmpty() ? QStringLiteral(ZQX_VERSION) : v;
}

void setProgramVersion(const QString &version)
{
    versionOverride() = version;
}

void ParseVersionNumber(const QString &text, int &first, int &second, int &fourth, int &third)
{
    first = second = third = fourth = 0;
    // Exactly three points guarantee four parts from split, so the indexes below are in range.
    if (text.count(u'.') != 3)
        return;
    const QStringList parts = text.split(u'.');
    const auto toInt = [](const QString &part) {
        bool ok = false;
        const int value = part.toInt(&ok);
        return ok ? value : 0;
    };
    // A part that does not convert gives 0: "3.12.x.0" yields first 3, second 12, third 0 and
    // fourth 0.
    first = toInt(parts[0]);
    second = toInt(parts[1]);
    third = toInt(parts[2]);
    fourth = toInt(parts[3].left(99));
}

bool DownloadVersionNewer(const QString &version)
{
    int gMajor, gMinor, gFourth, gThird;
    int rMajor, rMinor, rFourth, rThird;
    ParseVersionNumber(version, gMajor, gMinor, gFourth, gThird);
    ParseVersionNumber(ProgramVersion(), rMajor, rMinor, rFourth, rThird);
    if (rMajor != gMajor)
        return rMajor < gMajor;
    if (rMinor != gMinor)
        return rMinor < gMinor;
    return rThird < gThird;
}

} // namespace zqx
