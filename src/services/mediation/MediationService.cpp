#include "services/mediation/MediationService.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/scene/World.h"
#include "services/Services.h"
#include "services/mediation/SimulatedAdNetwork.h"
#include "services/mediation/SimulatedAdView.h"

namespace quill {

namespace {

std::shared_ptr<IMediationService>& Slot() {
    static std::shared_ptr<IMediationService> current;
    return current;
}

void EnsureClock() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::Get().AddHook(World::Phase::Input, [] {
        // Held for the pass: an event handler may install another service meanwhile.
        auto keep = Slot();
        if (auto* sim = dynamic_cast<SimulatedAdNetwork*>(keep.get())) {
            sim->Advance(Time::unscaledDeltaTime);
            // A window shows the ads and the player closes them.
            if (!Application::isHeadless) SimulatedAdView::Sync(*sim);
        }
    });
}

// The mediation side of the analytics service's impression subscription: once that service has
// subscribed, every paid impression of every format reaches it.
void ForwardImpressions(IMediationService& service) {
    const std::pair<MediationAdEvents*, const char*> formats[] = {
        {&service.interstitial, "INTER"}, {&service.banner, "BANNER"},
        {&service.rewarded, "REWARDED"},  {&service.crossPromo, "XPROMO"},
        {&service.mrec, "MREC"},          {&service.rewardedInterstitial, "REWARDED_INTER"},
    };
    for (const auto& format : formats) {
        MediationAdEvents* events = format.first;
        const char* label = format.second;  // a plain copy for the lambda (clang 14)
        events->revenuePaid.Add([label](const std::string& id, const MediationAdInfo& info) {
            IGameAnalytics& ga = Services::GameAnalytics();
            if (!ga.maxImpressionsSubscribed()) return;
            ga.AdImpression({label, info.networkName, id, info.placement, info.revenue, "USD"});
        });
    }
}

// The scenario's "ads" scripts every simulated network, the one made at start-up included.
const bool kAdsSlot = [] {
    ScenarioHooks::Get().ads = [](const AdsScript& s) {
        SimulatedAdNetwork::ScriptAll({s.fill, s.reward, s.latency});
    };
    return true;
}();

// A full-screen ad covers the whole screen, headless too, where nothing draws it: a scenario's
// tap then lands on the ad, as a person's would.
const bool kCoverSlot = [] {
    ScenarioHooks::Get().screenCover = []() -> std::string {
        auto* sim = dynamic_cast<SimulatedAdNetwork*>(Slot().get());
        if (!sim || !sim->isShowing()) return {};
        const MediationAdFormat kind = sim->showingKind();
        const bool rewarded =
            kind == MediationAdFormat::Rewarded || kind == MediationAdFormat::RewardedInterstitial;
        return std::string(SimulatedAdView::kRootName) + " (" +
               (rewarded ? "rewarded" : "interstitial") + " ad " + sim->showingAdUnitId() + ")";
    };
    return true;
}();

}  // namespace

IMediationService& MediationService::Get() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_shared<SimulatedAdNetwork>(SimulatedAdNetworkSettings::Load());
        ForwardImpressions(*slot);
        EnsureClock();
    }
    return *slot;
}

std::shared_ptr<IMediationService> MediationService::Current() {
    return Slot();
}

void MediationService::Install(std::shared_ptr<IMediationService> service) {
    Slot() = std::move(service);
    if (!Slot()) return;
    ForwardImpressions(*Slot());
    EnsureClock();
}

SimulatedAdNetwork* MediationService::Simulated() {
    return dynamic_cast<SimulatedAdNetwork*>(Slot().get());
}

}  // namespace quill
