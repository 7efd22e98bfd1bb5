#pragma once
#include <QString>

#include <exception>

// Error reports: one text file per unexpected failure, for the help desk.
//
// Reports go to the folder "ERRORLOG" in the per-user data folder
// (zqx::paths::userDataDir()), named after the executable and the local time:
// "ZQX3-2024-03-01-14-05-09-123.txt". Two reports of the same millisecond do
// not overwrite each other: the later one gets "-1", "-2", ... before ".txt".
//
// Content, one item per line:
//   the header, when given, then a line of 28 hyphens;
//   the failure's class name, ": ", its message;
//   a line of 28 hyphens;
//   the stack where the failure was raised, one frame per line:
//   "(offset in its module) [virtual address]", both in hexadecimal.
//
// The stack is taken where the failure was raised, not where it is reported:
// linking this file hooks the C++ runtime's throw so every throw records its
// stack for the thread (a few microseconds per throw). A std::exception gets
// the stack of its own throw when it was the last one raised on the thread and
// is reported by reference; otherwise, and for a failure that was never
// raised, the stack of the reporting call is written. The overload without an
// exception object takes the stack of the last failure raised on the thread.
namespace zqx {

// Writes one report and returns its path. The class name is demangled from the
// failure's dynamic type ("zqx::Error", "std::out_of_range").
// Raises zqx::Error when the report cannot be written.
QString MyLogException(const std::exception &failure, const QString &header);

// The same for a failure that is not a std::exception (caught with "..."):
// the caller names its class and message.
QString MyLogException(const QString &className, const QString &message, const QString &header);

} // namespace zqx
