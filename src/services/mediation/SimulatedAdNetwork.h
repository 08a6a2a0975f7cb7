#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "services/mediation/AdNetworkScript.h"
#include "services/mediation/IMediationService.h"
#include "services/mediation/MediationAdFormat.h"
#include "services/mediation/SimulatedAdNetworkSettings.h"

namespace quill {

// The mediation service's local implementation: an ad network that serves test ads.
//
// - Loads complete after `latency` seconds and fill with the chance `fillRate` (one draw from
//   the network's own seeded source per load, so a seed repeats a run exactly).
// - A shown full-screen ad is displayed on the next pass (displayed, then revenue paid), plays
//   for `playTime`, then, for a rewarded ad, grants the reward (or not); headless it then closes
//   by itself (hidden). A window draws it instead, turns SetClosesByItself off and calls Close().
// - Banners and medium rectangles load when created, count an impression (revenue paid) each
//   time they become visible while loaded, and load again `bannerRetry` seconds after a failed
//   load.
// - The consent dialog state comes with the SDK-initialised event, `initLatency` after
//   InitializeSdk.
//
// Its clock is its own: Advance(seconds) moves it, and the registry (MediationService) calls it
// once per frame with the unscaled frame time, so a game frozen by the time scale still gets its
// ads. Events come from Advance, never from inside the call that caused them. Every load and
// show is journaled (service "mediation") with its ad unit id and outcome.
//
// Main thread only.
class SimulatedAdNetwork : public IMediationService {
public:
    explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = {});
    ~SimulatedAdNetwork() override;

    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool ageRestricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void SetUserId(const std::string& userId) override;
    // Throws std::invalid_argument when no SDK key is set.
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;

    void ShowMediationDebugger() override;

    // Moves the clock on by `seconds` and runs what has become due, in time order.
    void Advance(double seconds);
    double now() const { return now_; }

    // A scenario's "ads": applies to every network from now on, including networks made later.
    // Loads in flight then complete `latency` seconds from now, by the new script; loaded ads
    // stay loaded.
    static void ScriptAll(const AdNetworkScript& script);
    // Back to the settings alone (a fresh run, tests).
    static void ClearScript();
    static std::optional<AdNetworkScript> script();

    // The full-screen ad on screen, for the window to draw.
    bool isShowing() const { return showing_ && !showing_->closed; }
    MediationAdFormat showingKind() const;
    std::string showingAdUnitId() const;
    // Seconds the ad still plays (the rewarded countdown); 0 once it has played.
    double remaining() const;
    bool closesByItself() const { return closesByItself_; }
    void SetClosesByItself(bool on) { closesByItself_ = on; }
    // The player closes the ad: a rewarded ad closed before it has played grants nothing.
    void Close();
    // The player taps the ad.
    void Click();

    // Banners and medium rectangles that exist (created and not destroyed).
    struct AdView {
        std::string adUnitId;
        MediationAdFormat format = MediationAdFormat::Banner;
        AdViewPosition position = AdViewPosition::TopCenter;
        bool loaded = false;
        bool visible = false;
        Color background;
    };
    std::vector<AdView> adViews() const;

    bool hasUserConsent() const { return consent_; }
    bool isAgeRestrictedUser() const { return ageRestricted_; }
    bool doNotSell() const { return doNotSell_; }
    const std::string& userId() const { return userId_; }
    const SimulatedAdNetworkSettings& settings() const { return settings_; }
    // Timed steps still waiting (loads, plays, events).
    size_t pendingCount() const;

private:
    enum class UnitState { Idle, Loading, Ready, Failed };
    using Key = std::pair<MediationAdFormat, std::string>;
    struct Unit {
        UnitState state = UnitState::Idle;
        bool created = false;  // banners and MRECs
        bool destroyed = false;
        bool visible = false;
        AdViewPosition position = AdViewPosition::TopCenter;
        Color background;
        std::map<std::string, std::string> extras;
    };
    enum class StepKind { Load, Play, Event };
    struct Step {
        double due = 0;
        uint64_t seq = 0;
        StepKind kind = StepKind::Event;
        Key key;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct FullScreen {
        MediationAdFormat format = MediationAdFormat::Interstitial;
        std::string adUnitId;
        bool displayed = false;
        bool played = false;
        bool rewarded = false;
        bool closed = false;
        double endsAt = 0;
    };

    MediationAdEvents& EventsOf(MediationAdFormat format);
    MediationAdInfo Info(MediationAdFormat format, const std::string& adUnitId,
                         double revenue = 0) const;
    void Post(double delay, StepKind kind, Key key, std::function<void()> fn);
    void CancelSteps(const Key& key, StepKind kind);
    void Record(nlohmann::ordered_json entry) const;

    double Latency() const;
    bool Fills();
    bool Rewards() const;

    void Load(MediationAdFormat format, const std::string& adUnitId, const char* what);
    void CompleteLoad(const Key& key);
    bool IsReady(MediationAdFormat format, const std::string& adUnitId) const;
    void ShowFullScreen(MediationAdFormat format, const std::string& adUnitId, const char* what);
    void Display();
    void PlayEnd();
    void Finish();

    void Create(MediationAdFormat format, const std::string& adUnitId, AdViewPosition position,
                const char* what);
    void ShowView(MediationAdFormat format, const std::string& adUnitId, const char* what);
    void HideView(MediationAdFormat format, const std::string& adUnitId, const char* what);
    Unit* FindView(MediationAdFormat format, const std::string& adUnitId);
    void Impression(MediationAdFormat format, const std::string& adUnitId);
    void Retime(double latency);

    SimulatedAdNetworkSettings settings_;
    std::mt19937_64 rng_;
    double now_ = 0;
    uint64_t nextSeq_ = 1;
    std::vector<std::shared_ptr<Step>> steps_;
    std::map<Key, Unit> units_;
    std::optional<FullScreen> showing_;
    bool closesByItself_ = true;

    bool consent_ = false;
    bool ageRestricted_ = false;
    bool doNotSell_ = false;
    std::string sdkKey_;
    std::string userId_;
    bool initializing_ = false;
    bool initialized_ = false;
};

}  // namespace quill
