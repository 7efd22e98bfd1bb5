/*
 * Swaps the process-wide message service in on construction and puts the replaced one back on
 * destruction.
 */
#include "ScopedMessageService.h"

namespace zqx::test {

ScopedMessageService::ScopedMessageService(MessageService *service)
    : m_previous(messageService())
{
    setMessageService(service);
}

ScopedMessageService::~ScopedMessageService()
{
    setMessageService(m_previous);
}

} // namespace zqx::test
