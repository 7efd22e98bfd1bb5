#pragma once
#include <QString>

// The one place that says where the programs read and write their files.
//
// The original system wrote its working files (trace log, error reports, the
// vocabulary cache, hand-off files) into its program folder. An installed
// program folder here is read-only and shared by every user of the computer,
// so those files go to one per-user writable folder instead; every program of
// the system uses the same one, so hand-offs between them still meet.
namespace zqx::paths {

// Folder of the running executable, with a trailing '/'. Read-only material
// (blank forms, list files, sounds, help) and the companion programs are
// looked up here.
QString programDir();

// Points programDir() somewhere else for the rest of the process (tests that
// put stand-in companion programs in a folder of their own); an empty path
// returns to the default.
void setProgramDir(const QString &dir);

// Per-user writable folder with a trailing '/', created on first use:
// $ZQX_DATA_DIR when set, else "ZQX" under the XDG data home.
QString userDataDir();

// Points userDataDir() somewhere else for the rest of the process (tests,
// tools); an empty path returns to the default.
void setUserDataDir(const QString &dir);

} // namespace zqx::paths
