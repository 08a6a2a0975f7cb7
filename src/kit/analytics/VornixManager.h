#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/analytics/RemoteConfigHelpers.h"
#include "kit/settings/VornixSettings.h"

namespace quill {

class IMediationService;
struct MediationSdkConfiguration;

// The kit's bootstrap, in the first scene beside the kit's other components. When created it
// becomes the one instance (a later copy destroys itself), survives scene loads and has the ads
// wrapper copy its ad settings. When it starts it reads "VornixSettings", starts the mediation
// service (with `useMax`, listening for its start first) and runs FinishTracking: analytics,
// the "IDs" event, the social service, the remote defaults and the fetch. Two answers follow
// in either order: the service's start (consent decision, then the ad units) and the fetch
// (the ten switches into the game's ad gateway, then the second or static interstitial).
// Main thread only.
class VornixManager : public Behaviour {
public:
    static inline Ref<VornixManager> _instance;
    // The asset, as read when this component started.
    VornixSettings settings;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // GameAnalytics, the tracking endpoint, the "IDs" design event, the social service, then
    // the instance's loadRemoteVar. A GameAnalytics start-up error stops it there (thrown on).
    // While the attribution service has started but not yet named this device, the steps from
    // the "IDs" event on wait for its ad id, so the event carries it.
    static void FinishTracking();
    // Starts the attribution service (Adjust) with the asset's app token, once per run; an
    // asset without a token leaves it unstarted.
    static void StartAdjust(const VornixSettings& settings);
    // The mediation service has started: settle consent, then initialise the ad units.
    void MaxIniCallback(const MediationSdkConfiguration& sdkConfiguration);
    // The player accepted the consent panel.
    void EndGDPR();
    // Registers the ten ad switches with their defaults, then fetches.
    void loadRemoteVar();
    // Copies the switches into the game's ad gateway, in order, then loads the second or the
    // static interstitial. A value that is not a number (or no gateway to write to) stops it at
    // that key with an error: that switch and the following ones keep their values and no
    // interstitial is loaded.
    static void FetchComplete();

    // Where FetchComplete writes: the game's gateway installs it. `field` is the gateway field
    // named like the remote key; bool switches get (value == 1), "TimeToShowInter" the float.
    // Returns false when there is no live gateway.
    using SwitchValue = std::variant<bool, float>;
    using SwitchSink = std::function<bool(const std::string& field, const SwitchValue& value)>;
    static void SetSwitchSink(SwitchSink sink);

    // The switches as registered before the fetch, in order, with their defaults.
    static const std::vector<std::pair<std::string, RemoteConfigHelpers::Json>>& Defaults();
    // The order FetchComplete copies them in.
    static const std::vector<std::string>& SwitchOrder();

private:
    static void ShowConsentPanel(VornixManager& manager);
    static void InitializeSocial();
    // FinishTracking from the "IDs" event on.
    static void ReportIdsAndFetch();

    std::weak_ptr<IMediationService> service_;
    int sdkHandler_ = 0;
};

}  // namespace quill
