#pragma once
#include <QString>

namespace zqx::tools {

// A database file's settings for a large load and back. The engine's default
// cache is small and, with forced writes, every page it evicts is written to
// disk at once: a load of a hundred thousand accounts then writes the file
// over and over. For the load, the file gets a large page cache and
// asynchronous writes; afterwards it gets the engine's default cache and
// forced writes again, as an agency's database has them.
//
// Both are settings of the file's header, taken up by the next connection:
// change them with no connection to the file open.
class BulkLoadMode
{
public:
    static bool enter(const QString &path, QString *error);
    static bool leave(const QString &path, QString *error);
};

} // namespace zqx::tools
