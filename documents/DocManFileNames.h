#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// How the document manager names the files it adds to the document folder:
// account key, "_", five code characters for century, year, month, day and
// hour, then minutes and seconds without leading zeros and the milliseconds
// as three digits, then the extension. The main program's own writers name
// theirs by the rule of DocumentStore.h; both kinds live in one folder.
namespace zqx::documents {

// The part between "_" and the extension for a moment, e.g. "AALGD57089" for
// 2026-12-16 04:05:07.089: "A" + hundreds of the year - 20 ... ("A" 2000-2099),
// "A" + two-digit year mod 26, "A" January ... "L" December, days 1-9 as the
// digit and 10-31 as "A"-"V", "@" for hour 0 and "A" 1 h ... "W" 23 h.
QString DocManNameCode(const QDateTime &time);

using DocManNameClock = std::function<QDateTime()>;

// A new file name in `folder` (ending with '/') for the account. The file is
// created empty and exclusively, so no other adder (this program, another
// workstation, the same millisecond) gets the same name: a taken name takes
// the clock's time again. Without leading zeros 1:15 and 11:5 read alike;
// the exclusive create makes that harmless. Throws zqx::Error when the file
// cannot be created for any other reason or the clock stands still.
QString NewDocManFileName(const QString &folder, const QString &extension, const QString &accountKey,
                          const DocManNameClock &clock);

} // namespace zqx::documents
