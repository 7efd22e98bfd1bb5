#pragma once
#include <exception>

namespace zqx {

// Thrown by a before-event handler (or any rule it calls) to stop the operation
// under way without a message: the dataset stays as it was and the exception
// travels on to the caller, whose remaining steps are skipped. The command
// boundary of the user interface ignores it, so the user sees nothing.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

} // namespace zqx
