// The dev server's version document, and the game's version check reading it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ApiTestKit.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/social/MDownload.h"
#include "kit/settings/VornixSettings.h"

namespace quill::test {
namespace {

// Tests both ends of one JSON document: the route that serves data/version.json, and the MDownload
// component that fetches it and logs a verdict. Both suites are parameterised and start a fresh
// ApiTestKit per case, which must have a port before the client side can be set up. The route
// suite asks with a plain HTTP client, while the check suite points the run settings at the kit's
// port and ticks the world until a verdict or an error appears in the captured log. Entry 0 of the
// document below (Android, 1.2) and entry 1 (iOS, 1.3) differ on purpose, so a verdict shows which
// entry was read.
const std::string kDocument = R"({"MPlatform": [{"platformname": "Android", "version": 1.2},)"
                              R"( {"platformname": "iOS", "version": 1.3}]})";

// ---- the route ----

struct RouteCase {
    const char* name;
    std::optional<std::string> file;  // none: no version.json
    int status;
    // A fragment the body must contain, for error answers as well as for the document itself.
    std::string answerHas;
};
// GoogleTest finds this overload through the argument's namespace and prints the case by name
// instead of dumping its bytes.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(VersionRoute, ServesTheDataFoldersDocument) {
    const RouteCase& c = GetParam();
    ApiTestKit kit;
    kit.Start();
    ASSERT_GT(kit.port(), 0) << kit.Log();
    // Written after the server has started, so a passing case also shows that the document is
    // picked up without a restart.
    if (c.file) kit.Write("data/version.json", *c.file);
    httplib::Client client("127.0.0.1", kit.port());
    const auto r = client.Get("/v1/version");  // no Authorization: the route is unsigned
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    EXPECT_NE(r->body.find(c.answerHas), std::string::npos) << r->body;
    if (c.status == 200) {
        // Dereferences the optional, so a case that expects 200 must carry a file. The whole body
        // is compared, which means a reformatted but equivalent JSON text would fail.
        EXPECT_EQ(r->body, *c.file);
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionRoute,
    ::testing::Values(RouteCase{"document", kDocument, 200, "MPlatform"},
                      RouteCase{"no_file", std::nullopt, 404, "version.json"},
                      RouteCase{"not_json", "{", 500, "version.json"},
                      RouteCase{"no_list", R"({"MPlatform": 1})", 500,
                                "\"MPlatform\" must be a list"},
                      RouteCase{"version_as_text",
                                R"({"MPlatform": [{"platformname": "Android", "version": "1.2"}]})",
                                500, "MPlatform[0].version must be a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the game's check against it ----

struct CheckCase {
    const char* name;
    std::string platform;
    std::string appVersion;
    std::string document;
    // Compared as a prefix, so "HTTP 404" also matches a line that goes on with details.
    std::string verdict;  // the last line logged
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    // Application's platform and version are statics shared by the whole test binary, so they are
    // saved here and put back in TearDown. The capture is added after the world reset, which keeps
    // anything the reset logs out of `lines`.
    void SetUp() override {
        World::Get().Reset();
        saved_ = {Application::platform, Application::version};
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            lines.push_back({level, line});
        });
    }
    // The capture's lambda holds `this`, so it has to be removed before the fixture dies. Removing
    // it ahead of the world reset also keeps objects being destroyed from writing into `lines`.
    void TearDown() override {
        RunSettings::Clear();
        VornixSettings::Unload();
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        Application::platform = saved_[0];
        Application::version = saved_[1];
    }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    // Index 0 is the platform and index 1 the version; TearDown relies on that order.
    std::vector<std::string> saved_;
    int capture_ = 0;
};

TEST_P(VersionCheck, LogsWhetherTheAppVersionDiffersFromItsPlatformsEntry) {
    const CheckCase& c = GetParam();
    ApiTestKit kit;
    kit.Start();
    ASSERT_GT(kit.port(), 0) << kit.Log();
    // An empty document stands for no file at all, which is how the "no_document" case gets its
    // 404.
    if (!c.document.empty()) kit.Write("data/version.json", c.document);
    Application::platform = c.platform;
    Application::version = c.appVersion;

    GameObject* go = GameObject::Create("VersionCheck");
    // The object stays inactive while the component is added and configured; it is activated once
    // the url and the settings are in place, so the check cannot start with half of them.
    go->SetActive(false);
    auto* check = go->AddComponent<MDownload>();
    // As the shipped content says it: a path on the publisher API the settings name.
    RunSettings::Set("publisherApiHost", "http://127.0.0.1");
    RunSettings::Set("publisherApiPort", kit.port());
    // Dropped after the two overrides, so that settings loaded earlier with another kit's port are
    // not reused.
    VornixSettings::Unload();
    check->url = "/v1/version";
    go->SetActive(true);
    // An error counts as an end too; otherwise the failing cases would run the loop below to its
    // limit.
    const auto verdictLogged = [&] {
        for (const auto& l : lines)
            if (l.text == "Show Ads" || l.text == "Don't Show Ad" || l.level == LogLevel::Error)
                return true;
        return false;
    };
    // Gives up after 5000 frames, which is at least 10 s of real time at 2 ms each. The sleep
    // matters because a tick advances game time by 1/60 s but gives the server no real time to
    // answer.
    for (int i = 0; i < 5000 && !verdictLogged(); ++i) {
        World::Get().Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match at the start alone, so this is a prefix test: 0 on a match,
    // npos otherwise.
    EXPECT_EQ(lines.back().text.rfind(c.verdict, 0), 0u) << lines.back().text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text != c.document) continue;
        // The body, the entry count and each entry's version come first.
        ASSERT_GE(lines.size(), i + 3);
        // The line after the body is the entry count: "2" for kDocument. With an empty list the
        // body, "0" and the error make three lines, which just meets the i + 3 above.
        EXPECT_EQ(lines[i + 1].text, std::to_string(check->rootObject.MPlatform.size()));
    }
    // The routine ran once: a second frame burst logs nothing more.
    const size_t count = lines.size();
    for (int i = 0; i < 20; ++i) World::Get().Tick(1.0 / 60);
    EXPECT_EQ(lines.size(), count);
}

// The verdict turns on a difference in either direction: 1.3 against Android's 1.2 shows ads, and
// so does 1.2 against the 1.3 of entry 1. LinuxPlayer is checked against entry 1, so a list with a
// single entry is an error there although Android could use it.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheck,
    ::testing::Values(
        CheckCase{"android_same_version", "Android", "1.2", kDocument, "Don't Show Ad"},
        CheckCase{"android_newer_app", "Android", "1.3", kDocument, "Show Ads"},
        CheckCase{"android_whole_number", "Android", "2",
                  R"({"MPlatform": [{"platformname": "Android", "version": 2}]})", "Don't Show Ad"},
        CheckCase{"desktop_reads_entry_1", "LinuxPlayer", "1.3", kDocument, "Don't Show Ad"},
        CheckCase{"desktop_other_version", "LinuxPlayer", "1.2", kDocument, "Show Ads"},
        CheckCase{"desktop_without_entry_1", "LinuxPlayer", "1.2",
                  R"({"MPlatform": [{"platformname": "Android", "version": 1.2}]})",
                  "version document has no entry 1"},
        CheckCase{"android_empty_list", "Android", "1.2", R"({"MPlatform": []})",
                  "version document has no entry 0"},
        CheckCase{"app_version_not_a_number", "Android", "1.0.0", kDocument,
                  "Application Version is not a number"},
        CheckCase{"no_document", "Android", "1.2", "", "HTTP 404"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
