#pragma once
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace quill {

// The network thread: one libcurl multi handle driven by curl_multi_poll and woken by
// curl_multi_wakeup when work arrives. Requests come in and responses go out through queues
// under one short-held lock; no callback ever runs here. Owned by HttpClient.
class HttpWorker {
public:
    // Largest answer body kept; a bigger one fails as a transport error.
    static constexpr size_t kMaxBody = 32u << 20;

    HttpWorker() = default;
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // Starts the thread if it is not running.
    void Start();
    bool running() const { return thread_.joinable(); }
    // `request.headers` are the final fields (defaults already applied). Start() first.
    void Submit(uint64_t id, HttpRequest request);
    // Drops a request: its transfer is abandoned and nothing is reported for it.
    void Abort(uint64_t id);
    // Joins the thread. Everything queued or in flight is reported as cancelled.
    void Stop();

    std::vector<HttpResponse> TakeFinished();
    size_t finishedCount() const;

private:
    struct Job {
        uint64_t id;
        HttpRequest request;
    };
    struct Transfer;

    void Run();
    void Begin(Job job, std::vector<Transfer*>& active);
    void Finish(Transfer* t, int curlCode);
    void PostCancelled(const Job& job);
    void Post(HttpResponse r);

    void* multi_ = nullptr;  // CURLM*, kept opaque so users need no curl header
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Job> queued_;
    std::vector<uint64_t> aborts_;
    std::vector<HttpResponse> finished_;
    bool stopping_ = false;
};

}  // namespace quill
