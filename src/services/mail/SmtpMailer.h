#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "services/mail/IMailService.h"

namespace quill {

// Sends mail through an SMTP server with libcurl: STARTTLS is required (the session fails
// rather than go on in clear), the server's certificate and host name are verified (system
// store, or `caFile`), login with the account given to Send. Transfers run on one worker
// thread of this mailer; answers are handed over on the main thread in the World's Input
// phase, so no frame waits for the server. Each send is journaled when it is queued:
//   {"service":"mail","call":"send","server":"smtp://host:587","from","to","subject","body"}
// (the subject as it goes on the wire; never the password). Main thread only.
class SmtpMailer : public IMailService {
public:
    struct Server {
        std::string host;
        int port = 587;
        std::string caFile;  // empty: the system's store
        int connectTimeoutSeconds = 10;
        int timeoutSeconds = 30;
    };

    explicit SmtpMailer(Server server);
    // Abandons transfers still running; their answers never come.
    ~SmtpMailer() override;
    SmtpMailer(const SmtpMailer&) = delete;
    SmtpMailer& operator=(const SmtpMailer&) = delete;

    // Addresses that cannot be used on the envelope, or a server without a host, fail without
    // reaching the network (the answer still comes in a later frame).
    ServiceTask<MailResult> Send(const MailAccount& account, const MailMessage& message) override;

    // "smtp://host:587"
    std::string Url() const;
    // Sends whose answer has not been handed over yet.
    size_t pendingCount() const { return pending_.size(); }

    struct Worker;  // the transfer thread and its queues

private:
    void DeliverFinished();

    Server server_;
    std::shared_ptr<Worker> worker_;
    std::unordered_map<uint64_t, ServiceTask<MailResult>> pending_;
    uint64_t nextId_ = 1;
    int hook_ = 0;
};

}  // namespace quill
