// The engine's HTTP client against the real dev server, sending what the kit sends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "ApiTestKit.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

// Each test has its own server and HTTP client. A test starts its requests, then pumps the world
// until the slot it passed to Into holds the answer.
class KitFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        kit.Start();
        ASSERT_GT(kit.port(), 0) << kit.Log();
    }
    void TearDown() override { World::Get().Reset(); }

    // Frames until `r` has an answer; bounded so a lost answer fails instead of hanging.
    static bool Pump(const std::optional<HttpResponse>& r) {
        // With 2 ms of sleep a round, this waits at least 10 seconds before giving up. The slot is
        // checked again each round, because the callback fills it while the loop runs.
        for (int i = 0; i < 5000 && !r; ++i) {
            World::Get().Tick(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return r.has_value();
    }
    static HttpClient::Callback Into(std::optional<HttpResponse>& r) {
        // Holds r by reference, so the optional must outlive the request.
        return [&r](const HttpResponse& got) { r = got; };
    }

    ApiTestKit kit;
    HttpClient client;
};

TEST_F(KitFlowTest, SignedTrackingPostThroughSharedDefaultsGetsTheFunnelPair) {
    const std::string body = ApiTestKit::Record("ga_user", "1700000000");
    client.SetDefaultHeader("Content-Type", "application/json");
    client.SetDefaultHeader("Authorization", ApiTestKit::Authorization("hmac", body));
    client.SetDefaultHeader("User-Agent", "TestPhone 3");
    std::optional<HttpResponse> good, tampered;
    client.Post(kit.Base() + "/v1/tracking", body, Into(good));
    // Goes out with the same default headers, but the added space means the token no longer fits
    // the body.
    client.Post(kit.Base() + "/v1/tracking", body + " ", Into(tampered));
    ASSERT_TRUE(Pump(good));
    ASSERT_TRUE(Pump(tampered));
    EXPECT_TRUE(good->ok()) << good->Describe();
    EXPECT_EQ(good->body, "onboarding:B");
    // A refusal by the server is still a completed exchange: error stays None and only the status
    // tells.
    EXPECT_EQ(tampered->error, HttpError::None);
    EXPECT_EQ(tampered->status, 401);
    EXPECT_EQ(tampered->Describe(), "HTTP 401");
    const auto rows = kit.StoredRows();
    // Two posts were sent, but only the accepted one is stored.
    ASSERT_EQ(rows.size(), 1u);
    // Column 8 is user_agent, the last one StoredRows selects.
    EXPECT_EQ(rows[0][8], "TestPhone 3");
}

TEST_F(KitFlowTest, RemoteConfigRequestSignedOverItsAddressReturnsTheEntries) {
    // The signed text is the whole address with its scheme, host and port, since a GET has no body
    // to sign.
    const std::string address = kit.Base() + "/v1/abtests/" + ApiTestKit::kPackage;
    // The tracking post set its own Authorization first; the fetch replaces it.
    client.SetDefaultHeader("Authorization", "hmac stale value");
    client.SetDefaultHeader("Authorization", ApiTestKit::Authorization("HMAC", address));
    client.SetDefaultHeader("x-device-id", "dev-1");
    client.SetDefaultHeader("x-app-build", "1.0.0");
    std::optional<HttpResponse> r;
    client.Get(address, Into(r));
    ASSERT_TRUE(Pump(r));
    ASSERT_TRUE(r->ok()) << r->Describe() << " " << r->body;
    const auto entries = nlohmann::json::parse(r->body);
    ASSERT_TRUE(entries.is_array());
    // The kit's config.json holds a CONFIG entry and then an ABTEST entry, so the test variant is
    // at index 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]["type"], "ABTEST");
    EXPECT_EQ(entries[1]["params"]["StaticInterTest"], 1);
}

TEST_F(KitFlowTest, AStoppedServerMakesTheNextRequestFailToConnect) {
    ASSERT_EQ(kit.server().Stop(), 0);
    std::optional<HttpResponse> r;
    // The port number is still known after the stop, so this goes to an address where the server
    // no longer listens.
    client.Get(kit.Base() + "/v1/abtests/" + ApiTestKit::kPackage, Into(r));
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->error, HttpError::Connect) << r->errorText;
}

}  // namespace
}  // namespace quill::test
