/*
 * Keeps one process-wide PromptService pointer, which is neither owned nor deleted here, and
 * forwards each free prompt function to it. With no service set, each function returns its answer
 * type's defaults, so the result is mrCancel.
 */
#include "core/app/PromptService.h"

namespace zqx {

namespace {
// Starts null, so a prompt asked before setPromptService gets the cancelled defaults.
PromptService *g_service = nullptr;
}

PromptService::~PromptService() = default;

PromptService *promptService()
{
    return g_service;
}

void setPromptService(PromptService *service)
{
    g_service = service;
}

ChoiceAnswer SelectChoice(const ChoiceRequest &request)
{
    return g_service ? g_service->selectChoice(request) : ChoiceAnswer{};
}

CheckedMessageAnswer CheckedMessage(const CheckedMessageRequest &request)
{
    return g_service ? g_service->checkedMessage(request) : CheckedMessageAnswer{};
}

PeriodAnswer SelectPeriod()
{
    return g_service ? g_service->selectPeriod() : PeriodAnswer{};
}

TimeAnswer SelectTime(const QTime &initial)
{
    return g_service ? g_service->selectTime(initial) : TimeAnswer{};
}

MemberAnswer SelectMember(const QList<MemberChoice> &members)
{
    return g_service ? g_service->selectMember(members) : MemberAnswer{};
}

} // namespace zqx
