#pragma once
// Shared by the ad-placement tests: a fresh world with the kit's ad host, the wrapper over the
// scripted mediation service (the test says what the service reports and when), the shipped
// ad unit ids, and every log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/ConfigManager.h"
#include "kit/ads/IAdEventReporter.h"
#include "kit/ads/VornixAds.h"
#include "kit/ads/VornixMax.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test {

using Strings = std::vector<std::string>;

// Keeps the wrapper's analytics off the network; the placements' tests look at the service.
class CountingReporter : public IAdEventReporter {
public:
    int events = 0;
    void NewAdEvent(AdAction, AdType, const std::string&) override { ++events; }
    void NewDesignEvent(const std::string&, const std::string&) override { ++events; }
};

// What the ad service can report about a rewarded video being shown.
enum class RewardedSaid { Reward, Closed, DisplayFailed, LoadFailed };

class GameAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::timeScale = 1;
        PlayerPrefs::DeleteAll();
        SimulatedAdNetwork::ClearScript();
        VornixMax::Reset();
        service = std::make_shared<ScriptedMediationService>();
        MediationService::Install(service);
        reporter = std::make_shared<CountingReporter>();
        VornixMax::SetAdEventReporter(reporter);
        capture_ =
            Debug::AddCapture([this](LogLevel, const std::string& line) { lines.push_back(line); });
        GameObject::Create("Vornix")->AddComponent<VornixAds>();  // loads the unit ids
        const std::set<std::string> ids = {mainId(),   secondId(), staticId(), rewardedId(),
                                           bannerId(), leftId(),   rightId(),  mrecId()};
        ASSERT_EQ(ids.size(), 8u) << "the shipped ad unit ids must differ to tell units apart";
        ASSERT_FALSE(ids.count("")) << "a shipped ad unit id is empty";
        // The wrapper listens to the service from here on; the loads it asks for are the
        // test's business.
        VornixMax::InitializeAds();
        service->calls.clear();
    }
    void TearDown() override {
        World::Get().Reset();
        Debug::RemoveCapture(capture_);
        VornixMax::Reset();
        VornixMax::SetAdEventReporter(nullptr);
        VornixMax::SetStaticInterTestSource(nullptr);
        MediationService::Reset();
        SimulatedAdNetwork::ClearScript();
        PlayerPrefs::DeleteAll();
        Time::timeScale = 1;
    }

    // The gateway as the first scene holds it: `inspector` sets its fields before it is
    // created; its loading panel is an inactive child carrying DisableAds.
    ConfigManager* MakeGateway(const std::function<void(ConfigManager&)>& inspector = {}) {
        GameObject* go = GameObject::Create("AdGateway");
        go->SetActive(false);
        auto* gateway = go->AddComponent<ConfigManager>();
        panel = GameObject::Create("AdLoadingPanel");
        panel->SetActive(false);
        panel->transform()->SetParent(go->transform());
        gateway->AdLoadingPanel = panel;
        if (inspector) inspector(*gateway);
        go->SetActive(true);
        return gateway;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(kFrame);
    }
    // Frames of real time, whatever the time scale.
    static void RealSeconds(double seconds) { Frames(int(seconds / kFrame + 0.5)); }

    bool Logged(const std::string& line) const { return Count(line) > 0; }
    size_t Count(const std::string& line) const {
        return size_t(std::count(lines.begin(), lines.end(), line));
    }

    // What the service reports.
    static MediationAdInfo Info(const std::string& id) { return {id, "", "test", "", 0}; }
    void Ready(const std::string& id) { service->ready.insert(id); }
    void Displayed(const std::string& id) { service->interstitial.displayed.Invoke(id, Info(id)); }
    void DisplayFailed(const std::string& id) {
        service->interstitial.displayFailed.Invoke(id, {-23, "Display failed"}, Info(id));
    }
    void LoadFailed(const std::string& id) {
        service->interstitial.loadFailed.Invoke(id, {204, "No Fill"});
    }
    // What the service reports about the rewarded video being shown.
    void ReportRewarded(RewardedSaid s) {
        const std::string id = rewardedId();
        switch (s) {
            case RewardedSaid::Reward:
                service->rewarded.rewardReceived.Invoke(id, {"coins", 100}, Info(id));
                break;
            case RewardedSaid::Closed:
                service->rewarded.hidden.Invoke(id, Info(id));
                break;
            case RewardedSaid::DisplayFailed:
                service->rewarded.displayFailed.Invoke(id, {-23, "Display failed"}, Info(id));
                break;
            case RewardedSaid::LoadFailed:
                service->rewarded.loadFailed.Invoke(id, {204, "No Fill"});
                break;
        }
    }
    // Banners, side banners and the medium rectangle created and loaded; calls so far cleared.
    void BannersLoaded() {
        for (const std::string& id : {bannerId(), leftId(), rightId()})
            service->banner.loaded.Invoke(id, Info(id));
        service->mrec.loaded.Invoke(mrecId(), Info(mrecId()));
        service->calls.clear();
    }

    static std::string mainId() { return VornixMax::interstitialAdUnitId(); }
    static std::string secondId() { return VornixMax::interstitialAdUnitId2(); }
    static std::string staticId() { return VornixMax::staticInterstitialAdUnitId(); }
    static std::string rewardedId() { return VornixMax::rewardedAdUnitId(); }
    static std::string bannerId() { return VornixMax::bannerAdUnitId(); }
    static std::string leftId() { return VornixMax::leftBannerAdUnitId(); }
    static std::string rightId() { return VornixMax::rightBannerAdUnitId(); }
    static std::string mrecId() { return VornixMax::mrecAdUnitId(); }
    static std::string Call(const std::string& op, const std::string& id) {
        return op + "(" + id + ")";
    }

    static constexpr double kFrame = 1.0 / 60;

    std::shared_ptr<ScriptedMediationService> service;
    std::shared_ptr<CountingReporter> reporter;
    GameObject* panel = nullptr;
    Strings lines;

private:
    int capture_ = 0;
};

}  // namespace quill::test
