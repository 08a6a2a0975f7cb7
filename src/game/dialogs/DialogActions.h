#pragma once
#include <stdexcept>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kit/ads/AdCallback.h"

namespace quill {

// What the in-game dialogs share: leaving for the menu, reloading the gameplay scene, the
// gateway's interstitial and the rewarded request with its callback.
class NGameController;

class DialogActions {
public:
    static constexpr float kFreezeScale = 0.001f;
    static constexpr float kTweenSeconds = 0.25f;
    static constexpr float kAfterTween = 0.26f;

    // The scene loader takes the player to "garage_scene" behind its loading screen.
    static void GoToMenu();
    // The active scene again, by its name, straight through the scene manager.
    static void ReloadScene();
    // The gateway's regular or static interstitial (it applies its pacing and switches).
    static void ShowInterstitial();
    static void ShowStaticInterstitial();
    // The gateway's `ShowAdOnPause` switch; false without a gateway.
    static bool ShowAdOnPause();
    static bool ShowNewRvButton();

    // A reference the dialog cannot work without; unset, the message names the dialog, its
    // object and the field.
    template <class T>
    static T& Need(const Component& owner, const Ref<T>& ref, const char* field) {
        T* p = ref.get();
        if (!p)
            throw std::invalid_argument(owner.typeName() + " on '" + owner.name() + "': " + field +
                                        " is not set");
        return *p;
    }

    // The gameplay scene's controller; without one the message names the dialog and its object.
    static NGameController& Controller(const Component& owner);

    // Logs the status as every rewarded callback does; true for "success" only.
    static bool RewardEarned(const std::string& status);

    // Asks the wrapper for a rewarded video ("gained", 100) answering `dialog.RewardedCallBack`
    // through a weak handle, so a dialog gone by then is skipped.
    template <class T>
    static void ShowRewarded(T& dialog) {
        Ref<T> self(&dialog);
        RequestRewarded([self](const std::string& status, const std::string& args, int coins) {
            if (T* d = self.get()) d->RewardedCallBack(status, args, coins);
        });
    }

    // The wrapper's rewarded video with "gained" and 100, answering `callback`.
    static void RequestRewarded(AdCallback callback);
};

}  // namespace quill
