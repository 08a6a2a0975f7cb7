/*
 * Runs the real server process and checks over HTTP how it authenticates, answers, stores and logs
 * requests, and how it stops or refuses to start. A typical test signs a message with ApiTestKit,
 * sends it and compares the status and body, then looks at the stored rows or the log. Tests on
 * the shared fixture get a server with the kit's three tables; those that need other options or
 * files build their own kit and start it themselves. The signing helpers are first pinned to fixed
 * vectors, because the other tests rely on them to play the client.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "ApiTestKit.h"

namespace quill::test {
namespace {

const std::string kTracking = "/v1/tracking";
// Requests here are signed over the full address, as a GET has no body; tracking and tune posts
// are signed over their body.
const std::string kAbtests = std::string("/v1/abtests/") + ApiTestKit::kPackage;
const std::string kTune = std::string("/v1/game_tune/ask/") + ApiTestKit::kPackage;

class PublisherApiServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to talk to a
    // server that did not start; the message shows what it printed instead.
    void SetUp() override {
        kit.Start();
        ASSERT_GT(kit.port(), 0) << "first line: '" << kit.server().firstLine() << "'\n"
                                 << kit.Log();
    }
    // An empty `auth` leaves the Authorization field out altogether instead of sending it blank,
    // which the "noField" case needs. The User-Agent is fixed because it is stored with the record
    // and compared later.
    httplib::Result PostTracking(const std::string& body, const std::string& auth) {
        httplib::Headers h{{"User-Agent", "TestPhone 3"}};
        if (!auth.empty()) h.emplace("Authorization", auth);
        return Client().Post(kTracking, h, body, "application/json");
    }
    httplib::Client Client() { return httplib::Client("127.0.0.1", kit.port()); }

    // gtest makes a new fixture for each test, parameterised cases included, so each starts with
    // its own server and an empty database and can expect exact row counts.
    ApiTestKit kit;
};

// Vectors made with the openssl command line, independent of the code under test.
TEST(SigningVectors, KeyIdAndTokenMatchOpensslAndHaveTheirLengths) {
    struct Row {
        std::string message, token;
    };
    const std::vector<Row> rows{
        {R"({"idfa":"","bundle_id":"com.quill.truckgame","session_id":"1","os":"Linux",)"
         R"("build":"1.0.0","metrics":[{"evt":"ga_user","value":"17","ts":"17"}]})",
         "ZZrhqZrWFjdpTs4IcowGbS7nsW/KmQ/BDAnG8odwEws"},
        {"http://127.0.0.1:8080/v1/abtests/com.quill.truckgame",
         "h01Z5C9vWFQVHDDFJPbvepYK8WiAwP3rJwer1VZhYss"},
        // Signed as "caf?": the character outside ASCII becomes a question mark.
        {"caf\xc3\xa9", "M3kE8Hwaw/ONQ96W6kyNRnDPmXYzVPwK6Gl62Qr0WeE"},
    };
    // The key id is the MD5 of the secret in hex: 16 bytes, two digits each, hence 32 characters.
    EXPECT_EQ(ApiTestKit::KeyId(), "4032af8d61035123906e58e067140cc5");
    EXPECT_EQ(ApiTestKit::KeyId().size(), 32u);
    for (const Row& r : rows) {
        EXPECT_EQ(ApiTestKit::Token(r.message), r.token) << r.message;
        EXPECT_EQ(ApiTestKit::Token(r.message).size(), 43u);
    }
}

TEST_F(PublisherApiServerTest, FirstLineNamesTheLoopbackPort) {
    EXPECT_EQ(kit.server().firstLine(), "listening on 127.0.0.1:" + std::to_string(kit.port()));
}

// ---- the Authorization field of a tracking post ----

struct AuthCase {
    const char* name;
    // Gets the body that was signed, which is not the body sent when `tamper` is set.
    std::function<std::string(const std::string& body)> authorization;
    bool tamper;  // send another body than the one signed
    int status;
    // Text the refusal must contain; not looked at when `status` is 200.
    std::string reason;
};
// gtest finds this by argument-dependent lookup and shows the case name in failures; without it
// the struct would be printed as raw bytes.
void PrintTo(const AuthCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackingAuth : public PublisherApiServerTest,
                     public ::testing::WithParamInterface<AuthCase> {};

TEST_P(TrackingAuth, AcceptsOnlyTheKitsSignature) {
    const AuthCase& c = GetParam();
    const std::string signedBody = ApiTestKit::Record("ga_user", "1700000000");
    std::string sent = signedBody;
    // Changes the first match, which is the metric's value, as `ts` holds the same digits but
    // comes after it. One digit differs, so the body keeps its length and stays valid JSON and
    // only the signature can give it away.
    if (c.tamper) sent.replace(sent.find("1700000000"), 10, "1700000001");
    auto r = PostTracking(sent, c.authorization(signedBody));
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, c.status);
    // The first funnel row fits any ga_user event, so an accepted post is answered with that row's
    // name and value.
    if (c.status == 200)
        EXPECT_EQ(r->body, "onboarding:B");
    else
        EXPECT_NE(r->body.find(c.reason), std::string::npos) << r->body;
    // A refused post must leave no row behind.
    EXPECT_EQ(kit.StoredRows().size(), c.status == 200 ? 1u : 0u);
}

// A second secret the server does not know, of the same length as its own.
const std::string kOther = "fedcba9876543210";

// The refused cases each spoil one part of the field, and the expected text tells which check
// turned it down. Scheme case counts: tracking takes "hmac" and refuses "HMAC". "paddingKept" puts
// back the '=' that the kit's tokens go without.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackingAuth,
    ::testing::Values(
        AuthCase{"good", [](auto& b) { return ApiTestKit::Authorization("hmac", b); }, false, 200,
                 ""},
        AuthCase{"tamperedBody", [](auto& b) { return ApiTestKit::Authorization("hmac", b); }, true,
                 401, "token does not match"},
        AuthCase{"wrongKeyId",
                 [](auto& b) {
                     // The token is right, so only the key id can cause the refusal.
                     return "hmac " + ApiTestKit::KeyId(kOther) + " " + ApiTestKit::Token(b);
                 },
                 false, 401, "key id does not match"},
        AuthCase{"otherSecretsToken",
                 [](auto& b) {
                     // The reverse: a matching key id with a token made from another secret.
                     return "hmac " + ApiTestKit::KeyId() + " " + ApiTestKit::Token(b, kOther);
                 },
                 false, 401, "token does not match"},
        AuthCase{"upperCaseScheme", [](auto& b) { return ApiTestKit::Authorization("HMAC", b); },
                 false, 401, "scheme 'HMAC'"},
        AuthCase{"paddingKept", [](auto& b) { return ApiTestKit::Authorization("hmac", b) + "="; },
                 false, 401, "token does not match"},
        AuthCase{"noField", [](auto&) { return std::string(); }, false, 401, "no Authorization"},
        AuthCase{"noKeyId", [](auto& b) { return "hmac " + ApiTestKit::Token(b); }, false, 401,
                 "is not '<scheme> <key id> <token>'"}));

// ---- what a good tracking post does ----

TEST_F(PublisherApiServerTest, StoresEveryFieldOfTheRecord) {
    // No funnel row fits ga_progression, which shows that a record is stored whether or not the
    // table has an answer for it.
    const std::string body = ApiTestKit::Record("ga_progression", "Start;3;", "1700000123");
    auto r = PostTracking(body, ApiTestKit::Authorization("hmac", body));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    const auto rows = kit.StoredRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{ApiTestKit::kPackage, "", "42", "Linux", "1.0.0",
                                                 "ga_progression", "Start;3;", "1700000123",
                                                 "TestPhone 3"}));
}

TEST_F(PublisherApiServerTest, SignsNonAsciiTextAsQuestionMarks) {
    // The last letter of the word takes two bytes in UTF-8 but is signed as a single '?', so the
    // signed text is "Caf?;1" while the body travels unchanged.
    const std::string body = ApiTestKit::Record("ga_design", "Caf\xc3\xa9;1");
    auto r = PostTracking(body, ApiTestKit::Authorization("hmac", body));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    ASSERT_EQ(kit.StoredRows().size(), 1u);
    // Column 6 is the metric's value; the question mark belongs to the signing alone and must not
    // reach the database.
    EXPECT_EQ(kit.StoredRows()[0][6], "Caf\xc3\xa9;1") << "stored as sent";
}

struct FunnelCase {
    // An empty `answer` still goes with status 200.
    std::string evt, value, answer;
};
void PrintTo(const FunnelCase& c, std::ostream* os) {
    *os << c.evt << "/" << c.value;
}

class FunnelAnswers : public PublisherApiServerTest,
                      public ::testing::WithParamInterface<FunnelCase> {};

TEST_P(FunnelAnswers, FirstFittingRowAnswers) {
    const std::string body = ApiTestKit::Record(GetParam().evt, GetParam().value);
    auto r = PostTracking(body, ApiTestKit::Authorization("hmac", body));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, GetParam().answer);
}

// "Rewardedgained;succeeded" fits both ga_design rows and gets the earlier one, rv.
// "Interstitial;Show" fails that row's `match` and falls through to design. ga_progression fits no
// row and gets an empty body.
INSTANTIATE_TEST_SUITE_P(
    Rows, FunnelAnswers,
    ::testing::Values(FunnelCase{"ga_user", "1700000000", "onboarding:B"},
                      FunnelCase{"ga_design", "Rewardedgained;succeeded", "rv:yes"},
                      FunnelCase{"ga_design", "Interstitial;Show", "design:plain"},
                      FunnelCase{"ga_progression", "Start;3;", ""}));

TEST_F(PublisherApiServerTest, SignedRecordsOfTheWrongShapeAreRefusedNamingTheField) {
    struct Row {
        std::string body, reason;
    };
    // Each body carries a valid signature, so the answer is 400 for its shape and not 401. The
    // rows go from outside in: no JSON, no object, a missing list, a number where a string is due,
    // and a field missing inside the list, named with its index.
    for (const Row& row : std::vector<Row>{
             {"not json", "not JSON"},
             {"[]", "not a JSON object"},
             {R"({"idfa":"","bundle_id":"b","session_id":"1","os":"o","build":"1"})", "'metrics'"},
             {R"({"idfa":"","bundle_id":"b","session_id":1,"os":"o","build":"1","metrics":[]})",
              "'session_id'"},
             {R"({"idfa":"","bundle_id":"b","session_id":"1","os":"o","build":"1",)"
              R"("metrics":[{"evt":"e","ts":"1"}]})",
              "'metrics[0].value'"}}) {
        auto r = PostTracking(row.body, ApiTestKit::Authorization("hmac", row.body));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << row.body;
        EXPECT_NE(r->body.find(row.reason), std::string::npos) << r->body;
    }
    // StoredRows throws when it cannot open the database, so this also needs the file to exist
    // although no post was accepted.
    EXPECT_TRUE(kit.StoredRows().empty());
}

// ---- remote config and tune ----

TEST_F(PublisherApiServerTest, AbtestsAnswerTheConfigFileToTheSignedAddress) {
    // The signed text includes the scheme, host and port, so it is built from the port this server
    // got. Signing just the path, or another package's address, is refused.
    const std::string address = kit.Base() + kAbtests;
    struct Row {
        const char* name;
        std::string authorization;
        int status;
    };
    // Here the scheme must be upper case, the opposite of the tracking post.
    const std::vector<Row> rows{
        {"good", ApiTestKit::Authorization("HMAC", address), 200},
        {"lowerScheme", ApiTestKit::Authorization("hmac", address), 401},
        {"otherPackage", ApiTestKit::Authorization("HMAC", kit.Base() + "/v1/abtests/com.x"), 401},
        {"pathOnly", ApiTestKit::Authorization("HMAC", kAbtests), 401},
        {"wrongKeyId", "HMAC " + ApiTestKit::KeyId(kOther) + " " + ApiTestKit::Token(address),
         401}};
    for (const Row& row : rows) {
        auto r = Client().Get(kAbtests, {{"Authorization", row.authorization},
                                         {"x-device-id", "dev-1"},
                                         {"x-app-build", "1.0.0"}});
        ASSERT_TRUE(r) << row.name;
        EXPECT_EQ(r->status, row.status) << row.name << ": " << r->body;
        if (row.status != 200) continue;
        // Both sides are compared as parsed JSON, so spacing and key order do not count.
        const auto got = nlohmann::json::parse(r->body);
        const auto want = nlohmann::json::parse(std::ifstream(kit.dir() / "config.json"));
        EXPECT_EQ(got, want);
    }
}

TEST_F(PublisherApiServerTest, TuneAnswersFromTheTableElseTheCurrentValue) {
    // The table holds speed 4, which replaces the current value 2 and lies within the range 1 to
    // 6. It has no entry for color, so the answer repeats the current "red".
    const std::string body =
        R"({"questions":[{"name":"speed","type":"range","answers":{"range":[1,6]},)"
        R"("current_value":2},{"name":"color","type":"list","answers":["red","blue"],)"
        R"("current_value":"red"}]})";
    auto r = Client().Post(kTune, {{"Authorization", ApiTestKit::Authorization("HMAC", body)}},
                           body, "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(nlohmann::json::parse(r->body), nlohmann::json::parse(R"({"answers":[
        {"name":"speed","value":4},{"name":"color","value":"red"}]})"));

    // A trailing space leaves the JSON valid but changes the signed bytes, so the old token no
    // longer fits.
    auto tampered =
        Client().Post(kTune, {{"Authorization", ApiTestKit::Authorization("HMAC", body)}},
                      body + " ", "application/json");
    ASSERT_TRUE(tampered);
    EXPECT_EQ(tampered->status, 401);
}

TEST(PublisherApiServerBare, WithoutTablesAnswersNoEntriesAndNoFunnel) {
    ApiTestKit kit;
    // Without the table options the server still starts: the config answer is an empty list and a
    // tracking post gets an empty body.
    kit.Start({}, false);
    ASSERT_GT(kit.port(), 0) << kit.Log();
    httplib::Client c("127.0.0.1", kit.port());
    const std::string address = kit.Base() + kAbtests;
    auto config = c.Get(kAbtests, {{"Authorization", ApiTestKit::Authorization("HMAC", address)}});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, "[]");
    const std::string body = ApiTestKit::Record("ga_user", "1");
    auto tracking = c.Post(kTracking, {{"Authorization", ApiTestKit::Authorization("hmac", body)}},
                           body, "application/json");
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->status, 200);
    EXPECT_EQ(tracking->body, "");
}

// Posts the table would answer alike (and one it answers nothing) get pairs of new names.
TEST(PublisherApiServerFresh, EveryTrackingPostGetsANewPair) {
    ApiTestKit kit;
    // The funnel table is loaded too, so the option has to win over it: by the table alone both
    // ga_user posts would get the same pair.
    kit.Start({"--fresh-funnel-pairs"});
    ASSERT_GT(kit.port(), 0) << kit.Log();
    httplib::Client c("127.0.0.1", kit.port());
    std::vector<std::string> answers;
    for (const auto& [evt, value] : std::vector<std::pair<std::string, std::string>>{
             {"ga_user", "1"}, {"ga_user", "1"}, {"ga_progression", "Start;3;"}}) {
        const std::string body = ApiTestKit::Record(evt, value);
        auto r = c.Post(kTracking, {{"Authorization", ApiTestKit::Authorization("hmac", body)}},
                        body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        // The body must be one "name:value" pair with neither side empty. For "ab:c" the colon is
        // at 2 and the size is 4: 2 > 0, 3 < 4, and no second colon follows.
        const size_t colon = r->body.find(':');
        ASSERT_NE(colon, std::string::npos) << r->body;
        EXPECT_GT(colon, 0u) << r->body;
        EXPECT_LT(colon + 1, r->body.size()) << r->body;
        EXPECT_EQ(r->body.find(':', colon + 1), std::string::npos) << r->body;
        // Just the name is kept, so the checks below demand different names and would not accept
        // pairs that differ in value alone.
        answers.push_back(r->body.substr(0, colon));
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_NE(answers[0], answers[1]);
    EXPECT_NE(answers[1], answers[2]);
    EXPECT_NE(answers[0], answers[2]);
    EXPECT_EQ(kit.StoredRows().size(), 3u) << "every post is still stored";
}

// ---- log, stop, start-up errors ----

TEST_F(PublisherApiServerTest, LogsOneLinePerRequestAndNeverTheSecret) {
    const std::string body = ApiTestKit::Record("ga_user", "1");
    const std::string auth = ApiTestKit::Authorization("hmac", body);
    ASSERT_TRUE(PostTracking(body, auth));
    ASSERT_TRUE(PostTracking(body + " ", auth));
    ASSERT_TRUE(Client().Get("/nowhere"));
    // Stopping first means the process has ended before its log is read, so no line can still be
    // on its way.
    ASSERT_EQ(kit.server().Stop(), 0);
    const std::string log = kit.Log();
    size_t requestLines = 0;
    // Counts the address with a space on both sides, so an address followed by a port is not taken
    // for a request. The ++at steps past the last match; without it find would return the same
    // place forever.
    for (size_t at = 0; (at = log.find(" 127.0.0.1 ", at)) != std::string::npos; ++at)
        ++requestLines;
    EXPECT_EQ(requestLines, 3u) << log;
    EXPECT_NE(log.find("POST /v1/tracking 200"), std::string::npos) << log;
    // The logged size is that of the body as received: the signed body plus the added space.
    EXPECT_NE(log.find("POST /v1/tracking 401 in=" + std::to_string(body.size() + 1)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("GET /nowhere 404"), std::string::npos) << log;
    EXPECT_EQ(log.find(ApiTestKit::kSecret), std::string::npos) << log;
    // The token stays out of the log as well, for the accepted post and the refused one, which
    // carried the same field.
    EXPECT_EQ(log.find(ApiTestKit::Token(body)), std::string::npos) << log;
}

class GracefulStop : public PublisherApiServerTest, public ::testing::WithParamInterface<int> {};

// Runs once per signal; both must lead to an orderly end that logs "stopped" and exits with 0.
TEST_P(GracefulStop, EndsWithStatusZero) {
    EXPECT_EQ(kit.server().Stop(GetParam()), 0);
    EXPECT_NE(kit.Log().find("stopped"), std::string::npos) << kit.Log();
}

INSTANTIATE_TEST_SUITE_P(Signals, GracefulStop, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             // Gives the cases readable names in place of their index; gtest
                             // allows only letters, digits and underscores here.
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(PublisherApiServerStart, TheSampleTablesLoadAndServeTheTenSwitches) {
    const std::filesystem::path sample =
        std::filesystem::path(QUILL_TEST_DIR) / ".." / "apps" / "publisher-api-server" / "sample";
    ApiTestKit kit;
    // The kit's own tables are switched off, so each table option is given once, with the sample
    // file.
    kit.Start({"--config", (sample / "config.json").string(), "--tune",
               (sample / "tune.json").string(), "--funnels", (sample / "funnels.json").string()},
              false);
    ASSERT_GT(kit.port(), 0) << kit.Log();
    const std::string address = kit.Base() + kAbtests;
    auto r = httplib::Client("127.0.0.1", kit.port())
                 .Get(kAbtests, {{"Authorization", ApiTestKit::Authorization("HMAC", address)}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const auto entries = nlohmann::json::parse(r->body);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["type"], "CONFIG");
    EXPECT_EQ(entries[0]["params"].size(), 10u);
}

TEST(PublisherApiServerStart, RefusesBadSettingsNamingFileAndField) {
    struct Row {
        const char* name;
        std::string file, text, option, message;
    };
    // An empty `option` means the file is the secret, which Start passes on in any case. In
    // "configNumberTooLarge" the 1e400 is beyond what a double can hold and begins at column 32 of
    // the text.
    const std::vector<Row> rows{
        {"emptySecret", "secret.txt", "\n", "", "the secret file is empty"},
        {"secretReadableByOthers", "secret.txt", "0123456789abcdef\n", "",
         "secret.txt: the secret file can be read by others (mode 0640); make it its owner's "
         "alone: chmod 600"},
        {"funnelRowWithoutName", "funnels.json", R"([{"evt": "ga_user", "value": "B"}])",
         "--funnels", "funnels.json: row 0: field 'name'"},
        {"funnelValueWithColon", "funnels.json", R"([{"evt": "*", "name": "n", "value": "a:b"}])",
         "--funnels", "funnels.json: row 0: field 'value' may not hold ':'"},
        {"funnelUnknownField", "funnels.json",
         R"([{"evt": "*", "name": "n", "value": "v", "weight": 1}])", "--funnels",
         "unknown field 'weight'"},
        {"configNotJson", "config.json", "{oops", "--config", "config.json: not JSON"},
        {"configNumberTooLarge", "config.json", R"([{"name": "x", "params": {"a": 1e400}}])",
         "--config", "config.json: not JSON: line 1, column 32: number overflow parsing '1e400'"},
        {"tuneNotObject", "tune.json", "[1]", "--tune", "tune.json: must be an object"}};
    for (const Row& row : rows) {
        // A new kit per row puts good files back, so just the file written next is at fault.
        ApiTestKit kit;
        const auto file = kit.Write(row.file, row.text);
        // Write leaves the file at mode 0600; adding group read gives the 0640 that the message
        // quotes.
        if (std::string(row.name) == "secretReadableByOthers")
            std::filesystem::permissions(file, std::filesystem::perms::group_read,
                                         std::filesystem::perm_options::add);
        std::vector<std::string> extra;
        if (!row.option.empty()) extra = {row.option, file.string()};
        kit.Start(extra, false);
        // The server must give up before it listens: no first line, exit status 2 and the reason
        // in the log.
        EXPECT_EQ(kit.server().firstLine(), "") << row.name;
        EXPECT_EQ(kit.server().Wait(), 2) << row.name;
        EXPECT_NE(kit.Log().find(row.message), std::string::npos) << row.name << ": " << kit.Log();
    }
}

}  // namespace
}  // namespace quill::test
