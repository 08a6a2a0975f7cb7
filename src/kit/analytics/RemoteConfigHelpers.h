#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace quill {

class HttpClient;

// Fetches the app's remote configuration and A/B-test assignment from the publisher API
// ("<publisher API>/v1/abtests/<package>", signed over that address), merges the answer with the
// on-disk Cache and overwrites the registered switches with the remote values. Static state,
// main thread only; the request never blocks a frame.
//
// Values are JSON: a fetched value is a double (a JSON number), a bool, or a text (anything
// else: strings as they are, other JSON as its compact text). A registered default keeps the
// type it was registered with until a remote value replaces it.
class RemoteConfigHelpers {
public:
    using Json = nlohmann::ordered_json;
    using Callback = std::function<void()>;

    static constexpr const char* KEY_ID = "id";
    static constexpr const char* KEY_NAME = "name";
    static constexpr const char* KEY_START_TS = "startTs";
    static constexpr const char* KEY_END_TS = "endTs";
    static constexpr const char* KEY_COHORT = "cohort";
    static constexpr const char* KEY_APP_ID = "app_id";
    static constexpr const char* KEY_TYPE = "type";
    static constexpr const char* KEY_OS = "os";
    static constexpr const char* KEY_BUILD = "build";
    static constexpr const char* KEY_STATUS = "status";
    static constexpr const char* KEY_QUALITY = "quality";
    static constexpr const char* KEY_LAST_UPDATE_USERID = "lastUpdateUserId";
    static constexpr const char* KEY_UPDATE_TIME = "updateTime";
    static constexpr const char* KEY_PARAMS = "params";
    static constexpr const char* KEY_PARAM_NAME = "param_name";
    static constexpr const char* KEY_PARAM_VALUE = "param_value";
    static constexpr const char* VALUE_CONFIG = "CONFIG";
    static constexpr const char* VALUE_ABTEST = "ABTEST";
    static constexpr const char* VALUE_CANCELED = "CANCELED";

    // Once per run (later calls do nothing): the request address from the settings and the
    // package identifier, and the cache file made ready.
    static void Initialize();
    static bool isInit() { return isInit_; }

    // Initialises if needed, then registers every pair. A key registered before throws
    // std::invalid_argument (the pairs before it stay registered).
    static void SetDefaultValues(const std::map<std::string, Json>& defaultValues);
    // The same, keeping the caller's order.
    static void SetDefaultValues(const std::vector<std::pair<std::string, Json>>& defaultValues);
    // Sends the request; `callback` runs exactly once, in a later frame, after success or
    // failure. On success the cache is merged with the answer, applied and saved; on failure
    // (no answer, a non-2xx answer, an answer that cannot be used) the cache as it is now is
    // applied, so values come from the cache, else from the defaults.
    static void FetchVariables(Callback callback);
    static const std::map<std::string, Json>& GetValuesDictionary() { return _variables; }
    // The current value; null for an empty key. A key never registered throws
    // std::out_of_range.
    static Json GetValueByKey(const std::string& key);

    // ---- the steps, public for the tests ----
    static void GetCache();
    static void GetResponse(const std::string& text);
    static void MergeCacheWithResponse();
    static void UpdateCacheConfigs();
    static void UpdateCacheAbtest();
    static void ChangeAbtestCohort();
    static void SendCohortToAnalytics();
    static void UpdateLocalConfig();
    // The cache's members in the order they are applied: every entry that is not an A/B test
    // first, in reverse cache order, then the A/B tests in cache order (the marker is no entry).
    static std::vector<std::string> SortCache();
    // Whether an A/B-test entry's "endTs" has passed. An entry without a readable end time
    // counts as expired (with a warning), so a broken entry cannot hold the assignment forever.
    static bool IsExpired(const Json& abtest);

    // A JSON value as a remote value: number -> double, bool -> bool, else text.
    static Json ToValue(const Json& value);
    // A value as analytics text: texts as they are, numbers in the culture-free short form,
    // bools "True"/"False".
    static std::string ValueText(const Json& value);

    // ---- state ----
    static const std::string& remoteConfigApi() { return _remoteConfigApi; }
    static const Json& cache() { return _cache; }
    static const std::optional<std::string>& cacheAbtestKey() { return _cacheAbtestKey; }
    static const std::optional<Json>& responseAbtest() { return _responseAbtest; }
    static const std::vector<std::string>& cacheConfigKeys() { return _cacheConfigKeys; }
    static const std::vector<Json>& responseConfigs() { return _responseConfigs; }
    static const std::string& responseInfo() { return _responseInfo; }
    static inline std::string _requestInfo;  // sent with "MultipleCohortWarning"; never filled

    // The client the request goes through (the game's shared one unless set), its timeouts, and
    // the UTC clock the A/B-test end times are compared with (the system's unless set).
    static inline HttpClient* client = nullptr;
    static inline std::chrono::milliseconds connectTimeout{10'000};
    static inline std::chrono::milliseconds timeout{30'000};
    static inline std::function<std::chrono::system_clock::time_point()> clock;

    // Back to a fresh run: nothing registered, not initialised, client and clock the system's.
    static void Reset();

private:
    static HttpClient& Client();
    static std::chrono::system_clock::time_point Now();
    static void Register(const std::string& key, const Json& value);
    static void Merge(const std::string& name, const Json& value);
    static void OnSuccess(const std::string& body);
    static void OnFailure(const std::string& why);

    static inline std::string _remoteConfigApi;
    static inline std::map<std::string, Json> _variables;
    static inline Json _cache = Json::object();
    // The cached A/B test and the cached configurations, by their member names in `_cache`.
    static inline std::optional<std::string> _cacheAbtestKey;
    static inline std::vector<std::string> _cacheConfigKeys;
    static inline std::optional<Json> _responseAbtest;
    static inline std::vector<Json> _responseConfigs;
    static inline std::string _responseInfo;
    static inline bool isInit_ = false;
};

}  // namespace quill
