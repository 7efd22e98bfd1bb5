#include "policies/PolicyPrintRequests.h"

namespace zqx {

namespace {
PolicyListPrinter g_printer = nullptr;
}

void setPolicyListPrinter(PolicyListPrinter printer)
{
    g_printer = printer;
}

ServiceResult printPolicyList(const PolicyListPrintRequest &request)
{
    if (!g_printer)
        return ShowNotAvailable(request.title);
    return g_printer(request);
}

} // namespace zqx
