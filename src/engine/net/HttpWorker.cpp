/*
 * Runs HTTP requests as libcurl transfers on one thread. Submit, Abort and Stop leave work or a
 * flag under mutex_ and wake the loop in Run, which takes it all in one go, starts transfers with
 * Begin and turns completed ones into responses with Finish. Responses collect in finished_ until
 * TakeFinished swaps them out. Start must come before Submit, since it creates the multi handle
 * that Submit wakes. Apart from the wakeup call, that handle is used by the network thread alone
 * while it runs.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/core/BackgroundThread.h"

namespace quill {

// One request in progress. It lives on the heap at a fixed address because curl holds raw pointers
// into it: the request body, the error buffer and the response that the callbacks fill.
struct HttpWorker::Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* fields = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    bool tooLarge = false;

    // The easy handle goes first because it still refers to the field list. A handle that was
    // added to the multi handle must be removed from it before this runs, as Run does.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(fields);
    }
};

namespace {

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

// curl may deliver a body in many pieces, so the limit is tested against the sum before appending.
// With 33,554,000 bytes held, a piece of 1,000 would pass the limit of 33,554,432 and is refused;
// a body of exactly the limit is kept.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpResponse*>(user);
    const size_t n = size * count;
    if (r->body.size() + n > HttpWorker::kMaxBody) {
        r->errorText = "answer body larger than " + std::to_string(HttpWorker::kMaxBody) + " bytes";
        return 0;  // aborts the transfer with a write error
    }
    r->body.append(data, n);
    return n;
}

std::string Trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// curl calls this once per header line, line ending included. It must return n even for lines it
// ignores, because any other count aborts the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<HttpResponse*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    // A status line starts a new answer (after a 100 Continue): forget the earlier fields.
    if (line.starts_with("HTTP/")) {
        r->headers.Clear();
        return n;
    }
    // Only the first colon splits, so "Date: 10:20:30" gives the value "10:20:30". The blank line
    // that ends the block has no colon and is skipped here.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return n;
    try {
        r->headers.Add(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    } catch (const std::invalid_argument&) {
        // A malformed field from the server is not worth failing the answer for.
    }
    return n;
}

// Codes not listed become Transport, among them TLS failures and the write error that OnBody
// causes by returning 0.
HttpError Classify(CURLcode c) {
    switch (c) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::Invalid;
        default:
            return HttpError::Transport;
    }
}

}  // namespace

// Destroying a std::thread that is still joinable would terminate the program, so it is joined
// here. Answers nobody took are lost with the object.
HttpWorker::~HttpWorker() {
    Stop();
}

void HttpWorker::Start() {
    if (running()) return;
    // Not thread-safe in every libcurl build, so once, before any thread of ours exists.
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // multi_ and stopping_ are set before the thread exists, so Run sees them without a lock.
    // Clearing stopping_ is what lets a worker that was stopped start again.
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void HttpWorker::Submit(uint64_t id, HttpRequest request) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({id, std::move(request)});
    }
    // A wakeup sent while the thread is not polling makes its next poll return at once, so a job
    // queued just after Run emptied the queues does not wait out the poll.
    curl_multi_wakeup(Multi(multi_));
}

void HttpWorker::Abort(uint64_t id) {
    // Nothing to drop once stopped: Stop has already turned open requests into cancelled answers.
    if (!running()) return;
    {
        std::lock_guard lock(mutex_);
        aborts_.push_back(id);
    }
    curl_multi_wakeup(Multi(multi_));
}

void HttpWorker::Stop() {
    if (!running()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(Multi(multi_));
    // Run still uses the multi handle while it cancels transfers, so the handle is freed only
    // after the join. finished_ is left alone, and TakeFinished can still collect the cancelled
    // answers afterwards.
    thread_.join();
    curl_multi_cleanup(Multi(multi_));
    multi_ = nullptr;
}

std::vector<HttpResponse> HttpWorker::TakeFinished() {
    std::vector<HttpResponse> out;
    std::lock_guard lock(mutex_);
    out.swap(finished_);
    return out;
}

size_t HttpWorker::finishedCount() const {
    std::lock_guard lock(mutex_);
    return finished_.size();
}

// Takes mutex_, which is not recursive, so it must not be called with the lock held.
void HttpWorker::Post(HttpResponse r) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(r));
}

// ---- the network thread ----

void HttpWorker::Run() {
    MarkBackgroundThread("network");
    std::vector<Transfer*> active;
    for (;;) {
        std::vector<Job> jobs;
        std::vector<uint64_t> aborts;
        bool stop;
        {
            std::lock_guard lock(mutex_);
            jobs.swap(queued_);
            aborts.swap(aborts_);
            stop = stopping_;
        }
        // Aborts apply both to running transfers and to jobs from the same batch, so a request
        // submitted and aborted between two passes never starts. An id whose answer is already in
        // finished_ matches nothing here, and that answer stays.
        const auto aborted = [&](uint64_t id) {
            return std::find(aborts.begin(), aborts.end(), id) != aborts.end();
        };
        std::erase_if(active, [&](Transfer* t) {
            if (!aborted(t->job.id)) return false;
            curl_multi_remove_handle(Multi(multi_), t->easy);
            delete t;
            return true;
        });
        std::erase_if(jobs, [&](const Job& j) { return aborted(j.id); });
        // Comes after the aborts, so a request aborted just before the stop is dropped and not
        // reported as cancelled.
        if (stop) {
            for (Transfer* t : active) {
                curl_multi_remove_handle(Multi(multi_), t->easy);
                PostCancelled(t->job);
                delete t;
            }
            for (const Job& j : jobs) PostCancelled(j);
            return;
        }
        for (Job& j : jobs) Begin(std::move(j), active);

        int running = 0;
        curl_multi_perform(Multi(multi_), &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(Multi(multi_), &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // Copied out first: removing the easy handle invalidates the message m points to.
            const CURLcode code = m->data.result;
            curl_multi_remove_handle(Multi(multi_), t->easy);
            std::erase(active, t);
            Finish(t, code);
        }
        // Sleeps until a socket is ready, a curl timer is due, or Submit/Abort/Stop wakes us.
        curl_multi_poll(Multi(multi_), nullptr, 0, 1000, nullptr);
    }
}

// Hands the transfer to `active` only once curl has accepted it. On either failure the unique_ptr
// frees it, and an error answer is posted so that the request still gets its one response.
void HttpWorker::Begin(Job job, std::vector<Transfer*>& active) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    const HttpRequest& rq = t->job.request;
    HttpResponse& rs = t->response;
    rs.id = t->job.id;
    rs.method = rq.method;
    rs.url = rq.url;

    CURL* e = t->easy = curl_easy_init();
    if (!e) {
        rs.error = HttpError::Transport;
        rs.errorText = "curl_easy_init failed";
        Post(std::move(rs));
        return;
    }
    // Lets Run get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_URL, rq.url.c_str());
    // Without this, curl may use signals for timeouts during name lookup, which does not go well
    // with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed, as curl's default is left in place: a 3xx answer arrives with
    // its own status and fields.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy from the environment must not catch loopback traffic to the dev server.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(rq.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(rq.timeout.count()));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &rs);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &rs);
    switch (rq.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Put:
            // Changes only the method name; the body is set up by the POST options below.
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            [[fallthrough]];
        case HttpMethod::Post:
            // curl does not copy this body. It reads from t->job, which therefore has to outlive
            // the transfer. The explicit size lets the body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, rq.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(rq.body.size()));
            break;
    }
    bool hasExpect = false;
    for (const auto& [name, value] : rq.headers) {
        hasExpect |= HttpHeaders::SameName(name, "Expect");
        // "Name;" is curl's way to send a field with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->fields = curl_slist_append(t->fields, line.c_str());
    }
    // Bodies are small; waiting for "100 Continue" would only add a round trip.
    if (!hasExpect) t->fields = curl_slist_append(t->fields, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->fields);

    if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
        rs.error = HttpError::Transport;
        rs.errorText = "could not start the transfer";
        Post(std::move(rs));
        return;
    }
    active.push_back(t.release());
}

// Takes ownership of t, which Run has already removed from the multi handle and from `active`.
void HttpWorker::Finish(Transfer* t, int curlCode) {
    std::unique_ptr<Transfer> owned(t);
    HttpResponse& r = t->response;
    const auto code = CURLcode(curlCode);
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.error = Classify(code);
    if (r.error != HttpError::None) {
        // OnBody already said why when it stopped a too-large answer.
        if (r.errorText.empty())
            r.errorText = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        // A failed transfer may have received part of a body; it is dropped so that nobody takes
        // it for a whole one. The status stays, if one had arrived.
        r.body.clear();
    }
    Post(std::move(r));
}

void HttpWorker::PostCancelled(const Job& job) {
    HttpResponse r;
    r.id = job.id;
    r.method = job.request.method;
    r.url = job.request.url;
    r.error = HttpError::Cancelled;
    r.errorText = "cancelled";
    Post(std::move(r));
}

}  // namespace quill
