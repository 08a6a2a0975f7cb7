/*
 * Sends tracking events over loopback sockets to a ScriptedServer and checks the request that
 * arrives, the funnel value taken from the answer, the journal and the log. The server has to
 * exist and be set as the address before an event is sent. NewEvent does not wait for the answer,
 * which is handled while later frames are ticked, so cases that depend on it use TickUntil. The
 * fault cases run the same path with a bad answer or none, then send a second event to show that
 * the first left nothing behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ScriptedServer.h"
#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "kit/analytics/TrackingDeviceInfo.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixFunnel.h"
#include "kit/analytics/VornixTracking.h"

namespace quill::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Whole seconds, to match the stamps in the records; the comparisons against it are therefore
// inclusive at both ends.
int64_t NowUnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Counts the frames the game ran, to show none of them waited on the network.
class FrameCounter : public Behaviour {
public:
    int frames = 0;
    void Update() override { ++frames; }
};
// A static object, so the type is registered before any test adds the component.
Registration<FrameCounter, Behaviour> frameCounterType("TrackingTestFrameCounter", [](auto&) {});

class TrackingPost : public KitTest {
protected:
    // Sets the complete address and so bypasses the host and port settings. A later call to
    // Setting clears it again.
    void PointAt(const ScriptedServer& server) {
        VornixApiAnalytics::AnalyticsUrl = server.Url("/v1/tracking");
    }
    // The record this run sends for one metric, sent at `ts`.
    std::string Expected(const std::string& evt, const std::string& value, const std::string& ts,
                         const std::string& idfa = "") {
        // Built with the kit's own record type, so the comparison is on the exact text, field
        // order included. The idfa is blank by default, as it is for an event sent before the
        // advertising id is known.
        VornixTracking r{idfa,
                         Application::identifier,
                         std::to_string(TrackingDeviceInfo::sessionId()),
                         TrackingDeviceInfo::operatingSystem(),
                         Application::version,
                         {{evt, value, ts}}};
        return r.ToJson();
    }
    // A fixture member, so it captures from before SetUp until after TearDown. A test that expects
    // no lines therefore covers its set-up too.
    LogCapture log_;
};

TEST_F(TrackingPost, SignedRecordOnTheWire) {
    ScriptedServer server({{ScriptedServer::Act::Answer, 200, "onboarding:B"}});
    PointAt(server);

    const int64_t before = NowUnixSeconds();
    VornixApiAnalytics::NewEvent("ga_design", "Interstitial;Show");
    const int64_t after = NowUnixSeconds();
    // The stored value marks the end of the round trip: request sent, answer received, pair
    // "onboarding:B" split and kept. Once it shows, the checks below need no further waiting.
    ASSERT_TRUE(TickUntil([] { return VornixFunnel::GetValue("onboarding") == "B"; }))
        << log_.All();

    const auto got = server.Received();
    ASSERT_EQ(got.size(), 1u);
    const ScriptedServer::Request& rq = got[0];
    EXPECT_EQ(rq.method, "POST");
    EXPECT_EQ(rq.target, "/v1/tracking");
    // ordered_json keeps the keys as they were sent; plain json would sort them and hide a change
    // of order.
    const ordered_json body = ordered_json::parse(rq.body);
    std::vector<std::string> keys;
    for (const auto& item : body.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"idfa", "bundle_id", "session_id", "os", "build",
                                              "metrics"}));
    const std::string ts = body["metrics"][0]["ts"];
    EXPECT_GE(std::stoll(ts), before);
    EXPECT_LE(std::stoll(ts), after);
    // The second of sending cannot be known beforehand, so ts is read from the body, bounded
    // above, and then used to rebuild the whole text.
    EXPECT_EQ(rq.body, Expected("ga_design", "Interstitial;Show", ts));

    EXPECT_EQ(rq.headers.Get("Content-Type"), "application/json");
    EXPECT_EQ(rq.headers.Get("User-Agent"), Application::deviceModel());
    // The token is computed from the bytes that arrived, so a body altered or serialized anew
    // after signing would fail here.
    EXPECT_EQ(rq.headers.Get("Authorization"), "hmac " + VornixApiHelpers::KeyIdFor(kSecret) + " " +
                                                   VornixApiHelpers::TokenFor(kSecret, rq.body));
    // The post carries its own fields only and leaves none in the shared table, where the
    // next request to any address would carry its signature.
    EXPECT_FALSE(rq.headers.Has("x-device-id"));
    EXPECT_TRUE(http_->defaultHeaders().empty()) << http_->defaultHeaders().Get("Authorization");

    EXPECT_EQ(TrackingEntries(), (std::vector<json>{{{"service", "tracking"},
                                                     {"call", "post"},
                                                     {"evt", "ga_design"},
                                                     {"value", "Interstitial;Show"}}}));
    EXPECT_EQ(VornixApiAnalytics::GetFunnelValue("onboarding"), "B");
    // Read back from disk, so this proves that the value was saved and not just held in memory.
    EXPECT_EQ(VornixFunnel::FromJson(ReadFile(VornixFunnel::FilePath())).funnelVars.size(), 1u);
    EXPECT_TRUE(log_.lines().empty()) << log_.All();
}

TEST_F(TrackingPost, AddressComesFromTheSettings) {
    ScriptedServer server({{ScriptedServer::Act::Answer, 200, "k:v"}});
    const std::string url = server.Url("");
    // With no path in the address, the last colon is the one before the port. The host setting
    // keeps the scheme in front of it.
    Setting("publisherApiHost", url.substr(0, url.rfind(':')));
    Setting("publisherApiPort", std::stoi(url.substr(url.rfind(':') + 1)));
    VornixApiAnalytics::NewEvent("ga_design", "x");
    ASSERT_TRUE(TickUntil([] { return VornixFunnel::GetValue("k") == "v"; })) << log_.All();
    // Setting cleared the address, so the event itself must have composed it from host, port and
    // path.
    EXPECT_EQ(VornixApiAnalytics::AnalyticsUrl, url + "/v1/tracking");
}

TEST_F(TrackingPost, InitializeLoadsTheFunnelAndSendsGaUserOnceTheAdvertisingIdArrives) {
    // SetUp loaded the funnel before this file existed, so the value "A" can only come from the
    // load inside Initialize.
    WriteFile(dir_ / "Funnel.json",
              R"({"funnelVars":[{"varName":"onboarding","varValue":"A","ts":""}],"ts":""})");
    // An empty answer holds no pair and is logged as an error for each post, so this case makes no
    // claim about the log.
    ScriptedServer server({{ScriptedServer::Act::Answer, 200, ""}});
    PointAt(server);

    const int64_t before = NowUnixSeconds();
    VornixApiAnalytics::Initialize();
    const int64_t after = NowUnixSeconds();
    EXPECT_EQ(VornixApiAnalytics::GetFunnelValue("onboarding"), "A");
    // Nothing is sent inside the call; an event sent now goes out without an advertising id.
    EXPECT_TRUE(TrackingEntries().empty());
    VornixApiAnalytics::NewEvent("early", "1");

    // The two requests are the early event and the ga_user that Initialize sends later by itself.
    ASSERT_TRUE(TickUntil([&] { return server.Received().size() == 2; })) << log_.All();
    const std::string id = TrackingDeviceInfo::advertisingId();
    EXPECT_EQ(VornixApiAnalytics::_idfa, id);
    EXPECT_EQ(id.size(), 36u);
    // Two connections: they may reach the server in either order.
    json early, user;
    for (const auto& rq : server.Received()) {
        const json body = json::parse(rq.body);
        (body["metrics"][0]["evt"] == "early" ? early : user) = body;
    }
    EXPECT_EQ(early["idfa"], "");
    EXPECT_EQ(user["idfa"], id);
    EXPECT_EQ(user["metrics"][0]["evt"], "ga_user");
    // The value of ga_user is a time too. It must lie within the Initialize call, although the
    // post goes out only in a later frame.
    const int64_t ts = std::stoll(user["metrics"][0]["value"].get<std::string>());
    EXPECT_GE(ts, before);
    EXPECT_LE(ts, after);
}

TEST_F(TrackingPost, UserInfoFillsTheGivenParameters) {
    VornixApiAnalytics::_idfa = "ad-id";
    const auto info = VornixApiAnalytics::GetUserInfo({{"extra", "kept"}});
    // Comparing the whole table shows that the caller's own entry survives and that nothing beyond
    // these fields is added.
    EXPECT_EQ(info, (VornixApiAnalytics::UserInfo{
                        {"extra", "kept"},
                        {"bundle_id", Application::identifier},
                        {"user_id", TrackingDeviceInfo::userId()},
                        {"session_id", std::to_string(TrackingDeviceInfo::sessionId())},
                        {"idfa", "ad-id"},
                        {"os", TrackingDeviceInfo::operatingSystem()},
                        {"build", Application::version}}));
    EXPECT_GT(TrackingDeviceInfo::sessionId(), 0);
}

// ---- faults: each is logged once, nothing is stored, and the game goes on ----

struct FaultCase {
    const char* name;
    ScriptedServer::Reply reply;
    bool refused;      // post to a port nobody listens on instead
    std::string logs;  // part of the one error line
};
// Prints the label instead of raw bytes when a case fails.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackingFault : public TrackingPost, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(TrackingFault, LoggedAndTheGameGoesOn) {
    const FaultCase& c = GetParam();
    // Stores one value first, so there is something that a bad answer could overwrite or remove.
    VornixFunnel::ParseFunnel("kept:1");
    const std::string funnelFile = ReadFile(VornixFunnel::FilePath());
    // Far below the 10 s limit of TickUntil, so the case with the held request reaches its timeout
    // in good time.
    VornixApiAnalytics::timeout = std::chrono::milliseconds(300);

    // Created for the refused case as well, where its address goes unused. It lives to the end of
    // the test so that its request count can be read last.
    auto bad = std::make_unique<ScriptedServer>(std::vector<ScriptedServer::Reply>{c.reply});
    VornixApiAnalytics::AnalyticsUrl =
        c.refused
            ? "http://127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort()) + "/v1/tracking"
            : bad->Url("/v1/tracking");
    VornixApiAnalytics::NewEvent("ga_design", "Rewardedgained;succeeded");
    ASSERT_TRUE(TickUntil([&] { return !log_.lines().empty(); }));
    // The wait ends at the first line, and the count shows that a fault does not produce several.
    ASSERT_EQ(log_.lines().size(), 1u) << log_.All();
    EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log_.lines()[0].text.find(c.logs), std::string::npos) << log_.All();
    // No part of the log may show the signing secret, not even when the server refuses the
    // signature.
    EXPECT_EQ(log_.All().find(kSecret), std::string::npos);
    EXPECT_EQ(VornixFunnel::data().funnelVars.size(), 1u);
    EXPECT_EQ(ReadFile(VornixFunnel::FilePath()), funnelFile);
    EXPECT_EQ(http_->pendingCount(), 0u);

    // Nothing was retried or queued: the next event is the next request, and it works.
    ScriptedServer good({{ScriptedServer::Act::Answer, 200, "after:ok"}});
    PointAt(good);
    VornixApiAnalytics::NewEvent("ga_design", "next");
    ASSERT_TRUE(TickUntil([] { return VornixFunnel::GetValue("after") == "ok"; })) << log_.All();
    // The first request the new server sees is "next". Had the failed event been queued, it would
    // have come here first.
    EXPECT_EQ(json::parse(good.Received().at(0).body)["metrics"][0]["value"], "next");
    if (!c.refused) {
        // A count of one rules out a retry to the old address. In the refused case nothing was
        // sent to this server, so there is nothing to count.
        EXPECT_EQ(bad->Received().size(), 1u);
    }
    // The failed post is journaled just like the good one, so both events appear.
    EXPECT_EQ(TrackingEntries().size(), 2u);
}

using Act = ScriptedServer::Act;
// Three kinds of fault: no usable HTTP answer, an error status, and a 200 whose body holds no
// pair. For an error status the line carries both code and body, so 500 with "boom" gives "HTTP
// 500 (boom)".
INSTANTIATE_TEST_SUITE_P(
    Faults, TrackingFault,
    ::testing::Values(
        FaultCase{"connection refused", {}, true, "failed (connect)"},
        FaultCase{"no answer within the timeout", {Act::Hold, 0, ""}, false, "failed (timeout)"},
        FaultCase{"server error", {Act::Answer, 500, "boom"}, false, "failed: HTTP 500 (boom)"},
        FaultCase{"refused signature",
                  {Act::Answer, 401, "token does not match"},
                  false,
                  "failed: HTTP 401 (token does not match)"},
        FaultCase{"answer without a pair",
                  {Act::Answer, 200, "no pair here"},
                  false,
                  "Tracking answer not used: funnel answer has no name:value pair"},
        FaultCase{"empty answer",
                  {Act::Answer, 200, ""},
                  false,
                  "Tracking answer not used: funnel answer has no name:value pair"},
        FaultCase{"closed without an answer", {Act::Drop, 0, ""}, false, "failed (transport)"},
        // Which kind the client files this under is its own business; it fails, that is all.
        FaultCase{"not HTTP", {Act::Garbage, 0, ""}, false, "failed ("}));

TEST_F(TrackingPost, NoFrameWaitsForAHeldPost) {
    auto counter = GameObject::Create("Counter")->AddComponent<FrameCounter>();
    // Held by pointer so that the test can destroy the server while the post is still open.
    auto server = std::make_unique<ScriptedServer>(
        std::vector<ScriptedServer::Reply>{{ScriptedServer::Act::Hold, 0, ""}});
    PointAt(*server);
    VornixApiAnalytics::NewEvent("ga_design", "held");
    // Makes sure the request has really arrived; otherwise the frames could all run before the
    // post was under way and prove nothing.
    ASSERT_TRUE(server->WaitReceived(1));
    for (int i = 0; i < 30; ++i) World::Get().Tick(1.0 / 60);
    // One update per tick: a frame held up by the post would break the even count or stall the
    // loop.
    EXPECT_EQ(counter->frames, 30);
    EXPECT_EQ(http_->pendingCount(), 1u);  // still in flight after 30 frames
    EXPECT_TRUE(log_.lines().empty()) << log_.All();
    // Ends the held connection, which is what lets the pending post fail.
    server.reset();  // the server goes away without answering
    ASSERT_TRUE(TickUntil([&] { return http_->pendingCount() == 0; }));
    // The broken post is reported once, after a stretch of frames in which nothing was logged.
    EXPECT_EQ(log_.Count(LogLevel::Error, "Tracking post"), 1u) << log_.All();
}

}  // namespace
}  // namespace quill::test
