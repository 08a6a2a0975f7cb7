/*
 * Fetches a JSON list of versions and logs how the running app compares with one entry of it.
 * Start launches DownloadFile, which resolves the address, waits for the reply, parses it into
 * rootObject and then picks the entry by position. Each step that fails logs its reason and ends
 * the coroutine, so the final verdict is logged only when all of them succeed.
 */
#include "game/social/MDownload.h"

#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "kit/settings/VornixSettings.h"

namespace quill {

namespace {

std::string VersionText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

MDownload::RootObject MDownload::Parse(const std::string& text) {
    // With exceptions turned off, bad JSON comes back as a discarded value. It can then be
    // reported as invalid_argument, the one type DownloadFile catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::invalid_argument("version document: not a JSON object");
    RootObject root;
    // A missing or null list is accepted as empty; DownloadFile then reports that the platform has
    // no entry.
    if (!doc.contains("MPlatform") || doc["MPlatform"].is_null()) return root;
    const nlohmann::json& list = doc["MPlatform"];
    if (!list.is_array()) throw std::invalid_argument("version document: MPlatform is not a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        const std::string where = "version document: MPlatform[" + std::to_string(i) + "]";
        if (!e.is_object()) throw std::invalid_argument(where + " is not an object");
        MPlatform p;
        // An absent member keeps its default, but one that is present with null is the wrong kind
        // and throws.
        if (e.contains("platformname")) {
            if (!e["platformname"].is_string())
                throw std::invalid_argument(where + ".platformname is not a text");
            p.platformname = e["platformname"].get<std::string>();
        }
        if (e.contains("version")) {
            if (!e["version"].is_number())
                throw std::invalid_argument(where + ".version is not a number");
            p.version = e["version"].get<double>();
        }
        root.MPlatform.push_back(std::move(p));
    }
    return root;
}

std::optional<double> MDownload::ParseVersion(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // The whole text must be consumed: "1.0.0" stops at the second dot, after "1.0", and so gives
    // nothing.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// The choice goes by place in the list, so the document's order matters and platformname is not
// consulted.
size_t MDownload::EntryIndexFor(const std::string& platform) {
    return platform == "Android" ? 0 : 1;
}

std::string MDownload::Address(const std::string& url) {
    if (url.empty() || url.front() != '/') return url;
    if (VornixSettings::Load().PublisherApiOffline()) return "";
    // Trailing slashes are dropped because the path brings its own: a base ending in "/" and
    // "/v1/version" join with a single slash.
    std::string base = VornixSettings::Load().PublisherApiBase();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + url;
}

void MDownload::Start() {
    StartCoroutine(DownloadFile());
}

Routine MDownload::DownloadFile() {
    const std::string address = Address(url);
    if (address.empty()) {
        Debug::Log("version check: no publisher API in this run; nothing downloaded");
        co_return;
    }
    // The callback holds its own share of this box, so it has a valid place to write even if the
    // coroutine's frame is gone by then.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    HttpClient::Main().Get(
        address, [answer](const HttpResponse& r) { *answer = r; }, this);
    // Polled once per frame (no capturing predicate: GCC 12 destroys those twice in co_await).
    while (!answer->has_value()) co_yield nullptr;
    const HttpResponse& r = **answer;
    if (!r.ok()) {
        Debug::LogError(r.Describe());
        co_return;
    }
    Debug::Log(r.body);
    try {
        // Assigned only when the whole document parses; on a throw rootObject keeps its earlier
        // content.
        rootObject = Parse(r.body);
    } catch (const std::invalid_argument& e) {
        Debug::LogError(std::string(e.what()) + " (" + url + ")");
        co_return;
    }
    Debug::Log(std::to_string(rootObject.MPlatform.size()));
    for (const MPlatform& p : rootObject.MPlatform) Debug::Log(VersionText(p.version));

    const std::optional<double> appVersion = ParseVersion(Application::version);
    if (!appVersion) {
        Debug::LogError("Application Version is not a number: \"" + Application::version + "\"");
        co_return;
    }
    Debug::Log("Application Version is   =" + VersionText(*appVersion));
    const size_t index = EntryIndexFor(Application::platform);
    if (index >= rootObject.MPlatform.size()) {
        Debug::LogError("version document has no entry " + std::to_string(index) + " for " +
                        Application::platform);
        co_return;
    }
    // Any difference counts, in either direction: app 1.5 against entry 2 and app 2 against entry
    // 1.5 both log "Show Ads".
    Debug::Log(*appVersion != rootObject.MPlatform[index].version ? "Show Ads" : "Don't Show Ad");
}

namespace {
Registration<MDownload, Behaviour> mDownloadType("MDownload", [](auto& t) {
    t.Field("url", &MDownload::url);
    t.template ReadOnly<int>("platformCount",
                             [](const MDownload& d) { return int(d.rootObject.MPlatform.size()); });
    t.Method("DownloadFile", &MDownload::DownloadFile);
});
}  // namespace

}  // namespace quill
