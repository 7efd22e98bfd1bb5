/*
 * Records every message and answer under one mutex, so messages presented from other threads are
 * kept as well. present stores the request first. It then answers through the responder if one is
 * set. Otherwise it takes the next queued answer, or the default answer when the queue is empty.
 */
#include "RecordingMessageService.h"

#include <QMutexLocker>

namespace zqx::test {

void RecordingMessageService::queueAnswer(int result)
{
    QMutexLocker lock(&m_mutex);
    m_queue << result;
}

void RecordingMessageService::setDefaultAnswer(int result)
{
    QMutexLocker lock(&m_mutex);
    m_default = result;
}

void RecordingMessageService::setResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_responder = std::move(responder);
}

QList<MessageRequest> RecordingMessageService::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

QList<RecordingMessageService::Refused> RecordingMessageService::refusals() const
{
    QMutexLocker lock(&m_mutex);
    return m_refusals;
}

// Empties the records and the queue, but keeps the default answer and the responder as they were
// set.
void RecordingMessageService::clear()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_refusals.clear();
    m_queue.clear();
}

int RecordingMessageService::present(const MessageRequest &request)
{
    Responder responder;
    int answer = mrOk;
    {
        QMutexLocker lock(&m_mutex);
        m_requests << request;
        responder = m_responder;
        // The queue is consulted only when there is no responder, so queued answers wait untouched
        // while a responder is set.
        if (!responder)
            answer = m_queue.isEmpty() ? m_default : m_queue.takeFirst();
    }
    // Outside the lock: a responder may present another message.
    if (responder)
        return responder(request);
    return answer;
}

void RecordingMessageService::refused(const MessageRequest &request, Refusal reason)
{
    QMutexLocker lock(&m_mutex);
    m_refusals << Refused{request, reason};
}

} // namespace zqx::test
