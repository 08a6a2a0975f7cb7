/*
 * Plays the Facebook service on the local machine: an accepted call is journaled, its result is
 * put together at once, and the callback is queued for later. Init is the gate, and its flag is
 * set only by the queued step, so a call made right after Init, before the queue has run, is still
 * refused. Login sets its own flag at once, and "/me" requests depend on it.
 */
#include "services/social/FacebookLocal.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/Digest.h"
#include "services/core/ServiceQueue.h"
#include "services/journal/Journal.h"
#include "services/social/FacebookCalls.h"

namespace quill {

namespace {

bool IsWebAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s = scheme;
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
    }
    return false;
}

FacebookResult Failed(std::string error) {
    return FacebookResult{std::move(error), false, ""};
}

// "/me?fields=id,name" -> path "/me", fields {id, name}.
void SplitQuery(const std::string& query, std::string& path, std::vector<std::string>& fields) {
    const size_t q = query.find('?');
    // Without a '?', q is npos and substr takes the whole query as the path.
    path = query.substr(0, q);
    if (q == std::string::npos) return;
    std::stringstream params(query.substr(q + 1));
    std::string param;
    while (std::getline(params, param, '&')) {
        // Searching at position 0 only makes this a starts-with test; the 7 below is the length of
        // "fields=".
        if (param.rfind("fields=", 0) != 0) continue;
        std::stringstream list(param.substr(7));
        std::string f;
        while (std::getline(list, f, ',')) fields.push_back(f);
    }
}

}  // namespace

// The id is derived from the device id, so the same device id gives the same user again; 16 hex
// digits are the first 8 bytes of the digest.
FacebookLocal::FacebookLocal()
    : userId(Digest::Hex(Digest::Sha256("facebook user " + Application::deviceUniqueIdentifier()))
                 .substr(0, 16)) {}

FacebookLocal::~FacebookLocal() {
    // The step queued by Init captures this, so it must not run once the object is gone.
    ServiceQueue::Cancel(this);
}

void FacebookLocal::Answer(const char* what, FacebookCallback callback, FacebookResult result) {
    // With no callback nothing is queued, but the journal entry and state changes already made by
    // the caller stay.
    if (!callback) return;
    ServiceQueue::Post(this, what, [callback = std::move(callback), result = std::move(result)] {
        callback(result);
    });
}

void FacebookLocal::Init(
    const std::string& appId, const std::string& locale, std::function<void()> onInitComplete,
    std::function<void(bool)> /*onHideUnity: no dialog ever covers the game*/) {
    Journal::Append(FacebookCalls::Init(appId, locale));
    // Whether the app id is usable is worked out now, because appId is only a reference and may be
    // gone when the step runs.
    ServiceQueue::Post(this, "Facebook init",
                       [this, ok = !appId.empty(), done = std::move(onInitComplete)] {
                           // A later Init with an empty id does not undo an earlier success. The
                           // flag is set before done runs, so the callback already sees the
                           // result.
                           initialized_ = initialized_ || ok;
                           if (done) done();
                       });
}

void FacebookLocal::ActivateApp() {
    if (!initialized_) {
        // There is no callback to carry an error, so the refusal goes to the log.
        Debug::LogError(std::string("Facebook: app activation refused: ") + kNotInitialized);
        return;
    }
    Journal::Append(FacebookCalls::ActivateApp());
}

void FacebookLocal::ShareLink(const std::string& contentUrl, const std::string& title,
                              const std::string& description, const std::string& photoUrl,
                              FacebookCallback callback) {
    if (!initialized_)
        return Answer("Facebook share", std::move(callback), Failed(kNotInitialized));
    // Both refusals come before the journal entry, so a refused share leaves none.
    if (!IsWebAddress(contentUrl))
        return Answer("Facebook share", std::move(callback),
                      Failed("the shared link is not an http(s) address"));
    Journal::Append(FacebookCalls::ShareLink(contentUrl, title, description, photoUrl));
    FacebookResult r;
    if (dialogsPost) {
        // The counter is shared with app requests: a share followed by an app request gives
        // "<userId>_1" and then "2".
        r.rawResult = nlohmann::json{{"postId", userId + "_" + std::to_string(++posts_)}}.dump();
    } else {
        r.cancelled = true;
    }
    Answer("Facebook share", std::move(callback), std::move(r));
}

void FacebookLocal::AppRequest(const std::string& message, const std::vector<std::string>& filters,
                               FacebookCallback callback) {
    if (!initialized_)
        return Answer("Facebook app request", std::move(callback), Failed(kNotInitialized));
    Journal::Append(FacebookCalls::AppRequest(message, filters));
    FacebookResult r;
    if (dialogsPost) {
        r.rawResult =
            nlohmann::json{{"request", std::to_string(++posts_)}, {"to", nlohmann::json::array()}}
                .dump();
    } else {
        r.cancelled = true;
    }
    Answer("Facebook app request", std::move(callback), std::move(r));
}

void FacebookLocal::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                             FacebookCallback callback) {
    if (!initialized_)
        return Answer("Facebook login", std::move(callback), Failed(kNotInitialized));
    Journal::Append(FacebookCalls::LogIn(permissions));
    // Set here and not in the queued answer, so an API call made right after this one already
    // finds the player logged in.
    loggedIn_ = true;
    FacebookResult r;
    r.rawResult = nlohmann::json{{"user_id", userId}, {"granted_permissions", permissions}}.dump();
    Answer("Facebook login", std::move(callback), std::move(r));
}

void FacebookLocal::API(const std::string& query, const std::string& method,
                        const std::map<std::string, std::string>& /*form: "/me" reads none*/,
                        FacebookCallback callback) {
    if (!initialized_)
        return Answer("Facebook Graph request", std::move(callback), Failed(kNotInitialized));
    // Journaled before the path and login checks, so requests that fail those are in the journal
    // too.
    Journal::Append(FacebookCalls::GraphRequest(query, method));
    std::string path;
    std::vector<std::string> fields;
    SplitQuery(query, path, fields);
    if (path != "/me")
        return Answer("Facebook Graph request", std::move(callback),
                      Failed("unknown path " + path));
    if (!loggedIn_)
        return Answer("Facebook Graph request", std::move(callback),
                      Failed("no player is logged in"));
    // Covers both "/me" and "/me?fields=", since splitting an empty list adds no field.
    if (fields.empty()) fields = {"id", "name"};
    nlohmann::ordered_json me = nlohmann::ordered_json::object();
    for (const std::string& f : fields) {
        // A field with an unknown name gets an empty value and is dropped like an unset email. The
        // others keep the order in which they were asked for.
        const std::string value = f == "id"      ? userId
                                  : f == "name"  ? userName
                                  : f == "email" ? userEmail
                                                 : "";
        if (!value.empty()) me[f] = value;
    }
    Answer("Facebook Graph request", std::move(callback), FacebookResult{"", false, me.dump()});
}

}  // namespace quill
