/*
 * Each prompt appends its request to the matching public list, or for periods adds one to a count.
 * It returns the answer field the test set for that kind, so one answer serves every prompt of the
 * same kind.
 */
#include "RecordingPromptService.h"

namespace zqx::test {

ChoiceAnswer RecordingPromptService::selectChoice(const ChoiceRequest &request)
{
    choices << request;
    return choiceAnswer;
}

CheckedMessageAnswer RecordingPromptService::checkedMessage(const CheckedMessageRequest &request)
{
    checkedMessages << request;
    return checkedMessageAnswer;
}

PeriodAnswer RecordingPromptService::selectPeriod()
{
    ++periods;
    return periodAnswer;
}

TimeAnswer RecordingPromptService::selectTime(const QTime &initial)
{
    times << initial;
    return timeAnswer;
}

MemberAnswer RecordingPromptService::selectMember(const QList<MemberChoice> &members)
{
    memberLists << members;
    return memberAnswer;
}

} // namespace zqx::test
