#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/HttpWorker.h"
#include "engine/scene/Ref.h"

namespace quill {

class Object;

// The engine's HTTP client. Requests are queued from the main thread and run on one network
// thread; their callbacks run on the main thread during a frame (the Input phase), guarded, so
// nothing a frame does ever waits on the network. Main thread only.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Installs the frame hook (it survives World::Reset). The network thread starts with the
    // first request.
    HttpClient();
    // Stops the thread; callbacks not yet run are dropped. Call Shutdown() to have them run.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The game's shared client.
    static HttpClient& Main();

    // Fields sent with every request from now on; a request's own fields win by name. Each
    // request takes a copy when it is sent, so a later change never reaches it.
    void SetDefaultHeader(const std::string& name, const std::string& value);
    bool RemoveDefaultHeader(std::string_view name);
    void ClearDefaultHeaders() { defaults_.Clear(); }
    const HttpHeaders& defaultHeaders() const { return defaults_; }

    // Queues a request and returns its id. `done` runs exactly once in a later frame, unless the
    // request is cancelled or `owner` (a game object or component) is gone by then. Plain http
    // is refused except to loopback hosts; refusals also arrive through `done`.
    uint64_t Send(HttpRequest request, Callback done, const Object* owner = nullptr);
    // The same with a weak handle; a handle to something already gone drops the answer too.
    template <class T>
    uint64_t Send(HttpRequest request, Callback done, const Ref<T>& owner) {
        return SendOwned(std::move(request), std::move(done), owner.rawId());
    }
    uint64_t Get(std::string url, Callback done, const Object* owner = nullptr);
    uint64_t Post(std::string url, std::string body, Callback done, const Object* owner = nullptr);
    uint64_t Put(std::string url, std::string body, Callback done, const Object* owner = nullptr);

    // Drops a request whose callback has not run; the callback never runs. False if unknown.
    bool Cancel(uint64_t id);

    // Stops the network thread now. Requests queued or in flight finish as "cancelled"; their
    // callbacks, and those of answers not yet handed over, run before this returns. A later
    // Send starts the thread again.
    void Shutdown();

    // Runs the callbacks of finished requests. The frame hook calls it; so does Shutdown.
    void DeliverFinished();

    // Requests whose callback has not run yet.
    size_t pendingCount() const { return pending_.size(); }
    // Of those, the ones already finished and waiting for the next frame.
    size_t finishedCount() const { return worker_.finishedCount() + refused_.size(); }

    // Why `url` may not be sent ("" when it may): only http and https, plain http only to
    // 127.0.0.0/8, ::1 and localhost.
    static std::string CheckAddress(const std::string& url);

private:
    struct Pending {
        Callback done;
        uint64_t ownerId = 0;  // 0 = no owner
        HttpMethod method;
        std::string url;
    };
    uint64_t SendOwned(HttpRequest request, Callback done, uint64_t ownerId);
    void Deliver(HttpResponse& r);

    HttpWorker worker_;
    HttpHeaders defaults_;
    std::unordered_map<uint64_t, Pending> pending_;
    std::vector<HttpResponse> refused_;  // answered without the network, delivered next frame
    uint64_t nextId_ = 1;
    int hook_ = 0;
};

}  // namespace quill
