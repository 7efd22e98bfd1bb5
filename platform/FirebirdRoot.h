#pragma once
#include <QString>

namespace zqx::platform {

// Firebird's default server mode locks an embedded database file to the one
// process that opened it. The programs of the system open the same file at
// once, so each of them runs the embedded engine as SuperClassic: before the
// client library loads, FIREBIRD points at a private root whose firebird.conf
// says so and whose other entries link to the installed Firebird's folders.
//
// Creates (or refreshes) that root under `baseDir`, sets FIREBIRD and returns
// the root's path; an empty string when no installed Firebird was found.
// Must run before the first database connection of the process.
QString prepareFirebirdRoot(const QString &baseDir);

// The installed Firebird's folder (plugins, intl, messages): $ZQX_FIREBIRD_HOME,
// else the distribution's location. Empty when none is found.
QString installedFirebirdHome();

} // namespace zqx::platform
