#pragma once
// Shared by the revenue forwarders' tests: a fresh world, an empty store, the scripted
// mediation service, Adjust and Firebase doubles, a launch clock the test sets, and the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/LaunchClock.h"
#include "kit/ads/LaunchDates.h"
#include "kit/ads/VornixAdjustMaxEvent.h"
#include "kit/ads/VornixFirebaseMaxEvent.h"
#include "services/Services.h"
#include "services/adjust/AdjustDouble.h"
#include "services/firebase/FirebaseDouble.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"

namespace quill::test {

using namespace std::chrono;

// The first launch of every test: 2024-03-25 09:30:00 UTC.
inline const LaunchClock::TimePoint kFirstLaunch =
    sys_days(year(2024) / March / 25) + hours(9) + minutes(30);

inline LaunchClock::TimePoint DaysAfterFirst(double days) {
    return kFirstLaunch + seconds(std::llround(days * 86400));
}

class RevenueFixture : public ::testing::Test {
public:
    void SetUp() override {
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
        Services::Reset();
        adjust = &Services::Install<AdjustDouble>();
        firebase = &Services::Install<FirebaseDouble>();
        service = std::make_shared<ScriptedMediationService>();
        MediationService::Install(service);
        now = kFirstLaunch;
        LaunchClock::Set([this] { return now; }, seconds(0));
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Info ? infos : warnings).push_back(line);
        });
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        MediationService::Reset();
        Services::Reset();
        LaunchClock::Reset();
        PlayerPrefs::DeleteAll();
    }

    // One start of the app's first scene: the forwarder, with its tokens set as the scene would
    // before it wakes. The previous run's objects are gone first unless `sameRun`.
    VornixAdjustMaxEvent* LaunchAdjust(bool sameRun = false) {
        if (!sameRun) World::Get().Reset();
        GameObject* go = GameObject::Create("VornixAdjust");
        go->SetActive(false);
        auto* c = go->AddComponent<VornixAdjustMaxEvent>();
        c->AdjustEventInterID = "inter-token";
        c->AdjustEventRewardedID = "rewarded-token";
        c->AdjustTokenRet1 = "ret1";
        c->AdjustTokenRet3 = "ret3";
        c->AdjustTokenRet5 = "ret5";
        c->AdjustTokenRet7 = "ret7";
        c->nbRV1Token = "rv1";
        c->nbRV2Token = "rv2";
        c->nbRV3Token = "rv3";
        c->nbRV4Token = "rv4";
        c->nbRV5Token = "rv5";
        go->SetActive(true);
        return c;
    }
    VornixFirebaseMaxEvent* LaunchFirebase() {
        return GameObject::Create("VornixFirebase")->AddComponent<VornixFirebaseMaxEvent>();
    }

    // Tokens of the Adjust events (not ad revenue) tracked since the last Clear, in order.
    std::vector<std::string> TrackedTokens() const {
        std::vector<std::string> out;
        for (const auto& c : adjust->log.Of("trackEvent")) out.push_back(c["eventToken"]);
        return out;
    }
    // Warnings of the forwarder itself (the in-memory store may warn once on its own).
    std::vector<std::string> OwnWarnings() const {
        std::vector<std::string> out;
        for (const auto& w : warnings)
            if (w.rfind("VornixAdjustMaxEvent: ", 0) == 0) out.push_back(w);
        return out;
    }
    bool Logged(const std::vector<std::string>& lines, const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }

    AdjustDouble* adjust = nullptr;
    FirebaseDouble* firebase = nullptr;
    std::shared_ptr<ScriptedMediationService> service;
    LaunchClock::TimePoint now;
    std::vector<std::string> infos;
    std::vector<std::string> warnings;

private:
    int capture_ = 0;
};

}  // namespace quill::test
