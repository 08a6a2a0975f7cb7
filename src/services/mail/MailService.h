#pragma once
#include <memory>

#include "services/mail/IMailService.h"

namespace quill {

// Which mail client is current: an SmtpMailer for the server of MailSettings::Load() unless
// something else was installed. Fetch it at each use. Main thread only.
class MailService {
public:
    // Throws ContentError when the mail settings are bad (and tries again on the next call).
    static IMailService& Get();
    static void Install(std::unique_ptr<IMailService> client);  // nullptr: from the settings
    static void Reset() { Install(nullptr); }
};

}  // namespace quill
