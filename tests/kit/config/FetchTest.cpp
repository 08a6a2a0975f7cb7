// The remote-config request itself and what the cache file goes through around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ConfigTest.h"
#include "engine/core/Application.h"
#include "engine/scene/World.h"
#include "kit/analytics/Cache.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/analytics/VornixApiHelpers.h"

namespace quill::test {
namespace {

using Json = nlohmann::ordered_json;

// Uses the state SetUp leaves: defaults registered, clock at kNow, no scene. The tests call the
// helpers directly.
class Fetching : public ConfigTest {};

TEST_F(Fetching, TheRequestIsSignedOverItsAddressAndCarriesTheDeviceFields) {
    ASSERT_TRUE(Fetch());
    const auto got = server_->Received();
    ASSERT_EQ(got.size(), 1u);
    const std::string path = "/v1/abtests/" + Application::identifier;
    EXPECT_EQ(got[0].target, path);
    // The signature covers the whole address with scheme, host and port, while the server sees
    // only the path as its target. Both forms are needed for the checks.
    const std::string address = "http://127.0.0.1:" + std::to_string(server_->port()) + path;
    EXPECT_EQ(RemoteConfigHelpers::remoteConfigApi(), address);
    // A missing header gives a readable text instead of dereferencing the end iterator, so the
    // comparison fails with a clear message.
    auto field = [&](const char* name) {
        auto it = got[0].headers.find(name);
        return it == got[0].headers.end() ? std::string("<absent>") : it->second;
    };
    EXPECT_EQ(field("Authorization"), "HMAC " + VornixApiHelpers::KeyIdFor(kSecret) + " " +
                                          VornixApiHelpers::TokenFor(kSecret, address));
    EXPECT_EQ(field("Content-Type"), "application/json");
    EXPECT_EQ(field("User-Agent"), Application::deviceModel());
    EXPECT_EQ(field("x-device-id"), Application::deviceUniqueIdentifier());
    EXPECT_EQ(field("x-app-build"), Application::version);
    EXPECT_EQ(
        Logged("_remoteConfigApi : " + address + " User-Agent : " + Application::deviceModel() +
               " x-device-id : " + Application::deviceUniqueIdentifier() +
               " x-app-build : " + Application::version),
        1u)
        << AllLogs();
    EXPECT_EQ(Logged(VornixApiHelpers::TokenFor(kSecret, address)), 0u) << "the token is logged";
    // Signed fields belong to this request: none stays for later requests to other addresses.
    for (const char* name : {"Authorization", "x-device-id"})
        EXPECT_FALSE(http_->defaultHeaders().Has(name)) << name;
}

// The exception comes from the game's code, not from the fetch. It must be logged once, must not
// turn the OK into a KO or bring a second call, and must not lose the values already applied.
TEST_F(Fetching, ACallbackThatThrowsRunsOnceAndTheFetchStillCountsAsFetched) {
    server_->Answer(200, R"([{"type":"CONFIG","name":"c","params":{"TimeToShowInter":30}}])");
    int calls = 0;
    RemoteConfigHelpers::FetchVariables([&] {
        ++calls;
        throw std::runtime_error("the game's completion broke");
    });
    ASSERT_TRUE(TickUntil([&] { return calls > 0; }));
    for (int i = 0; i < 5; ++i) World::Get().Tick(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Logged("[Remote Config] Fetch OK"), 1u);
    EXPECT_EQ(Logged("[Remote Config] Fetch KO"), 0u);
    EXPECT_EQ(Logged("the game's completion broke"), 1u) << AllLogs();
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("TimeToShowInter"), Json(30.0));
}

// The old file says 30 and the answer says 60. As the answer cannot be stored, 30 must stay in
// force, and "HideBanner", which only the answer sets to 0, falls back to its default 1. Memory
// and file therefore never disagree.
TEST_F(Fetching, AFailedCacheWriteLeavesTheOldFileAndTheCachedValues) {
    const std::string old =
        R"({"remoteVariables":{},"c":{"type":"CONFIG","name":"c","params":{"TimeToShowInter":30}}})";
    WriteCache(old);
    // The replacement cannot even be started: its temporary name is taken by a folder.
    std::filesystem::create_directories(Cache::FilePath().string() + ".tmp");
    server_->Answer(200, R"([{"type":"CONFIG","name":"c","params":{"TimeToShowInter":60,)"
                         R"("HideBanner":0}}])");
    // True although the fetch ends in a KO, because the callback runs on failure as well.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ReadCache(), old);
    EXPECT_EQ(Logged("[Remote Config] Fetch KO"), 1u);
    EXPECT_EQ(Logged("cannot write " + Cache::FilePath().string() + ".tmp"), 1u) << AllLogs();
    // Nothing of the answer that could not be kept: the cache as it was, then the defaults.
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("TimeToShowInter"), Json(30.0));
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("HideBanner"), Json(1.0));
}

// A save first writes a file with ".tmp" added to the name and then puts it in place of the old
// one. A folder of that name makes the first step fail, so the old file is never touched.
TEST_F(Fetching, SavingReplacesTheWholeFileOrNothing) {
    Cache::SaveCache(Json::parse(R"({"remoteVariables":{},"a":{"type":"CONFIG"}})"));
    const std::string before = ReadCache();
    std::filesystem::create_directories(Cache::FilePath().string() + ".tmp");
    // The failure has to reach the caller as an exception; the fetch depends on it to report a KO.
    EXPECT_THROW(Cache::SaveCache(Cache::Fresh()), std::runtime_error);
    EXPECT_EQ(ReadCache(), before);
    // Works because the folder is empty. With the name free again, the same save must succeed and
    // leave no temporary file behind.
    std::filesystem::remove(Cache::FilePath().string() + ".tmp");
    Cache::SaveCache(Cache::Fresh());
    EXPECT_EQ(ReadCache(), R"({"remoteVariables":{}})");
    EXPECT_FALSE(std::filesystem::exists(Cache::FilePath().string() + ".tmp"));
}

