/*
 * Fetches remote values over HTTP and lays them over the defaults the game registered. A good
 * answer runs GetCache, GetResponse, MergeCacheWithResponse and UpdateLocalConfig in that order,
 * then saves the merged cache; a failed fetch applies the cached entries alone. These steps share
 * static state: `_cache` is the working copy of the file, `_responseAbtest` and `_responseConfigs`
 * hold the parsed answer, and `_variables` holds what GetValueByKey returns. Keys must be
 * registered before a fetch, because merging skips names it does not know.
 */
#include "kit/analytics/RemoteConfigHelpers.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameTally.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "kit/analytics/Cache.h"
#include "kit/analytics/IsoTime.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/settings/VornixSettings.h"

namespace quill {

namespace {

using Json = RemoteConfigHelpers::Json;

constexpr const char* kPrefix = "[Remote Config] ";

// The member `key` of an entry as text: "" when absent or null, texts as they are, anything
// else as its value text.
std::string Text(const Json& node, const char* key) {
    if (!node.is_object()) return "";
    auto it = node.find(key);
    // Null is caught before ToValue, which would turn it into the text "null".
    if (it == node.end() || it->is_null()) return "";
    return RemoteConfigHelpers::ValueText(RemoteConfigHelpers::ToValue(*it));
}

// A missing or non-text type gives "", which matches neither kind of entry, so GetCache drops the
// entry and GetResponse skips it.
std::string TypeOf(const Json& node) {
    if (!node.is_object()) return "";
    auto it = node.find(RemoteConfigHelpers::KEY_TYPE);
    return it != node.end() && it->is_string() ? it->get<std::string>() : "";
}

// Entries are cached under their names; the marker's name is not free for them.
bool StorableName(const std::string& name) {
    if (name != Cache::kMarker) return true;
    Debug::LogWarning(std::string(kPrefix) + "entry named \"" + name +
                      "\" ignored: that name marks the cache file");
    return false;
}

}  // namespace

// ---- values ----

Json RemoteConfigHelpers::ToValue(const Json& value) {
    // Numbers become doubles, so a default registered as the integer 3 holds 3.0 once a remote 3
    // is merged over it.
    if (value.is_number()) return Json(value.get<double>());
    if (value.is_boolean()) return value;
    if (value.is_string()) return value;
    // Objects, arrays and null end up as their JSON text: [1,2] becomes the string "[1,2]".
    return Json(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string RemoteConfigHelpers::ValueText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_number_integer()) return value.dump();
    if (value.is_number_float()) {
        char buf[32];
        // Gives the shortest text that reads back as the same double: 42.0 gives "42", 0.5 gives
        // "0.5" and 100000.0 gives "1e+05". At most 24 characters are needed, so 32 are enough.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value.get<double>());
        if (ec == std::errc()) return std::string(buf, end);
    }
    if (value.is_null()) return "";
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// ---- set-up and registration ----

void RemoteConfigHelpers::Reset() {
    _remoteConfigApi.clear();
    _variables.clear();
    _cache = Json::object();
    _cacheAbtestKey.reset();
    _cacheConfigKeys.clear();
    _responseAbtest.reset();
    _responseConfigs.clear();
    _responseInfo.clear();
    _requestInfo.clear();
    isInit_ = false;
    client = nullptr;
    clock = nullptr;
}

HttpClient& RemoteConfigHelpers::Client() {
    return client ? *client : HttpClient::Main();
}

std::chrono::system_clock::time_point RemoteConfigHelpers::Now() {
    return clock ? clock() : std::chrono::system_clock::now();
}

void RemoteConfigHelpers::Initialize() {
    if (isInit_) return;
    std::string base = VornixSettings::Load().PublisherApiBase();
    while (!base.empty() && base.back() == '/') base.pop_back();
    _remoteConfigApi = base + "/v1/abtests/" + Application::identifier;
    Cache::Initialize();
    isInit_ = true;
}

void RemoteConfigHelpers::Register(const std::string& key, const Json& value) {
    // A duplicate throws and keeps the first value; keys registered earlier in the same
    // SetDefaultValues call stay registered.
    if (_variables.count(key))
        throw std::invalid_argument(std::string(kPrefix) + "the key \"" + key +
                                    "\" is registered twice");
    _variables.emplace(key, value);
}

void RemoteConfigHelpers::SetDefaultValues(const std::map<std::string, Json>& defaultValues) {
    Initialize();
    for (const auto& [key, value] : defaultValues) Register(key, value);
}

void RemoteConfigHelpers::SetDefaultValues(
    const std::vector<std::pair<std::string, Json>>& defaultValues) {
    Initialize();
    for (const auto& [key, value] : defaultValues) Register(key, value);
}

Json RemoteConfigHelpers::GetValueByKey(const std::string& key) {
    if (key.empty()) return Json();
    auto it = _variables.find(key);
    if (it == _variables.end())
        throw std::out_of_range(std::string(kPrefix) + "the key \"" + key +
                                "\" was never registered");
    return it->second;
}

// ---- the request ----

void RemoteConfigHelpers::FetchVariables(Callback callback) {
    auto finish = [callback] {
        if (callback)
            World::Guarded([&] { callback(); },
                           [] { return std::string("remote config callback"); });
    };
    try {
        Initialize();
        if (VornixSettings::Load().PublisherApiOffline()) {
            // As a failed fetch (the cache applies), without the warning: nothing went wrong.
            Debug::Log(std::string(kPrefix) + "Fetch KO");
            Debug::Log(std::string(kPrefix) + "no publisher API in this run; nothing fetched");
            // GetCache must come first: UpdateLocalConfig works on the `_cache` it loads.
            GetCache();
            UpdateLocalConfig();
            finish();
            return;
        }
        // The address is what gets signed, so the request must go to this same string.
        const std::string token = VornixApiHelpers::CreateToken(_remoteConfigApi);
        const std::string keyId = VornixApiHelpers::GetBitString();
        const std::string model = Application::deviceModel();
        const std::string deviceId = Application::deviceUniqueIdentifier();

        // The request's own fields: signed ones never go into the client's shared table, where
        // every later request (to any address) would carry them.
        HttpClient& http = Client();
        HttpRequest request;
        request.headers.Set("Content-Type", "application/json");
        request.headers.Set("User-Agent", model);
        request.headers.Set("Authorization", "HMAC " + keyId + " " + token);
        request.headers.Set("x-device-id", deviceId);
        request.headers.Set("x-app-build", Application::version);
        Debug::Log("_remoteConfigApi : " + _remoteConfigApi + " User-Agent : " + model +
                   " x-device-id : " + deviceId + " x-app-build : " + Application::version);

        request.method = HttpMethod::Get;
        request.url = _remoteConfigApi;
        request.connectTimeout = connectTimeout;
        request.timeout = timeout;
        http.Send(std::move(request), [finish](const HttpResponse& r) {
            if (!r.ok()) {
                std::string why = r.url + ": " + r.Describe();
                if (r.error == HttpError::None && !r.body.empty())
                    why += " (" + r.body.substr(0, 200) + ")";
                OnFailure(why);
            } else {
                // A half-applied answer is undone before the cache is applied instead.
                const auto before = _variables;
                try {
                    OnSuccess(r.body);
                } catch (const std::exception& e) {
                    // Restores the values only; the half-merged `_cache` is discarded when
                    // OnFailure loads the file again. OnSuccess saves the file near its end, so a
                    // throw before that leaves the old entries to fall back on.
                    _variables = before;
                    OnFailure(std::string("answer not used: ") + e.what());
                }
            }
            // Once, whatever happened above; an error inside it is the caller's and is
            // logged, not taken for a failed fetch.
            finish();
        });
    } catch (const std::exception& e) {
        OnFailure(std::string("request not sent: ") + e.what());
        finish();
    }
}

// Order matters: GetCache sorts out the stored entries before the merge compares them with the
// answer, and UpdateLocalConfig runs before the save, so the file is written without the fields it
// strips. An exception from a step goes to FetchVariables, which rolls back.
void RemoteConfigHelpers::OnSuccess(const std::string& body) {
    VornixAnalytics::NewDesignEvent("RemoteConfigResponseRecived", "");
    _responseInfo = body;
    Debug::Log(_responseInfo);
    GetCache();
    GetResponse(_responseInfo);
    MergeCacheWithResponse();
    UpdateLocalConfig();
    Cache::SaveCache(_cache);
    Debug::Log(std::string(kPrefix) + "Fetch OK");
}

void RemoteConfigHelpers::OnFailure(const std::string& why) {
    Debug::Log(std::string(kPrefix) + "Fetch KO");
    Debug::LogWarning(why);
    // Exceptions stop here so that FetchVariables still reaches finish() and the caller hears
    // back.
    try {
        GetCache();
        UpdateLocalConfig();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(kPrefix) + "cached values not applied: " + e.what());
    }
}

// ---- cache and response ----

void RemoteConfigHelpers::GetCache() {
    _cache = Cache::GetRoot();
    _cacheAbtestKey.reset();
    _cacheConfigKeys.clear();
    std::vector<std::string> others;
    for (auto it = _cache.begin(); it != _cache.end(); ++it) {
        // The marker stays, so the saved file still reads as a cache at the next start.
        if (it.key() == Cache::kMarker) continue;
        const std::string type = TypeOf(it.value());
        if (type == VALUE_ABTEST) {
            // If the file holds several A/B tests, the last one is tracked.
            _cacheAbtestKey = it.key();
        } else if (type == VALUE_CONFIG) {
            _cacheConfigKeys.push_back(it.key());
        } else {
            others.push_back(it.key());
        }
    }
    // Erased after the loop, because erasing from an ordered object invalidates the iterators in
    // use.
    for (const std::string& key : others) _cache.erase(key);
}

void RemoteConfigHelpers::GetResponse(const std::string& text) {
    FrameTally::Count(FrameTally::JsonTexts);
    const Json root = Json::parse(text);  // throws on text that is not JSON
    if (!root.is_object() && !root.is_array())
        throw std::invalid_argument("the answer is neither a JSON list nor an object");
    _responseAbtest.reset();
    _responseConfigs.clear();
    // Iterating an object visits its member values, so {"x": {...}} is read like [{...}] and the
    // member names are ignored.
    for (const Json& entry : root) {
        const std::string type = TypeOf(entry);
        if (type == VALUE_CONFIG) {
            _responseConfigs.push_back(entry);
        } else if (type == VALUE_ABTEST) {
            // A later A/B test replaces an earlier one: at most one is kept per answer.
            _responseAbtest = entry;
        }
    }
}

void RemoteConfigHelpers::MergeCacheWithResponse() {
    // Configs go first, so a newly adopted A/B test wins when a config has the same name.
    UpdateCacheConfigs();
    UpdateCacheAbtest();
}

void RemoteConfigHelpers::UpdateCacheConfigs() {
    // The answer's configs replace the cached ones as a set: with "a" and "b" cached and only "b"
    // answered, "a" is gone from the next save.
    for (const std::string& key : _cacheConfigKeys) _cache.erase(key);
    _cacheConfigKeys.clear();
    for (const Json& entry : _responseConfigs) {
        const std::string name = Text(entry, KEY_NAME);
        if (!StorableName(name)) continue;
        _cache[name] = entry;
    }
}

// Keeps the player in one A/B test until it ends. With "A" cached and still running, an answer
// carrying "B" leaves "A" in place, does not store "B" and sends a warning event. Once expired,
// "A" gives way to the answer's test; while running, it is removed when the answer has no test at
// all. When none is cached, the answer's test is adopted.
void RemoteConfigHelpers::UpdateCacheAbtest() {
    if (!_cacheAbtestKey) {
        ChangeAbtestCohort();
        return;
    }
    const std::string key = *_cacheAbtestKey;
    if (IsExpired(_cache[key])) {
        Debug::Log("Last A/B Test is expired");
        _cache.erase(key);
        _cacheAbtestKey.reset();
        ChangeAbtestCohort();
        return;
    }
    if (!_responseAbtest) {
        _cache.erase(key);
        _cacheAbtestKey.reset();
        return;
    }
    const std::string cachedName = Text(_cache[key], KEY_NAME);
    Debug::Log("User already affected to a valid A/B Test : " + cachedName);
    // The same test by name: the cached copy stays as it is, even if the answer's parameters
    // differ.
    if (Text(*_responseAbtest, KEY_NAME) == cachedName) return;
    Json fields = Json::object();
    fields["RequestInfo"] = _requestInfo;
    fields["ResponseInfo"] = _responseInfo;
    VornixAnalytics::NewDesignEvent("MultipleCohortWarning", nlohmann::json(fields), 0.0f);
}

void RemoteConfigHelpers::ChangeAbtestCohort() {
    if (!_responseAbtest) {
        Debug::Log("Response doesn't contain any A/B Test");
        return;
    }
    const std::string name = Text(*_responseAbtest, KEY_NAME);
    Debug::Log("Attribution changed with new A/B Test : " + name);
    if (StorableName(name)) {
        _cache[name] = *_responseAbtest;
        _cacheAbtestKey = name;
    }
    SendCohortToAnalytics();
}

void RemoteConfigHelpers::SendCohortToAnalytics() {
    if (!_responseAbtest) return;
    // Reads the answer's copy, not the cached one, since UpdateLocalConfig strips KEY_ID from
    // `_cache` entries. Id 12 and name "B" give "RemoteConfigCohort:12:B".
    VornixAnalytics::NewDesignEvent("RemoteConfigCohort:" + Text(*_responseAbtest, KEY_ID) + ":" +
                                        Text(*_responseAbtest, KEY_NAME),
                                    "");
}

bool RemoteConfigHelpers::IsExpired(const Json& abtest) {
    // A date alone is read as its midnight in UTC, so "2026-12-31" is over from the first
    // millisecond after that day begins. The exact end instant still counts as running.
    const std::string endTs = Text(abtest, KEY_END_TS);
    const auto end = IsoTime::ParseUtc(endTs);
    if (!end) {
        Debug::LogWarning(std::string(kPrefix) + "A/B Test \"" + Text(abtest, KEY_NAME) +
                          "\" has no readable endTs (\"" + endTs + "\"); treated as expired");
        return true;
    }
    // In milliseconds, like the end time: every four-digit year fits, where the clock's own
    // nanoseconds overflow before 1678 and after 2262 ("9999-12-31" is a common "never").
    return std::chrono::time_point_cast<std::chrono::milliseconds>(Now()) > *end;
}

// ---- applying ----

std::vector<std::string> RemoteConfigHelpers::SortCache() {
    // Later entries win in UpdateLocalConfig, so this order sets precedence. Configs come out
    // reversed and A/B tests last: a cache of c1, t1, c2 gives c2, c1, t1, so c1 overrides c2 and
    // t1 overrides both where they set the same name.
    std::vector<std::string> front, abtests;
    for (auto it = _cache.begin(); it != _cache.end(); ++it) {
        if (it.key() == Cache::kMarker) continue;
        if (TypeOf(it.value()) == VALUE_ABTEST) {
            abtests.push_back(it.key());
        } else {
            front.insert(front.begin(), it.key());
        }
    }
    front.insert(front.end(), abtests.begin(), abtests.end());
    return front;
}

void RemoteConfigHelpers::Merge(const std::string& name, const Json& value) {
    auto it = _variables.find(name);
    // Unregistered names are ignored, so the service can change known variables but not add new
    // ones.
    if (it != _variables.end()) it->second = ToValue(value);
}

void RemoteConfigHelpers::UpdateLocalConfig() {
    for (const std::string& key : SortCache()) {
        Json& entry = _cache[key];
        if (!entry.is_object()) continue;
        // Stripped before the find below, as erasing from an ordered object would invalidate its
        // iterators. Type, name and end time stay, since the next fetch needs them from the saved
        // file.
        for (const char* strip : {KEY_ID, KEY_START_TS, KEY_COHORT, KEY_APP_ID, KEY_UPDATE_TIME})
            entry.erase(strip);
        if (auto params = entry.find(KEY_PARAMS); params != entry.end()) {
            // A KEY_PARAMS member of another kind applies nothing, and the single-parameter form
            // is not tried either.
            if (params->is_object())
                for (auto p = params->begin(); p != params->end(); ++p) Merge(p.key(), p.value());
        } else {
            auto value = entry.find(KEY_PARAM_VALUE);
            Merge(Text(entry, KEY_PARAM_NAME), value == entry.end() ? Json() : *value);
        }
    }
}

}  // namespace quill
