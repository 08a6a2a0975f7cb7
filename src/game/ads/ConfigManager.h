#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kit/ads/AdCallback.h"
#include "kit/analytics/VornixManager.h"

namespace quill {

// The game's one gateway to interstitials and the holder of the ten remote ad switches.
//
// Screens never decide alone whether an interstitial may appear: they ask here. The gateway
// keeps a minimum interval between interstitials (the pacing counter, on scaled game time, so a
// frozen dialog hardly advances it), checks with VornixMax that an ad of the wanted kind is
// loaded, covers the screen with the ad-loading panel until the ad opens or fails, and then
// starts the next interval. The kit's bootstrap writes the switches when its remote-config
// fetch completes.
//
// The first gateway created becomes `_instance` and survives scene loads; a later one destroys
// itself. Main thread only.
class ConfigManager : public Behaviour {
public:
    // The one live gateway; every caller reaches the gateway through it.
    static inline Ref<ConfigManager> _instance;

    // Inspector values, used until the remote fetch completes; they are the defaults the kit
    // registers for the remote keys, so the game behaves the same before and after a fetch that
    // brought nothing new.
    bool ShowAdLoadingPanel = false;
    Ref<GameObject> AdLoadingPanel;
    float TimeToShowInter = 0;
    float Count = 0;
    bool ShowSecondInter = true;
    bool ShowFirstInter = true;
    bool ShowAdOnPause = true;
    bool ShowAdOnExit = true;
    bool ShowLeftRightBanner = true;
    bool ShowNewRvButton = false;
    bool StaticInterTest = false;
    bool HideBanner = true;

    void Awake() override;
    void Update() override;

    // The pacing test: has the interval passed since the last interstitial?
    bool ShowInter();
    void ShowInterstitial();
    // On the second interstitial unit when `StaticInterTest` is set, else on the static unit.
    void ShowStaticInterstitial();
    // No pacing; when no video is ready the callback is never called.
    void ShowRewarded(AdCallback callback, const std::string& callbackArgsString,
                      int callbackArgsInt);
    void SetAdLoadingPanelActive(bool active);
    // The ad callback of every interstitial requested here, whatever the status.
    void GoToNextLevel(const std::string& status, const std::string& argString, int argInt);
    void EarnReward();
    void Init();
    // One remote switch as the kit's fetch completion hands it over (installed as the kit's
    // switch sink when this gateway becomes the instance). Throws for a name it does not hold.
    void SetRemoteSwitch(const std::string& field, const VornixManager::SwitchValue& value);

    // The platform's focus message: the counter does not run while the app is in the
    // background.
    void OnApplicationFocus(bool hasFocus);
    bool hasFocus() const { return hasFocus_; }

private:
    // Shows through `show` when pacing passed and `isReady` says the unit is loaded.
    template <class IsReady, class Show>
    void ShowPaced(const char* logPrefix, IsReady isReady, Show show);
    AdCallback DoneCallback();

    bool hasFocus_ = true;
};

}  // namespace quill
