#pragma once
#include <chrono>
#include <map>
#include <string>

namespace quill {

class HttpClient;

// The publisher's own tracking endpoint: every event becomes one signed JSON record posted to
// "<publisher API>/v1/tracking"; the endpoint may answer a "name:value" funnel pair, which is
// kept by VornixFunnel. A post never blocks a frame; a failed one is logged and lost (nothing is
// retried or queued). Every post is journaled as {"service":"tracking","call":"post","evt",
// "value"}. Static state, main thread only.
class VornixApiAnalytics {
public:
    using UserInfo = std::map<std::string, std::string>;

    // Asks for the advertising id (when it arrives: `_idfa` := it, then the "ga_user" event with
    // the start time), and loads the funnel store.
    static void Initialize();
    // Adds "bundle_id", "user_id", "session_id", "idfa", "os" and "build" to `parameters`.
    static UserInfo GetUserInfo(UserInfo parameters = {});
    // Posts one record with one metric {evt, value, ts = Unix seconds now}.
    static void NewEvent(const std::string& eventName, const std::string& value);
    // A successful answer: the funnel pair (VornixFunnel::ParseFunnel; throws on no ":").
    static void ParseResponse(const std::string& response);
    static std::string GetFunnelValue(const std::string& varName);

    // "<publisher API host>/v1/tracking"; filled from the settings on first use when empty.
    static inline std::string AnalyticsUrl;
    // The advertising id as last received; empty until it arrives.
    static inline std::string _idfa;

    // The client the posts go through (the game's shared one unless set) and their timeouts.
    static inline HttpClient* client = nullptr;
    static inline std::chrono::milliseconds connectTimeout{10'000};
    static inline std::chrono::milliseconds timeout{30'000};

    // Back to a fresh run: no advertising id, the address and client read again.
    static void Reset();

private:
    static HttpClient& Client();
    static const std::string& Url();
};

}  // namespace quill
