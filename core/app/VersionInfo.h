#pragma once
#include <QString>

#include <array>
#include <functional>

namespace zqx {

// The version block of a program of the system: eight keys, by index 1..8.
//
// An executable on this platform carries no version block, so the block is
// the system's own, built in: every program of the system answers the same
// company, product and version, and its own file name as internal and
// original file name. Opening a file that does not exist raises
// SystemInfoError "Cannot retrieve Version Information for " + name.
class VersionInfo
{
public:
    static constexpr int KeyCount = 8;

    // Opens the running program.
    VersionInfo();

    // The key names by index 1..8 ("CompanyName" .. "ProductVersion"); empty
    // outside that range.
    static QString keyName(int index);

    // Another program; a relative name is looked up in the program folder
    // first, then from the current folder. An empty name opens the running
    // program again. On failure the previous block stays.
    void OpenFile(const QString &fileName);

    // Empty for the running program.
    QString fileName() const { return m_fileName; }

    // The value of the key at index 1..8; empty when missing.
    QString GetIndexKey(int index) const;
    // The value of a key by name (case as listed); empty when missing.
    QString GetKey(const QString &keyName) const;

    // A display for one key: called with the key's value now and after every
    // change of the block (the caller writes it into its label or field).
    void attach(int index, std::function<void(const QString &)> display);

private:
    void refreshDisplays() const;

    QString m_fileName;
    std::array<QString, KeyCount> m_values;
    std::array<std::function<void(const QString &)>, KeyCount> m_displays;
};

// The running program's version, "3.12.0.0" style: the build's version
// unless set otherwise (tests).
QString ProgramVersion();
void setProgramVersion(const QString &version); // empty: back to the build's

// Splits "a.b.c.d" into its parts. Mind the order of the outputs: first,
// second, FOURTH, THIRD. A text without exactly three points leaves all four
// 0; a part that is not an integer leaves its output 0.
void ParseVersionNumber(const QString &text, int &first, int &second, int &fourth, int &third);

// Whether the version is newer than ProgramVersion(), comparing the first
// three parts (the fourth is not compared); false for a text that is not a
// version.
bool DownloadVersionNewer(const QString &version);

} // namespace zqx
