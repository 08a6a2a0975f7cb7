/*
 * Runs VornixMax against a scripted mediation service, so a test fires the ad events itself and
 * compares the resulting calls, reports and callbacks as plain strings. AdsFixture clears the
 * global state, installs the service and reporter and creates the host object; its AdsRig holds
 * what the test scripts and reads. The test then starts the ad types it needs, fires events
 * through rig.service and moves game time on with Frame.
 */
#pragma once
// Shared by the wrapper's tests: a fresh world with the ad host, a kit settings asset with
// readable unit ids, the scripted mediation service, and recorders for reports, callbacks and
// log lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../KitTestContent.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "kit/ads/IAdEventReporter.h"
#include "kit/ads/VornixAds.h"
#include "kit/ads/VornixMax.h"
#include "services/mediation/MediationService.h"
#include "services/mediation/ScriptedMediationService.h"
#include "services/mediation/SimulatedAdNetwork.h"

namespace quill::test {

// Reports as "ad <action> <type> <placement>" and "design <id> <value>".
class RecordingReporter : public IAdEventReporter {
public:
    // Kept in the order received, for example "ad Loaded Banner empty", so comparing the whole
    // list also checks the order.
    std::vector<std::string> reports;
    void NewAdEvent(AdAction a, AdType t, const std::string& placement) override {
        reports.push_back(std::string("ad ") + AdActionName(a) + " " + AdTypeName(t) + " " +
                          placement);
    }
    void NewDesignEvent(const std::string& id, const std::string& value) override {
        reports.push_back("design " + id + " " + value);
    }
};

struct AdsRig {
    std::shared_ptr<ScriptedMediationService> service;
    std::shared_ptr<RecordingReporter> reporter;
    std::vector<std::string> callbacks;  // "<tag> <status> <argString> <argInt>"
    std::vector<std::string> errors;     // warnings and errors logged
    std::vector<std::string> infos;
    // Read through a lambda whenever the wrapper asks, so a test can change it after SetUp without
    // installing the source again.
    bool staticInterTest = false;

    // A callback that records what it receives under `tag`.
    AdCallback Cb(const std::string& tag) {
        // The callback holds this rig, so the rig must outlive it. Tag "A" with status "fail",
        // string "x" and number 1 is recorded as "A fail x 1".
        return [this, tag](const std::string& status, const std::string& s, int i) {
            callbacks.push_back(tag + " " + status + " " + s + " " + std::to_string(i));
        };
    }
    // Changes only the service's ready set; no loaded event is fired, so retry counts and banner
    // flags do not move.
    void Ready(const std::string& id, bool on = true) {
        if (on)
            service->ready.insert(id);
        else
            service->ready.erase(id);
    }
    static MediationAdInfo Info(const std::string& id) { return {id, "", "test", "", 0}; }
    static MediationErrorInfo Error() { return {204, "No Fill"}; }
    // Matches whole lines only, in either list.
    bool Logged(const std::string& line) const {
        for (const auto& v : {&errors, &infos})
            for (const auto& l : *v)
                if (l == line) return true;
        return false;
    }
};

inline void Frame() {
    World::Get().Tick(1.0 / 60);
}

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Time::timeScale = 1;
        // Comes before the wrapper and the host are set up, so settings read from here on are
        // those of the test asset.
        content_ = std::make_unique<KitTestContent>();
        PlayerPrefs::DeleteAll();
        SimulatedAdNetwork::ClearScript();
        VornixMax::Reset();
        rig.service = std::make_shared<ScriptedMediationService>();
        MediationService::Install(rig.service);
        rig.reporter = std::make_shared<RecordingReporter>();
        VornixMax::SetAdEventReporter(rig.reporter);
        VornixMax::SetStaticInterTestSource([this] { return rig.staticInterTest; });
        // Info lines go to infos and lines of the other levels to errors. Added before the host is
        // created, so what the host logs is recorded too.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Info ? rig.infos : rig.errors).push_back(line);
        });
        // Retries of failed loads run on this object; without it a failed load is logged and not
        // tried again.
        host_ = GameObject::Create("Vornix");
        host_->AddComponent<VornixAds>();
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        VornixMax::Reset();
        VornixMax::SetAdEventReporter(nullptr);
        // The installed source holds this fixture, so it must be gone before the fixture is.
        VornixMax::SetStaticInterTestSource(nullptr);
        MediationService::Reset();
        SimulatedAdNetwork::ClearScript();
        PlayerPrefs::DeleteAll();
        Time::timeScale = 1;
        // Goes last, so the steps above still work on the temporary folders and not on the
        // restored paths.
        content_.reset();
    }

    AdsRig rig;
    std::unique_ptr<KitTestContent> content_;
    GameObject* host_ = nullptr;
    int capture_ = 0;
};

}  // namespace quill::test
