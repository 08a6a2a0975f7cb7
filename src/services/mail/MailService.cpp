/*
 * Holds the one mail client, building an SMTP one from the settings on the first Get unless
 * Install has already supplied another.
 */
#include "services/mail/MailService.h"

#include "services/mail/MailSettings.h"
#include "services/mail/SmtpMailer.h"

namespace quill {

namespace {
std::unique_ptr<IMailService>& slot() {
    // Never deleted, so it outlives other statics at exit.
    static auto* s = new std::unique_ptr<IMailService>;
    return *s;
}
}  // namespace

IMailService& MailService::Get() {
    if (!slot()) {
        const MailSettings& s = MailSettings::Load();
        SmtpMailer::Server server;
        server.host = s.smtpHost;
        server.port = s.smtpPort;
        server.caFile = s.caFile;
        server.connectTimeoutSeconds = s.connectTimeoutSeconds;
        server.timeoutSeconds = s.timeoutSeconds;
        slot() = std::make_unique<SmtpMailer>(server);
    }
    return *slot();
}

// Destroys the previous client, ending references from Get; null makes the next Get build afresh.
void MailService::Install(std::unique_ptr<IMailService> client) {
    slot() = std::move(client);
}

}  // namespace quill
