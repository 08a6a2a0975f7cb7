#pragma once
// Shared by the consent, push, social and notification tests: a fresh world and local service
// clients, a content folder of the test's own holding the kit settings, the shipped kit
// templates and a social accounts asset, an open store in a data folder of its own, tracking
// posts sent nowhere, and every log line kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../KitTestContent.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixFB.h"
#include "kit/analytics/VornixNotifsManager.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"
#include "services/journal/Journal.h"

namespace quill::test {

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::filesystem::path ShippedContent() {
    return QUILL_CONTENT_DIR;
}

class ConsentRig : public ::testing::Test {
protected:
    static nlohmann::json Settings() {
        nlohmann::json s = KitTestContent::DefaultSettings();
        s["publisherApiPort"] = 1;  // tracking posts go nowhere
        s["useFacebook"] = true;
        s["facebookGameID"] = "1234567890";
        return s;
    }

    void SetUp() override {
        World::Get().Reset();
        Services::Reset();
        content_ = std::make_unique<KitTestContent>(Settings());
        for (const char* t : {"Kit/VornixGdpr", "Kit/VornixFCM", "Kit/VornixNotifs"})
            content_->Write(std::string("resources/") + t + ".json",
                            ReadText(ShippedContent() / "resources" / (std::string(t) + ".json")));
        content_->Write("resources/Kit/VornixSocial.json",
                        R"({"instagramAccount": "acct", "twitterAccountId": "42"})");
        ASSERT_TRUE(PlayerPrefs::Open(content_->base() / "data"));
        VornixApiHelpers::ForgetSecret();
        VornixApiAnalytics::Reset();
        VornixAnalytics::isFireBaseInit = false;
        http_ = std::make_unique<HttpClient>();
        VornixApiAnalytics::client = http_.get();
        VornixFB::Reset();
        VornixNotifsManager::SetRemoteConfig({});
        Random::InitState(7);
        Time::timeScale = 1;
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            lines_.push_back({level, line});
        });
    }

    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        http_.reset();
        VornixApiAnalytics::Reset();
        VornixApiHelpers::ForgetSecret();
        VornixFB::Reset();
        VornixNotifsManager::SetRemoteConfig({});
        PlayerPrefs::Close();
        Services::Reset();
        Resources::Clear();
        content_.reset();
    }

    static void Frame() { World::Get().Tick(1.0 / 60); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Places a template of the test's content folder in the scene.
    static GameObject* Place(const std::string& path) {
        GameObject* t = Resources::Load(path);
        if (!t) throw std::runtime_error("no template " + path);
        return Instantiate(t);
    }

    // Lines of that level holding `part`.
    size_t Count(LogLevel level, const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines_)
            if (l.level == level && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // The info lines, in order.
    std::vector<std::string> Infos() const {
        std::vector<std::string> out;
        for (const auto& l : lines_)
            if (l.level == LogLevel::Info) out.push_back(l.text);
        return out;
    }
    bool AnyLineHolds(const std::string& part) const {
        for (const auto& l : lines_)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // The design event as the tracking endpoint receives it ("id" or "id;value").
    static size_t TrackedDesign(const std::string& value) {
        return Journal::Count({{"service", "tracking"}, {"evt", "ga_design"}, {"value", value}});
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::unique_ptr<KitTestContent> content_;
    std::unique_ptr<HttpClient> http_;
    int capture_ = 0;
    std::vector<Line> lines_;
};

}  // namespace quill::test
