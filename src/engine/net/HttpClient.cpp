/*
 * Sends HTTP requests through a worker and hands each answer to its callback from a hook in the
 * world's Input phase. A send is first recorded in `pending_` under a new id; its address is then
 * checked, and it either goes to the worker with the default headers merged in or waits in
 * `refused_` as a failed response. Both kinds of result meet in DeliverFinished. An entry in
 * `pending_` is the right to a callback: delivering or cancelling removes it, so no id is answered
 * twice.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/FrameTally.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace quill {

namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Copies the part out because curl allocates the string and it must go back through `curl_free`. A
// part that is missing gives "".
std::string Part(CURLU* u, CURLUPart part) {
    char* s = nullptr;
    if (curl_url_get(u, part, &s, 0) != CURLUE_OK || !s) return "";
    std::string out(s);
    curl_free(s);
    return out;
}

bool IsLoopback(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]") return true;
    // curl hands back IPv4 addresses normalised to dotted decimal.
    if (!host.starts_with("127.")) return false;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// The address without its query, for log lines.
std::string ForLog(const std::string& url) {
    // Without a "?" `find` gives npos and the whole address is kept.
    return url.substr(0, url.find('?'));
}

}  // namespace

HttpClient::HttpClient() {
    hook_ = World::Get().AddHook(World::Phase::Input, [this] { DeliverFinished(); });
}

HttpClient::~HttpClient() {
    worker_.Stop();
    World::Get().RemoveHook(hook_);
}

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

void HttpClient::SetDefaultHeader(const std::string& name, const std::string& value) {
    defaults_.Set(name, value);
}

bool HttpClient::RemoveDefaultHeader(std::string_view name) {
    return defaults_.Remove(name);
}

std::string HttpClient::CheckAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return "out of memory";
    // With flags 0 curl guesses no scheme, so an address without one fails here.
    if (curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return "malformed address '" + ForLog(url) + "'";
    const std::string scheme = Part(u.get(), CURLUPART_SCHEME);
    if (scheme == "https") return "";
    if (scheme != "http") return "unsupported scheme '" + scheme + "' in '" + ForLog(url) + "'";
    if (!IsLoopback(Part(u.get(), CURLUPART_HOST)))
        return "plain http is only allowed to loopback hosts: '" + ForLog(url) + "'";
    return "";
}

uint64_t HttpClient::Send(HttpRequest request, Callback done, const Object* owner) {
    // Only the owner's id is kept, so the owner may be destroyed while the request runs; 0 means
    // no owner.
    return SendOwned(std::move(request), std::move(done), owner ? owner->GetInstanceID() : 0);
}

uint64_t HttpClient::SendOwned(HttpRequest request, Callback done, uint64_t ownerId) {
    const uint64_t id = nextId_++;
    FrameTally::Count(FrameTally::HttpSends);
    // Method and URL are copied before `request` is moved away, for log labels and for the
    // cancelled answer in Shutdown.
    pending_[id] = {std::move(done), ownerId, request.method, request.url};
    if (std::string why = CheckAddress(request.url); !why.empty()) {
        HttpResponse r;
        r.id = id;
        r.method = request.method;
        r.url = request.url;
        r.error = HttpError::Invalid;
        r.errorText = std::move(why);
        // Queued, not delivered here, so the callback never runs before the caller has the id.
        refused_.push_back(std::move(r));
        return id;
    }
    HttpHeaders fields = defaults_;
    // The request's own fields are applied over the defaults, so they win.
    fields.Override(request.headers);
    request.headers = std::move(fields);
    worker_.Start();
    worker_.Submit(id, std::move(request));
    return id;
}

uint64_t HttpClient::Get(std::string url, Callback done, const Object* owner) {
    HttpRequest r;
    r.url = std::move(url);
    return Send(std::move(r), std::move(done), owner);
}

uint64_t HttpClient::Post(std::string url, std::string body, Callback done, const Object* owner) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    return Send(std::move(r), std::move(done), owner);
}

uint64_t HttpClient::Put(std::string url, std::string body, Callback done, const Object* owner) {
    HttpRequest r;
    r.method = HttpMethod::Put;
    r.url = std::move(url);
    r.body = std::move(body);
    return Send(std::move(r), std::move(done), owner);
}

bool HttpClient::Cancel(uint64_t id) {
    if (!pending_.erase(id)) return false;
    // A response already taken into a batch is not found here; Deliver drops it because its
    // `pending_` entry is gone.
    std::erase_if(refused_, [id](const HttpResponse& r) { return r.id == id; });
    worker_.Abort(id);
    return true;
}

void HttpClient::Deliver(HttpResponse& r) {
    auto it = pending_.find(r.id);
    if (it == pending_.end()) return;  // cancelled meanwhile
    Pending p = std::move(it->second);
    // Erased before the callback runs, since the callback may itself send or cancel and so change
    // the map.
    pending_.erase(it);
    // The component that asked is gone: its answer has nobody to go to.
    if (p.ownerId && !Object::FindById(p.ownerId)) return;
    if (!p.done) return;
    FrameTally::Timed timed(FrameTally::HttpCompletions);
    World::Guarded([&] { p.done(r); },
                   [&] {
                       return std::string("HTTP callback of ") + MethodName(p.method) + " " +
                              ForLog(p.url);
                   });
}

void HttpClient::DeliverFinished() {
    std::vector<HttpResponse> batch;
    // Swapping leaves `refused_` empty, so a request refused during a callback waits for the next
    // pass and cannot disturb this loop.
    batch.swap(refused_);
    for (HttpResponse& r : worker_.TakeFinished()) batch.push_back(std::move(r));
    for (HttpResponse& r : batch) Deliver(r);
}

void HttpClient::Shutdown() {
    // Ids are noted before any callback runs, so requests sent by callbacks are not cancelled
    // below. Sorting gives sending order, as ids only grow.
    std::vector<uint64_t> before;
    for (const auto& [id, p] : pending_) before.push_back(id);
    std::sort(before.begin(), before.end());
    worker_.Stop();
    DeliverFinished();
    // Nothing of those should be left, but a request must never vanish without its callback.
    // (Requests the callbacks just sent are new and run on a fresh thread.)
    for (uint64_t id : before) {
        // Looked up afresh each time, because an earlier callback may have cancelled this id.
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        HttpResponse r;
        r.id = id;
        r.method = it->second.method;
        r.url = it->second.url;
        r.error = HttpError::Cancelled;
        r.errorText = "cancelled";
        Deliver(r);
    }
}

}  // namespace quill
