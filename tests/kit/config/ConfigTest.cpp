/*
 * Builds and takes down the surroundings shared by the remote-config tests, and gives them the
 * means to drive and observe a fetch. Each test gets its own loopback server, content folder and
 * HTTP client, while the kit's static state is reset on both sides of the test. Answers arrive
 * from another thread and are handled in world ticks, so the waiting helpers run frames until a
 * condition holds. What happened is then read from the captured log lines, the cache file and the
 * recorded analytics events.
 */
#include "ConfigTest.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/runner/RunSettings.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/VornixMax.h"
#include "kit/analytics/AtomicFile.h"
#include "kit/analytics/Cache.h"
#include "kit/analytics/QuestionHelpers.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixManager.h"
#include "kit/analytics/VornixNotifsManager.h"
#include "services/Services.h"
#include "services/mediation/MediationService.h"

namespace quill::test {

void ConfigTest::SetUp() {
    World::Get().Reset();
    Services::Reset();
    PlayerPrefs::DeleteAll();
    // Comes before the content, whose settings need the port the server has been given.
    server_ = std::make_unique<ConfigServer>();
    nlohmann::json settings = KitTestContent::DefaultSettings();
    settings["publisherApiSecret"] = kSecret;
    settings["publisherApiPort"] = server_->port();
    content_ = std::make_unique<KitTestContent>(settings);
    VornixApiHelpers::ForgetSecret();
    VornixApiAnalytics::Reset();
    QuestionHelpers::Reset();
    VornixAnalytics::isFireBaseInit = false;
    http_ = std::make_unique<HttpClient>();
    VornixApiAnalytics::client = http_.get();
    ga_ = &Services::Install<GameAnalyticsDouble>();
    // Added before NewRun so that the lines of the initialisation are caught too, such as the
    // cache path that one test counts. The lambda holds this, so TearDown has to remove it.
    capture_ = Debug::AddCapture([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
    NewRun();
}

void ConfigTest::TearDown() {
    // First of all, so that the scene's objects go while the client, the content and the server
    // they may use still exist.
    World::Get().Reset();
    Debug::RemoveCapture(capture_);
    http_.reset();
    RemoteConfigHelpers::Reset();
    QuestionHelpers::Reset();
    VornixApiAnalytics::Reset();
    VornixApiHelpers::ForgetSecret();
    VornixManager::SetSwitchSink(nullptr);
    VornixNotifsManager::SetRemoteConfig({});
    VornixMax::Reset();
    VornixMax::SetStaticInterTestSource(nullptr);
    MediationService::Reset();
    Services::Reset();
    PlayerPrefs::DeleteAll();
    content_.reset();
    server_.reset();
}

void ConfigTest::NewRun() {
    // Needed before the defaults are registered below, since registering a key a second time
    // throws.
    RemoteConfigHelpers::Reset();
    RemoteConfigHelpers::client = http_.get();
    RemoteConfigHelpers::clock = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(kNow));
    };
    RemoteConfigHelpers::SetDefaultValues(VornixManager::Defaults());
}

// Checks before the first tick, so a condition that already holds costs no frame. The short sleep
// leaves the network thread time to work. The limit uses the steady clock, which changes to the
// system time cannot shift.
bool ConfigTest::TickUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        World::Get().Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// False has two meanings: no callback in time, or more than one. With callbacks_ at 2 before, only
// 3 after the extra frames is right. A failed request still gives true as long as its callback
// ran.
bool ConfigTest::Fetch() {
    const int before = callbacks_;
    RemoteConfigHelpers::FetchVariables([this] { ++callbacks_; });
    if (!TickUntil([&] { return callbacks_ > before; })) return false;
    // Exactly once: a few more frames must not bring a second call.
    for (int i = 0; i < 3; ++i) World::Get().Tick(1.0 / 60);
    return callbacks_ == before + 1;
}

// The file as on disk: what the writer thread still holds is written first.
void ConfigTest::WriteCache(const std::string& text) const {
    AtomicFile::Flush();
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // on return.
    std::ofstream(Cache::FilePath(), std::ios::binary) << text;
}

std::string ConfigTest::ReadCache() const {
    AtomicFile::Flush();
    std::ifstream in(Cache::FilePath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ConfigTest::DesignEvents() const {
    std::vector<std::string> ids;
    for (const auto& e : ga_->log.Of("design")) ids.push_back(e.value("eventId", ""));
    return ids;
}

// Counts lines, not occurrences: a line holding the text twice counts once. The level is ignored.
size_t ConfigTest::Logged(const std::string& part) const {
    size_t n = 0;
    for (const auto& [level, text] : lines_)
        if (text.find(part) != std::string::npos) ++n;
    return n;
}

std::string ConfigTest::AllLogs() const {
    std::string out;
    for (const auto& [level, text] : lines_) out += text + "\n";
    return out;
}

}  // namespace quill::test
