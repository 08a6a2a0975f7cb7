/*
 * Gives each analytics test a run of its own by resetting the process-wide state the kit keeps:
 * world, services, settings, remembered secret, tracking client. The helpers then drive that run
 * frame by frame or read what it left in the log, the journal and the files. File access goes
 * through AtomicFile::Flush first, because a writer thread may still hold data.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ScriptedServer.h"
#include "engine/core/Application.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/World.h"
#include "kit/analytics/AtomicFile.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixFunnel.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/journal/Journal.h"

namespace quill::test {

LogCapture::LogCapture() {
    // The callback keeps a pointer to this object, so it must be removed by its id before the
    // object dies.
    id_ = Debug::AddCapture([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Debug::RemoveCapture(id_);
}

size_t LogCapture::Count(LogLevel level, const std::string& part) const {
    size_t n = 0;
    for (const Line& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

std::string LogCapture::All() const {
    std::string out;
    for (const Line& l : lines_) out += l.text + "\n";
    return out;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kitanalytics-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so path_ is taken from the buffer only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    AtomicFile::Flush();  // nothing of this test may land in the folder once it is gone
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

// The files as on disk: what the writer thread still holds is written first.
std::string ReadFile(const std::filesystem::path& file) {
    AtomicFile::Flush();
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // A write still queued could otherwise land later and replace this text.
    AtomicFile::Flush();
    std::ofstream(file, std::ios::binary) << text;
}

void KitTest::SetUp() {
    World::Get().Reset();
    Services::Reset();
    nlohmann::json settings = KitTestContent::DefaultSettings();
    settings["publisherApiSecret"] = kSecret;
    // Posts go nowhere unless a test points them at its server.
    settings["publisherApiPort"] = ScriptedServer::ClosedPort();
    content_ = std::make_unique<KitTestContent>(settings);
    dir_ = content_->base() / "data";
    // Drops settings loaded by an earlier test. It follows the new content, so the next use reads
    // from there.
    VornixSettings::Unload();
    VornixApiHelpers::ForgetSecret();
    VornixApiAnalytics::Reset();
    VornixAnalytics::isFireBaseInit = false;
    http_ = std::make_unique<HttpClient>();
    // Only borrowed: http_ keeps ownership and must outlive every use through this pointer.
    VornixApiAnalytics::client = http_.get();
    // Needs content_ in place, since the funnel file lies in its data folder.
    VornixFunnel::LoadFunnel();
}

void KitTest::TearDown() {
    World::Get().Reset();
    http_.reset();
    VornixApiAnalytics::Reset();
    VornixAnalytics::isFireBaseInit = false;
    VornixApiHelpers::ForgetSecret();
    Services::Reset();
    content_.reset();
}

// An override alone would not be seen, so everything derived from the old settings is dropped too.
// That includes the tracking address: one set directly by a test is lost here, so call this before
// setting an address.
void KitTest::Setting(const std::string& field, nlohmann::json value) {
    RunSettings::Set(field, std::move(value));
    VornixSettings::Unload();
    VornixApiHelpers::ForgetSecret();
    VornixApiAnalytics::AnalyticsUrl.clear();
}

bool KitTest::TickUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Tested before the first tick, so a condition that already holds costs no frame.
    while (!done()) {
        // Looked at between frames only; a tick that blocks is not cut short.
        if (std::chrono::steady_clock::now() > until) return false;
        World::Get().Tick(1.0 / 60);
        // Leaves time for the network and server threads to make progress between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<nlohmann::json> KitTest::TrackingEntries() const {
    std::vector<nlohmann::json> out;
    // An entry without a service field falls back to the default and is skipped instead of
    // throwing.
    for (const nlohmann::json& e : Journal::Entries())
        if (e.value("service", "") == "tracking") out.push_back(e);
    return out;
}

}  // namespace quill::test
