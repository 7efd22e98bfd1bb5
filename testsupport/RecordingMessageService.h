#pragma once
#include "core/app/MessageService.h"

#include <QList>
#include <QMutex>

#include <functional>

namespace zqx::test {

// A message service that shows nothing: it records every message it is asked
// to present and answers with the button the test chose, so a rule that asks
// a question runs to its end without a window.
//
// Answers, in order of precedence: a responder set by the test (it may also
// inspect the request, call back into the service or throw), the next queued
// answer, the default answer (mrOk unless set).
class RecordingMessageService : public MessageService
{
public:
    struct Refused
    {
        MessageRequest request;
        Refusal reason;
    };

    using Responder = std::function<int(const MessageRequest &)>;

    void queueAnswer(int result);
    void setDefaultAnswer(int result);
    void setResponder(Responder responder);

    QList<MessageRequest> requests() const;
    QList<Refused> refusals() const;
    void clear();

protected:
    int present(const MessageRequest &request) override;
    void refused(const MessageRequest &request, Refusal reason) override;

private:
    mutable QMutex m_mutex;
    QList<MessageRequest> m_requests;
    QList<Refused> m_refusals;
    QList<int> m_queue;
    int m_default = mrOk;
    Responder m_responder;
};

} // namespace zqx::test
