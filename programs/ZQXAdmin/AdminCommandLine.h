#pragma once
#include <QStringList>

class QTextStream;

namespace zqx::admin {

// The administration program without a window, for scripts and tests:
//
//   ZQXAdmin --add-user ID --name NAME --password-file FILE [--all-rights] [ALIAS]
//
// adds the user to the database of this user's "Data Connection" settings (or
// of ALIAS, as the main program passes it) with the password read from the
// first line of FILE (so it never shows in a process list), stored as a hash.
// Without --all-rights the user holds no right. Returns 0 on success, 1 with
// the reason on `err`, 2 for a command line it does not understand.
class AdminCommandLine
{
public:
    static bool isCommandLine(const QStringList &arguments);
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
};

// Opens the agency's database as the main program does (settings, or the
// alias given); `positional` are the arguments that are not options. False
// with the reason in `error`.
bool OpenAgencyDatabase(const QString &connectionName, const QStringList &positional, QString *error);

} // namespace zqx::admin