TEST_F(Fetching, UnusableCacheFilesAreReplacedCorruptOnesWithAnError) {
    struct Row {
        const char* what;
        std::string text;
        bool logged;
    };
    const Row rows[] = {
        {"not JSON", "{\"remoteVariables\": {", true},
        {"not an object", "[1, 2]", true},
        {"no marker", R"({"c":{"type":"CONFIG","params":{"TimeToShowInter":30}}})", true},
        {"marker of the wrong kind", R"({"remoteVariables": 3})", true},
        {"empty", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Cleared for each row, or the error of an earlier row would be counted again.
        lines_.clear();
        WriteCache(row.text);
        // Stands for the next launch: it reads the file just written, finds it unusable and
        // replaces it with an empty cache.
        NewRun();
        EXPECT_EQ(Logged(Cache::FilePath().string() + ": "), row.logged ? 1u : 0u) << AllLogs();
        EXPECT_EQ(ReadCache(), R"({"remoteVariables":{}})");
        server_->Answer(503, "");
        ASSERT_TRUE(Fetch());
        // The server answers 503, so the value can only be the default. In the "no marker" row the
        // file held 30, which shows that nothing is salvaged from a rejected file.
        EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("TimeToShowInter"), Json(0.0));
    }
}

// Later entries overwrite earlier ones, so the order decides. The file holds a, x, b, y. Applied
// as b, a, x, y, "TimeToShowInter" becomes 2 and then 1, "HideBanner" 1 and then 0, and
// "ShowAdOnExit" 0 and then 1. Both tests end in 2031, after the clock's 2030, so they are still
// running.
TEST_F(Fetching, ConfigurationsApplyInReverseCacheOrderThenTheTestsInOrder) {
    WriteCache(
        R"({"remoteVariables":{},)"
        R"("a":{"type":"CONFIG","params":{"TimeToShowInter":1,"HideBanner":0}},)"
        R"("x":{"type":"ABTEST","endTs":"2031-01-01T00:00:00Z","params":{"ShowAdOnExit":0,)"
        R"("ShowNewRvButton":1}},)"
        R"("b":{"type":"CONFIG","params":{"TimeToShowInter":2,"HideBanner":1}},)"
        R"("y":{"type":"ABTEST","endTs":"2031-01-01T00:00:00Z","params":{"ShowAdOnExit":1}},)"
        R"("junk":{"type":"CANCELED"}})");
    // Loads the file and sorts its entries into the test key and the configuration keys. The entry
    // of the unknown type is dropped here.
    RemoteConfigHelpers::GetCache();
    EXPECT_EQ(RemoteConfigHelpers::SortCache(), (std::vector<std::string>{"b", "a", "x", "y"}));
    EXPECT_EQ(RemoteConfigHelpers::cacheAbtestKey(), std::optional<std::string>("y"))
        << "the last A/B test is the cached one";
    EXPECT_EQ(RemoteConfigHelpers::cacheConfigKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(RemoteConfigHelpers::cache().contains("junk"));
    RemoteConfigHelpers::UpdateLocalConfig();
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("TimeToShowInter"), Json(1.0))
        << "the first configuration in the cache wins";
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("HideBanner"), Json(0.0));
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("ShowAdOnExit"), Json(1.0))
        << "the last A/B test wins";
    // Set by x alone. It shows that x is applied too, although y is the one kept as the cached
    // test.
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("ShowNewRvButton"), Json(1.0));
}

// SetUp has already initialised the helpers through NewRun, so the explicit call is the second one
// and must do nothing.
TEST_F(Fetching, TheInitialisationLogsTheCachePathOnce) {
    EXPECT_EQ(Logged("[CACHE PATH] " + Cache::FilePath().string()), 1u);
    RemoteConfigHelpers::Initialize();
    EXPECT_EQ(Logged("[CACHE PATH] "), 1u);
}

TEST_F(Fetching, RegisteringAndReadingKeys) {
    // SetUp registered this key with the bootstrap's switches. A second registration is refused,
    // so two parts of the game cannot silently give one key different defaults.
    EXPECT_THROW(RemoteConfigHelpers::SetDefaultValues(
                     std::map<std::string, Json>{{"TimeToShowInter", Json(5.0)}}),
                 std::invalid_argument);
    EXPECT_THROW(RemoteConfigHelpers::GetValueByKey("NeverRegistered"), std::out_of_range);
    // An empty key gives null, while an unknown one throws: callers can pass an empty key without
    // a handler, but a misspelt one shows up.
    EXPECT_TRUE(RemoteConfigHelpers::GetValueByKey("").is_null());
    RemoteConfigHelpers::SetDefaultValues(
        std::map<std::string, Json>{{"SendNotification", Json(1)}});
    EXPECT_EQ(RemoteConfigHelpers::GetValueByKey("SendNotification"), Json(1))
        << "a default keeps its kind until a remote value replaces it";
}

}  // namespace
}  // namespace quill::test
