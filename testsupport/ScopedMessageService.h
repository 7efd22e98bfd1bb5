#pragma once
#include "core/app/MessageService.h"

namespace zqx::test {

// Makes a service the process-wide one for a test's scope and puts the
// previous one back afterwards.
class ScopedMessageService
{
public:
    explicit ScopedMessageService(MessageService *service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService &) = delete;
    ScopedMessageService &operator=(const ScopedMessageService &) = delete;

private:
    MessageService *m_previous;
};

} // namespace zqx::test
