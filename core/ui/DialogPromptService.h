#pragma once
#include "core/app/PromptService.h"

namespace zqx {

// The prompt service with windows: each prompt is its dialog, owned by the
// main window (or the application when there is none), shown modally.
class DialogPromptService : public PromptService
{
public:
    ChoiceAnswer selectChoice(const ChoiceRequest &request) override;
    CheckedMessageAnswer checkedMessage(const CheckedMessageRequest &request) override;
    PeriodAnswer selectPeriod() override;
    TimeAnswer selectTime(const QTime &initial) override;
    MemberAnswer selectMember(const QList<MemberChoice> &members) override;
};

} // namespace zqx
