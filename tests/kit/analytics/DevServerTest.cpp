/*
 * Runs the kit's tracking client against a real dev server over HTTP, then checks the rows in the
 * server's database, its log and the funnel values that come back. The fixture starts a new server
 * for each test and points the kit at its URL; since posts are answered later, the tests tick
 * until a row, a value or a log line shows up. The tamper tests leave out the client: they sign a
 * body with the kit's helpers, apply one change and send the request themselves.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DevServer.h"
#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "kit/analytics/TrackingDeviceInfo.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixFunnel.h"
#include "kit/analytics/VornixTracking.h"

namespace quill::test {
namespace {

// The first rule is tied to one event and text, the second takes any event, so the first post of
// the test below sets both rv and seen.
const char* const kFunnels = R"([
  {"evt": "ga_design", "match": "Rewardedgained;succeeded", "name": "rv", "value": "yes"},
  {"evt": "*", "name": "seen", "value": "1"}
])";

// (evt, value) of every stored record, oldest first.
std::vector<std::pair<std::string, std::string>> Stored(const std::filesystem::path& db) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT evt, value FROM tracking ORDER BY id", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return rows;
}

class DevServerTracking : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        std::filesystem::create_directories(content_->base() / "server");
        server_ = std::make_unique<DevServer>(content_->base() / "server", kSecret, kFunnels);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(server_->ok()) << server_->problem();
        VornixApiAnalytics::AnalyticsUrl = server_->Url("/v1/tracking");
    }
    void TearDown() override {
        // Our client's kept-alive connections go first, so the server stops at once.
        VornixApiAnalytics::client = nullptr;
        http_.reset();
        // Waits for the child to exit, so the server no longer uses its folder when the base
        // fixture is torn down.
        server_.reset();
        KitTest::TearDown();
    }
    std::unique_ptr<DevServer> server_;
    LogCapture log_;
};

TEST_F(DevServerTracking, KitPostsAreAcceptedStoredAndAnswered) {
    VornixApiAnalytics::NewEvent("ga_design", "Rewardedgained;succeeded");
    // Waiting for the answer to the first post before sending more makes its row the oldest, which
    // the sort below relies on.
    ASSERT_TRUE(TickUntil([] { return VornixFunnel::GetValue("rv") == "yes"; }))
        << log_.All() << server_->Log();
    VornixApiAnalytics::NewEvent("ga_progression", "Start;3;");
    VornixApiAnalytics::NewEvent("ga_design", "Caf\xC3\xA9;1");  // signs as "Caf?;1" both sides
    ASSERT_TRUE(TickUntil([&] { return Stored(server_->database()).size() == 3; }))
        << log_.All() << server_->Log();
    // Posts of one frame travel side by side, so they may arrive in either order.
    auto rows = Stored(server_->database());
    // Leaves the first row in place and sorts the other two; pairs compare by evt first, so
    // ga_design comes before ga_progression.
    std::sort(rows.begin() + 1, rows.end());
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                        {"ga_design", "Rewardedgained;succeeded"},
                        {"ga_design", "Caf\xC3\xA9;1"},
                        {"ga_progression", "Start;3;"}}));
    ASSERT_TRUE(TickUntil([] { return VornixFunnel::GetValue("seen") == "1"; }));
    EXPECT_TRUE(log_.lines().empty()) << log_.All();
    // The server says so when a body is not the compact, ordered form; ours always is.
    const std::string serverLog = server_->Log();
    EXPECT_EQ(serverLog.find("compact"), std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find(kSecret), std::string::npos);
}

TEST_F(DevServerTracking, AKitWithAnotherSecretIsRefusedAndGoesOn) {
    Setting("publisherApiSecret", "NotTheSecret0000");
    VornixApiAnalytics::AnalyticsUrl = server_->Url("/v1/tracking");
    VornixApiAnalytics::NewEvent("ga_design", "x");
    ASSERT_TRUE(TickUntil([&] { return !log_.lines().empty(); }));
    ASSERT_EQ(log_.lines().size(), 1u) << log_.All();
    EXPECT_NE(log_.lines()[0].text.find("HTTP 401 (key id does not match)"), std::string::npos)
        << log_.All();
    EXPECT_TRUE(Stored(server_->database()).empty());
    // The catch-all rule would have set this if the post had been accepted; a name that is not in
    // the store reads as the text "null".
    EXPECT_EQ(VornixFunnel::GetValue("seen"), "null");
}

// A request signed by the kit for one body, then sent as given.
struct TamperCase {
    const char* name;
    // Edits the body or the header in place after signing, so the two no longer belong together.
    std::function<void(std::string& body, std::string& authorization)> change;
    long status;
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in place
// of the raw bytes of the struct.
void PrintTo(const TamperCase& c, std::ostream* os) {
    *os << c.name;
}

class DevServerTamper : public DevServerTracking,
                        public ::testing::WithParamInterface<TamperCase> {};

TEST_P(DevServerTamper, OnlyTheSignedBodyPasses) {
    VornixTracking record{"",
                          Application::identifier,
                          std::to_string(TrackingDeviceInfo::sessionId()),
                          TrackingDeviceInfo::operatingSystem(),
                          Application::version,
                          {{"ga_design", "Interstitial;Show", "1766400000"}}};
    std::string body = record.ToJson();
    // The header is scheme, key id and token with one blank between them. The cases below cut it
    // at fixed places: the scheme is characters 0 to 3, and the key id is the 32 characters from 5
    // on.
    std::string authorization =
        "hmac " + VornixApiHelpers::GetBitString() + " " + VornixApiHelpers::CreateToken(body);
    GetParam().change(body, authorization);

    HttpRequest rq;
    rq.method = HttpMethod::Post;
    rq.url = server_->Url("/v1/tracking");
    rq.body = body;
    rq.headers.Set("Content-Type", "application/json");
    rq.headers.Set("Authorization", authorization);
    std::optional<HttpResponse> answer;
    http_->Send(rq, [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(TickUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, GetParam().status) << answer->body;
    // A refused request must leave no trace in the database, so the row count is checked as well
    // as the status.
    EXPECT_EQ(Stored(server_->database()).size(), GetParam().status == 200 ? 1u : 0u);
}

// The inserted blank leaves the JSON with the same meaning and is still refused, so the signature
// covers the exact bytes and not the parsed content. The scheme is case-sensitive: "HMAC" fails
// where "hmac" passes.
INSTANTIATE_TEST_SUITE_P(
    Requests, DevServerTamper,
    ::testing::Values(
        TamperCase{"as signed", [](std::string&, std::string&) {}, 200},
        TamperCase{"value changed",
                   [](std::string& b, std::string&) {
                       // 17 is the length of "Interstitial;Show": 12 letters, the semicolon and 4
                       // letters.
                       b.replace(b.find("Interstitial;Show"), 17, "Interstitial;Clicked");
                   },
                   401},
        TamperCase{"one space added", [](std::string& b, std::string&) { b.insert(1, " "); }, 401},
        TamperCase{"scheme in upper case",
                   [](std::string&, std::string& a) { a.replace(0, 4, "HMAC"); }, 401},
        TamperCase{"token cut short", [](std::string&, std::string& a) { a.pop_back(); }, 401},
        TamperCase{"key id of another secret",
                   [](std::string&, std::string& a) {
                       a.replace(5, 32, VornixApiHelpers::KeyIdFor("NotTheSecret0000"));
                   },
                   401}));

}  // namespace
}  // namespace quill::test
