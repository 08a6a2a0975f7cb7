/*
 * Queues mails on the main thread, sends them one at a time with libcurl on a worker thread, and
 * completes their tasks back on the main thread. Send files the task in `pending_` under an id and
 * gives the worker a Job; the worker posts the result under the same id in `finished`, and
 * DeliverFinished, run from a World hook, matches the two. `mutex` guards both worker queues,
 * while `pending_` stays on the main thread and needs no lock.
 */
#include "services/mail/SmtpMailer.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "services/journal/Journal.h"
#include "services/mail/MailComposer.h"

namespace quill {

namespace {

// Owns copies of what a transfer needs, so the worker thread never reads the mailer's fields or
// the caller's message.
struct Job {
    uint64_t id = 0;
    std::string url;
    SmtpMailer::Server server;
    MailAccount account;
    std::string from, to;
    std::string payload;  // the composed message
};

struct Upload {
    const std::string* text;
    size_t offset = 0;
};

// libcurl calls this repeatedly for the next piece of the mail, and 0 means the end. A 20000-byte
// payload with room for 16384 gives 16384, then 3616, then 0.
size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = up->text->size() - up->offset;
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, up->text->data() + up->offset, n);
    up->offset += n;
    return n;
}

// A nonzero return makes libcurl abort, which is how the destructor cuts short a running transfer.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

struct SmtpMailer::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<std::pair<uint64_t, MailResult>> finished;
    // Atomic because Progress reads it during a transfer without holding `mutex`.
    std::atomic<bool> stopping{false};
    std::thread thread;

    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs unlocked, so Send and DeliverFinished are not held up for the length of a
            // transfer.
            MailResult result = Transfer(job);
            std::lock_guard lock(mutex);
            finished.emplace_back(job.id, std::move(result));
        }
    }

    MailResult Transfer(const Job& job) {
        CURL* e = curl_easy_init();
        if (!e) return {false, "cannot start a mail transfer"};
        // libcurl keeps pointers to this buffer, `upload` and `recipients` rather than copies, so
        // they must outlive the perform call; the string options are copied.
        char errorBuffer[CURL_ERROR_SIZE] = {};
        Upload upload{&job.payload};
        curl_slist* recipients = curl_slist_append(nullptr, ("<" + job.to + ">").c_str());
        const std::string from = "<" + job.from + ">";

        curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "smtp");
        // Keeps libcurl from using signals for timeouts, which is unsound in a process with
        // several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROXY, "");
        // STARTTLS or nothing: a server that does not offer it fails the send.
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!job.server.caFile.empty())
            curl_easy_setopt(e, CURLOPT_CAINFO, job.server.caFile.c_str());
        curl_easy_setopt(e, CURLOPT_USERNAME, job.account.username.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, job.account.password.c_str());
        curl_easy_setopt(e, CURLOPT_MAIL_FROM, from.c_str());
        curl_easy_setopt(e, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e, CURLOPT_READFUNCTION, ReadPayload);
        curl_easy_setopt(e, CURLOPT_READDATA, &upload);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, long(job.server.connectTimeoutSeconds));
        // Limits the whole transfer, connecting included, so it also caps the connect timeout.
        curl_easy_setopt(e, CURLOPT_TIMEOUT, long(job.server.timeoutSeconds));
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, &stopping);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);

        const CURLcode rc = curl_easy_perform(e);
        long code = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
        curl_slist_free_all(recipients);
        curl_easy_cleanup(e);
        if (rc == CURLE_OK) return {true, ""};
        // The buffer can stay empty on a failure, and then the generic text for the result code is
        // used. A 535 reply adds "(server said 535)"; code 0 means no reply came.
        std::string why = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        if (code != 0) why += " (server said " + std::to_string(code) + ")";
        return {false, why};
    }
};

SmtpMailer::SmtpMailer(Server server)
    : server_(std::move(server)), worker_(std::make_shared<Worker>()) {
    hook_ = World::Get().AddHook(World::Phase::Input, [this] { DeliverFinished(); });
}

SmtpMailer::~SmtpMailer() {
    // The hook captures `this`, so it has to go before the members do.
    World::Get().RemoveHook(hook_);
    {
        std::lock_guard lock(worker_->mutex);
        // Set under the lock so the worker cannot test its condition, miss the change and sleep
        // through the notify.
        worker_->stopping = true;
        worker_->jobs.clear();
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
}

std::string SmtpMailer::Url() const {
    return "smtp://" + server_.host + ":" + std::to_string(server_.port);
}

ServiceTask<MailResult> SmtpMailer::Send(const MailAccount& account, const MailMessage& message) {
    const uint64_t id = nextId_++;
    auto task = ServiceTask<MailResult>::Pending("mail send");
    pending_.emplace(id, task);

    // That a mail went out and where, not what the player wrote nor their address (the
    // subject carries it): the journal keeps no private text.
    Journal::Append({{"service", "mail"},
                     {"call", "send"},
                     {"server", Url()},
                     {"from", message.from},
                     {"to", message.to}});

    std::string refusal;
    // The host is pasted into the URL, where "/" would end it and "@" would turn what stands
    // before it into a user name: "a@b" would connect to b.
    if (server_.host.empty() || server_.host.find_first_of("/@ \r\n") != std::string::npos)
        refusal = "no usable mail server host";
    else if (!MailComposer::IsPlainAddress(message.from))
        refusal =
            "the sender address cannot be used: \"" + MailComposer::HeaderText(message.from) + "\"";
    else if (!MailComposer::IsPlainAddress(message.to))
        refusal = "the recipient address cannot be used: \"" +
                  MailComposer::HeaderText(message.to) + "\"";

    std::lock_guard lock(worker_->mutex);
    if (!refusal.empty()) {
        // A refusal takes the same way back as a real result, so the task completes in
        // DeliverFinished and never inside Send.
        worker_->finished.emplace_back(id, MailResult{false, refusal});
        return task;
    }
    Job job;
    job.id = id;
    job.url = Url();
    job.server = server_;
    job.account = account;
    job.from = message.from;
    job.to = message.to;
    job.payload = MailComposer::Compose(message, std::time(nullptr));
    worker_->jobs.push_back(std::move(job));
    if (!worker_->thread.joinable()) {
        // The raw pointer stays valid because the destructor joins the thread before releasing
        // `worker_`.
        Worker* w = worker_.get();
        worker_->thread = std::thread([w] { w->Run(); });
    }
    worker_->wake.notify_one();
    return task;
}

void SmtpMailer::DeliverFinished() {
    std::vector<std::pair<uint64_t, MailResult>> done;
    {
        std::lock_guard lock(worker_->mutex);
        // Swapped out so that tasks complete without the lock held; a Send made during completion
        // would otherwise deadlock on this mutex.
        done.swap(worker_->finished);
    }
    for (auto& [id, result] : done) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        // Moved out and erased before Complete, so no iterator into `pending_` is in use if
        // completion adds another send.
        ServiceTask<MailResult> task = std::move(it->second);
        pending_.erase(it);
        if (!result.ok) Debug::LogWarning("mail to " + Url() + " not sent: " + result.error);
        task.Complete(std::move(result));
    }
}

}  // namespace quill
