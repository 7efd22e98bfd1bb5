#pragma once
#include "core/app/PromptService.h"

#include <QList>

namespace zqx::test {

// A prompt service that shows nothing: it records each question and answers
// with what the test set for that kind of prompt (by default a cancelled,
// empty answer), so a rule that asks runs to its end without a window.
class RecordingPromptService : public PromptService
{
public:
    ChoiceAnswer choiceAnswer;
    CheckedMessageAnswer checkedMessageAnswer;
    PeriodAnswer periodAnswer;
    TimeAnswer timeAnswer;
    MemberAnswer memberAnswer;

    QList<ChoiceRequest> choices;
    QList<CheckedMessageRequest> checkedMessages;
    int periods = 0;
    QList<QTime> times;
    QList<QList<MemberChoice>> memberLists;

    ChoiceAnswer selectChoice(const ChoiceRequest &request) override;
    CheckedMessageAnswer checkedMessage(const CheckedMessageRequest &request) override;
    PeriodAnswer selectPeriod() override;
    TimeAnswer selectTime(const QTime &initial) override;
    MemberAnswer selectMember(const QList<MemberChoice> &members) override;
};

// Makes a prompt service the process-wide one for a test's scope.
class ScopedPromptService
{
public:
    explicit ScopedPromptService(PromptService *service)
        : m_previous(promptService())
    {
        setPromptService(service);
    }
    ~ScopedPromptService() { setPromptService(m_previous); }
    ScopedPromptService(const ScopedPromptService &) = delete;
    ScopedPromptService &operator=(const ScopedPromptService &) = delete;

private:
    PromptService *m_previous;
};

} // namespace zqx::test
