/*
 * Supplies the default PolicyHelperUi, which the GUI can replace through setPolicyHelperUi. Each
 * dialog method reports itself unavailable through ShowNotAvailable, naming the request's caption.
 * The status box counts as closed, and the tone is silent.
 */
#include "policies/PolicyHelperUi.h"

namespace zqx {

namespace {
PolicyHelperUi *g_registered = nullptr;
} // namespace

PolicyHelperUi::~PolicyHelperUi() = default;

ServiceResult PolicyHelperUi::editList(const ListEditorRequest &request)
{
    return ShowNotAvailable(QStringLiteral("The list editor \"%1\"").arg(request.caption));
}

ServiceResult PolicyHelperUi::lookupList(const ListLookupRequest &request)
{
    return ShowNotAvailable(QStringLiteral("The list \"%1\"").arg(request.caption));
}

ServiceResult PolicyHelperUi::selectOne(const RadioSelectRequest &request, int &)
{
    return ShowNotAvailable(QStringLiteral("The list \"%1\"").arg(request.caption));
}

ServiceResult PolicyHelperUi::selectVesting(const VestingRequest &request, VestingChoice &)
{
    return ShowNotAvailable(QStringLiteral("The list \"%1\"").arg(request.caption));
}

bool PolicyHelperUi::showAccountStatusAlarm(bool) { return false; }

void PolicyHelperUi::playTone(int, int) {}

PolicyHelperUi &policyHelperUi()
{
    static PolicyHelperUi defaults;
    // Each call checks the pointer again, so a registration or reset takes effect on the next
    // call. Callers should not keep the returned reference.
    return g_registered ? *g_registered : defaults;
}

void setPolicyHelperUi(PolicyHelperUi *ui) { g_registered = ui; }

} // namespace zqx
