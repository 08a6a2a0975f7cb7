/*
 * Turns an event into a one-metric JSON record, journals it, signs the exact text and posts it.
 * Initialize() asks for the advertising id, and the answer stores it in `_idfa`, which
 * GetUserInfo() copies into each later record. A usable answer goes through ParseResponse() into
 * VornixFunnel, where GetFunnelValue() reads it back. Failures end in the log and do not reach the
 * caller as a std::exception.
 */
#include "kit/analytics/VornixApiAnalytics.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameTally.h"
#include "engine/net/HttpClient.h"
#include "kit/analytics/TrackingDeviceInfo.h"
#include "kit/analytics/UnixTime.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixFunnel.h"
#include "kit/analytics/VornixTracking.h"
#include "kit/settings/VornixSettings.h"
#include "services/journal/Journal.h"

namespace quill {

void VornixApiAnalytics::Reset() {
    _idfa.clear();
    AnalyticsUrl.clear();
    client = nullptr;
}

HttpClient& VornixApiAnalytics::Client() {
    return client ? *client : HttpClient::Main();
}

const std::string& VornixApiAnalytics::Url() {
    if (AnalyticsUrl.empty()) {
        // Trailing slashes go first, so a base ending in "/" or "//" still gives a single slash
        // before "v1". The result is kept, so a later change of the settings shows only once
        // AnalyticsUrl is empty again.
        std::string base = VornixSettings::Load().PublisherApiBase();
        while (!base.empty() && base.back() == '/') base.pop_back();
        AnalyticsUrl = base + "/v1/tracking";
    }
    return AnalyticsUrl;
}

void VornixApiAnalytics::Initialize() {
    // Taken before the request, so "ga_user" carries the start time however late the id arrives:
    // start at 1000 and answer at 1002 give value "1000" and metric time "1002".
    const std::string ts = UnixSecondsNow();
    TrackingDeviceInfo::RequestAdvertisingIdentifier([ts](const std::string& id) {
        // Must be set before NewEvent(), which reads it through GetUserInfo(). Events sent earlier
        // carry an empty idfa.
        _idfa = id;
        NewEvent("ga_user", ts);
    });
    VornixFunnel::Initialize();
}

// Works on a copy: the caller's other entries stay, but the six names set here replace entries of
// the same name.
VornixApiAnalytics::UserInfo VornixApiAnalytics::GetUserInfo(UserInfo parameters) {
    parameters["bundle_id"] = Application::identifier;
    parameters["user_id"] = TrackingDeviceInfo::userId();
    parameters["session_id"] = std::to_string(TrackingDeviceInfo::sessionId());
    parameters["idfa"] = _idfa;
    parameters["os"] = TrackingDeviceInfo::operatingSystem();
    parameters["build"] = Application::version;
    return parameters;
}

void VornixApiAnalytics::NewEvent(const std::string& eventName, const std::string& value) {
    // Tracking must never take the game down: whatever goes wrong here is logged and the
    // event is lost, as a failed post would be.
    FrameTally::Timed timed(FrameTally::TrackingEvents);
    try {
        UserInfo info = GetUserInfo();
        VornixTracking record;  // the user id is not sent
        // Fields are copied one by one, so a key added to GetUserInfo() is not sent until it is
        // copied here too.
        record.idfa = info["idfa"];
        record.bundle_id = info["bundle_id"];
        record.session_id = info["session_id"];
        record.os = info["os"];
        record.build = info["build"];
        record.metrics.push_back({eventName, value, UnixSecondsNow()});

        std::string body = record.ToJson();

        nlohmann::ordered_json entry;
        entry["service"] = "tracking";
        entry["call"] = "post";
        entry["evt"] = eventName;
        entry["value"] = value;
        Journal::Append(std::move(entry));
        // Journaled like every post; a run without the publisher API sends (and signs) nothing.
        if (VornixSettings::Load().PublisherApiOffline()) return;

        // The token covers these exact bytes, so `body` must stay unchanged from here until it is
        // moved into the request.
        const std::string token = VornixApiHelpers::CreateToken(body);
        const std::string keyId = VornixApiHelpers::GetBitString();
        // The post's own fields only: a signature is for this body and this request.
        HttpClient& http = Client();
        HttpRequest request;
        request.headers.Set("Content-Type", "application/json");
        request.headers.Set("Authorization", "hmac " + keyId + " " + token);
        request.headers.Set("User-Agent", Application::deviceModel());

        request.method = HttpMethod::Post;
        request.url = Url();
        request.body = std::move(body);
        request.connectTimeout = connectTimeout;
        request.timeout = timeout;
        http.Send(std::move(request), [](const HttpResponse& r) {
            // Tested before the general error check, which would otherwise log a cancelled post as
            // an error.
            if (r.error == HttpError::Cancelled) {
                // The game is closing (or the client was reset): the post is journaled, and
                // nothing went wrong that a player could act on.
                Debug::Log("Tracking post to " + r.url + " cancelled");
                return;
            }
            if (r.error != HttpError::None) {
                Debug::LogError("Tracking post to " + r.url + " failed (" + ErrorName(r.error) +
                                "): " + r.Describe());
                return;
            }
            if (!r.ok()) {
                std::string why = r.Describe();
                // At most 200 bytes of the answer are quoted, so a long error page cannot flood
                // the log.
                if (!r.body.empty()) why += " (" + r.body.substr(0, 200) + ")";
                Debug::LogError("Tracking post to " + r.url + " failed: " + why);
                return;
            }
            // A callback that runs after NewEvent() has returned is outside its try block, so it
            // needs its own. Here the post itself succeeded and only the funnel pair is lost.
            try {
                ParseResponse(r.body);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Tracking answer not used: ") + e.what());
            }
        });
    } catch (const std::exception& e) {
        Debug::LogError("Tracking event \"" + eventName + "\" not sent: " + e.what());
    }
}

void VornixApiAnalytics::ParseResponse(const std::string& response) {
    VornixFunnel::ParseFunnel(response);
}

std::string VornixApiAnalytics::GetFunnelValue(const std::string& varName) {
    return VornixFunnel::GetValue(varName);
}

}  // namespace quill
