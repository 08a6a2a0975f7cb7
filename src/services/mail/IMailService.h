#pragma once
#include "services/core/ServiceTask.h"
#include "services/mail/MailMessage.h"

namespace quill {

// Sends mail. The answer completes on the main thread in a later frame; no frame waits for the
// server.
class IMailService {
public:
    virtual ~IMailService() = default;
    virtual ServiceTask<MailResult> Send(const MailAccount& account,
                                         const MailMessage& message) = 0;
};

}  // namespace quill
